/*
 * Checks the mid/side product against its declared parameters, its shared information objects, the
 * plug-in core's hooks, its preset, its tail and latency, and against its own parts. Those parts
 * are an encode with the centre, the stereo equalizer on mid and side, and a decode. The helpers
 * build the 66 product values from the declared defaults and shape them so every stage works.
 * Prepare sets the values both before and after Initialize, so no switch starts in a fade. Most
 * checks compare renders bit for bit, so each render gets the same preparation and the same seeded
 * noise.
 */
#include "Audio/DSP/StereoBlock.h"
#include "BandoraTestSupport.h"

#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/ProductHooks.h"
#include "PluginsFilters/CRuvoziviBandora.h"
#include "PluginsFilters/ProductDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace BandoraTest;
using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Audio::DSP::IFilter;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::CStereoBlock;
using PluginsFilters::CRuvoziviBandora;
using PluginsFilters::CStereoBandora;

namespace
{

// Index 0 is the centre and 1 to 5 are the shared stages. The mid block starts at 6 and the side
// block at 36, so each channel block is 30 wide and 1 + 5 + 30 + 30 = 66; the names test below
// checks these edges.
const int kCount = 66;
const int kMid = 6;
const int kSide = 36;

// Every default is read from the filter's own parameter descriptions, so these values follow any
// change made to them.
CParamsValues ProductDefaults(const IFilter& filter)
{
	CParamsValues values(kCount);
	for (int i = 0; i < kCount; ++i)
		values.SetValue(i, filter.GetInputParams().GetAt(i).GetDefault());
	return values;
}

// Mid and side settings that differ and keep every stage busy without switching fades.
CParamsValues ShapedValues(const IFilter& filter, float center)
{
	// The starting point is the defaults, so anything not set below stays neutral.
	CParamsValues values = ProductDefaults(filter);
	// The centre is index 0 and is the only value in front of the shared stages.
	values.SetValue(0, center);
	// Shared CBandora indices shift up by one because the centre takes index 0; 1 + kLimiter lands
	// on index 1, "Limiter".
	values.SetValue(1 + CBandora::kLimiter, 1.0f);
	values.SetValue(1 + CBandora::kNonLinear, 35.0f);
	// kMid + 0 is "Pre (M)", set to a non-zero gain so the mid pre stage changes the sound.
	values.SetValue(kMid + 0, 4.0f);
	// A channel index from kPre on maps to kMid + index - kPre. kPre itself lands on 6, "Pre (M)",
	// and kLowActive lands on 7, "Low Active (M)".
	values.SetValue(kMid + Band(0, 0) - CBandora::kPre, 1.0f);
	values.SetValue(kMid + Band(0, 3) - CBandora::kPre, 10.0f);
	values.SetValue(kMid + CBandora::kLowActive - CBandora::kPre, 1.0f);
	values.SetValue(kMid + CBandora::kLowGain - CBandora::kPre, -6.0f);
	// The side gets different sections from the mid (the high section with its cut, and band 4),
	// so a swap of mid and side would change the output.
	values.SetValue(kSide + CBandora::kHighActive - CBandora::kPre, 1.0f);
	values.SetValue(kSide + CBandora::kHighCut - CBandora::kPre, 1.0f);
	values.SetValue(kSide + Band(4, 0) - CBandora::kPre, 1.0f);
	values.SetValue(kSide + Band(4, 3) - CBandora::kPre, -9.0f);
	return values;
}

// Values first, so that the switches are settled before processing starts.
void Prepare(IFilter& filter, double rate, const Pellix::Containers::IConstValueVector<float>& values)
{
	filter.SetInputParamsValues(values);
	filter.Initialize(rate, false);
	// Set again after Initialize, the order a host uses, so the filter holds these values whatever
	// Initialize did with the first set.
	filter.SetInputParamsValues(values);
}

// The target must already hold at least source.size() samples. The copy writes into the existing
// storage and never resizes it, so any record that points at that storage stays valid.
void CopyInto(std::vector<float>& target, const std::vector<float>& source)
{
	std::copy(source.begin(), source.end(), target.begin());
}

} // namespace

TEST(RuvoziviBandora, ListsCenterSharedThenMidAndSideParameters)
{
	CRuvoziviBandora filter;
	const auto& params = filter.GetInputParams();
	// The names at the block edges pin the layout constants above: Pre and Post of each channel
	// sit at 6 and 35, and at 36 and 65.
	ASSERT_EQ(kCount, params.GetCount());
	const struct
	{
		int index;
		const char* name;
	} names[] = {{0, "Center"},         {1, "Limiter"},   {5, "Clip Reset"}, {6, "Pre (M)"},
	             {7, "Low Active (M)"}, {35, "Post (M)"}, {36, "Pre (S)"},   {65, "Post (S)"}};
	for (const auto& entry : names)
		EXPECT_STREQ(entry.name, params.GetAt(entry.index).GetName()) << entry.index;

	const auto& outputs = filter.GetOutputParams();
	// Outputs are listed mid first and then side, three per channel.
	ASSERT_EQ(6, outputs.GetCount());
	const char* outputNames[] = {"Compression (M)", "Peak (M)", "Clip (M)",
	                             "Compression (S)", "Peak (S)", "Clip (S)"};
	for (int i = 0; i < 6; ++i)
		EXPECT_STREQ(outputNames[i], outputs.GetAt(i).GetName());
	ASSERT_EQ(18, filter.GetOutputCurves().GetCount());
	// Curve 0 is a mid curve and curve 11 a side one, so the curve list is also ordered mid before
	// side.
	EXPECT_STREQ("Frequency Response (Gain) (M)", filter.GetOutputCurves().GetAt(0).GetName());
	EXPECT_STREQ("Low Frequency Response (S)", filter.GetOutputCurves().GetAt(11).GetName());
	EXPECT_EQ(0, filter.GetOutputStrings().GetCount());
	EXPECT_EQ(0, filter.GetOutputSurfaces().GetCount());
	EXPECT_EQ(6, filter.GetOutputParamsValues().GetCount());
	EXPECT_EQ(18, filter.GetOutputCurvesValues().GetCount());
	EXPECT_EQ(2, filter.GetProcessInfo().GetInputs().GetCount());
	EXPECT_EQ(2, filter.GetProcessInfo().GetOutputs().GetCount());
}

TEST(RuvoziviBandora, FilterAndProductInformationAreDistinctSharedObjects)
{
	CRuvoziviBandora filter;
	std::unique_ptr<IFilter> clone(filter.Clone());
	const auto& info = filter.GetInfo();
	// Equal addresses: a clone returns the very same information object, not a copy of it.
	EXPECT_EQ(&info, &clone->GetInfo());
	EXPECT_STREQ("Rurideza Bandora", info.GetName());
	EXPECT_STREQ("1", info.GetVersion());
	EXPECT_STREQ("Mid/Side Parametric Equalizer", info.GetComment());
	EXPECT_STRNE("", info.GetRightsNotice());

	const auto* product = PluginsFilters::GetProductInfo();
	ASSERT_NE(nullptr, product);
	EXPECT_EQ(product, PluginsFilters::GetProductInfo());
	// The product information is a separate object from the filter information, though both are
	// shared.
	EXPECT_NE(static_cast<const void*>(product), static_cast<const void*>(&info));
	EXPECT_STREQ("Norvane's Rurideza Bandora", product->GetName());
	EXPECT_STREQ("3.52", product->GetVersion());
	EXPECT_STRNE("", product->GetRightsNotice());
	EXPECT_STRNE("", product->GetComment());
}

TEST(RuvoziviBandora, ProductDefinitionIsWhatThePluginCoreFinds)
{
	EXPECT_FALSE(PluginsFilters::ProductSupportsMonoConfiguration());
	EXPECT_EQ(50.0, PluginsFilters::GetProductDefaultRefreshRate());
	// The plug-in core's hooks return the same product object and the same settings as the
	// product's own functions.
	EXPECT_EQ(PluginsFilters::GetProductInfo(), Pellix::Audio::Plugin::GetProductInfo());
	EXPECT_EQ(50.0, Pellix::Audio::Plugin::GetProductDefaultRefreshRate());
	EXPECT_FALSE(Pellix::Audio::Plugin::ProductSupportsMonoConfiguration());

	std::unique_ptr<IFilter> filter(Pellix::Audio::Plugin::CreatePluginDSP());
	ASSERT_NE(nullptr, filter);
	EXPECT_NE(nullptr, dynamic_cast<CRuvoziviBandora*>(filter.get()));
	std::unique_ptr<Pellix::Audio::Plugin::IPluginGUI> editor(Pellix::Audio::Plugin::CreatePluginGUI());
	ASSERT_NE(nullptr, editor);
	EXPECT_NE(nullptr, dynamic_cast<Pellix::Audio::Plugin::CAudioPluginSkinGUI*>(editor.get()));
	// Opened with no parent, the editor reports failure.
	EXPECT_FALSE(editor->Open(nullptr));
}

TEST(RuvoziviBandora, EachFilterOwnsAFlatPresetOfEveryDefault)
{
	CRuvoziviBandora first;
	CRuvoziviBandora second;
	// Each instance has its own preset list, so changing one instance's presets cannot reach
	// another.
	EXPECT_NE(&first.GetLegacyPresets(), &second.GetLegacyPresets());
	for (CRuvoziviBandora* filter : {&first, &second})
	{
		Pellix::Audio::DSP::ILegacyPresets& presets = filter->GetLegacyPresets();
		ASSERT_EQ(1, presets.GetCount());
		const Pellix::Audio::DSP::ILegacyPreset& flat = *presets.GetPreset(0);
		EXPECT_EQ(0, flat.GetNumber());
		EXPECT_STREQ("Flat", flat.GetName());
		EXPECT_STREQ("", flat.GetDescription());
		ASSERT_EQ(kCount, flat.GetValues().GetCount());
		// The centre's default is 0, which the flat preset carries.
		EXPECT_EQ(0.0f, flat.GetValues().GetValue(0));
		for (int i = 0; i < kCount; ++i)
			EXPECT_EQ(filter->GetInputParams().GetAt(i).GetDefault(), flat.GetValues().GetValue(i)) << i;
	}
}

TEST(RuvoziviBandora, ApplyingFlatGivesBackEveryDefault)
{
	const double rate = 44100.0;
	const int frames = 256;
	CRuvoziviBandora changed;
	CRuvoziviBandora fresh;
	Prepare(changed, rate, ShapedValues(changed, 40.0f));
	// The flat preset's values go through the same Prepare as any other set, after a shaped set.
	Prepare(changed, rate, changed.GetLegacyPresets().GetPreset(0)->GetValues());
	Prepare(fresh, rate, ProductDefaults(fresh));
	// The centre went back to its default of 0, not to the shaped value of 40.
	EXPECT_EQ(0.0f, changed.GetCenter());

	CStereoBlock a(frames);
	CStereoBlock b(frames);
	// Both blocks get the same seeded noise, so equal outputs mean equal filter state.
	for (CStereoBlock* block : {&a, &b})
	{
		CopyInto(block->m_In[0], Noise(frames, 0.7f, 3u));
		CopyInto(block->m_In[1], Noise(frames, 0.7f, 4u));
	}
	changed.Process(a.Context());
	fresh.Process(b.Context());
	// Bit-for-bit equality, so nothing left over from the shaped settings may change even one
	// sample.
	EXPECT_EQ(b.m_Out[0], a.m_Out[0]);
	EXPECT_EQ(b.m_Out[1], a.m_Out[1]);
}

TEST(RuvoziviBandora, TailIsTheLongerOfMeterAndLimiterAndThereIsNoLatency)
{
	CRuvoziviBandora filter;
	Prepare(filter, 44100.0, ProductDefaults(filter));
	// The tail equals the channel filter's own tail, which is the longest one in the chain. The
	// latency stays 0 even with the limiter on in the shaped values.
	EXPECT_EQ(242547, filter.GetTailLength());
	EXPECT_EQ(filter.GetStereoFilter().GetLeftFilter().GetTailLength(), filter.GetTailLength());
	EXPECT_EQ(0, filter.GetLatency());
	Prepare(filter, 44100.0, ShapedValues(filter, 0.0f));
	EXPECT_EQ(0, filter.GetLatency());
}

// The product against its parts: encode with the centre, the stereo equalizer on mid and side, decode.
TEST(RuvoziviBandora, ProcessingIsEncodeStereoEqualizerDecode)
{
	const double rate = 48000.0;
	const int frames = 300;
	for (float center : {0.0f, 100.0f, -100.0f, -35.0f})
	{
		SCOPED_TRACE(center);
		CRuvoziviBandora product;
		CStereoBandora stereo;
		const CParamsValues values = ShapedValues(product, center);
		Prepare(product, rate, values);
		// A view of the product values from index 1 on, 65 of them: the stereo filter's values
		// without the centre.
		const Pellix::Audio::DSP::CConstParamsValuesDeMux stereoValues(&values, 1, kCount - 1);
		Prepare(stereo, rate, stereoValues);

		CStereoBlock block(frames);
		CStereoBlock encoded(frames);
		const std::vector<float> left = Noise(frames, 0.9f, 17u);
		const std::vector<float> right = Noise(frames, 0.9f, 19u);
		CopyInto(block.m_In[0], left);
		CopyInto(block.m_In[1], right);
		// The centre as a fraction: c runs from -1 to 1 and scales the two weights a = 1 - c and b
		// = 1 + c.
		const float c = center * 0.01f;
		const float a = 1.0f - c;
		const float b = 1.0f + c;
		for (int i = 0; i < frames; ++i)
		{
			// At centre 0, a = b = 1, so mid = (L + R) / 2 and side = (R - L) / 2. At centre 100,
			// a = 0 and b = 2, so mid = R and side = -L.
			encoded.m_In[0][i] = (right[i] * b + left[i] * a) * 0.5f;
			encoded.m_In[1][i] = (right[i] * a - left[i] * b) * 0.5f;
		}
		stereo.Process(encoded.Context());
		// Decoding gives back L and R: m·a - s·b = L·(a² + b²) / 2 = L·(1 + c²), and g cancels
		// that factor. At centre 100, g = 1/2, so L = -s and R = m.
		const float g = 1.0f / (c * c + 1.0f);
		std::vector<float> expectedLeft(frames);
		std::vector<float> expectedRight(frames);
		for (int i = 0; i < frames; ++i)
		{
			const float m = encoded.m_Out[0][i];
			const float s = encoded.m_Out[1][i];
			expectedRight[i] = (s * a + m * b) * g;
			expectedLeft[i] = (m * a - s * b) * g;
		}
		product.Process(block.Context());
		// Compared bit for bit, so these expressions must use the same operations in the same
		// order as the product does.
		EXPECT_EQ(expectedLeft, block.m_Out[0]);
		EXPECT_EQ(expectedRight, block.m_Out[1]);
		// The host's input buffers are never written.
		EXPECT_EQ(left, block.m_In[0]);
		EXPECT_EQ(right, block.m_In[1]);
	}
}

TEST(RuvoziviBandora, FlatSettingsGiveTheInputBackAlsoDuringACenterRamp)
{
	const int frames = 512;
	CRuvoziviBandora filter;
	const CParamsValues flat = ProductDefaults(filter);
	Prepare(filter, 44100.0, flat);
	CDynamicParamsVariations ramp(2, kCount);
	for (int k = 0; k < kCount; ++k)
		ramp.GetVariation(0).SetValue(k, flat.GetValue(k));
	// Variation 0 sets the centre's start at -90. Variation 1 adds 0.35 per frame.
	ramp.GetVariation(0).SetValue(0, -90.0f);
	ramp.GetVariation(1).SetValue(0, 0.35f);

	CStereoBlock block(frames);
	CopyInto(block.m_In[0], Noise(frames, 1.0f, 5u));
	CopyInto(block.m_In[1], Noise(frames, 1.0f, 6u));
	filter.Process(block.Context(&ramp));
	for (int c = 0; c < 2; ++c)
		for (int i = 0; i < frames; ++i)
			ASSERT_NEAR(block.m_In[c][i], block.m_Out[c][i], 1e-6f) << "channel " << c << " sample " << i;
	// GetCenter reports the fraction. -90 becomes -0.9, and 512 frames of 0.35 add 512 × 0.0035 =
	// 1.792, giving 0.892.
	EXPECT_NEAR(-0.9f + 0.0035f * frames, filter.GetCenter(), 1e-4f);
}

// A new instance has no sound to cross-fade from: neutral settings pass the input from the first
// sample, whether the defaults come from Initialize or from the owner's first set after it (the
// host's order). Before, every stage that is off faded out over 60 ms through filters at their own
// defaults and coloured the start of every render.
TEST(RuvoziviBandora, AFreshInstanceWithNeutralSettingsPassesTheInputFromTheFirstSample)
{
	// 4096 frames at 48 kHz are about 85 ms, longer than a 60 ms fade, so any fade would show in
	// the comparison.
	const int frames = 4096;
	for (const bool reset : {true, false})
	{
		SCOPED_TRACE(reset ? "defaults from Initialize" : "defaults as the first set after Initialize");
		CRuvoziviBandora filter;
		// With true, Initialize supplies the defaults. With false, the set on the next line
		// supplies them.
		filter.Initialize(48000.0, reset);
		if (!reset)
			filter.SetInputParamsValues(ProductDefaults(filter));
		CStereoBlock block(frames);
		CopyInto(block.m_In[0], Noise(frames, 0.5f, 7u));
		CopyInto(block.m_In[1], Noise(frames, 0.5f, 8u));
		filter.Process(block.Context());
		for (int c = 0; c < 2; ++c)
			for (int i = 0; i < frames; ++i)
				ASSERT_NEAR(block.m_In[c][i], block.m_Out[c][i], 1e-6f) << "channel " << c << " sample " << i;
	}
}

// Once audio has run, a switch fades as before.
TEST(RuvoziviBandora, SwitchesAfterTheFirstBlockStillCrossFade)
{
	CRuvoziviBandora filter;
	filter.Initialize(48000.0, true);
	CStereoBlock block(64);
	// One processed block ends the fresh state, so the set below takes the fading path.
	filter.Process(block.Context());
	CParamsValues values = ProductDefaults(filter);
	values.SetValue(1 + CBandora::kLimiter, 1.0f);
	const bool wasActive = filter.GetStereoFilter().GetLeftFilter().GetLimiterBypass().IsActive();
	filter.SetInputParamsValues(values);
	const auto& limiter = filter.GetStereoFilter().GetLeftFilter().GetLimiterBypass();
	// The switch flips at once and starts a fade instead of jumping.
	EXPECT_NE(wasActive, limiter.IsActive());
	EXPECT_TRUE(limiter.IsFading());
}

// The rule the plug-in core holds switches by is the one the filter plays: a switch at a value
// between its steps, 0.5 above all, sounds bit for bit as the step the rule names. Every band and
// section is on and shaped and the limiter works, so that each switch's two steps sound apart.
TEST(RuvoziviBandora, EachSwitchBetweenItsStepsSoundsAsTheStepItsRuleNames)
{
	const double rate = 44100.0;
	const int frames = 512;
	CRuvoziviBandora described;
	CParamsValues base = ProductDefaults(described);
	base.SetValue(1 + CBandora::kLimiter, 1.0f);
	base.SetValue(1 + CBandora::kNonLinear, 35.0f);
	for (int first : {kMid, kSide})
	{
		// Index first is Pre of each channel block, set to 12 so the pre stage is busy.
		base.SetValue(first, 12.0f);
		for (int active : {CBandora::kLowActive, CBandora::kHighActive})
			base.SetValue(first + active - CBandora::kPre, 1.0f);
		base.SetValue(first + CBandora::kLowGain - CBandora::kPre, -6.0f);
		base.SetValue(first + CBandora::kHighGain - CBandora::kPre, 6.0f);
		for (int band = 0; band < CBandora::kBandCount; ++band)
		{
			base.SetValue(first + Band(band, 0) - CBandora::kPre, 1.0f);
			// Bands alternate between +8 and -8 so that each band's switch changes the output
			// audibly.
			base.SetValue(first + Band(band, 3) - CBandora::kPre, band % 2 == 0 ? 8.0f : -8.0f);
		}
	}
	// Each render builds and prepares a new instance, so no fade or filter state carries over from
	// the previous one. Left then right are joined so one comparison covers both channels.
	const auto render = [&](int index, float value)
	{
		CParamsValues values = base;
		values.SetValue(index, value);
		CRuvoziviBandora filter;
		Prepare(filter, rate, values);
		CStereoBlock block(frames);
		CopyInto(block.m_In[0], Noise(frames, 0.7f, 5u));
		CopyInto(block.m_In[1], Noise(frames, 0.4f, 6u));
		filter.Process(block.Context());
		std::vector<float> both = block.m_Out[0];
		both.insert(both.end(), block.m_Out[1].begin(), block.m_Out[1].end());
		return both;
	};
	int switches = 0;
	for (int index = 0; index < kCount; ++index)
	{
		const IConstParamInfo& info = described.GetInputParams().GetAt(index);
		// Only boolean parameters count as switches.
		if (info.GetType() != Pellix::DataModel::Objects::kParamTypeBoolean)
			continue;
		++switches;
		SCOPED_TRACE(info.GetName());
		// The two steps sound apart, so that the comparisons below can tell them.
		const std::vector<float> off = render(index, info.GetMin());
		const std::vector<float> on = render(index, info.GetMax());
		// Without a difference between the steps, the comparisons below would pass for any rule.
		ASSERT_NE(off, on);
		// Exactly 0.5, the value between the steps, and one value on either side of it.
		for (float value : {0.5f, 0.49f, 0.51f})
		{
			SCOPED_TRACE(value);
			// IsSwitchOn is the rule the plug-in core applies; the render must match the step that
			// rule names.
			EXPECT_EQ(render(index, value), CRuvoziviBandora::IsSwitchOn(index, value) ? on : off);
		}
	}
	// Two shared switches, plus nine in each of the mid and side blocks.
	EXPECT_EQ(switches, 2 + 2 * 9);
}
