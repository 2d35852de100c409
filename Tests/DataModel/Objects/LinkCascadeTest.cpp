// Links that set one another off: a cascade of updates stops at its bounds, and a joined text at its
// length, whatever the model's links do to one another.
#include "DataModel/Objects/ParamRange.h"
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/CLinkUpdateScope.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamLink.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureStringLink.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;

// Each link writes its source into the next parameter: a change of the first travels down the chain
// one nested update per link, and stops after 64.
TEST(LinkCascade, AChainOfLinksStopsAfter64NestedUpdates)
{
	const int kLinks = 100;
	std::vector<std::unique_ptr<CCaptureParam>> params;
	for (int i = 0; i <= kLinks; ++i)
	{
		params.emplace_back(new CCaptureParam);
		PellixTest::SetRange(*params.back(), 0.0f, 1.0f, 0.0f);
	}
	std::vector<std::unique_ptr<CCaptureParamLink>> links;
	for (int i = 0; i < kLinks; ++i)
	{
		links.emplace_back(new CCaptureParamLink(params[i].get(), params[i + 1].get()));
		links.back()->Enable(true);
	}
	CLinkUpdateScope::TakeDroppedCount();

	params[0]->SetValue(1.0f);
	EXPECT_EQ(params[CLinkUpdateScope::kMaxDepth]->GetValue(), 1.0f);
	EXPECT_EQ(params[CLinkUpdateScope::kMaxDepth + 1]->GetValue(), 0.0f);
	EXPECT_EQ(CLinkUpdateScope::TakeDroppedCount(), 1);
	EXPECT_EQ(CLinkUpdateScope::TakeDroppedCount(), 0);

	// The next change is a cascade of its own and goes as far again.
	params[10]->SetValue(0.5f);
	EXPECT_EQ(params[10 + CLinkUpdateScope::kMaxDepth]->GetValue(), 0.5f);
	EXPECT_EQ(params[11 + CLinkUpdateScope::kMaxDepth]->GetValue(), 0.0f);
	EXPECT_EQ(CLinkUpdateScope::TakeDroppedCount(), 1);
	for (auto& link : links)
		link->Disconnect();
}

// Reversed links from a parameter onto itself: every update changes the value, and each link sets
// off all the others that are not running. Unbounded, n links make about n! updates.
TEST(LinkCascade, LinksThatKeepChangingOneParameterStopWithinOneAllowance)
{
	CCaptureParam param;
	PellixTest::SetRange(param, 0.0f, 1.0f, 0.25f);
	const int kLinks = 16;
	std::vector<std::unique_ptr<CCaptureParamLink>> links;
	for (int i = 0; i < kLinks; ++i)
	{
		links.emplace_back(new CCaptureParamLink(&param, &param));
		links.back()->SetReverse(true);
	}
	int updates = 0;
	const PellixTest::CScopedListener counter(param.GetValueChangedEvent(), [&updates] { ++updates; });
	// Switched on in a group, as a model file's links are: one allowance for all of them.
	{
		const CLinkUpdateScope::CGroup group;
		for (auto& link : links)
			link->Enable(true);
	}
	EXPECT_LE(updates, CLinkUpdateScope::kMaxUpdatesPerGroup);
	EXPECT_GT(CLinkUpdateScope::TakeDroppedCount(), 0);

	// One change: the links its notification runs one after another share its allowance.
	updates = 0;
	param.SetValue(0.3f);
	EXPECT_LE(updates, 1 + CLinkUpdateScope::kMaxUpdatesPerCascade);
	EXPECT_GT(CLinkUpdateScope::TakeDroppedCount(), 0);
	for (auto& link : links)
		link->Disconnect();

	// The next change has an allowance of its own.
	CCaptureParam chainStart;
	std::vector<std::unique_ptr<CCaptureParam>> params;
	std::vector<std::unique_ptr<CCaptureParamLink>> chain;
	PellixTest::SetRange(chainStart, 0.0f, 1.0f, 0.0f);
	CCaptureParam* previous = &chainStart;
	for (int i = 0; i < 40; ++i)
	{
		params.emplace_back(new CCaptureParam);
		PellixTest::SetRange(*params.back(), 0.0f, 1.0f, 0.0f);
		chain.emplace_back(new CCaptureParamLink(previous, params.back().get()));
		chain.back()->Enable(true);
		previous = params.back().get();
	}
	CLinkUpdateScope::TakeDroppedCount();
	chainStart.SetValue(1.0f);
	EXPECT_EQ(params.back()->GetValue(), 1.0f);
	EXPECT_EQ(CLinkUpdateScope::TakeDroppedCount(), 0);
	for (auto& link : chain)
		link->Disconnect();
}

TEST(MultipleCaptureStringLink, AJoinedTextStopsAt64KiBBeforeACharacterThatWouldNotFitWhole)
{
	const std::string long1(CMultipleCaptureStringLink::kMaxTextLength - 1, 'x');
	const char* wide = "\xC3\xA9"; // two bytes of one character
	CCaptureString a;
	CCaptureString b;
	CCaptureString joined;
	a.SetValue(long1.c_str());
	b.SetValue(wide);
	CMultipleCaptureStringLink link;
	link.AddSource(&a);
	link.AddSource(&b);
	link.AddDestination(&joined);
	link.Enable(true);
	EXPECT_EQ(std::strlen(joined.GetValue()), long1.size());

	// A text written back into its own source doubles on every update, up to the limit and no further.
	CCaptureString self;
	self.SetValue("ab");
	CMultipleCaptureStringLink doubling;
	doubling.SetSeparator(",");
	doubling.AddSource(&self);
	doubling.AddSource(&self);
	doubling.AddDestination(&self);
	CMultipleCaptureStringLink again;
	again.AddSource(&self);
	again.AddSource(&self);
	again.AddDestination(&self);
	doubling.Enable(true);
	again.Enable(true);
	self.SetValue("cd");
	EXPECT_LE(std::strlen(self.GetValue()), static_cast<size_t>(CMultipleCaptureStringLink::kMaxTextLength));
	EXPECT_EQ(std::string(self.GetValue()).substr(0, 5), "cd,cd");
	link.Disconnect();
	doubling.Disconnect();
	again.Disconnect();
}

} // namespace
