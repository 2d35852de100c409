// The editor in a stand-in host view: which skin it shows and what the user is told on the way
// (preset skin, chooser, global skin, factory default), the named actions it publishes, its record in
// the plug-in state, opening, closing and sizes. Alerts and file panels are scripted and recorded; the
// data folder, the global settings file and the skins live in a temporary folder.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/IAudioPluginModel.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "Support/AppKitTest.h"
#include "Support/FailingWriteStream.h"
#include "Support/FunctionCommand.h"
#include "Support/GestureSource.h"
#include "Support/QueueInvoker.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Pellix;
using Audio::Plugin::CAudioPluginSkinGUI;
using PellixTest::CAppKitTest;
using PellixTest::CGestureSource;
using Lines = std::vector<std::string>;
namespace Panels = StandIn::AppKit::Testing::Panels;

// Bytes written to Skins/images/pixel.png, which the good skin's IMAGE refers to; the writer
// passes sizeof minus one so the literal's closing zero is not written.
const char kPixelPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
                         "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63"
                         "\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44"
                         "\xae\x42\x60\x82";

// A skin named by its "name", with a persistent "knob" at 0.25 and whatever else it is given.
std::string Skin(const std::string& name, const std::string& body = "", int width = 40, int height = 30)
{
	// The body goes after the exposed "knob" and before the closing tag. The default size of 40 by
	// 30 is what OpenCloseAndBounds expects GetSize to report.
	return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN name=\"" + name +
	       "\" author=\"Team\" comment=\"For tests\" width=\"" + std::to_string(width) + "\" height=\"" +
	       std::to_string(height) +
	       "\">\n"
	       "  <PARAM id=\"knob\" min=\"0\" max=\"1\" default=\"0.25\" persistent=\"true\"/>\n"
	       "  <EXPOSED_OBJECTS object_ids=\"knob\"/>\n" +
	       body + "</SKIN>\n";
}

// Before any editor of this executable looks up the default font, which then goes before the fonts'
// configuration at the exit.
const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

// The editor's message texts; the checks compare them after Alert has prefixed the kind and the
// title.
const char* const kSkinError = "Could not load skin. Please choose a valid skin file.";
const char* const kLoadingGlobal = "Loading global skin.";
const char* const kGlobalError = "Could not load global skin. Loading factory default skin instead.";
const char* const kFactoryError = "Could not load factory default skin. Please reinstall the software.";

class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	// The factory default skin path is Skins/default.xml in the temporary folder; the fixture
	// never writes it, so it only exists when a test writes it.
	explicit CTestPaths(const std::string& folder)
	{
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
		m_ManualFile = (folder + "/manual.pdf").c_str();
		m_LegalFolder = (folder + "/Legal").c_str();
	}
};

// Global settings that log each save.
class CLoggedSettings : public Audio::Plugin::CAudioPluginDefaultSettings
{
public:
	explicit CLoggedSettings(const Audio::Plugin::IAudioPluginDataPath* paths) : CAudioPluginDefaultSettings(paths) {}
	// Logs "save" before delegating, so the log shows every save attempt whether or not the save
	// succeeds.
	bool Save() override
	{
		CAppKitTest::Log().push_back("save");
		return CAudioPluginDefaultSettings::Save();
	}
};

// Reports undo as possible and redo as not, and logs each call so tests can count snapshots and
// updates; both state events share one provider.
class CLoggedHistory : public Serialization::IHistoryManager
{
public:
	bool CanRedo() const override { return false; }
	bool CanUndo() const override { return true; }
	void Redo() override { CAppKitTest::Log().push_back("redo"); }
	void Undo() override { CAppKitTest::Log().push_back("undo"); }
	void SaveState() override { CAppKitTest::Log().push_back("snapshot"); }
	void UpdateState() override { CAppKitTest::Log().push_back("update"); }
	void Clear() override {}
	Core::IEventProvider& GetRedoStateEvent() override { return m_Event; }
	Core::IEventProvider& GetUndoStateEvent() override { return m_Event; }

private:
	Core::CEventProvider m_Event;
};

// Writes and reads nothing and always succeeds; its only role is to give the table a non-null
// plug-in state.
class CEmptyState : public virtual Serialization::ISerializable
{
public:
	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
	bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The action targets, logged.
class CLoggedEditor : public CAudioPluginSkinGUI
{
public:
	explicit CLoggedEditor(const char* dataFolder) : CAudioPluginSkinGUI(dataFolder) {}
	// Menu and about are replaced by log entries, so the actions they back can be checked without
	// any menu or window being built.
	void BuildSkinMenu() override { CAppKitTest::Log().push_back("menu"); }
	void ShowAbout() override { CAppKitTest::Log().push_back("about"); }
};

// Example: an error alert titled "Error" with kSkinError gives "error Error: Could not load skin.
// Please choose a valid skin file."; every other kind gets "info ".
std::string Alert(const GUI::CRecordedAlert& alert)
{
	return std::string(alert.m_Kind == GUI::kAlertError ? "error " : "info ") + alert.m_Title.GetString() + ": " +
	       alert.m_Text.GetString();
}

class EditorHost : public CAppKitTest
{
protected:
	// m_Folder is declared first, so it exists before m_Paths reads its path. The global skin
	// starts as the good skin, and the alerts and log are cleared at the end so each test starts
	// with none from setup.
	EditorHost()
	    : m_Paths(m_Folder.GetPath()), m_Settings(&m_Paths), m_Window(NewWindow(NSMakeRect(0, 0, 300, 200))),
	      m_Editor(new CLoggedEditor(m_Folder.GetPath().c_str()))
	{
		EXPECT_TRUE(kTestFontsInstalled);
		std::filesystem::create_directories(m_Folder.PathOf("Skins/images"));
		std::filesystem::create_directories(m_Folder.PathOf("Own"));
		m_Folder.WriteFile("Skins/images/pixel.png", std::string(kPixelPng, sizeof(kPixelPng) - 1));
		m_Good = m_Folder.WriteFile(
		    "Skins/good.xml", Skin("good", "  <IMAGE image=\"images/pixel.png\"/>\n"
		                                   "  <INVISIBLE_ACTION_BUTTON action=\"OpenMenu\" width=\"10\" height=\"10\"/>\n"));
		m_Other = m_Folder.WriteFile("Skins/other.xml", Skin("other"));
		// A truncated document that no skin load can parse.
		m_Broken = m_Folder.WriteFile("Skins/broken.xml", "<SKIN><BROKEN");
		m_Factory = m_Folder.PathOf("Skins/default.xml");
		m_Settings.SetSkinFile(m_Good.c_str());
		m_Table.m_DefaultSettings = &m_Settings;
		m_Table.m_HistoryManager = &m_History;
		m_Table.m_PluginState = &m_State;
		m_Editor->SetConnections(&m_Table);
		GUI::ClearRecordedAlerts();
		TakeLog();
	}
	~EditorHost() override
	{
		// The editor goes first, so the clearing after it also drops any alert recorded while it
		// is torn down.
		m_Editor.reset();
		GUI::ClearRecordedAlerts();
	}

	void* HostView() { return ContentView(m_Window); }
	static Lines Alerts()
	{
		Lines lines;
		// The skin window's own parse reports come first; the editor's messages are what is checked.
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			if (alert.m_Title != "Skin Parsing Error")
				lines.push_back(Alert(alert));
		GUI::ClearRecordedAlerts();
		return lines;
	}
	// Titles of the panel runs from index `from` on, so runs of earlier cases are left out.
	static Lines PanelTitles(size_t from)
	{
		Lines titles;
		const std::vector<Panels::SRecord> runs = Panels::Log();
		for (size_t i = from; i < runs.size(); ++i)
			titles.push_back(runs[i].m_Title);
		return titles;
	}
	// "" when no skin window was created; the factory-missing cases expect that.
	std::string Shown() { return m_Editor->GetSkinWindow().IsCreated() ? m_Editor->GetSkinWindow().GetName() : ""; }
	// The settings hand back a string that the unique_ptr frees; "" when no global skin is set.
	std::string GlobalSkin()
	{
		char* path = nullptr;
		m_Settings.GetSkinFile(path);
		const std::unique_ptr<char[]> owner(path);
		return path != nullptr ? path : "";
	}
	DataModel::ICaptureParam* Knob()
	{
		return SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
		    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "knob", false);
	}
	// Gives the editor a preset skin of its own, as a state read from the host does.
	void UseOwnSkin(const std::string& path)
	{
		// Starts from the editor's own record so "version" and "state" stay as they are and only
		// the skin choice changes.
		Serialization::CMemDataObject record;
		m_Editor->Serialize(record);
		record.WriteBool("useDefault", false);
		record.WriteString("skinFile", path.c_str());
		m_Editor->DeSerialize(record);
	}

	PellixTest::CTempFolder m_Folder;
	CTestPaths m_Paths;
	CLoggedSettings m_Settings;
	CLoggedHistory m_History;
	CEmptyState m_State;
	Audio::Plugin::CGUIConnections m_Table;
	id m_Window;
	std::unique_ptr<CLoggedEditor> m_Editor;
	std::string m_Good;
	std::string m_Other;
	std::string m_Broken;
	std::string m_Factory;
};

TEST_F(EditorHost, FallbackChainShowsEachStepWithItsMessages)
{
	struct SCase
	{
		const char* name;
		const char* global;  // a file of the data folder; "" for the factory path
		const char* own;     // null: the preset uses the global skin
		const char* factory; // content of the factory default skin: "good", "broken" or null for none
		Lines answers;       // chooser answers, files of the data folder; "" cancels
		Lines alerts;
		Lines panels;
		const char* shown;
		bool flag;
		const char* globalAfter; // file of the data folder
		bool saved;
	};
	const std::string error = std::string("error Error: ") + kSkinError;
	const std::string loadingGlobal = std::string("info Information: ") + kLoadingGlobal;
	const std::string globalError = std::string("error Error: ") + kGlobalError;
	const std::string factoryError = std::string("error Error: ") + kFactoryError;
	// Worked case "broken chosen, then cancel": the preset's broken skin fails (error), the
	// chooser's first answer is also broken (error), the second chooser is cancelled, so the
	// editor announces the global skin (info) and shows "good" with the flag set back to global
	// and one save.
	const SCase cases[] = {
	    {"global valid", "Skins/good.xml", nullptr, nullptr, {}, {}, {}, "good", true, "Skins/good.xml", true},
	    {"own skin deleted, cancel", "Skins/good.xml", "Own/gone.xml", nullptr, {""},
	     {error, loadingGlobal}, {"Choose skin for current preset"}, "good", true, "Skins/good.xml", true},
	    {"global deleted, other chosen", "Skins/gone.xml", nullptr, nullptr, {"Skins/other.xml"}, {error},
	     {"Choose global skin"}, "other", true, "Skins/other.xml", true},
	    {"broken chosen, then cancel", "Skins/good.xml", "Own/broken.xml", nullptr, {"Skins/broken.xml", ""},
	     {error, error, loadingGlobal}, {"Choose skin for current preset", "Choose skin for current preset"},
	     "good", true, "Skins/good.xml", true},
	    {"global broken, cancel", "Skins/broken.xml", nullptr, "good", {""}, {error}, {"Choose global skin"},
	     "factory", true, "Skins/default.xml", true},
	    {"own and global broken", "Skins/broken.xml", "Own/broken.xml", "good", {""},
	     {error, loadingGlobal, globalError}, {"Choose skin for current preset"}, "factory", true,
	     "Skins/default.xml", true},
	    {"factory missing", "Skins/broken.xml", nullptr, nullptr, {""}, {error, factoryError},
	     {"Choose global skin"}, "", true, "Skins/broken.xml", false},
	    {"global is the broken factory skin", "", nullptr, "broken", {""}, {error, factoryError},
	     {"Choose global skin"}, "", false, "Skins/default.xml", false},
	};
	// Only the preset cases read Own/broken.xml; the other cases never touch it.
	m_Folder.WriteFile("Own/broken.xml", "<SKIN><BROKEN");
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// A fresh editor per case, so no skin choice or window carries over from the case before.
		m_Editor.reset(new CLoggedEditor(m_Folder.GetPath().c_str()));
		// The factory file is removed every round and written only when the case asks for it;
		// "good" writes a valid skin named "factory".
		std::filesystem::remove(m_Factory);
		if (c.factory != nullptr)
			m_Folder.WriteFile("Skins/default.xml",
			                   std::string(c.factory) == "good" ? Skin("factory") : std::string("<SKIN><BROKEN"));
		// An empty global path makes the global skin the factory file itself.
		const std::string global = c.global[0] != '\0' ? m_Folder.PathOf(c.global) : m_Factory;
		m_Settings.SetSkinFile(global.c_str());
		m_Editor->SetConnections(&m_Table);
		if (c.own != nullptr)
			UseOwnSkin(m_Folder.PathOf(c.own));
		for (const std::string& answer : c.answers)
			Panels::AnswerNext(!answer.empty(), answer.empty() ? answer : m_Folder.PathOf(answer));
		// Alerts, log and panel count are reset or noted here, so only what Open does is compared.
		GUI::ClearRecordedAlerts();
		TakeLog();
		const size_t panelsBefore = Panels::Log().size();

		EXPECT_TRUE(m_Editor->Open(HostView()));
		EXPECT_EQ(Alerts(), c.alerts);
		EXPECT_EQ(PanelTitles(panelsBefore), c.panels);
		EXPECT_EQ(Shown(), c.shown);
		EXPECT_EQ(m_Editor->UsesGlobalSkin(), c.flag);
		EXPECT_EQ(GlobalSkin(), m_Folder.PathOf(c.globalAfter));
		const Lines saves = c.saved ? Lines{"save"} : Lines{};
		Lines log = TakeLog();
		// "update" entries are dropped, so only the number of saves is compared.
		log.erase(std::remove(log.begin(), log.end(), "update"), log.end());
		EXPECT_EQ(log, saves);
		m_Editor->Close();
	}
}

TEST_F(EditorHost, TheSecondChooserStartsInTheFolderOfTheSkinBeforeTheFirstChoice)
{
	m_Folder.WriteFile("Own/broken.xml", "<SKIN><BROKEN");
	UseOwnSkin(m_Folder.PathOf("Own/broken.xml"));
	Panels::AnswerNext(true, m_Broken);
	Panels::AnswerNext(false);
	m_Editor->Open(HostView());
	const std::vector<Panels::SRecord> runs = Panels::Log();
	ASSERT_EQ(runs.size(), 2u);
	// The second chooser opens in Own/, the folder of the preset skin, and not in Skins/ where the
	// first answer was.
	EXPECT_EQ(runs[1].m_Directory, m_Folder.PathOf("Own/"));
}

TEST_F(EditorHost, WithoutAnyGlobalSettingsEveryStepRetriesThePathWithItsMessage)
{
	// With no settings there is no global skin to fall back on, so each step fails in turn and all
	// four messages appear.
	m_Table.m_DefaultSettings = nullptr;
	m_Editor->SetConnections(&m_Table);
	UseOwnSkin(m_Broken);
	EXPECT_TRUE(m_Editor->Open(HostView()));
	EXPECT_EQ(Alerts(), (Lines{std::string("error Error: ") + kSkinError, std::string("info Information: ") + kLoadingGlobal,
	                           std::string("error Error: ") + kGlobalError, std::string("error Error: ") + kFactoryError}));
	EXPECT_EQ(Shown(), "");

	// Opened again elsewhere, the empty editor starts over there.
	id second = NewWindow(NSMakeRect(0, 0, 200, 100));
	EXPECT_TRUE(m_Editor->Open(ContentView(second)));
	// Opening again runs the whole chain once more, giving the same four alerts, and moves the
	// editor's view into the new window.
	EXPECT_EQ(Alerts().size(), 4u);
	EXPECT_TRUE(m_Editor->GetIsolationWidget().IsCreated());
	EXPECT_EQ(msg<id>(static_cast<id>(m_Editor->GetNativeView()), PellixTest::Sel("superview")), ContentView(second));
}

TEST_F(EditorHost, HostileSkinPathsFailAtOnceAndWalkTheChain)
{
	// A named pipe, which a plain read would block on.
	const std::string fifo = m_Folder.PathOf("Own/pipe.xml");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// A directory, the pipe, an endless device and a file name far longer than a single path
	// component may be; each must fail without hanging and fall back to the good global skin.
	for (const std::string& path : {m_Folder.PathOf("Own"), fifo, std::string("/dev/zero"),
	                                m_Folder.PathOf(std::string(5000, 'a') + ".xml")})
	{
		// Cut to 80 characters so the long path does not flood the trace.
		SCOPED_TRACE(path.substr(0, 80));
		m_Editor.reset(new CLoggedEditor(m_Folder.GetPath().c_str()));
		m_Editor->SetConnections(&m_Table);
		UseOwnSkin(path);
		EXPECT_TRUE(m_Editor->Open(HostView()));
		EXPECT_EQ(Alerts(), (Lines{std::string("error Error: ") + kSkinError,
		                           std::string("info Information: ") + kLoadingGlobal}));
		EXPECT_EQ(Shown(), "good");
	}
}

TEST_F(EditorHost, AFailedPresetSkinKeepsThePersistentValuesForTheGlobalSkin)
{
	m_Editor->Open(HostView());
	ASSERT_NE(Knob(), nullptr);
	// The knob is persistent, so its value must survive the switch away from and back to the good
	// skin.
	Knob()->SetValue(0.7f);
	m_Editor->Close();

	UseOwnSkin(m_Broken);
	m_Editor->Open(HostView());
	ASSERT_EQ(Shown(), "good");
	EXPECT_FLOAT_EQ(Knob()->GetValue(), 0.7f);
	Serialization::CMemDataObject record;
	EXPECT_TRUE(m_Editor->Serialize(record));
	// A second editor reading the record gets the same knob value, so the value is part of the
	// state the first one wrote.
	CAudioPluginSkinGUI reader(m_Folder.GetPath().c_str());
	reader.SetConnections(&m_Table);
	reader.DeSerialize(record);
	reader.Open(HostView());
	DataModel::ICaptureParam* knob = SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
	    reader.GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "knob", false);
	ASSERT_NE(knob, nullptr);
	EXPECT_FLOAT_EQ(knob->GetValue(), 0.7f);
}

TEST_F(EditorHost, AReloadFromAStateNamingADeletedSkinWalksTheChain)
{
	m_Editor->Open(HostView());
	Alerts();
	Serialization::CMemDataObject record;
	record.WriteBool("useDefault", false);
	// A relative path, resolved against the data folder; the file does not exist.
	record.WriteString("skinFile", "Skins/deleted.xml");
	// The load runs from the GUI thread's queue: its caller may hold the history's lock.
	m_Editor->DeSerialize(record);
	// Nothing has run yet: the load only happens once the GUI thread's queue is drained below.
	EXPECT_EQ(Alerts(), Lines{});
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(Alerts(), (Lines{std::string("error Error: ") + kSkinError,
	                           std::string("info Information: ") + kLoadingGlobal}));
	EXPECT_EQ(Shown(), "good");
	EXPECT_TRUE(m_Editor->UsesGlobalSkin());
}

// The nine actions a skin can name; tests check which of them are published.
const char* const kNamedActions[] = {"OpenMenu", "DisplayAbout", "OpenManual",  "OpenWebsite",
                                     "Undo",     "Redo",         "LoadPreset", "SavePreset",
                                     "ResetPresetMIDISettings"};

// With buttons the skin binds every action and needs each one to exist; without, it only lists
// them as exposed objects.
std::string ActionsSkin(bool buttons)
{
	std::string body;
	for (const char* id : kNamedActions)
		body += buttons ? std::string("  <INVISIBLE_ACTION_BUTTON action=\"") + id + "\"/>\n"
		                : std::string("  <EXPOSED_OBJECTS object_ids=\"") + id + "\"/>\n";
	return Skin("actions", body);
}

TEST_F(EditorHost, NamedActionsArePublishedWhenReferencedAndTheirConditionsHold)
{
	struct SCase
	{
		const char* name;
		bool history;
		bool state;
		Lines missing;
	};
	// Undo and Redo need a history, LoadPreset and SavePreset need a plug-in state; every other
	// action is always published.
	const SCase cases[] = {
	    {"all connected", true, true, {}},
	    {"no history", false, true, {"Undo", "Redo"}},
	    {"no plug-in state", true, false, {"LoadPreset", "SavePreset"}},
	};
	const std::string skin = m_Folder.WriteFile("Skins/actions.xml", ActionsSkin(false));
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The table is changed before each new editor copies it with SetConnections.
		m_Table.m_HistoryManager = c.history ? &m_History : nullptr;
		m_Table.m_PluginState = c.state ? &m_State : nullptr;
		m_Editor.reset(new CLoggedEditor(m_Folder.GetPath().c_str()));
		m_Editor->SetConnections(&m_Table);
		m_Settings.SetSkinFile(skin.c_str());
		m_Editor->Open(HostView());
		ASSERT_EQ(Shown(), "actions");
		Lines missing;
		for (const char* id : kNamedActions)
		{
			if (SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
			        m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), id, false) == nullptr)
				missing.push_back(id);
		}
		// The object the skin sees as "OpenMenu" must be the very action the editor hands out.
		EXPECT_EQ(missing, c.missing);
		EXPECT_EQ(SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
		              m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "OpenMenu", false),
		          m_Editor->GetMenuAction());
	}
}

TEST_F(EditorHost, ASkinBindingUndoWithoutAHistoryFailsItsLinkPass)
{
	m_Table.m_HistoryManager = nullptr;
	m_Editor->SetConnections(&m_Table);
	// The buttons skin binds Undo, which does not exist without a history, so its link pass fails
	// and the actions skin is not shown.
	m_Settings.SetSkinFile(m_Folder.WriteFile("Skins/actions.xml", ActionsSkin(true)).c_str());
	m_Editor->Open(HostView());
	bool reported = false;
	for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
		reported = reported ||
		           std::string(alert.m_Text.GetString()).find("Undo: Unknown identifier (object does not exist).") !=
		               std::string::npos;
	EXPECT_TRUE(reported);
	EXPECT_NE(Shown(), "actions");
}

TEST_F(EditorHost, TheMenuActionRunsOnTheGUIThreadAfterTheClickHandlerReturned)
{
	m_Editor->Open(HostView());
	TakeLog();
	// Execute only posts the menu call; "menu" may appear only after this handler has returned.
	m_Editor->GetMenuAction()->Execute();
	Log().push_back("handler returned");
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(TakeLog(), (Lines{"handler returned", "menu"}));
}

TEST_F(EditorHost, PostedCallsOutlivingTheirTargetsDoNothing)
{
	m_Editor->Open(HostView());
	// The resize posts a call that is still queued when the editor is destroyed; draining the
	// queue must not reach it.
	m_Editor->GetSkinWindow().SetSize(Core::C2DPoint(90, 80));
	m_Editor.reset();
	StandIn::AppKit::Testing::RunUntilIdle();

	m_Editor.reset(new CLoggedEditor(m_Folder.GetPath().c_str()));
	m_Editor->SetConnections(&m_Table);
	m_Settings.SetSkinFile(m_Folder.WriteFile("Skins/actions.xml", ActionsSkin(true)).c_str());
	m_Editor->Open(HostView());
	auto* undo = SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
	    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "Undo", false);
	ASSERT_NE(undo, nullptr);
	TakeLog();
	undo->Execute();
	// Removing the connections before the queue runs means the posted undo has no history to call,
	// so nothing is logged.
	m_Editor->SetConnections(nullptr);
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(EditorHost, StateRecordStoresTheSkinChoiceRelativeToTheDataFolder)
{
	struct SCase
	{
		const char* name;
		bool global;
		std::string path;
		const char* stored; // null: no "skinFile"
	};
	const std::string outside = "/elsewhere/skin.xml";
	// Inside the data folder the path is stored relative to it; outside it the absolute path is
	// kept; the global skin stores none.
	const SCase cases[] = {
	    {"global skin", true, "", nullptr},
	    {"below the data folder", false, m_Folder.PathOf("Skins/x.xml"), "Skins/x.xml"},
	    {"elsewhere", false, outside, "/elsewhere/skin.xml"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Serialization::CMemDataObject in;
		in.WriteBool("useDefault", c.global);
		if (!c.global)
			in.WriteString("skinFile", c.path.c_str());
		m_Editor->DeSerialize(in);
		Serialization::CMemDataObject record;
		EXPECT_TRUE(m_Editor->Serialize(record));
		// Starts opposite to the expected value, so a ReadBool that left it untouched would fail
		// the check.
		bool useDefault = !c.global;
		EXPECT_TRUE(record.ReadBool("useDefault", useDefault));
		EXPECT_EQ(useDefault, c.global);
		char* text = nullptr;
		const bool hasFile = record.ReadString("skinFile", text);
		const std::unique_ptr<char[]> owner(text);
		EXPECT_EQ(hasFile, c.stored != nullptr);
		if (hasFile && c.stored != nullptr)
		{
			EXPECT_STREQ(text, c.stored);
		}
		int version = 0;
		EXPECT_TRUE(record.ReadInt("version", version));
		EXPECT_EQ(version, 2);
		EXPECT_TRUE(record.HasValue("state"));
	}
	// A relative path resolves against the folder of the instance that reads it.
	Serialization::CMemDataObject in;
	in.WriteBool("useDefault", false);
	in.WriteString("skinFile", "Skins/x.xml");
	// A different data folder, so "Skins/x.xml" resolves to "/other/data/Skins/x.xml".
	CAudioPluginSkinGUI reader("/other/data");
	reader.DeSerialize(in);
	EXPECT_STREQ(reader.GetSkinFile(), "/other/data/Skins/x.xml");
}

TEST_F(EditorHost, SerializeReportsEveryFailedWrite)
{
	for (const char* failing : {"useDefault", "skinFile", "version", "state"})
	{
		SCOPED_TRACE(failing);
		// Set each round so "skinFile" is written; with the global skin that field would be absent
		// and its failure round would test nothing.
		UseOwnSkin(m_Good);
		Serialization::CMemDataObject target;
		// The stream fails the write of the named field; Serialize must report that by returning
		// false.
		PellixTest::CFailingWriteStream stream(target, {failing});
		EXPECT_FALSE(m_Editor->Serialize(stream));
	}
	Serialization::CMemDataObject target;
	// With every write succeeding the same editor serializes fine.
	EXPECT_TRUE(m_Editor->Serialize(target));
}

TEST_F(EditorHost, ReadStateLoadsOnlyWhenOpenAndOnlyForANewChoice)
{
	auto loads = std::make_unique<PellixTest::CFunctionCommand>([] { CAppKitTest::Log().push_back("loaded"); });
	m_Editor->GetSkinWindow().GetLoadedEvent().AddListener(loads.get());
	// Before Open no window exists, so reading a state loads no skin.
	UseOwnSkin(m_Other);
	EXPECT_FALSE(m_Editor->GetSkinWindow().IsCreated());
	EXPECT_EQ(TakeLog(), Lines{});

	m_Editor->Open(HostView());
	EXPECT_EQ(Shown(), "other");
	Knob()->SetValue(0.5f);
	Serialization::CMemDataObject record;
	m_Editor->Serialize(record);
	Knob()->SetValue(0.9f);
	TakeLog();
	// The record names the skin already shown, so nothing is loaded again; only the knob goes back
	// to 0.5.
	m_Editor->DeSerialize(record);
	EXPECT_EQ(TakeLog(), Lines{});
	EXPECT_FLOAT_EQ(Knob()->GetValue(), 0.5f);
	m_Editor->GetSkinWindow().GetLoadedEvent().RemoveListener(loads.get());
}

TEST_F(EditorHost, OpenCloseAndBounds)
{
	EXPECT_FALSE(m_Editor->Open(nullptr));
	EXPECT_FALSE(m_Editor->GetIsolationWidget().IsCreated());

	EXPECT_TRUE(m_Editor->Open(HostView()));
	// The first open saves the settings once and updates the history once.
	EXPECT_EQ(TakeLog(), (Lines{"save", "update"}));
	EXPECT_FALSE(m_Editor->GetIsolationWidget().IsShown());
	m_Editor->SetVisible(true);
	EXPECT_TRUE(m_Editor->GetIsolationWidget().IsShown());
	// The size of the skin, 40 by 30 from Skin's defaults, not of the host window.
	EXPECT_EQ(m_Editor->GetSize(), Core::C2DPoint(40, 30));

	// A second host view: the view moves, nothing is loaded again and the history is left alone.
	id second = NewWindow(NSMakeRect(0, 0, 200, 100));
	void* nativeView = m_Editor->GetNativeView();
	EXPECT_TRUE(m_Editor->Open(ContentView(second)));
	EXPECT_EQ(TakeLog(), Lines{});
	EXPECT_EQ(m_Editor->GetNativeView(), nativeView);

	// Left 10, top 20, right 110, bottom 70 give position (10, 20) and size 110 - 10 = 100 by 70 -
	// 20 = 50.
	m_Editor->SetBounds(10, 20, 110, 70);
	EXPECT_EQ(m_Editor->GetIsolationWidget().GetPositionInParent(), Core::C2DPoint(10, 20));
	EXPECT_EQ(m_Editor->GetIsolationWidget().GetSize(), Core::C2DPoint(100, 50));

	Knob()->SetValue(0.6f);
	// Close removes the view but keeps the connections and the skin choice, and the persistent
	// knob keeps 0.6 for the next open.
	m_Editor->Close();
	EXPECT_FALSE(m_Editor->GetIsolationWidget().IsCreated());
	EXPECT_EQ(m_Editor->GetConnections().GetHistoryManager(), &m_History);
	EXPECT_TRUE(m_Editor->UsesGlobalSkin());
	EXPECT_EQ(std::string(m_Editor->GetSkinFile()), m_Good);
	m_Editor->Open(HostView());
	EXPECT_FLOAT_EQ(Knob()->GetValue(), 0.6f);
}

// A host that opens the editor with a handle that is no view (a window, a handle gone stale as another
// object) is refused, the first time and once the editor is open; the open editor stays where it is.
TEST_F(EditorHost, OpeningWithAHandleThatIsNoViewIsRefusedAndLeavesAnOpenEditorInPlace)
{
	EXPECT_FALSE(m_Editor->Open(m_Window));
	EXPECT_FALSE(m_Editor->GetIsolationWidget().IsCreated());
	EXPECT_EQ(TakeLog(), Lines{});

	ASSERT_TRUE(m_Editor->Open(HostView()));
	id view = static_cast<id>(m_Editor->GetNativeView());
	CFStringHandle string = CFStringCreateWithCString("no view");
	// A window and a string object, neither a view; each is refused and the open editor keeps its
	// view in the first host view.
	for (void* notAView : {static_cast<void*>(m_Window), static_cast<void*>(string)})
	{
		EXPECT_FALSE(m_Editor->Open(notAView));
		EXPECT_EQ(m_Editor->GetNativeView(), view);
		EXPECT_EQ(msg<id>(view, PellixTest::Sel("superview")), HostView());
	}
	CFRelease(string);
	m_Editor->SetVisible(true);
	EXPECT_TRUE(m_Editor->GetIsolationWidget().IsShown());
	EXPECT_EQ(Shown(), "good");
}

TEST_F(EditorHost, ASkinResizeNotifiesTheHostOnceAfterTheHandlerReturned)
{
	auto sized = std::make_unique<PellixTest::CFunctionCommand>([] { CAppKitTest::Log().push_back("sized"); });
	m_Editor->GetSizeChangedEvent().AddListener(sized.get());
	m_Editor->Open(HostView());
	// Closed and reopened with fresh connections, so the resize checked below is on a second
	// opening.
	m_Editor->Close();
	m_Editor->SetConnections(&m_Table);
	m_Editor->Open(HostView());
	StandIn::AppKit::Testing::RunUntilIdle();
	TakeLog();
	// The size change reaches the host only after the queue runs, once, and the isolation widget
	// follows to 90 by 80.
	m_Editor->GetSkinWindow().SetSize(Core::C2DPoint(90, 80));
	Log().push_back("handler returned");
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(TakeLog(), (Lines{"handler returned", "sized"}));
	EXPECT_EQ(m_Editor->GetIsolationWidget().GetSize(), Core::C2DPoint(90, 80));
	m_Editor->GetSizeChangedEvent().RemoveListener(sized.get());
}

TEST_F(EditorHost, PersistentChangesNotifyTheStateChangeOnTheGUIThread)
{
	auto changed = std::make_unique<PellixTest::CFunctionCommand>([] { CAppKitTest::Log().push_back("state"); });
	m_Editor->GetStateChangedEvent().AddListener(changed.get());
	m_Editor->Open(HostView());
	StandIn::AppKit::Testing::RunUntilIdle();
	TakeLog();
	// Two changes give two notifications, both delivered only when the GUI thread's queue runs.
	Knob()->SetValue(0.3f);
	Knob()->SetValue(0.4f);
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(TakeLog(), (Lines{"state", "state"}));
	m_Editor->GetStateChangedEvent().RemoveListener(changed.get());
}

// The plug-in's two models, each exposing "gain" and "view", with change events the test fires.
class CTestPluginModel : public Audio::Plugin::IAudioPluginModel
{
public:
	// Both models share m_Gain and m_View, so "gain" and "view" name the same value in either
	// model; m_Invoker, m_Gain and m_View are declared before the models, so they exist when the
	// models are built and use them.
	CTestPluginModel() : m_Model(nullptr, &m_Invoker, nullptr), m_Shared(nullptr, &m_Invoker, nullptr)
	{
		m_Model.SetName("plugin");
		m_Shared.SetName("shared");
		m_Gain.GetParamInfo().SetMax(1.0f);
		m_View.GetParamInfo().SetMax(1.0f);
		for (SkinEngine::CSkinModel* model : {&m_Model, &m_Shared})
		{
			model->AddCaptureParam("gain", &m_Gain, 1, 0);
			model->AddCaptureParam("view", &m_View, 1, 0);
			model->Expose("gain");
			model->Expose("view");
		}
	}
	const SkinEngine::ISkinModel* GetModel() const override { return &m_Model; }
	SkinEngine::ISkinModel* GetModel() override { return &m_Model; }
	const SkinEngine::ISkinModel* GetSharedModel() const override { return &m_Shared; }
	SkinEngine::ISkinModel* GetSharedModel() override { return &m_Shared; }
	Core::IEventProvider& GetModelChangedEvent() const override { return m_Changed; }
	Core::IEventProvider& GetModelFlaggedChangedEvent() const override { return m_Flagged; }

	PellixTest::CQueueInvoker m_Invoker;
	DataModel::Objects::CCaptureParam m_Gain;
	DataModel::Objects::CCaptureParam m_View;
	SkinEngine::CSkinModel m_Model;
	SkinEngine::CSkinModel m_Shared;
	// Mutable because the getters are const; the tests fire these events themselves.
	mutable Core::CEventProvider m_Changed;
	mutable Core::CEventProvider m_Flagged;
};

TEST_F(EditorHost, ThePluginModelsObjectsAppearOnlyWhereReferencedAndConnected)
{
	CTestPluginModel pluginModel;
	const std::string skin = m_Folder.WriteFile(
	    "Skins/models.xml", Skin("models", "  <EXPOSED_OBJECTS object_ids=\"plugin.gain;shared.view\"/>\n"));
	m_Settings.SetSkinFile(skin.c_str());
	struct SCase
	{
		const char* name;
		bool connected;
		Lines present;
	};
	// Only the ids the skin lists appear, and none without a plug-in model, while the skin itself
	// still loads.
	const SCase cases[] = {
	    {"connected", true, {"plugin.gain", "shared.view"}},
	    {"no plug-in model", false, {}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Table.m_PluginModel = c.connected ? &pluginModel : nullptr;
		m_Editor.reset(new CLoggedEditor(m_Folder.GetPath().c_str()));
		m_Editor->SetConnections(&m_Table);
		m_Editor->Open(HostView());
		ASSERT_EQ(Shown(), "models");
		Lines present;
		for (const char* id : {"plugin.gain", "plugin.view", "shared.gain", "shared.view"})
		{
			if (SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
			        m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), id, false) != nullptr)
				present.push_back(id);
		}
		EXPECT_EQ(present, c.present);
		m_Editor.reset();
	}
	// Cleared so the fixture's table holds no pointer to the local model once the test returns.
	m_Table.m_PluginModel = nullptr;
}

TEST_F(EditorHost, ChangesOfThePluginModelsReachTheStateChangeOnTheGUIThreadOncePerChange)
{
	CTestPluginModel pluginModel;
	m_Table.m_PluginModel = &pluginModel;
	m_Editor->SetConnections(&m_Table);
	auto changed = std::make_unique<PellixTest::CFunctionCommand>([] { CAppKitTest::Log().push_back("state"); });
	m_Editor->GetStateChangedEvent().AddListener(changed.get());
	m_Editor->Open(HostView());
	StandIn::AppKit::Testing::RunUntilIdle();
	TakeLog();
	// A change made on the model's own thread.
	std::thread loop([&] { pluginModel.m_Changed.Notify(); });
	loop.join();
	EXPECT_EQ(TakeLog(), Lines{});
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(TakeLog(), Lines{"state"});
	m_Editor->GetStateChangedEvent().RemoveListener(changed.get());
	// The editor goes before the local model it is connected to is destroyed at the end of the
	// test.
	m_Editor.reset();
	m_Table.m_PluginModel = nullptr;
}

TEST_F(EditorHost, AGestureOnAPluginModelValueRecordedByTheHistoryGivesOneSnapshot)
{
	CTestPluginModel pluginModel;
	m_Table.m_PluginModel = &pluginModel;
	m_Editor->SetConnections(&m_Table);
	m_Settings.SetSkinFile(
	    m_Folder.WriteFile("Skins/view.xml", Skin("view", "  <EXPOSED_OBJECTS object_ids=\"plugin.view\"/>\n"))
	        .c_str());
	m_Editor->Open(HostView());
	auto* view = SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
	    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "plugin.view", false);
	ASSERT_NE(view, nullptr);
	CGestureSource gesture;
	m_Editor->GetSkinWindow().GetSkinUI().AddCaptureSource(&gesture);
	TakeLog();

	// The model reports each change of a value its history records.
	gesture.Begin();
	view->SetValue(0.3f);
	// Running the model's queue passes the skin value on to m_View, which is why it reads 0.4
	// after the gesture.
	pluginModel.m_Invoker.RunPending();
	pluginModel.m_Flagged.Notify();
	view->SetValue(0.4f);
	pluginModel.m_Invoker.RunPending();
	pluginModel.m_Flagged.Notify();
	gesture.End();
	// Two flagged changes inside one gesture give a single snapshot when the gesture ends.
	EXPECT_EQ(TakeLog(), Lines{"snapshot"});
	EXPECT_EQ(pluginModel.m_View.GetValue(), 0.4f);

	// A gesture that changed nothing recorded: no snapshot.
	gesture.Begin();
	gesture.End();
	EXPECT_EQ(TakeLog(), Lines{});
	m_Editor.reset();
	m_Table.m_PluginModel = nullptr;
}

} // namespace
