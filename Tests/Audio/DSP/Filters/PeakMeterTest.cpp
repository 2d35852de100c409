/*
 * Exercises the peak meter in two ways: through the parameter and output descriptions it
 * publishes, and through blocks run with ProcessMono. The fixture builds a one-channel meter and
 * initialises it at 44100 Hz. Feed runs samples through it, Apply sends the seven inputs built by
 * Params, and Output calls UpdateOutputs before each read, so a read reflects every block fed so
 * far. Each channel has four outputs in the order Peak, Peak Hold, Peak Max and Clipped. The tests
 * cover floor and ceiling clamping, reset inputs that act when their value crosses 0.5, hold and
 * release lengths, the tail, silent blocks, non-finite samples, value sets, missing streams,
 * parameters sent before Initialize, and cloning.
 */
#include "Audio/DSP/Filters/MonoBlockRunner.h"

#include "Pellix/Audio/DSP/Filters/CPeakMeter.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Pellix::Audio::DSP::CAudioStream;
using Pellix::Audio::DSP::CAudioStreams;
using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Audio::DSP::CParamsValues;
using Pellix::Audio::DSP::CProcessContext;
using Pellix::Audio::DSP::Filters::CPeakMeter;
using Pellix::Audio::DSP::Filters::CPeakMeterSettings;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::ProcessMono;
using PellixTest::SetVariations;

namespace
{

// The tests read these fields as channel count, floor in dB, ceiling of Peak and Peak Hold, and
// ceiling of Peak Max. AMeterWithOtherLimitsDescribesItsOwnRange shows that {1, -90, 6, 12} gives
// a -90 minimum, a 6 maximum for Peak, and a 12 maximum for Peak Max.
const CPeakMeterSettings k_ChannelSettings = {1, -60.0f, 0.0f, 0.0f};

// Attack, Hold, Release, Meter Hold, Hold Reset Speed, Clip Reset, Max Peak Reset.
struct Params
{
	// The defaults equal the input defaults checked in
	// DescribesSevenInputsAndFourOutputsPerChannel, so applying Params() leaves a meter at its
	// defaults.
	float attack = 0.0f;
	float hold = 0.0f;
	float release = 400.0f;
	float meterHold = 1500.0f;
	float speed = 15.0f;
	float clipReset = 0.0f;
	float maxReset = 0.0f;

	// Packs the fields in input-index order. Reordering the fields would silently send values to
	// other inputs, and the count 7 must stay equal to the meter's input count.
	CParamsValues Values() const
	{
		const float values[] = {attack, hold, release, meterHold, speed, clipReset, maxReset};
		return CParamsValues(7, values);
	}
};

// ToText hands the caller a new[] buffer, which is freed here. A null result becomes an empty
// string.
std::string ValueText(const IConstParamInfo& info, float value)
{
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	const std::string result = text != nullptr ? text : "";
	delete[] text;
	return result;
}

class PeakMeterFilter : public ::testing::Test
{
protected:
	// Passing true asks for a reset along with the rate, so each test starts from a cleared meter.
	void SetUp() override { m_Meter.Initialize(44100.0, true); }

	void Feed(const std::vector<float>& samples) { ProcessMono(m_Meter, samples); }
	void Feed(float sample, int count) { Feed(std::vector<float>(static_cast<size_t>(count), sample)); }
	void Apply(const Params& params) { m_Meter.SetInputParamsValues(params.Values()); }
	// UpdateOutputs runs on every read. Without it the value vector would keep whatever the
	// previous update wrote.
	float Output(int index)
	{
		m_Meter.UpdateOutputs();
		return m_Meter.GetOutputParamsValues().GetValue(index);
	}

	CPeakMeter m_Meter{k_ChannelSettings};
};

} // namespace

TEST(PeakMeter, DescribesSevenInputsAndFourOutputsPerChannel)
{
	CPeakMeter meter(k_ChannelSettings);
	struct Input
	{
		const char* name;
		int type;
		const char* unit;
		float max;
		float defaultValue;
		const char* comment;
		const char* text;
	} inputs[] = {
	    {"Attack", 2, "ms", 1000.0f, 0.0f, "", "13"},
	    {"Hold", 2, "ms", 500.0f, 0.0f, "", "13"},
	    {"Release", 2, "ms", 3000.0f, 400.0f, "", "13"},
	    {"Meter Hold", 2, "ms", 3000.0f, 1500.0f, "", "13"},
	    {"Hold Reset Speed", 2, "dB/s", 60.0f, 15.0f, "", "13"},
	    {"Clip Reset", 3, "", 1.0f, 0.0f, "Resets the Clip Memory when value changes", nullptr},
	    {"Max Peak Reset", 3, "", 1.0f, 0.0f, "Resets the Max Value Memory when value changes", nullptr},
	};
	// Only the five time and speed inputs get a text check: 12.6 shows as the whole number 13.
	ASSERT_EQ(7, meter.GetInputParams().GetCount());
	for (int i = 0; i < 7; ++i)
	{
		SCOPED_TRACE(inputs[i].name);
		const IConstParamInfo& info = meter.GetInputParams().GetAt(i);
		EXPECT_STREQ(inputs[i].name, info.GetName());
		EXPECT_EQ(inputs[i].type, info.GetType());
		EXPECT_STREQ(inputs[i].unit, info.GetUnit());
		EXPECT_EQ(0.0f, info.GetMin());
		EXPECT_EQ(inputs[i].max, info.GetMax());
		EXPECT_EQ(inputs[i].defaultValue, info.GetDefault());
		EXPECT_STREQ(inputs[i].comment, info.GetComment());
		if (inputs[i].text != nullptr)
		{
			EXPECT_EQ(inputs[i].text, ValueText(info, 12.6f));
		}
	}

	struct Output
	{
		const char* name;
		int type;
		float max;
		float defaultValue;
		const char* text;
	} outputs[] = {{"Peak", 2, 0.0f, -60.0f, "-3.5"},
	               {"Peak Hold", 2, 0.0f, -60.0f, "-3.5"},
	               // The negated floor, not the floor.
	               {"Peak Max", 2, 0.0f, 60.0f, "-3.5"},
	               {"Clipped", 0, 1.0f, 0.0f, "Clip"}};
	ASSERT_EQ(4, meter.GetOutputParams().GetCount());
	for (int i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(outputs[i].name);
		const IConstParamInfo& info = meter.GetOutputParams().GetAt(i);
		EXPECT_STREQ(outputs[i].name, info.GetName());
		EXPECT_EQ(outputs[i].type, info.GetType());
		// Clipped, of type 0, has minimum 0; the other outputs start at the -60 floor.
		EXPECT_EQ(outputs[i].type == 0 ? 0.0f : -60.0f, info.GetMin());
		EXPECT_EQ(outputs[i].max, info.GetMax());
		EXPECT_EQ(outputs[i].defaultValue, info.GetDefault());
		// -3.46 shows as -3.5, with one decimal; Clipped at value 1 shows as Clip.
		EXPECT_EQ(outputs[i].text, ValueText(info, outputs[i].type == 0 ? 1.0f : -3.46f));
	}
	EXPECT_EQ("No Clip", ValueText(meter.GetOutputParams().GetAt(3), 0.0f));

	EXPECT_STREQ("Peak Meter", meter.GetInfo().GetName());
	EXPECT_STREQ("1.0", meter.GetInfo().GetVersion());
	EXPECT_STREQ("Peak Level Meter", meter.GetInfo().GetComment());
	// The meter has one input stream and no output streams, so it passes no audio on.
	EXPECT_EQ(1, meter.GetProcessInfo().GetInputs().GetCount());
	EXPECT_EQ(0, meter.GetProcessInfo().GetOutputs().GetCount());
	EXPECT_EQ(4, meter.GetOutputParamsValues().GetCount());
}

TEST(PeakMeter, WithTwoChannelsEveryOutputNameCarriesItsChannelNumber)
{
	CPeakMeter stereo({2, -60.0f, 0.0f, 0.0f});
	const char* names[] = {"Peak(0)", "Peak Hold(0)", "Peak Max(0)", "Clipped(0)",
	                       "Peak(1)", "Peak Hold(1)", "Peak Max(1)", "Clipped(1)"};
	ASSERT_EQ(8, stereo.GetOutputParams().GetCount());
	for (int i = 0; i < 8; ++i)
		EXPECT_STREQ(names[i], stereo.GetOutputParams().GetAt(i).GetName()) << i;
	EXPECT_EQ(2, stereo.GetProcessInfo().GetInputs().GetCount());
	EXPECT_EQ(8, stereo.GetOutputParamsValues().GetCount());

	// Eleven channels: the numbers are whole decimal texts.
	CPeakMeter many({11, -60.0f, 0.0f, 0.0f});
	// Four outputs per channel, so index 43 is channel 10 (10 × 4 = 40) plus 3, the Clipped
	// output.
	EXPECT_STREQ("Clipped(10)", many.GetOutputParams().GetAt(43).GetName());
	// A channel count below 1 is read as 1.
	CPeakMeter none({0, -60.0f, 0.0f, 0.0f});
	EXPECT_EQ(1, none.GetProcessInfo().GetInputs().GetCount());
	EXPECT_STREQ("Peak", none.GetOutputParams().GetAt(0).GetName());
}

TEST(PeakMeter, AMeterWithOtherLimitsDescribesItsOwnRange)
{
	CPeakMeter first(k_ChannelSettings);
	CPeakMeter other({1, -90.0f, 6.0f, 12.0f});
	const auto& outputs = other.GetOutputParams();
	EXPECT_EQ(-90.0f, outputs.GetAt(0).GetMin());
	EXPECT_EQ(6.0f, outputs.GetAt(0).GetMax());
	EXPECT_EQ(-90.0f, outputs.GetAt(1).GetDefault());
	EXPECT_EQ(12.0f, outputs.GetAt(2).GetMax());
	// Peak Max defaults to the negated floor, here 90 for a -90 floor.
	EXPECT_EQ(90.0f, outputs.GetAt(2).GetDefault());
	EXPECT_EQ(-60.0f, first.GetOutputParams().GetAt(0).GetMin());
}

TEST_F(PeakMeterFilter, FullScaleDoesNotClipAndAnythingAboveClipsUntilClipResetCrosses)
{
	// Samples of magnitude exactly 1 count as full scale and stay unclipped; the sign does not
	// matter.
	Feed({1.0f, -1.0f});
	EXPECT_EQ(0.0f, Output(3));
	EXPECT_EQ(0.0f, Output(0));

	const float justAbove = std::nextafter(1.0f, 2.0f);
	ASSERT_EQ(1.0000001f, justAbove);
	// A negative sample clips as well, because its magnitude is what is compared.
	Feed({-justAbove});
	EXPECT_EQ(1.0f, Output(3));
	// The reading itself stops at the ceiling.
	EXPECT_EQ(0.0f, Output(0));
	// A full second of silence does not clear the clip flag; only Clip Reset does.
	Feed(0.0f, 44100);
	EXPECT_EQ(1.0f, Output(3));

	// Every crossing of 0.5 clears, upwards and downwards; staying on one side does not.
	const struct
	{
		float clipReset;
		bool clipBefore;
		float expected;
	} steps[] = {
	    {1.0f, true, 0.0f}, {0.9f, true, 1.0f}, {0.5f, true, 0.0f}, {0.2f, true, 1.0f}, {0.6f, false, 0.0f}};
	// Trace of the steps: the meter starts at 0. 0→1 crosses and clears. 1→0.9 stays above, so the
	// new clip holds. 0.9→0.5 crosses, because 0.5 counts as below. 0.5→0.2 stays below, so the
	// clip holds. 0.2→0.6 crosses, with nothing to clear.
	for (const auto& step : steps)
	{
		SCOPED_TRACE(step.clipReset);
		if (step.clipBefore)
			Feed({2.0f});
		Params params;
		params.clipReset = step.clipReset;
		Apply(params);
		EXPECT_EQ(step.expected, Output(3));
	}
}

TEST_F(PeakMeterFilter, MaxPeakResetClearsTheMemoryOnEveryCrossing)
{
	Feed({0.5f});
	Feed(0.0f, 100000);
	// After 100000 silent samples Peak has fallen to the floor, while Peak Max keeps 20·log10(0.5)
	// ≈ -6.0206 dB.
	EXPECT_NEAR(-6.0206f, Output(2), 1e-4f);
	EXPECT_EQ(-60.0f, Output(0));

	Params params;
	params.maxReset = 1.0f;
	Apply(params);
	// A cleared memory reads as the floor, not as the described default of 60.
	EXPECT_EQ(-60.0f, Output(2));
	Feed({0.25f});
	// Sending 1 again is no crossing, so the -12.0412 dB of 0.25 survives until the value drops to
	// 0.
	Apply(params);
	EXPECT_NEAR(-12.0412f, Output(2), 1e-4f);
	params.maxReset = 0.0f;
	Apply(params);
	EXPECT_EQ(-60.0f, Output(2));

	// The first call after construction clears only when the value is above 0.5.
	CPeakMeter fresh(k_ChannelSettings);
	fresh.Initialize(44100.0, true);
	ProcessMono(fresh, {0.5f});
	// The trigger state of a new meter starts below 0.5, so a first Max Peak Reset of 0 does not
	// cross and the -6.0206 dB memory stays.
	fresh.SetInputParamsValues(Params().Values());
	fresh.UpdateOutputs();
	EXPECT_NEAR(-6.0206f, fresh.GetOutputParamsValues().GetValue(2), 1e-4f);
}

TEST_F(PeakMeterFilter, ReadingsStayBetweenTheFloorAndTheCeilings)
{
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(-60.0f, Output(i)) << i;
	// 1e-5 is -100 dB, so the reading is held at the -60 floor.
	Feed({1e-5f});
	EXPECT_EQ(-60.0f, Output(0));
	Feed({0.5f});
	EXPECT_NEAR(-6.0206f, Output(0), 1e-4f);
	EXPECT_NEAR(-6.0206f, Output(1), 1e-4f);
	// 8.0 is about +18 dB; all three level readings clamp to the 0 dB ceilings.
	Feed({8.0f});
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(0.0f, Output(i)) << i;
}

TEST_F(PeakMeterFilter, PeakHoldWaitsTheMeterHoldThenFallsAtTheResetSpeed)
{
	Params params;
	params.meterHold = 100.0f; // 4410 samples
	params.release = 0.0f;
	Apply(params);
	// With release 0, Peak falls straight to the floor while Peak Hold still waits out its 4410
	// samples.
	Feed({0.5f});
	Feed(0.0f, 4410);
	EXPECT_NEAR(-6.0206f, Output(1), 1e-4f);
	EXPECT_EQ(-60.0f, Output(0));
	// One second later 15 dB lower, by the coefficient applied 44100 times.
	Feed(0.0f, 44100);
	const double coefficient = m_Meter.GetHoldFollower().GetReleaseCoefficient();
	// The fall in dB is 44100 × 20·log10(coefficient), which the 15 dB/s speed makes about -15.
	EXPECT_NEAR(20.0 * std::log10(0.5) + 44100.0 * 20.0 * std::log10(coefficient), Output(1), 1e-3);
	EXPECT_NEAR(-6.0206f - 15.0f, Output(1), 0.02f);

	// Speed 0: the hold value never falls until the state is reset.
	params.speed = 0.0f;
	Apply(params);
	// Speed 0 gives coefficient 1 and release length 0, so the held value never decays.
	EXPECT_EQ(1.0f, m_Meter.GetHoldFollower().GetReleaseCoefficient());
	EXPECT_EQ(0, m_Meter.GetHoldFollower().GetReleaseLength());
	Feed({0.5f});
	Feed(0.0f, 10 * 44100);
	EXPECT_NEAR(-6.0206f, Output(1), 1e-4f);
	// Initialize without a full reset still clears the hold state to the floor.
	m_Meter.Initialize(44100.0, false);
	EXPECT_EQ(-60.0f, Output(1));
}

TEST_F(PeakMeterFilter, PeakHoldLengthRoundsButMeterHoldTruncates)
{
	const struct
	{
		double rate;
		float ms;
		int peakHold;
		int meterHold;
	} cases[] = {
	    {1000.0, 2.5f, 3, 2}, {1000.0, 2.4f, 2, 2}, {44100.0, 1500.0f, 66150, 66150}, {48000.0, 0.02f, 1, 0}};
	// Example: 2.5 ms at 1000 Hz is 2.5 samples, so Hold rounds to 3 and Meter Hold truncates to
	// 2. 0.02 ms at 48000 Hz is 0.96 samples, giving 1 and 0.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.ms << " ms");
		m_Meter.Initialize(c.rate, false);
		Params params;
		params.hold = c.ms;
		params.meterHold = c.ms;
		Apply(params);
		EXPECT_EQ(c.peakHold, m_Meter.GetPeakFollower().GetHoldLength());
		EXPECT_EQ(c.meterHold, m_Meter.GetHoldFollower().GetHoldLength());
	}
}

TEST_F(PeakMeterFilter, TailCoversHoldAndFallToTheFloorButNeverTenSeconds)
{
	// 58799, not 58800: the length is 1/v in single precision.
	EXPECT_EQ(58799, m_Meter.GetHoldFollower().GetReleaseLength());
	EXPECT_EQ(17640, m_Meter.GetPeakFollower().GetReleaseLength());
	// 242547 equals the 66150-sample meter hold (1500 ms) plus 3 × 58799; 17640 is 400 ms at 44100
	// Hz.
	EXPECT_EQ(242547, m_Meter.GetTailLength());

	const struct
	{
		float meterHold;
		float speed;
		float release;
		int tail;
	} cases[] = {
	    {0.0f, 0.0f, 0.0f, 0},
	    {1500.0f, 0.0f, 0.0f, 66150},
	    // The peak release dominates over a range of 60 + 10 dB.
	    {0.0f, 0.0f, 1000.0f, static_cast<int>(44100.0f * 0.05f * 70.0f)},
	    {3000.0f, 0.1f, 3000.0f, 441000},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.meterHold << " " << c.speed << " " << c.release);
		Params params;
		params.meterHold = c.meterHold;
		params.speed = c.speed;
		params.release = c.release;
		Apply(params);
		// The last case would fall for far longer, but the tail is capped at 441000 samples, ten
		// seconds at 44100 Hz.
		EXPECT_EQ(c.tail, m_Meter.GetTailLength());
	}
}

TEST_F(PeakMeterFilter, SilentBlocksRunForTheTailSoThatTheLevelsFallToTheFloor)
{
	// Defaults: 1.5 s of meter hold, then 15 dB/s; the hold outlasts the peak release.
	Feed({0.9f});
	// Feeding 0.9 first gives Peak Max a value to keep while the other readings decay.
	const int tail = m_Meter.GetTailLength();
	ASSERT_EQ(242547, tail);

	std::vector<float> out(512);
	CAudioStream outStream(out.data(), 0, 512, 1);
	Pellix::Audio::DSP::CAudioStreamToStreams outputs(&outStream, false);
	CProcessContext context;
	// No input streams are set: ProcessSilence here needs only the outputs and the frame count.
	context.outputs = &outputs;
	context.frames = 512;
	int blocks = 0;
	while (m_Meter.ProcessSilence(context))
		++blocks;
	// Blocks are counted by rounding up: (242547 + 511) / 512 = 474 blocks of 512 samples.
	EXPECT_EQ((tail + 511) / 512, blocks);
	EXPECT_EQ(-60.0f, Output(0));
	EXPECT_EQ(-60.0f, Output(1));
	// Peak Max does not decay; it still holds 20·log10(0.9) ≈ -0.915 dB.
	EXPECT_NEAR(20.0f * std::log10(0.9f), Output(2), 1e-4f);
}

TEST_F(PeakMeterFilter, NonFiniteSamplesDoNotStopTheMeter)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	for (float bad : {nan, inf, -inf})
	{
		SCOPED_TRACE(bad);
		// Each bad value starts from a reset meter, so one case cannot leak into the next.
		m_Meter.Initialize(44100.0, true);
		Feed({0.25f, bad, 0.5f});
		// With attack 0, the 0.5 after the bad sample sets Peak to -6.0206 dB; the meter keeps
		// tracking.
		EXPECT_NEAR(-6.0206f, Output(0), 1e-4f);
		EXPECT_FALSE(std::isnan(Output(1)));
		EXPECT_FALSE(std::isnan(Output(2)));
		EXPECT_FALSE(std::isnan(m_Meter.GetPeakFollower().GetMemory(0)));
	}
}

TEST_F(PeakMeterFilter, ValueSetZeroOfTheBlockAppliesAndIncrementsAreIgnored)
{
	CDynamicParamsVariations variations(0, 0);
	// Attack 1000 ms, everything else default; the increment would make the attack instantaneous.
	SetVariations(variations, {{1000.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f, 0.0f},
	                           {-10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}});
	// 441 samples is 10 ms. Had the -10 per-sample increment been applied, the attack would reach
	// 0 within 100 samples.
	ProcessMono(m_Meter, std::vector<float>(441, 1.0f), &variations);
	// A tenth of the distance in 44100 samples: after 441 samples well below full scale.
	EXPECT_LT(Output(0), -10.0f);

	// A short set is not read past its end.
	SetVariations(variations, {{0.0f, 0.0f}});
	ProcessMono(m_Meter, std::vector<float>(441, 1.0f), &variations);
	EXPECT_NE(0.0f, m_Meter.GetPeakFollower().GetAttackCoefficient());
}

TEST_F(PeakMeterFilter, BlocksWithTooFewStreamsChangeNothing)
{
	// A two-channel meter given a single input stream must leave every reading at the floor.
	CPeakMeter stereo({2, -60.0f, 0.0f, 0.0f});
	stereo.Initialize(44100.0, true);
	float samples[4] = {0.5f, 0.5f, 0.5f, 0.5f};
	CAudioStream one(samples, 0, 4, 1);
	Pellix::Audio::DSP::CAudioStreamToStreams single(&one, false);
	CAudioStreams none(0, nullptr, false);
	CProcessContext context;
	context.inputs = &single;
	context.outputs = &none;
	context.frames = 4;
	stereo.Process(context);
	stereo.UpdateOutputs();
	EXPECT_EQ(-60.0f, stereo.GetOutputParamsValues().GetValue(0));

	// Two interleaved channels with no output streams at all: each channel is read at its stride.
	float interleaved[6] = {0.0f, 0.5f, 0.0f, 0.25f, 0.0f, 0.125f};
	// Both records share one buffer; channel c starts at offset c with stride 2, so channel 1 sees
	// 0.5, 0.25 and 0.125.
	CAudioStream records[2];
	for (int c = 0; c < 2; ++c)
	{
		records[c].m_Data = interleaved;
		records[c].m_Channel = c;
		records[c].m_Length = 6;
		records[c].m_Channels = 2;
	}
	CAudioStreams both(2, records, false);
	context.inputs = &both;
	context.frames = 3;
	stereo.Process(context);
	stereo.UpdateOutputs();
	EXPECT_EQ(-60.0f, stereo.GetOutputParamsValues().GetValue(0));
	// Index 6 is Peak Max(1), exactly the 0.5 peak. Index 4 is Peak(1), which has decayed slightly
	// over two samples of release, hence the 5e-3 tolerance.
	EXPECT_NEAR(-6.0206f, stereo.GetOutputParamsValues().GetValue(6), 1e-4f);
	EXPECT_NEAR(-6.0206f, stereo.GetOutputParamsValues().GetValue(4), 5e-3f);
}

TEST_F(PeakMeterFilter, ParametersBeforeTheSampleRateChangeNothingNotEvenTriggers)
{
	CPeakMeter meter(k_ChannelSettings);
	Params params;
	params.clipReset = 1.0f;
	params.release = 1000.0f;
	meter.SetInputParamsValues(params.Values());
	// Before Initialize there is no sample rate, so the release coefficient stays 0.
	EXPECT_EQ(0.0f, meter.GetPeakFollower().GetReleaseCoefficient());
	meter.Initialize(44100.0, false);
	// 3.0 exceeds full scale, so the clip flag is set.
	ProcessMono(meter, {3.0f});
	// Had the trigger state been taken, this would not cross.
	meter.SetInputParamsValues(params.Values());
	meter.UpdateOutputs();
	// Clip reads 0, which shows the second 1 was a crossing from 0: the call made before
	// Initialize left no trigger state.
	EXPECT_EQ(0.0f, meter.GetOutputParamsValues().GetValue(3));
}

TEST_F(PeakMeterFilter, CloneCarriesTheWholeStateAndResetKeepsFlagsAndMemory)
{
	Params params;
	params.clipReset = 1.0f;
	Apply(params);
	// 1.5 clips and becomes the stored memory of channel 0.
	Feed({1.5f, 0.5f});
	std::unique_ptr<Pellix::Audio::DSP::IFilter> clone(m_Meter.Clone());
	auto& copy = dynamic_cast<CPeakMeter&>(*clone);
	EXPECT_EQ(m_Meter.GetPeakFollower().GetEnvelope(0), copy.GetPeakFollower().GetEnvelope(0));
	EXPECT_EQ(m_Meter.GetHoldFollower().GetEnvelope(0), copy.GetHoldFollower().GetEnvelope(0));
	EXPECT_EQ(1.5f, copy.GetPeakFollower().GetMemory(0));
	EXPECT_EQ(58799, copy.GetHoldFollower().GetReleaseLength());
	// The trigger state came along: the same value is no crossing.
	copy.SetInputParamsValues(params.Values());
	copy.UpdateOutputs();
	EXPECT_EQ(1.0f, copy.GetOutputParamsValues().GetValue(3));

	// Initialize without reset: Peak goes to the floor but the clip flag stays. Peak Max reads 0
	// because 1.5 (about +3.5 dB) clamps to the 0 dB ceiling.
	copy.Initialize(44100.0, false);
	copy.UpdateOutputs();
	EXPECT_EQ(-60.0f, copy.GetOutputParamsValues().GetValue(0));
	EXPECT_EQ(1.0f, copy.GetOutputParamsValues().GetValue(3));
	EXPECT_EQ(0.0f, copy.GetOutputParamsValues().GetValue(2));
	// The source is untouched.
	EXPECT_EQ(0.0f, Output(0));
	EXPECT_EQ(1.0f, Output(3));
}
