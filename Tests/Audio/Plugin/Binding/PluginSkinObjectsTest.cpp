/*
 * Tests CreatePluginSkinObjects, which turns a CGUIConnections into skin-model objects. It makes
 * "dsp." proxies for input and output parameters, output curves and strings, with their paused and
 * info options, and "midi." fields for each CC setting plus the last message. The fixture holds
 * every plug-in object, the MIDI controller and the preset's two "uses global" flags; Create
 * builds either all objects or only those referenced. Tests then change values on the plug-in side
 * or through the proxies, advance the manual timer, and read what the changed ("C") and
 * non-trigger ("N") listeners recorded.
 */
#include "DataModel/FactorySource.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualTimerProvider.h"
#include "Support/QueueInvoker.h"

#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/CPresetSettings.h"
#include "Pellix/Audio/Plugin/CreatePluginSkinObjects.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Audio::Plugin::CGUIConnections;
using Pellix::Audio::Plugin::CMIDIController;
using Pellix::Audio::Plugin::CPresetSettings;
using Pellix::Audio::Plugin::CreatePluginSkinObjects;
using Pellix::SkinEngine::CSkinModel;
using Pellix::SkinEngine::CSkinModelExposure;
using Pellix::SkinEngine::FindDynamicObject;
using PellixTest::CEventRecorder;
using PellixTest::CManualTimerProvider;
using PellixTest::CQueueInvoker;
using PellixTest::CScopedListener;

// The plug-in's objects held by the test; a vector over them as the plug-in core's tables show them.
template <class I, class C> class TObjects : public virtual Pellix::Containers::IVector<I>
{
public:
	// Creates count objects of C, owned by the vector and handed out through I.
	explicit TObjects(int count)
	{
		for (int i = 0; i < count; ++i)
			m_Items.emplace_back(new C());
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[index]; }
	I& GetAt(int index) override { return *m_Items[index]; }
	// Gives the concrete type so a test can set values and infos directly.
	C& operator[](int index) { return *m_Items[index]; }

private:
	std::vector<std::unique_ptr<C>> m_Items;
};

// Output curve and string sources, held by the vectors below as the factory interfaces the
// connections take.
typedef PellixTest::TFactorySource<const Pellix::Math::IFunction&, IConstCurveInfo, CCurveInfo> CCurveSource;
typedef PellixTest::TFactorySource<const char*, IConstStringInfo, CStringInfo> CStringSource;

std::string Text(const IConstParamInfo& info, float value)
{
	// The text comes back through the reference and is freed here with delete[]; a null result
	// gives an empty string.
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	std::string result(text != nullptr ? text : "");
	delete[] text;
	return result;
}

// Four inputs ("Gain" -24..24 dB at 0, a trigger at 2), two outputs, one curve and one string; five
// input CC settings, one more than there are inputs.
struct PluginSkinObjectsFixture : testing::Test
{
	PluginSkinObjectsFixture() : inputs(4), outputs(2), curves(1), strings(1), midi(5, 2)
	{
		CParamInfo& gain = inputs[0].GetParamInfo();
		// The name and unit carry into the MIDI fields: "Gain CC", and "Gain min" with unit dB and
		// range -24 to 24.
		gain.SetName("Gain");
		gain.SetUnit("dB");
		gain.SetMin(-24.0f);
		gain.SetMax(24.0f);
		inputs[1].GetParamInfo().SetMax(1.0f);
		// Input 2 is a trigger, so its changes skip the non-trigger listener.
		inputs[2].GetParamInfo().SetType(kParamTypeTrigger);
		inputs[2].GetParamInfo().SetMax(1.0f);
		// Named so its enabled field reads "Level Enabled".
		outputs[1].GetParamInfo().SetName("Level");
		strings[0].SetValue("x");
		connections.m_InputParams = &inputs;
		connections.m_OutputParams = &outputs;
		connections.m_OutputCurves = &curves;
		connections.m_OutputStrings = &strings;
		connections.m_MIDIController = &midi;
	}

	// Without ids, as with no referenced-id set.
	void Create(std::initializer_list<const char*> referenced = {})
	{
		CSkinModelExposure exposure;
		for (const char* id : referenced)
			exposure.AddId(id);
		// An empty list passes no exposure at all, which creates everything; any ids pass a set
		// holding only those ids.
		CreatePluginSkinObjects(&connections, &model, referenced.size() != 0 ? &exposure : nullptr, &changed,
		                        &nonTrigger, &preset);
	}
	bool Has(const char* id) { return model.GetObjects().Find(id) != nullptr; }
	template <class I> I& Get(const char* id)
	{
		I* object = FindDynamicObject<I>(model.GetObjects(), id, false);
		EXPECT_NE(object, nullptr) << id;
		return *object;
	}

	TObjects<ICaptureParam, CCaptureParam> inputs;
	TObjects<IConstCaptureParam, CCaptureParam> outputs;
	TObjects<TIConstCaptureObjectFactory<const Pellix::Math::IFunction&, IConstCurveInfo>, CCurveSource> curves;
	TObjects<TIConstCaptureObjectFactory<const char*, IConstStringInfo>, CStringSource> strings;
	CMIDIController midi;
	// Both start true; a write through a MIDI field proxy that changes a value sets its
	// direction's flag to false.
	Pellix::Core::TValue<bool> inputUsesGlobal{true};
	Pellix::Core::TValue<bool> outputUsesGlobal{true};
	CPresetSettings preset{&midi, &inputUsesGlobal, &outputUsesGlobal, nullptr, nullptr, nullptr};
	CGUIConnections connections;
	CEventRecorder recorder;
	PellixTest::CFunctionCommand changed{recorder.Recorder("C")};
	PellixTest::CFunctionCommand nonTrigger{recorder.Recorder("N")};
	CManualTimerProvider timer;
	CQueueInvoker invoker;
	CSkinModel model{&timer, &invoker, nullptr};
};

TEST_F(PluginSkinObjectsFixture, WithoutReferencesEveryFamilyIsCreatedAndMIDILoopsStopAtTheParameters)
{
	Create();
	for (const char* id :
	     {"dsp.input0", "dsp.input3", "dsp.input3.paused", "dsp.input0.info", "dsp.input0.default", "dsp.output1",
	      "dsp.output1.paused", "dsp.output_curve0", "dsp.output_curve0.paused", "dsp.output_string0",
	      "dsp.output_string0.paused", "midi.last_message", "midi.last_message.channel", "midi.last_message.cc",
	      "midi.input3.channel", "midi.input3.enabled", "midi.output1.max"})
		EXPECT_TRUE(Has(id)) << id;
	// There are five input CC settings but only four inputs, so no field exists for index 4; the
	// min and max options of a parameter proxy are not made either.
	for (const char* id : {"dsp.input4", "dsp.input0.min", "dsp.input0.max", "midi.input4.channel", "midi.output2.cc"})
		EXPECT_FALSE(Has(id)) << id;
	// The last-message object answers IRefreshTime.
	EXPECT_NE(Pellix::SkinEngine::QueryDynamicInterface<Pellix::Core::IRefreshTime>(
	              *model.GetObjects().Find("midi.last_message")),
	          nullptr);
	EXPECT_STREQ(Get<IConstCaptureString>("dsp.output_string0").GetValue(), "x");
}

TEST_F(PluginSkinObjectsFixture, OnlyReferencedObjectsAreCreated)
{
	// Each row references one id and lists what must and must not appear. A parameter brings
	// midi.last_message but not its own paused option, an option alone brings no parameter, and a
	// MIDI field needs no dsp proxy.
	struct Case
	{
		const char* referenced;
		std::vector<const char*> present;
		std::vector<const char*> absent;
	} cases[] = {
	    {"dsp.input3", {"dsp.input3", "midi.last_message"}, {"dsp.input3.paused", "dsp.input0", "midi.last_message.cc"}},
	    {"dsp.input3.paused", {"dsp.input3.paused"}, {"dsp.input3"}},
	    {"dsp.output_curve0.x_info", {"dsp.output_curve0.x_info"}, {"dsp.output_curve0", "dsp.output_curve0.paused"}},
	    {"midi.input1.cc", {"midi.input1.cc"}, {"midi.input1.channel", "dsp.input1"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.referenced);
		// Cleared so each row starts from an empty model.
		model.Clear();
		Create({c.referenced});
		for (const char* id : c.present)
			EXPECT_TRUE(Has(id)) << id;
		for (const char* id : c.absent)
			EXPECT_FALSE(Has(id)) << id;
	}
}

TEST_F(PluginSkinObjectsFixture, AProxyReferencedOnlyByItsPausedOptionLivesAndObeysIt)
{
	// Only the paused option is referenced, yet the proxy behind it is made and follows it.
	Create({"dsp.input3.paused"});
	ICaptureParam& paused = Get<ICaptureParam>("dsp.input3.paused");
	paused.SetValue(1.0f);
	inputs[3].SetValue(0.0f);
	inputs[3].GetParamInfo().SetMax(1.0f);
	inputs[3].SetValue(1.0f);
	// While paused, even an advance of 100 delivers nothing; once unpaused, the next 50 delivers
	// the held change to both listeners.
	timer.Advance(100);
	EXPECT_EQ(recorder.TakeLog(), "") << "paused: the change waits";
	paused.SetValue(0.0f);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "C, N");
}

TEST_F(PluginSkinObjectsFixture, ListenersFollowTheirObjectsAndTriggersSkipTheNonTriggerListener)
{
	Create({"dsp.input1", "dsp.input2", "dsp.output0", "midi.input0.channel", "midi.output1.cc", "midi.input2.cc"});
	inputs[1].SetValue(1.0f);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "C, N");
	// Input 2 is a trigger, so only the changed listener fires.
	inputs[2].SetValue(1.0f);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "C");
	// Output parameter changes reach neither listener.
	outputs[0].GetParamInfo().SetMax(1.0f);
	outputs[0].SetValue(1.0f);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "");

	// A write through a field's proxy is announced at once, and not again at the next tick; it gives
	// the list of its direction to the preset, unless it changed nothing.
	Get<ICaptureParam>("midi.input0.channel").SetValue(3.0f);
	EXPECT_EQ(recorder.TakeLog(), "C, N");
	// Only the input list's flag drops to false; the output list still follows the global
	// settings.
	EXPECT_FALSE(inputUsesGlobal.GetValue());
	EXPECT_TRUE(outputUsesGlobal.GetValue());
	Get<ICaptureParam>("midi.output1.cc").SetValue(7.0f);
	EXPECT_EQ(recorder.TakeLog(), "C, N");
	EXPECT_FALSE(outputUsesGlobal.GetValue());
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "");
	inputUsesGlobal.SetValue(true);
	// The channel already holds 3, so this write changes nothing and the flag set back to true
	// stays true.
	Get<ICaptureParam>("midi.input0.channel").SetValue(3.0f);
	EXPECT_TRUE(inputUsesGlobal.GetValue());
	// A change made elsewhere (a restore, the global settings followed) reaches the skin at the next
	// tick and leaves the list following the global settings.
	midi.GetInputCCSettings().GetAt(2).SetCC(9);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "C, N");
	EXPECT_TRUE(inputUsesGlobal.GetValue());
	// The midi.input2.cc proxy now reads the CC set on the controller.
	EXPECT_EQ(Get<ICaptureParam>("midi.input2.cc").GetValue(), 9.0f);
}

TEST_F(PluginSkinObjectsFixture, MIDIFieldsCarryTheirInfosAndConvertWrites)
{
	// Set before Create so the last-message channel proxy reads 1.
	midi.GetLastCCMessage().SetChannel(1);
	Create();

	ICaptureParam& cc = Get<ICaptureParam>("midi.input0.cc");
	// The field is named after its parameter and is an integer from 0 to 127 with default 65.
	EXPECT_STREQ(cc.GetInfo().GetName(), "Gain CC");
	EXPECT_EQ(cc.GetInfo().GetType(), kParamTypeInteger);
	EXPECT_EQ(cc.GetInfo().GetMin(), 0.0f);
	EXPECT_EQ(cc.GetInfo().GetMax(), 127.0f);
	EXPECT_EQ(cc.GetInfo().GetDefault(), 65.0f);
	// 64.9 is stored as 64: the fractional part is dropped, not rounded.
	cc.SetValue(64.9f);
	EXPECT_EQ(midi.GetInputCCSettings().GetAt(0).GetCC(), 64);
	EXPECT_EQ(Text(cc.GetInfo(), cc.GetValue()), "64");

	const IConstParamInfo& minimum = Get<ICaptureParam>("midi.input0.min").GetInfo();
	EXPECT_STREQ(minimum.GetName(), "Gain min");
	EXPECT_STREQ(minimum.GetUnit(), "dB");
	EXPECT_EQ(minimum.GetMin(), -24.0f);
	EXPECT_EQ(minimum.GetMax(), 24.0f);

	const IConstParamInfo& channel = Get<ICaptureParam>("midi.input1.channel").GetInfo();
	// Channels run to 16 and show as whole numbers.
	EXPECT_EQ(channel.GetMax(), 16.0f);
	EXPECT_EQ(Text(channel, 3.0f), "3");

	ICaptureParam& enabled = Get<ICaptureParam>("midi.output1.enabled");
	EXPECT_STREQ(enabled.GetInfo().GetName(), "Level Enabled");
	EXPECT_EQ(enabled.GetInfo().GetType(), kParamTypeBoolean);
	midi.GetOutputCCSettings().GetAt(1).Enable(false);
	// Starting from disabled, writing 0.5 turns the output setting on.
	enabled.SetValue(0.5f);
	EXPECT_TRUE(midi.GetOutputCCSettings().GetAt(1).IsEnabled());
	EXPECT_EQ(Text(enabled.GetInfo(), 1.0f), "On");
	EXPECT_EQ(Text(enabled.GetInfo(), 0.0f), "Off");

	IConstCaptureParam& lastChannel = Get<IConstCaptureParam>("midi.last_message.channel");
	EXPECT_EQ(lastChannel.GetValue(), 1.0f);
	// The last message's read-only channel shows two decimals and starts at 1.
	EXPECT_EQ(Text(lastChannel.GetInfo(), lastChannel.GetValue()), "1.00");
	EXPECT_EQ(lastChannel.GetInfo().GetMin(), 1.0f);
}

// The plug-in state holds the mappings: a skin that makes their fields persistent neither saves them
// nor writes a kept value or a default over them, so the lists go on following the global settings.
TEST_F(PluginSkinObjectsFixture, PersistentMIDIFieldsStayOutOfTheModelsState)
{
	Create();
	for (const char* id : {"midi.input0.channel", "midi.output1.cc", "dsp.input1"})
		ASSERT_TRUE(model.MakePersistent(id, true)) << id;
	midi.GetInputCCSettings().GetAt(0).SetChannel(2);
	midi.GetOutputCCSettings().GetAt(1).SetCC(7);
	inputs[1].SetValue(0.5f);

	CSkinModel::CState collected;
	model.CollectState(collected);
	// Only dsp.input1 is collected; the two persistent MIDI fields are left out.
	ASSERT_EQ(collected.m_Params.size(), 1u);
	EXPECT_STREQ(collected.m_Params.front().GetName().GetString(), "dsp.input1");

	// The output field is not named: it would go to its default (65), as the input parameter does.
	CSkinModel::CState kept;
	kept.m_Params.emplace_back("midi.input0.channel", 9.0f);
	// Naming the channel with 9 still leaves it at 2, and both flags stay true.
	model.ApplyState(kept);
	EXPECT_EQ(midi.GetInputCCSettings().GetAt(0).GetChannel(), 2);
	EXPECT_EQ(midi.GetOutputCCSettings().GetAt(1).GetCC(), 7);
	EXPECT_TRUE(inputUsesGlobal.GetValue());
	EXPECT_TRUE(outputUsesGlobal.GetValue());
	EXPECT_EQ(inputs[1].GetValue(), inputs[1].GetParamInfo().GetDefault());
}

TEST_F(PluginSkinObjectsFixture, AMissingVectorSkipsItsFamilyAndTheMIDIFieldsThatNeedIt)
{
	// Without input parameters, the input proxies and their MIDI fields are skipped; without
	// output curves, the curve proxies are skipped. Outputs, strings, MIDI output fields and the
	// last message are still made.
	connections.m_InputParams = nullptr;
	connections.m_OutputCurves = nullptr;
	Create();
	for (const char* id : {"dsp.input0", "midi.input0.cc", "dsp.output_curve0"})
		EXPECT_FALSE(Has(id)) << id;
	for (const char* id : {"dsp.output0", "dsp.output_string0", "midi.output0.cc", "midi.last_message"})
		EXPECT_TRUE(Has(id)) << id;
}

} // namespace
