#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

#include "Pellix/Core/StringFunctions.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinModelExposure.h"

using Pellix::SkinEngine::CSkinModelExposure;
using Pellix::SkinEngine::ISkinModelExposure;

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
	    {{"a*b*a"}, "aba", 1, 1, 1, 1},
	    {{"a*b*a"}, "ab", 0, 0, 0, 0},
	    {{"*.max"}, "gain", 16, 0, 0, 0},
	    {{"*.*_info"}, "eq", 0, 2, 2, 0},
	    {{"**"}, "anything", 31, 3, 3, 1},
	    {{"dsp.*", "dsp.in*", "x"}, "dsp.input0", 31, 3, 3, 1},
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

// Exposure tables are read as the pattern rules say: the same answers as a plain wildcard match of
// the whole id, on every shape of pattern (pieces overlapping, repeated, at either end).
TEST(SkinModelExposure, PatternsAnswerAsAWholeIdWildcardMatch)
{
	std::mt19937 random(34);
	const char alphabet[] = "ab*";
	for (int round = 0; round < 4000; ++round)
	{
		std::string pattern;
		std::string id;
		const int patternLength = 1 + static_cast<int>(random() % 8);
		for (int i = 0; i < patternLength; ++i)
			pattern += alphabet[random() % 3];
		const int idLength = static_cast<int>(random() % 10);
		for (int i = 0; i < idLength; ++i)
			id += alphabet[random() % 2];
		SCOPED_TRACE(pattern + " / " + id);
		CSkinModelExposure exposure;
		exposure.AddId(pattern.c_str());
		EXPECT_EQ(exposure.IsExposed(id.c_str()),
		          Pellix::Core::MatchWildcard(id.c_str(), pattern.c_str(), true, '\0'));
	}
}

TEST(SkinModelExposure, RefusesIdsLongerThan256AndPatternsBeyond4096)
{
	CSkinModelExposure exposure;
	const std::string longest(256, 'a');
	EXPECT_EQ(exposure.AddId(longest.c_str()), ISkinModelExposure::kIdAdded);
	EXPECT_EQ(exposure.AddId((longest + "a").c_str()), ISkinModelExposure::kIdTooLong);
	EXPECT_EQ(exposure.AddId(("*" + longest).c_str()), ISkinModelExposure::kIdTooLong);
	EXPECT_TRUE(exposure.IsExposed(longest.c_str()));
	EXPECT_FALSE(exposure.IsExposed((longest + "a").c_str()));

	for (int i = 0; i < 4096; ++i)
		ASSERT_EQ(exposure.AddId(("p" + std::to_string(i) + ".*").c_str()), ISkinModelExposure::kIdAdded);
	EXPECT_EQ(exposure.AddId("q*"), ISkinModelExposure::kTooManyPatterns);
	EXPECT_FALSE(exposure.IsExposed("q0"));
	// What is there already, exact ids and the pattern of everything are still taken.
	EXPECT_EQ(exposure.AddId("p7.*"), ISkinModelExposure::kIdAdded);
	EXPECT_EQ(exposure.AddId("exact"), ISkinModelExposure::kIdAdded);
	EXPECT_TRUE(exposure.IsExposed("p4095.x"));
	EXPECT_EQ(exposure.AddId("*"), ISkinModelExposure::kIdAdded);
	EXPECT_TRUE(exposure.IsExposed("q0"));
}

// A lookup tries the patterns that begin with the id's own first characters (and those that begin
// with '*'), not every pattern of the exposure.
TEST(SkinModelExposure, ALookupTriesOnlyThePatternsItsBeginningSelects)
{
	CSkinModelExposure exposure;
	for (int i = 0; i < 1000; ++i)
		exposure.AddId(("other" + std::to_string(i) + "*").c_str());
	exposure.AddId("dsp.in*");
	exposure.AddId("dsp.out*");
	exposure.AddId("midi.*");
	exposure.AddId("*.max");

	const struct
	{
		const char* id;
		bool exposed;
		int tries;
	} cases[] = {
	    {"dsp.input0", true, 2},  // "*.max", then "dsp.in*"
	    {"dsp.output1", true, 2}, // "*.max", then "dsp.out*"
	    {"midi.cc", true, 2},     // "*.max", then "midi.*"
	    {"gain.max", true, 1},    // "*.max"
	    {"unknown", false, 1},    // "*.max"
	    {"other17x", true, 2},    // "*.max", then "other1*" (its 6-letter group) matches
	    {"other", false, 1},      // "*.max": no "otherN*" pattern is as short
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.id);
		const int64_t before = exposure.GetPatternTries();
		EXPECT_EQ(exposure.IsExposed(c.id), c.exposed);
		EXPECT_EQ(exposure.GetPatternTries() - before, c.tries);
	}
}

// Patterns that every id has to be tried against (they begin with '*') cost matching work on each
// lookup; once the exposure's work runs out, lookups see exact ids only, and the log says so once.
TEST(SkinModelExposure, MatchingWorkIsBoundedAndItsEndIsReportedOnce)
{
	Pellix::CoreUtilities::CMemMessageLog log;
	CSkinModelExposure exposure;
	exposure.SetMessageLog(&log);
	exposure.AddId("exact");
	for (int i = 0; i < 4096; ++i)
		exposure.AddId(("*x" + std::to_string(i) + "y").c_str());
	const std::string id(240, 'x');
	int lookups = 0;
	while (lookups < 10000 && log.GetMessagesCount() == 0)
	{
		EXPECT_FALSE(exposure.IsExposed(id.c_str()));
		++lookups;
	}
	EXPECT_GT(lookups, 100);
	EXPECT_LT(lookups, 10000);
	EXPECT_LE(exposure.GetPatternTries(), int64_t(lookups) * 4096);
	EXPECT_FALSE(exposure.IsExposed("ax1y"));
	EXPECT_TRUE(exposure.IsExposed("exact"));
	ASSERT_EQ(log.GetMessagesCount(), 1);
	EXPECT_EQ(log.GetMessageAt(0).GetType(), 0);
}
