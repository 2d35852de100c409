// The plug-in core disconnects the editor on a thread of its own and then destroys the history, while
// undo and redo calls that a skin posted still wait in the GUI thread's queue.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Pellix;
using PellixTest::CAppKitTest;
using Lines = std::vector<std::string>;

// Runs once at static initialization; the fixture checks the result, so every test reports when
// the fonts are missing.
const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

// Points the global preferences and the default skin into the test's temporary folder.
class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	explicit CTestPaths(const std::string& folder)
	{
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
	}
};

// Claims that undo and redo are always possible and writes each call into the shared test log. An
// empty log after the queue runs shows that no queued call reached this object.
class CLoggedHistory : public Serialization::IHistoryManager
{
public:
	bool CanRedo() const override { return true; }
	bool CanUndo() const override { return true; }
	void Redo() override { CAppKitTest::Log().push_back("redo"); }
	void Undo() override { CAppKitTest::Log().push_back("undo"); }
	void SaveState() override {}
	void UpdateState() override {}
	void Clear() override {}
	Core::IEventProvider& GetRedoStateEvent() override { return m_RedoEvent; }
	Core::IEventProvider& GetUndoStateEvent() override { return m_UndoEvent; }

private:
	Core::CEventProvider m_UndoEvent;
	Core::CEventProvider m_RedoEvent;
};

class EditorHistoryThread : public CAppKitTest
{
protected:
	// Members are built in declaration order, so m_Folder exists before m_Paths and m_Settings
	// read its path. The skin exposes just the Undo and Redo actions.
	EditorHistoryThread()
	    : m_Paths(m_Folder.GetPath()), m_Settings(&m_Paths), m_History(new CLoggedHistory()),
	      m_Editor(new Audio::Plugin::CAudioPluginSkinGUI(m_Folder.GetPath().c_str()))
	{
		EXPECT_TRUE(kTestFontsInstalled);
		std::filesystem::create_directories(m_Folder.PathOf("Skins"));
		const std::string skin = m_Folder.WriteFile(
		    "Skins/undo.xml", "<SKIN name=\"undo\" width=\"40\" height=\"30\"><EXPOSED_OBJECTS "
		                      "object_ids=\"Undo;Redo\"/></SKIN>");
		m_Settings.SetSkinFile(skin.c_str());
		m_Table.m_DefaultSettings = &m_Settings;
		m_Table.m_HistoryManager = m_History.get();
		m_Editor->SetConnections(&m_Table);
	}
	~EditorHistoryThread() override
	{
		// Runs before any member is destroyed and before the alerts are cleared, so alerts raised
		// while the editor closes are cleared too.
		m_Editor.reset();
		GUI::ClearRecordedAlerts();
	}

	// Looks up an exposed action in the open skin's model; it returns null when the id is not
	// exposed.
	DataModel::Objects::IConstAction* Action(const char* id)
	{
		return SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
		    m_Editor->GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), id, false);
	}

	PellixTest::CTempFolder m_Folder;
	CTestPaths m_Paths;
	Audio::Plugin::CAudioPluginDefaultSettings m_Settings;
	std::unique_ptr<CLoggedHistory> m_History;
	Audio::Plugin::CGUIConnections m_Table;
	std::unique_ptr<Audio::Plugin::CAudioPluginSkinGUI> m_Editor;
};

TEST_F(EditorHistoryThread, UndoAndRedoQueuedOrChosenAfterADisconnectionOnAWorkerRunNothing)
{
	struct SCase
	{
		const char* name;
		bool postedBefore; // else the skin's actions run between the disconnection and the queue
	};
	const SCase cases[] = {
	    {"posted before the disconnection", true},
	    {"chosen while the skin still shows", false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Disconnecting before the old history is replaced keeps the editor from holding a deleted
		// history between rounds.
		m_Editor->SetConnections(nullptr);
		m_History.reset(new CLoggedHistory());
		m_Table.m_HistoryManager = m_History.get();
		m_Editor->SetConnections(&m_Table);
		id window = NewWindow(NSMakeRect(0, 0, 200, 100));
		ASSERT_TRUE(m_Editor->Open(ContentView(window)));
		DataModel::Objects::IConstAction* undo = Action("Undo");
		DataModel::Objects::IConstAction* redo = Action("Redo");
		ASSERT_NE(undo, nullptr);
		ASSERT_NE(redo, nullptr);
		EXPECT_TRUE(undo->IsEnabled());
		// Empties the log, so the final check sees only calls made after this point.
		TakeLog();

		if (c.postedBefore)
		{
			undo->Execute();
			redo->Execute();
		}
		// The join completes the disconnection before the history is destroyed, while the GUI
		// thread's queue may still hold the undo and redo posted above.
		std::thread disconnector([&] { m_Editor->SetConnections(nullptr); });
		disconnector.join();
		m_History.reset();
		// The skin is still shown until the GUI thread takes its views down.
		EXPECT_FALSE(undo->IsEnabled());
		EXPECT_FALSE(redo->IsEnabled());
		if (!c.postedBefore)
		{
			// Chosen after the history is gone, so these calls must find nothing to act on.
			undo->Execute();
			redo->Execute();
		}
		// Running the queue takes the views down and runs whatever was posted. Both must leave the
		// log empty and the skin window gone.
		StandIn::AppKit::Testing::RunUntilIdle();
		EXPECT_EQ(TakeLog(), Lines{});
		EXPECT_FALSE(m_Editor->GetSkinWindow().IsCreated());
	}
}

} // namespace
