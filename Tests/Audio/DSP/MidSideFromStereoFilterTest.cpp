/*
 * Tests TMidSideFromStereoFilter wrapped around a stereo adapter of two CGainChannelFilter
 * instances, whose left and right filters carry mid and side. The adapter adds a Center input in
 * per cent and relabels the stereo descriptions. It encodes left/right into mid/side before the
 * stereo filter runs and decodes afterwards. CMidSideGain exposes those two steps so they can be
 * checked alone, CStereoBlock supplies buffers and process contexts, and CDynamicParamsVariations
 * supplies value sets. The tests cover names, the encoding arithmetic, identity round trips,
 * center ramps, value-set trimming, reset, zero frames, missing streams, the tail, cloning,
 * in-place buffers and allocation.
 */
#include "AllocationCounter.h"
#include "GainChannelFilter.h"
#include "StereoBlock.h"

#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/TMidSideFromStereoFilter.h"
#include "Pellix/Audio/DSP/TStereoFromMonoFilter.h"
#include "Pellix/CoreUtilities/TCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Pellix::Audio::DSP;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::CGainChannelFilter;
using PellixTest::CStereoBlock;

namespace
{

// Parameters: "Mode", "Gain (L)", "Offset (L)", "Gain (R)", "Offset (R)", "Last".
class CStereoGain : public TFullStereoFromMonoFilter<CGainChannelFilter>
{
public:
	CStereoGain() : TFullStereoFromMonoFilter(1, 2) {}
	// IFilter is named because it is a virtual base, which the most derived class builds.
	CStereoGain(const CStereoGain& other) : IFilter(), TFullStereoFromMonoFilter(other) {}
};

// The adapter with its encode and decode steps reachable from the tests.
class CMidSideGain : public TMidSideFromStereoFilter<CStereoGain>
{
public:
	// With ownParamsLast true, Center is the last input instead of the first.
	explicit CMidSideGain(bool ownParamsLast = false) : TMidSideFromStereoFilter(ownParamsLast) {}
	using TMidSideFromStereoFilter::DecodeMidSide;
	using TMidSideFromStereoFilter::EncodeMidSide;
};

// Indices among the seven inputs: Center, Mode, Gain (M), Offset (M), Gain (S), Offset (S), Last.
const int kCenter = 0;
const int kMidGain = 2;
const int kSideGain = 4;

std::string NamesOf(const Pellix::Containers::IConstVector<IConstParamInfo>& infos)
{
	std::string names;
	for (int i = 0; i < infos.GetCount(); ++i)
		names += std::string(i > 0 ? ", " : "") + infos.GetAt(i).GetName();
	return names;
}

// Center in per cent; mid and side gains 1 (an identity inner filter) unless given.
CParamsValues MakeValues(float center, float midGain = 1.0f, float sideGain = 1.0f)
{
	CParamsValues values(7);
	// The offsets of 0.25 and Last of 5 equal the inner filter's defaults, so only Center and the
	// gains differ from a fresh filter.
	const float list[] = {center, 0.0f, midGain, 0.25f, sideGain, 0.25f, 5.0f};
	for (int i = 0; i < 7; ++i)
		values.SetValue(i, list[i]);
	return values;
}

void FillNoise(CStereoBlock& block, unsigned seed)
{
	for (int c = 0; c < 2; ++c)
		for (size_t i = 0; i < block.m_In[c].size(); ++i)
		{
			// A linear congruential step; the same seed always gives the same block, so two blocks
			// can be compared exactly.
			seed = seed * 1664525u + 1013904223u;
			// seed >> 8 keeps 24 bits (0 to 16777215); dividing by 2^23 and subtracting 1 maps
			// them into [-1, 1).
			block.m_In[c][i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
		}
}

void ExpectNear(const std::vector<float>& expected, const std::vector<float>& actual, float tolerance)
{
	ASSERT_EQ(expected.size(), actual.size());
	for (size_t i = 0; i < expected.size(); ++i)
		ASSERT_NEAR(expected[i], actual[i], tolerance) << "sample " << i;
}

} // namespace

TEST(StereoToMidSideInfo, ReplacesOnlyTheFirstLeftOrElseRightMark)
{
	// "(L)" wins even after an earlier "(R)", only the first mark changes, and lower-case or bare
	// letters are left as they are.
	const char* names[][2] = {
	    {"Gain (L)", "Gain (M)"},
	    {"Gain (R)", "Gain (S)"},
	    {"A (R) (L)", "A (R) (M)"},
	    {"(L)(L)", "(M)(L)"},
	    {"Plain", "Plain"},
	    {"(l) L R", "(l) L R"},
	    {"Pre (L) Post", "Pre (M) Post"},
	    {"(R)", "(S)"},
	};
	const int count = static_cast<int>(sizeof(names) / sizeof(names[0]));
	std::vector<CParamInfo> records;
	for (int i = 0; i < count; ++i)
		records.emplace_back(2, names[i][0], "Hz", "comment", nullptr, 1.0f, 2.0f, 1.5f);
	const Pellix::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> source(count, records.data());
	const TStereoToMidSideInfo<CParamInfo, IConstParamInfo> relabelled(source, "(M)", "(S)");
	ASSERT_EQ(count, relabelled.GetCount());
	for (int i = 0; i < count; ++i)
	{
		SCOPED_TRACE(names[i][0]);
		EXPECT_STREQ(names[i][1], relabelled.GetAt(i).GetName());
		// Every field other than the name is carried over unchanged.
		EXPECT_STREQ("Hz", relabelled.GetAt(i).GetUnit());
		EXPECT_STREQ("comment", relabelled.GetAt(i).GetComment());
		EXPECT_EQ(1.5f, relabelled.GetAt(i).GetDefault());
	}
}

TEST(MidSideFromStereoFilter, ListsCenterThenTheStereoDescriptionsUnderMidSideNames)
{
	CMidSideGain filter;
	// Centred before any value arrives.
	EXPECT_EQ(0.0f, filter.GetCenter());
	EXPECT_EQ("Center, Mode, Gain (M), Offset (M), Gain (S), Offset (S), Last",
	          NamesOf(filter.GetInputParams()));
	EXPECT_EQ("Level (M), Clip (M), Level (S), Clip (S)", NamesOf(filter.GetOutputParams()));
	EXPECT_STREQ("Response (S)", filter.GetOutputCurves().GetAt(1).GetName());

	const IConstParamInfo& center = filter.GetInputParams().GetAt(0);
	EXPECT_EQ(2, center.GetType());
	EXPECT_STREQ("%", center.GetUnit());
	EXPECT_EQ(-100.0f, center.GetMin());
	EXPECT_EQ(100.0f, center.GetMax());
	EXPECT_EQ(0.0f, center.GetDefault());
	EXPECT_STREQ("Defines the Center of Mid/Side conversion", center.GetComment());
	ASSERT_NE(nullptr, center.GetValueToText());
	char* text = nullptr;
	// A positive center shows with its sign, 25 as "+25".
	center.GetValueToText()->ToText(text, 25.0f);
	EXPECT_STREQ("+25", text);
	delete[] text;

	CMidSideGain last(true);
	EXPECT_EQ("Mode, Gain (M), Offset (M), Gain (S), Offset (S), Last, Center",
	          NamesOf(last.GetInputParams()));
	EXPECT_EQ(2, filter.GetProcessInfo().GetInputs().GetCount());
	// Same addresses: the adapter hands out the stereo filter's own process info and output
	// values.
	EXPECT_EQ(&filter.GetStereoFilter().GetProcessInfo(), &filter.GetProcessInfo());
	EXPECT_EQ(&filter.GetStereoFilter().GetOutputParamsValues(), &filter.GetOutputParamsValues());
}

TEST(MidSideFromStereoFilter, EncodesWithTheCenterAndDecodesBack)
{
	struct Case
	{
		float center;
		float left;
		float right;
		float mid;
		float side;
	};
	// The expected values fit mid = (L(1 − c) + R(1 + c)) / 2 and side = (R(1 − c) − L(1 + c)) /
	// 2, with c = center / 100. For example, center 100 with L 0.25 and R 0.75 gives mid 0.75 and
	// side -0.25.
	const Case cases[] = {
	    {0.0f, 0.25f, 0.75f, 0.5f, 0.25f},
	    {100.0f, 0.25f, 0.75f, 0.75f, -0.25f},
	    {-100.0f, 0.25f, 0.75f, 0.25f, 0.75f},
	    {0.0f, -1.0f, 1.0f, 0.0f, 1.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.center);
		CMidSideGain filter;
		filter.SetInputParamsValues(MakeValues(c.center));
		CStereoBlock block(3);
		block.m_In[0].assign(3, c.left);
		block.m_In[1].assign(3, c.right);
		filter.EncodeMidSide(block.m_Inputs, block.m_Outputs, 3, nullptr);
		EXPECT_EQ(std::vector<float>(3, c.mid), block.m_Out[0]);
		EXPECT_EQ(std::vector<float>(3, c.side), block.m_Out[1]);

		// Decoding in place, from the outputs into themselves, must give back left and right.
		filter.DecodeMidSide(block.m_Outputs, block.m_Outputs, 3, nullptr);
		EXPECT_EQ(std::vector<float>(3, c.left), block.m_Out[0]);
		EXPECT_EQ(std::vector<float>(3, c.right), block.m_Out[1]);
	}
}

TEST(MidSideFromStereoFilter, IdentityInnerFilterGivesTheInputBackAtAnyCenterAndDuringRamps)
{
	struct Case
	{
		const char* name;
		int sets;
		float center;
		float step;
		float change;
	};
	const Case cases[] = {
	    {"centre 0", 0, 0.0f, 0.0f, 0.0f},         {"centre 37", 0, 37.0f, 0.0f, 0.0f},
	    {"centre +100", 0, 100.0f, 0.0f, 0.0f},    {"centre -100", 0, -100.0f, 0.0f, 0.0f},
	    {"steady set", 1, -55.0f, 0.0f, 0.0f},     {"linear ramp", 2, -80.0f, 0.6f, 0.0f},
	    {"curved ramp", 3, 90.0f, -0.2f, -0.002f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		CMidSideGain filter;
		filter.Initialize(44100.0, true);
		filter.SetInputParamsValues(MakeValues(c.center));
		CDynamicParamsVariations variations(c.sets, 7);
		if (c.sets > 0)
		{
			const CParamsValues start = MakeValues(c.center);
			for (int k = 0; k < 7; ++k)
				variations.GetVariation(0).SetValue(k, start.GetValue(k));
		}
		if (c.sets > 1)
			variations.GetVariation(1).SetValue(kCenter, c.step);
		if (c.sets > 2)
			variations.GetVariation(2).SetValue(kCenter, c.change);
		CStereoBlock block(200);
		FillNoise(block, 7);
		// With both inner gains at 1, encoding then decoding returns the noise to within 1e-6,
		// whether the center is fixed or ramped.
		filter.Process(block.Context(c.sets > 0 ? &variations : nullptr));
		ExpectNear(block.m_In[0], block.m_Out[0], 1e-6f);
		ExpectNear(block.m_In[1], block.m_Out[1], 1e-6f);
	}
}

TEST(MidSideFromStereoFilter, CenterRampsByRepeatedAdditionInEncodeAndDecodeAlike)
{
	CMidSideGain filter;
	CDynamicParamsVariations variations(2, 7);
	variations.GetVariation(0).SetValue(kCenter, 20.0f);
	variations.GetVariation(1).SetValue(kCenter, 0.5f);
	CStereoBlock block(50);
	block.m_In[0].assign(50, 1.0f);
	filter.EncodeMidSide(block.m_Inputs, block.m_Outputs, 50, &variations);
	const std::vector<float> mid = block.m_Out[0];
	filter.DecodeMidSide(block.m_Inputs, block.m_Outputs, 50, &variations);

	// Center is held as a fraction: 20 % is 0.2, and a step of 0.5 per sample adds 0.005.
	float c = 20.0f * 0.01f;
	const float step = 0.5f * 0.01f;
	for (int i = 0; i < 50; ++i)
	{
		SCOPED_TRACE(i);
		// Left 1, right 0: mid is (1 - c) / 2; decoding (mid, side) = (1, 0) gives left (1 - c) g.
		EXPECT_EQ((0.0f * (1.0f + c) + 1.0f * (1.0f - c)) * 0.5f, mid[i]);
		EXPECT_EQ((1.0f * (1.0f - c) - 0.0f * (1.0f + c)) * (1.0f / (c * c + 1.0f)), block.m_Out[0][i]);
		c = c + step;
	}
	// Exact equality requires the filter to add the step once per sample, as here, ending near 0.2
	// + 50 × 0.005 = 0.45.
	EXPECT_EQ(c, filter.GetCenter());
}

TEST(MidSideFromStereoFilter, OnlyTheFirstThreeValueSetsAreUsed)
{
	CMidSideGain three;
	CMidSideGain four;
	CDynamicParamsVariations threeSets(3, 7);
	CDynamicParamsVariations fourSets(4, 7);
	for (CDynamicParamsVariations* sets : {&threeSets, &fourSets})
	{
		sets->GetVariation(0).SetValue(kCenter, 10.0f);
		sets->GetVariation(1).SetValue(kCenter, 0.1f);
		sets->GetVariation(2).SetValue(kCenter, 0.01f);
	}
	// The fourth set's value would change the output if it were read.
	fourSets.GetVariation(3).SetValue(kCenter, 50.0f);
	CStereoBlock a(32);
	CStereoBlock b(32);
	FillNoise(a, 3);
	FillNoise(b, 3);
	three.EncodeMidSide(a.m_Inputs, a.m_Outputs, 32, &threeSets);
	four.EncodeMidSide(b.m_Inputs, b.m_Outputs, 32, &fourSets);
	EXPECT_EQ(a.m_Out[0], b.m_Out[0]);
	EXPECT_EQ(a.m_Out[1], b.m_Out[1]);
}

TEST(MidSideFromStereoFilter, BlockWithoutValueSetsKeepsTheLastCenterAndHandsTheStereoFilterNone)
{
	CMidSideGain filter;
	filter.Initialize(44100.0, true);
	EXPECT_EQ(0.0f, filter.GetCenter());
	CDynamicParamsVariations ramp(2, 7);
	ramp.GetVariation(0).SetValue(kCenter, 10.0f);
	ramp.GetVariation(1).SetValue(kCenter, 1.0f);
	ramp.GetVariation(0).SetValue(kMidGain, 1.0f);
	ramp.GetVariation(0).SetValue(kSideGain, 1.0f);
	CStereoBlock block(10);
	filter.Process(block.Context(&ramp));
	const float after = filter.GetCenter();
	// 10 % plus ten samples at 1 % per sample gives 20 %, stored as 0.2.
	EXPECT_NEAR(0.2f, after, 1e-6f);

	CDynamicParamsVariations none;
	filter.Process(block.Context(&none));
	filter.Process(block.Context());
	EXPECT_EQ(after, filter.GetCenter());
	// Both the empty set list and the null pointer reach the inner filter as zero sets.
	EXPECT_EQ(0, filter.GetStereoFilter().GetLeftFilter().m_LastSets);
}

TEST(MidSideFromStereoFilter, ValueSetsReachTheStereoFilterWithoutTheCenterAndTrimmed)
{
	CMidSideGain filter;
	filter.Initialize(44100.0, true);
	CDynamicParamsVariations ramp(3, 7);
	const CParamsValues start = MakeValues(30.0f, 2.0f, 3.0f);
	for (int k = 0; k < 7; ++k)
		ramp.GetVariation(0).SetValue(k, start.GetValue(k));
	ramp.GetVariation(1).SetValue(kCenter, 1.0f);
	ramp.GetVariation(2).SetValue(kCenter, 1.0f);
	CStereoBlock block(4);
	filter.Process(block.Context(&ramp));
	const CGainChannelFilter& mid = filter.GetStereoFilter().GetLeftFilter();
	const CGainChannelFilter& side = filter.GetStereoFilter().GetRightFilter();
	// Three sets arrive, but the inner filter gets only one. Center is stripped out, so Gain (M)
	// and Gain (S) land on kGain.
	EXPECT_EQ(1, mid.m_LastSets);
	EXPECT_EQ(2.0f, mid.m_LastVariations[0][CGainChannelFilter::kGain]);
	EXPECT_EQ(3.0f, side.m_LastVariations[0][CGainChannelFilter::kGain]);
	EXPECT_EQ(5.0f, side.m_LastVariations[0][CGainChannelFilter::kLast]);
}

TEST(MidSideFromStereoFilter, CenterLastIsReadFromTheLastValue)
{
	CMidSideGain filter(true);
	CParamsValues values(7);
	const float list[] = {1.0f, 2.0f, 0.0f, 3.0f, 0.0f, 6.0f, -40.0f};
	for (int i = 0; i < 7; ++i)
		values.SetValue(i, list[i]);
	filter.SetInputParamsValues(values);
	// Center is read from the last value: -40 % becomes -0.4.
	EXPECT_FLOAT_EQ(-0.4f, filter.GetCenter());
	const CGainChannelFilter& mid = filter.GetStereoFilter().GetLeftFilter();
	EXPECT_EQ(1.0f, mid.GetValue(CGainChannelFilter::kMode));
	EXPECT_EQ(2.0f, mid.GetValue(CGainChannelFilter::kGain));
	EXPECT_EQ(6.0f, mid.GetValue(CGainChannelFilter::kLast));
	EXPECT_EQ(3.0f, filter.GetStereoFilter().GetRightFilter().GetValue(CGainChannelFilter::kGain));
}

TEST(MidSideFromStereoFilter, InitializeWithResetSetsEveryDefaultCenterIncluded)
{
	CMidSideGain filter;
	filter.SetInputParamsValues(MakeValues(70.0f, 3.0f, 3.0f));
	filter.Initialize(48000.0, true);
	// A reset restores every default, the center included, even after values were sent.
	EXPECT_EQ(0.0f, filter.GetCenter());
	EXPECT_EQ(1.0f, filter.GetStereoFilter().GetLeftFilter().GetValue(CGainChannelFilter::kGain));
	EXPECT_EQ(0.25f, filter.GetStereoFilter().GetRightFilter().GetValue(CGainChannelFilter::kOffset));

	filter.SetInputParamsValues(MakeValues(70.0f, 3.0f, 3.0f));
	filter.Initialize(48000.0, false);
	// Without a reset the sent values stay, so 70 % becomes 0.7.
	EXPECT_FLOAT_EQ(0.7f, filter.GetCenter());
}

TEST(MidSideFromStereoFilter, ZeroFramesStillLoadTheCenterAndRunTheStereoFilter)
{
	CMidSideGain filter;
	filter.Initialize(48000.0, true);
	CDynamicParamsVariations values(1, 7);
	values.GetVariation(0).SetValue(kCenter, -30.0f);
	CStereoBlock block(0);
	filter.Process(block.Context(&values));
	EXPECT_FLOAT_EQ(-0.3f, filter.GetCenter());
	// The zero-frame block still reaches the inner filter's ProcessBlock once.
	EXPECT_EQ(1, filter.GetStereoFilter().GetLeftFilter().m_Blocks);
}

TEST(MidSideFromStereoFilter, TooFewStreamsLeaveTheOutputsAsTheyWere)
{
	CMidSideGain filter;
	filter.Initialize(48000.0, true);
	CStereoBlock block(8);
	FillNoise(block, 1);
	CAudioStreams one(1, block.m_OutRecords, false);
	CProcessContext context = block.Context();
	context.outputs = &one;
	filter.Process(context);
	// With only one output stream, ProcessSilence reports false.
	EXPECT_FALSE(filter.ProcessSilence(context));
	context = block.Context();
	context.inputs = nullptr;
	filter.Process(context);
	// Every sample still holds -7.0, as before the calls.
	EXPECT_EQ(std::vector<float>(8, -7.0f), block.m_Out[0]);
	EXPECT_EQ(std::vector<float>(8, -7.0f), block.m_Out[1]);
}

TEST(MidSideFromStereoFilter, GainsApplyToMidAndSide)
{
	// Mid gain 2 and side gain 0 at centre 0: both outputs become L + R.
	CMidSideGain filter;
	filter.Initialize(48000.0, true);
	filter.SetInputParamsValues(MakeValues(0.0f, 2.0f, 0.0f));
	CStereoBlock block(4);
	block.m_In[0].assign(4, 0.25f);
	block.m_In[1].assign(4, 0.5f);
	filter.Process(block.Context());
	// Worked example: L 0.25 and R 0.5 give mid 0.375 and side 0.125. The gains make these 0.75
	// and 0. Decoding at center 0 gives L = mid − side and R = mid + side, both 0.75.
	EXPECT_EQ(std::vector<float>(4, 0.75f), block.m_Out[0]);
	EXPECT_EQ(std::vector<float>(4, 0.75f), block.m_Out[1]);
}

TEST(MidSideFromStereoFilter, SilenceIsDecodedWhileTheTailLasts)
{
	CMidSideGain filter;
	filter.GetStereoFilter().GetLeftFilter().SetTail(50);
	filter.GetStereoFilter().GetRightFilter().SetTail(150);
	filter.Initialize(48000.0, true);
	// The tail is the larger inner tail, 150 samples.
	EXPECT_EQ(150, filter.GetTailLength());
	EXPECT_EQ(0, filter.GetLatency());
	CStereoBlock block(100);
	std::string results;
	for (int i = 0; i < 3; ++i)
		results += filter.ProcessSilence(block.Context()) ? "T" : "F";
	// 150 samples in blocks of 100: the first two blocks report true, the third false.
	EXPECT_EQ("TTF", results);
	EXPECT_EQ(std::vector<float>(100, 0.0f), block.m_Out[0]);
	EXPECT_EQ(std::vector<float>(100, 0.0f), block.m_Out[1]);
}

TEST(MidSideFromStereoFilter, CloneKeepsTheCenterAndProcessesIdentically)
{
	CMidSideGain filter;
	filter.Initialize(48000.0, true);
	filter.SetInputParamsValues(MakeValues(45.0f, 1.5f, 0.5f));
	std::unique_ptr<IFilter> clone(filter.Clone());
	// The clone keeps the relabelled input list, with Center first.
	EXPECT_EQ(7, clone->GetInputParams().GetCount());
	EXPECT_STREQ("Center", clone->GetInputParams().GetAt(0).GetName());
	EXPECT_STREQ("Gain (S)", clone->GetInputParams().GetAt(4).GetName());

	CStereoBlock a(64);
	CStereoBlock b(64);
	FillNoise(a, 5);
	FillNoise(b, 5);
	filter.Process(a.Context());
	clone->Process(b.Context());
	EXPECT_EQ(a.m_Out[0], b.m_Out[0]);
	EXPECT_EQ(a.m_Out[1], b.m_Out[1]);
}

TEST(MidSideFromStereoFilter, InPlaceBuffersGiveTheSameResult)
{
	CMidSideGain separate;
	CMidSideGain inPlace;
	for (CMidSideGain* filter : {&separate, &inPlace})
	{
		filter->Initialize(48000.0, true);
		filter->SetInputParamsValues(MakeValues(-20.0f, 0.7f, 1.3f));
	}
	CStereoBlock a(64);
	FillNoise(a, 9);
	separate.Process(a.Context());

	CStereoBlock b(64);
	FillNoise(b, 9);
	// The outputs point at the input records, so the block is processed in place.
	CAudioStreams shared(2, b.m_InRecords, false);
	CProcessContext context = b.Context();
	context.outputs = &shared;
	inPlace.Process(context);
	EXPECT_EQ(a.m_Out[0], b.m_In[0]);
	EXPECT_EQ(a.m_Out[1], b.m_In[1]);
}

TEST(MidSideFromStereoFilter, BlocksAllocateNothingOnceWarmAndReleaseGivesScratchBack)
{
	CMidSideGain filter;
	filter.Initialize(48000.0, true);
	CDynamicParamsVariations ramp(3, 7);
	ramp.GetVariation(0).SetValue(kCenter, 5.0f);
	ramp.GetVariation(1).SetValue(kCenter, 0.01f);
	ramp.GetVariation(2).SetValue(kMidGain, 0.0001f);
	CStereoBlock block(512);
	// A warm-up block runs before counting, so scratch storage already exists.
	filter.Process(block.Context(&ramp));
	const long allocations = PellixTest::CountAllocations(
	    [&]
	    {
		    for (int i = 0; i < 4; ++i)
		    {
			    filter.Process(block.Context(&ramp));
			    filter.Process(block.Context());
			    filter.ProcessSilence(block.Context(&ramp));
		    }
	    });
	EXPECT_EQ(0, allocations);
	// After the scratch buffers are released, Process must still run.
	filter.ReleaseBuffers();
	filter.Process(block.Context());
}
