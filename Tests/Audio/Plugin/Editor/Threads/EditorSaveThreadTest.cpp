// The plug-in core saves the editor's state on a thread of its own while the GUI thread edits values
// and shows the editor's alerts: no save waits for the GUI thread, and every record is whole.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Pellix;

const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	explicit CTestPaths(const std::string& folder)
	{
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
	}
};

class EditorSaveThread : public PellixTest::CAppKitTest
{
protected:
	EditorSaveThread() : m_Paths(m_Folder.GetPath()), m_Settings(&m_Paths), m_Editor(m_Folder.GetPath().c_str())
	{
		EXPECT_TRUE(kTestFontsInstalled);
		std::filesystem::create_directories(m_Folder.PathOf("Skins"));
		const std::string skin = m_Folder.WriteFile(
		    "Skins/good.xml",
		    "<SKIN name=\"good\" width=\"40\" height=\"30\">"
		    "<PARAM id=\"knob\" min=\"0\" max=\"1\" default=\"0.25\" persistent=\"true\"/>"
		    "<EXPOSED_OBJECTS object_ids=\"knob\"/></SKIN>");
		m_Settings.SetSkinFile(skin.c_str());
		m_Table.m_DefaultSettings = &m_Settings;
		m_Editor.SetConnections(&m_Table);
	}
	~EditorSaveThread() override { GUI::ClearRecordedAlerts(); }

	PellixTest::CTempFolder m_Folder;
	CTestPaths m_Paths;
	Audio::Plugin::CAudioPluginDefaultSettings m_Settings;
	Audio::Plugin::CGUIConnections m_Table;
	Audio::Plugin::CAudioPluginSkinGUI m_Editor;
};

TEST_F(EditorSaveThread, AWorkerSavesWhileTheGUIThreadDragsAValueAndShowsAlerts)
{
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	ASSERT_TRUE(m_Editor.Open(ContentView(window)));
	auto* knob = SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
	    m_Editor.GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "knob", false);
	ASSERT_NE(knob, nullptr);

	std::atomic<bool> alertsShown{false};
	std::atomic<int> saves{0};
	std::atomic<int> malformed{0};
	std::thread worker([&] {
		for (int i = 0; i < 1000 || !alertsShown.load(); ++i)
		{
			Serialization::CMemDataObject record;
			bool useDefault = false;
			int version = 0;
			const bool whole = m_Editor.Serialize(record) && record.ReadBool("useDefault", useDefault) &&
			                   record.ReadInt("version", version) && version == 2 && record.HasValue("state");
			if (!whole)
				malformed.fetch_add(1);
			saves.fetch_add(1);
		}
	});

	// A drag: one gesture of many values, each change reaching the GUI thread's queue.
	knob->StartCapture();
	for (int step = 0; step < 100; ++step)
	{
		knob->SetValue(static_cast<float>(step) / 100.0f);
		StandIn::AppKit::Testing::RunUntilIdle();
	}
	knob->StopCapture();

	// A state naming a skin that is gone: the reload's alerts run from the GUI thread's queue.
	Serialization::CMemDataObject state;
	m_Editor.Serialize(state);
	state.WriteBool("useDefault", false);
	state.WriteString("skinFile", "Skins/gone.xml");
	m_Editor.DeSerialize(state);
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_FALSE(GUI::GetRecordedAlerts().empty());
	alertsShown.store(true);
	worker.join();

	EXPECT_GE(saves.load(), 1000);
	EXPECT_EQ(malformed.load(), 0);
	m_Editor.Close();
}

TEST_F(EditorSaveThread, LoadsAndDisconnectionsOnAWorkerReachTheGUIThreadThroughItsQueue)
{
	const std::string other = m_Folder.WriteFile("Skins/other.xml", "<SKIN name=\"other\" width=\"20\" height=\"20\"/>");
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	ASSERT_TRUE(m_Editor.Open(ContentView(window)));

	bool useDefault = true;
	std::string skinFile;
	std::thread loader([&] {
		Serialization::CMemDataObject state;
		m_Editor.Serialize(state);
		state.WriteBool("useDefault", false);
		state.WriteString("skinFile", other.c_str());
		m_Editor.DeSerialize(state);
		Serialization::CMemDataObject saved;
		m_Editor.Serialize(saved);
		saved.ReadBool("useDefault", useDefault);
		char* text = nullptr;
		if (saved.ReadString("skinFile", text))
			skinFile = text;
		delete[] text;
	});
	loader.join();
	// The following save already holds the new choice; the skin changes when the GUI thread runs.
	EXPECT_FALSE(useDefault);
	EXPECT_EQ(skinFile, "Skins/other.xml");
	EXPECT_STREQ(m_Editor.GetSkinWindow().GetName(), "good");
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_STREQ(m_Editor.GetSkinWindow().GetName(), "other");

	std::thread disconnector([&] { m_Editor.SetConnections(nullptr); });
	disconnector.join();
	EXPECT_TRUE(m_Editor.GetIsolationWidget().IsCreated());
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_FALSE(m_Editor.GetIsolationWidget().IsCreated());
	EXPECT_FALSE(m_Editor.GetSkinWindow().IsCreated());
}

TEST_F(EditorSaveThread, AHostThreadConnectsWhileTheGUIThreadWaitsForTheUserInTheSkinChooser)
{
	// A preset skin that is gone: opening shows its error, then the chooser, then the global skin.
	Serialization::CMemDataObject choice;
	choice.WriteBool("useDefault", false);
	choice.WriteString("skinFile", "Skins/gone.xml");
	m_Editor.DeSerialize(choice);
	std::future<void> connected;
	bool returnedWhileChoosing = false;
	StandIn::AppKit::Testing::Panels::OnSession(
	    [&](const StandIn::AppKit::Testing::Panels::SRecord&)
	    {
		    connected = std::async(std::launch::async, [&] { m_Editor.SetConnections(&m_Table); });
		    // Bounded: a connection waiting for the user would only come back after the chooser.
		    returnedWhileChoosing = connected.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
	    });
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	EXPECT_TRUE(m_Editor.Open(ContentView(window)));
	StandIn::AppKit::Testing::Panels::OnSession(nullptr);
	ASSERT_TRUE(connected.valid());
	connected.get();
	EXPECT_TRUE(returnedWhileChoosing);
	// The views of the editor connected anew go on the GUI thread.
	StandIn::AppKit::Testing::RunUntilIdle();
	EXPECT_FALSE(m_Editor.GetIsolationWidget().IsCreated());
}

TEST_F(EditorSaveThread, ALoadWaitingForTheGUIThreadIsTakenInAfterTheSkinThereLoadsAgain)
{
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	ASSERT_TRUE(m_Editor.Open(ContentView(window)));
	auto knob = [&] {
		return SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
		    m_Editor.GetSkinWindow().GetSkinUI().GetSkinModel()->GetObjects(), "knob", false);
	};
	ASSERT_NE(knob(), nullptr);
	knob()->SetValue(0.9f);
	Serialization::CMemDataObject state;
	m_Editor.Serialize(state);
	knob()->SetValue(0.1f);

	std::thread([&] { m_Editor.DeSerialize(state); }).join();
	// The skin window goes and comes back before the GUI thread's queue runs.
	ASSERT_TRUE(m_Editor.LoadSkin());
	StandIn::AppKit::Testing::RunUntilIdle();
	ASSERT_NE(knob(), nullptr);
	EXPECT_FLOAT_EQ(knob()->GetValue(), 0.9f);
	m_Editor.Close();
}

// A plug-in parameter that, while armed, lets a host thread save the editor's state at each read on
// the GUI thread and waits for that save. A save that cannot finish meanwhile means that the read runs
// under the editor's record lock: a host thread restoring under the core's state lock waits there for
// that lock, while a skin value read through the state lock (a MIDI field's) would wait for it.
class CSaveOnReadParam : public DataModel::Objects::CCaptureParam
{
public:
	explicit CSaveOnReadParam(Audio::Plugin::CAudioPluginSkinGUI& editor) : m_Editor(editor) {}
	~CSaveOnReadParam() override { JoinSavers(); }

	float GetValue() const override
	{
		if (m_Armed.load() && std::this_thread::get_id() == m_GUIThread)
		{
			m_Reads.fetch_add(1);
			auto saved = std::make_shared<std::promise<void>>();
			std::future<void> done = saved->get_future();
			m_Savers.emplace_back(
			    [this, saved]
			    {
				    Serialization::CMemDataObject record;
				    m_Editor.Serialize(record);
				    saved->set_value();
			    });
			// Bounded: a save that waits for the record lock returns only after this read.
			if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
				m_BlockedSaves.fetch_add(1);
		}
		return CCaptureParam::GetValue();
	}

	void JoinSavers()
	{
		for (std::thread& saver : m_Savers)
			saver.join();
		m_Savers.clear();
	}

	std::atomic<bool> m_Armed{false};
	mutable std::atomic<int> m_Reads{0};
	mutable std::atomic<int> m_BlockedSaves{0};

private:
	Audio::Plugin::CAudioPluginSkinGUI& m_Editor;
	const std::thread::id m_GUIThread = std::this_thread::get_id();
	mutable std::vector<std::thread> m_Savers;
};

class CProbedInputs : public virtual Containers::IVector<DataModel::ICaptureParam>
{
public:
	explicit CProbedInputs(DataModel::ICaptureParam& param) : m_Param(param) {}
	int GetCount() const override { return 1; }
	const DataModel::ICaptureParam& GetAt(int) const override { return m_Param; }
	DataModel::ICaptureParam& GetAt(int) override { return m_Param; }

private:
	DataModel::ICaptureParam& m_Param;
};

TEST_F(EditorSaveThread, AHostThreadSavesWhileTheGUIThreadReadsTheSkinsPersistentValues)
{
	CSaveOnReadParam input(m_Editor);
	CProbedInputs inputs(input);
	m_Settings.SetSkinFile(m_Folder
	                           .WriteFile("Skins/probed.xml",
	                                      "<SKIN name=\"probed\" width=\"40\" height=\"30\">"
	                                      "<PERSISTENT_PARAMS param_ids=\"dsp.input0\"/></SKIN>")
	                           .c_str());
	m_Table.m_InputParams = &inputs;
	m_Editor.SetConnections(&m_Table);
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	ASSERT_TRUE(m_Editor.Open(ContentView(window)));
	StandIn::AppKit::Testing::RunUntilIdle();
	Serialization::CMemDataObject state;
	m_Editor.Serialize(state);

	// Restoring the same state on the GUI thread applies the skin's values and collects them again.
	input.m_Armed.store(true);
	m_Editor.DeSerialize(state);
	input.m_Armed.store(false);
	input.JoinSavers();
	EXPECT_GT(input.m_Reads.load(), 0);
	EXPECT_EQ(input.m_BlockedSaves.load(), 0);
	m_Editor.Close();
	m_Editor.SetConnections(nullptr);
}

} // namespace
