/*
 * Tests saving and restoring an instance's state through the test host, where a saved dictionary
 * holds base parameters plus a text record under the "NRV_PluginState" key. The tests check
 * several things: a customised instance round-trips byte for byte; damaged records are refused
 * with no side effects; a state without the record restores only base parameters; stored values
 * that are not finite numbers fall back while finite ones are clamped. Helpers read back what the
 * tests compare: every parameter, the record text, or a "moment" per save. A threaded test saves
 * while another thread restores states or applies presets, checking that every save matches one
 * known preset.
 */
#include "StateRecord.h"
#include "TestHost.h"

#include "Pellix/Audio/Plugin/CMIDIController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace
{
using namespace PellixTest;

// Reads every global parameter in id order, so two instances compare element by element; the count
// comes from the instance's own globals.
std::vector<float> AllParams(CTestHost& host)
{
	std::vector<float> values;
	const uint32_t count = host.Plug().Globals().GetNumberOfParameters();
	for (uint32_t id = 0; id < count; ++id)
		values.push_back(host.Param(id));
	return values;
}

// Returns the record stored under the "NRV_PluginState" key; GetStateText treats a null result as
// no record.
CFDataHandle GetStateData(CFDictionaryHandle state)
{
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");
	return CFAsData(CFDictionaryGetValue(state, &key));
}

// Copies the record's bytes exactly, including a trailing NUL, so saves compare byte for byte; no
// record gives an empty string.
std::string GetStateText(CFDictionaryHandle state)
{
	CFDataHandle data = GetStateData(state);
	if (data == nullptr)
		return "";
	return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
	                   static_cast<size_t>(CFDataGetLength(data)));
}

// The product's instance with some parameters and MIDI settings away from their defaults.
void Customise(CTestHost& host)
{
	host.SetParam(0, 1.0f);
	host.SetParam(1, 25.0f);
	host.SetParam(static_cast<uint32_t>(host.FindParam("Gain 1 (M)")), 6.5f);
	host.SetParam(static_cast<uint32_t>(host.FindParam("Freq 2 (S)")), 1234.0f);
	Pellix::Audio::Plugin::CAudioPluginInternals& internals = host.Plug().GetInternals();
	// Turning off the default MIDI input gives the record a non-default flag; other tests expect
	// it to stay true on targets the record never reached.
	internals.GetMIDIInputUseDefault().SetValue(false);
	// CC slot 2 gets channel 5 and CC 21, the values the round-trip test reads back.
	Pellix::Audio::Plugin::IMIDICCSetting& setting =
	    internals.GetMIDIController().GetInputCCSettings().GetAt(2);
	setting.SetChannel(5);
	setting.SetCC(21);
	setting.Enable(true);
}

TEST(AUPlugState, RestoredStateMatchesTheSavedOneAndSavesBackByteIdentical)
{
	CTestHost first;
	ASSERT_EQ(first.GetOpenStatus(), kStatusNoError);
	Customise(first);
	CFDictionaryHandle saved = first.SaveState();
	ASSERT_NE(saved, nullptr);
	const std::string text = GetStateText(saved);
	ASSERT_FALSE(text.empty());
	EXPECT_EQ(text.back(), '\0') << "the stored text ends with its NUL";
	EXPECT_NE(text.find("<Preset>"), std::string::npos);

	CTestHost second;
	Pellix::Serialization::CIncrementalHistoryManager& history =
	    second.Plug().GetInternals().GetHistoryManager();
	// A successful restore must add exactly one history snapshot, checked after RestoreState.
	const int snapshots = history.GetCount();
	ASSERT_EQ(second.RestoreState(saved), kStatusNoError);
	EXPECT_EQ(AllParams(second), AllParams(first));
	Pellix::Audio::Plugin::CAudioPluginInternals& internals = second.Plug().GetInternals();
	EXPECT_FALSE(internals.GetMIDIInputUseDefault().GetValue());
	const Pellix::Audio::Plugin::IMIDICCSetting& setting =
	    internals.GetMIDIController().GetInputCCSettings().GetAt(2);
	EXPECT_EQ(setting.GetChannel(), 5);
	EXPECT_EQ(setting.GetCC(), 21);
	EXPECT_TRUE(setting.IsEnabled());
	EXPECT_EQ(history.GetCount(), snapshots + 1);

	// Saving the restored instance must reproduce the same text and an equal dictionary, so
	// nothing was lost or reformatted on the way through.
	CFDictionaryHandle resaved = second.SaveState();
	EXPECT_EQ(GetStateText(resaved), text);
	EXPECT_TRUE(CFEqual(resaved, saved));
	CFRelease(resaved);
	CFRelease(saved);
}

TEST(AUPlugState, DamagedRecordIsRefusedAndChangesNothing)
{
	CTestHost source;
	Customise(source);
	CFDictionaryHandle state = source.SaveState();
	ASSERT_NE(state, nullptr);
	const std::string text = GetStateText(state);

	// The fixed seed makes the noise bytes identical on every run, so a failure can be repeated.
	std::mt19937 random(7);
	std::string noise(600, '\0');
	for (char& c : noise)
		c = static_cast<char>(random());
	// Builds a new data object from raw bytes; each case's handle is released after it is stored
	// in the state.
	auto data = [](const std::string& bytes)
	{
		return static_cast<CFTypeHandle>(
		    CFDataCreate(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<long>(bytes.size())));
	};
	const struct
	{
		const char* name;
		CFTypeHandle value;
	} cases[] = {
	    {"empty data", data("")},
	    {"truncated text", data(text.substr(0, text.size() / 2))},
	    {"text cut before its root ends", data(text.substr(0, text.rfind("</Preset>")))},
	    {"random bytes", data(noise)},
	    {"a string instead of data", CFStringCreateWithCString(text.c_str())},
	    {"a number instead of data", CFNumberCreateInteger(2)},
	};

	CTestHost target;
	// Moving parameter 2 off its default makes the baseline distinct, so a partly applied restore
	// would show in the comparison.
	target.SetParam(2, 0.5f);
	const std::vector<float> before = AllParams(target);
	Pellix::Serialization::CIncrementalHistoryManager& history =
	    target.Plug().GetInternals().GetHistoryManager();
	const int snapshots = history.GetCount();
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Every case replaces only the record in the same saved state, so the base keys still hold
		// the customised source's values.
		ASSERT_TRUE(CFDictionarySetValue(state, &key, c.value));
		CFRelease(c.value);
		EXPECT_NE(target.RestoreState(state), kStatusNoError);
		EXPECT_EQ(AllParams(target), before);
		// A refused restore must add no history snapshot and leave the MIDI default flag true on
		// the target.
		EXPECT_EQ(history.GetCount(), snapshots);
		EXPECT_TRUE(target.Plug().GetInternals().GetMIDIInputUseDefault().GetValue());
	}
	CFRelease(state);
}

TEST(AUPlugState, StateWithoutTheRecordRestoresOnlyTheBaseParameters)
{
	CTestHost source;
	Customise(source);
	CFDictionaryHandle state = source.SaveState();
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");
	// Only the record is removed; the restore succeeds from the base keys, and the MIDI flag,
	// expected only from the record, stays at its default.
	CFDictionaryRemoveValue(state, &key);
	CTestHost target;
	EXPECT_EQ(target.RestoreState(state), kStatusNoError);
	EXPECT_EQ(AllParams(target), AllParams(source));
	EXPECT_TRUE(target.Plug().GetInternals().GetMIDIInputUseDefault().GetValue());
	CFRelease(state);
}
TEST(AUPlugState, AStoredValueThatIsNotAFiniteNumberLeavesTheDefaultAndAFiniteOneIsClamped)
{
	CTestHost source;
	const uint32_t gain = static_cast<uint32_t>(source.FindParam("Gain 1 (M)"));
	source.SetParam(gain, 7.25f);
	CFDictionaryHandle state = source.SaveState();
	ASSERT_NE(state, nullptr);
	const std::string text = GetStateText(state);
	// The gain is located as the text ">7.25<" so its four characters can be swapped; the assert
	// prints the whole text if it is written differently.
	const size_t at = text.find(">7.25<");
	ASSERT_NE(at, std::string::npos) << text;
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");

	// Strings that are not a finite float leave the gain at 0, including "1e999", which overflows
	// float. Finite values are clamped to -40..40, so "1e30" gives 40 and "-55" gives -40, while
	// "3.5" passes unchanged.
	const struct
	{
		const char* stored;
		float expected;
	} cases[] = {{"nan", 0.0f}, {"-nan", 0.0f},       {"inf", 0.0f},  {"-infinity", 0.0f},
	             {"loud", 0.0f}, {"1e999", 0.0f},     {"1e30", 40.0f}, {"-55", -40.0f}, {"3.5", 3.5f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.stored);
		std::string changed = text;
		// at + 1 skips the '>' and 4 is the length of "7.25", so "nan" gives ">nan<", while
		// "-infinity" lengthens the text.
		changed.replace(at + 1, 4, c.stored);
		CFDataHandle data =
		    CFDataCreate(reinterpret_cast<const uint8_t*>(changed.data()), static_cast<long>(changed.size()));
		ASSERT_TRUE(CFDictionarySetValue(state, &key, data));
		CFRelease(data);
		// A fresh target per case keeps one case's value from masking the next case's default.
		CTestHost target;
		ASSERT_EQ(target.RestoreState(state), kStatusNoError);
		EXPECT_EQ(target.Param(gain), c.expected);
	}
	CFRelease(state);
}

// What tells one preset from another in a saved state, for the input parameters: the base's preset
// name and values, and the record's preset name and values ("bypass", then "inputParams").
struct SMoment
{
	std::string m_Name;
	std::vector<float> m_Values;
	std::string m_RecordName;
	std::vector<float> m_RecordValues;

	// Two moments match only when all four parts match, so a save mixing one preset's name with
	// another's values is unequal to both.
	bool operator==(const SMoment& other) const
	{
		return m_Name == other.m_Name && m_Values == other.m_Values && m_RecordName == other.m_RecordName &&
		       m_RecordValues == other.m_RecordValues;
	}
};

// Builds a moment from a saved state: the base name and the "parameters" data, then, if a record
// loads, its "progName", "bypass" and "inputParams" values.
SMoment ReadMoment(CFDictionaryHandle state, int inputs)
{
	SMoment moment;
	// Values start at -1, so an input id missing from the state shows as -1 on both sides of a
	// comparison.
	moment.m_Values.assign(static_cast<size_t>(inputs), -1.0f);
	moment.m_RecordValues.assign(static_cast<size_t>(inputs), -1.0f);
	StandIn::CoreFoundation::CCFString nameKey("name");
	StandIn::CoreFoundation::CCFString valuesKey("parameters");
	if (CFStringHandle name = CFAsString(CFDictionaryGetValue(state, &nameKey)))
		moment.m_Name = CFStringGetUTF8(name);
	if (CFDataHandle data = CFAsData(CFDictionaryGetValue(state, &valuesKey)))
	{
		// Pairs of little-endian id and value bits.
		const uint8_t* bytes = CFDataGetBytePtr(data);
		// Steps through 8-byte pairs; a trailing partial pair is ignored.
		for (long at = 0; at + 8 <= CFDataGetLength(data); at += 8)
		{
			// Each word is built from its highest byte down, so bytes 01 00 00 00 give 1.
			uint32_t words[2] = {0, 0};
			for (int w = 0; w < 2; ++w)
				for (int b = 3; b >= 0; --b)
					words[w] = (words[w] << 8) | bytes[at + w * 4 + b];
			// Ids outside the inputs are dropped; the value word's bits are copied into a float
			// unchanged.
			if (words[0] < static_cast<uint32_t>(inputs))
				std::memcpy(&moment.m_Values[words[0]], &words[1], sizeof(float));
		}
	}
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	// With no record the moment keeps an empty record name and record values of -1.
	if (!LoadStateRecord(state, document))
		return moment;
	char* name = nullptr;
	if (document.ReadString("progName", name))
		moment.m_RecordName = name;
	// ReadString hands back an array the caller owns; delete[] on a null pointer does nothing.
	delete[] name;
	document.ReadFloat("bypass", moment.m_RecordValues[0]);
	// Record slot 0 is "bypass"; input id n is read from "param" n-1, so id 1 reads "param0".
	CStateReader params(
	    [&moment, inputs](const Pellix::Serialization::IReadDataStream& stream)
	    {
		    for (int id = 1; id < inputs; ++id)
			    stream.ReadFloat(("param" + std::to_string(id - 1)).c_str(), moment.m_RecordValues[id]);
		    return true;
	    });
	document.ReadObject("inputParams", params);
	return moment;
}

// Which of the known moments each part of a saved state belongs to, "?" for none.
std::string DescribeMoment(const SMoment& moment, const std::vector<SMoment>& known)
{
	// Gives the name of the first known moment whose chosen part matches, so output like "name
	// First, values Second" exposes a mixed save.
	const auto which = [&known](auto part)
	{
		for (size_t i = 0; i < known.size(); ++i)
			if (part(known[i]))
				return std::string(known[i].m_Name);
		return std::string("?");
	};
	return "name " + which([&](const SMoment& k) { return k.m_Name == moment.m_Name; }) + ", values " +
	       which([&](const SMoment& k) { return k.m_Values == moment.m_Values; }) + ", record name " +
	       which([&](const SMoment& k) { return k.m_RecordName == moment.m_RecordName; }) +
	       ", record values " +
	       which([&](const SMoment& k) { return k.m_RecordValues == moment.m_RecordValues; });
}

// A host saves on one thread while it restores states, or applies factory presets, on another: each
// saved state is one moment, the name of one preset (the base's and the record's) with that preset's
// values and no other's.
TEST(AUPlugState, ASaveWhileAnotherThreadRestoresOrAppliesPresetsKeepsEachNameWithItsValues)
{
	// Each thread runs this many cycles; the applying thread alternates presets 0 and 1.
	const int kCycles = 500;
	struct SCase
	{
		const char* name;
		// Makes preset 0 or 1, before the other thread starts (null: the instance has them).
		std::function<void(CTestHost&, int)> prepare;
		// Makes preset 0 or 1 the instance's, as the host does on the other thread.
		std::function<void(CTestHost&, int)> apply;
	};
	// States saved by the "restored states" preparation, reused by its apply step and released
	// after every case.
	std::vector<CFDictionaryHandle> states(2, nullptr);
	const SCase cases[] = {
	    {"restored states",
	     [&states](CTestHost& host, int which)
	     {
		     const uint32_t inputs = static_cast<uint32_t>(host.Plug().GetInputAdapters().GetCount());
		     host.SetParam(0, static_cast<float>(which));
		     for (uint32_t id = 1; id < inputs; ++id)
		     {
			     AudioUnitParameterInfo info{};
			     uint32_t size = sizeof info;
			     // Reads each parameter's range; the name string in the returned info is released
			     // at once.
			     AudioUnitGetProperty(host.Unit(), kPropertyParameterInfo, kScopeGlobal, id, &info, &size);
			     CFRelease(info.m_CFName);
			     // The spread differs per preset: id 1 gives 37/96 ≈ 0.385 for preset 0 and 78/96
			     // = 0.8125 for preset 1.
			     const float fraction =
			         static_cast<float>((id * 37 + static_cast<uint32_t>(which) * 41) % 97) / 96.0f;
			     host.SetParam(id, info.m_MinValue + (info.m_MaxValue - info.m_MinValue) * fraction);
		     }
		     // The name is set both in the internals and as the present preset with number -1, so
		     // both the base and the record carry it.
		     const char* name = which == 0 ? "First" : "Second";
		     host.Plug().GetInternals().SetPresetName(name);
		     CFStringHandle text = CFStringCreateWithCString(name);
		     AUPreset preset{-1, text};
		     AudioUnitSetProperty(host.Unit(), kPropertyPresentPreset, kScopeGlobal, 0, &preset,
		                          sizeof preset);
		     CFRelease(text);
		     states[static_cast<size_t>(which)] = host.SaveState();
	     },
	     [&states](CTestHost& host, int which)
	     { EXPECT_EQ(host.RestoreState(states[static_cast<size_t>(which)]), kStatusNoError); }},
	    {"factory presets", nullptr,
	     [](CTestHost& host, int which)
	     {
		     AUPreset preset{which, nullptr};
		     EXPECT_EQ(AudioUnitSetProperty(host.Unit(), kPropertyPresentPreset, kScopeGlobal, 0, &preset,
		                                    sizeof preset),
		               kStatusNoError);
	     }},
	};
	SProbeConfig config;
	config.presets = 2;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CProbeProduct product(config);
		CTestHost host;
		ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
		const int inputs = host.Plug().GetInputAdapters().GetCount();
		std::vector<SMoment> known;
		// Known moments come from single-threaded apply-then-save, one per preset.
		for (int which = 0; which < 2; ++which)
		{
			if (c.prepare)
				c.prepare(host, which);
			c.apply(host, which);
			CFDictionaryHandle saved = host.SaveState();
			ASSERT_NE(saved, nullptr);
			known.push_back(ReadMoment(saved, inputs));
			CFRelease(saved);
		}
		// The two presets must differ in name and values, or a mixed save could not be told apart.
		ASSERT_NE(known[0].m_Name, known[1].m_Name);
		ASSERT_NE(known[0].m_Values, known[1].m_Values);

		int broken = 0;
		std::string first;
		// Presets change on this thread while the main loop saves, so each save races one apply.
		std::thread applying(
		    [&]
		    {
			    for (int n = 0; n < kCycles; ++n)
				    c.apply(host, n % 2);
		    });
		for (int n = 0; n < kCycles; ++n)
		{
			CFDictionaryHandle saved = host.SaveState();
			// A null save becomes an empty moment, which matches neither known one and counts as
			// broken.
			const SMoment moment = saved != nullptr ? ReadMoment(saved, inputs) : SMoment();
			if (saved != nullptr)
				CFRelease(saved);
			if (moment == known[0] || moment == known[1])
				continue;
			// Only the first broken save is described; the rest are just counted.
			if (broken++ == 0)
				first = "save " + std::to_string(n) + ": " + DescribeMoment(moment, known);
		}
		// The join comes before the check, so the thread has stopped touching the host.
		applying.join();
		EXPECT_EQ(broken, 0) << "of " << kCycles << " saved states; the first: " << first;
	}
	for (CFDictionaryHandle state : states)
		if (state != nullptr)
			CFRelease(state);
}
} // namespace
