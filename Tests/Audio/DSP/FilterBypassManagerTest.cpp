/*
 * Checks CFilterBypassManager, which ramps a gain between a filter's output and the dry input when
 * bypass is switched, on a mono fixture whose input is held at 1 while the recording filter
 * outputs 2. The increment per sample is the reciprocal of the fade length in samples, signed by
 * the bypass direction. While fading, the filter runs into scratch streams and the mix goes to the
 * real output; once bypass has settled, the filter gets silent blocks and the input is copied.
 * Reversal mid-fade, zero fade time or rate, rate changes, silent blocks, scratch reuse and
 * allocations are covered as well.
 */
#include "AllocationCounter.h"
#include "RecordingFilter.h"

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CFilterBypassManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Pellix::Audio::DSP;
using PellixTest::CRecordingFilter;

namespace
{

// One mono block: the input held at 1 and an output, so that the filter's output (doubled) is 2
// and the dry signal is 1.
class FilterBypassManager : public testing::Test
{
protected:
	void SetUp() override { SetFrames(512); }

	// assign may reallocate the vectors, so the records are re-pointed after every resize. The
	// output is prefilled with -7 so that unwritten samples show.
	void SetFrames(int frames)
	{
		m_In.assign(static_cast<size_t>(frames), 1.0f);
		m_Out.assign(static_cast<size_t>(frames), -7.0f);
		m_InRecord.m_Data = m_In.data();
		m_InRecord.m_Length = frames;
		m_OutRecord.m_Data = m_Out.data();
		m_OutRecord.m_Length = frames;
		m_Context.inputs = &m_Inputs;
		m_Context.outputs = &m_Outputs;
		m_Context.frames = frames;
	}

	void Start(double sampleRate, float milliseconds)
	{
		m_Manager.SetSampleRate(sampleRate);
		m_Manager.SetFadeTime(milliseconds);
		m_Filter.m_Log.Clear();
	}

	CRecordingFilter m_Filter;
	CFilterBypassManager m_Manager;
	std::vector<float> m_In;
	std::vector<float> m_Out;
	CAudioStream m_InRecord;
	CAudioStream m_OutRecord;
	CAudioStreamToStreams m_Inputs{&m_InRecord, false};
	CAudioStreamToStreams m_Outputs{&m_OutRecord, false};
	CProcessContext m_Context;
};

} // namespace

TEST_F(FilterBypassManager, IncrementIsOneOverTheFadeLengthInSamples)
{
	struct Case
	{
		double sampleRate;
		float milliseconds;
		float increment;
	};
	// 10 ms at 44100 Hz is 441 samples, and 1 / 441 = 0.0022675737. 60 ms at 88200 Hz is 5292
	// samples, and 1 / 5292 = 0.00018896448. A zero rate or a zero time gives no fade at all.
	const Case cases[] = {{44100.0, 10.0f, 0.0022675737f}, {88200.0, 60.0f, 0.00018896448f}, {0.0, 10.0f, 0.0f},
	                      {44100.0, 0.0f, 0.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz, " << c.milliseconds << " ms");
		CFilterBypassManager manager;
		manager.SetSampleRate(c.sampleRate);
		manager.SetFadeTime(c.milliseconds);
		EXPECT_FLOAT_EQ(manager.GetIncrement(), c.increment);
		manager.SetBypass(true);
		EXPECT_FLOAT_EQ(manager.GetIncrement(), -c.increment);
		EXPECT_EQ(manager.IsFading(), c.increment != 0.0f);
	}
}

TEST_F(FilterBypassManager, BypassFadesFromTheFilteredSampleToTheDryInputAndKeepsDrivingTheFilter)
{
	Start(44100.0, 10.0f);
	m_Manager.SetBypass(true);
	EXPECT_LT(m_Manager.GetIncrement(), 0.0f);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	EXPECT_EQ(m_Filter.m_Log.TakeLog(), "Block512, Post") << "filtered into the scratch streams";
	// The gain starts at 1 and is used before its step, so sample 0 is the filtered 2 and each
	// later sample is lower. The values here fit dry + gain * (filtered - dry).
	EXPECT_EQ(m_Out[0], 2.0f) << "the first bypassed sample is the filtered one";
	for (int k = 1; k < 441; ++k)
		ASSERT_LT(m_Out[k], m_Out[k - 1]) << k;
	for (int k = 443; k < 512; ++k)
		ASSERT_EQ(m_Out[k], 1.0f) << k;
	EXPECT_FALSE(m_Manager.IsFading()) << "a full fade lasts 441 samples";
	EXPECT_EQ(m_Manager.GetGain(), 0.0f);

	m_Out.assign(m_Out.size(), -7.0f);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	EXPECT_EQ(m_Filter.m_Log.TakeLog(), "Silence512") << "a bypassed filter still gets silent blocks";
	for (float v : m_Out)
		ASSERT_EQ(v, 1.0f);

	// The way back starts from the dry signal.
	m_Manager.SetBypass(false);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	// The return fade uses gain 0 at sample 0, giving the dry 1. It reaches 1 by sample 441, so
	// the block ends on the filtered 2.
	EXPECT_EQ(m_Out[0], 1.0f);
	EXPECT_EQ(m_Out[511], 2.0f);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	EXPECT_FALSE(m_Manager.IsFading());
	EXPECT_EQ(m_Filter.m_Log.TakeLog(), "Block512, Post, Block512, Post");
}

TEST_F(FilterBypassManager, SwitchingBackMidFadeReversesFromWhereTheGainStands)
{
	Start(1000.0, 10.0f); // 0.1 per sample
	SetFrames(6);
	m_Manager.SetBypass(true);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	// A fade lasts ten samples here. The six frames use gains 1.0 down to 0.5, leaving 0.4 stored,
	// and sample 5 mixes to 1 + 0.5 * (2 - 1) = 1.5.
	EXPECT_NEAR(m_Manager.GetGain(), 0.4f, 1e-6f);
	EXPECT_NEAR(m_Out[5], 1.5f, 1e-6f);

	m_Manager.SetBypass(false);
	EXPECT_GT(m_Manager.GetIncrement(), 0.0f);
	EXPECT_TRUE(m_Manager.IsFading());
	m_Manager.ProcessBlock(m_Filter, m_Context);
	// Reversed, the ramp continues from the stored 0.4 instead of restarting: 1.4, then 1.5.
	EXPECT_NEAR(m_Out[0], 1.4f, 1e-6f);
	EXPECT_NEAR(m_Out[1], 1.5f, 1e-6f);

	// The same state again flips nothing.
	m_Manager.SetBypass(false);
	EXPECT_GT(m_Manager.GetIncrement(), 0.0f);
}

TEST_F(FilterBypassManager, WithoutFadeTimeOrSampleRateTheSwitchIsImmediate)
{
	const double rates[] = {44100.0, 0.0};
	const float times[] = {0.0f, 10.0f};
	for (int i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(i);
		CFilterBypassManager manager;
		manager.SetSampleRate(rates[i]);
		manager.SetFadeTime(times[i]);
		manager.SetBypass(true);
		EXPECT_FALSE(manager.IsFading());
		// These managers share the fixture's filter and its 512-sample buffers. With no fade, the
		// first bypassed block is entirely dry and the next unbypassed block entirely filtered.
		manager.ProcessBlock(m_Filter, m_Context);
		for (float v : m_Out)
			ASSERT_EQ(v, 1.0f);
		manager.SetBypass(false);
		manager.ProcessBlock(m_Filter, m_Context);
		for (float v : m_Out)
			ASSERT_EQ(v, 2.0f);
	}
}

TEST_F(FilterBypassManager, NewSampleRateEndsARunningFade)
{
	Start(44100.0, 10.0f);
	m_Manager.SetBypass(true);
	// A rate change ends the fade at its target: gain 0 while bypassed, then 1 once bypass is
	// cleared.
	m_Manager.SetSampleRate(48000.0);
	EXPECT_FALSE(m_Manager.IsFading());
	EXPECT_EQ(m_Manager.GetGain(), 0.0f);
	m_Manager.SetFadeTime(10.0f);
	m_Manager.SetBypass(false);
	m_Manager.SetSampleRate(48000.0);
	EXPECT_EQ(m_Manager.GetGain(), 1.0f);
}

TEST_F(FilterBypassManager, SilentBlocksGiveZerosWhileBypassedAndReachTheFilterEitherWay)
{
	Start(44100.0, 0.0f);
	// With the default filter, the silent block goes to the filter's silence path. That path
	// returns false and zeroes the output whether or not the manager is bypassed.
	EXPECT_FALSE(m_Manager.ProcessSilentBlock(m_Filter, m_Context));
	EXPECT_EQ(m_Filter.m_Log.TakeLog(), "Silence512");
	for (float v : m_Out)
		ASSERT_EQ(v, 0.0f);

	m_Manager.SetBypass(true);
	m_Out.assign(m_Out.size(), -7.0f);
	EXPECT_FALSE(m_Manager.ProcessSilentBlock(m_Filter, m_Context));
	EXPECT_EQ(m_Filter.m_Log.TakeLog(), "Silence512");
	for (float v : m_Out)
		ASSERT_EQ(v, 0.0f);

	// With a tail, the filter's result passes through while bypassed too.
	CRecordingFilter tailed(1, 1, 10000);
	// A filter with a 10000-sample tail runs its block on silence and returns true, and its output
	// is passed on while bypassed.
	EXPECT_TRUE(m_Manager.ProcessSilentBlock(tailed, m_Context));
	EXPECT_EQ(tailed.m_Log.GetLog(), "Block512, Post");
}

TEST_F(FilterBypassManager, ScratchStreamsGrowToTheLargestBlockAndAreThenReused)
{
	Start(44100.0, 10.0f);
	m_Manager.SetBypass(true);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	ASSERT_EQ(m_Manager.Get().GetCount(), 1);
	const float* scratch = m_Manager.Get().GetAt(0).GetData();
	EXPECT_EQ(m_Manager.Get().GetAt(0).GetLength(), 512);
	SetFrames(256);
	// A smaller block reuses the same scratch pointer and keeps the 512-sample length.
	m_Manager.ProcessBlock(m_Filter, m_Context);
	EXPECT_EQ(m_Manager.Get().GetAt(0).GetData(), scratch);
	EXPECT_EQ(m_Manager.Get().GetAt(0).GetLength(), 512);
}

TEST_F(FilterBypassManager, WarmBlocksAllocateNothingInAnyState)
{
	// 1 ms at 44100 Hz is 44.1 samples, so each fade finishes within one 512-frame block and the
	// following block is settled.
	Start(44100.0, 1.0f);
	// Warm-up grows the scratch streams once.
	m_Manager.SetBypass(true);
	m_Manager.ProcessBlock(m_Filter, m_Context);
	m_Filter.m_Recording = false;

	const long allocations = PellixTest::CountAllocations([this] {
		for (int round = 0; round < 2; ++round)
		{
			m_Manager.SetBypass(round == 0);
			m_Manager.ProcessBlock(m_Filter, m_Context); // fading
			m_Manager.ProcessBlock(m_Filter, m_Context); // settled
			m_Manager.ProcessSilentBlock(m_Filter, m_Context);
		}
		m_Manager.SetBypass(true);
		m_Manager.ProcessSilentBlock(m_Filter, m_Context); // fading silent
	});
	EXPECT_EQ(allocations, 0);
}
