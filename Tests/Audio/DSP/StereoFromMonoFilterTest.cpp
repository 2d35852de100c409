/*
 * Checks TFullStereoFromMonoFilter built around CGainChannelFilter, which runs a left and a right
 * copy of the mono filter. TMonoToStereoInfo turns the mono parameter list into a stereo one,
 * where a chosen range appears twice with (L) and (R) suffixes and the rest appears once, shared
 * by both channels. The tests follow each value from the stereo list to the channel that owns it
 * and compare a stereo block with two separate mono runs. They also check tails, output order,
 * short stream vectors, clones and allocations in warm blocks.
 */
#include "AllocationCounter.h"
#include "GainChannelFilter.h"
#include "StereoBlock.h"

#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/TStereoFromMonoFilter.h"
#include "Pellix/CoreUtilities/TCollection.h"

#include <gtest/gtest.h>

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

typedef TMonoToStereoInfo<CParamInfo, IConstParamInfo> TStereoParams;
typedef Pellix::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> TParams;

// The stereo gain filter: "Mode" shared, "Gain" and "Offset" per channel, "Last" shared.
class CStereoGain : public TFullStereoFromMonoFilter<CGainChannelFilter>
{
public:
	// The arguments 1 and 2 mark Gain and Offset as per channel, the same range as the 1, 2 case
	// of the MonoToStereoInfo test, so Mode and Last stay shared.
	CStereoGain() : TFullStereoFromMonoFilter(1, 2) {}
	CStereoGain(const CStereoGain& other) : IFilter(), TFullStereoFromMonoFilter(other) {}
};

std::string NamesOf(const Pellix::Containers::IConstVector<IConstParamInfo>& infos)
{
	std::string names;
	for (int i = 0; i < infos.GetCount(); ++i)
		names += std::string(i > 0 ? ", " : "") + infos.GetAt(i).GetName();
	return names;
}

// Every record gets unit dB, range -1 to 1 and default 0.5 so the test can check that these
// survive; an empty list passes null records.
std::unique_ptr<TParams> MakeParams(const std::vector<const char*>& names)
{
	std::vector<CParamInfo> records;
	for (const char* name : names)
		records.emplace_back(2, name, "dB", nullptr, nullptr, -1.0f, 1.0f, 0.5f);
	return std::unique_ptr<TParams>(
	    new TParams(static_cast<int>(records.size()), records.empty() ? nullptr : records.data()));
}

void SetValues(CParamsValues& values, const std::vector<float>& list)
{
	// Entries past the vector's count are dropped by SetValue rather than growing the vector.
	for (size_t i = 0; i < list.size(); ++i)
		values.SetValue(static_cast<int>(i), list[i]);
}

} // namespace

TEST(MonoToStereoInfo, DoublesTheRangeWithSuffixesAndKeepsEveryOtherField)
{
	struct Case
	{
		std::vector<const char*> mono;
		int first;
		int last;
		const char* expected;
	};
	// first and last bound the per-channel range, both included. Entries before first come once at
	// the front, then the range with (L), then with (R), then the rest once. A last of -1 runs to
	// the end, a last of 7 stops at the final entry, and a first of 5, past the end, doubles
	// nothing.
	const Case cases[] = {
	    {{"Compression", "Peak", "Clip"},
	     0,
	     -1,
	     "Compression (L), Peak (L), Clip (L), Compression (R), Peak (R), Clip (R)"},
	    {{"Mode", "Gain", "Offset", "Last"}, 1, 2, "Mode, Gain (L), Offset (L), Gain (R), Offset (R), Last"},
	    {{"A", "B", "C"}, 2, -1, "A, B, C (L), C (R)"},
	    {{"A", "B"}, 0, 7, "A (L), B (L), A (R), B (R)"},
	    {{"A", "B"}, 5, -1, "A, B"},
	    {{}, 0, -1, ""},
	    {{}, 5, -1, ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.expected);
		const std::unique_ptr<TParams> mono = MakeParams(c.mono);
		const TStereoParams stereo(*mono, c.first, c.last);
		EXPECT_EQ(c.expected, NamesOf(stereo));
		// Only the name changes; unit, default and range are those of the mono entry.
		for (int i = 0; i < stereo.GetCount(); ++i)
		{
			EXPECT_STREQ("dB", stereo.GetAt(i).GetUnit());
			EXPECT_EQ(0.5f, stereo.GetAt(i).GetDefault());
			EXPECT_EQ(-1.0f, stereo.GetAt(i).GetMin());
		}
	}
}

TEST(StereoFromMonoFilter, DescribesBothChannelsWithLeftEntriesFirst)
{
	CStereoGain stereo;
	EXPECT_EQ("Mode, Gain (L), Offset (L), Gain (R), Offset (R), Last", NamesOf(stereo.GetInputParams()));
	// Output parameters have no shared part, so all of them are doubled.
	EXPECT_EQ("Level (L), Clip (L), Level (R), Clip (R)", NamesOf(stereo.GetOutputParams()));
	ASSERT_EQ(2, stereo.GetOutputCurves().GetCount());
	EXPECT_STREQ("Response (L)", stereo.GetOutputCurves().GetAt(0).GetName());
	EXPECT_STREQ("Response (R)", stereo.GetOutputCurves().GetAt(1).GetName());
	EXPECT_EQ(0, stereo.GetOutputStrings().GetCount());
	EXPECT_EQ(0, stereo.GetOutputSurfaces().GetCount());
	EXPECT_EQ(2, stereo.GetOutputCurvesDirty().GetCount());

	const IProcessInfo& info = stereo.GetProcessInfo();
	ASSERT_EQ(2, info.GetInputs().GetCount());
	ASSERT_EQ(2, info.GetOutputs().GetCount());
	// The stream names are the mono filter's own, with no channel suffix.
	EXPECT_STREQ("Mono In", info.GetInputs().GetAt(1).GetName());
	EXPECT_STREQ("Mono Out", info.GetOutputs().GetAt(0).GetName());
	EXPECT_STREQ("Gain Channel", stereo.GetInfo().GetName());
	EXPECT_EQ(nullptr, stereo.GetOutputDataSync());
}

TEST(StereoFromMonoFilter, SharedValuesReachBothChannelsAndOwnValuesOneChannel)
{
	CStereoGain stereo;
	stereo.Initialize(44100.0, false);
	CParamsValues values(6);
	// In stereo order this is Mode 1, Gain (L) 2, Offset (L) 0.5, Gain (R) 3, Offset (R) -0.5,
	// Last 7, so left sees 1, 2, 0.5, 7 and right sees 1, 3, -0.5, 7.
	SetValues(values, {1.0f, 2.0f, 0.5f, 3.0f, -0.5f, 7.0f});
	stereo.SetInputParamsValues(values);

	const CGainChannelFilter& left = stereo.GetLeftFilter();
	const CGainChannelFilter& right = stereo.GetRightFilter();
	const float expectedLeft[] = {1.0f, 2.0f, 0.5f, 7.0f};
	const float expectedRight[] = {1.0f, 3.0f, -0.5f, 7.0f};
	for (int k = 0; k < CGainChannelFilter::kParamsCount; ++k)
	{
		SCOPED_TRACE(k);
		EXPECT_EQ(expectedLeft[k], left.GetValue(k));
		EXPECT_EQ(expectedRight[k], right.GetValue(k));
	}
}

TEST(StereoFromMonoFilter, ShortValueListLeavesMissingValuesAtTheirDefaultsNotTheOtherChannels)
{
	CStereoGain stereo;
	CParamsValues values(4);
	// With only 4 values, Offset (R) and Last at indexes 4 and 5 are missing, so the right channel
	// keeps its defaults 0.25 and 5 rather than taking the left's 0.5.
	SetValues(values, {1.0f, 2.0f, 0.5f, 3.0f});
	stereo.SetInputParamsValues(values);

	EXPECT_EQ(3.0f, stereo.GetRightFilter().GetValue(CGainChannelFilter::kGain));
	EXPECT_EQ(0.25f, stereo.GetRightFilter().GetValue(CGainChannelFilter::kOffset));
	EXPECT_EQ(5.0f, stereo.GetRightFilter().GetValue(CGainChannelFilter::kLast));
	EXPECT_EQ(5.0f, stereo.GetLeftFilter().GetValue(CGainChannelFilter::kLast));
}

TEST(StereoFromMonoFilter, StereoRunEqualsTwoIndependentMonoChannels)
{
	const int frames = 64;
	CStereoGain stereo;
	CGainChannelFilter left;
	CGainChannelFilter right;
	stereo.Initialize(48000.0, true);
	left.Initialize(48000.0, true);
	right.Initialize(48000.0, true);

	// Left ramps its gain; the right channel's increments are all 0.
	CDynamicParamsVariations block(2, 6);
	// Stereo sets 0 and 1 use the stereo order, and leftBlock and rightBlock take each channel's
	// four entries from them: Mode, Gain, Offset and Last.
	const float start[] = {0.0f, 0.5f, 0.0f, 2.0f, 0.0f, 5.0f};
	const float step[] = {0.0f, 0.01f, 0.0f, 0.0f, 0.0f, 0.0f};
	CDynamicParamsVariations leftBlock(2, 4);
	// The right channel gets one set because its slice of the step set is all zero, and the
	// m_LastSets check below expects the stereo filter to drop such a set.
	CDynamicParamsVariations rightBlock(1, 4);
	const float leftStart[] = {0.0f, 0.5f, 0.0f, 5.0f};
	const float leftStep[] = {0.0f, 0.01f, 0.0f, 0.0f};
	const float rightStart[] = {0.0f, 2.0f, 0.0f, 5.0f};
	for (int k = 0; k < 6; ++k)
	{
		block.GetVariation(0).SetValue(k, start[k]);
		block.GetVariation(1).SetValue(k, step[k]);
	}
	for (int k = 0; k < 4; ++k)
	{
		leftBlock.GetVariation(0).SetValue(k, leftStart[k]);
		leftBlock.GetVariation(1).SetValue(k, leftStep[k]);
		rightBlock.GetVariation(0).SetValue(k, rightStart[k]);
	}

	CStereoBlock audio(frames);
	CStereoBlock monoAudio(frames);
	for (int i = 0; i < frames; ++i)
	{
		// Both blocks get the same ramps so the outputs can be compared exactly.
		audio.m_In[0][i] = monoAudio.m_In[0][i] = 0.01f * static_cast<float>(i) - 0.3f;
		audio.m_In[1][i] = monoAudio.m_In[1][i] = 0.5f - 0.02f * static_cast<float>(i);
	}
	stereo.Process(audio.Context(&block));

	// Each wraps one stream as a one-entry stream vector for a mono run.
	CAudioStreamToStreams leftIn(&monoAudio.m_InRecords[0], false);
	CAudioStreamToStreams leftOut(&monoAudio.m_OutRecords[0], false);
	CAudioStreamToStreams rightIn(&monoAudio.m_InRecords[1], false);
	CAudioStreamToStreams rightOut(&monoAudio.m_OutRecords[1], false);
	CProcessContext context;
	context.frames = frames;
	context.inputs = &leftIn;
	context.outputs = &leftOut;
	context.variations = &leftBlock;
	left.Process(context);
	context.inputs = &rightIn;
	context.outputs = &rightOut;
	context.variations = &rightBlock;
	right.Process(context);

	EXPECT_EQ(monoAudio.m_Out[0], audio.m_Out[0]);
	EXPECT_EQ(monoAudio.m_Out[1], audio.m_Out[1]);
	EXPECT_EQ(2, stereo.GetLeftFilter().m_LastSets);
	EXPECT_EQ(1, stereo.GetRightFilter().m_LastSets);
	// Set 1 holds the left gain step 0.01, and the right channel's set 0 holds stereo index 3,
	// Gain (R) 2.
	EXPECT_EQ(0.01f, stereo.GetLeftFilter().m_LastVariations[1][CGainChannelFilter::kGain]);
	EXPECT_EQ(2.0f, stereo.GetRightFilter().m_LastVariations[0][CGainChannelFilter::kGain]);
}

TEST(StereoFromMonoFilter, BlockWithoutVariationsGivesTheChannelsNoValueSets)
{
	CStereoGain stereo;
	stereo.Initialize(48000.0, true);
	CStereoBlock audio(16);
	stereo.Process(audio.Context());
	EXPECT_EQ(0, stereo.GetLeftFilter().m_LastSets);
	EXPECT_EQ(0, stereo.GetRightFilter().m_LastSets);
}

TEST(StereoFromMonoFilter, SilenceGoesOnWhileEitherChannelIsInItsTail)
{
	CStereoGain stereo;
	stereo.GetLeftFilter().SetTail(100);
	stereo.GetRightFilter().SetTail(300);
	stereo.Initialize(48000.0, true);
	// The stereo tail is the longer of the two channel tails.
	EXPECT_EQ(300, stereo.GetTailLength());

	CStereoBlock audio(128);
	std::string results;
	for (int block = 0; block < 4; ++block)
		results += stereo.ProcessSilence(audio.Context()) ? "T" : "F";
	EXPECT_EQ("TTTF", results);
	// Silence overwrites the -7 marker with zeros on both channels.
	EXPECT_EQ(std::vector<float>(128, 0.0f), audio.m_Out[0]);
	EXPECT_EQ(std::vector<float>(128, 0.0f), audio.m_Out[1]);
}

TEST(StereoFromMonoFilter, OutputValuesListLeftThenRightAfterUpdate)
{
	CStereoGain stereo;
	stereo.Initialize(48000.0, true);
	CParamsValues values(6);
	SetValues(values, {1.0f, 2.0f, 0.0f, 3.0f, 0.0f, 5.0f});
	stereo.SetInputParamsValues(values);
	stereo.UpdateOutputs();

	Pellix::Containers::IValueVector<float>& outputs = stereo.GetOutputParamsValues();
	ASSERT_EQ(4, outputs.GetCount());
	// Left's Level and Clip come first, then the right's; the two Level values read 2 and 3, the
	// channels' gains.
	EXPECT_EQ(2.0f, outputs.GetValue(0));
	EXPECT_EQ(1.0f, outputs.GetValue(1));
	EXPECT_EQ(3.0f, outputs.GetValue(2));
	EXPECT_EQ(1.0f, outputs.GetValue(3));
	ASSERT_EQ(2, stereo.GetOutputCurvesValues().GetCount());
	EXPECT_EQ(1.0f, stereo.GetOutputCurvesValues().GetValue(1).Evaluate(100.0f));
}

TEST(StereoFromMonoFilter, BlockWithTooFewStreamsLeavesTheMissingChannelAlone)
{
	CStereoGain stereo;
	stereo.Initialize(48000.0, true);
	CStereoBlock audio(8);
	audio.m_In[0].assign(8, 1.0f);
	// There is one input stream but two outputs, so only the left channel has both streams, and
	// output 1 keeps the -7 marker.
	CAudioStreams oneInput(1, audio.m_InRecords, false);
	CAudioStreams oneOutput(1, audio.m_OutRecords, false);
	CProcessContext context = audio.Context();
	context.inputs = &oneInput;
	stereo.Process(context);
	EXPECT_EQ(std::vector<float>(8, 1.0f), audio.m_Out[0]);
	EXPECT_EQ(std::vector<float>(8, -7.0f), audio.m_Out[1]);

	context.outputs = &oneOutput;
	// Now both vectors have one stream, and silence still leaves output 1 untouched.
	EXPECT_FALSE(stereo.ProcessSilence(context));
	EXPECT_EQ(std::vector<float>(8, -7.0f), audio.m_Out[1]);
}

TEST(StereoFromMonoFilter, CloneHasItsOwnChannelsWithTheSameSettings)
{
	CStereoGain stereo;
	stereo.Initialize(48000.0, true);
	CParamsValues values(6);
	SetValues(values, {0.0f, 2.0f, 0.0f, 3.0f, 0.0f, 5.0f});
	stereo.SetInputParamsValues(values);
	// The clone is taken while the gains are 2 and 3; the later change to 4 and 4 must not reach
	// the clone's channels.
	std::unique_ptr<IFilter> clone(stereo.Clone());

	SetValues(values, {0.0f, 4.0f, 0.0f, 4.0f, 0.0f, 5.0f});
	stereo.SetInputParamsValues(values);
	CStereoBlock audio(4);
	audio.m_In[0].assign(4, 1.0f);
	audio.m_In[1].assign(4, 1.0f);
	clone->Process(audio.Context());
	EXPECT_EQ(std::vector<float>(4, 2.0f), audio.m_Out[0]);
	EXPECT_EQ(std::vector<float>(4, 3.0f), audio.m_Out[1]);
	EXPECT_EQ(6, clone->GetInputParams().GetCount());
	EXPECT_STREQ("Level (R)", clone->GetOutputParams().GetAt(2).GetName());
}

TEST(StereoFromMonoFilter, BlocksAllocateNothingOnceWarm)
{
	CStereoGain stereo;
	stereo.Initialize(48000.0, true);
	CDynamicParamsVariations block(3, 6);
	block.GetVariation(1).SetValue(1, 0.001f);
	block.GetVariation(2).SetValue(3, 0.0001f);
	CStereoBlock audio(256);
	// This first block runs outside the count, so only the later blocks are measured.
	stereo.Process(audio.Context(&block));
	const long allocations = PellixTest::CountAllocations(
	    [&]
	    {
		    for (int i = 0; i < 4; ++i)
		    {
			    stereo.Process(audio.Context(&block));
			    stereo.Process(audio.Context());
			    stereo.ProcessSilence(audio.Context(&block));
		    }
	    });
	EXPECT_EQ(0, allocations);
}
