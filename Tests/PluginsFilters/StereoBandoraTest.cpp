/*
 * Checks the stereo equalizer made of two CBandora channels. It has five shared values and then
 * one channel block for left and one for right, each described exactly as the mono channel's
 * parameter. Outputs and curves list left first, and the instance and its clone each own a flat
 * preset of the defaults. The last test feeds the same values and noise to the stereo filter and
 * to two separate channels over two blocks, one of them with a ramp. It then requires the outputs
 * to be bit for bit the same.
 */
#include "Audio/DSP/StereoBlock.h"
#include "BandoraTestSupport.h"

#include "PluginsFilters/CStereoBandora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace BandoraTest;
using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::CStereoBlock;
using PluginsFilters::CStereoBandora;

namespace
{

// 65 = 5 shared + 2 × 30. Pre (L) sits at 5, Pre (R) at 5 + 30 = 35 and Post (R) at 64.
const int kStereoCount = 65;
// Every channel parameter before Pre is shared, so kPre is the shared count and the per-channel
// block runs from kPre to the end.
const int kShared = CBandora::kPre;
const int kPerChannel = CBandora::kInputParamsCount - kShared;

// ToText hands back new[] storage that the caller frees with delete[]. A null result gives an
// empty text.
std::string TextOf(const IConstParamInfo& info, float value)
{
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	const std::string result = text != nullptr ? text : "";
	delete[] text;
	return result;
}

// Stereo values from two channels' values (the shared ones taken from left).
CParamsValues StereoValues(const CParamsValues& left, const CParamsValues& right)
{
	// Left's whole set fills indices 0 to 34: the shared values and the left block. Right's block,
	// from its own kPre, fills 35 to 64, so right's shared values are dropped.
	CParamsValues values(kStereoCount);
	for (int k = 0; k < CBandora::kInputParamsCount; ++k)
		values.SetValue(k, left.GetValue(k));
	for (int k = 0; k < kPerChannel; ++k)
		values.SetValue(kShared + kPerChannel + k, right.GetValue(kShared + k));
	return values;
}

} // namespace

TEST(StereoBandora, DoublesTheChannelParametersFromPreOnAndKeepsTheirDescriptions)
{
	CStereoBandora stereo;
	CBandora channel;
	const auto& params = stereo.GetInputParams();
	ASSERT_EQ(kStereoCount, params.GetCount());
	const char* shared[] = {"Limiter", "Oversample", "Non Linear", "Comp-Dist", "Clip Reset"};
	for (int k = 0; k < kShared; ++k)
		EXPECT_STREQ(shared[k], params.GetAt(k).GetName());
	EXPECT_STREQ("Pre (L)", params.GetAt(5).GetName());
	EXPECT_STREQ("Pre (R)", params.GetAt(35).GetName());
	EXPECT_STREQ("Post (R)", params.GetAt(64).GetName());
	EXPECT_STREQ("Band 5 Active (L)", params.GetAt(30).GetName());

	for (int k = kShared; k < CBandora::kInputParamsCount; ++k)
	{
		const IConstParamInfo& mono = channel.GetInputParams().GetAt(k);
		// Each channel index appears twice, at k for left and at k + 30 for right.
		for (int stereoIndex : {k, k + kPerChannel})
		{
			SCOPED_TRACE(stereoIndex);
			const IConstParamInfo& info = params.GetAt(stereoIndex);
			EXPECT_EQ(mono.GetType(), info.GetType());
			EXPECT_STREQ(mono.GetUnit(), info.GetUnit());
			EXPECT_EQ(mono.GetMin(), info.GetMin());
			EXPECT_EQ(mono.GetMax(), info.GetMax());
			EXPECT_EQ(mono.GetDefault(), info.GetDefault());
			// The text shown for the top value must match too, so the value-to-text conversion is
			// the mono one.
			EXPECT_EQ(TextOf(mono, mono.GetMax()), TextOf(info, mono.GetMax()));
		}
	}
}

TEST(StereoBandora, PublishesBothChannelsOutputsAndCurvesLeftFirst)
{
	CStereoBandora stereo;
	const auto& outputs = stereo.GetOutputParams();
	ASSERT_EQ(6, outputs.GetCount());
	const char* names[] = {"Compression (L)", "Peak (L)", "Clip (L)",
	                       "Compression (R)", "Peak (R)", "Clip (R)"};
	for (int i = 0; i < 6; ++i)
		EXPECT_STREQ(names[i], outputs.GetAt(i).GetName());
	// Nine curves per channel. Index 17 is the last right curve.
	ASSERT_EQ(18, stereo.GetOutputCurves().GetCount());
	EXPECT_STREQ("Frequency Response (Gain) (L)", stereo.GetOutputCurves().GetAt(0).GetName());
	EXPECT_STREQ("Mid 5 Frequency Response (R)", stereo.GetOutputCurves().GetAt(17).GetName());
	EXPECT_EQ(18, stereo.GetOutputCurvesValues().GetCount());
	// The dirty flags are sized like the curve values, one per curve.
	EXPECT_EQ(18, stereo.GetOutputCurvesDirty().GetCount());
	EXPECT_EQ(0, stereo.GetOutputStrings().GetCount());
	EXPECT_EQ(0, stereo.GetOutputSurfaces().GetCount());
	EXPECT_EQ(2, stereo.GetProcessInfo().GetInputs().GetCount());
	EXPECT_EQ(2, stereo.GetProcessInfo().GetOutputs().GetCount());
	EXPECT_STREQ("Stereo Bandora", stereo.GetInfo().GetName());
	EXPECT_STREQ("3.0", stereo.GetInfo().GetVersion());
	EXPECT_STREQ("Stereo Parametric Equalizer", stereo.GetInfo().GetComment());
}

TEST(StereoBandora, FlatPresetHoldsEveryDefaultAndEachFilterOwnsItsPresets)
{
	CStereoBandora stereo;
	std::unique_ptr<Pellix::Audio::DSP::IFilter> clone(stereo.Clone());
	Pellix::Audio::DSP::ILegacyPresets& presets = stereo.GetLegacyPresets();
	ASSERT_EQ(1, presets.GetCount());
	// The clone owns its own list, not the original's.
	EXPECT_NE(&presets, &clone->GetLegacyPresets());
	for (Pellix::Audio::DSP::ILegacyPresets* list : {&presets, &clone->GetLegacyPresets()})
	{
		const Pellix::Audio::DSP::ILegacyPreset& flat = *list->GetPreset(0);
		EXPECT_EQ(0, flat.GetNumber());
		EXPECT_STREQ("Flat", flat.GetName());
		EXPECT_STREQ("", flat.GetDescription());
		ASSERT_EQ(kStereoCount, flat.GetValues().GetCount());
		for (int i = 0; i < kStereoCount; ++i)
			EXPECT_EQ(stereo.GetInputParams().GetAt(i).GetDefault(), flat.GetValues().GetValue(i)) << i;
	}
}

TEST(StereoBandora, StereoRunEqualsTwoIndependentChannels)
{
	const double rate = 48000.0;
	const int frames = 512;
	CBandora reference;
	CParamsValues left = Defaults(reference);
	CParamsValues right = Defaults(reference);
	left.SetValue(CBandora::kNonLinear, 40.0f);
	left.SetValue(CBandora::kPre, 6.0f);
	left.SetValue(Band(1, 0), 1.0f);
	left.SetValue(Band(1, 3), 9.0f);
	left.SetValue(CBandora::kLowActive, 1.0f);
	// Right also sets Non Linear to 40 because shared values come from left only; otherwise the
	// two mono channels would not match the stereo run.
	right.SetValue(CBandora::kNonLinear, 40.0f);
	right.SetValue(CBandora::kHighActive, 1.0f);
	right.SetValue(CBandora::kHighCut, 1.0f);
	right.SetValue(Band(3, 0), 1.0f);
	right.SetValue(Band(3, 3), -12.0f);
	right.SetValue(CBandora::kPost, -3.0f);

	CStereoBandora stereo;
	const CParamsValues values = StereoValues(left, right);
	stereo.SetInputParamsValues(values);
	stereo.Initialize(rate, false);
	stereo.SetInputParamsValues(values);
	CBandora leftChannel;
	CBandora rightChannel;
	Prepare(leftChannel, rate, left);
	Prepare(rightChannel, rate, right);

	// The second block ramps the left post gain only.
	CDynamicParamsVariations ramp(2, kStereoCount);
	CDynamicParamsVariations leftRamp(2, CBandora::kInputParamsCount);
	// Right needs only its values, since the ramp leaves every right parameter still.
	CDynamicParamsVariations rightRamp(1, CBandora::kInputParamsCount);
	for (int k = 0; k < kStereoCount; ++k)
		ramp.GetVariation(0).SetValue(k, values.GetValue(k));
	for (int k = 0; k < CBandora::kInputParamsCount; ++k)
	{
		leftRamp.GetVariation(0).SetValue(k, left.GetValue(k));
		rightRamp.GetVariation(0).SetValue(k, right.GetValue(k));
	}
	ramp.GetVariation(1).SetValue(CBandora::kPost, -0.01f);
	leftRamp.GetVariation(1).SetValue(CBandora::kPost, -0.01f);

	CStereoBlock block(frames);
	// The second pass continues from the first pass's state, so the filters' history must match
	// too, not just one block.
	for (int pass = 0; pass < 2; ++pass)
	{
		SCOPED_TRACE(pass);
		// Copied into place: the stream records point at the vectors' storage.
		const std::vector<float> leftIn = Noise(frames, 0.8f, 11u + pass);
		const std::vector<float> rightIn = Noise(frames, 0.8f, 23u + pass);
		std::copy(leftIn.begin(), leftIn.end(), block.m_In[0].begin());
		std::copy(rightIn.begin(), rightIn.end(), block.m_In[1].begin());
		std::vector<float> expectedLeft(frames);
		std::vector<float> expectedRight(frames);
		RunMono(leftChannel, block.m_In[0].data(), expectedLeft.data(), frames,
		        pass == 1 ? &leftRamp : nullptr);
		RunMono(rightChannel, block.m_In[1].data(), expectedRight.data(), frames,
		        pass == 1 ? &rightRamp : nullptr);
		// The stereo run gets the same noise in place and, on the second pass, the matching ramp.
		stereo.Process(block.Context(pass == 1 ? &ramp : nullptr));
		EXPECT_EQ(expectedLeft, block.m_Out[0]);
		EXPECT_EQ(expectedRight, block.m_Out[1]);
	}
}
