/*
 * Checks how the plug shows the product's parameters to a host and how their values move. GetInfo
 * and ValueNames read parameter info and value strings. A parameter adapter clamps what it is
 * given and posts begin, value and end events on the process event bus only inside a capture. A
 * host change fires the matching adapter's listeners. A switch is stored as the step it is played
 * as, whether the host, an adapter or a restored state sets it. Tests that build a CProbeProduct
 * before the host see the probe's parameters (Bypass, P0 to P2, OUT:O0 and OUT:O1); the others see
 * the equalizer's named parameters.
 */
#include "TestHost.h"

#include "StandIn/AudioUnit/AUEventBus.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{
using namespace PellixTest;

// One GetParameterInfo answer, with the CF name copied out so the handle can be released straight
// away.
struct SInfo
{
	OSStatus status;
	AudioUnitParameterInfo info;
	std::string cfName;
};

// Copies the CF name into cfName, then releases the handle, so no caller has to balance it; the
// scope is global unless one is given.
SInfo GetInfo(CTestHost& host, uint32_t id, uint32_t scope = kScopeGlobal)
{
	SInfo result{};
	result.status = host.Plug().GetParameterInfo(scope, id, result.info);
	result.cfName = CFStringGetUTF8(result.info.m_CFName);
	CFRelease(result.info.m_CFName);
	return result;
}

// The flags every parameter reports; the first test expects one more bit on top while the probe
// has output parameters, and the third test, with none, expects exactly this set.
const uint32_t kNamedWritable = 0x80000000u | 0x40000000u | 0x02000000u | 0x08000010u;

TEST(AUPlugParameters, NumbersBypassThenFilterInputsThenPrefixedOutputs)
{
	CProbeProduct product;
	CTestHost host;
	// P1 (id 2) is left out here; ids run Bypass 0, inputs 1 to 3, then outputs 4 and 5 with the
	// "OUT:" prefix in both name fields.
	const struct
	{
		uint32_t id;
		const char* name;
		float min, max, def;
		uint32_t unit;
	} cases[] = {{0, "Bypass", 0.0f, 1.0f, 0.0f, kParameterUnitIndexed},
	             {1, "P0", 0.0f, 10.0f, 0.0f, kParameterUnitGeneric},
	             {3, "P2", 0.0f, 10.0f, 4.0f, kParameterUnitGeneric},
	             {4, "OUT:O0", 0.0f, 1.0f, 0.0f, kParameterUnitGeneric},
	             {5, "OUT:O1", 0.0f, 1.0f, 0.0f, kParameterUnitGeneric}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const SInfo got = GetInfo(host, c.id);
		ASSERT_EQ(got.status, kStatusNoError);
		EXPECT_EQ(got.cfName, c.name);
		EXPECT_STREQ(got.info.m_Name, c.name);
		EXPECT_EQ(got.info.m_Flags, kNamedWritable | 0x20000000u);
		EXPECT_EQ(got.info.m_MinValue, c.min);
		EXPECT_EQ(got.info.m_MaxValue, c.max);
		EXPECT_EQ(got.info.m_DefaultValue, c.def);
		EXPECT_EQ(got.info.m_Unit, c.unit);
		// A fresh instance holds each parameter at its default.
		EXPECT_FLOAT_EQ(host.Param(c.id), c.def);
	}
	// Id 6 is one past the last output, and a valid id asked for in input scope is refused as
	// well.
	EXPECT_EQ(GetInfo(host, 6).status, kStatusInvalidParameter);
	EXPECT_EQ(GetInfo(host, 1, kScopeInput).status, kStatusInvalidParameter);
}

// The value names of an indexed parameter joined by '/'; "refused" when the property is refused.
std::string ValueNames(CTestHost& host, uint32_t id)
{
	uint32_t size = 0;
	bool writable = true;
	// The info comes from the plug directly but the value through AudioUnitGetProperty, so that a
	// disagreement between the two shows as "refused by one call only" rather than passing.
	const OSStatus infoStatus = host.Plug().GetPropertyInfo(kPropertyParameterValueStrings, kScopeGlobal, id, size, writable);
	CFArrayHandle names = nullptr;
	if (AudioUnitGetProperty(host.Unit(), kPropertyParameterValueStrings, kScopeGlobal, id, &names, &size) !=
	    kStatusNoError)
		return infoStatus == kStatusInvalidProperty ? "refused" : "refused by one call only";
	EXPECT_EQ(infoStatus, kStatusNoError);
	// The value is an array handle, so its size is one pointer, and the host may not write it.
	EXPECT_EQ(size, sizeof names);
	EXPECT_FALSE(writable);
	std::string joined;
	// Joins the entries with '/', so two labels give "Off/On".
	for (long i = 0; i < CFArrayGetCount(names); ++i)
		joined += (i > 0 ? "/" : "") +
		          std::string(CFStringGetUTF8(static_cast<CFStringHandle>(const_cast<void*>(CFArrayGetValueAtIndex(names, i)))));
	CFRelease(names);
	return joined;
}

TEST(AUPlugParameters, UnitsAndSwitchLabelsComeFromTheProductsDescriptions)
{
	CTestHost host;
	const struct
	{
		const char* name;
		uint32_t unit;
		const char* unitName;
		const char* values;
	} cases[] = {{"Bypass", kParameterUnitIndexed, "Off/On", "Off/On"},
	             {"Gain 1 (M)", kParameterUnitDecibels, "dB", "refused"},
	             {"Freq 1 (S)", kParameterUnitHertz, "Hz", "refused"},
	             {"Bandwidth 1 (M)", kParameterUnitOctaves, "Oct", "refused"},
	             {"Non Linear", kParameterUnitPercent, "%", "refused"},
	             {"Low Cut (M)", kParameterUnitIndexed, "Shelf/Cut", "Shelf/Cut"},
	             {"Clip Reset", kParameterUnitGeneric, nullptr, "refused"},
	             {"OUT:Peak (M)", kParameterUnitDecibels, "dB", "refused"},
	             {"OUT:Clip (M)", kParameterUnitBoolean, nullptr, "refused"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const int id = host.FindParam(c.name);
		ASSERT_GE(id, 0);
		const SInfo got = GetInfo(host, static_cast<uint32_t>(id));
		EXPECT_EQ(got.info.m_Unit, c.unit);
		// A parameter with no unit label has a null unit name, not an empty string.
		if (c.unitName == nullptr)
			EXPECT_EQ(got.info.m_UnitName, nullptr);
		else
			EXPECT_STREQ(CFStringGetUTF8(got.info.m_UnitName), c.unitName);
		EXPECT_EQ(ValueNames(host, static_cast<uint32_t>(id)), c.values);
	}
	// An id far past the end is refused by both calls.
	EXPECT_EQ(ValueNames(host, 4000), "refused");
}

TEST(AUPlugParameters, NoParameterIsMetaWithoutOutputsAndLongNamesAreCutOnlyInTheCField)
{
	SProbeConfig config;
	// Without outputs the extra flag bit goes, and id 4, an output when there are two, no longer
	// exists.
	config.outputParams = 0;
	// 2-byte characters, so that the cut falls inside one unless it keeps to character boundaries.
	config.longNameSuffix =
	    " \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
	    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
	    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
	CProbeProduct product(config);
	CTestHost host;
	const SInfo got = GetInfo(host, 1);
	ASSERT_EQ(got.status, kStatusNoError);
	EXPECT_EQ(got.info.m_Flags, kNamedWritable);
	EXPECT_EQ(got.cfName, "P0" + config.longNameSuffix);
	// The C name must stop short of its fixed array, be a prefix of the full CF name and end on a
	// character boundary, while the CF name keeps the whole suffix.
	const size_t cut = std::strlen(got.info.m_Name);
	EXPECT_LT(cut, sizeof got.info.m_Name);
	EXPECT_EQ(got.cfName.compare(0, cut, got.info.m_Name), 0);
	EXPECT_TRUE(StandIn::CoreFoundation::IsValidUTF8(got.info.m_Name, cut));
	EXPECT_EQ(GetInfo(host, 4).status, kStatusInvalidParameter);
}

// Records the letter picked by the event type modulo 3, with the parameter id, giving log entries
// such as "B2".
void RecordEvent(void* context, const AudioUnitEvent& event)
{
	static const char* const kinds[] = {"V", "B", "E"};
	static_cast<CEventRecorder*>(context)->Record(kinds[event.m_EventType % 3],
	                                              event.m_Parameter.m_ParameterId);
}

// Subscribes a recorder to the process-wide event bus for as long as it lives; the token
// unsubscribes it on destruction, so later events never reach a recorder that is gone.
class CBusRecorder
{
public:
	CBusRecorder()
	    : m_Token(StandIn::AudioUnit::CAUEventBus::GetProcessBus().Subscribe(&RecordEvent, &m_Events))
	{
	}
	~CBusRecorder() { StandIn::AudioUnit::CAUEventBus::GetProcessBus().Unsubscribe(m_Token); }
	CEventRecorder m_Events;

private:
	uint64_t m_Token;
};

TEST(AUPlugParameters, AdapterLimitsValuesAndTellsTheHostOnlyInsideAGesture)
{
	CProbeProduct product;
	CTestHost host;
	// Input adapter 2 is host parameter 2 (P1, range 0 to 10, default 2).
	PellixExt::AUPlugin::CAUParamAdapter& adapter = host.Plug().GetInputAdapters().GetAdapter(2);
	CBusRecorder bus;
	CEventRecorder own;
	CFunctionCommand started([&own] { own.Record("S"); });
	CFunctionCommand ended([&own] { own.Record("E"); });
	adapter.GetCaptureStartedEvent().AddListener(started);
	adapter.GetCaptureEndedEvent().AddListener(ended);

	// Values outside 0 to 10 are clamped to the nearer end: 11 gives 10 and -3 gives 0.
	const struct
	{
		float asked;
		float stored;
	} cases[] = {
	    {5.0f, 5.0f}, {11.0f, 10.0f}, {-3.0f, 0.0f},
	    // Not a number, and not finite: the default (2), never an end of the range.
	    {std::numeric_limits<float>::quiet_NaN(), 2.0f}, {std::numeric_limits<float>::infinity(), 2.0f},
	    {-std::numeric_limits<float>::infinity(), 2.0f}};
	for (const auto& c : cases)
	{
		adapter.SetValue(c.asked);
		EXPECT_EQ(host.Param(2), c.stored);
		EXPECT_EQ(adapter.GetValue(), c.stored);
	}
	// Every SetValue above changed the value, yet none was announced, because no capture was open.
	EXPECT_EQ(bus.m_Events.TakeLog(), "") << "no events outside a gesture";

	// A stop with no capture open does nothing, and a second start or stop does not repeat its
	// event, so each side fires once.
	adapter.StopCapture();
	adapter.StartCapture();
	adapter.StartCapture();
	adapter.SetValue(6.0f);
	adapter.SetHostNotification(false);
	// With host notification off, this change sends no value event; the one at 6 is the only V in
	// the log.
	adapter.SetValue(7.0f);
	adapter.SetHostNotification(true);
	adapter.StopCapture();
	adapter.StopCapture();
	EXPECT_EQ(bus.m_Events.TakeLog(), "B2, V2, E2");
	EXPECT_EQ(own.TakeLog(), "S, E");
	// The listeners are removed before the commands they point to go out of scope.
	adapter.GetCaptureStartedEvent().RemoveListener(&started);
	adapter.GetCaptureEndedEvent().RemoveListener(&ended);
}

TEST(AUPlugParameters, HostChangeAnnouncesTheAdapterAndOnlyInputsMarkParametersChanged)
{
	CProbeProduct product;
	CTestHost host;
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	// One tick hands over whatever is pending and the result is discarded, so the counts below
	// start from nothing.
	host.Tick();
	host.Probe().TakePushedValues();
	CEventRecorder changes;
	CFunctionCommand bypass([&changes] { changes.Record("bypass"); });
	CFunctionCommand output([&changes] { changes.Record("O1"); });
	host.Plug().GetInputAdapters().GetAdapter(0).GetValueChangedEvent().AddListener(bypass);
	host.Plug().GetOutputAdapters().GetAdapter(1).GetValueChangedEvent().AddListener(output);

	// Id 5 is output 1, so it fires output adapter 1's listener, but an output is never pushed to
	// the filter on the next tick.
	EXPECT_EQ(host.SetParam(5, 0.5f), kStatusNoError);
	EXPECT_EQ(changes.TakeLog(), "O1");
	host.Tick();
	EXPECT_TRUE(host.Probe().TakePushedValues().empty());
	EXPECT_EQ(host.SetParam(0, 1.0f), kStatusNoError);
	// An unknown id is refused before any listener runs.
	EXPECT_EQ(host.SetParam(99, 1.0f), kStatusInvalidParameter);
	EXPECT_EQ(changes.TakeLog(), "bypass");
	host.Tick();
	EXPECT_EQ(host.Probe().TakePushedValues().size(), 1u);

	host.Plug().GetInputAdapters().GetAdapter(0).GetValueChangedEvent().RemoveListener(&bypass);
	host.Plug().GetOutputAdapters().GetAdapter(1).GetValueChangedEvent().RemoveListener(&output);
}

// The text of host parameter `id` at the value it holds, through its description's converter.
std::string ShownText(CTestHost& host, uint32_t id)
{
	// Host ids index the input parameter infos directly, with Bypass at 0.
	const Pellix::DataModel::Objects::IConstParamInfo& info =
	    host.Plug().GetInternals().GetHostInputParamsInfo().GetAt(static_cast<int>(id));
	char* text = nullptr;
	info.GetValueToText()->ToText(text, host.Param(id));
	// The converter hands back a buffer that this function then owns and frees; a null result
	// reads as "".
	const std::unique_ptr<char[]> owned(text);
	return text != nullptr ? text : "";
}

// A switch is stored as the step the equalizer plays it as, wherever its value comes from, so that
// its text (and whatever draws it) agrees with what is heard: at exactly 0.5 every switch is off but
// "Limiter", which is on from 0.5. Other parameters keep the value as it is.
TEST(AUPlugParameters, ASwitchIsHeldToTheStepItIsPlayedAsWhereverItsValueComesFrom)
{
	const struct
	{
		const char* name;
		float value;
		float held;
		const char* text;
	} cases[] = {
	    {"Low Cut (M)", 0.5f, 0.0f, "Shelf"},
	    {"High Cut (S)", 0.5f, 0.0f, "Shelf"},
	    {"Limiter", 0.5f, 1.0f, "On"},
	    {"Limiter", 0.49f, 0.0f, "Off"},
	    {"Bypass", 0.5f, 0.0f, "Off"},
	    {"Oversample", 0.51f, 1.0f, "On"},
	    {"Band 3 Active (S)", 0.5f, 0.0f, "Off"},
	    {"Low Active (M)", 0.7f, 1.0f, "On"},
	    {"Gain 1 (M)", 0.5f, 0.5f, nullptr},
	    {"Clip Reset", 0.5f, 0.5f, nullptr},
	};
	// The three ways a value reaches the instance, run for every case on a fresh host.
	enum EPath
	{
		kHost,
		kAdapter,
		kState
	};
	const char* const paths[] = {"the host", "the adapter", "a state"};
	// A state of another instance, in which each case writes its value.
	std::string saved;
	{
		// A separate instance supplies the saved document, so the states restored below never
		// carry the host's own earlier edits.
		CTestHost source;
		CFDictionaryHandle state = source.SaveState();
		ASSERT_NE(state, nullptr);
		StandIn::CoreFoundation::CCFString key("NRV_PluginState");
		CFDataHandle data = CFAsData(CFDictionaryGetValue(state, &key));
		ASSERT_NE(data, nullptr);
		saved.assign(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
		             static_cast<size_t>(CFDataGetLength(data)));
		CFRelease(state);
	}
	for (EPath path : {kHost, kAdapter, kState})
	{
		CTestHost host;
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::string(paths[path]) + ": " + c.name + " at " + std::to_string(c.value));
			const int id = host.FindParam(c.name);
			ASSERT_GE(id, 0);
			if (path == kHost)
				EXPECT_EQ(host.SetParam(static_cast<uint32_t>(id), c.value), kStatusNoError);
			else if (path == kAdapter)
				host.Plug().GetInputAdapters().GetAdapter(id).SetValue(c.value);
			else
			{
				std::string text = saved;
				// Bypass is stored as <bypass> and input id N as <param(N-1)>, so id 3 is
				// <param2>.
				const std::string element = id == 0 ? "bypass" : "param" + std::to_string(id - 1);
				const size_t begin = text.find("<" + element + ">");
				const size_t end = text.find("</" + element + ">", begin);
				ASSERT_NE(end, std::string::npos) << text;
				// Skips the '<' and '>' around the element name; the text in between becomes
				// std::to_string of the value, "0.500000" for 0.5.
				const size_t from = begin + element.size() + 2;
				text.replace(from, end - from, std::to_string(c.value));
				// The host's own state keeps every other entry, and only the plugin document is
				// swapped for the edited one.
				CFDictionaryHandle state = host.SaveState();
				ASSERT_NE(state, nullptr);
				StandIn::CoreFoundation::CCFString key("NRV_PluginState");
				CFDataHandle changed = CFDataCreate(reinterpret_cast<const uint8_t*>(text.data()),
				                                    static_cast<long>(text.size()));
				ASSERT_TRUE(CFDictionarySetValue(state, &key, changed));
				CFRelease(changed);
				EXPECT_EQ(host.RestoreState(state), kStatusNoError);
				CFRelease(state);
			}
			// Exact comparison: a switch must hold exactly 0 or 1, and any other parameter exactly
			// what it was given.
			EXPECT_EQ(host.Param(static_cast<uint32_t>(id)), c.held);
			if (c.text != nullptr)
			{
				EXPECT_EQ(ShownText(host, static_cast<uint32_t>(id)), c.text);
			}
		}
	}
}
} // namespace
