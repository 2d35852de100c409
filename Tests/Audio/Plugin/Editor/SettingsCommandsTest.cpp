// The editor's "Preset Settings..." and "Global Settings..." commands over a stand-in host view: what
// "Ok" copies back and in which order, what "Cancel" leaves alone, the skin reloads they cause, the
// undo points and state changes they record, and the dialog state they keep between runs. The
// dialog's modal sessions are scripted: each script edits the working copies and closes the dialog.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/TVectorSerializer.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace Pellix;
using Audio::Plugin::CAudioPluginSkinGUI;
using Audio::Plugin::CPluginSettingsDialog;
using PellixTest::CAppKitTest;
using Lines = std::vector<std::string>;
namespace Modal = StandIn::AppKit::Testing::Modal;
namespace Testing = StandIn::AppKit::Testing;

// Runs once when the test binary starts; the fixture checks it, so a failed install fails every
// test here.
const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

// A skin with no action buttons; its name attribute is what Shown() returns.
std::string Skin(const std::string& name)
{
	return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN name=\"" + name +
	       "\" width=\"40\" height=\"30\">\n"
	       "  <PARAM id=\"knob\" min=\"0\" max=\"1\" default=\"0.25\" persistent=\"true\"/>\n"
	       "  <EXPOSED_OBJECTS object_ids=\"knob\"/>\n</SKIN>\n";
}

// Sends global.pref and the default skin path into the temporary folder.
class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	explicit CTestPaths(const std::string& folder)
	{
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
	}
};

// Global settings that log the setters of the dialog's "Ok" and each save.
class CLoggedSettings : public Audio::Plugin::CAudioPluginDefaultSettings
{
public:
	explicit CLoggedSettings(const Audio::Plugin::IAudioPluginDataPath* paths)
	    : CAudioPluginDefaultSettings(paths)
	{
	}
	bool Save() override
	{
		CAppKitTest::Log().push_back("save");
		return CAudioPluginDefaultSettings::Save();
	}
	void SetInputCCSettings(const Containers::IConstVector<Audio::Plugin::IMIDICCSetting>& settings) override
	{
		CAppKitTest::Log().push_back("set input");
		CAudioPluginDefaultSettings::SetInputCCSettings(settings);
	}
	void SetOutputCCSettings(const Containers::IConstVector<Audio::Plugin::IMIDICCSetting>& settings) override
	{
		CAppKitTest::Log().push_back("set output");
		CAudioPluginDefaultSettings::SetOutputCCSettings(settings);
	}
	void SetOutputAutomationSettings(
	    const Containers::IConstVector<Audio::Plugin::IAutomationSetting>& settings) override
	{
		CAppKitTest::Log().push_back("set automation");
		CAudioPluginDefaultSettings::SetOutputAutomationSettings(settings);
	}
	void SetOutputRefreshRate(double rate) override
	{
		CAppKitTest::Log().push_back("set rate");
		CAudioPluginDefaultSettings::SetOutputRefreshRate(rate);
	}
};

// No undo at all. SaveState only logs "snapshot", so tests can count undo points; both events
// share one provider.
class CLoggedHistory : public Serialization::IHistoryManager
{
public:
	bool CanRedo() const override { return false; }
	bool CanUndo() const override { return false; }
	void Redo() override {}
	void Undo() override {}
	void SaveState() override { CAppKitTest::Log().push_back("snapshot"); }
	void UpdateState() override {}
	void Clear() override {}
	Core::IEventProvider& GetRedoStateEvent() override { return m_Event; }
	Core::IEventProvider& GetUndoStateEvent() override { return m_Event; }

private:
	Core::CEventProvider m_Event;
};

// A connection-table flag whose sets are logged.
class CLoggedFlag : public Core::TValue<bool>
{
public:
	explicit CLoggedFlag(const char* name) : m_Name(name) {}
	void SetValue(bool value) override
	{
		CAppKitTest::Log().push_back(m_Name + "=" + (value ? "1" : "0"));
		Core::TValue<bool>::SetValue(value);
	}

private:
	std::string m_Name;
};

// Owns count capture parameters named "P 0" to "P count-1". GetAt casts the index straight to
// size_t, so callers must pass 0 to count-1.
template <class I> class TParams : public virtual Containers::IVector<I>
{
public:
	explicit TParams(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			m_Items.emplace_back(new DataModel::Objects::CCaptureParam());
			m_Items.back()->GetParamInfo().SetName(("P " + std::to_string(i)).c_str());
		}
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return *m_Items[static_cast<size_t>(index)]; }

private:
	std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_Items;
};

// Logs how it is made.
class CTestDialog : public CPluginSettingsDialog
{
public:
	using CPluginSettingsDialog::CPluginSettingsDialog;
	using CPluginSettingsDialog::Create;
	bool Create(GUI::IObject* parent) override
	{
		CAppKitTest::Log().push_back("Create");
		return CPluginSettingsDialog::Create(parent);
	}
	bool CreateInParentWindow(id parent) override
	{
		CAppKitTest::Log().push_back("CreateInParentWindow");
		return CPluginSettingsDialog::CreateInParentWindow(parent);
	}
};

// What one run hands the dialog, for the scripts to edit.
struct SRun
{
	CTestDialog* dialog = nullptr;
	Containers::IVector<Audio::Plugin::IMIDICCSetting>* inputCC = nullptr;
	Containers::IVector<Audio::Plugin::IMIDICCSetting>* outputCC = nullptr;
	Containers::IVector<Audio::Plugin::IAutomationSetting>* automation = nullptr;
	DataModel::CCaptureText* skinPath = nullptr;
	Core::TValue<double>* rate = nullptr;
	Core::TValue<bool>* useGlobalSkin = nullptr;
	Core::TValue<bool>* inputUseGlobal = nullptr;
	Core::TValue<bool>* outputUseGlobal = nullptr;
	Core::TValue<bool>* automationUseGlobal = nullptr;
};

class CTestEditor : public CAudioPluginSkinGUI
{
public:
	explicit CTestEditor(const char* dataFolder) : CAudioPluginSkinGUI(dataFolder) {}
	SRun m_Run;

protected:
	// Records the arguments of every dialog built, overwriting m_Run each time. The dialog itself
	// belongs to the returned pointer, so m_Run.dialog is for use only inside that dialog's
	// session.
	std::unique_ptr<CPluginSettingsDialog>
	NewSettingsDialog(const Audio::Plugin::IConstMIDICCMessage* lastMessage,
	                  DataModel::CCaptureText* skinPath, const CPluginSettingsDialog::ParamList& inputParams,
	                  Containers::IVector<Audio::Plugin::IMIDICCSetting>* inputCC,
	                  const CPluginSettingsDialog::ParamList& outputParams,
	                  Containers::IVector<Audio::Plugin::IMIDICCSetting>* outputCC,
	                  Containers::IVector<Audio::Plugin::IAutomationSetting>* automation,
	                  Core::TValue<double>* rate, Core::TValue<bool>* useGlobalSkin,
	                  Core::TValue<bool>* inputUseGlobal, Core::TValue<bool>* outputUseGlobal,
	                  Core::TValue<bool>* automationUseGlobal) override
	{
		auto* dialog =
		    new CTestDialog(lastMessage, skinPath, inputParams, inputCC, outputParams, outputCC, automation,
		                    rate, useGlobalSkin, inputUseGlobal, outputUseGlobal, automationUseGlobal);
		m_Run = SRun{dialog, inputCC,       outputCC,       automation,      skinPath,
		             rate,   useGlobalSkin, inputUseGlobal, outputUseGlobal, automationUseGlobal};
		return std::unique_ptr<CPluginSettingsDialog>(dialog);
	}
};

// Also the automation length: the automation lists in these tests are built with kOutputs entries.
const int kInputs = 3;
const int kOutputs = 2;

class SettingsCommands : public CAppKitTest
{
protected:
	// The editor is connected but not opened; tests that need a shown skin call OpenEditor.
	// TakeLog at the end empties the entries of setup.
	SettingsCommands()
	    : m_Paths(m_Folder.GetPath()), m_Settings(&m_Paths), m_Controller(kInputs, kOutputs),
	      m_Inputs(kInputs), m_Outputs(kOutputs), m_Info("Bandora"),
	      m_Window(NewWindow(NSMakeRect(0, 0, 300, 200))),
	      m_Editor(new CTestEditor(m_Folder.GetPath().c_str()))
	{
		EXPECT_TRUE(kTestFontsInstalled);
		std::filesystem::create_directories(m_Folder.PathOf("Skins"));
		m_Good = m_Folder.WriteFile("Skins/good.xml", Skin("good"));
		m_Other = m_Folder.WriteFile("Skins/other.xml", Skin("other"));
		m_Third = m_Folder.WriteFile("Skins/third.xml", Skin("third"));
		SetGlobalParams(kInputs, kOutputs);
		m_Settings.SetSkinFile(m_Good.c_str());
		m_Table.m_PluginInfo = &m_Info;
		m_Table.m_InputParams = &m_Inputs;
		m_Table.m_OutputParams = &m_Outputs;
		m_Table.m_DefaultSettings = &m_Settings;
		m_Table.m_HistoryManager = &m_History;
		m_Table.m_MIDIController = &m_Controller;
		m_Table.m_MIDIInputUseDefault = &m_InputFlag;
		m_Table.m_MIDIOutputUseDefault = &m_OutputFlag;
		m_Table.m_AutomationOutputUseDefault = &m_AutomationFlag;
		m_Editor->SetConnections(&m_Table);
		m_Editor->GetStateChangedEvent().AddListener(&m_StateChanged);
		GUI::ClearRecordedAlerts();
		TakeLog();
	}
	~SettingsCommands() override
	{
		// m_StateChanged is declared after m_Editor and so would be destroyed first. Removing it
		// and resetting the editor here keeps the editor from holding a destroyed listener.
		m_Editor->GetStateChangedEvent().RemoveListener(&m_StateChanged);
		m_Editor.reset();
		GUI::ClearRecordedAlerts();
	}

	void SetGlobalParams(int inputs, int outputs)
	{
		// The counts given here set the global lists' lengths;
		// GlobalCopiesRunOverTheLengthBothListsHave uses 2 and 1 against a controller of 3 and 2.
		CInfos in(inputs);
		CInfos out(outputs);
		m_Settings.SetParamsInfo(in, out);
	}

	// Opens the editor in the host view; the skin shown is the global one unless a preset skin is given.
	void OpenEditor(const std::string& ownSkin = "")
	{
		if (!ownSkin.empty())
		{
			// A record with useDefault false and a skin file puts the editor on its own skin
			// before Open.
			Serialization::CMemDataObject record;
			record.WriteBool("useDefault", false);
			record.WriteString("skinFile", ownSkin.c_str());
			m_Editor->DeSerialize(record);
		}
		ASSERT_TRUE(m_Editor->Open(ContentView(m_Window)));
		TakeLog();
	}

	// The next dialog runs the edit, then closes with "Ok" or "Cancel".
	void Answer(bool ok, std::function<void(SRun&)> edit = nullptr)
	{
		// Queues a script for the next modal session only. Show... calls from the tests return
		// after OnOk or OnCancel ends that session. m_Run is read when the script runs, by which
		// time NewSettingsDialog has filled it.
		Modal::OnNext(
		    [this, ok, edit](id)
		    {
			    if (edit)
				    edit(m_Editor->m_Run);
			    if (ok)
				    m_Editor->m_Run.dialog->OnOk();
			    else
				    m_Editor->m_Run.dialog->OnCancel();
		    });
	}

	std::string Shown()
	{
		return m_Editor->GetSkinWindow().IsCreated() ? m_Editor->GetSkinWindow().GetName() : "";
	}
	std::string GlobalSkin()
	{
		char* path = nullptr;
		m_Settings.GetSkinFile(path);
		const std::unique_ptr<char[]> owner(path);
		// GetSkinFile hands over a buffer that owner frees after the copy into the returned
		// string.
		return path != nullptr ? path : "";
	}
	static std::string Channels(const Containers::IConstVector<Audio::Plugin::IMIDICCSetting>& settings)
	{
		std::string text;
		for (int i = 0; i < settings.GetCount(); ++i)
			text += std::to_string(settings.GetAt(i).GetChannel()) + " ";
		return text;
	}
	static std::string Enabled(const Containers::IConstVector<Audio::Plugin::IAutomationSetting>& settings)
	{
		std::string text;
		for (int i = 0; i < settings.GetCount(); ++i)
			text += settings.GetAt(i).IsEnabled() ? "1" : "0";
		return text;
	}
	static void SetChannels(Containers::IVector<Audio::Plugin::IMIDICCSetting>& settings, int channel)
	{
		for (int i = 0; i < settings.GetCount(); ++i)
			settings.GetAt(i).SetChannel(channel);
	}
	static void SetEnabled(Containers::IVector<Audio::Plugin::IAutomationSetting>& settings,
	                       const char* states)
	{
		// states needs at least one character per entry; no length is checked.
		for (int i = 0; i < settings.GetCount(); ++i)
			settings.GetAt(i).Enable(states[i] == '1');
	}
	// The editor's record and the preset's MIDI settings and flags, as the plug-in state holds them.
	std::string StateText()
	{
		// Puts the editor's record, the controller's three lists and the three flags into one
		// document, so any change "Ok" or "Cancel" makes shows as a text difference.
		Serialization::CXmlDataObject document("State", 0);
		m_Editor->Serialize(document);
		using Audio::Plugin::CAutomationSettings;
		using Audio::Plugin::CMIDICCSettings;
		document.WriteObject(
		    "in", Serialization::TVectorSerializer<CMIDICCSettings>(m_Controller.GetInputCCSettings(), "i"));
		document.WriteObject("out", Serialization::TVectorSerializer<CMIDICCSettings>(
		                                m_Controller.GetOutputCCSettings(), "i"));
		document.WriteObject("auto", Serialization::TVectorSerializer<CAutomationSettings>(
		                                 m_Controller.GetAutomationSettings(), "i"));
		document.WriteBool("f1", m_InputFlag.GetValue());
		document.WriteBool("f2", m_OutputFlag.GetValue());
		document.WriteBool("f3", m_AutomationFlag.GetValue());
		char* text = nullptr;
		EXPECT_TRUE(document.SaveToText(text));
		const std::unique_ptr<char[]> owner(text);
		return text != nullptr ? text : "";
	}

	typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
	                                          DataModel::Objects::IConstParamInfo>
	    CInfos;

	PellixTest::CTempFolder m_Folder;
	CTestPaths m_Paths;
	CLoggedSettings m_Settings;
	CLoggedHistory m_History;
	Audio::Plugin::CMIDIController m_Controller;
	CLoggedFlag m_InputFlag{"input"};
	CLoggedFlag m_OutputFlag{"output"};
	CLoggedFlag m_AutomationFlag{"automation"};
	TParams<DataModel::ICaptureParam> m_Inputs;
	TParams<DataModel::IConstCaptureParam> m_Outputs;
	DataModel::Objects::CProductInfo m_Info;
	Audio::Plugin::CGUIConnections m_Table;
	id m_Window;
	std::unique_ptr<CTestEditor> m_Editor;
	// Counts the editor's state-changed events.
	int m_StateChanges = 0;
	Core::TCommand<SettingsCommands> m_StateChanged{this, &SettingsCommands::CountStateChange};
	std::string m_Good;
	std::string m_Other;
	std::string m_Third;

private:
	void CountStateChange() { ++m_StateChanges; }
};

} // namespace

TEST_F(SettingsCommands, PresetOkTakesTheGlobalListsWhereAFlagSaysSoAndTheEditedCopiesElsewhere)
{
	struct SCase
	{
		bool input, output, automation;
		const char* inputAfter;
		const char* outputAfter;
		const char* automationAfter;
	};
	// Global: channels 7, automation "01"; preset before: channels 0, automation "00"; edited: 9, "10".
	const SCase cases[] = {
	    {false, false, false, "9 9 9 ", "9 9 ", "10"}, {true, false, false, "7 7 7 ", "9 9 ", "10"},
	    {false, true, false, "9 9 9 ", "7 7 ", "10"},  {false, false, true, "9 9 9 ", "9 9 ", "01"},
	    {true, true, true, "7 7 7 ", "7 7 ", "01"},
	};
	// Global lists differ from both the preset's and the edited values, so each flag's effect is
	// visible in every list.
	Audio::Plugin::CMIDICCSettings globalIn(kInputs);
	Audio::Plugin::CMIDICCSettings globalOut(kOutputs);
	Audio::Plugin::CAutomationSettings globalAutomation(kOutputs);
	SetChannels(globalIn, 7);
	SetChannels(globalOut, 7);
	SetEnabled(globalAutomation, "01");
	m_Settings.SetInputCCSettings(globalIn);
	m_Settings.SetOutputCCSettings(globalOut);
	m_Settings.SetOutputAutomationSettings(globalAutomation);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.input << c.output << c.automation);
		// Every case starts from channels 0 and automation "00", whatever the case before left.
		SetChannels(m_Controller.GetInputCCSettings(), 0);
		SetChannels(m_Controller.GetOutputCCSettings(), 0);
		SetEnabled(m_Controller.GetAutomationSettings(), "00");
		// Drops the global setters logged above and any entries from the previous case.
		TakeLog();
		Answer(true,
		       [&c](SRun& run)
		       {
			       SetChannels(*run.inputCC, 9);
			       SetChannels(*run.outputCC, 9);
			       SetEnabled(*run.automation, "10");
			       run.inputUseGlobal->SetValue(c.input);
			       run.outputUseGlobal->SetValue(c.output);
			       run.automationUseGlobal->SetValue(c.automation);
		       });
		m_Editor->ShowPresetSettings();
		// Case {true, false, false}: input takes the global "7 7 7 ", output keeps the edited "9 9
		// ", automation keeps the edited "10".
		EXPECT_EQ(Channels(m_Controller.GetInputCCSettings()), c.inputAfter);
		EXPECT_EQ(Channels(m_Controller.GetOutputCCSettings()), c.outputAfter);
		EXPECT_EQ(Enabled(m_Controller.GetAutomationSettings()), c.automationAfter);
		// The three flags, in this order, then the undo point.
		const auto flag = [](bool value) { return value ? std::string("=1") : std::string("=0"); };
		EXPECT_EQ(TakeLog(),
		          (Lines{"Create", "CreateInParentWindow", "input" + flag(c.input), "output" + flag(c.output),
		                 "automation" + flag(c.automation), "snapshot"}));
	}
}

TEST_F(SettingsCommands, PresetOkWithoutChangesRecordsOneUndoPointAndOneStateChangeWithoutAReload)
{
	OpenEditor();
	ASSERT_EQ(Shown(), "good");
	const std::string before = StateText();
	Answer(true);
	m_Editor->ShowPresetSettings();
	// A reload of the global skin would have saved the global settings.
	EXPECT_EQ(TakeLog(),
	          (Lines{"Create", "CreateInParentWindow", "input=0", "output=0", "automation=0", "snapshot"}));
	// Exactly one state change, even though nothing differs.
	EXPECT_EQ(m_StateChanges, 1);
	EXPECT_EQ(StateText(), before);
	EXPECT_EQ(Shown(), "good");
}

TEST_F(SettingsCommands, PresetCancelLeavesThePluginStateByteForByte)
{
	OpenEditor(m_Other);
	const std::string before = StateText();
	// Every copy, a flag and both skin choices are edited, then cancelled. The log below holds no
	// flag sets and no snapshot, so none of it reached the state.
	Answer(false,
	       [this](SRun& run)
	       {
		       SetChannels(*run.inputCC, 9);
		       SetChannels(*run.outputCC, 9);
		       SetEnabled(*run.automation, "00");
		       run.inputUseGlobal->SetValue(true);
		       run.useGlobalSkin->SetValue(true);
		       run.skinPath->SetValue(m_Third.c_str());
	       });
	m_Editor->ShowPresetSettings();
	EXPECT_EQ(StateText(), before);
	EXPECT_EQ(TakeLog(), (Lines{"Create", "CreateInParentWindow"}));
	EXPECT_EQ(m_StateChanges, 0);
	EXPECT_EQ(Shown(), "other");
}

TEST_F(SettingsCommands, PresetSkinChoiceReloadsOnlyWhenThePathChangesAndWalksTheChainAfterOk)
{
	struct SCase
	{
		const char* name;
		bool ownIsGlobalFile; // the preset's own skin is the global skin's file
		bool useGlobal;       // chosen in the dialog
		const char* typed;    // the skin file entered, "" to keep the text
		const char* shown;
		bool flagAfter;
		int saves; // of the global settings: a walk that ends on the global skin saves it
		Lines alerts;
	};
	const std::string broken = "Could not load skin. Please choose a valid skin file.";
	const SCase cases[] = {
	    {"to the global skin already shown", true, true, "", "good", true, 0, {}},
	    {"to the global skin from another", false, true, "", "good", true, 1, {}},
	    {"to another own skin", false, false, "third.xml", "third", false, 0, {}},
	    // The chooser that follows is cancelled: the chain goes on to the global skin.
	    {"to a broken own skin",
	     false,
	     false,
	     "broken.xml",
	     "good",
	     true,
	     1,
	     {broken, "Loading global skin."}},
	};
	m_Folder.WriteFile("Skins/broken.xml", "<SKIN><BROKEN");
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// A new editor per case, so one case's skin choice does not carry into the next. This
		// editor has no state-changed listener, but no case here counts state changes.
		m_Editor.reset(new CTestEditor(m_Folder.GetPath().c_str()));
		m_Editor->SetConnections(&m_Table);
		OpenEditor(c.ownIsGlobalFile ? m_Good : m_Other);
		ASSERT_FALSE(m_Editor->UsesGlobalSkin());
		GUI::ClearRecordedAlerts();
		// An empty typed name leaves the dialog's skin path text as it was.
		const std::string typed = c.typed[0] != '\0' ? m_Folder.PathOf(std::string("Skins/") + c.typed) : "";
		Answer(true,
		       [&c, &typed](SRun& run)
		       {
			       run.useGlobalSkin->SetValue(c.useGlobal);
			       if (!typed.empty())
				       run.skinPath->SetValue(typed.c_str());
			       // Queued for the skin chooser that follows a failed load; it cancels, and the
			       // chain falls back to the global skin.
			       Testing::Panels::AnswerNext(false);
		       });
		m_Editor->ShowPresetSettings();
		EXPECT_EQ(m_Editor->UsesGlobalSkin(), c.flagAfter);
		EXPECT_EQ(Shown(), c.shown);
		Lines log = TakeLog();
		EXPECT_EQ(std::count(log.begin(), log.end(), "save"), c.saves);
		EXPECT_EQ(std::count(log.begin(), log.end(), "snapshot"), 1);
		Lines alerts;
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			if (alert.m_Title != "Skin Parsing Error")
				alerts.push_back(alert.m_Text.GetString());
		EXPECT_EQ(alerts, c.alerts);
		// Resets the scripted platform between cases.
		Testing::Reset();
	}
}

TEST_F(SettingsCommands, TitlesAndWindowsOfBothCommands)
{
	struct SCase
	{
		bool preset;
		bool named;
		const char* title;
		Lines created;
	};
	const SCase cases[] = {
	    {true, true, "Bandora Current Preset Settings", {"Create", "CreateInParentWindow"}},
	    {true, false, "Current Preset Settings", {"Create", "CreateInParentWindow"}},
	    {false, true, "Bandora Global Settings", {"CreateInParentWindow"}},
	    {false, false, "Global Settings", {"CreateInParentWindow"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.title);
		// Without product info the title has no name prefix: "Global Settings" against "Bandora
		// Global Settings".
		m_Table.m_PluginInfo = c.named ? &m_Info : nullptr;
		m_Editor->SetConnections(&m_Table);
		TakeLog();
		// Cancels at once; only the title and the creation calls matter here.
		Answer(false);
		if (c.preset)
			m_Editor->ShowPresetSettings();
		else
			m_Editor->ShowGlobalSettings();
		const std::vector<Modal::SRecord> sessions = Modal::Log();
		ASSERT_FALSE(sessions.empty());
		EXPECT_EQ(sessions.back().m_Title, c.title);
		EXPECT_EQ(TakeLog(), c.created);
	}
}

TEST_F(SettingsCommands, GlobalOkStoresInOrderThenSavesWhatTheFileThenHolds)
{
	// A skin below the plug-in's data folder is stored relative to it by the global settings.
	char* folder = nullptr;
	Audio::Plugin::GetPluginDataFolderPath(folder);
	const std::unique_ptr<char[]> folderOwner(folder);
	// Below the plug-in's data folder, so the file stores the relative "Skins/mine.xml" while
	// GetSkinFile returns the full path.
	const std::string skin = std::string(folder) + "/Skins/mine.xml";
	Answer(true,
	       [&skin](SRun& run)
	       {
		       SetChannels(*run.inputCC, 5);
		       SetChannels(*run.outputCC, 6);
		       SetEnabled(*run.automation, "10");
		       run.skinPath->SetValue(skin.c_str());
		       run.rate->SetValue(12.5);
	       });
	m_Editor->ShowGlobalSettings();
	EXPECT_EQ(TakeLog(), (Lines{"CreateInParentWindow", "set input", "set output", "set automation",
	                            "set rate", "save"}));
	// The global "Ok" leaves the plug-in state alone, so no state-changed event fires.
	EXPECT_EQ(m_StateChanges, 0);

	CTestPaths paths(m_Folder.GetPath());
	// A fresh settings object loads the file, so the values checked below come from the file and
	// not from memory.
	Audio::Plugin::CAudioPluginDefaultSettings stored(&paths);
	CInfos in(kInputs);
	CInfos out(kOutputs);
	stored.SetParamsInfo(in, out);
	stored.Load();
	Audio::Plugin::CMIDICCSettings inputs(kInputs);
	Audio::Plugin::CMIDICCSettings outputs(kOutputs);
	Audio::Plugin::CAutomationSettings automation(kOutputs);
	stored.GetInputCCSettings(inputs);
	stored.GetOutputCCSettings(outputs);
	stored.GetOutputAutomationSettings(automation);
	EXPECT_EQ(Channels(inputs), "5 5 5 ");
	EXPECT_EQ(Channels(outputs), "6 6 ");
	EXPECT_EQ(Enabled(automation), "10");
	// Whole refreshes per second are kept.
	EXPECT_EQ(stored.GetOutputRefreshRate(), 13.0);
	std::ifstream file(m_Folder.PathOf("global.pref"));
	std::stringstream text;
	text << file.rdbuf();
	EXPECT_NE(text.str().find("<skinFile>Skins/mine.xml</skinFile>"), std::string::npos) << text.str();
	char* storedSkin = nullptr;
	stored.GetSkinFile(storedSkin);
	const std::unique_ptr<char[]> storedOwner(storedSkin);
	EXPECT_STREQ(storedSkin, skin.c_str());
}

TEST_F(SettingsCommands, GlobalSkinIsShownOnlyByAnEditorOnTheGlobalSkin)
{
	struct SCase
	{
		const char* name;
		bool own;
		const char* shown;
		Lines log;
	};
	// On its own skin the editor keeps showing "other" after the single save. On the global skin
	// the reload adds a second save and an undo point.
	const SCase cases[] = {
	    {"own preset skin", true, "other", {"CreateInParentWindow", "save"}},
	    {"global skin", false, "third", {"CreateInParentWindow", "save", "save", "snapshot"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Settings.SetSkinFile(m_Good.c_str());
		m_Editor.reset(new CTestEditor(m_Folder.GetPath().c_str()));
		m_Editor->SetConnections(&m_Table);
		OpenEditor(c.own ? m_Other : "");
		Answer(true, [this](SRun& run) { run.skinPath->SetValue(m_Third.c_str()); });
		m_Editor->ShowGlobalSettings();
		EXPECT_EQ(GlobalSkin(), m_Third);
		EXPECT_EQ(Shown(), c.shown);
		Lines log = TakeLog();
		// The four setters run on every global "Ok"; dropping them leaves only the saves and
		// snapshots to compare.
		log.erase(std::remove_if(log.begin(), log.end(),
		                         [](const std::string& line) { return line.rfind("set ", 0) == 0; }),
		          log.end());
		EXPECT_EQ(log, c.log);
	}
}

TEST_F(SettingsCommands, GlobalCopiesRunOverTheLengthBothListsHave)
{
	// Global lists of 2 inputs and 1 output, against the controller's 3 and 2.
	SetGlobalParams(2, 1);
	Audio::Plugin::CMIDICCSettings globalIn(2);
	SetChannels(globalIn, 7);
	m_Settings.SetInputCCSettings(globalIn);
	std::string offered;
	Answer(true,
	       [&offered](SRun& run)
	       {
		       offered = Channels(*run.inputCC);
		       SetChannels(*run.inputCC, 4);
	       });
	m_Editor->ShowGlobalSettings();
	// One default entry beyond the global list; the global list takes the first two back.
	EXPECT_EQ(offered, "7 7 0 ");
	Audio::Plugin::CMIDICCSettings after(2);
	m_Settings.GetInputCCSettings(after);
	EXPECT_EQ(Channels(after), "4 4 ");
}

TEST_F(SettingsCommands, BothDialogsReopenOnTheirLastTabAndTheStoresStayOutOfThePluginState)
{
	OpenEditor();
	for (bool preset : {true, false})
	{
		SCOPED_TRACE(preset ? "preset" : "global");
		const auto run = [this, preset]
		{ preset ? m_Editor->ShowPresetSettings() : m_Editor->ShowGlobalSettings(); };
		// Tab 2 is chosen in a cancelled run, so the next run shows whether a cancel also keeps
		// the tab.
		Answer(false, [](SRun& r) { r.dialog->GetTabWidget().SelectTab(2); });
		run();
		int selected = -1;
		// The second run ends with "Ok", and the third opens on the same tab, so neither outcome
		// resets the store.
		Answer(true, [&selected](SRun& r) { selected = r.dialog->GetTabWidget().GetSelectedTab(); });
		run();
		EXPECT_EQ(selected, 2);
		Answer(false, [&selected](SRun& r) { selected = r.dialog->GetTabWidget().GetSelectedTab(); });
		run();
		EXPECT_EQ(selected, 2);
	}
	// The other command's store is its own: a preset run does not reopen on the global tab.
	int selected = -1;
	// Changes only the global store; the preset run that follows must still open on 2.
	Answer(false, [](SRun& r) { r.dialog->GetTabWidget().SelectTab(1); });
	m_Editor->ShowGlobalSettings();
	Answer(false, [&selected](SRun& r) { selected = r.dialog->GetTabWidget().GetSelectedTab(); });
	m_Editor->ShowPresetSettings();
	EXPECT_EQ(selected, 2);
	const std::string after = StateText();
	// The saved tabs must not appear anywhere in the state text.
	EXPECT_EQ(after.find("tab"), std::string::npos) << after;
}

TEST_F(SettingsCommands, ACommandMissingAnEntryItReadsShowsNothing)
{
	struct SCase
	{
		const char* missing;
		std::function<void(Audio::Plugin::CGUIConnections&)> remove;
		bool presetShown;
		bool globalShown;
	};
	using Table = Audio::Plugin::CGUIConnections;
	// The preset command needs the controller, the three flags and both parameter lists. The
	// global command needs the controller, the global settings and both parameter lists.
	const SCase cases[] = {
	    {"nothing", [](Table&) {}, true, true},
	    {"MIDI controller", [](Table& t) { t.m_MIDIController = nullptr; }, false, false},
	    {"global settings", [](Table& t) { t.m_DefaultSettings = nullptr; }, true, false},
	    {"input flag", [](Table& t) { t.m_MIDIInputUseDefault = nullptr; }, false, true},
	    {"output flag", [](Table& t) { t.m_MIDIOutputUseDefault = nullptr; }, false, true},
	    {"automation flag", [](Table& t) { t.m_AutomationOutputUseDefault = nullptr; }, false, true},
	    {"input parameters", [](Table& t) { t.m_InputParams = nullptr; }, false, false},
	    {"output parameters", [](Table& t) { t.m_OutputParams = nullptr; }, false, false},
	    {"all", [](Table& t) { t = Table(); }, false, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.missing);
		// A local copy with one entry removed; the fixture's table stays whole for later cases.
		Table table = m_Table;
		c.remove(table);
		m_Editor->SetConnections(&table);
		size_t sessions = Modal::Log().size();
		Answer(true);
		m_Editor->ShowPresetSettings();
		EXPECT_EQ(Modal::Log().size(), sessions + (c.presetShown ? 1 : 0));
		sessions = Modal::Log().size();
		// If the preset dialog did not run, its script is still queued and serves the global
		// dialog, so a second script is queued only when the first was used.
		if (c.presetShown)
			Answer(true);
		m_Editor->ShowGlobalSettings();
		EXPECT_EQ(Modal::Log().size(), sessions + (c.globalShown ? 1 : 0));
		// Drops a script that no dialog took.
		Testing::Reset();
		// The local table goes out of scope at the end of the iteration, so the editor must not
		// keep its address.
		m_Editor->SetConnections(nullptr);
	}
}

TEST_F(SettingsCommands, LearnHearsAMessageAtTheFirstTickInsideTheModalSession)
{
	OpenEditor();
	std::string beforeTick;
	std::string afterTick;
	Answer(false,
	       [this, &beforeTick, &afterTick](SRun& run)
	       {
		       const auto& rows = run.dialog->GetMIDIInputPane().GetRows();
		       ASSERT_EQ(rows.size(), static_cast<size_t>(kInputs));
		       // Learn goes on for the second row before the new message exists.
		       rows[1].m_LearnParam->SetValue(1);
		       Audio::Plugin::IMIDICCMessage& last = m_Controller.GetLastCCMessage();
		       last.SetChannel(5);
		       last.SetCC(20);
		       const auto& setting = run.inputCC->GetAt(1);
		       beforeTick = std::to_string(setting.GetChannel()) + "/" + std::to_string(setting.GetCC());
		       // Moves the scripted clock on by 0.05 seconds inside the session, letting the
		       // dialog's first tick pick up the message set above.
		       Testing::Clock::Advance(0.05);
		       afterTick = std::to_string(setting.GetChannel()) + "/" + std::to_string(setting.GetCC());
	       });
	m_Editor->ShowPresetSettings();
	// Turning Learn on took the message held then; the new one waits for the tick.
	EXPECT_EQ(beforeTick, "0/0");
	EXPECT_EQ(afterTick, "5/20");
}
