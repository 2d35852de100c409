// The editor's menu and its commands in a stand-in host view: the items as a menu session shows them,
// what choosing each one does, the preset's skin choice, the MIDI reset, the About box and the
// openers. Menus, file panels and alerts are scripted and recorded; the opener records its texts.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/System/OpenWithSystem.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Support/AppKitTest.h"
#include "Support/FunctionCommand.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Pellix;
using Audio::Plugin::CAudioPluginSkinGUI;
using PellixTest::CAppKitTest;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;
namespace Menus = StandIn::AppKit::Testing::Menus;
namespace Panels = StandIn::AppKit::Testing::Panels;

const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

// Builds a minimal skin document with a fixed 40 by 30 size; for example Skin("name=\"n\"") yields
// a SKIN element carrying name="n", the size and an empty body, which loads as a skin named "n".
std::string Skin(const std::string& attributes, const std::string& body = "")
{
	return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN " + attributes +
	       " width=\"40\" height=\"30\">\n" + body + "</SKIN>\n";
}

// Puts the global settings file, the default skin and the legal folder under the test folder,
// while the manual is given as a full path of its own so a test can pick a file name full of
// quotes, dollar signs and parentheses.
class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	CTestPaths(const std::string& folder, const std::string& manual)
	{
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
		m_ManualFile = manual.c_str();
		m_LegalFolder = (folder + "/Legal").c_str();
	}
};

// Undo and redo logged, each enabled as the test says and announced through its own event.
class CLoggedHistory : public Serialization::IHistoryManager
{
public:
	bool CanRedo() const override { return m_CanRedo; }
	bool CanUndo() const override { return m_CanUndo; }
	void Redo() override { CAppKitTest::Log().push_back("redo"); }
	void Undo() override { CAppKitTest::Log().push_back("undo"); }
	// Each state the editor saves shows as "snapshot", so the tests can see that applying a
	// preset, changing the skin or resetting MIDI settings records an undo step.
	void SaveState() override { CAppKitTest::Log().push_back("snapshot"); }
	// These two do nothing, so they never show in the log.
	void UpdateState() override {}
	void Clear() override {}
	Core::IEventProvider& GetRedoStateEvent() override { return m_RedoEvent; }
	Core::IEventProvider& GetUndoStateEvent() override { return m_UndoEvent; }

	// The defaults make the menu show "Undo" enabled and "Redo (off)", as the first test expects.
	bool m_CanUndo = true;
	bool m_CanRedo = false;
	Core::CEventProvider m_UndoEvent;
	Core::CEventProvider m_RedoEvent;
};

// Stores nothing and always reports success; having it in the table is what brings "Load
// Preset..." and "Save Preset..." into the menu.
class CEmptyState : public virtual Serialization::ISerializable
{
public:
	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
	bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

class CLoggedPreset : public Audio::Plugin::IPreset
{
public:
	explicit CLoggedPreset(const std::string& name) : m_Name(name) {}
	const char* GetName() override { return m_Name.c_str(); }
	// The preset's name is also its menu title, so choosing "P2" logs "apply P2".
	void Apply() override { CAppKitTest::Log().push_back("apply " + m_Name); }

private:
	std::string m_Name;
};

// Owns its items through unique_ptr and hands them out by reference; GetAt expects an index in [0,
// GetCount()).
template <class I, class C> class TTestVector : public virtual Containers::IVector<I>
{
public:
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return *m_Items[static_cast<size_t>(index)]; }
	// Takes ownership of the item and returns it, so a caller can go on configuring it in the same
	// expression.
	C& Add(C* item)
	{
		m_Items.emplace_back(item);
		return *item;
	}

private:
	std::vector<std::unique_ptr<C>> m_Items;
};

// The commands that belong to other parts of the editor, logged; the menu logs when it has closed.
class CMenuEditor : public CAudioPluginSkinGUI
{
public:
	explicit CMenuEditor(const char* dataFolder) : CAudioPluginSkinGUI(dataFolder) {}
	// The entry is logged after the base call returns, so anything logged before "menu closed" ran
	// while the menu session was up and anything after it ran later from the queue; the tests tell
	// immediate commands from deferred ones by this order.
	void BuildSkinMenu() override
	{
		CAudioPluginSkinGUI::BuildSkinMenu();
		CAppKitTest::Log().push_back("menu closed");
	}
	void LoadPresetFile() override { CAppKitTest::Log().push_back("load preset"); }
	void SavePresetFile() override { CAppKitTest::Log().push_back("save preset"); }
	void ShowPresetSettings() override { CAppKitTest::Log().push_back("preset settings"); }
	void ShowGlobalSettings() override { CAppKitTest::Log().push_back("global settings"); }
};

// "title", "-" for a separator, " (off)" after a disabled item, " (x)" after a checked one, " >" after
// one with a sub-menu.
std::string Describe(const Menus::SItem& item)
{
	if (item.m_Separator)
		return "-";
	// Suffixes come in a fixed order, so a disabled and checked item reads "Use Global Skin (off)
	// (x)".
	return item.m_Title + (item.m_Enabled ? "" : " (off)") + (item.m_Checked ? " (x)" : "") +
	       (item.m_HasSubmenu ? " >" : "");
}

// One line per item, a sub-menu's items indented after it.
Lines Describe(const std::vector<Menus::SItem>& items, const std::string& indent = "")
{
	// Recurses into each sub-menu with two more spaces, so "Factory Presets >" is followed by "
	// P0" through "  P4".
	Lines lines;
	for (const Menus::SItem& item : items)
	{
		lines.push_back(indent + Describe(item));
		for (const std::string& line : Describe(item.m_Submenu, indent + "  "))
			lines.push_back(line);
	}
	return lines;
}

// Returns the first non-separator item with that title, or -1 when there is none.
int IndexOf(const std::vector<Menus::SItem>& items, const std::string& title)
{
	for (size_t i = 0; i < items.size(); ++i)
		if (!items[i].m_Separator && items[i].m_Title == title)
			return static_cast<int>(i);
	return -1;
}

// Every text handed to the opener, in order; a global because the opener hook is a plain function
// pointer.
std::vector<std::string> g_Opened;
// What RecordOpen reports back to the editor; false lets a test make every open fail.
bool g_OpenerAnswer = true;
bool RecordOpen(const char* text)
{
	g_Opened.push_back(text);
	return g_OpenerAnswer;
}

class EditorMenu : public CAppKitTest
{
protected:
	// Members are built in declaration order: m_Paths needs m_Folder, m_Settings needs m_Paths,
	// and the previous opener is kept so the destructor can put it back.
	EditorMenu()
	    : m_Paths(m_Folder.GetPath(), m_Folder.PathOf("Manual folder/it's $(rm -rf x) \"guide\".pdf")),
	      m_Settings(&m_Paths), m_Info("Rurideza", "3.52", "Copyright notice.", nullptr), m_Midi(2, 1),
	      m_Window(NewWindow(NSMakeRect(0, 0, 300, 200))),
	      m_PreviousOpener(System::SetOpenWithSystemHandler(&RecordOpen))
	{
		EXPECT_TRUE(kTestFontsInstalled);
		// The globals outlive a test, so they are reset here.
		g_Opened.clear();
		g_OpenerAnswer = true;
		// The manual file and the legal folder must exist for "User Manual" and "Legal
		// Information" to be listed.
		std::filesystem::create_directories(m_Folder.PathOf("Skins"));
		std::filesystem::create_directories(m_Folder.PathOf("Legal"));
		std::filesystem::create_directories(m_Folder.PathOf("Manual folder"));
		m_Folder.WriteFile("Manual folder/it's $(rm -rf x) \"guide\".pdf", "%PDF");
		// The name, author and comment here are what the About text lists for this skin.
		m_Good =
		    m_Folder.WriteFile("Skins/good.xml", Skin("name=\"good\" author=\"Team\" comment=\"For tests\""));
		m_Other = m_Folder.WriteFile("Skins/other.xml", Skin("name=\"other\""));
		// Malformed on purpose, so choosing this skin always fails to load.
		m_Broken = m_Folder.WriteFile("Skins/broken.xml", "<SKIN><BROKEN");
		m_Settings.SetSkinFile(m_Good.c_str());
		// Five presets, P0 to P4, make the "Factory Presets" sub-menu.
		for (int i = 0; i < 5; ++i)
			m_Presets.Add(new CLoggedPreset("P" + std::to_string(i)));
		// With every field set this is the all-connected baseline that the first test case
		// expects.
		m_Table.m_PluginInfo = &m_Info;
		m_Table.m_DefaultSettings = &m_Settings;
		m_Table.m_HistoryManager = &m_History;
		m_Table.m_PluginState = &m_State;
		m_Table.m_Presets = &m_Presets;
		m_Table.m_DataPaths = &m_Paths;
		m_Table.m_MIDIController = &m_Midi;
		m_Table.m_MIDIInputUseDefault = &m_InputUsesGlobal;
		m_Table.m_MIDIOutputUseDefault = &m_OutputUsesGlobal;
		m_Table.m_AutomationOutputUseDefault = &m_AutomationUsesGlobal;
		Reconnect();
	}
	~EditorMenu() override
	{
		m_Editor.reset();
		System::SetOpenWithSystemHandler(m_PreviousOpener);
		GUI::ClearRecordedAlerts();
	}

	// A new editor over the table, open in the window.
	void Reconnect()
	{
		// The explicit reset destroys the old editor before the new one is built, since reset(new
		// ...) would construct the new editor first and two editors would share the content view
		// for a moment.
		m_Editor.reset();
		m_Editor.reset(new CMenuEditor(m_Folder.GetPath().c_str()));
		// Connections are set before Open so the menu and skin see the table from the start.
		m_Editor->SetConnections(&m_Table);
		EXPECT_TRUE(m_Editor->Open(ContentView(m_Window)));
		// Alerts and log entries from opening are dropped, so a test sees only what follows.
		GUI::ClearRecordedAlerts();
		TakeLog();
	}
	// The preset gets a skin of its own, as a state read from the host gives it.
	void UseOwnSkin(const std::string& path)
	{
		// A state written as the host would store it: not using the default skin, with this skin
		// file.
		Serialization::CMemDataObject record;
		record.WriteBool("useDefault", false);
		record.WriteString("skinFile", path.c_str());
		// The other skin loads from the GUI thread's queue.
		m_Editor->DeSerialize(record);
		Testing::RunUntilIdle();
		TakeLog();
	}
	// Runs the menu action as a click would, and the queue after it.
	void ShowMenu()
	{
		// The queue is run so that commands deferred until the menu closed have run before the
		// test checks.
		m_Editor->GetMenuAction()->Execute();
		Testing::RunUntilIdle();
	}
	// The next menu chooses the item with the title (in the sub-menu after "title/" when given).
	static void Choose(const std::string& title, int subIndex = -1)
	{
		// Registers a one-shot handler for the next session: it resolves the title to an index,
		// appends the sub-index, picks that path and unregisters itself. With all connections,
		// Choose("Factory Presets", 2) picks path {0, 2}, which applies P2.
		Menus::OnSession(
		    [title, subIndex](const Menus::SRecord& record)
		    {
			    std::vector<int> path{IndexOf(record.m_Items, title)};
			    if (subIndex >= 0)
				    path.push_back(subIndex);
			    Menus::ChooseNext(path);
			    Menus::OnSession(nullptr);
		    });
	}
	std::string Shown()
	{
		// "" when no skin window exists, so a test can compare names without checking creation
		// first.
		return m_Editor->GetSkinWindow().IsCreated() ? m_Editor->GetSkinWindow().GetName() : "";
	}
	// Formats each alert as "title: text" and clears them, so the next call starts empty.
	static Lines Alerts()
	{
		Lines lines;
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			lines.push_back(std::string(alert.m_Title.GetString()) + ": " + alert.m_Text.GetString());
		GUI::ClearRecordedAlerts();
		return lines;
	}

	PellixTest::CTempFolder m_Folder;
	CTestPaths m_Paths;
	Audio::Plugin::CAudioPluginDefaultSettings m_Settings;
	CLoggedHistory m_History;
	CEmptyState m_State;
	DataModel::Objects::CProductInfo m_Info;
	TTestVector<Audio::Plugin::IPreset, CLoggedPreset> m_Presets;
	Audio::Plugin::CMIDIController m_Midi;
	Core::TValue<bool> m_InputUsesGlobal{false};
	Core::TValue<bool> m_OutputUsesGlobal{false};
	Core::TValue<bool> m_AutomationUsesGlobal{false};
	// Copied by value in the first test as the all-connected baseline.
	Audio::Plugin::CGUIConnections m_Table;
	id m_Window;
	System::TOpenWithSystemHandler m_PreviousOpener;
	// Declared after everything it points at, so it is destroyed before them.
	std::unique_ptr<CMenuEditor> m_Editor;
	std::string m_Good;
	std::string m_Other;
	std::string m_Broken;
};

TEST_F(EditorMenu, ItemsFollowTheConnectionsAndTheSkinChoice)
{
	const Lines presets = {"Factory Presets >", "  P0", "  P1", "  P2", "  P3", "  P4", "-"};
	const Lines onGlobal = {"Set Preset Skin...", "Use Global Skin (off) (x)", "-"};
	const Lines history = {"Undo", "Redo (off)"};
	const Lines files = {"-", "Load Preset...", "Save Preset..."};
	const Lines settings = {"Preset Settings...", "Global Settings...", "-"};
	const Lines help = {"User Manual", "Check for Updates", "Get More Skins",
	                    "-",           "Legal Information", "About"};
	const auto join = [](std::initializer_list<Lines> parts)
	{
		Lines all;
		for (const Lines& part : parts)
			all.insert(all.end(), part.begin(), part.end());
		return all;
	};
	// An empty list must give the same menu as no list at all.
	TTestVector<Audio::Plugin::IPreset, CLoggedPreset> noPresets;
	struct SCase
	{
		const char* name;
		std::function<void()> setUp;
		Lines items;
		bool ownSkin = false;
	};
	const SCase cases[] = {
	    {"all connected, five factory presets", [] {},
	     join({presets, onGlobal, history, files, settings, help})},
	    {"no factory presets", [&] { m_Table.m_Presets = nullptr; },
	     join({onGlobal, history, files, settings, help})},
	    {"an empty list of factory presets", [&] { m_Table.m_Presets = &noPresets; },
	     join({onGlobal, history, files, settings, help})},
	    {"no history", [&] { m_Table.m_HistoryManager = nullptr; },
	     join({presets, onGlobal, files, settings, help})},
	    {"no plug-in state", [&] { m_Table.m_PluginState = nullptr; },
	     join({presets, onGlobal, history, {"-"}, settings, help})},
	    {"no manual file", [&] { std::filesystem::remove(m_Paths.GetManualFilePath()); },
	     join({presets,
	           onGlobal,
	           history,
	           files,
	           settings,
	           {"Check for Updates", "Get More Skins", "-", "Legal Information", "About"}})},
	    {"no legal folder", [&] { std::filesystem::remove(m_Paths.GetLegalFolderPath()); },
	     join({presets,
	           onGlobal,
	           history,
	           files,
	           settings,
	           {"User Manual", "Check for Updates", "Get More Skins", "-", "About"}})},
	    {"no data paths", [&] { m_Table.m_DataPaths = nullptr; },
	     join({presets,
	           onGlobal,
	           history,
	           files,
	           settings,
	           {"Check for Updates", "Get More Skins", "-", "About"}})},
	    {"a skin of the preset's own", [] {},
	     join({presets, {"Set Preset Skin...", "Use Global Skin", "-"}, history, files, settings, help}),
	     true},
	};
	// Each case starts from this copy, so the field one case clears comes back for the next.
	const Audio::Plugin::CGUIConnections full = m_Table;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Table = full;
		// Earlier cases delete the manual and the legal folder, so both are restored first.
		m_Folder.WriteFile("Manual folder/it's $(rm -rf x) \"guide\".pdf", "%PDF");
		std::filesystem::create_directories(m_Paths.GetLegalFolderPath());
		c.setUp();
		Reconnect();
		if (c.ownSkin)
			UseOwnSkin(m_Other);
		ShowMenu();
		ASSERT_FALSE(Menus::Log().empty());
		// Besides single missing items, the expected lines show that without plug-in state the two
		// preset file items go but their separator stays.
		EXPECT_EQ(Describe(Menus::Log().back().m_Items), c.items);
		// The menu is anchored to the skin window's native view.
		EXPECT_EQ(Menus::Log().back().m_View, m_Editor->GetSkinWindow().GetNativeHandle());
		// Showing the menu alone runs no command; only the closing entry is logged.
		EXPECT_EQ(TakeLog(), Lines{"menu closed"});
	}
}

TEST_F(EditorMenu, AChosenItemRunsItsCommandAndUndoRedoAndLoadingRunAfterTheMenuClosed)
{
	const std::string product = "https://norvane.example/rurideza-bandora";
	struct SCase
	{
		const char* title;
		int subIndex;
		Lines log;
		Lines opened;
		Lines alerts;
	};
	const SCase cases[] = {
	    {"Factory Presets", 2, {"apply P2", "snapshot", "menu closed"}, {}, {}},
	    {"Undo", -1, {"menu closed", "undo"}, {}, {}},
	    {"Redo", -1, {"menu closed", "redo"}, {}, {}},
	    {"Load Preset...", -1, {"menu closed", "load preset"}, {}, {}},
	    {"Save Preset...", -1, {"save preset", "menu closed"}, {}, {}},
	    {"Preset Settings...", -1, {"preset settings", "menu closed"}, {}, {}},
	    {"Global Settings...", -1, {"global settings", "menu closed"}, {}, {}},
	    {"User Manual", -1, {"menu closed"}, {m_Paths.GetManualFilePath()}, {}},
	    {"Check for Updates", -1, {"menu closed"}, {product}, {}},
	    {"Get More Skins", -1, {"menu closed"}, {product + "/skins"}, {}},
	    {"Legal Information", -1, {"menu closed"}, {m_Folder.PathOf("Legal")}, {}},
	    {"About", -1, {"menu closed"}, {}, {"About Rurideza"}},
	};
	// Redo is enabled so that choosing it is not refused.
	m_History.m_CanRedo = true;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.title);
		g_Opened.clear();
		Choose(c.title, c.subIndex);
		ShowMenu();
		// The chosen item was enabled, so the session accepted the choice.
		EXPECT_FALSE(Menus::Log().back().m_Refused);
		// A factory preset applies and snapshots before "menu closed", while undo, redo and
		// loading a preset come after it, from the queue; the other commands run during the
		// session.
		EXPECT_EQ(TakeLog(), c.log);
		EXPECT_EQ(g_Opened, c.opened);
		Lines titles;
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			titles.push_back(alert.m_Title.GetString());
		GUI::ClearRecordedAlerts();
		EXPECT_EQ(titles, c.alerts);
	}
}

// With five presets, 5, 6 and -1 are all outside the list, and then no list is connected; an empty
// log means nothing was applied and no state was saved.
TEST_F(EditorMenu, AFactoryPresetIndexOutOfTheListDoesNothing)
{
	for (int index : {5, 6, -1})
		m_Editor->LoadFactoryPreset(index);
	m_Table.m_Presets = nullptr;
	m_Editor->SetConnections(&m_Table);
	m_Editor->LoadFactoryPreset(0);
	EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(EditorMenu, UndoAndRedoItemsFollowTheHistorysEventsWhileTheMenuIsShown)
{
	struct SCase
	{
		const char* title;
		bool before;
		Lines shown;
		Lines log;
	};
	const SCase cases[] = {
	    {"Undo", false, {"Undo (off)", "Redo (off)"}, {"menu closed", "undo"}},
	    {"Redo", true, {"Undo", "Redo"}, {"menu closed"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.title);
		// Only the named item changes during the session; the other one is held at a fixed state.
		const bool undo = std::string(c.title) == "Undo";
		m_History.m_CanUndo = undo ? c.before : true;
		m_History.m_CanRedo = undo ? false : c.before;
		Lines shown;
		Menus::OnSession(
		    [&](const Menus::SRecord& record)
		    {
			    const int index = IndexOf(record.m_Items, c.title);
			    // The state captured here is what the menu showed when it opened, before the
			    // history changes.
			    shown = {Describe(record.m_Items[static_cast<size_t>(IndexOf(record.m_Items, "Undo"))]),
			             Describe(record.m_Items[static_cast<size_t>(IndexOf(record.m_Items, "Redo"))])};
			    // The history changes while the menu is up.
			    (undo ? m_History.m_CanUndo : m_History.m_CanRedo) = !c.before;
			    (undo ? m_History.m_UndoEvent : m_History.m_RedoEvent).Notify();
			    // For "Undo" the item opened disabled and became enabled, so the choice runs the
			    // undo after the menu closes; for "Redo" it opened enabled and became disabled, so
			    // the choice is refused and only "menu closed" is logged.
			    Menus::ChooseNext({index});
			    Menus::OnSession(nullptr);
		    });
		ShowMenu();
		EXPECT_EQ(shown, c.shown);
		EXPECT_EQ(Menus::Log().back().m_Refused, c.before);
		EXPECT_EQ(TakeLog(), c.log);
	}
}

TEST_F(EditorMenu, SkinCommandsKeepTheChoiceAndThePlaceOfTheViewAndCancelsRestoreTheEarlierChoice)
{
	const std::string skinError = "Error: Could not load skin. Please choose a valid skin file.";
	struct SCase
	{
		const char* name;
		std::string own; // "": the preset shows the global skin
		const char* title;
		Lines answers; // chooser answers; "" cancels
		bool flag;
		const char* shown;
		Lines log;
		Lines alerts;
	};
	const SCase cases[] = {
	    {"a preset skin chosen",
	     "",
	     "Set Preset Skin...",
	     {m_Other},
	     false,
	     "other",
	     {"loaded", "snapshot", "menu closed"},
	     {}},
	    {"a failing choice, then cancel, on the global skin",
	     "",
	     "Set Preset Skin...",
	     {m_Broken, ""},
	     true,
	     "good",
	     {"loaded", "snapshot", "menu closed"},
	     {skinError}},
	    {"a failing choice, then cancel, on a preset skin",
	     m_Other,
	     "Set Preset Skin...",
	     {m_Broken, ""},
	     false,
	     "other",
	     {"loaded", "snapshot", "menu closed"},
	     {skinError}},
	    {"cancelled at once on the global skin",
	     "",
	     "Set Preset Skin...",
	     {""},
	     true,
	     "good",
	     {"menu closed"},
	     {}},
	    {"cancelled at once on a preset skin",
	     m_Other,
	     "Set Preset Skin...",
	     {""},
	     false,
	     "other",
	     {"menu closed"},
	     {}},
	    {"back to the global skin",
	     m_Other,
	     "Use Global Skin",
	     {},
	     true,
	     "good",
	     {"loaded", "snapshot", "menu closed"},
	     {}},
	    {"back to the global skin that is shown already",
	     m_Good,
	     "Use Global Skin",
	     {},
	     true,
	     "good",
	     {"menu closed"},
	     {}},
	};
	// Logs "loaded" only when the loaded event finds the skin window actually loaded, so a failed
	// load adds nothing.
	PellixTest::CFunctionCommand loaded(
	    [this]
	    {
		    if (m_Editor->GetSkinWindow().IsLoaded())
			    CAppKitTest::Log().push_back("loaded");
	    });
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Reconnect();
		if (!c.own.empty())
			UseOwnSkin(c.own);
		// A position set before the command must survive the skin reload.
		m_Editor->GetSkinWindow().SetPosition(Core::C2DPoint(5, 7));
		m_Editor->GetSkinWindow().GetLoadedEvent().AddListener(&loaded);
		for (const std::string& answer : c.answers)
			Panels::AnswerNext(!answer.empty(), answer);
		const size_t panelsBefore = Panels::Log().size();
		Choose(c.title);
		ShowMenu();

		// Each answer was used by exactly one panel, so the chooser reopened after each failure
		// and stopped at the cancel.
		EXPECT_EQ(Panels::Log().size() - panelsBefore, c.answers.size());
		for (size_t i = panelsBefore; i < Panels::Log().size(); ++i)
			EXPECT_EQ(Panels::Log()[i].m_Title, "Choose skin for current preset");
		EXPECT_EQ(m_Editor->UsesGlobalSkin(), c.flag);
		EXPECT_EQ(Shown(), c.shown);
		// The position is checked only for the chooser cases, where a skin may be loaded again.
		if (std::string(c.title) == "Set Preset Skin...")
		{
			EXPECT_EQ(m_Editor->GetSkinWindow().GetPositionInParent(), Core::C2DPoint(5, 7));
		}
		// A failing choice followed by a cancel still logs "loaded" and "snapshot", as the earlier
		// skin is loaded again; cancelling at once and choosing the global skin that is already
		// shown leave only "menu closed".
		EXPECT_EQ(TakeLog(), c.log);
		Lines alerts;
		// Parser messages are skipped, as their text comes from the skin parser rather than from
		// the command.
		for (const std::string& alert : Alerts())
			if (alert.rfind("Skin Parsing Error", 0) != 0)
				alerts.push_back(alert);
		EXPECT_EQ(alerts, c.alerts);
		// A save on the host's own thread already holds the new choice.
		Serialization::CMemDataObject record;
		std::thread saver([&] { m_Editor->Serialize(record); });
		saver.join();
		// Starts as the opposite of the expected flag, so the check fails unless ReadBool really
		// wrote the value.
		bool useDefault = !c.flag;
		EXPECT_TRUE(record.ReadBool("useDefault", useDefault));
		EXPECT_EQ(useDefault, c.flag);
		m_Editor->GetSkinWindow().GetLoadedEvent().RemoveListener(&loaded);
	}
}

// A skin command whose skin does not load goes on along the chain opening walks, with its messages, and
// the editor ends on a skin: never blank and without its menu while a skin can be loaded.
TEST_F(EditorMenu, SkinCommandsWhoseSkinFailsWalkTheFallbackChainToASkin)
{
	const std::string skinError = "Error: Could not load skin. Please choose a valid skin file.";
	const std::string loadingGlobal = "Information: Loading global skin.";
	// The default skin is the last step of the chain when the global skin cannot load.
	m_Folder.WriteFile("Skins/default.xml", Skin("name=\"factory\""));
	struct SCase
	{
		const char* name;
		const char* title;
		Lines answers; // chooser answers; "" cancels
		Lines panels;
		Lines alerts;
		const char* shown;
		std::string globalAfter;
	};
	const SCase cases[] = {
	    {"the global skin broken",
	     "Use Global Skin",
	     {""},
	     {"Choose global skin"},
	     {skinError},
	     "factory",
	     m_Folder.PathOf("Skins/default.xml")},
	    {"the earlier preset skin deleted behind a failing choice",
	     "Set Preset Skin...",
	     {m_Broken, "", ""},
	     {"Choose skin for current preset", "Choose skin for current preset",
	      "Choose skin for current preset"},
	     {skinError, skinError, loadingGlobal},
	     "good",
	     m_Good},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The first case leaves the global setting on the default skin, so each case sets it back.
		m_Settings.SetSkinFile(m_Good.c_str());
		Reconnect();
		// Written again for each case, because the case deletes it.
		const std::string own = m_Folder.WriteFile("Skins/own.xml", Skin("name=\"own\""));
		UseOwnSkin(own);
		ASSERT_EQ(Shown(), "own");
		// Shown, but gone from the disk.
		std::filesystem::remove(own);
		if (std::string(c.title) == "Use Global Skin")
			m_Settings.SetSkinFile(m_Broken.c_str());
		for (const std::string& answer : c.answers)
			Panels::AnswerNext(!answer.empty(), answer);
		const size_t panelsBefore = Panels::Log().size();
		Choose(c.title);
		ShowMenu();

		Lines panels;
		for (size_t i = panelsBefore; i < Panels::Log().size(); ++i)
			panels.push_back(Panels::Log()[i].m_Title);
		EXPECT_EQ(panels, c.panels);
		Lines alerts;
		for (const std::string& alert : Alerts())
			if (alert.rfind("Skin Parsing Error", 0) != 0)
				alerts.push_back(alert);
		EXPECT_EQ(alerts, c.alerts);
		EXPECT_EQ(Shown(), c.shown);
		EXPECT_TRUE(m_Editor->UsesGlobalSkin());
		// GetSkinFile hands over a buffer that the test owns and frees through unique_ptr<char[]>;
		// null is compared as "".
		char* global = nullptr;
		m_Settings.GetSkinFile(global);
		const std::unique_ptr<char[]> owner(global);
		// In the first case, cancelling the global chooser leaves the default skin as the global
		// setting; in the second, the global setting stays on the good skin.
		EXPECT_EQ(std::string(global != nullptr ? global : ""), c.globalAfter);
	}
}

typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
    CInfos;

// Channel and controller of each setting.
Lines CCs(const Containers::IVector<Audio::Plugin::IMIDICCSetting>& settings)
{
	Lines lines;
	for (int i = 0; i < settings.GetCount(); ++i)
		lines.push_back(std::to_string(settings.GetAt(i).GetChannel()) + "/" +
		                std::to_string(settings.GetAt(i).GetCC()));
	return lines;
}

TEST_F(EditorMenu, ResettingThePresetsMIDISettingsCopiesTheGlobalOnesAndLeavesAutomationAlone)
{
	// Two input and one output parameter give the global settings as many CC entries as the
	// controller has.
	CInfos inputs, outputs;
	inputs.SetSize(2);
	outputs.SetSize(1);
	m_Settings.SetParamsInfo(inputs, outputs);
	Audio::Plugin::CMIDICCSettings globalInputs, globalOutputs;
	globalInputs.SetSize(2);
	globalOutputs.SetSize(1);
	m_Settings.GetInputCCSettings(globalInputs);
	m_Settings.GetOutputCCSettings(globalOutputs);
	// The global mappings must differ from the values set below, or a copy could not be told from
	// no change.
	ASSERT_NE(CCs(globalInputs), (Lines{"3/40", "4/41"}));
	ASSERT_NE(CCs(globalOutputs), (Lines{"5/50"}));
	struct SCase
	{
		const char* name;
		bool settings;
		bool controller;
		bool reset;
	};
	const SCase cases[] = {
	    {"all connected", true, true, true},
	    {"no global settings", false, true, false},
	    {"no MIDI controller", true, false, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Table.m_DefaultSettings = c.settings ? &m_Settings : nullptr;
		m_Table.m_MIDIController = c.controller ? &m_Midi : nullptr;
		m_Editor->SetConnections(&m_Table);
		// The preset's own mappings and flags are set again before each reset, since an earlier
		// case may have overwritten them.
		for (int i = 0; i < 2; ++i)
		{
			m_Midi.GetInputCCSettings().GetAt(i).SetChannel(3 + i);
			m_Midi.GetInputCCSettings().GetAt(i).SetCC(40 + i);
		}
		m_Midi.GetOutputCCSettings().GetAt(0).SetChannel(5);
		m_Midi.GetOutputCCSettings().GetAt(0).SetCC(50);
		m_Midi.GetAutomationSettings().GetAt(0).Enable(true);
		m_InputUsesGlobal.SetValue(false);
		m_OutputUsesGlobal.SetValue(false);
		m_AutomationUsesGlobal.SetValue(false);
		TakeLog();

		m_Editor->ResetPresetMIDISettings();
		EXPECT_EQ(CCs(m_Midi.GetInputCCSettings()), c.reset ? CCs(globalInputs) : (Lines{"3/40", "4/41"}));
		EXPECT_EQ(CCs(m_Midi.GetOutputCCSettings()), c.reset ? CCs(globalOutputs) : (Lines{"5/50"}));
		EXPECT_EQ(m_InputUsesGlobal.GetValue(), c.reset);
		EXPECT_EQ(m_OutputUsesGlobal.GetValue(), c.reset);
		// The automation flag and setting are left as they were.
		EXPECT_FALSE(m_AutomationUsesGlobal.GetValue());
		EXPECT_TRUE(m_Midi.GetAutomationSettings().GetAt(0).IsEnabled());
		// A snapshot is saved only when the reset happened.
		EXPECT_EQ(TakeLog(), c.reset ? Lines{"snapshot"} : Lines{});
	}
}

TEST_F(EditorMenu, EditingAMIDISettingInTheSkinGivesThePresetSettingsOfItsOwn)
{
	TTestVector<DataModel::ICaptureParam, DataModel::Objects::CCaptureParam> inputs;
	TTestVector<DataModel::IConstCaptureParam, DataModel::Objects::CCaptureParam> outputs;
	// Each capture parameter gets a maximum of 1.
	for (int i = 0; i < 2; ++i)
		inputs.Add(new DataModel::Objects::CCaptureParam()).GetParamInfo().SetMax(1.0f);
	outputs.Add(new DataModel::Objects::CCaptureParam()).GetParamInfo().SetMax(1.0f);
	// The table points at these locals, so the editor must be gone before they are (see the end of
	// the test).
	m_Table.m_InputParams = &inputs;
	m_Table.m_OutputParams = &outputs;
	m_Settings.SetSkinFile(
	    m_Folder
	        .WriteFile(
	            "Skins/midi.xml",
	            Skin("name=\"midi\"", "  <EXPOSED_OBJECTS object_ids=\"midi.input0.cc;midi.output0.cc\"/>\n"))
	        .c_str());
	struct SCase
	{
		const char* id;
		bool inputUsesGlobal;
		bool outputUsesGlobal;
	};
	const SCase cases[] = {
	    {"midi.input0.cc", false, true},
	    {"midi.output0.cc", true, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.id);
		Reconnect();
		ASSERT_EQ(Shown(), "midi");
		// Both lists start out following the global settings, so the edit must turn exactly one
		// flag off.
		m_InputUsesGlobal.SetValue(true);
		m_OutputUsesGlobal.SetValue(true);
		auto* cc = SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
		    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), c.id, false);
		ASSERT_NE(cc, nullptr);
		cc->SetValue(12.0f);
		EXPECT_EQ(m_InputUsesGlobal.GetValue(), c.inputUsesGlobal);
		EXPECT_EQ(m_OutputUsesGlobal.GetValue(), c.outputUsesGlobal);
	}

	// Changes made elsewhere only show: after a reset to the global mappings, which differ from the
	// edited ones, the skin's next ticks leave both lists following the global settings.
	CInfos inputInfos, outputInfos;
	inputInfos.SetSize(2);
	outputInfos.SetSize(1);
	m_Settings.SetParamsInfo(inputInfos, outputInfos);
	m_Midi.GetInputCCSettings().GetAt(0).SetCC(12);
	m_Editor->ResetPresetMIDISettings();
	// The reset moved both controllers away from 12, so the skin has a new value to show on its
	// next tick.
	ASSERT_NE(m_Midi.GetInputCCSettings().GetAt(0).GetCC(), 12);
	ASSERT_NE(m_Midi.GetOutputCCSettings().GetAt(0).GetCC(), 12);
	// Advancing the clock lets the skin tick and show the new values; both flags staying true
	// shows those updates are not counted as edits.
	Testing::Clock::Advance(0.2);
	EXPECT_TRUE(m_InputUsesGlobal.GetValue());
	EXPECT_TRUE(m_OutputUsesGlobal.GetValue());
	// Destroyed here, before the parameter vectors it is connected to.
	m_Editor.reset();
}

TEST_F(EditorMenu, TheAboutBoxNamesThePlugInAndTheSkin)
{
	const std::string accents = []
	{
		// One byte, then 300 copies of a two-byte UTF-8 sequence: 601 bytes in all.
		std::string text = "a";
		for (int i = 0; i < 300; ++i)
			text += "\xC3\xA9";
		return text;
	}();
	// The expected comment keeps 1 + 2 * 127 = 255 bytes, which ends on a whole sequence.
	const std::string cut = accents.substr(0, 1 + 2 * 127);
	// The heading built from the product info's name and version, then the maker line.
	const std::string plugin = "Rurideza (v3.52)\nMade by Norvane\n";
	const std::string legal = "\n\nLegal: Copyright notice.";
	struct SCase
	{
		const char* name;
		bool info;
		std::string attributes;
		const char* title;
		std::string text;
	};
	// Without product info the title and heading fall back to a generic plug-in name and the legal
	// line goes; a skin attribute that is missing drops its line.
	const SCase cases[] = {
	    {"everything", true, "name=\"good\" author=\"Team\" comment=\"For tests\"", "About Rurideza",
	     plugin + "\nSkin: good\nSkin design: Team\nSkin comment: For tests\nSkinning engine version: 1.8" +
	         legal},
	    {"no plug-in information", false, "name=\"good\" author=\"Team\" comment=\"For tests\"",
	     "About This Plug-in",
	     "This Plug-in\nMade by Norvane\n\nSkin: good\nSkin design: Team\nSkin comment: For tests\n"
	     "Skinning engine version: 1.8"},
	    {"a skin without name, author or comment", true, "", "About Rurideza",
	     plugin + "\nSkinning engine version: 1.8" + legal},
	    {"only a name", true, "name=\"n\"", "About Rurideza",
	     plugin + "\nSkin: n\nSkinning engine version: 1.8" + legal},
	    {"only an author", true, "author=\"a\"", "About Rurideza",
	     plugin + "\nSkin design: a\nSkinning engine version: 1.8" + legal},
	    {"only a long comment", true, "comment=\"" + accents + "\"", "About Rurideza",
	     plugin + "\nSkin comment: " + cut + "\nSkinning engine version: 1.8" + legal},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Table.m_PluginInfo = c.info ? &m_Info : nullptr;
		// Each case writes its own skin, makes it the global skin and reconnects so it is loaded.
		m_Settings.SetSkinFile(m_Folder.WriteFile("Skins/about.xml", Skin(c.attributes)).c_str());
		Reconnect();
		ASSERT_TRUE(m_Editor->GetSkinWindow().IsLoaded());
		m_Editor->ShowAbout();
		const std::vector<GUI::CRecordedAlert> alerts = GUI::GetRecordedAlerts();
		GUI::ClearRecordedAlerts();
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_EQ(alerts[0].m_Kind, GUI::kAlertInfo);
		EXPECT_STREQ(alerts[0].m_Title, c.title);
		EXPECT_EQ(std::string(alerts[0].m_Text.GetString()), c.text);
		// The About box is a single info alert parented on the skin window.
		EXPECT_EQ(alerts[0].m_Parent, m_Editor->GetSkinWindow().GetNativeHandle());
	}
}

TEST_F(EditorMenu, OpenersHandTheirTextOverWholeAndIgnoreFailures)
{
	const std::string product = "https://norvane.example/rurideza-bandora";
	struct SCase
	{
		const char* name;
		bool paths;
		bool openerWorks;
		Lines opened;
		bool pagesOpened;
	};
	// The manual path holds quotes, a dollar sign and parentheses and must reach the opener
	// unchanged; without data paths the manual and legal openers open nothing, and a failing
	// opener makes the two web page openers return false without raising an alert.
	const SCase cases[] = {
	    {"data paths connected",
	     true,
	     true,
	     {m_Paths.GetManualFilePath(), m_Folder.PathOf("Legal"), product, product + "/skins"},
	     true},
	    {"no data paths", false, true, {product, product + "/skins"}, true},
	    {"the opener fails",
	     true,
	     false,
	     {m_Paths.GetManualFilePath(), m_Folder.PathOf("Legal"), product, product + "/skins"},
	     false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Table.m_DataPaths = c.paths ? &m_Paths : nullptr;
		m_Editor->SetConnections(&m_Table);
		g_Opened.clear();
		g_OpenerAnswer = c.openerWorks;
		m_Editor->OpenUserManual();
		m_Editor->OpenLegalInformation();
		EXPECT_EQ(m_Editor->OpenProductWebPage(), c.pagesOpened);
		EXPECT_EQ(m_Editor->OpenSkinsWebPage(), c.pagesOpened);
		EXPECT_EQ(g_Opened, c.opened);
		EXPECT_TRUE(GUI::GetRecordedAlerts().empty());
	}
}

// A skin showing the undo and redo actions; the history is the test's to destroy.
class EditorQueuedCalls : public EditorMenu
{
protected:
	// The history lives on the heap so a test can destroy it while calls posted to the queue are
	// still pending.
	EditorQueuedCalls() : m_OwnHistory(new CLoggedHistory())
	{
		m_OwnHistory->m_CanRedo = true;
		m_Table.m_HistoryManager = m_OwnHistory.get();
		// The skin exposes the undo, redo, menu and load-preset actions that PostCalls runs.
		m_Settings.SetSkinFile(
		    m_Folder
		        .WriteFile("Skins/undo.xml",
		                   Skin("name=\"undo\"",
		                        "  <EXPOSED_OBJECTS object_ids=\"Undo;Redo;OpenMenu;LoadPreset\"/>\n"))
		        .c_str());
		Reconnect();
	}
	// Before the history.
	~EditorQueuedCalls() override { m_Editor.reset(); }
	// Runs the skin's asynchronous actions: each posts its call.
	void PostCalls()
	{
		// Each action only posts its call; nothing runs until the queue runs.
		for (const char* id : {"Undo", "Redo", "OpenMenu", "LoadPreset"})
		{
			auto* action = SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
			    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), id, false);
			// A missing action makes the assertion return from PostCalls, which leaves the
			// remaining actions unrun.
			ASSERT_NE(action, nullptr) << id;
			action->Execute();
		}
	}

	// Destroyed before the base class's members, including the editor, which is why the destructor
	// resets the editor first.
	std::unique_ptr<CLoggedHistory> m_OwnHistory;
};

TEST_F(EditorQueuedCalls, QueuedCallsRunNothingOnceTheEditorOrTheHistoryIsGone)
{
	struct SCase
	{
		const char* name;
		std::function<void()> leave;
	};
	const SCase cases[] = {
	    {"the editor goes", [&] { m_Editor.reset(); }},
	    {"the history is disconnected, then goes",
	     [&]
	     {
		     m_Table.m_HistoryManager = nullptr;
		     m_Editor->SetConnections(&m_Table);
		     m_OwnHistory.reset();
	     }},
	    {"everything is disconnected, then the editor goes",
	     [&]
	     {
		     m_Editor->SetConnections(nullptr);
		     m_Editor.reset();
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The host disconnects an editor before its history goes.
		m_Editor.reset();
		// Each case starts with a fresh history and editor, because the cases before it destroy
		// one or both.
		m_OwnHistory.reset(new CLoggedHistory());
		m_Table.m_HistoryManager = m_OwnHistory.get();
		Reconnect();
		ASSERT_EQ(Shown(), "undo");
		// The posted menu call would add a session to this log if it ran.
		const size_t menusBefore = Menus::Log().size();
		PostCalls();
		c.leave();
		Testing::RunUntilIdle();
		// Once the editor or the history is gone, none of the four posted calls logs anything or
		// opens a menu.
		EXPECT_EQ(TakeLog(), Lines{});
		EXPECT_EQ(Menus::Log().size(), menusBefore);
	}
}

} // namespace
