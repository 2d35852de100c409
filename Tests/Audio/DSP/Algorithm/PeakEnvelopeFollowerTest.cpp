/*
 * Checks the peak envelope follower: zero-length tracking, attack and release laws, hold, clip
 * flags, non-finite and subnormal input, length saturation and copying. It also checks the
 * gain-to-dB lookup table and the resizing of the generic lookup table. With attack, release and
 * hold all left at 0, the follower's envelope is simply the magnitude of each sample.
 */
#include "Pellix/Audio/DSP/Algorithm/GainTodBTable.h"
#include "Pellix/Audio/DSP/Algorithm/TPeakEnvelopeFollower.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Pellix::Audio::DSP::Algorithm::GetGainTodBTable;
using Pellix::Audio::DSP::Algorithm::TPeakEnvelopeFollower;

TEST(PeakEnvelopeFollower, WithZeroTimesTheEnvelopeIsTheMagnitudeOfEverySample)
{
	TPeakEnvelopeFollower<float> follower(1);
	const float inputs[] = {0.5f, -0.25f, 0.0f, 1.5f, -3.0f, 0.125f, -0.0f, 1e-3f};
	for (float x : inputs)
	{
		SCOPED_TRACE(x);
		// -0.0 gives +0.0 through fabs, and the two compare equal.
		EXPECT_EQ(std::fabs(x), follower.StepChannel(0, x));
	}
}

TEST(PeakEnvelopeFollower, ReleaseCoversNineTenthsOfTheDistanceInTheReleaseLength)
{
	const float lengths[] = {1.0f, 10.0f, 441.5f, 44100.0f};
	for (float length : lengths)
	{
		SCOPED_TRACE(length);
		TPeakEnvelopeFollower<float> follower(1);
		follower.SetReleaseLength(length);
		// The length is stored truncated, so 441.5 reads back as 441.
		EXPECT_EQ(static_cast<int>(length), follower.GetReleaseLength());
		// The coefficient is exp(-ln 10 / length), so length steps multiply by 0.1; for length 10
		// that is about 0.794 per step.
		EXPECT_EQ(static_cast<float>(std::exp(-std::log(10.0) / length)), follower.GetReleaseCoefficient());

		follower.StepChannel(0, 1.0f); // attack 0: the envelope jumps to 1
		const int samples = static_cast<int>(length);
		for (int i = 0; i < samples; ++i)
			follower.StepChannel(0, 0.0f);
		// 441 steps against a length of 441.5 give 10^(-441/441.5), slightly above 0.1.
		const double expected = std::pow(10.0, -samples / static_cast<double>(length));
		// The float coefficient and the repeated product drift by at most a few thousandths over 44100 steps.
		EXPECT_NEAR(expected, follower.GetEnvelope(0), expected * 1e-2);
	}
}

TEST(PeakEnvelopeFollower, AttackApproachesARiseByTheSameLaw)
{
	TPeakEnvelopeFollower<float> follower(1);
	follower.SetAttackLength(100.0f);
	for (int i = 0; i < 100; ++i)
		follower.StepChannel(0, 1.0f);
	// From 0, 100 attack steps cover nine tenths of the rise to 1.
	EXPECT_NEAR(0.9, follower.GetEnvelope(0), 1e-4);
}

TEST(PeakEnvelopeFollower, HoldKeepsThePeakForTheHoldLengthThenReleases)
{
	TPeakEnvelopeFollower<float> follower(1);
	follower.SetHoldLength(3);
	follower.StepChannel(0, 0.8f);
	// The 0.8 peak is held for the 3 samples after it, whatever the input.
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(0.8f, follower.StepChannel(0, 0.1f)) << i;
	EXPECT_EQ(0.1f, follower.StepChannel(0, 0.1f)); // release coefficient 0
	// A new peak restarts the hold.
	follower.StepChannel(0, 0.5f);
	// The new 0.5 peak is held over the following 0 input.
	EXPECT_EQ(0.5f, follower.StepChannel(0, 0.0f));
	EXPECT_EQ(1, follower.GetHoldCounter(0));
}

TEST(PeakEnvelopeFollower, ClipFlagsAreSetAboveFullScaleOnlyAndSurviveReset)
{
	// Two channels; Step takes one sample per channel.
	TPeakEnvelopeFollower<float> follower(2);
	const float exactlyOne[] = {1.0f, -1.0f};
	follower.Step(exactlyOne);
	// A magnitude of exactly 1 is not a clip.
	EXPECT_FALSE(follower.GetClipFlag(0));
	EXPECT_FALSE(follower.GetClipFlag(1));

	// One ulp above 1 in magnitude, negative and on channel 1 only.
	const float justAbove[] = {0.0f, -std::nextafter(1.0f, 2.0f)};
	follower.Step(justAbove);
	EXPECT_FALSE(follower.GetClipFlag(0));
	EXPECT_TRUE(follower.GetClipFlag(1));

	follower.Reset();
	EXPECT_EQ(0.0f, follower.GetEnvelope(1));
	// Reset clears the envelopes but not the clip flags; ClearClipFlags is what clears those.
	EXPECT_TRUE(follower.GetClipFlag(1));
	follower.ClearClipFlags();
	EXPECT_FALSE(follower.GetClipFlag(1));
}

TEST(PeakEnvelopeFollower, NonFiniteInputResetsTheEnvelopeInsteadOfPoisoningIt)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const float cases[] = {nan, inf, -inf};
	for (float bad : cases)
	{
		SCOPED_TRACE(bad);
		TPeakEnvelopeFollower<float> follower(1);
		follower.SetAttackLength(10.0f);
		follower.SetReleaseLength(100.0f);
		for (int i = 0; i < 50; ++i)
			follower.StepChannel(0, 0.5f);

		// NaN and ±infinity set the envelope to 0 instead of propagating.
		EXPECT_EQ(0.0f, follower.StepChannel(0, bad));
		const float next = follower.StepChannel(0, 0.5f);
		EXPECT_TRUE(std::isfinite(next));
		// From 0, the attack of 10 gives a finite, positive value on the next sample.
		EXPECT_GT(next, 0.0f);
	}
}

TEST(PeakEnvelopeFollower, SubnormalEnvelopesAreStoredAsPositiveZero)
{
	TPeakEnvelopeFollower<float> follower(1);
	follower.SetReleaseLength(1.0f); // a tenth per sample
	// 1e-36 is a normal float; after three tenths it would be about 1e-39, which is subnormal and
	// must be stored as +0.
	follower.StepChannel(0, 1e-36f);
	float envelope = 1e-36f;
	for (int i = 0; i < 10 && envelope != 0.0f; ++i)
	{
		envelope = follower.StepChannel(0, 0.0f);
		EXPECT_TRUE(envelope == 0.0f || std::fpclassify(envelope) == FP_NORMAL) << envelope;
	}
	EXPECT_EQ(0.0f, envelope);
	EXPECT_FALSE(std::signbit(envelope));
}

TEST(PeakEnvelopeFollower, LengthsBeyondTheIntRangeSaturateInsteadOfOverflowing)
{
	TPeakEnvelopeFollower<float> follower(1);
	follower.SetReleaseLength(1e30f);
	// Lengths too large for int clamp to INT_MAX, and NaN becomes 0.
	EXPECT_EQ(2147483647, follower.GetReleaseLength());
	follower.SetReleaseLength(std::numeric_limits<float>::quiet_NaN());
	EXPECT_EQ(0, follower.GetReleaseLength());
}

TEST(PeakEnvelopeFollower, CopiesOwnTheirChannelState)
{
	TPeakEnvelopeFollower<float> original(2);
	const float inputs[] = {0.3f, 1.5f};
	original.Step(inputs);
	// Copied before Reset, so the copy's values show that its state is separate from the
	// original's.
	TPeakEnvelopeFollower<float> copy(original);
	original.Reset();
	EXPECT_EQ(0.3f, copy.GetEnvelope(0));
	EXPECT_EQ(1.5f, copy.GetEnvelope(1));
	EXPECT_TRUE(copy.GetClipFlag(1));
}

TEST(GainTodBTable, EntriesAreTheSinglePrecisionSamplingOfTodBWithAGuardAtFullScale)
{
	using Pellix::Math::FunctionsLibrary::TodB;
	const auto& table = GetGainTodBTable();
	// 2048 entries, plus a guard entry at index 2048.
	ASSERT_EQ(2048, table.GetCount());
	const float minimum = 0.001f;
	EXPECT_FLOAT_EQ(minimum, table.GetMinimum());
	EXPECT_EQ(1.0f, table.GetMaximum());
	// With a step of 1/2047, entry 2047 falls exactly on the maximum of 1.0.
	const float step = 1.0f / 2047.0f;
	const float width = table.GetMaximum() - table.GetMinimum();
	for (int i = 0; i < 2048; ++i)
		ASSERT_EQ(TodB(width * step * static_cast<float>(i) + table.GetMinimum()), table.GetEntries()[i])
		    << i;
	// The guard holds 0 dB, the full-scale value.
	EXPECT_EQ(0.0f, table.GetEntries()[2048]);
}

TEST(GainTodBTable, LookupClampsToTheRangeAndReadsNaNAsTheFloor)
{
	const auto& table = GetGainTodBTable();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct Case
	{
		float gain;
		float dB;
	} cases[] = {{nan, -60.0f},     {0.0f, -60.0f}, {-1.0f, -60.0f}, {-inf, -60.0f},
	             {0.0005f, -60.0f}, {1.0f, 0.0f},   {1.5f, 0.0f},    {inf, 0.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.gain);
		EXPECT_NEAR(c.dB, table.Lookup(c.gain), 1e-4);
	}
}

TEST(GainTodBTable, LookupInterpolatesWithinATenthOfADecibelAboveMinusFortyDecibels)
{
	const auto& table = GetGainTodBTable();
	// Steps of 0.37 dB from -40 up to 0.
	for (float dB = -40.0f; dB <= 0.0f; dB += 0.37f)
	{
		const float gain = Pellix::Math::FunctionsLibrary::FromdB(dB);
		EXPECT_NEAR(dB, table.Lookup(gain), 0.1) << dB;
	}
}

TEST(LookupTable, SetCountKeepsTheEntriesAndRescales)
{
	// Three entries of 2x over [0, 1], at 0, 0.5 and 1, so they hold 0, 1 and 2.
	Pellix::Core::TLookupTable<float, Pellix::Core::TLinearInterpolator<float, float>> table(
	    3, [](float x) { return 2.0f * x; }, 0.0f, 1.0f);
	EXPECT_EQ(1.0f, table.Lookup(0.5f)); // entries 0, 1, 2 and the guard 2
	// The entries are kept but spread over positions 0 to 4, so 0.5 now lands on position 2; the
	// new guard slot reads 0.
	table.SetCount(5);
	EXPECT_EQ(5, table.GetCount());
	EXPECT_EQ(1.0f, table.GetEntries()[1]);
	EXPECT_EQ(0.0f, table.GetEntries()[5]);
	EXPECT_EQ(2.0f, table.Lookup(0.5f)); // position 2 now reads the old entry 2
	table.SetCount(0);                   // still one entry, read without leaving the table
	// With a count of 0 one entry remains, and every position reads entry 0, which is 0.
	EXPECT_EQ(0.0f, table.Lookup(1.0f));
}
