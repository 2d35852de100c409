#include <gtest/gtest.h>

#include <initializer_list>

#include "Pellix/SkinEngine/CSkinModelExposure.h"

using Pellix::SkinEngine::CSkinModelExposure;

TEST(SkinModelExposure, MasksFollowTheIdsAndPatternsAskedFor)
{
	const struct
	{
		std::initializer_list<const char*> added;
		const char* id;
		int param, curve, surface, flags;
	} cases[] = {
	    {{"dsp.*"}, "dsp.input0", 31, 3, 3, 1},
	    {{"dsp.*"}, "Dsp.input0", 0, 0, 0, 0},
	    {{"*"}, "anything", 31, 3, 3, 1},
	    {{"gain.max"}, "gain", 16, 0, 0, 0},
	    {{"gain", "gain.info", "gain.min"}, "gain", 1 + 2 + 8, 1, 1, 1},
	    {{"eq.y_info"}, "eq", 0, 2, 2, 0},
	    {{"eq.z_info"}, "eq", 0, 0, 2, 0},
	    {{"Gain"}, "gain", 0, 0, 0, 0},
	    {{"a*c"}, "abbc", 1, 1, 1, 1},
	    {{"a*c"}, "abcd", 0, 0, 0, 0},
	    {{}, "gain", 0, 0, 0, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.id);
		CSkinModelExposure exposure;
		for (const char* id : c.added)
			exposure.AddId(id);
		EXPECT_EQ(exposure.GetParamFlags(c.id), c.param);
		EXPECT_EQ(exposure.GetCurveFlags(c.id), c.curve);
		EXPECT_EQ(exposure.GetSurfaceFlags(c.id), c.surface);
		EXPECT_EQ(exposure.GetFlags(c.id), c.flags);
		EXPECT_EQ(exposure.IsExposed(c.id), c.flags == 1);
	}
}

TEST(SkinModelExposure, NullIdsCountAsTheEmptyId)
{
	CSkinModelExposure exposure;
	EXPECT_FALSE(exposure.IsExposed(nullptr));
	exposure.AddId(nullptr);
	exposure.AddId("");
	EXPECT_TRUE(exposure.IsExposed(""));
	EXPECT_EQ(exposure.GetFlags(nullptr), 1);
}
