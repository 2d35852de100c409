/*
 * Tests for the Bandora equalizer channel: its 35 input parameter descriptions against a fixed
 * table, its output parameters and nine response curves, the single "Flat" preset, product
 * information, tail and latency, and how the curve outputs and their dirty flags follow applied
 * parameter sets. Each test builds fresh channels and uses the support header's Prepare so that
 * switches are settled before UpdateOutputs reads the response. Curve index 0 is linear gain, 1 is
 * the whole response in dB, 2 and 3 are the low and high sections, and 4 to 8 are bands 1 to 5.
 */
#include "BandoraTestSupport.h"

#include "Pellix/Audio/DSP/ILegacyPresets.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Pellix/Core/IDirty.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/Objects/IParamValueToText.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/IFunction.h"

#include <gtest/gtest.h>

#include <string>

using namespace BandoraTest;
using Pellix::DataModel::Objects::IConstParamInfo;
using Pellix::Math::FunctionsLibrary::FromdB;

namespace
{

// Sample rate passed to Prepare in every test that initialises a channel.
const double kRate = 44100.0;

// Maps a null C string to "" so that missing names, units and comments compare as empty
// std::string values.
std::string Text(const char* text)
{
	return text != nullptr ? text : "";
}

// ToText hands back a new[] buffer that this helper owns and frees with delete[]; a null result
// becomes "".
std::string ValueText(const IConstParamInfo& info, float value)
{
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	std::string result = Text(text);
	delete[] text;
	return result;
}

// One expected description row. The type is compared as a plain int, and a null maxText skips the
// text check for the maximum.
struct CRow
{
	std::string name;
	int type;
	const char* unit;
	float min;
	float max;
	float value;
	// The text shown for the maximum.
	const char* maxText;
};

// Every described parameter must have an empty comment. Min, max and default are compared exactly,
// so table values must match the channel's floats bit for bit.
void ExpectRow(const CRow& row, const IConstParamInfo& info)
{
	SCOPED_TRACE(row.name);
	EXPECT_EQ(row.name, Text(info.GetName()));
	EXPECT_EQ(row.type, info.GetType());
	EXPECT_EQ(std::string(row.unit), Text(info.GetUnit()));
	EXPECT_EQ("", Text(info.GetComment()));
	EXPECT_EQ(row.min, info.GetMin());
	EXPECT_EQ(row.max, info.GetMax());
	EXPECT_EQ(row.value, info.GetDefault());
	if (row.maxText != nullptr)
	{
		EXPECT_EQ(std::string(row.maxText), ValueText(info, row.max));
	}
}

} // namespace

TEST(Bandora, InputParametersFollowTheGoldenTable)
{
	// Fourteen fixed rows; the band loop adds 5 × 4 = 20 rows and Post adds one, giving the 35
	// checked below.
	std::vector<CRow> rows = {
	    {"Limiter", 0, "", 0, 1, 0, "On"},           {"Oversample", 0, "", 0, 1, 0, "On"},
	    {"Non Linear", 2, "%", 0, 100, 0, "100"},    {"Comp-Dist", 2, "%", 0, 100, 30, "100"},
	    {"Clip Reset", 3, "", 0, 1, 0, "1"},         {"Pre", 2, "dB", -40, 40, 0, "+40.0"},
	    {"Low Active", 0, "", 0, 1, 0, "On"},        {"Low Freq", 2, "Hz", 20, 10000, 100, "10000"},
	    {"Low Gain", 2, "dB", -40, 40, 0, "+40.0"},  {"Low Cut", 0, "", 0, 1, 0, "Cut"},
	    {"High Active", 0, "", 0, 1, 0, "On"},       {"High Freq", 2, "Hz", 200, 20000, 7000, "20000"},
	    {"High Gain", 2, "dB", -40, 40, 0, "+40.0"}, {"High Cut", 0, "", 0, 1, 0, "Cut"},
	};
	// Band default frequencies double from band to band: 200, 400, 800, 1600 and 3200 Hz. The band
	// 3 checks further down rely on its 800 Hz.
	float frequency = 200.0f;
	for (int band = 1; band <= 5; ++band)
	{
		const std::string n = std::to_string(band);
		rows.push_back({"Band " + n + " Active", 0, "", 0, 1, 0, "On"});
		rows.push_back({"Freq " + n, 2, "Hz", 20, 20000, frequency, "20000"});
		rows.push_back({"Bandwidth " + n, 2, "Oct", 0.01f, 5, 1, "5.00"});
		rows.push_back({"Gain " + n, 2, "dB", -40, 40, 0, "+40.0"});
		frequency *= 2.0f;
	}
	rows.push_back({"Post", 2, "dB", -40, 40, 0, "+40.0"});

	CBandora channel;
	ASSERT_EQ(35, channel.GetInputParams().GetCount());
	ASSERT_EQ(rows.size(), 35u);
	for (int i = 0; i < 35; ++i)
		ExpectRow(rows[i], channel.GetInputParams().GetAt(i));
	// Texts for values other than the maximum: switches show "Off" or "Shelf" at 0, and a negative
	// dB value has no plus sign.
	EXPECT_EQ("Off", ValueText(channel.GetInputParams().GetAt(CBandora::kLimiter), 0.0f));
	EXPECT_EQ("Shelf", ValueText(channel.GetInputParams().GetAt(CBandora::kHighCut), 0.0f));
	EXPECT_EQ("-3.5", ValueText(channel.GetInputParams().GetAt(CBandora::kPost), -3.5f));
}

TEST(Bandora, OutputsAndCurvesAreDescribedAndSharedWhileParametersArePerInstance)
{
	CBandora first;
	CBandora second;
	// Output meters; their texts are not checked except for Clip.
	const CRow outputs[] = {{"Compression", 2, "dB", -60, 0, 0, nullptr},
	                        {"Peak", 2, "dB", -60, 0, -60, nullptr},
	                        {"Clip", 0, "", 0, 1, 0, "1"}};
	ASSERT_EQ(3, first.GetOutputParams().GetCount());
	for (int i = 0; i < 3; ++i)
		ExpectRow(outputs[i], first.GetOutputParams().GetAt(i));

	const char* names[] = {
	    "Frequency Response (Gain)", "Frequency Response (Gain dB)", "Low Frequency Response",
	    "High Frequency Response",   "Mid 1 Frequency Response",     "Mid 2 Frequency Response",
	    "Mid 3 Frequency Response",  "Mid 4 Frequency Response",     "Mid 5 Frequency Response"};
	// Descriptions, values and dirty flags must all hold one entry per curve.
	ASSERT_EQ(9, first.GetOutputCurves().GetCount());
	ASSERT_EQ(9, first.GetOutputCurvesValues().GetCount());
	ASSERT_EQ(9, first.GetOutputCurvesDirty().GetCount());
	for (int i = 0; i < 9; ++i)
	{
		const auto& curve = first.GetOutputCurves().GetAt(i);
		EXPECT_EQ(std::string(names[i]), Text(curve.GetName()));
		ExpectRow({"Frequency", 2, "Hz", 20, 22000, 20, nullptr}, curve.GetXAxisInfo());
		// Only curve 0 has a linear Y axis, so its range and default are the dB bounds converted
		// with FromdB.
		if (i == 0)
			ExpectRow({"Gain", 2, "", FromdB(-40.0f), FromdB(40.0f), FromdB(0.0f), nullptr},
			          curve.GetYAxisInfo());
		else
			ExpectRow({"Gain", 2, "dB", -40, 40, 0, nullptr}, curve.GetYAxisInfo());
	}

	// Descriptions are copies in each instance; parameter descriptions are the instance's own.
	EXPECT_NE(&first.GetInputParams().GetAt(5), &second.GetInputParams().GetAt(5));
	// Curve names read the same in both instances.
	EXPECT_EQ(Text(first.GetOutputCurves().GetAt(8).GetName()),
	          Text(second.GetOutputCurves().GetAt(8).GetName()));
	// The channel exposes no string or surface outputs.
	EXPECT_EQ(0, first.GetOutputStrings().GetCount());
	EXPECT_EQ(0, first.GetOutputSurfaces().GetCount());
}

TEST(Bandora, FlatPresetHoldsTheDefaultsInEveryInstance)
{
	CBandora first;
	CBandora second;
	for (CBandora* channel : {&first, &second})
	{
		Pellix::Audio::DSP::ILegacyPresets& presets = channel->GetLegacyPresets();
		ASSERT_EQ(1, presets.GetCount());
		const Pellix::Audio::DSP::ILegacyPreset& flat = *presets.GetPreset(0);
		EXPECT_EQ("Flat", Text(flat.GetName()));
		EXPECT_EQ("", Text(flat.GetDescription()));
		ASSERT_EQ(35, flat.GetValues().GetCount());
		for (int i = 0; i < 35; ++i)
			EXPECT_EQ(channel->GetInputParams().GetAt(i).GetDefault(), flat.GetValues().GetValue(i)) << i;
	}
	// Each instance owns its own preset list, and the preset carries the non-zero Comp-Dist
	// default of 30.
	EXPECT_NE(&first.GetLegacyPresets(), &second.GetLegacyPresets());
	EXPECT_EQ(30.0f, first.GetLegacyPresets().GetPreset(0)->GetValues().GetValue(CBandora::kCompDist));
}

TEST(Bandora, ReportsItsProductInformationTailAndNoLatency)
{
	CBandora channel;
	const auto& info = channel.GetInfo();
	EXPECT_EQ("Bandora", Text(info.GetName()));
	EXPECT_EQ("3.0", Text(info.GetVersion()));
	EXPECT_EQ("Copyright (C) Norvane. All rights reserved.", Text(info.GetRightsNotice()));
	EXPECT_EQ(std::string(Pellix::Audio::DSP::GetProductCopyright()), Text(info.GetRightsNotice()));
	EXPECT_EQ("Parametric Equalizer", Text(info.GetComment()));
	EXPECT_EQ(1, channel.GetProcessInfo().GetInputs().GetCount());
	EXPECT_EQ(1, channel.GetProcessInfo().GetOutputs().GetCount());

	// The defaults are applied before and after Initialize, so the tail is measured with every
	// switch settled.
	CParamsValues values = Defaults(channel);
	Prepare(channel, kRate, values);
	// The meter's: 1.5 s of hold and a 60 dB fall at 15 dB/s; the limiter's four half seconds are less.
	EXPECT_EQ(242547, channel.GetTailLength());
	EXPECT_EQ(0, channel.GetLatency());
	// Turning oversampling on must not add latency.
	values.SetValue(CBandora::kOversample, 1.0f);
	channel.SetInputParamsValues(values);
	EXPECT_TRUE(channel.IsOversampling());
	EXPECT_EQ(0, channel.GetLatency());
}

namespace
{

// Applies values and publishes the outputs, as the plug-in core does when they are due.
void ApplyAndUpdate(CBandora& channel, const CParamsValues& values)
{
	channel.SetInputParamsValues(values);
	channel.UpdateOutputs();
}

// The function currently published for curve index, read after UpdateOutputs.
const Pellix::Math::IFunction& Curve(CBandora& channel, int index)
{
	return channel.GetOutputCurvesValues().GetValue(index);
}

} // namespace

TEST(Bandora, ResponseProductHoldsPrePostAndTheActiveSections)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	Prepare(channel, kRate, values);
	// With defaults only the two gains are members, so the linear curve is 1 and the dB curve 0 at
	// every frequency.
	channel.UpdateOutputs();
	EXPECT_EQ(2, channel.GetResponseProduct().GetCount());
	for (float frequency : {20.0f, 1000.0f, 20000.0f})
	{
		EXPECT_EQ(1.0f, Curve(channel, 0).Evaluate(frequency));
		EXPECT_EQ(0.0f, Curve(channel, 1).Evaluate(frequency));
	}
	EXPECT_TRUE(channel.GetOutputCurvesDirty().GetAt(0).IsDirty());
	EXPECT_TRUE(channel.GetOutputCurvesDirty().GetAt(1).IsDirty());

	// Low shelf on: it becomes member 2 and the whole response shows its gain.
	values.SetValue(CBandora::kLowActive, 1.0f);
	// Worked case: a +12 dB shelf plus +6 dB pre gives about 18 dB at 20 Hz, while at 15 kHz only
	// the 6 dB pre gain remains.
	values.SetValue(CBandora::kLowGain, 12.0f);
	values.SetValue(CBandora::kPre, 6.0f);
	ApplyAndUpdate(channel, values);
	ASSERT_EQ(3, channel.GetResponseProduct().GetCount());
	const Pellix::Math::IFunction* shelf = channel.GetResponseProduct().GetFunction(2);
	EXPECT_NEAR(18.0f, Curve(channel, 1).Evaluate(20.0f), 0.1f);
	EXPECT_NEAR(6.0f, Curve(channel, 1).Evaluate(15000.0f), 0.1f);
	EXPECT_NEAR(12.0f, Curve(channel, 2).Evaluate(20.0f), 0.1f);

	// Low cut instead: the high-pass filter takes member 2, and the low curve switches with it.
	for (int i = 0; i < 9; ++i)
		channel.GetOutputCurvesDirty().GetAt(i).Clear();
	values.SetValue(CBandora::kLowCut, 1.0f);
	values.SetValue(CBandora::kLowFreq, 1000.0f);
	ApplyAndUpdate(channel, values);
	ASSERT_EQ(3, channel.GetResponseProduct().GetCount());
	// The cut replaces the shelf object at member 2 rather than reusing it.
	EXPECT_NE(shelf, channel.GetResponseProduct().GetFunction(2));
	EXPECT_TRUE(channel.GetOutputCurvesDirty().GetAt(2).IsDirty());
	// A 1000 Hz high-pass is below -40 dB at 50 Hz and flat at 15 kHz.
	EXPECT_LT(Curve(channel, 2).Evaluate(50.0f), -40.0f);
	EXPECT_NEAR(0.0f, Curve(channel, 2).Evaluate(15000.0f), 0.05f);

	// Only band 3: pre gain, post gain and band 3; its own curve is the mid curve 3.
	values = Defaults(channel);
	values.SetValue(Band(2, 0), 1.0f);
	values.SetValue(Band(2, 3), -9.0f);
	ApplyAndUpdate(channel, values);
	ASSERT_EQ(3, channel.GetResponseProduct().GetCount());
	EXPECT_NEAR(-9.0f, Curve(channel, 6).Evaluate(800.0f), 0.01f);
	EXPECT_NEAR(-9.0f, Curve(channel, 1).Evaluate(800.0f), 0.01f);
	EXPECT_TRUE(channel.GetOutputCurvesDirty().GetAt(6).IsDirty());
}

// A second UpdateOutputs without new values must leave all flags clear. Changing band 1's gain
// from +4 to -4 must then mark only curves 0, 1 and 4.
TEST(Bandora, CurvesAreRecomputedOnlyAfterParametersWereApplied)
{
	CBandora channel;
	CParamsValues values = Defaults(channel);
	values.SetValue(Band(0, 0), 1.0f);
	values.SetValue(Band(0, 3), 4.0f);
	Prepare(channel, kRate, values);
	channel.UpdateOutputs();
	for (int i = 0; i < 9; ++i)
		channel.GetOutputCurvesDirty().GetAt(i).Clear();
	channel.UpdateOutputs();
	for (int i = 0; i < 9; ++i)
		EXPECT_FALSE(channel.GetOutputCurvesDirty().GetAt(i).IsDirty()) << i;

	values.SetValue(Band(0, 3), -4.0f);
	ApplyAndUpdate(channel, values);
	const bool expected[9] = {true, true, false, false, true, false, false, false, false};
	for (int i = 0; i < 9; ++i)
		EXPECT_EQ(expected[i], channel.GetOutputCurvesDirty().GetAt(i).IsDirty()) << i;
}
