/*
 * Exercises the plug-in core's factory presets through the CPluginCore fixture. Built-in presets
 * come from the fake filter's SFakePreset list, or from an XML document in options.factoryPresets
 * whose Preset<N> records become presets named by their progName. Most tests first move every
 * input away from its default with Disturb and clear the log. They then apply one preset and
 * compare the logged parameter writes and the core's preset name. Other tests cover names read on
 * two threads, damage warnings when PresetCount disagrees with the records, and presets that have
 * no owner.
 */
#include "PluginCoreFixture.h"

#include "Pellix/Audio/Plugin/CAudioPluginLegacyPresets.h"
#include "Pellix/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Pellix/Audio/Plugin/IPreset.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Pellix::Audio::Plugin;
using PellixTest::CPluginCore;
using PellixTest::SFakePreset;

namespace
{
// Wraps the records in an XML declaration and a Presets root, the shape options.factoryPresets is
// given.
std::string Document(const std::string& children)
{
	return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Presets>" + children + "</Presets>";
}

// A minimal state record for the presets document.
std::string Record(int index, const std::string& content)
{
	// Tag name taken from the index, so Record(1, "x") yields "<Preset1>x</Preset1>".
	const std::string name = "Preset" + std::to_string(index);
	return "<" + name + ">" + content + "</" + name + ">";
}

// Reads every name in index order, so comparing two results checks both the count and the order.
std::vector<std::string> Names(CAudioPluginInternalsBase::IPresets& presets)
{
	std::vector<std::string> names;
	for (int i = 0; i < presets.GetCount(); ++i)
		names.push_back(presets.GetAt(i).GetName());
	return names;
}

// Only the fake filter's built-in list is set; no document is given, so these presets come from
// the filter.
CPluginCore::SOptions WithPresets(const std::vector<SFakePreset>& presets)
{
	CPluginCore::SOptions options;
	options.filter.presets = presets;
	return options;
}

// Every host input parameter away from its default, without logging.
void Disturb(CPluginCore& plugin)
{
	// SetQuietly keeps these writes out of the log, so the log after Apply shows only what the
	// preset wrote.
	for (int i = 0; i < plugin.Inputs().GetCount(); ++i)
		plugin.Inputs().SetQuietly(i, plugin.Inputs().GetAt(i).GetInfo().GetMax());
}
} // namespace

TEST(FactoryPresets, WithoutAFileTheFiltersFlatPresetSetsEveryDefault)
{
	CPluginCore plugin;
	CAudioPluginInternalsBase::IPresets& presets = *plugin.Core().GetPresets();
	ASSERT_EQ(presets.GetCount(), 1);
	EXPECT_STREQ(presets.GetAt(0).GetName(), "Flat");
	Disturb(plugin);
	plugin.Log().Clear();
	presets.GetAt(0).Apply();
	// "Bypass" goes off first, then every filter parameter takes its default.
	EXPECT_EQ(plugin.Log().TakeLog(), "Filter.GetLegacyPresets, Bypass=0, P0=1, P1=2, P2=3");
	EXPECT_STREQ(plugin.Core().GetPresetName(), "Flat");
}

TEST(FactoryPresets, BuiltInPresetsApplyByType)
{
	struct SCase
	{
		const char* name;
		SFakePreset preset;
		const char* log;
		const char* presetName;
	};
	// The preset's first field is its type: 0 writes values, 1 draws random values, and 7 stands
	// for any other type, which only turns bypass off. A null name reads back as "".
	const SCase cases[] = {
	    {"values", {0, "Values", {4.0f, 5.0f, 6.0f}}, "Bypass=0, P0=4, P1=5, P2=6", "Values"},
	    // Values past the preset's own read as 0, which each parameter clamps to its minimum.
	    {"short values", {0, "Short", {4.0f}}, "Bypass=0, P0=4, P1=1, P2=2", "Short"},
	    {"random with all-zero values", {1, "Dice", {0.0f, 0.0f, 0.0f}}, "Bypass=0", "Dice"},
	    {"random without values", {1, "Empty Dice", {}}, "Bypass=0", "Empty Dice"},
	    {"another type", {7, "Other", {4.0f, 5.0f, 6.0f}}, "Bypass=0", "Other"},
	    {"no name", {0, nullptr, {4.0f, 5.0f, 6.0f}}, "Bypass=0, P0=4, P1=5, P2=6", ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore plugin(WithPresets({c.preset}));
		IPreset& preset = plugin.Core().GetPresets()->GetAt(0);
		EXPECT_STREQ(preset.GetName(), c.presetName);
		Disturb(plugin);
		plugin.Log().Clear();
		preset.Apply();
		EXPECT_EQ(plugin.Log().TakeLog(), std::string("Filter.GetLegacyPresets, ") + c.log);
		EXPECT_STREQ(plugin.Core().GetPresetName(), c.presetName);
	}
}

TEST(FactoryPresets, RandomPresetDrawsOnlyTheMarkedParametersWithinTheirRanges)
{
	// Only the middle value is nonzero, so only the parameter behind input 2 is marked for
	// drawing.
	CPluginCore plugin(WithPresets({{1, "Dice", {0.0f, 1.0f, 0.0f}}}));
	IPreset& preset = plugin.Core().GetPresets()->GetAt(0);
	for (int round = 0; round < 20; ++round)
	{
		Disturb(plugin);
		preset.Apply();
		// Input 0 reads 0, as Bypass=0 in the logs. Inputs 1 and 3 keep the maxima Disturb gave
		// them, 10 and 12, so unmarked parameters are left alone.
		EXPECT_EQ(plugin.Inputs().Value(0), 0.0f);
		EXPECT_EQ(plugin.Inputs().Value(1), 10.0f);
		EXPECT_GE(plugin.Inputs().Value(2), 1.0f);
		EXPECT_LE(plugin.Inputs().Value(2), 11.0f);
		EXPECT_EQ(plugin.Inputs().Value(3), 12.0f);
	}
}

TEST(FactoryPresets, DocumentPresetsAreNamedAfterTheirRecordsAndApplyOnlyTheirOwn)
{
	CPluginCore::SOptions options;
	options.factoryPresets = Document(
	    "<PresetCount>2</PresetCount>" +
	    Record(0,
	           "<version>2</version><progName>Bright</progName><bypass>1</bypass>"
	           "<inputParams><paramCount>3</paramCount><param0>9</param0><param1>9</param1><param2>9</param2>"
	           "</inputParams><GUI><zoom>50</zoom></GUI>") +
	    Record(1, "<version>2</version><progName>Dark</progName>"
	              "<inputParams><paramCount>3</paramCount><param1>4</param1></inputParams>"));
	CPluginCore plugin(options);
	CAudioPluginInternalsBase::IPresets& presets = *plugin.Core().GetPresets();
	EXPECT_EQ(Names(presets), (std::vector<std::string>{"Bright", "Dark"}));

	Disturb(plugin);
	plugin.Log().Clear();
	presets.GetAt(1).Apply();
	// Nothing of "Preset0" comes through: no bypass and the editor at its defaults.
	EXPECT_EQ(plugin.Log().TakeLog(), "Bypass=0, P0=1, P1=4, P2=3, GUI.DeSerialize");
	EXPECT_STREQ(plugin.Core().GetPresetName(), "Dark");
	EXPECT_EQ(plugin.GUI()->m_Zoom, 100);

	presets.GetAt(0).Apply();
	EXPECT_STREQ(plugin.Core().GetPresetName(), "Bright");
	// Preset0's bypass of 1 shows up on input 0, and its GUI record sets the zoom to 50.
	EXPECT_EQ(plugin.Inputs().Value(0), 1.0f);
	EXPECT_EQ(plugin.GUI()->m_Zoom, 50);
}

TEST(FactoryPresets, DocumentPresetWithoutAProgramNameIsUnnamed)
{
	CPluginCore::SOptions options;
	options.factoryPresets = Document("<PresetCount>2</PresetCount>" + Record(0, "<version>2</version>") +
	                                  Record(1, "<progName />"));
	CPluginCore plugin(options);
	CAudioPluginInternalsBase::IPresets& presets = *plugin.Core().GetPresets();
	EXPECT_EQ(Names(presets), (std::vector<std::string>{"", ""}));
	// A second read gives the same names, so a missing or empty progName yields "" every time and
	// not only on the first call.
	EXPECT_EQ(Names(presets), (std::vector<std::string>{"", ""}));
}

// The editor's menu and a host list the names on their own threads at the same moment, and keep
// the texts they were given.
TEST(FactoryPresets, DocumentPresetNamesReadOnTwoThreadsAtOnceStayWhole)
{
	const int kReads = 200;
	CPluginCore::SOptions options;
	options.factoryPresets =
	    Document("<PresetCount>3</PresetCount>" + Record(0, "<progName>A</progName>") +
	             Record(1, "<progName>A longer name</progName>") + Record(2, "<progName />"));
	CPluginCore plugin(options);
	CAudioPluginInternalsBase::IPresets& presets = *plugin.Core().GetPresets();
	const std::vector<std::string> expected = {"A", "A longer name", ""};
	const char* const given = presets.GetAt(1).GetName();
	std::atomic<int> ready{0};
	std::atomic<int> wrong{0};
	// Each thread counts itself in and spins until both have arrived, so their reads overlap
	// instead of running one after the other.
	const auto read = [&]
	{
		ready.fetch_add(1);
		while (ready.load() < 2)
			std::this_thread::yield();
		for (int n = 0; n < kReads; ++n)
		{
			if (Names(presets) != expected)
				wrong.fetch_add(1);
		}
	};
	std::thread first(read);
	std::thread second(read);
	first.join();
	second.join();
	EXPECT_EQ(wrong.load(), 0);
	// The pointer was taken before the threads ran, and it must still hold the same text after all
	// their reads.
	EXPECT_STREQ(given, "A longer name");
}

TEST(FactoryPresets, TheRecordsPresentArePresetsAndACountThatDisagreesIsReportedAsDamage)
{
	struct SCase
	{
		const char* name;
		std::string count;
		std::vector<int> records;
		std::vector<std::string> names;
		// What the one warning says after "is damaged: "; none when empty.
		std::string problem;
	};
	// Records are taken from Preset0 upward and stop at the first missing index. With count "3"
	// and records 0 and 2, only P0 is offered, and the warning reads "announces 3 presets and
	// holds 1". Blanks around the count are accepted.
	const SCase cases[] = {
	    {"as many as stored", "2", {0, 1}, {"P0", "P1"}, ""},
	    {"blanks around the count", " 2\n", {0, 1}, {"P0", "P1"}, ""},
	    {"no presets offered", "0", {}, {}, ""},
	    {"zero with records", "0", {0, 1}, {"P0", "P1"}, "it announces 0 presets and holds 2"},
	    {"negative", "-1", {0, 1}, {"P0", "P1"}, "its PresetCount \"-1\" is not a count and holds 2 presets"},
	    {"missing", "", {0, 1}, {"P0", "P1"}, "it has no PresetCount and holds 2 presets"},
	    {"not a number", "abc", {0}, {"P0"}, "its PresetCount \"abc\" is not a count and holds 1 presets"},
	    {"nan", "nan", {0}, {"P0"}, "its PresetCount \"nan\" is not a count"},
	    {"a number with a unit", "3 presets", {0}, {"P0"}, "its PresetCount \"3 presets\" is not a count"},
	    {"larger than the records", "5", {0, 1}, {"P0", "P1"}, "it announces 5 presets and holds 2"},
	    {"the largest int", "2147483647", {0}, {"P0"}, "it announces 2147483647 presets and holds 1"},
	    {"fewer than the records", "1", {0, 1}, {"P0", "P1"}, "it announces 1 presets and holds 2"},
	    {"a gap ends the list", "3", {0, 2}, {"P0"}, "it announces 3 presets and holds 1"},
	    // Nothing usable: the built-in presets rather than none at all.
	    {"no first record", "2", {1}, {"Flat"}, "it announces 2 presets and holds 0; only the built-in presets are offered"},
	    {"a bad count and no records", "x", {}, {"Flat"}, "its PresetCount \"x\" is not a count and holds 0 presets; only the built-in presets are offered"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// An empty count string leaves out the PresetCount element entirely.
		std::string children = c.count.empty() ? "" : "<PresetCount>" + c.count + "</PresetCount>";
		for (int index : c.records)
			children += Record(index, "<progName>P" + std::to_string(index) + "</progName>");
		CPluginCore::SOptions options;
		options.factoryPresets = Document(children);
		CPluginCore plugin(options);
		EXPECT_EQ(Names(*plugin.Core().GetPresets()), c.names);
		std::vector<std::string> warnings;
		const Pellix::CoreUtilities::CMemMessageLog& log = plugin.Core().GetMessageLog();
		for (int i = 0; i < log.GetMessagesCount(); ++i)
		{
			// Only messages that mention "factory presets" are counted, so other log entries do
			// not disturb the check.
			if (std::string(log.GetMessageAt(i).GetText()).find("factory presets") != std::string::npos)
				warnings.push_back(log.GetMessageAt(i).GetText());
		}
		if (c.problem.empty())
		{
			// The streamed warnings[0] is evaluated only when the expectation fails, which is when
			// the vector holds at least one warning.
			EXPECT_TRUE(warnings.empty()) << warnings[0];
		}
		else
		{
			ASSERT_EQ(warnings.size(), 1u);
			EXPECT_NE(warnings[0].find("is damaged: " + c.problem), std::string::npos) << warnings[0];
		}
	}
}

TEST(FactoryPresets, PresetsWithoutAnOwnerOrPastTheFiltersListAreEmpty)
{
	// Default-constructed presets have no core: their name is "", and Apply must return without
	// touching anything.
	CAudioPluginXMLPreset documentPreset;
	EXPECT_STREQ(documentPreset.GetName(), "");
	documentPreset.Apply();
	CAudioPluginLegacyPreset builtInPreset;
	EXPECT_STREQ(builtInPreset.GetName(), "");
	builtInPreset.Apply();

	CPluginCore plugin;
	// Index 1 lies past the filter's single Flat preset. Apply only queries the filter's list, and
	// the preset name stays "User".
	CAudioPluginLegacyPreset pastTheEnd(&plugin.Core(), 1);
	EXPECT_STREQ(pastTheEnd.GetName(), "");
	plugin.Log().Clear();
	pastTheEnd.Apply();
	EXPECT_EQ(plugin.Log().TakeLog(), "Filter.GetLegacyPresets");
	EXPECT_STREQ(plugin.Core().GetPresetName(), "User");

	// Without a core both collections are empty, not a failure.
	EXPECT_EQ(CAudioPluginXMLPresets(nullptr).GetCount(), 0);
	EXPECT_EQ(CAudioPluginLegacyPresets(nullptr).GetCount(), 0);
}

TEST(FactoryPresets, BuiltInPresetBeforeTheHostParametersAreConnectedOnlyNamesThePreset)
{
	CPluginCore::SOptions options;
	// With connect false, the host parameters are not yet linked, so Apply can only set the name.
	options.connect = false;
	CPluginCore plugin(options);
	plugin.Core().GetPresets()->GetAt(0).Apply();
	EXPECT_STREQ(plugin.Core().GetPresetName(), "Flat");
}
