/*
 * Checks CProductInfo, which holds four texts: a name, a version, a rights notice and a comment.
 * It copies each text at construction, keeps null as null and an empty text as empty. Copies made
 * by the copy constructor, by the interface constructor or by assignment, including
 * self-assignment, keep their texts after the source is destroyed.
 */
#include "Pellix/DataModel/Objects/CProductInfo.h"

#include <memory>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel::Objects;

TEST(ProductInfo, KeepsCopiesOfItsTextsAndNullForMissingOnes)
{
	char name[] = "Peak Filter";
	CProductInfo info(name, nullptr, "(c) Maker", "");
	// Changing the caller's buffer after construction leaves the name unchanged, so the
	// constructor stores its own copy.
	name[0] = 'X';
	EXPECT_STREQ(info.GetName(), "Peak Filter");
	EXPECT_EQ(info.GetVersion(), nullptr);
	EXPECT_STREQ(info.GetRightsNotice(), "(c) Maker");
	EXPECT_STREQ(info.GetComment(), "");

	CProductInfo empty;
	EXPECT_EQ(empty.GetName(), nullptr);
	EXPECT_EQ(empty.GetComment(), nullptr);
}

TEST(ProductInfo, CopiesOutliveTheirSource)
{
	auto source = std::make_unique<CProductInfo>("Bandora", "3.0", nullptr, "Parametric Equalizer");
	CProductInfo copied(*source);
	CProductInfo viaInterface(static_cast<const IConstProductInfo&>(*source));
	CProductInfo assigned;
	assigned = *source;
	assigned = assigned;
	source.reset();

	for (const CProductInfo* info : {&copied, &viaInterface, &assigned})
	{
		EXPECT_STREQ(info->GetName(), "Bandora");
		EXPECT_STREQ(info->GetVersion(), "3.0");
		EXPECT_EQ(info->GetRightsNotice(), nullptr);
		EXPECT_STREQ(info->GetComment(), "Parametric Equalizer");
	}
}

} // namespace
