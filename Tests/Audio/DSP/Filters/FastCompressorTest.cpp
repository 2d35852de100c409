/*
 * Unit tests for the fast compressor at 1000 Hz, where t seconds become t × 1000 samples. Set
 * writes the five inputs in the order attack, decay, threshold, slope, knee. The tests then
 * compare processed samples with ReferenceLevel, a double-precision form of the static curve, or
 * with levels worked by hand. Other tests read the follower's lengths and coefficients, the gain
 * and the Compression output after UpdateOutputs. They also check how ramps, assignment, cloning
 * and Initialize treat the running state.
 */
#include "Audio/DSP/Filters/MonoBlockRunner.h"

#include "Pellix/Audio/DSP/Filters/CFastCompressor.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Audio::DSP::Filters::CFastCompressor;
using Pellix::Math::FunctionsLibrary::FromdB;
using PellixTest::MakeValues;
using PellixTest::ProcessMono;
using PellixTest::SetVariations;

namespace
{
// The static curve written from its definition, in double: output level for envelope t.
double ReferenceLevel(double t, double thresholdDb, double slope, double kneeDb)
{
	const double threshold = std::pow(10.0, thresholdDb / 20.0);
	// The knee half-width is linear, threshold × (1 - 10^(-kneeDb/20)); for -12 dB and a 6 dB knee
	// that is 0.2512 - 0.1259 = 0.1253, so the curve bends between 0.1259 and 0.3765.
	const double knee = threshold - threshold / std::pow(10.0, kneeDb / 20.0);
	if (t > threshold + knee)
		return threshold + (t - threshold) * slope;
	// Between the edges a parabola blends the two pieces: at the lower edge it gives t, and at t =
	// threshold + knee it gives t + knee·(slope - 1) = threshold + knee·slope, the same as the
	// straight piece.
	if (t > threshold - knee)
		return t + (t - threshold + knee) * (t - threshold + knee) * (slope - 1.0) / (4.0 * knee);
	return t;
}

class FastCompressor : public ::testing::Test
{
protected:
	// One sample per millisecond turns times into whole sample counts, so 0.25 s becomes 250
	// samples.
	void SetUp() override { m_Compressor.Initialize(1000.0, false); }

	// Attack and decay in seconds, threshold in dB, slope, knee width in dB.
	void Set(float attack, float decay, float threshold, float slope, float knee)
	{
		m_Compressor.SetInputParamsValues(MakeValues({attack, decay, threshold, slope, knee}));
	}

	CFastCompressor m_Compressor;
};
} // namespace

TEST_F(FastCompressor, DescribesItsParametersWithTheSlopeUnderKneeAndTheWidthUnnamed)
{
	const auto& inputs = m_Compressor.GetInputParams();
	ASSERT_EQ(5, inputs.GetCount());
	// By the Set order, index 3 is the slope and carries the name Knee, while index 4, the knee
	// width, has an empty name and unit; the expected labels follow that layout.
	const char* names[] = {"Attack Time", "Decay Time", "Threshold", "Knee", ""};
	const char* units[] = {"ms", "ms", "dB", "dB", ""};
	const float defaults[] = {100.0f, 700.0f, 0.0f, 0.0f, 0.0f};
	for (int i = 0; i < 5; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_STREQ(names[i], inputs.GetAt(i).GetName());
		EXPECT_STREQ(units[i], inputs.GetAt(i).GetUnit());
		EXPECT_EQ(defaults[i], inputs.GetAt(i).GetDefault());
	}
	ASSERT_EQ(1, m_Compressor.GetOutputParams().GetCount());
	EXPECT_STREQ("Compression", m_Compressor.GetOutputParams().GetAt(0).GetName());
	EXPECT_STREQ("Fast Compressor", m_Compressor.GetInfo().GetName());
}

TEST_F(FastCompressor, TimesAreSecondsTimesTheSampleRate)
{
	Set(0.01f, 0.25f, 0.0f, 1.0f, 0.0f);
	const auto& follower = m_Compressor.GetFollower();
	EXPECT_EQ(250, follower.GetReleaseLength());
	// Attack 0.01 s and decay 0.25 s are 10 and 250 samples; each coefficient is exp(-ln 10 /
	// length), so raised to its length it gives exactly 1/10.
	EXPECT_EQ(static_cast<float>(std::exp(-std::log(10.0) / 10.0)), follower.GetAttackCoefficient());
	EXPECT_EQ(static_cast<float>(std::exp(-std::log(10.0) / 250.0)), follower.GetReleaseCoefficient());
	EXPECT_EQ(0, follower.GetHoldLength());
}

TEST_F(FastCompressor, WithZeroTimesItShapesEverySampleByTheStaticCurve)
{
	// Cases cover a hard knee and soft knees, a flat slope that holds levels at the threshold, a
	// negative slope where louder input comes out quieter, and unity settings.
	struct Case
	{
		float threshold, slope, knee;
	} cases[] = {{-6.0f, 0.5f, 0.0f},
	             {-12.0f, 0.25f, 6.0f},
	             {-20.0f, 0.0f, 12.0f},
	             {-3.0f, -0.5f, 3.0f},
	             {0.0f, 1.0f, 0.0f}};
	std::mt19937 generator(7);
	std::uniform_real_distribution<float> distribution(-2.0f, 2.0f);
	std::vector<float> input(512);
	for (float& sample : input)
		sample = distribution(generator);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.threshold << " dB, slope " << c.slope << ", knee " << c.knee);
		Set(0.0f, 0.0f, c.threshold, c.slope, c.knee);
		const std::vector<float> output = ProcessMono(m_Compressor, input);
		for (size_t i = 0; i < input.size(); ++i)
		{
			const double t = std::fabs(input[i]);
			// With zero attack and decay the envelope is the magnitude of the same sample, so each
			// output is the reference level given the input's sign.
			const double expected = std::copysign(ReferenceLevel(t, c.threshold, c.slope, c.knee), input[i]);
			// The tolerance grows with the expected magnitude, holding large and small outputs to
			// the same relative precision.
			ASSERT_NEAR(expected, output[i], 1e-5 * (1.0 + std::fabs(expected))) << i;
		}
	}
}

TEST_F(FastCompressor, ThresholdZeroSlopeOneAndNoKneePassTheSignalUnchanged)
{
	Set(0.01f, 0.1f, 0.0f, 1.0f, 0.0f);
	// Threshold 0 dB, slope 1 and no knee make both pieces the identity, so even 3.0 and -1.5 come
	// out exactly.
	const std::vector<float> input = {0.25f, -1.5f, 3.0f, 0.0f, -0.75f, 1e-3f};
	EXPECT_EQ(input, ProcessMono(m_Compressor, input));
}

TEST_F(FastCompressor, SteadyFullScaleAboveMinusSixDecibelsAtHalfSlopeGivesThreeQuarters)
{
	Set(0.0f, 0.0f, -6.0f, 0.5f, 0.0f);
	const std::vector<float> output = ProcessMono(m_Compressor, std::vector<float>(8, 1.0f));
	// -6 dB is 0.50119, and 0.50119 + (1 - 0.50119) × 0.5 = 0.75059; the Compression output
	// reports that level in dB, about -2.49.
	EXPECT_NEAR(0.75059f, output.back(), 1e-5);
	m_Compressor.UpdateOutputs();
	EXPECT_NEAR(20.0 * std::log10(0.75059), m_Compressor.GetOutputParamsValues().GetValue(0), 0.01);
}

TEST_F(FastCompressor, TheKneeJoinsBothStraightPiecesWithoutAJump)
{
	const float thresholdDb = -12.0f;
	const float kneeDb = 6.0f;
	Set(0.0f, 0.0f, thresholdDb, 0.3f, kneeDb);
	const float threshold = FromdB(thresholdDb);
	const float knee = threshold - threshold / FromdB(kneeDb);
	for (float edge : {threshold - knee, threshold + knee})
	{
		SCOPED_TRACE(edge);
		// Probes each knee edge a relative 1e-5 below, at and above it; a jump in the curve would
		// separate neighbouring outputs by far more than 2e-5 × edge.
		const std::vector<float> output =
		    ProcessMono(m_Compressor, {edge * (1.0f - 1e-5f), edge, edge * (1.0f + 1e-5f)});
		EXPECT_NEAR(output[0], output[1], edge * 2e-5);
		EXPECT_NEAR(output[1], output[2], edge * 2e-5);
	}
}

TEST_F(FastCompressor, DefaultParametersHoldTheEnvelopeAtFullScale)
{
	bool resetToDefaults = true;
	m_Compressor.Initialize(1000.0, resetToDefaults);
	Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f); // instantaneous, otherwise the defaults
	// With threshold 0 dB and slope 0 any envelope above 1 is held at 1, so 4 and -2 keep only
	// their sign while -0.5 passes exactly.
	const std::vector<float> output = ProcessMono(m_Compressor, {4.0f, -0.5f, -2.0f});
	EXPECT_FLOAT_EQ(1.0f, output[0]);
	EXPECT_EQ(-0.5f, output[1]);
	EXPECT_FLOAT_EQ(-1.0f, output[2]);
}

TEST_F(FastCompressor, KneeWidthsBelowZeroDecibelsNeverDivideByASilentEnvelope)
{
	for (float kneeDb : {-1.0f, -6.0f, -20.0f, -200.0f})
	{
		SCOPED_TRACE(kneeDb);
		Set(0.0f, 0.0f, 0.0f, 0.5f, kneeDb);
		// Each of these widths gives a non-negative half-width, so the knee region cannot invert
		// and silent input stays exactly 0.
		EXPECT_GE(m_Compressor.GetKneeHalfWidth(), 0.0f);
		const std::vector<float> output = ProcessMono(m_Compressor, {0.0f, 0.0f, 2.0f, 0.5f});
		EXPECT_EQ(0.0f, output[0]);
		EXPECT_EQ(0.0f, output[1]);
		EXPECT_FLOAT_EQ(1.5f, output[2]); // as with no knee: 1 + (2 - 1) x 0.5
		EXPECT_EQ(0.5f, output[3]);
	}
}

TEST_F(FastCompressor, RampsRecomputeAfterSampleZeroAndThenEveryUpdateInterval)
{
	// Slope 0 at an instantaneous full-scale envelope: every output sample is the threshold in force.
	const float startDb = -20.0f;
	const float stepDb = 0.05f;
	for (int shift : {0, 2, 4})
	{
		SCOPED_TRACE(shift);
		CFastCompressor compressor;
		compressor.Initialize(1000.0, false);
		compressor.SetUpdateShift(shift);
		CDynamicParamsVariations variations;
		// Set 0 holds the starting values and set 1 the per-sample step; only the threshold moves,
		// 0.05 dB per sample.
		SetVariations(variations, {{0.0f, 0.0f, startDb, 0.0f, 0.0f}, {0.0f, 0.0f, stepDb, 0.0f, 0.0f}});
		const std::vector<float> output = ProcessMono(compressor, std::vector<float>(64, 1.0f), &variations);

		float threshold = FromdB(startDb);
		// A dB step per sample is a fixed linear factor, so the expected threshold is a repeated
		// float product.
		const float factor = FromdB(stepDb);
		float inForce = threshold;
		for (int i = 0; i < 64; ++i)
		{
			ASSERT_EQ(inForce, output[static_cast<size_t>(i)]) << i;
			threshold *= factor;
			// With shift 2, output 0 uses the start threshold t, samples 1 to 4 use t·f and
			// samples 5 to 8 use t·f^5; new values take effect at sample 1 and then every four
			// samples, and with shift 0 at every sample.
			if ((i & ((1 << shift) - 1)) == 0)
				inForce = threshold;
		}
	}
}

TEST_F(FastCompressor, AssignmentTakesTheSettingsButKeepsTheRunningCurveUntilTheNextValues)
{
	Set(0.0f, 0.0f, -6.0f, 0.5f, 0.0f);
	m_Compressor.SetUpdateShift(4);
	CFastCompressor other;
	other.Initialize(1000.0, false);
	other.SetInputParamsValues(MakeValues({0.0f, 0.0f, -20.0f, 0.25f, 3.0f}));

	m_Compressor = other;
	// This filter keeps running its own curve after assignment: slope 0.5 and the -6 dB threshold
	// stay until new values arrive, its update shift 4 is kept, and its parameter descriptions
	// remain.
	EXPECT_EQ(0.5f, m_Compressor.GetSlope());
	EXPECT_EQ(FromdB(-6.0f), m_Compressor.GetThreshold());
	EXPECT_EQ(4, m_Compressor.GetUpdateShift());
	EXPECT_STREQ("Attack Time", m_Compressor.GetInputParams().GetAt(0).GetName());
}

TEST_F(FastCompressor, ClonesContinueExactlyLikeTheOriginal)
{
	Set(0.005f, 0.05f, -12.0f, 0.3f, 6.0f);
	std::vector<float> input(200);
	for (size_t i = 0; i < input.size(); ++i)
		input[i] = 1.5f * std::sin(0.05f * static_cast<float>(i));
	ProcessMono(m_Compressor, input);
	std::unique_ptr<Pellix::Audio::DSP::IFilter> clone(m_Compressor.Clone());
	// Both continue from the state left by the first 200 samples, so all follower and gain state
	// must be copied for the outputs to match exactly.
	EXPECT_EQ(ProcessMono(m_Compressor, input), ProcessMono(*clone, input));
}

TEST_F(FastCompressor, ResetRestoresUnityGainAndAnEmptyEnvelope)
{
	Set(0.0f, 1.0f, -6.0f, 0.5f, 0.0f);
	ProcessMono(m_Compressor, {1.0f});
	// A full-scale sample above a -6 dB threshold at slope 0.5 pulls the gain below 1, and the 1 s
	// decay would hold it there; Initialize must clear gain, envelope and the reported Compression
	// together.
	EXPECT_LT(m_Compressor.GetGain(), 1.0f);
	m_Compressor.Initialize(1000.0, false);
	EXPECT_EQ(1.0f, m_Compressor.GetGain());
	EXPECT_EQ(0.0f, m_Compressor.GetFollower().GetEnvelope(0));
	m_Compressor.UpdateOutputs();
	EXPECT_EQ(0.0f, m_Compressor.GetOutputParamsValues().GetValue(0));
}
