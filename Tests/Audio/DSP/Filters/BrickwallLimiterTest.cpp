/*
 * Unit tests for the brickwall limiter, run at 44100 Hz unless a test says otherwise, through
 * ProcessMono, which runs a vector of samples through a filter and returns the output samples.
 * Each test sets the two inputs, decay time and knee width, with Set. It then checks the processed
 * samples, the Attenuation output after UpdateOutputs, the tail length or the gain. Tests that
 * loop over settings call Initialize first in each pass, so gain left by one case cannot leak into
 * the next.
 */
#include "Audio/DSP/Filters/MonoBlockRunner.h"

#include "Pellix/Audio/DSP/Filters/CBrickwallLimiter.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Audio::DSP::Filters::CBrickwallLimiter;
using Pellix::Math::FunctionsLibrary::FromdB;
using PellixTest::MakeValues;
using PellixTest::ProcessMono;
using PellixTest::SetVariations;

namespace
{
// std::nextafter(1.0f, 2.0f) is the smallest float above 1.0; every full-scale check compares
// against it rather than 1.0.
const float kFullScaleBound = std::nextafter(1.0f, 2.0f); // the division and product may round up once

// Draws each exponent uniformly, so magnitudes spread evenly over five decades, and gives each
// sample a random sign; a fixed seed reproduces the same vector, so failures repeat.
std::vector<float> LoudNoise(int count, unsigned seed)
{
	std::mt19937 generator(seed);
	std::uniform_real_distribution<float> magnitude(-3.0f, 2.0f); // 10^-3 to 10^2
	std::bernoulli_distribution negative(0.5);
	std::vector<float> samples(static_cast<size_t>(count));
	for (float& sample : samples)
	{
		sample = std::pow(10.0f, magnitude(generator));
		if (negative(generator))
			sample = -sample;
	}
	return samples;
}

class BrickwallLimiter : public ::testing::Test
{
protected:
	// The decay times in the tail test are scaled by this 44100 Hz rate.
	void SetUp() override { m_Limiter.Initialize(44100.0, false); }

	// Values go in the filter's parameter order: decay time in seconds, then knee width in dB.
	void Set(float decaySeconds, float kneeDb)
	{
		m_Limiter.SetInputParamsValues(MakeValues({decaySeconds, kneeDb}));
	}

	CBrickwallLimiter m_Limiter;
};
} // namespace

TEST_F(BrickwallLimiter, DescribesDecayKneeAndAttenuation)
{
	ASSERT_EQ(2, m_Limiter.GetInputParams().GetCount());
	EXPECT_STREQ("Decay Time", m_Limiter.GetInputParams().GetAt(0).GetName());
	EXPECT_STREQ("s", m_Limiter.GetInputParams().GetAt(0).GetUnit());
	EXPECT_EQ(0.7f, m_Limiter.GetInputParams().GetAt(0).GetDefault());
	EXPECT_STREQ("Knee", m_Limiter.GetInputParams().GetAt(1).GetName());
	ASSERT_EQ(1, m_Limiter.GetOutputParams().GetCount());
	EXPECT_STREQ("Attenuation", m_Limiter.GetOutputParams().GetAt(0).GetName());
	EXPECT_STREQ("Brickwall Limiter", m_Limiter.GetInfo().GetName());
	EXPECT_EQ(0, m_Limiter.GetLatency());
}

// Runs 15 knee and decay pairs over the same 20000 loud samples, including zero knee and zero
// decay; the trace names the failing pair and the message gives the index and the input.
TEST_F(BrickwallLimiter, LoudRandomInputNeverLeavesFullScale)
{
	const std::vector<float> input = LoudNoise(20000, 3);
	for (float knee : {0.0f, 1.0f, 6.0f, 12.0f, 30.0f})
	{
		for (float decay : {0.0f, 0.001f, 0.1f})
		{
			SCOPED_TRACE(::testing::Message() << "knee " << knee << " dB, decay " << decay << " s");
			m_Limiter.Initialize(44100.0, false);
			Set(decay, knee);
			const std::vector<float> output = ProcessMono(m_Limiter, input);
			for (size_t i = 0; i < output.size(); ++i)
				ASSERT_LE(std::fabs(output[i]), kFullScaleBound) << i << ": " << input[i];
		}
	}
}

TEST_F(BrickwallLimiter, ASixDecibelKneeBendsASteadyFullScaleLevelToAboutSevenEighths)
{
	Set(0.1f, 6.0f);
	const std::vector<float> output = ProcessMono(m_Limiter, std::vector<float>(16, 1.0f));
	// With a 6 dB knee the knee level is k = 10^(-6/20) ≈ 0.50119, and a steady envelope of 1 maps
	// to 1 - (1 - k) / 4 ≈ 0.87530; in dB that is 20·log10(0.8753) ≈ -1.157.
	EXPECT_NEAR(0.87530f, output.back(), 1e-5);
	m_Limiter.UpdateOutputs();
	EXPECT_NEAR(-1.157, m_Limiter.GetOutputParamsValues().GetValue(0), 0.01);
}

TEST_F(BrickwallLimiter, NoKneeAndNoDecayClipEachSample)
{
	Set(0.0f, 0.0f);
	std::vector<float> input(100);
	for (size_t i = 0; i < input.size(); ++i)
		input[i] = 2.0f * std::sin(0.13f * static_cast<float>(i));
	const std::vector<float> output = ProcessMono(m_Limiter, input);
	for (size_t i = 0; i < input.size(); ++i)
	{
		// Inputs within ±1 must come out exactly; larger ones need only lie within 1e-7 of the
		// clipped value.
		const float clipped = std::fmax(-1.0f, std::fmin(1.0f, input[i]));
		if (std::fabs(input[i]) <= 1.0f)
			ASSERT_EQ(input[i], output[i]) << i;
		else
			ASSERT_NEAR(clipped, output[i], 1e-7) << i;
	}
}

TEST_F(BrickwallLimiter, SignalsBelowTheKneePassUnchanged)
{
	Set(0.5f, 6.0f);
	// 0.501 sits just below the knee level 10^(-6/20) ≈ 0.50119, so every sample passes exactly
	// and no attenuation is reported.
	const std::vector<float> input = {0.1f, -0.5f, 0.501f, -0.25f, 0.0f};
	EXPECT_EQ(input, ProcessMono(m_Limiter, input));
	m_Limiter.UpdateOutputs();
	EXPECT_EQ(0.0f, m_Limiter.GetOutputParamsValues().GetValue(0));
}

TEST_F(BrickwallLimiter, AfterANonFiniteSampleTheBoundHoldsFromTheNextSample)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const std::vector<float> loud = LoudNoise(64, 5);
	for (float bad : {nan, inf, -inf})
	{
		SCOPED_TRACE(bad);
		m_Limiter.Initialize(44100.0, false);
		Set(0.05f, 6.0f);
		std::vector<float> input = {0.5f, 3.0f, bad};
		input.insert(input.end(), loud.begin(), loud.end());
		const std::vector<float> output = ProcessMono(m_Limiter, input);
		// The non-finite sample is at index 2, so the check starts right after it and covers all
		// the loud noise that follows.
		for (size_t i = 3; i < output.size(); ++i)
			ASSERT_LE(std::fabs(output[i]), kFullScaleBound) << i;
	}
}

TEST_F(BrickwallLimiter, TheTailIsFourDecayTimesTruncated)
{
	// Expected tails are 4 × (decay × rate), computed in float and truncated: 1e-5 s gives 4 ×
	// 0.441 = 1.764, so 1; 1e30 s is expected to give the largest int.
	struct Case
	{
		float decay;
		int tail;
	} cases[] = {{0.7f, static_cast<int>(4.0f * static_cast<float>(0.7f * 44100.0))},
	             {0.0f, 0},
	             {1e-5f, static_cast<int>(4.0f * static_cast<float>(1e-5f * 44100.0))},
	             {1e30f, 2147483647}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.decay);
		Set(c.decay, 0.0f);
		EXPECT_EQ(c.tail, m_Limiter.GetTailLength());
	}
	// Pins the default case on its own: 4 × 0.7 × 44100 = 123480.
	EXPECT_EQ(123480, cases[0].tail);
}

TEST_F(BrickwallLimiter, AfterABurstTheGainRecoversByAFactorOfTenPerDecayTime)
{
	m_Limiter.Initialize(1000.0, false);
	Set(0.1f, 0.0f); // 100 samples
	std::vector<float> input(201, 0.1f);
	// One 10.0 burst, then steady 0.1, so the output at a fixed index depends only on how far the
	// envelope has decayed; at sample 100 the 0.1 input is scaled by 1 / 1.09 ≈ 0.0917.
	input[0] = 10.0f;
	const std::vector<float> output = ProcessMono(m_Limiter, input);
	// After one decay time the distance above the input has shrunk tenfold: envelope 9.9 / 10 + 0.1.
	EXPECT_NEAR(0.1 / 1.09, output[100], 1e-4);
	EXPECT_EQ(0.1f, output[200]); // envelope 0.199, below the knee
}

TEST_F(BrickwallLimiter, KneeWidthsBelowZeroDecibelsClipAtFullScaleInsteadOfAmplifying)
{
	// A negative knee width must not raise the curve above full scale: samples under 1 pass
	// exactly and 2.0 is held at 1.
	Set(0.0f, -6.0f);
	const std::vector<float> output = ProcessMono(m_Limiter, {0.7f, -0.9f, 2.0f});
	EXPECT_EQ(0.7f, output[0]);
	EXPECT_EQ(-0.9f, output[1]);
	EXPECT_FLOAT_EQ(1.0f, output[2]);
}

TEST_F(BrickwallLimiter, KneeRampsMoveTheCurveSampleBySample)
{
	CDynamicParamsVariations variations;
	SetVariations(variations, {{0.0f, 0.0f}, {0.0f, 0.5f}}); // from 0 dB, widening by 0.5 dB per sample
	const std::vector<float> output = ProcessMono(m_Limiter, std::vector<float>(13, 1.0f), &variations);
	// The knee the ramp should have reached at sample i; it starts at 0 dB and steps 0.5 dB after
	// each check.
	float kneeDb = 0.0f;
	for (size_t i = 0; i < output.size(); ++i)
	{
		// The factor is applied by multiplication: compare with the level at the nominal knee.
		const double k = std::pow(10.0, -kneeDb / 20.0);
		// For k < 1 this reduces to 1 - (1 - k) / 4: 0 dB gives k = 1 and output 1, 0.5 dB gives k
		// ≈ 0.9441 and output ≈ 0.9860, and 6 dB gives ≈ 0.8753.
		const double expected = k >= 1.0 ? 1.0 : 1.0 - (1.0 - k) * (1.0 - k) / (4.0 * (1.0 - k));
		EXPECT_NEAR(expected, output[i], 1e-5) << i;
		kneeDb += 0.5f;
	}
}

TEST_F(BrickwallLimiter, ResetAndClonesKeepTheStateTheyShould)
{
	Set(1.0f, 6.0f);
	// One 4.0 sample with a 1 s decay leaves the gain well below 1, so the clone must carry that
	// running state to match the next outputs.
	ProcessMono(m_Limiter, {4.0f});
	std::unique_ptr<Pellix::Audio::DSP::IFilter> clone(m_Limiter.Clone());
	EXPECT_EQ(ProcessMono(m_Limiter, {0.3f, 0.4f}), ProcessMono(*clone, {0.3f, 0.4f}));

	m_Limiter.Initialize(44100.0, false); // ResetState
	// Initialize restores unity gain, so 0.3 passes exactly, while the separate clone still
	// attenuates it.
	EXPECT_EQ(1.0f, m_Limiter.GetGain());
	EXPECT_EQ(0.3f, ProcessMono(m_Limiter, {0.3f})[0]);
	EXPECT_LT(ProcessMono(*clone, {0.3f})[0], 0.3f); // the clone still remembers the burst
}
