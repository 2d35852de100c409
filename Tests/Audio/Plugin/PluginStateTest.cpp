/*
 * Tests how the plug-in core writes its state record and reads it back, using the fixture's
 * logging instance, which has a "Bypass" input and three filter parameters. Helpers wrap record
 * fragments in a "Preset" root and pass them to DeSerialize, push every host input to its maximum
 * so fallbacks show, and collect current and default values. The tests cover which entries are
 * written and in what order, and what missing or odd entries fall back to. They also cover how the
 * MIDI and automation flags interact with the record's version, the order in which host parameters
 * are set, undo through the history and a full round trip through XML text.
 */
#include "PluginCoreFixture.h"

#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"

#include "Support/FailingWriteStream.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Pellix::Audio::Plugin;
using Pellix::Serialization::CXmlDataObject;
using PellixTest::ChildNames;
using PellixTest::CPluginCore;
using PellixTest::SaveStateText;
using PellixTest::SFakeFilterConfig;

namespace
{
typedef std::vector<std::string> CNames;

// Reads a record given as the children of a "Preset" root.
void Restore(CAudioPluginInternalsBase& core, const std::string& children)
{
	const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Preset>" + children + "</Preset>";
	CXmlDataObject document("Preset", 0);
	// An ASSERT in a void helper only returns from the helper; the calling test goes on, with the
	// failure recorded.
	ASSERT_TRUE(document.LoadFromText(text.c_str(), text.size()));
	EXPECT_TRUE(core.DeSerialize(document));
}

// Moves every host input parameter away from its default, without logging.
void Disturb(CPluginCore& plugin)
{
	for (int i = 0; i < plugin.Inputs().GetCount(); ++i)
	{
		const auto& info = plugin.Inputs().GetAt(i).GetInfo();
		// Moving each value to its maximum makes any value that a restore failed to set stand out
		// against the expected default.
		plugin.Inputs().SetQuietly(i, info.GetMax());
	}
}

std::vector<float> Values(CPluginCore& plugin)
{
	std::vector<float> values;
	for (int i = 0; i < plugin.Inputs().GetCount(); ++i)
		values.push_back(plugin.Inputs().Value(i));
	return values;
}

std::vector<float> Defaults(CPluginCore& plugin)
{
	std::vector<float> values;
	// This reads the info's default rather than the current value, so comparing it with Values
	// shows a full reset.
	for (int i = 0; i < plugin.Inputs().GetCount(); ++i)
		values.push_back(plugin.Inputs().GetAt(i).GetInfo().GetDefault());
	return values;
}
} // namespace

TEST(PluginState, RecordWritesItsEntriesInOrderUnderTheirConditions)
{
	struct SCase
	{
		const char* name;
		bool connect;
		bool followGlobal;
		CNames entries;
	};
	// With the three flags false, each list writes its own *Settings entry right after its
	// *Default flag. With the flags true, only the flags are written. Unconnected host parameters
	// drop "bypass" and "inputParams".
	const SCase cases[] = {
	    {"own settings",
	     true,
	     false,
	     {"version", "progName", "bypass", "inputParams", "MIDIInputDefault", "MIDIInputSettings",
	      "MIDIOutputDefault", "MIDIOutputSettings", "GUI", "model", "AutomationOutputDefault",
	      "AutomationOutputSettings"}},
	    {"global settings",
	     true,
	     true,
	     {"version", "progName", "bypass", "inputParams", "MIDIInputDefault", "MIDIOutputDefault", "GUI",
	      "model", "AutomationOutputDefault"}},
	    {"host parameters not connected",
	     false,
	     true,
	     {"version", "progName", "MIDIInputDefault", "MIDIOutputDefault", "GUI", "model",
	      "AutomationOutputDefault"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore::SOptions options;
		options.connect = c.connect;
		CPluginCore plugin(options);
		plugin.Core().GetMIDIInputUseDefault().SetValue(c.followGlobal);
		plugin.Core().GetMIDIOutputUseDefault().SetValue(c.followGlobal);
		plugin.Core().GetAutomationOutputUseDefault().SetValue(c.followGlobal);
		const std::string text = SaveStateText(plugin.Core());
		EXPECT_EQ(ChildNames(text), c.entries);
		if (c.connect)
		{
			// The list holds one "paramCount" entry, then one entry for each filter parameter;
			// "Bypass" is kept in its own "bypass" entry, outside this list.
			EXPECT_EQ(ChildNames(text, "inputParams"), (CNames{"paramCount", "param0", "param1", "param2"}));
		}
		if (!c.followGlobal)
		{
			// Four input settings ("Bypass" and three filter parameters), two outputs.
			EXPECT_EQ(ChildNames(text, "MIDIInputSettings"),
			          (CNames{"settingCount", "setting0", "setting1", "setting2", "setting3"}));
			EXPECT_EQ(ChildNames(text, "MIDIOutputSettings"),
			          (CNames{"settingCount", "setting0", "setting1"}));
			EXPECT_EQ(ChildNames(text, "AutomationOutputSettings"),
			          (CNames{"settingCount", "setting0", "setting1"}));
		}
		// The editor's record is nested under "GUI" and holds only the fake's zoom.
		EXPECT_EQ(ChildNames(text, "GUI"), (CNames{"zoom"}));
	}
}

TEST(PluginState, InstanceWithoutParametersWritesAnEmptyParameterList)
{
	CPluginCore::SOptions options;
	options.filter.inputParams = 0;
	CPluginCore plugin(options);
	const std::string text = SaveStateText(plugin.Core());
	// With no filter parameters, the list is still written, as an empty element.
	EXPECT_NE(text.find("<inputParams />"), std::string::npos) << text;
	EXPECT_TRUE(ChildNames(text, "inputParams").empty());
	// Reading it back leaves "Bypass" as stored and succeeds.
	plugin.Inputs().SetQuietly(0, 1.0f);
	// "Bypass" was pushed to 1 just before, so reading back 0 shows the entry is applied even when
	// the parameter list is empty.
	Restore(plugin.Core(), "<version>2</version><bypass>0</bypass><inputParams />");
	EXPECT_EQ(plugin.Inputs().Value(0), 0.0f);
}

TEST(PluginState, WritingGoesOnAfterAFailedEntryAndReportsIt)
{
	CPluginCore plugin;
	plugin.Core().GetMIDIInputUseDefault().SetValue(false);
	CXmlDataObject document("Preset", 0);
	// The stream fails only on "progName". The attempts list shows that every later entry is still
	// tried. It also shows that output and automation settings stay absent, because those lists
	// follow the globals.
	PellixTest::CFailingWriteStream failing(document, {"progName"});
	EXPECT_FALSE(plugin.Core().Serialize(failing));
	EXPECT_EQ(failing.GetAttempts(),
	          (CNames{"version", "progName", "bypass", "inputParams", "MIDIInputDefault", "MIDIInputSettings",
	                  "MIDIOutputDefault", "GUI", "model", "AutomationOutputDefault"}));
	// A fresh store succeeds, so the earlier failure does not make later writes fail.
	CXmlDataObject good("Preset", 0);
	EXPECT_TRUE(plugin.Core().Serialize(good));
}

TEST(PluginState, MissingEntriesFallBack)
{
	struct SCase
	{
		const char* name;
		const char* record;
		std::function<void(CPluginCore&)> check;
	};
	// Each case starts from an instance whose inputs are at their maxima and whose zoom is 42, so
	// each check shows whether the restore replaced a value. The expected lists put "Bypass"
	// first, then the three filter parameters, whose defaults are 1, 2 and 3 going by these
	// expectations.
	const SCase cases[] = {
	    {"no progName gives Default", "<version>2</version>",
	     [](CPluginCore& p) { EXPECT_STREQ(p.Core().GetPresetName(), "Default"); }},
	    {"an empty progName is a name", "<version>2</version><progName></progName>",
	     [](CPluginCore& p) { EXPECT_STREQ(p.Core().GetPresetName(), ""); }},
	    {"no bypass switches it off", "<version>2</version><progName>X</progName>",
	     [](CPluginCore& p)
	     {
		     EXPECT_EQ(p.Inputs().Value(0), 0.0f);
		     EXPECT_STREQ(p.Core().GetPresetName(), "X");
	     }},
	    {"no inputParams gives every default", "<version>2</version><bypass>1</bypass>",
	     [](CPluginCore& p)
	     {
		     std::vector<float> expected = Defaults(p);
		     expected[0] = 1.0f;
		     EXPECT_EQ(Values(p), expected);
	     }},
	    {"inputParams without paramCount gives every default",
	     "<version>2</version><inputParams><param0>3</param0><param1>4</param1><param2>5</param2></"
	     "inputParams>",
	     [](CPluginCore& p) { EXPECT_EQ(Values(p), Defaults(p)); }},
	    {"fewer stored values leave defaults, extra ones are ignored",
	     "<inputParams><paramCount>1</paramCount><param0>7</param0><param7>9</param7></inputParams>",
	     [](CPluginCore& p) {
		     // paramCount 1 covers only param0. param7 lies beyond the count and has no effect, so
		     // the other two parameters keep their defaults 2 and 3.
		     EXPECT_EQ(Values(p), (std::vector<float>{0.0f, 7.0f, 2.0f, 3.0f}));
	     }},
	    {"stored count larger than the instance",
	     "<inputParams><paramCount>99</paramCount><param1>8</param1></inputParams>",
	     [](CPluginCore& p) {
		     // A count of 99 does not fail the read: param1 gives 8, and the absent param0 and
		     // param2 give their defaults 1 and 3.
		     EXPECT_EQ(Values(p), (std::vector<float>{0.0f, 1.0f, 8.0f, 3.0f}));
	     }},
	    {"values are clamped to their ranges",
	     "<inputParams><paramCount>3</paramCount><param0>-50</param0><param2>1e9</param2></inputParams>",
	     [](CPluginCore& p) {
		     // -50 is raised to the minimum 0 and 1e9 is lowered to the maximum 12; param1 is
		     // absent and gives its default 2.
		     EXPECT_EQ(Values(p), (std::vector<float>{0.0f, 0.0f, 2.0f, 12.0f}));
	     }},
	    {"no GUI entry returns the editor to its defaults", "<version>2</version>",
	     [](CPluginCore& p) { EXPECT_EQ(p.GUI()->m_Zoom, 100); }},
	    {"GUI entry is read", "<GUI><zoom>150</zoom></GUI>",
	     [](CPluginCore& p) { EXPECT_EQ(p.GUI()->m_Zoom, 150); }},
	    {"GUI entry the editor refuses falls back to defaults", "<GUI><other>1</other></GUI>",
	     [](CPluginCore& p)
	     {
		     EXPECT_EQ(p.GUI()->m_Zoom, 100);
		     // The refused record is followed by a second editor read, which shows up as two
		     // GUI.DeSerialize entries in a row.
		     EXPECT_NE(p.Log().TakeLog().find("GUI.DeSerialize, GUI.DeSerialize"), std::string::npos);
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore plugin;
		Disturb(plugin);
		plugin.GUI()->m_Zoom = 42;
		// Clearing the log after setup leaves only what the restore itself records.
		plugin.Log().Clear();
		Restore(plugin.Core(), c.record);
		c.check(plugin);
	}
}

TEST(PluginState, MIDIAndAutomationSettingsStartFromTheGlobalOnes)
{
	struct SCase
	{
		const char* name;
		const char* record;
		bool inputDefault;
		int inputCC[4];
		bool automationDefault;
		bool automation[2];
	};
	// The global lists here: input controllers 0 to 3 on any channel, automation off.
	const SCase cases[] = {
	    {"no entries follow the globals", "<version>2</version>", true, {0, 1, 2, 3}, true, {false, false}},
	    {"own input settings, fewer than the instance has",
	     "<version>2</version><MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><settingCount>2"
	     "</settingCount><setting0><number>40</number></setting0><setting1><number>41</number></setting1>"
	     "</MIDIInputSettings>",
	     false,
	     {40, 41, 2, 3},
	     true,
	     {false, false}},
	    {"own automation in a version 2 record",
	     "<version>2</version><AutomationOutputDefault>0</AutomationOutputDefault><AutomationOutputSettings>"
	     "<setting1><enabled>1</enabled></setting1></AutomationOutputSettings>",
	     true,
	     {0, 1, 2, 3},
	     false,
	     {false, true}},
	    {"a version 1 record follows the global automation",
	     "<version>1</version><AutomationOutputDefault>0</AutomationOutputDefault><AutomationOutputSettings>"
	     "<setting1><enabled>1</enabled></setting1></AutomationOutputSettings>",
	     true,
	     {0, 1, 2, 3},
	     true,
	     {false, false}},
	    {"a record without a version follows the global automation",
	     "<AutomationOutputDefault>0</AutomationOutputDefault>",
	     true,
	     {0, 1, 2, 3},
	     true,
	     {false, false}},
	};
	// The "fewer than the instance has" case keeps 2 and 3 from the global list for the entries
	// past settingCount. Version 1 records and records without a version ignore the automation
	// entries and leave that flag true.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore plugin;
		CAudioPluginInternalsBase& core = plugin.Core();
		CMIDIController& controller = core.GetMIDIController();
		// An instance that had its own settings before.
		core.GetMIDIInputUseDefault().SetValue(false);
		core.GetAutomationOutputUseDefault().SetValue(false);
		for (int i = 0; i < 4; ++i)
			controller.GetInputCCSettings()[i].SetCC(100 + i);
		controller.GetAutomationSettings()[0].Enable(true);
		controller.GetAutomationSettings()[1].Enable(true);

		Restore(core, c.record);
		EXPECT_EQ(core.GetMIDIInputUseDefault().GetValue(), c.inputDefault);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(controller.GetInputCCSettings()[i].GetCC(), c.inputCC[i]) << i;
		EXPECT_EQ(core.GetAutomationOutputUseDefault().GetValue(), c.automationDefault);
		for (int j = 0; j < 2; ++j)
			EXPECT_EQ(controller.GetAutomationSettings()[j].IsEnabled(), c.automation[j]) << j;
	}
}

TEST(PluginState, FlagChangesAreAnnouncedOnlyWhenTheyChange)
{
	CPluginCore plugin;
	CAudioPluginInternalsBase& core = plugin.Core();
	PellixTest::CEventRecorder events;
	PellixTest::CFunctionCommand onInput([&]() { events.Record("input"); });
	PellixTest::CFunctionCommand onAutomation([&]() { events.Record("automation"); });
	core.GetMIDIInputUseDefault().GetValueChangedEvent().AddListener(onInput);
	core.GetAutomationOutputUseDefault().GetValueChangedEvent().AddListener(onAutomation);
	// Both flags start true, and a record without them keeps them true, so nothing fires.
	Restore(core, "<version>2</version>");
	EXPECT_EQ(events.TakeLog(), "");
	Restore(core, "<version>2</version><MIDIInputDefault>0</MIDIInputDefault>"
	              "<AutomationOutputDefault>0</AutomationOutputDefault>");
	EXPECT_EQ(events.TakeLog(), "input, automation");
	// Step 8 switches automation back to the globals before a version 2 record is read.
	Restore(core, "<version>2</version><MIDIInputDefault>0</MIDIInputDefault>"
	              "<AutomationOutputDefault>0</AutomationOutputDefault>");
	// MIDIInputDefault is already false, so reading it again stays silent.
	EXPECT_EQ(events.TakeLog(), "automation, automation");
	// The commands are destroyed before plugin at scope exit, so their listeners are removed
	// first.
	core.GetMIDIInputUseDefault().GetValueChangedEvent().RemoveListener(&onInput);
	core.GetAutomationOutputUseDefault().GetValueChangedEvent().RemoveListener(&onAutomation);
}

TEST(PluginState, RecordRoundTripsThroughTheXmlStore)
{
	CPluginCore first;
	CAudioPluginInternalsBase& source = first.Core();
	first.Inputs().SetQuietly(0, 1.0f);
	first.Inputs().SetQuietly(1, 3.5f);
	first.Inputs().SetQuietly(3, 11.25f);
	// Characters that XML must escape check that the name survives both writing and parsing
	// unchanged.
	source.SetPresetName("Mine <&> \"quoted\"");
	source.GetMIDIInputUseDefault().SetValue(false);
	source.GetMIDIController().GetInputCCSettings()[2].SetCC(64);
	source.GetMIDIController().GetInputCCSettings()[2].Enable(true);
	source.GetMIDIOutputUseDefault().SetValue(false);
	source.GetMIDIController().GetOutputCCSettings()[1].SetChannel(12);
	source.GetAutomationOutputUseDefault().SetValue(false);
	source.GetMIDIController().GetAutomationSettings()[1].Enable(true);
	first.GUI()->m_Zoom = 175;
	const std::string text = SaveStateText(source);

	CPluginCore second;
	CXmlDataObject document("Other", 0);
	ASSERT_TRUE(document.LoadFromText(text.c_str(), text.size()));
	EXPECT_TRUE(second.Core().DeSerialize(document));
	CAudioPluginInternalsBase& target = second.Core();
	EXPECT_EQ(Values(second), Values(first));
	EXPECT_STREQ(target.GetPresetName(), "Mine <&> \"quoted\"");
	EXPECT_FALSE(target.GetMIDIInputUseDefault().GetValue());
	EXPECT_EQ(target.GetMIDIController().GetInputCCSettings()[2].GetCC(), 64);
	EXPECT_TRUE(target.GetMIDIController().GetInputCCSettings()[2].IsEnabled());
	EXPECT_EQ(target.GetMIDIController().GetOutputCCSettings()[1].GetChannel(), 12);
	EXPECT_FALSE(target.GetAutomationOutputUseDefault().GetValue());
	EXPECT_TRUE(target.GetMIDIController().GetAutomationSettings()[1].IsEnabled());
	EXPECT_EQ(second.GUI()->m_Zoom, 175);
	// Written again, the record is the same text.
	EXPECT_EQ(SaveStateText(target), text);
}

TEST(PluginState, RestoringSetsParametersThroughTheHostAdapters)
{
	CPluginCore plugin;
	plugin.Log().Clear();
	// param1 is missing, yet P1 is still logged at its default 2, a value it already held, so
	// every filter parameter is set. The editor is read last.
	Restore(plugin.Core(), "<version>2</version><progName>P</progName><bypass>1</bypass><inputParams>"
	                       "<paramCount>3</paramCount><param0>4</param0><param2>6</param2></inputParams>");
	// "Bypass" first, then each filter parameter, a missing one at its default.
	EXPECT_EQ(plugin.Log().TakeLog(), "Bypass=1, P0=4, P1=2, P2=6, GUI.DeSerialize");
}

TEST(PluginState, HistoryUndoesThroughTheRecord)
{
	CPluginCore plugin;
	CAudioPluginInternalsBase& core = plugin.Core();
	// The first snapshot is taken before the change and the second after changing input 2 (default
	// 2) and the name; Undo reads back the first snapshot and Redo the second.
	core.GetHistoryManager().SaveState();
	plugin.Inputs().SetQuietly(2, 9.0f);
	core.SetPresetName("Changed");
	core.GetHistoryManager().SaveState();
	ASSERT_TRUE(core.GetHistoryManager().CanUndo());
	core.GetHistoryManager().Undo();
	EXPECT_EQ(plugin.Inputs().Value(2), 2.0f);
	EXPECT_STREQ(core.GetPresetName(), "User");
	core.GetHistoryManager().Redo();
	EXPECT_EQ(plugin.Inputs().Value(2), 9.0f);
	EXPECT_STREQ(core.GetPresetName(), "Changed");
}

TEST(PluginState, ReadingAnEmptyStoreResetsTheInstanceAndSucceeds)
{
	CPluginCore plugin;
	Disturb(plugin);
	// An empty store has no entries at all, so each part takes its fallback: defaults everywhere
	// and the name "Default". The read still reports success.
	const Pellix::Serialization::CMemDataObject empty;
	EXPECT_TRUE(plugin.Core().DeSerialize(empty));
	EXPECT_EQ(Values(plugin), Defaults(plugin));
	EXPECT_STREQ(plugin.Core().GetPresetName(), "Default");
}
