// Preset files saved and loaded through the editor's actions, over a small plug-in state that holds
// parameter values, a MIDI setting and the editor's own record, with a real undo history. Panels and
// alerts are scripted and recorded; the skins and presets live in a temporary folder.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/Serialization/CIncrementalHistoryManager.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Pellix;
using Audio::Plugin::CAudioPluginSkinGUI;
using PellixTest::CAppKitTest;
using Lines = std::vector<std::string>;
namespace Panels = StandIn::AppKit::Testing::Panels;

// Runs once when the test binary starts; every fixture construction checks the result, so a failed
// font install fails each test in this file.
const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

// The exact line that Alerts() builds for a rejected load: the kind word, the title, a colon, then
// the text. Every case of the bad-file test expects this one line.
const char* const kLoadError = "error Load Preset Error: Could not load preset file. Invalid preset file.";
const char* const kSaveError = "error Save Preset Error: Could not save preset file.";

// Builds the smallest skin these tests need. Its name attribute is what Shown() reports, and the
// two invisible buttons give the skin model the LoadPreset and SavePreset actions that Run() looks
// up by name.
std::string Skin(const std::string& name)
{
	return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN name=\"" + name +
	       "\" width=\"40\" height=\"30\">\n"
	       "  <PARAM id=\"knob\" min=\"0\" max=\"1\" default=\"0.25\" persistent=\"true\"/>\n"
	       "  <EXPOSED_OBJECTS object_ids=\"knob\"/>\n"
	       "  <INVISIBLE_ACTION_BUTTON action=\"LoadPreset\"/>\n"
	       "  <INVISIBLE_ACTION_BUTTON action=\"SavePreset\"/>\n"
	       "</SKIN>\n";
}

// Sends the global settings file and the default skin path into the temporary folder, so settings
// saved by a test land beside its skins and presets.
class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	explicit CTestPaths(const std::string& folder)
	{
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
	}
};

// Three parameters, a MIDI channel and the editor's record. A record without "channel" is refused
// after the parameters were taken, as a state that checks late would do.
class CPresetState : public virtual Serialization::ISerializable
{
public:
	// Every write after the version is attempted even when an earlier one failed, because each
	// call sits before "&& ok". With m_FailWrites set, nothing is written and false comes back;
	// the failed-save case relies on this.
	bool Serialize(Serialization::IWriteDataStream& stream) const override
	{
		if (m_FailWrites)
			return false;
		bool ok = stream.WriteInt("version", 1);
		for (size_t i = 0; i < 3; ++i)
			ok = stream.WriteFloat(kNames[i], m_Params[i]) && ok;
		ok = stream.WriteInt("channel", m_Channel) && ok;
		if (m_Editor != nullptr)
			ok = stream.WriteObject("GUI", *m_Editor) && ok;
		return ok;
	}
	// The three parameters are overwritten before "channel" is checked. A record without "channel"
	// therefore returns false with the parameters already changed, yet the bad-file test expects
	// the state unchanged afterwards.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override
	{
		for (size_t i = 0; i < 3; ++i)
			stream.ReadFloat(kNames[i], m_Params[i]);
		if (!stream.ReadInt("channel", m_Channel))
			return false;
		if (m_Editor != nullptr)
			stream.ReadObject("GUI", *m_Editor);
		return true;
	}

	// ChangeEverything alters entries 0 and 2 and the channel. It leaves entry 1 at 1000, so both
	// a changed and an unchanged value travel through each preset.
	float m_Params[3] = {0.5f, 1000.0f, 0.707f};
	int m_Channel = 1;
	bool m_FailWrites = false;
	// Not owned. The fixture points it at its own editor and sets it to null before that editor is
	// replaced or destroyed, so Serialize never reaches a deleted editor.
	CAudioPluginSkinGUI* m_Editor = nullptr;

private:
	// Element names in the XML text. The bad-file test edits saved presets by searching for the
	// "<version>" and "<channel>" elements written next to these.
	static constexpr const char* kNames[3] = {"gain", "frequency", "q"};
};

class PresetFiles : public CAppKitTest
{
protected:
	// Members are built in declaration order, so m_Folder exists before m_Paths reads its path,
	// and m_History gets the state it records. The global skin is set to good.xml before
	// NewEditor, which asserts that "good" is shown.
	PresetFiles()
	    : m_Paths(m_Folder.GetPath()), m_Settings(&m_Paths), m_History(&m_State),
	      m_Window(NewWindow(NSMakeRect(0, 0, 300, 200)))
	{
		EXPECT_TRUE(kTestFontsInstalled);
		std::filesystem::create_directories(m_Folder.PathOf("Skins"));
		m_Good = m_Folder.WriteFile("Skins/good.xml", Skin("good"));
		m_Other = m_Folder.WriteFile("Skins/other.xml", Skin("other"));
		m_Settings.SetSkinFile(m_Good.c_str());
		m_Table.m_DefaultSettings = &m_Settings;
		m_Table.m_HistoryManager = &m_History;
		m_Table.m_PluginState = &m_State;
		NewEditor();
	}
	~PresetFiles() override
	{
		// The editor goes first while m_State, which points at it, is still alive. Clearing the
		// alerts keeps one test's alerts out of the next.
		m_Editor.reset();
		GUI::ClearRecordedAlerts();
	}

	void NewEditor()
	{
		// Null before the swap, so nothing serializes the old editor while it is being replaced.
		m_State.m_Editor = nullptr;
		m_Editor.reset(new CAudioPluginSkinGUI(m_Folder.GetPath().c_str()));
		m_State.m_Editor = m_Editor.get();
		m_Editor->SetConnections(&m_Table);
		// An ASSERT here only leaves this helper; the calling constructor goes on running.
		ASSERT_TRUE(m_Editor->Open(ContentView(m_Window)));
		ASSERT_EQ(Shown(), "good");
		// Drops any alerts raised while opening, so tests see only the alerts their own actions
		// cause.
		GUI::ClearRecordedAlerts();
	}
	std::string Shown()
	{
		// The loaded skin's name attribute, or "" when no skin window exists.
		return m_Editor->GetSkinWindow().IsCreated() ? m_Editor->GetSkinWindow().GetName() : "";
	}
	static Lines Alerts()
	{
		Lines lines;
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			lines.push_back(std::string(alert.m_Kind == GUI::kAlertError ? "error " : "info ") +
			                alert.m_Title.GetString() + ": " + alert.m_Text.GetString());
		// Each call returns only the alerts raised since the previous call, because it clears the
		// record after reading it.
		GUI::ClearRecordedAlerts();
		return lines;
	}
	// The state's record as the host would store it.
	std::string StateText() const
	{
		Serialization::CXmlDataObject document("Preset", 0);
		m_State.Serialize(document);
		char* text = nullptr;
		EXPECT_TRUE(document.SaveToText(text));
		const std::unique_ptr<char[]> owner(text);
		// The returned string copies the text before owner frees the buffer at the end of the
		// function.
		return text != nullptr ? text : "";
	}
	// Runs the skin's action with the panel answering the path ("" cancels), then the posted calls.
	void Run(const char* action, const std::string& answer)
	{
		auto* target = SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
		    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), action, false);
		ASSERT_NE(target, nullptr) << action;
		// The first argument tells the scripted panel whether to confirm; an empty answer makes it
		// cancel.
		Panels::AnswerNext(!answer.empty(), answer);
		target->Execute();
		// Draining the queue finishes the posted save or load, so the checks that follow see its
		// result.
		StandIn::AppKit::Testing::RunUntilIdle();
	}
	void ChangeEverything()
	{
		m_State.m_Params[0] = 0.1f;
		m_State.m_Params[2] = 4.0f;
		m_State.m_Channel = 9;
		// Switches the editor's record to the other skin, so this state differs from the one saved
		// earlier in both values and skin.
		Serialization::CMemDataObject record;
		record.WriteBool("useDefault", false);
		record.WriteString("skinFile", m_Other.c_str());
		// The other skin loads from the GUI thread's queue.
		m_Editor->DeSerialize(record);
		StandIn::AppKit::Testing::RunUntilIdle();
		ASSERT_EQ(Shown(), "other");
	}

	PellixTest::CTempFolder m_Folder;
	CTestPaths m_Paths;
	Audio::Plugin::CAudioPluginDefaultSettings m_Settings;
	CPresetState m_State;
	Serialization::CIncrementalHistoryManager m_History;
	Audio::Plugin::CGUIConnections m_Table;
	id m_Window;
	std::unique_ptr<CAudioPluginSkinGUI> m_Editor;
	std::string m_Good;
	std::string m_Other;
};

TEST_F(PresetFiles, TheDialogsOfferPresetFilesAndANameWithoutADotTakesTheExtension)
{
	// The folder must exist for the ".cfg/mine" case. Its dot is in a folder name, not the file
	// name, so ".preset" is still appended.
	std::filesystem::create_directories(m_Folder.PathOf(".cfg"));
	struct SCase
	{
		const char* answer;
		const char* written;
	};
	const SCase cases[] = {
	    {"mine", "mine.preset"},
	    {"my.v2", "my.v2"},
	    {".cfg/mine", ".cfg/mine.preset"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.answer);
		Run("SavePreset", m_Folder.PathOf(c.answer));
		const Panels::SRecord save = Panels::Log().back();
		EXPECT_EQ(save.m_Kind, "save");
		EXPECT_EQ(save.m_Title, "Save Preset As");
		EXPECT_EQ(save.m_AllowedTypes, Lines{"preset"});
		// rfind with position 0 only matches at the start, so this checks that the file written
		// begins with the XML header.
		EXPECT_EQ(PellixTest::CTempFolder::ReadFile(m_Folder.PathOf(c.written)).rfind("<?xml", 0), 0u);
		EXPECT_EQ(Alerts(), Lines{});
	}
	// Loads the file written by the first case; only the dialog's kind, title and types are
	// checked.
	Run("LoadPreset", m_Folder.PathOf("mine.preset"));
	const Panels::SRecord load = Panels::Log().back();
	EXPECT_EQ(load.m_Kind, "open");
	EXPECT_EQ(load.m_Title, "Load Preset");
	EXPECT_EQ(load.m_Types, Lines{"preset"});
	EXPECT_EQ(Alerts(), Lines{});
}

TEST_F(PresetFiles, ALoadedPresetBringsBackTheSavedRecordByteForByteAsOneUndoStep)
{
	const std::string path = m_Folder.PathOf("a.preset");
	Run("SavePreset", path);
	const std::string saved = StateText();
	ChangeEverything();
	const std::string changed = StateText();
	ASSERT_NE(changed, saved);
	// Makes the changed state the last undo point, so the load must add exactly one step on top of
	// it.
	m_History.SaveState();
	const int steps = m_History.GetCount();

	// The preset's skin choice reloads the skin inside the posted load.
	Run("LoadPreset", path);
	EXPECT_EQ(Alerts(), Lines{});
	EXPECT_EQ(StateText(), saved);
	EXPECT_EQ(Shown(), "good");
	EXPECT_EQ(m_History.GetCount(), steps + 1);

	// The undone state is whole at once; its skin loads from the queue.
	m_History.Undo();
	EXPECT_EQ(StateText(), changed);
	// Draining the queue runs the undone skin's posted load; the second check shows that this load
	// leaves the restored values alone.
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(StateText(), changed);
	EXPECT_EQ(Shown(), "other");
}

TEST_F(PresetFiles, FilesThatAreNoPresetLeaveTheStateAsItWasWithTheLoadError)
{
	const std::string good = m_Folder.PathOf("good.preset");
	Run("SavePreset", good);
	const std::string preset = PellixTest::CTempFolder::ReadFile(good);
	// Writes global.pref, so the "settings document" case has a real file to offer.
	m_Settings.Save();
	const std::string fifo = m_Folder.PathOf("fifo.preset");
	// Opening a FIFO for reading can block until a writer appears; this case expects the load
	// error instead.
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	const std::string huge = m_Folder.PathOf("huge.preset");
	{
		const int descriptor = open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
		ASSERT_GE(descriptor, 0);
		// Sparse: 100 MB that take no disk space, starting like the preset.
		ASSERT_EQ(write(descriptor, preset.data(), preset.size()), static_cast<ssize_t>(preset.size()));
		// 100 << 20 is 104857600 bytes. The file past the copied preset is a hole, so it costs no
		// disk space.
		ASSERT_EQ(ftruncate(descriptor, 100 << 20), 0);
		close(descriptor);
	}
	std::string withoutVersion = preset;
	// The erased length is that of "<version>1</version>", matching the version 1 that Serialize
	// writes.
	withoutVersion.erase(withoutVersion.find("<version>"), std::string("<version>1</version>").size());
	std::string otherRoot = preset;
	// 8 and 9 are the lengths of "<Preset>" and "</Preset>"; rfind picks the last closing tag.
	otherRoot.replace(otherRoot.find("<Preset>"), 8, "<Bank>");
	otherRoot.replace(otherRoot.rfind("</Preset>"), 9, "</Bank>");
	std::string withoutChannel = preset;
	// Without "channel", DeSerialize fails only after taking the parameters: the refused-halfway
	// case.
	withoutChannel.erase(withoutChannel.find("<channel>"), std::string("<channel>1</channel>").size());
	struct SCase
	{
		const char* name;
		std::string path;
	};
	const SCase cases[] = {
	    {"a skin file", m_Good},
	    {"a settings document", m_Folder.PathOf("global.pref")},
	    {"a truncated preset", m_Folder.WriteFile("cut.preset", preset.substr(0, preset.size() / 2))},
	    {"plain text", m_Folder.WriteFile("text.preset", "gain=0.1\n")},
	    {"a FIFO", fifo},
	    {"a 100 MB file", huge},
	    {"a folder", m_Folder.PathOf("Skins")},
	    {"a preset's values under another root", m_Folder.WriteFile("bank.preset", otherRoot)},
	    {"a preset without a version", m_Folder.WriteFile("old.preset", withoutVersion)},
	    {"a preset the state refuses halfway", m_Folder.WriteFile("half.preset", withoutChannel)},
	};
	// The change comes after the save, so any accepted load would show up in the values, the skin
	// or the undo count.
	ChangeEverything();
	m_History.SaveState();
	const std::string before = StateText();
	const int steps = m_History.GetCount();
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Run("LoadPreset", c.path);
		EXPECT_EQ(Alerts(), Lines{kLoadError});
		EXPECT_EQ(StateText(), before);
		EXPECT_EQ(Shown(), "other");
		EXPECT_EQ(m_History.GetCount(), steps);
	}
}

TEST_F(PresetFiles, AFailedSaveShowsTheSaveErrorAndKeepsTheOldFile)
{
	const std::string fifo = m_Folder.PathOf("fifo.preset");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	const std::string readOnly = m_Folder.WriteFile("read-only.preset", "old bytes");
	// Mode 0444 leaves the file readable but not writable, so the save must fail and keep "old
	// bytes".
	ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
	struct SCase
	{
		const char* name;
		std::string path;
		bool stateFails;
		bool exists;
		// The FIFO is not read back, since reading it would block without a writer.
		const char* bytes; // null: not read
	};
	const SCase cases[] = {
	    {"a read-only preset", readOnly, false, true, "old bytes"},
	    {"a FIFO", fifo, false, true, nullptr},
	    {"a state that cannot be written", m_Folder.PathOf("new.preset"), true, false, nullptr},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_State.m_FailWrites = c.stateFails;
		Run("SavePreset", c.path);
		// Reset straight after the run, so the next case and StateText write normally.
		m_State.m_FailWrites = false;
		EXPECT_EQ(Alerts(), Lines{kSaveError});
		EXPECT_EQ(std::filesystem::exists(c.path), c.exists);
		if (c.bytes != nullptr)
		{
			EXPECT_EQ(PellixTest::CTempFolder::ReadFile(c.path), c.bytes);
		}
	}
	// No temporary file is left beside the targets; the global settings are the opening's.
	EXPECT_EQ(m_Folder.ListNames(), (Lines{"Skins", "fifo.preset", "global.pref", "read-only.preset"}));
}

TEST_F(PresetFiles, ACancelAddsNothingAndWithoutAStateNoDialogRuns)
{
	const std::string before = StateText();
	const int steps = m_History.GetCount();
	for (const char* action : {"LoadPreset", "SavePreset"})
	{
		SCOPED_TRACE(action);
		const size_t panels = Panels::Log().size();
		Run(action, "");
		// A cancel still logs exactly one panel; everything else must stay as it was.
		EXPECT_EQ(Panels::Log().size(), panels + 1);
		EXPECT_EQ(Alerts(), Lines{});
		EXPECT_EQ(StateText(), before);
		EXPECT_EQ(m_History.GetCount(), steps);
	}
	// Neither cancel left a file behind.
	EXPECT_EQ(m_Folder.ListNames(), (Lines{"Skins", "global.pref"}));

	m_Table.m_PluginState = nullptr;
	// Passed again so the editor works with the table that now has no plug-in state.
	m_Editor->SetConnections(&m_Table);
	const size_t panels = Panels::Log().size();
	m_Editor->LoadPresetFile();
	m_Editor->SavePresetFile();
	// No panel was added, so both calls returned before asking for a path.
	EXPECT_EQ(Panels::Log().size(), panels);
	EXPECT_EQ(Alerts(), Lines{});
}

TEST_F(PresetFiles, ALoadStillQueuedWhenTheEditorGoesRunsNothing)
{
	const std::string path = m_Folder.PathOf("a.preset");
	Run("SavePreset", path);
	ChangeEverything();
	auto* load = SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
	    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "LoadPreset", false);
	ASSERT_NE(load, nullptr);
	Panels::AnswerNext(true, path);
	const size_t panels = Panels::Log().size();
	// The panel is not opened here: the count checked below stays the same even after the queue is
	// drained.
	load->Execute();
	// Null before the reset, so nothing serializes the destroyed editor.
	m_State.m_Editor = nullptr;
	m_Editor.reset();
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_EQ(Panels::Log().size(), panels);
	// 9 is the channel set by ChangeEverything; the preset's 1 never arrived.
	EXPECT_EQ(m_State.m_Channel, 9);
	EXPECT_EQ(Alerts(), Lines{});
}

} // namespace
