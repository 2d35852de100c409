/*
 * Checks one equalizer channel, CBandora, on its own against exact expectations: a pure pre and
 * post gain when every switch is off, the stage sequence of the reference chain, and blocks that
 * carry a value set against blocks that carry none. It also covers the compressor value mapping,
 * the limiter's threshold at one half, the oversample fades and their withdrawals, ramps, cloning,
 * silence past the tail, released buffers and allocation-free processing. Channels are set up
 * through Prepare with Defaults as a base and run through CChannelRun, either whole or one block
 * at a time.
 */
#include "AllocationCounter.h"
#include "BandoraTestSupport.h"

#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace BandoraTest;
using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Math::FunctionsLibrary::FromdB;

namespace
{

// Sets the fade lengths below: an increment of -5 / 44100 per sample takes a fifth of a second,
// about 8820 samples, to bring the gain from 1 to 0.
const double kRate = 44100.0;

// Variations of one set holding values.
CDynamicParamsVariations OneSet(const CParamsValues& values)
{
	// A single variation holding every input value; the processing test below relies on such a
	// block holding its values steady for its whole length.
	CDynamicParamsVariations sets(1, CBandora::kInputParamsCount);
	for (int i = 0; i < CBandora::kInputParamsCount; ++i)
		sets.GetVariation(0).SetValue(i, values.GetValue(i));
	return sets;
}

// Exact float equality: +0 and -0 count as equal, and a NaN in either vector is reported as a
// difference. Only the first difference is reported, so one shifted sample does not flood the log.
void ExpectSameSamples(const std::vector<float>& expected, const std::vector<float>& actual)
{
	ASSERT_EQ(expected.size(), actual.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		if (expected[i] != actual[i])
		{
			ADD_FAILURE() << "first difference at sample " << i << ": " << expected[i] << " != " << actual[i];
			return;
		}
	}
}

// The float steps of the oversampling fade: how many samples until the gain reaches 0 from 1.
int FadeLength(float increment)
{
	// Repeats the fade's float arithmetic step by step, because the sum of many float increments
	// drifts away from the exact count of 1 / |increment|.
	float gain = 1.0f;
	int samples = 0;
	while (gain != 0.0f)
	{
		gain += increment;
		// The clamp ends the loop when the last step overshoots past 0; without it the gain could
		// never equal 0 exactly and the loop would not stop.
		if (gain < 0.0f)
			gain = 0.0f;
		++samples;
	}
	return samples;
}

} // namespace

// Every switch is off, so the channel must reduce to the two gains. The comparison is exact, so
// the channel has to apply them in the same order and precision as the expected value below.
TEST(BandoraProcessing, AllSwitchesOffGivesTheInputTimesPreAndPostGain)
{
	const struct
	{
		float pre;
		float post;
	} cases[] = {{0.0f, 0.0f}, {6.0f, -3.5f}, {-40.0f, 40.0f}, {12.25f, 0.0f}};
	const std::vector<float> input = Noise(3000, 0.9f);
	for (const auto& c : cases)
	{
		SCOPED_TRACE("pre " + std::to_string(c.pre) + " post " + std::to_string(c.post));
		// A fresh channel for each case, so no state from the previous gains carries over.
		CBandora channel;
		CParamsValues values = Defaults(channel);
		values.SetValue(CBandora::kPre, c.pre);
		values.SetValue(CBandora::kPost, c.post);
		Prepare(channel, kRate, values);
		std::vector<float> output;
		CChannelRun::All(channel, input, output, 256);
		std::vector<float> expected(input.size());
		for (size_t i = 0; i < input.size(); ++i)
			expected[i] = input[i] * FromdB(c.pre) * FromdB(c.post);
		ExpectSameSamples(expected, output);
	}
}

// Each setting is run at block sizes 1, 137 and 1024, so one-sample blocks, an odd block length
// and a long block all have to give the reference's samples.
TEST(BandoraProcessing, SettledConfigurationsMatchTheStageSequenceBitForBit)
{
	struct CCase
	{
		const char* name;
		std::function<void(CParamsValues&)> set;
	};
	const CCase cases[] = {
	    {"band 3 only",
	     [](CParamsValues& v)
	     {
		     v.SetValue(Band(2, 0), 1.0f);
		     v.SetValue(Band(2, 1), 1200.0f);
		     v.SetValue(Band(2, 2), 0.5f);
		     v.SetValue(Band(2, 3), 9.0f);
	     }},
	    {"low shelf",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kLowActive, 1.0f);
		     v.SetValue(CBandora::kLowFreq, 250.0f);
		     v.SetValue(CBandora::kLowGain, -7.0f);
	     }},
	    {"low cut",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kLowActive, 1.0f);
		     v.SetValue(CBandora::kLowCut, 1.0f);
		     v.SetValue(CBandora::kLowFreq, 400.0f);
	     }},
	    {"high shelf",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kHighActive, 1.0f);
		     v.SetValue(CBandora::kHighGain, 6.0f);
	     }},
	    {"high cut",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kHighActive, 1.0f);
		     v.SetValue(CBandora::kHighCut, 1.0f);
		     v.SetValue(CBandora::kHighFreq, 3000.0f);
	     }},
	    {"every band and both shelves",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kPre, 3.0f);
		     v.SetValue(CBandora::kLowActive, 1.0f);
		     v.SetValue(CBandora::kLowGain, 4.0f);
		     v.SetValue(CBandora::kHighActive, 1.0f);
		     v.SetValue(CBandora::kHighGain, -5.0f);
		     for (int band = 0; band < CBandora::kBandCount; ++band)
		     {
			     v.SetValue(Band(band, 0), 1.0f);
			     v.SetValue(Band(band, 3), band % 2 == 0 ? 6.0f : -6.0f);
		     }
		     v.SetValue(CBandora::kPost, -2.0f);
	     }},
	    {"compressors at Non Linear 50 %",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kNonLinear, 50.0f);
		     v.SetValue(CBandora::kLowActive, 1.0f);
		     v.SetValue(Band(0, 0), 1.0f);
		     v.SetValue(Band(4, 0), 1.0f);
		     v.SetValue(Band(4, 3), 12.0f);
		     v.SetValue(CBandora::kHighActive, 1.0f);
		     v.SetValue(CBandora::kHighCut, 1.0f);
	     }},
	    {"waveshaping at Non Linear 100 % and Comp-Dist 100 %",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kNonLinear, 100.0f);
		     v.SetValue(CBandora::kCompDist, 100.0f);
		     v.SetValue(Band(1, 0), 1.0f);
		     v.SetValue(CBandora::kPre, 12.0f);
	     }},
	    {"limiter on at exactly 0.5",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kLimiter, 0.5f);
		     v.SetValue(CBandora::kPre, 18.0f);
		     v.SetValue(Band(3, 0), 1.0f);
		     v.SetValue(Band(3, 3), 10.0f);
	     }},
	    {"Non Linear without any section changes nothing",
	     [](CParamsValues& v)
	     {
		     // A limiter value of 0.49 lies just below the one-half threshold, so the limiter
		     // stays off while the 30 dB pre gain drives the signal far over full scale.
		     v.SetValue(CBandora::kNonLinear, 80.0f);
		     v.SetValue(CBandora::kLimiter, 0.49f);
		     v.SetValue(CBandora::kPre, 30.0f);
	     }},
	};
	const std::vector<float> input = Noise(5000, 0.7f, 99u);
	for (const CCase& c : cases)
	{
		for (int blockSize : {1, 137, 1024})
		{
			SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
			CBandora channel;
			CParamsValues values = Defaults(channel);
			c.set(values);
			Prepare(channel, kRate, values);
			std::vector<float> output;
			CChannelRun::All(channel, input, output, blockSize);

			CReferenceChain reference(kRate, values);
			std::vector<float> expected(input.size());
			// The reference is cut at the same block boundaries as the channel, the last block
			// being shorter. With 137 that is 36 blocks of 137 (4932 samples) and one of 68, and
			// with 1024 it is four blocks and one of 904.
			for (size_t first = 0; first < input.size(); first += blockSize)
			{
				const int frames = static_cast<int>(std::min<size_t>(blockSize, input.size() - first));
				// No start values and no increments: the reference runs with settled values.
				reference.Process(input.data() + first, expected.data() + first, frames, nullptr, nullptr);
			}
			ExpectSameSamples(expected, output);
		}
	}
}

// Blocks without value sets run every stage in one pass; a block carrying a set of the same values takes
// the stage-by-stage path. Both must give the same samples and meter readings, also around switch fades
// and at twice the rate.
TEST(BandoraProcessing, BlocksWithoutValueSetsMatchBlocksWithTheSameValuesBitForBit)
{
	// Each case below is run on two channels prepared identically; only one of them receives value
	// sets.
	struct CCase
	{
		const char* name;
		std::function<void(CParamsValues&)> set;
	};
	const CCase cases[] = {
	    {"every section, Non Linear, limiter",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kPre, 9.0f);
		     v.SetValue(CBandora::kLowActive, 1.0f);
		     v.SetValue(CBandora::kLowGain, 5.0f);
		     v.SetValue(CBandora::kHighActive, 1.0f);
		     v.SetValue(CBandora::kHighCut, 1.0f);
		     for (int band = 0; band < CBandora::kBandCount; ++band)
		     {
			     v.SetValue(Band(band, 0), 1.0f);
			     v.SetValue(Band(band, 3), band % 2 == 0 ? 8.0f : -4.0f);
		     }
		     v.SetValue(CBandora::kNonLinear, 60.0f);
		     v.SetValue(CBandora::kLimiter, 1.0f);
	     }},
	    {"three bands",
	     [](CParamsValues& v)
	     {
		     v.SetValue(Band(0, 0), 1.0f);
		     v.SetValue(Band(2, 0), 1.0f);
		     v.SetValue(Band(2, 3), 12.0f);
		     v.SetValue(Band(4, 0), 1.0f);
	     }},
	    {"oversampled with compressors",
	     [](CParamsValues& v)
	     {
		     v.SetValue(CBandora::kOversample, 1.0f);
		     v.SetValue(CBandora::kLowActive, 1.0f);
		     v.SetValue(CBandora::kLowCut, 1.0f);
		     v.SetValue(Band(1, 0), 1.0f);
		     v.SetValue(Band(1, 3), 15.0f);
		     v.SetValue(CBandora::kNonLinear, 100.0f);
		     v.SetValue(CBandora::kLimiter, 1.0f);
	     }},
	};
	const std::vector<float> input = Noise(9000, 1.2f, 31u);
	for (const CCase& c : cases)
	{
		for (int blockSize : {1, 64, 137, 1024})
		{
			SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
			CBandora steady;
			CBandora withSets;
			CParamsValues values = Defaults(steady);
			c.set(values);
			Prepare(steady, kRate, values);
			Prepare(withSets, kRate, values);
			CParamsValues switched = values;
			// The switch flips the third band and the limiter away from whatever the case chose,
			// so every case goes through a fade whatever its own setting.
			switched.SetValue(Band(2, 0), values.GetValue(Band(2, 0)) > 0.5f ? 0.0f : 1.0f);
			switched.SetValue(CBandora::kLimiter, values.GetValue(CBandora::kLimiter) > 0.5f ? 0.0f : 1.0f);

			std::vector<float> fromSteady(input.size());
			std::vector<float> fromSets(input.size());
			const int total = static_cast<int>(input.size());
			bool hasSwitched = false;
			for (int first = 0; first < total; first += blockSize)
			{
				const int frames = std::min(blockSize, total - first);
				// A band and the limiter switch a third of the way in and fade for 60 ms.
				if (!hasSwitched && first + blockSize >= total / 3)
				{
					hasSwitched = true;
					steady.SetInputParamsValues(switched);
					withSets.SetInputParamsValues(switched);
				}
				CChannelRun::Block(steady, input, fromSteady, first, frames);
				// The set is built again for every block from the values in force, so the channel
				// given sets always sees the same values as the one that was switched directly.
				CDynamicParamsVariations sets = OneSet(hasSwitched ? switched : values);
				CChannelRun::Block(withSets, input, fromSets, first, frames, &sets);
				steady.UpdateOutputs();
				withSets.UpdateOutputs();
				// The published outputs are compared after each block rather than once at the end,
				// so a meter that drifts for a while and then settles again is still caught.
				for (int k = 0; k < CBandora::kOutputParamsCount; ++k)
					ASSERT_EQ(withSets.GetOutputParamsValues().GetValue(k), steady.GetOutputParamsValues().GetValue(k))
					    << "output " << k << " after the block at " << first;
			}
			ExpectSameSamples(fromSets, fromSteady);
		}
	}
}

// Checks the mapping from "Non Linear" and "Comp-Dist" to compressor values, then that the channel
// applies that curve.
TEST(BandoraProcessing, CompressorValuesFollowNonLinearAndCompDist)
{
	// Comp-Dist 30 %: (1 - 0.3)^4 = 0.2401 of a quarter and a half second.
	const std::vector<float> distance = CompressorValues(0.0f, 30.0f, false);
	EXPECT_NEAR(0.060025f, distance[0], 1e-7f);
	EXPECT_NEAR(0.12005f, distance[1], 1e-7f);

	// Non Linear 100 % at instantaneous times: threshold -1 dB, slope 0.1, knee 5 dB wide.
	Pellix::Audio::DSP::Filters::CFastCompressor compressor;
	compressor.Initialize(kRate, true);
	const std::vector<float> mapped = CompressorValues(100.0f, 100.0f, false);
	// The five mapped values become the compressor's input parameters, in the order
	// CompressorValues returns them.
	compressor.SetInputParamsValues(CParamsValues(5, mapped.data()));
	// 0.8912509 is the -1 dB threshold as a linear gain, 10^(-1/20).
	EXPECT_FLOAT_EQ(0.8912509f, compressor.GetThreshold());
	const std::vector<float> ones(8, 1.0f);
	std::vector<float> shaped(8);
	// A constant of 1.0 sits above the -1 dB threshold; the eighth sample shows the gain after the
	// compressor has taken hold.
	RunMono(compressor, ones.data(), shaped.data(), 8, nullptr);
	EXPECT_NEAR(0.856477f, shaped[7], 1e-6f);

	// The channel applies exactly that curve: a pre gain bringing a constant to 1.0 comes out shaped.
	CBandora channel;
	CParamsValues values = Defaults(channel);
	values.SetValue(CBandora::kNonLinear, 100.0f);
	values.SetValue(CBandora::kCompDist, 100.0f);
	values.SetValue(CBandora::kLowActive, 1.0f);
	values.SetValue(CBandora::kLowCut, 1.0f);
	values.SetValue(CBandora::kLowFreq, 20.0f);
	Prepare(channel, kRate, values);
	const std::vector<float> input(4, 1.0f);
	std::vector<float> output;
	CChannelRun::All(channel, input, output, 4);
	// The bounds only require the channel's first sample of a 1.0 constant to be pulled below 0.99
	// by the curve, yet not halved.
	EXPECT_GT(output[0], 0.5f);
	EXPECT_LT(output[0], 0.99f);
}

// 0.4999 must leave the limiter off and exactly 0.5 must switch it on.
TEST(BandoraProcessing, LimiterIsOnFromExactlyOneHalfAndPublishesItsAttenuation)
{
	const struct
	{
		float value;
		bool on;
	} cases[] = {{0.0f, false}, {0.4999f, false}, {0.5f, true}, {1.0f, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		CBandora channel;
		CParamsValues values = Defaults(channel);
		values.SetValue(CBandora::kLimiter, c.value);
		// The 12 dB pre gain (about 3.98 times) pushes the noise well past full scale, so an
		// inactive limiter leaves overs that the Clip output reports.
		values.SetValue(CBandora::kPre, 12.0f);
		Prepare(channel, kRate, values);
		EXPECT_EQ(c.on, channel.GetLimiterBypass().IsActive());
		std::vector<float> output;
		CChannelRun::All(channel, Noise(2048, 0.9f), output, 512);
		channel.UpdateOutputs();
		// Output 0 is read as "Compression" and output 2 as "Clip".
		const float compression = channel.GetOutputParamsValues().GetValue(0);
		float peak = 0.0f;
		for (float sample : output)
			peak = std::max(peak, std::fabs(sample));
		// A limiter that is off is driven with silence behind its bypass: "Compression" reads 0 dB.
		if (c.on)
		{
			EXPECT_LE(peak, 1.0f);
			EXPECT_LT(compression, -1.0f);
			EXPECT_EQ(0.0f, channel.GetOutputParamsValues().GetValue(2)) << "Clip";
		}
		else
		{
			EXPECT_GT(peak, 1.0f);
			EXPECT_EQ(0.0f, compression);
			EXPECT_EQ(1.0f, channel.GetOutputParamsValues().GetValue(2)) << "Clip";
		}
	}
}

TEST(BandoraProcessing, OversampleSwitchFadesOutFlipsAndFadesBackIn)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	Prepare(channel, kRate, values);
	// The channel was prepared without oversampling; the request reaches it only as the value set
	// of the first block.
	values.SetValue(CBandora::kOversample, 1.0f);
	CDynamicParamsVariations request = OneSet(values);

	const float increment = static_cast<float>(-5.0 / kRate);
	const int fadeOut = FadeLength(increment);
	EXPECT_NEAR(8820, fadeOut, 1);

	const int blockSize = 64;
	// Three fade lengths: room for the fade-out, the fade-in and a steady stretch at the end.
	const int total = 3 * 8820;
	const std::vector<float> input(total, 0.5f);
	std::vector<float> output(total, 0.0f);
	int flippedAt = -1;
	int steadyAt = -1;
	for (int first = 0; first < total; first += blockSize)
	{
		const int frames = std::min(blockSize, total - first);
		CChannelRun::Block(channel, input, output, first, frames, first == 0 ? &request : nullptr);
		// Records the start of the first block after which the channel reports oversampling.
		if (flippedAt < 0 && channel.IsOversampling())
			flippedAt = first;
		if (flippedAt >= 0 && steadyAt < 0 && channel.GetFadeIncrement() == 0.0f)
			steadyAt = first + frames;
	}
	// The flip happens in the block in which the gain reaches 0.
	ASSERT_EQ((fadeOut - 1) / blockSize * blockSize, flippedAt);
	float gain = 1.0f;
	for (int i = 0; i < flippedAt; ++i)
	{
		// The gain is applied before it is stepped, so sample 0 leaves at full level; every
		// fade-out sample must equal the float product exactly.
		ASSERT_EQ(gain * 0.5f, output[i]) << "fade-out sample " << i;
		gain = std::max(0.0f, gain + increment);
	}
	// That block is then processed at the doubled rate from cleared states: what follows the point of
	// silence is only the oversampler's ringing of the last faint samples.
	for (int i = fadeOut; i < flippedAt + blockSize; ++i)
		ASSERT_NEAR(0.0f, output[i], 1e-3f) << "silent after the fade-out, sample " << i;
	// Fade-in over as many samples again, then steady at full level through the oversampler.
	EXPECT_GE(steadyAt, flippedAt + fadeOut);
	EXPECT_LE(steadyAt, flippedAt + fadeOut + 2 * blockSize);
	EXPECT_EQ(1.0f, channel.GetFadeGain());
	EXPECT_NEAR(0.5f, output[total - 1], 1e-5f);
	EXPECT_TRUE(channel.IsOversampling());
}

// Withdrawing the request halfway down the fade must turn the fade round, and the mode must never
// switch.
TEST(BandoraProcessing, WithdrawingTheOversampleRequestDuringTheFadeOutFadesBackWithoutSwitching)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	Prepare(channel, kRate, values);
	CParamsValues on = values;
	on.SetValue(CBandora::kOversample, 1.0f);
	CDynamicParamsVariations request = OneSet(on);
	CDynamicParamsVariations withdraw = OneSet(values);

	const std::vector<float> input(20000, 0.25f);
	std::vector<float> output(input.size());
	// After 4000 of about 8820 fade samples the gain is near 1 - 4000 * 5 / 44100, roughly 0.55.
	CChannelRun::Block(channel, input, output, 0, 4000, &request);
	EXPECT_LT(channel.GetFadeIncrement(), 0.0f);
	const float lowest = channel.GetFadeGain();
	CChannelRun::Block(channel, input, output, 4000, 2000, &withdraw);
	EXPECT_GT(channel.GetFadeIncrement(), 0.0f);
	EXPECT_GT(channel.GetFadeGain(), lowest);
	// 14000 further samples are far more than the fade back needs, so the fade has ended by the
	// final checks.
	CChannelRun::Block(channel, input, output, 6000, 14000);
	EXPECT_FALSE(channel.IsOversampling());
	EXPECT_EQ(0.0f, channel.GetFadeIncrement());
	EXPECT_EQ(1.0f, channel.GetFadeGain());
	EXPECT_EQ(0.25f, output.back());
	// A sample of 0 would mean the gain reached silence, and a gain that reaches silence is where
	// the mode flips.
	for (float sample : output)
		ASSERT_GT(sample, 0.0f) << "the fade never reached silence";
}

TEST(BandoraProcessing, SwitchThroughSetInputParamsValuesDuringAFadeLeavesNoStep)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	Prepare(channel, kRate, values);
	CParamsValues on = values;
	on.SetValue(CBandora::kOversample, 1.0f);
	CDynamicParamsVariations request = OneSet(on);

	const std::vector<float> input(12000, 0.5f);
	std::vector<float> output(input.size());
	// After 3000 samples the gain has fallen to about 0.66, hence the check below 0.9.
	CChannelRun::Block(channel, input, output, 0, 3000, &request);
	ASSERT_LT(channel.GetFadeGain(), 0.9f);

	// The host pushes the same values directly: the switch happens at once and the level is whole.
	channel.SetInputParamsValues(on);
	EXPECT_TRUE(channel.IsOversampling());
	EXPECT_EQ(0.0f, channel.GetFadeIncrement());
	EXPECT_EQ(1.0f, channel.GetFadeGain());
	// The same request again, now that the mode already matches it, starts no fade: the sample at
	// the end is at full level.
	CChannelRun::Block(channel, input, output, 3000, 4000, &request);
	EXPECT_NEAR(0.5f, output[6999], 1e-5f);

	// Switching back from a block starts the next fade from full level, not from where the first stopped.
	CDynamicParamsVariations back = OneSet(values);
	// The first sample of a fade-out goes out at gain 1, so output[7000] is still full level if
	// the new fade starts from 1.
	CChannelRun::Block(channel, input, output, 7000, 16, &back);
	EXPECT_NEAR(0.5f, output[7000], 1e-5f);
	EXPECT_LT(channel.GetFadeIncrement(), 0.0f);
}

// Setting the mode the channel is already in, directly, while a fade-out is running, must turn the
// fade back up instead of flipping.
TEST(BandoraProcessing, SetInputParamsValuesWithTheCurrentModeWithdrawsAPendingFadeOut)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	Prepare(channel, kRate, values);
	CParamsValues on = values;
	on.SetValue(CBandora::kOversample, 1.0f);
	CDynamicParamsVariations request = OneSet(on);
	const std::vector<float> input(30000, 0.5f);
	std::vector<float> output(input.size());
	CChannelRun::Block(channel, input, output, 0, 2000, &request);
	ASSERT_LT(channel.GetFadeIncrement(), 0.0f);

	channel.SetInputParamsValues(values);
	EXPECT_GT(channel.GetFadeIncrement(), 0.0f);
	// 28000 samples are well past any fade, so the channel must still be at the host rate and at
	// full level.
	CChannelRun::Block(channel, input, output, 2000, 28000);
	EXPECT_FALSE(channel.IsOversampling());
	EXPECT_EQ(0.5f, output.back());
}

// Set 0 holds the start values and set 1 per-sample increments. Over 512 samples the pre gain goes
// from -6 to +6 dB, "Non Linear" from 20 to 80 %, the first band's frequency from 300 to 1200 Hz,
// the low gain down 8 dB and the post gain up 3 dB.
TEST(BandoraProcessing, RampsReachEveryStageAsTheirOwnIncrements)
{
	CBandora probe;
	CParamsValues start = Defaults(probe);
	start.SetValue(CBandora::kPre, -6.0f);
	start.SetValue(CBandora::kNonLinear, 20.0f);
	start.SetValue(Band(0, 0), 1.0f);
	start.SetValue(Band(0, 1), 300.0f);
	start.SetValue(Band(1, 0), 1.0f);
	start.SetValue(Band(1, 3), 5.0f);
	start.SetValue(CBandora::kLowActive, 1.0f);
	const int frames = 512;
	CParamsValues increments(CBandora::kInputParamsCount);
	increments.SetValue(CBandora::kPre, 12.0f / frames);
	increments.SetValue(CBandora::kNonLinear, 60.0f / frames);
	increments.SetValue(Band(0, 1), 900.0f / frames);
	increments.SetValue(CBandora::kLowGain, -8.0f / frames);
	increments.SetValue(CBandora::kPost, 3.0f / frames);

	CBandora channel;
	Prepare(channel, kRate, start);
	CDynamicParamsVariations ramp(2, CBandora::kInputParamsCount);
	for (int i = 0; i < CBandora::kInputParamsCount; ++i)
	{
		ramp.GetVariation(0).SetValue(i, start.GetValue(i));
		ramp.GetVariation(1).SetValue(i, increments.GetValue(i));
	}
	const std::vector<float> input = Noise(frames, 0.8f, 7u);
	std::vector<float> output(frames);
	CChannelRun::Block(channel, input, output, 0, frames, &ramp);

	CReferenceChain reference(kRate, start);
	std::vector<float> expected(frames);
	// The reference receives the same start values and increments, so each stage must step its
	// values exactly as the reference does.
	reference.Process(input.data(), expected.data(), frames, &start, &increments);
	ExpectSameSamples(expected, output);
}

TEST(BandoraProcessing, CloneProcessesIdentically)
{
	CBandora original;
	CParamsValues values = Defaults(original);
	values.SetValue(CBandora::kOversample, 1.0f);
	values.SetValue(CBandora::kLimiter, 1.0f);
	values.SetValue(CBandora::kNonLinear, 40.0f);
	values.SetValue(CBandora::kPre, 10.0f);
	values.SetValue(CBandora::kHighActive, 1.0f);
	values.SetValue(Band(2, 0), 1.0f);
	values.SetValue(Band(2, 3), 8.0f);
	Prepare(original, kRate, values);
	std::vector<float> warmUp;
	CChannelRun::All(original, Noise(3000, 0.9f, 5u), warmUp, 300);

	// The clone is taken after a warm-up in oversampled mode and must report that mode itself.
	std::unique_ptr<Pellix::Audio::DSP::IFilter> clone(original.Clone());
	auto& copy = dynamic_cast<CBandora&>(*clone);
	EXPECT_TRUE(copy.IsOversampling());
	// Both channels go through Initialize and SetInputParamsValues in the same order before the
	// comparison.
	for (CBandora* channel : {&original, &copy})
	{
		channel->Initialize(kRate, false);
		channel->SetInputParamsValues(values);
	}
	const std::vector<float> input = Noise(6000, 0.9f, 6u);
	std::vector<float> fromOriginal;
	std::vector<float> fromCopy;
	CChannelRun::All(original, input, fromOriginal, 500);
	CChannelRun::All(copy, input, fromCopy, 500);
	ExpectSameSamples(fromOriginal, fromCopy);
}

TEST(BandoraProcessing, SilencePastTheTailRestartsTheFiltersFromRest)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	values.SetValue(CBandora::kLowActive, 1.0f);
	values.SetValue(CBandora::kLowGain, 9.0f);
	// A narrow band low down still rings when the tail has passed, into the oversampler's histories.
	values.SetValue(Band(0, 0), 1.0f);
	values.SetValue(Band(0, 1), 20.0f);
	values.SetValue(Band(0, 2), 0.01f);
	values.SetValue(Band(0, 3), 40.0f);
	values.SetValue(CBandora::kNonLinear, 30.0f);
	values.SetValue(CBandora::kOversample, 1.0f);
	Prepare(channel, kRate, values);
	// The expected tail length of this setting, with its narrow first band at 20 Hz boosted by 40
	// dB.
	EXPECT_EQ(242547, channel.GetTailLength());
	std::vector<float> output;
	CChannelRun::All(channel, Noise(4096, 0.9f), output, 4096);

	const int blockSize = 4096;
	// The buffer is filled with 1.0 so that the check for zeros below shows ProcessSilence wrote
	// every output sample.
	std::vector<float> silent(blockSize, 1.0f);
	Pellix::Audio::DSP::CAudioStream out(silent.data(), 0, blockSize, 1);
	Pellix::Audio::DSP::CAudioStreamToStreams outputs(&out, false);
	Pellix::Audio::DSP::CProcessContext context;
	context.outputs = &outputs;
	context.frames = blockSize;
	int processed = 0;
	// Silence is processed in blocks of 4096 until ProcessSilence returns false; the count must
	// reach at least the tail length.
	while (channel.ProcessSilence(context))
		processed += blockSize;
	EXPECT_GE(processed, channel.GetTailLength());
	for (float sample : silent)
		ASSERT_EQ(0.0f, sample);

	CBandora fresh;
	Prepare(fresh, kRate, values);
	const std::vector<float> input = Noise(2000, 0.9f, 77u);
	std::vector<float> again;
	std::vector<float> expected;
	// After its silent tail the channel must give the same samples as a freshly prepared one.
	CChannelRun::All(channel, input, again, 500);
	CChannelRun::All(fresh, input, expected, 500);
	ExpectSameSamples(expected, again);
}

TEST(BandoraProcessing, ReleasedBuffersGrowAgainAndTheOutputIsUnchanged)
{
	CBandora released;
	CBandora kept;
	CParamsValues values = Defaults(released);
	values.SetValue(CBandora::kOversample, 1.0f);
	values.SetValue(Band(4, 0), 1.0f);
	values.SetValue(Band(4, 3), 6.0f);
	Prepare(released, kRate, values);
	Prepare(kept, kRate, values);
	const std::vector<float> input = Noise(4000, 0.5f, 3u);
	std::vector<float> a(input.size());
	std::vector<float> b(input.size());
	CChannelRun::Block(released, input, a, 0, 2000);
	CChannelRun::Block(kept, input, b, 0, 2000);
	// Released between two blocks: the next block must get its buffers back and continue from the
	// same filter states, sample for sample.
	released.ReleaseBuffers();
	CChannelRun::Block(released, input, a, 2000, 2000);
	CChannelRun::Block(kept, input, b, 2000, 2000);
	ExpectSameSamples(b, a);
}

TEST(BandoraProcessing, ProcessingAllocatesNothingOnceWarmedUp)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	values.SetValue(CBandora::kLimiter, 1.0f);
	values.SetValue(CBandora::kNonLinear, 50.0f);
	values.SetValue(CBandora::kLowActive, 1.0f);
	values.SetValue(CBandora::kHighActive, 1.0f);
	for (int band = 0; band < CBandora::kBandCount; ++band)
		values.SetValue(Band(band, 0), 1.0f);
	Prepare(channel, kRate, values);

	CParamsValues on = values;
	on.SetValue(CBandora::kOversample, 1.0f);
	on.SetValue(CBandora::kLowCut, 1.0f);
	CDynamicParamsVariations ramp(2, CBandora::kInputParamsCount);
	for (int i = 0; i < CBandora::kInputParamsCount; ++i)
	{
		ramp.GetVariation(0).SetValue(i, on.GetValue(i));
		// Only the pre gain and "Non Linear" ramp, by 0.001 per sample; set 0 already asks for
		// oversampling and the low cut.
		ramp.GetVariation(1).SetValue(i, i == CBandora::kPre || i == CBandora::kNonLinear ? 0.001f : 0.0f);
	}
	const std::vector<float> input = Noise(1024, 0.9f);
	std::vector<float> output(input.size());
	// Warm up: both modes, ramps and the largest block, so every buffer has its final size.
	for (int i = 0; i < 60; ++i)
		CChannelRun::Block(channel, input, output, 0, 1024, &ramp);
	// 60 blocks of 1024 samples are many times the fade length of about 8820 samples, so the flip
	// into oversampling has happened during the warm-up.
	ASSERT_TRUE(channel.IsOversampling());
	CDynamicParamsVariations back = OneSet(values);

	// Measured: a fade-out with its flip back to the host rate (the stored set is applied on the
	// render thread), the fade-in, ramps, a new request and its flip, a direct set and a short block.
	const long allocations = PellixTest::CountAllocations(
	    [&]
	    {
		    CChannelRun::Block(channel, input, output, 0, 1024, &back);
		    for (int i = 0; i < 20; ++i)
			    CChannelRun::Block(channel, input, output, 0, 1024, nullptr);
		    for (int i = 0; i < 30; ++i)
			    CChannelRun::Block(channel, input, output, 0, 1024, i % 2 == 0 ? &ramp : nullptr);
		    // A direct set in the middle of the measured run, so its own switch is counted as
		    // well.
		    channel.SetInputParamsValues(values);
		    // A block shorter than the warm-up blocks, which must reuse the buffers that are
		    // already there.
		    CChannelRun::Block(channel, input, output, 0, 333, nullptr);
	    });
	EXPECT_EQ(0, allocations);
}
