/*
 * Unit tests for the gain filter at 48000 Hz. They cover its parameter and curve descriptions,
 * exact pass-through at 0 dB, per-sample ramps built from variation sets and the dropping of
 * malformed values, and when its frequency-response curves are marked dirty. Ramps are checked by
 * exact equality against a reference that multiplies the same float factors in the same order, so
 * the tests expect the filter to apply dB steps as linear factors.
 */
#include "Audio/DSP/Filters/MonoBlockRunner.h"

#include "Pellix/Audio/DSP/Filters/CGain.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>

using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Audio::DSP::Filters::CGain;
using Pellix::Math::FunctionsLibrary::FromdB;
using PellixTest::MakeValues;
using PellixTest::ProcessMono;
using PellixTest::SetVariations;

namespace
{
std::vector<float> RandomSamples(int count, float amplitude, unsigned seed)
{
	std::mt19937 generator(seed);
	std::uniform_real_distribution<float> distribution(-amplitude, amplitude);
	std::vector<float> samples(static_cast<size_t>(count));
	for (float& sample : samples)
		sample = distribution(generator);
	return samples;
}

bool SameBits(float a, float b)
{
	// Byte comparison, unlike ==, tells -0.0 from 0.0.
	return std::memcmp(&a, &b, sizeof(float)) == 0;
}

class GainFilter : public ::testing::Test
{
protected:
	void SetUp() override { m_Gain.Initialize(48000.0, false); }

	CGain m_Gain;
};
} // namespace

TEST_F(GainFilter, DescribesOneGainParameterAndTwoFlatCurves)
{
	ASSERT_EQ(1, m_Gain.GetInputParams().GetCount());
	const auto& gain = m_Gain.GetInputParams().GetAt(0);
	EXPECT_STREQ("Gain", gain.GetName());
	EXPECT_STREQ("dB", gain.GetUnit());
	EXPECT_EQ(-60.0f, gain.GetMin());
	EXPECT_EQ(60.0f, gain.GetMax());
	ASSERT_EQ(2, m_Gain.GetOutputCurves().GetCount());
	EXPECT_STREQ("Frequency Response (Gain)", m_Gain.GetOutputCurves().GetAt(0).GetName());
	EXPECT_STREQ("Frequency Response (Phase)", m_Gain.GetOutputCurves().GetAt(1).GetName());
	EXPECT_STREQ("Gain", m_Gain.GetInfo().GetName());
	EXPECT_EQ(1, m_Gain.GetProcessInfo().GetInputs().GetCount());
	EXPECT_EQ(1, m_Gain.GetProcessInfo().GetOutputs().GetCount());
}

TEST_F(GainFilter, ZeroDecibelsPassesEverySampleBitForBit)
{
	m_Gain.SetInputParamsValues(MakeValues({0.0f}));
	std::vector<float> input = RandomSamples(256, 4.0f, 1);
	// Edge samples follow the random ones: negative zero, the smallest subnormal and the most
	// negative finite float must each keep their exact bits.
	input.push_back(-0.0f);
	input.push_back(std::numeric_limits<float>::denorm_min());
	input.push_back(-std::numeric_limits<float>::max());
	const std::vector<float> output = ProcessMono(m_Gain, input);
	for (size_t i = 0; i < input.size(); ++i)
		ASSERT_TRUE(SameBits(input[i], output[i])) << i;
}

TEST_F(GainFilter, RampsScaleSampleIByTheRepeatedProductOfTheFactors)
{
	// Set 0 is the starting gain in dB, set 1 the per-sample change in dB and set 2 the change of
	// that change; the linear case starts at -6 dB and rises 0.04 dB per sample, reaching +6 dB
	// after 300 samples.
	struct Case
	{
		const char* name;
		std::vector<std::vector<float>> sets;
	} cases[] = {{"linear in dB", {{-6.0f}, {12.0f / 300.0f}}},
	             {"curved", {{3.0f}, {-0.01f}, {0.0002f}}},
	             {"set 0 only", {{-20.0f}}}};
	const std::vector<float> input = RandomSamples(300, 1.0f, 2);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGain gain;
		gain.Initialize(48000.0, false);
		CDynamicParamsVariations variations;
		SetVariations(variations, c.sets);
		const int sets = variations.GetCount();

		// Reference: the per-sample factors applied as a float product, in the same order.
		float g0 = FromdB(variations.GetVariation(0).GetValue(0));
		// A missing set contributes a factor of 1, so with only set 0 the gain stays constant.
		float g1 = sets >= 2 ? FromdB(variations.GetVariation(1).GetValue(0)) : 1.0f;
		const float g2 = sets >= 3 ? FromdB(variations.GetVariation(2).GetValue(0)) : 1.0f;
		const std::vector<float> output = ProcessMono(gain, input, &variations);
		for (size_t i = 0; i < input.size(); ++i)
		{
			// Sample i uses the gain before this sample's update; g1 advances before g0, so the
			// curvature already shapes the next step.
			ASSERT_EQ(input[i] * g0, output[i]) << i;
			if (sets == 3)
				g1 *= g2;
			if (sets >= 2)
				g0 *= g1;
		}
		// The next block carries on from where the ramp left off.
		EXPECT_EQ(g0, gain.GetGain());
	}
}

TEST_F(GainFilter, AValueSetWithOtherThanOneValueIsIgnored)
{
	// A second value set with two values and a third with none both leave the gain at -6 dB, about
	// 0.501.
	m_Gain.SetInputParamsValues(MakeValues({-6.0f}));
	const float expected = FromdB(-6.0f);
	m_Gain.SetInputParamsValues(MakeValues({12.0f, 1.0f}));
	m_Gain.SetInputParamsValues(MakeValues({}));
	EXPECT_EQ(expected, m_Gain.GetGain());

	CDynamicParamsVariations variations;
	// Variation sets with two values each are skipped as well, so every sample keeps the earlier
	// -6 dB gain.
	SetVariations(variations, {{12.0f, 1.0f}, {0.5f, 0.5f}});
	const std::vector<float> output = ProcessMono(m_Gain, {1.0f, 1.0f, 1.0f}, &variations);
	for (float sample : output)
		EXPECT_EQ(expected, sample);
}

TEST_F(GainFilter, ValuesBeforeTheSampleRateIsKnownAreIgnoredAndAFreshFilterIsNeutral)
{
	CGain fresh;
	// This filter was never initialized, so the -20 dB value is dropped and the gain stays 1.
	fresh.SetInputParamsValues(MakeValues({-20.0f}));
	EXPECT_EQ(1.0f, fresh.GetGain());
}

TEST_F(GainFilter, TheGainCurveIsMarkedDirtyOnlyWhenTheGainChanged)
{
	m_Gain.SetInputParamsValues(MakeValues({6.0f}));
	// Clearing the flag first shows that UpdateOutputs sets it itself, because the gain changed to
	// 6 dB; the flat phase curve at 0 stays clean.
	m_Gain.GetOutputCurvesDirty().GetAt(0).Clear();
	m_Gain.UpdateOutputs();
	EXPECT_TRUE(m_Gain.GetOutputCurvesDirty().GetAt(0).IsDirty());
	EXPECT_FLOAT_EQ(FromdB(6.0f), m_Gain.GetOutputCurvesValues().GetValue(0).Evaluate(1000.0f));
	EXPECT_EQ(0.0f, m_Gain.GetOutputCurvesValues().GetValue(1).Evaluate(1000.0f));
	EXPECT_FALSE(m_Gain.GetOutputCurvesDirty().GetAt(1).IsDirty());

	m_Gain.GetOutputCurvesDirty().GetAt(0).Clear();
	// Nothing has changed since the last update, so the cleared flag stays clear.
	m_Gain.UpdateOutputs();
	EXPECT_FALSE(m_Gain.GetOutputCurvesDirty().GetAt(0).IsDirty());
}

TEST_F(GainFilter, ClonesKeepTheGainAndPublishTheirOwnCurves)
{
	m_Gain.SetInputParamsValues(MakeValues({-12.0f}));
	// The original's flag is cleared before cloning; the clone marks its own curve dirty when
	// updated, the original stays clean, and the two curve values are distinct objects.
	m_Gain.GetOutputCurvesDirty().GetAt(0).Clear();
	std::unique_ptr<Pellix::Audio::DSP::IFilter> clone(m_Gain.Clone());
	const std::vector<float> output = ProcessMono(*clone, {0.5f});
	EXPECT_EQ(0.5f * FromdB(-12.0f), output[0]);
	clone->UpdateOutputs();
	EXPECT_TRUE(clone->GetOutputCurvesDirty().GetAt(0).IsDirty());
	EXPECT_FALSE(m_Gain.GetOutputCurvesDirty().GetAt(0).IsDirty());
	EXPECT_NE(&clone->GetOutputCurvesValues().GetValue(0), &m_Gain.GetOutputCurvesValues().GetValue(0));
}
