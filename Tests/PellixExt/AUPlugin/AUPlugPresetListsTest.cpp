// The factory preset lists of the product's instance over the presets it ships, as hosts use them:
// a host keeps a list and entries copied from it while it asks again, on one thread or on two, while
// the editor's menu lists the same presets on the GUI thread.

#include "TestHost.h"

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace PellixTest;
namespace Testing = StandIn::AppKit::Testing;
namespace Menus = StandIn::AppKit::Testing::Menus;

const bool kTestFontsInstalled = InstallTestFonts();

// The shipped presets as a host lists them: number and name.
const std::vector<std::string> kShippedEntries = {"0 Flat", "1 Vocal Presence", "2 Warm Low End",
                                                  "3 Wide Air", "4 Gentle Master"};
const std::vector<std::string> kShippedNames = {"Flat", "Vocal Presence", "Warm Low End", "Wide Air",
                                                "Gentle Master"};

// Where instances opened in this process look for the factory presets document: in the data folder
// beside this program.
std::filesystem::path FactoryPresetsPath()
{
	char* folder = nullptr;
	Pellix::Audio::Plugin::GetPluginDataFolderPath(folder);
	const std::filesystem::path path = std::filesystem::path(folder) / "Presets" / "factory.presets";
	delete[] folder;
	return path;
}

// Removes the document, then its folder and the data folder when nothing else is in them.
void RemoveFactoryPresets(const std::filesystem::path& file)
{
	std::error_code ignored;
	std::filesystem::remove(file, ignored);
	if (std::filesystem::remove(file.parent_path(), ignored))
		std::filesystem::remove(file.parent_path().parent_path(), ignored);
}

// A run that ended inside a test below (a crash) left the document behind: it goes before any test
// runs, so that the other tests see the built-in presets.
class CLeftPresetsCleaner : public ::testing::Environment
{
public:
	void SetUp() override { RemoveFactoryPresets(FactoryPresetsPath()); }
};

::testing::Environment* const g_LeftPresetsCleaner =
    ::testing::AddGlobalTestEnvironment(new CLeftPresetsCleaner());

// While it lives, instances opened in this process find the shipped presets document where the
// product's data folder keeps it.
class CShippedFactoryPresets
{
public:
	CShippedFactoryPresets() : m_File(FactoryPresetsPath())
	{
		std::filesystem::create_directories(m_File.parent_path());
		std::filesystem::copy_file(std::string(PELLIX_SOURCE_ROOT) + "/Resources/Presets/factory.presets",
		                           m_File, std::filesystem::copy_options::overwrite_existing);
	}
	CShippedFactoryPresets(const CShippedFactoryPresets&) = delete;
	CShippedFactoryPresets& operator=(const CShippedFactoryPresets&) = delete;
	~CShippedFactoryPresets() { RemoveFactoryPresets(m_File); }

private:
	const std::filesystem::path m_File;
};

CFArrayHandle GetList(CTestHost& host)
{
	CFArrayHandle list = nullptr;
	uint32_t size = sizeof list;
	if (AudioUnitGetProperty(host.Unit(), kPropertyFactoryPresets, kScopeGlobal, 0, &list, &size) !=
	    kStatusNoError)
		return nullptr;
	return list;
}

std::string Describe(const AUPreset& entry)
{
	const char* name = entry.m_PresetName != nullptr ? CFStringGetUTF8(entry.m_PresetName) : nullptr;
	return std::to_string(entry.m_PresetNumber) + " " + (name != nullptr ? name : "(no name)");
}

const AUPreset& EntryOf(CFArrayHandle list, long index)
{
	return *static_cast<const AUPreset*>(CFArrayGetValueAtIndex(list, index));
}

std::vector<std::string> Entries(CFArrayHandle list)
{
	std::vector<std::string> entries;
	for (long i = 0; i < CFArrayGetCount(list); ++i)
		entries.push_back(Describe(EntryOf(list, i)));
	return entries;
}

TEST(AUPlugPresetLists, AnEntryCopiedFromAListKeepsItsNameWhileListsComeAndGo)
{
	const CShippedFactoryPresets shipped;
	struct SCase
	{
		const char* name;
		bool olderFirst;
	};
	const SCase cases[] = {{"the older list released first", true}, {"the newer list released first", false}};
	// The first instance of the process makes what lives as long as the process.
	CTestHost{};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		const long liveBefore = StandIn::CoreFoundation::GetLiveObjectCount();
		{
			CTestHost host;
			ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
			CFArrayHandle older = GetList(host);
			ASSERT_NE(older, nullptr);
			ASSERT_EQ(Entries(older), kShippedEntries);
			const AUPreset copy = EntryOf(older, 2);
			CFArrayHandle newer = GetList(host);
			ASSERT_NE(newer, nullptr);
			EXPECT_EQ(Describe(copy), "2 Warm Low End");
			EXPECT_EQ(Entries(older), kShippedEntries);
			EXPECT_EQ(Entries(newer), kShippedEntries);
			CFRelease(c.olderFirst ? older : newer);
			EXPECT_EQ(Entries(c.olderFirst ? newer : older), kShippedEntries);
			CFRelease(c.olderFirst ? newer : older);
			EXPECT_EQ(Describe(copy), "2 Warm Low End");

			// The copy, kept past its lists, chooses its preset.
			ASSERT_EQ(AudioUnitSetProperty(host.Unit(), kPropertyPresentPreset, kScopeGlobal, 0, &copy,
			                               sizeof copy),
			          kStatusNoError);
			AUPreset present{};
			uint32_t size = sizeof present;
			ASSERT_EQ(
			    AudioUnitGetProperty(host.Unit(), kPropertyPresentPreset, kScopeGlobal, 0, &present, &size),
			    kStatusNoError);
			EXPECT_EQ(Describe(present), "2 Warm Low End");
			CFRelease(present.m_PresetName);
		}
		// The names went with the instance.
		EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), liveBefore);
	}
}

class AUPlugPresetListsThreads : public CAppKitTest
{
protected:
	AUPlugPresetListsThreads() { EXPECT_TRUE(kTestFontsInstalled); }

	CTempFolder m_Folder;
};

TEST_F(AUPlugPresetListsThreads, TwoHostThreadsAndTheEditorsMenuReadWholeNamesAndACopyKeepsItsName)
{
	const int kLists = 300;
	const int kMenus = 30;
	const CShippedFactoryPresets shipped;
	CTestHost host;
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
	Pellix::Audio::Plugin::CAudioPluginSkinGUI* skinEditor = host.SkinEditor();
	ASSERT_NE(skinEditor, nullptr);
	// Driven as the view the host embeds drives it.
	Pellix::Audio::Plugin::IPluginGUI* editor = skinEditor;
	// A skin of the preset's own: the menu opens over it.
	Pellix::Serialization::CMemDataObject choice;
	choice.WriteBool("useDefault", false);
	choice.WriteString(
	    "skinFile",
	    m_Folder.WriteFile("presets.xml", "<SKIN name='presets' width='40' height='30'/>").c_str());
	editor->DeSerialize(choice);
	id window = NewWindow(NSMakeRect(0, 0, 100, 100));
	ASSERT_TRUE(editor->Open(ContentView(window)));
	editor->SetVisible(true);
	Testing::RunUntilIdle();
	const size_t menusBefore = Menus::Log().size();

	// All three start together, so that their calls overlap.
	std::atomic<int> ready{0};
	const auto startTogether = [&ready]
	{
		ready.fetch_add(1);
		while (ready.load() < 3)
			std::this_thread::yield();
	};
	// Each host thread's first wrong entries; read after it ended.
	std::vector<std::string> keepingWrong;
	std::vector<std::string> askingWrong;
	const auto check = [](const std::vector<std::string>& entries, std::vector<std::string>& wrong)
	{
		if (entries != kShippedEntries && wrong.size() < 5)
			wrong.push_back(testing::PrintToString(entries));
	};
	std::thread keeping(
	    [&]
	    {
		    startTogether();
		    CFArrayHandle kept = GetList(host);
		    const AUPreset copy = EntryOf(kept, 2);
		    for (int n = 0; n < kLists; ++n)
		    {
			    CFArrayHandle list = GetList(host);
			    check(Entries(list), keepingWrong);
			    CFRelease(list);
			    check(Entries(kept), keepingWrong);
			    if (Describe(copy) != "2 Warm Low End" && keepingWrong.size() < 5)
				    keepingWrong.push_back("the copy: " + Describe(copy));
		    }
		    CFRelease(kept);
	    });
	std::thread asking(
	    [&]
	    {
		    startTogether();
		    for (int n = 0; n < kLists; ++n)
		    {
			    CFArrayHandle list = GetList(host);
			    check(Entries(list), askingWrong);
			    CFRelease(list);
		    }
	    });
	startTogether();
	for (int n = 0; n < kMenus; ++n)
	{
		// A host's run loop drains a pool at every pass; the menu's items are autoreleased into it.
		const StandIn::Foundation::CAutoreleasePoolScope pool;
		skinEditor->GetMenuAction()->Execute();
		Testing::RunUntilIdle();
	}
	keeping.join();
	asking.join();
	EXPECT_EQ(keepingWrong, std::vector<std::string>{});
	EXPECT_EQ(askingWrong, std::vector<std::string>{});

	const std::vector<Menus::SRecord> menus = Menus::Log();
	ASSERT_EQ(menus.size(), menusBefore + kMenus);
	for (size_t m = menusBefore; m < menus.size(); ++m)
	{
		SCOPED_TRACE(testing::Message() << "menu " << m - menusBefore);
		std::vector<std::string> listed;
		for (const Menus::SItem& item : menus[m].m_Items)
			if (item.m_Title == "Factory Presets")
				for (const Menus::SItem& preset : item.m_Submenu)
					listed.push_back(preset.m_Title);
		EXPECT_EQ(listed, kShippedNames);
	}
	editor->Close();
	Testing::RunUntilIdle();
}

} // namespace
