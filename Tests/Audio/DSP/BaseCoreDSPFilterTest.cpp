/*
 * Drives the base filter's block logic through CRecordingFilter, whose hook calls are read back as
 * a comma-separated log, and checks outputs through CBlock buffers prefilled with a visible value.
 * The core is the silent-block tail counter: the filter keeps running on silent inputs until the
 * counted silent samples reach the tail length, and after that the outputs are only cleared. Also
 * checked are the order of Initialize's hooks, contexts without streams, shared empty output
 * descriptions, copying, and the absence of allocations per block.
 */
#include "AllocationCounter.h"
#include "RecordingFilter.h"

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/ILegacyPresets.h"
#include "Pellix/Core/IDirty.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Pellix::Audio::DSP;
using PellixTest::CRecordingFilter;

namespace
{

// count mono buffers of frames samples, prefilled so that a clear is visible.
class CBlock
{
public:
	// Uses the same layout as the streams tests: stream i starts at sample i * frames. The
	// context's frame count is set once here.
	CBlock(int count, int frames, float fill)
	    : m_Samples(static_cast<size_t>(count) * frames, fill), m_Records(new CAudioStream[count]),
	      m_Streams(count, m_Records, true)
	{
		for (int i = 0; i < count; ++i)
		{
			m_Records[i].m_Data = m_Samples.data() + static_cast<size_t>(i) * frames;
			m_Records[i].m_Length = frames;
		}
		m_Context.frames = frames;
	}
	// Returns the stored context by reference, so each call re-points it. Callers that add
	// variations copy it first.
	CProcessContext& Context(CBlock* inputs)
	{
		m_Context.inputs = inputs != nullptr ? &inputs->m_Streams : nullptr;
		m_Context.outputs = &m_Streams;
		return m_Context;
	}
	bool AllEqual(float value) const
	{
		for (float v : m_Samples)
			if (v != value)
				return false;
		return true;
	}
	void Fill(float value) { m_Samples.assign(m_Samples.size(), value); }

private:
	std::vector<float> m_Samples;
	CAudioStream* m_Records;
	CAudioStreams m_Streams;
	CProcessContext m_Context;
};

} // namespace

TEST(BaseCoreDSPFilter, SilentInputIsProcessedForTheTailInWholeBlocksThenCleared)
{
	CRecordingFilter filter(1, 1, 1000);
	CBlock outputs(1, 512, 7.0f);
	const CProcessContext& silent = outputs.Context(nullptr);

	// With a tail of 1000 and 512-frame blocks, the count before each block decides. At 0 and 512
	// the count is under the tail, so the filter runs on silent input and true is returned. At
	// 1024 the outputs are only cleared and false is returned, though the count still grows to
	// 1536.
	EXPECT_TRUE(filter.ProcessSilence(silent));
	EXPECT_EQ(filter.GetSilentSamples(), 512);
	EXPECT_TRUE(outputs.AllEqual(0.0f)) << "silent inputs were processed";
	outputs.Fill(7.0f);
	EXPECT_TRUE(filter.ProcessSilence(silent));
	EXPECT_EQ(filter.GetSilentSamples(), 1024);
	EXPECT_TRUE(outputs.AllEqual(0.0f));
	outputs.Fill(7.0f);
	EXPECT_FALSE(filter.ProcessSilence(silent));
	EXPECT_EQ(filter.GetSilentSamples(), 1536);
	EXPECT_TRUE(outputs.AllEqual(0.0f)) << "cleared past the tail";
	EXPECT_EQ(filter.m_Log.TakeLog(), "Block512, Post, Block512, Post, Silence512");

	CBlock inputs(1, 512, 1.0f);
	filter.Process(outputs.Context(&inputs));
	EXPECT_EQ(filter.GetSilentSamples(), 0);
	// An input of 1.0 comes out as 2.0 from the recording filter, and this non-silent block resets
	// the count to 0.
	EXPECT_TRUE(outputs.AllEqual(2.0f));
	EXPECT_TRUE(filter.ProcessSilence(outputs.Context(nullptr))) << "a non-silent block restarts the tail";
}

TEST(BaseCoreDSPFilter, SilentBlocksReachTheFilterAsOneSilentStreamPerDeclaredInput)
{
	CRecordingFilter filter(2, 2, 1);
	CBlock outputs(2, 16, 7.0f);
	EXPECT_TRUE(filter.ProcessSilence(outputs.Context(nullptr)));
	EXPECT_TRUE(outputs.AllEqual(0.0f)) << "both outputs written from silent inputs";
}

TEST(BaseCoreDSPFilter, WithoutTailTheFirstSilentBlockIsClearedAndAppliesOnlySetZero)
{
	struct Case
	{
		const char* name;
		int sets;
		const char* log;
	};
	const Case cases[] = {{"no variations", -1, "Silence64"},
	                      {"zero sets", 0, "Silence64"},
	                      {"two sets", 2, "Values0.5, Silence64"}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		CRecordingFilter filter;
		CBlock outputs(1, 64, 7.0f);
		// A sets value of -1 stands for a null variations pointer, and 0 gives an empty set list.
		CDynamicParamsVariations variations(c.sets > 0 ? c.sets : 0, 2);
		for (int set = 0; set < variations.GetCount(); ++set)
			variations.GetVariation(set).SetValue(0, set == 0 ? 0.5f : 0.125f);
		CProcessContext context = outputs.Context(nullptr);
		context.variations = c.sets >= 0 ? &variations : nullptr;
		// The default filter clears on its first silent block and applies set 0 only (Values0.5);
		// the 0.125 of set 1 never shows in the log.
		EXPECT_FALSE(filter.ProcessSilence(context));
		EXPECT_TRUE(outputs.AllEqual(0.0f));
		EXPECT_EQ(filter.m_Log.GetLog(), c.log);
	}
}

TEST(BaseCoreDSPFilter, InitializeRunsItsHooksInOrderAndAppliesDefaultsOnlyOnReset)
{
	CRecordingFilter filter(1, 1, 1000);
	CBlock outputs(1, 8, 0.0f);
	filter.ProcessSilence(outputs.Context(nullptr));
	filter.m_Log.Clear();

	// With reset true, the defaults (Values0.25) are applied after the initialise notice and
	// before Reset, and the silent count gathered above drops to 0. With false, the defaults step
	// is left out.
	filter.Initialize(44100.0, true);
	EXPECT_EQ(filter.m_Log.TakeLog(), "InitReset44100, Values0.25, Reset, OutParams, OutCurves");
	EXPECT_EQ(filter.GetSilentSamples(), 0);
	filter.Initialize(48000.0, false);
	EXPECT_EQ(filter.m_Log.TakeLog(), "Init48000, Reset, OutParams, OutCurves");
}

TEST(BaseCoreDSPFilter, MissingStreamsSkipTheBlockButNotPostProcess)
{
	CRecordingFilter filter(1, 1, 1000);
	CProcessContext context;
	context.frames = 32;
	// With null inputs and outputs the block itself is skipped, but post-processing still runs and
	// logs the missing inputs.
	filter.Process(context);
	EXPECT_EQ(filter.m_Log.TakeLog(), "PostNoInputs");
	EXPECT_FALSE(filter.ProcessSilence(context)) << "no outputs: nothing to do";
	EXPECT_EQ(filter.m_Log.GetLog(), "");
	EXPECT_EQ(filter.GetSilentSamples(), 0);
}

TEST(BaseCoreDSPFilter, FiltersWithoutOutputsShareEmptyDefaults)
{
	CRecordingFilter a;
	CRecordingFilter b;
	// Filters without output curves return the same static empty vectors, as the equal addresses
	// across two instances show.
	EXPECT_EQ(&a.GetOutputCurvesValues(), &b.GetOutputCurvesValues());
	EXPECT_EQ(a.GetOutputCurvesValues().GetCount(), 0);
	EXPECT_EQ(&a.GetOutputCurvesDirty(), &b.GetOutputCurvesDirty());
	EXPECT_EQ(a.GetOutputCurvesDirty().GetCount(), 0);
	EXPECT_EQ(a.GetOutputSurfacesValues().GetCount(), 0);
	EXPECT_EQ(a.GetOutputSurfacesDirty().GetCount(), 0);
	EXPECT_EQ(a.GetOutputParamsValues().GetCount(), 0);
	EXPECT_EQ(a.GetOutputStringsValues().GetCount(), 0);
	EXPECT_EQ(a.GetLegacyPresets().GetCount(), 0);
	EXPECT_EQ(a.GetLegacyPresets().GetAllocatedCount(), 0);
	EXPECT_EQ(a.GetOutputDataSync(), nullptr);
	EXPECT_EQ(&a.GetInputParams(), &static_cast<const CRecordingFilter&>(a).GetInputParams());
}

TEST(BaseCoreDSPFilter, CopiesTakeTheirOwnDescriptionsAndState)
{
	CRecordingFilter source(1, 1, 300);
	source.Initialize(96000.0, false);
	CRecordingFilter copy(source);
	ASSERT_EQ(copy.GetInputParams().GetCount(), 2);
	EXPECT_STREQ(copy.GetInputParams().GetAt(1).GetName(), "B");
	EXPECT_EQ(copy.GetInputParams().GetAt(1).GetDefault(), 0.75f);
	// The differing addresses show that the copy holds its own parameter descriptions rather than
	// pointing at the source's.
	EXPECT_NE(&copy.GetInputParams().GetAt(1), &source.GetInputParams().GetAt(1));
	EXPECT_EQ(copy.GetTailLength(), 300);

	CRecordingFilter assigned(1, 1, 0);
	assigned = source;
	EXPECT_EQ(assigned.GetTailLength(), 300);
	EXPECT_EQ(assigned.GetInputParams().GetCount(), 2);
}

TEST(BaseCoreDSPFilter, BlocksAllocateNothing)
{
	CRecordingFilter filter(2, 2, 600);
	filter.m_Recording = false;
	CBlock inputs(2, 512, 1.0f);
	CBlock outputs(2, 512, 0.0f);
	CDynamicParamsVariations variations(2, 2);
	CProcessContext context = outputs.Context(&inputs);
	context.variations = &variations;
	// Process resets the count to 0, so with a tail of 600 the silent blocks see 0 and 512, where
	// the filter runs, and then 1024, where the outputs are cleared.
	const long allocations = PellixTest::CountAllocations([&] {
		filter.Process(context);
		for (int i = 0; i < 3; ++i) // within the tail, then past it
			filter.ProcessSilence(context);
	});
	EXPECT_EQ(allocations, 0);
}
