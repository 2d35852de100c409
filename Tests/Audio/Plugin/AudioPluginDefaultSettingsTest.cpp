/*
 * Tests the process-wide plug-in defaults: the input and output MIDI CC mappings, the output
 * automation list, the skin file and the output refresh rate. They are loaded from and saved to an
 * XML document at the path that the data-paths object gives, and the setters raise change events.
 * The fixture points XDG_CONFIG_HOME and HOME into a temporary folder before it builds the paths
 * object, so every file is read and written there. MakeSettings sizes the lists from generated
 * parameter ranges. The tests cover factory mappings, round trips, document versions, skin path
 * storage, rate limits, checks on the file and notifications.
 */
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/System/CFilePath.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Pellix::Audio::Plugin;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::DataModel::Objects::IConstParamInfo;
using Pellix::Serialization::CXmlDataObject;
using Pellix::Serialization::IWriteDataStream;

namespace
{
// A resizable collection of parameter infos, in the form SetParamsInfo takes for inputs and for
// outputs.
typedef Pellix::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> CInfos;

// Parameter i ranges from -i to i + 1, so every entry's range is its own.
void FillInfos(CInfos& infos, int count)
{
	infos.SetSize(count);
	for (int i = 0; i < count; ++i)
	{
		infos[i].SetMin(-static_cast<float>(i));
		infos[i].SetMax(static_cast<float>(i + 1));
	}
}

// Takes ownership of a string allocated with new[] and frees it. A null pointer reads "(null)" so
// that tests can tell it apart from an empty string.
std::string TakeText(char* text)
{
	std::unique_ptr<char[]> owned(text);
	return owned ? std::string(owned.get()) : std::string("(null)");
}

// A process's global settings over a temporary preferences folder: the paths of this test
// program's module, "global.pref" below the temporary folder.
class GlobalSettingsTest : public testing::Test
{
protected:
	GlobalSettingsTest()
	{
		// The environment must be set before the paths object below is built, because the tests
		// expect its settings path to lie in the temporary config folder. m_Temp is constructed
		// before this body runs, since members are built in declaration order.
		m_Environment.Set("XDG_CONFIG_HOME", m_Temp.PathOf("config").c_str());
		m_Environment.Set("HOME", m_Temp.PathOf("home").c_str());
		m_Paths.reset(new CAudioPluginDllFilePaths());
		char* dataFolder = nullptr;
		// Hands back a new[] string, which TakeText frees.
		GetPluginDataFolderPath(dataFolder);
		m_DataFolder = TakeText(dataFolder);
	}

	std::unique_ptr<CAudioPluginDefaultSettings> MakeSettings(int inputs, int outputs)
	{
		// Each call builds a new settings object over the same paths, so a test can save with one
		// object and load with another.
		std::unique_ptr<CAudioPluginDefaultSettings> settings(new CAudioPluginDefaultSettings(m_Paths.get()));
		CInfos inputInfos;
		CInfos outputInfos;
		FillInfos(inputInfos, inputs);
		FillInfos(outputInfos, outputs);
		// The list sizes, and each entry's min and max, follow these infos, as the factory-mapping
		// test checks.
		settings->SetParamsInfo(inputInfos, outputInfos);
		return settings;
	}

	std::string GetFilePath() const { return m_Paths->GetGlobalSettingsFilePath(); }
	std::string ReadFile() const { return PellixTest::CTempFolder::ReadFile(GetFilePath()); }

	// Writes a "global.pref" document by hand.
	template <class F> void WriteDocument(F fill)
	{
		CXmlDataObject document("GlobalSettings", 0);
		fill(static_cast<IWriteDataStream&>(document));
		// CreateFolders makes the chain below config, then CreateFolder makes the settings file's
		// own parent one level further down.
		ASSERT_TRUE(Pellix::System::CreateFolders(m_Temp.PathOf("config/Norvane").c_str()));
		const std::string file = GetFilePath();
		ASSERT_TRUE(Pellix::System::CreateFolder(file.substr(0, file.rfind('/')).c_str()));
		ASSERT_TRUE(document.SaveToFile(file.c_str()));
	}

	PellixTest::CTempFolder m_Temp;
	PellixTest::CScopedEnvironment m_Environment;
	std::unique_ptr<CAudioPluginDllFilePaths> m_Paths;
	std::string m_DataFolder;
};

// An automation list written by hand: every item enabled.
class CEnabledItems : public virtual Pellix::Serialization::ISerialize
{
public:
	explicit CEnabledItems(int count) : m_Count(count) {}
	bool Serialize(IWriteDataStream& stream) const override
	{
		// ok is combined after each write, so every item is still written after one write fails,
		// and the result reports any failure.
		bool ok = stream.WriteInt("itemCount", m_Count);
		for (int i = 0; i < m_Count; ++i)
		{
			CAutomationSetting enabled;
			Pellix::Core::CCharString name;
			Pellix::Serialization::FormatItemName("item", i, name);
			ok = stream.WriteObject(name, enabled) && ok;
		}
		return ok;
	}

private:
	int m_Count;
};
} // namespace

TEST_F(GlobalSettingsTest, FactoryMappingsFollowTheChannelSchemesOfInputsAndOutputs)
{
	struct SExpected
	{
		int index;
		int channel;
		int cc;
	};
	const struct
	{
		const char* name;
		bool inputs;
		int count;
		std::vector<SExpected> entries;
	} cases[] = {
	    {"128 inputs", true, 128, {{0, 0, 0}, {1, 0, 1}, {127, 0, 127}}},
	    {"130 inputs", true, 130, {{0, 1, 0}, {127, 1, 127}, {128, 2, 0}, {129, 2, 1}}},
	    {"2049 inputs", true, 2049, {{2047, 16, 127}, {2048, 1, 0}}},
	    {"3 outputs", false, 3, {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}}},
	    {"128 outputs", false, 128, {{126, 1, 127}, {127, 2, 0}}},
	    {"2048 outputs", false, 2048, {{2046, 16, 127}, {2047, 1, 0}}},
	};
	// Inputs up to 128 map to channel 0 with controller i. Above 128, input i goes to channel 1 +
	// i / 128 and controller i % 128, wrapping after channel 16: 2048 / 128 = 16 wraps back to
	// channel 1. Outputs use position p = i + 1 on channel 1 + p / 128, also wrapping, so output
	// 127 gives p = 128, which is channel 2 with controller 0.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		auto settings = MakeSettings(c.inputs ? c.count : 0, c.inputs ? 0 : c.count);
		CMIDICCSettings list(c.count);
		// Every entry is first enabled with response 3, so the checks below show that getting the
		// factory list overwrites all of them.
		for (int i = 0; i < c.count; ++i)
		{
			list[i].Enable(true);
			list[i].SetResponse(3);
		}
		if (c.inputs)
			settings->GetInputCCSettings(list);
		else
			settings->GetOutputCCSettings(list);
		for (const SExpected& e : c.entries)
		{
			SCOPED_TRACE(e.index);
			EXPECT_EQ(list[e.index].GetChannel(), e.channel);
			EXPECT_EQ(list[e.index].GetCC(), e.cc);
		}
		for (int i = 0; i < c.count; ++i)
		{
			ASSERT_FALSE(list[i].IsEnabled()) << i;
			ASSERT_EQ(list[i].GetMin(), -static_cast<float>(i)) << i;
			ASSERT_EQ(list[i].GetMax(), static_cast<float>(i + 1)) << i;
			// The factory response is 6, and each entry takes its range from the parameter info at
			// the same index.
			ASSERT_EQ(list[i].GetResponse(), 6) << i;
		}

		// Resetting a list of the caller's keeps its response curves and covers only the common length.
		CMIDICCSettings own(c.count + 2);
		for (int i = 0; i < c.count + 2; ++i)
		{
			own[i].SetResponse(3);
			own[i].Enable(true);
		}
		if (c.inputs)
			settings->ResetInputCCSettings(own);
		else
			settings->ResetOutputCCSettings(own);
		EXPECT_EQ(own[0].GetResponse(), 3);
		EXPECT_FALSE(own[c.count - 1].IsEnabled());
		EXPECT_TRUE(own[c.count].IsEnabled());
	}

	// Factory automation entries start disabled for every output.
	auto settings = MakeSettings(2, 3);
	CAutomationSettings automation(3);
	settings->GetOutputAutomationSettings(automation);
	EXPECT_FALSE(automation[0].IsEnabled());
	EXPECT_FALSE(automation[2].IsEnabled());
}

TEST_F(GlobalSettingsTest, LoadThenSaveThenLoadIsAFixedPoint)
{
	{
		auto settings = MakeSettings(3, 2);
		settings->Load();
		CMIDICCSettings inputs(3);
		settings->GetInputCCSettings(inputs);
		inputs[1].Enable(true);
		inputs[1].SetChannel(4);
		inputs[1].SetResponse(11);
		inputs[2].SetMin(0.25f);
		settings->SetInputCCSettings(inputs);
		CMIDICCSettings outputs(2);
		outputs[1].SetCC(99);
		outputs[1].SetChannel(7);
		settings->SetOutputCCSettings(outputs);
		CAutomationSettings automation(2);
		// Default-constructed automation items are stored here, and they read back as enabled
		// below.
		settings->SetOutputAutomationSettings(automation);
		settings->SetOutputRefreshRate(25.0);
		settings->Save();
	}
	// The first save's bytes are the reference: loading them and saving again must reproduce them
	// exactly.
	const std::string first = ReadFile();
	ASSERT_FALSE(first.empty());
	EXPECT_NE(first.find("<GlobalSettings>"), std::string::npos) << first;

	auto settings = MakeSettings(3, 2);
	settings->Load();
	settings->Save();
	EXPECT_EQ(ReadFile(), first);

	CMIDICCSettings inputs(3);
	settings->GetInputCCSettings(inputs);
	EXPECT_TRUE(inputs[1].IsEnabled());
	EXPECT_EQ(inputs[1].GetChannel(), 4);
	EXPECT_EQ(inputs[1].GetResponse(), 11);
	EXPECT_EQ(inputs[2].GetMin(), 0.25f);
	CMIDICCSettings outputs(2);
	settings->GetOutputCCSettings(outputs);
	EXPECT_EQ(outputs[1].GetCC(), 99);
	EXPECT_EQ(outputs[1].GetChannel(), 7);
	CAutomationSettings automation(2);
	settings->GetOutputAutomationSettings(automation);
	EXPECT_TRUE(automation[0].IsEnabled());
	EXPECT_EQ(settings->GetOutputRefreshRate(), 25.0);
}

TEST_F(GlobalSettingsTest, AFreshSystemSavesACompleteVersionThreeDocumentOfFactoryDefaults)
{
	auto settings = MakeSettings(2, 1);
	settings->Load();
	// Reading makes no folder; the first save makes each missing one, private to the user.
	struct stat info;
	EXPECT_NE(stat(m_Temp.PathOf("config").c_str(), &info), 0);
	settings->Save();
	for (const char* folder : {"config", "config/Norvane"})
	{
		ASSERT_EQ(stat(m_Temp.PathOf(folder).c_str(), &info), 0) << folder;
		// Only the permission bits are compared; 0700 gives group and others no access.
		EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
	}

	CXmlDataObject document("GlobalSettings", 0);
	ASSERT_TRUE(document.LoadFromFile(GetFilePath().c_str()));
	int version = 0;
	EXPECT_TRUE(document.ReadInt("version", version));
	EXPECT_EQ(version, 3);
	char* skin = nullptr;
	EXPECT_TRUE(document.ReadString("skinFile", skin));
	// A skin below the data folder is stored relative to that folder.
	EXPECT_EQ(TakeText(skin), "Skins/default.xml");
	double rate = 0.0;
	EXPECT_TRUE(document.ReadDouble("outputRefreshRate", rate));
	EXPECT_EQ(rate, 50.0);
	for (const char* list : {"inputCCSettings", "outputCCSettings", "outputAutomationSettings"})
		EXPECT_TRUE(document.HasValue(list)) << list;

	// Read back, the relative skin is absolute again.
	auto reread = MakeSettings(2, 1);
	// Load overwrites this path, which shows that the stored skin wins over one set before
	// loading.
	reread->SetSkinFile("/somewhere/else.xml");
	reread->Load();
	char* path = nullptr;
	reread->GetSkinFile(path);
	EXPECT_EQ(TakeText(path), m_DataFolder + "/Skins/default.xml");
	reread->GetDefaultSkinFile(path);
	EXPECT_EQ(TakeText(path), m_DataFolder + "/Skins/default.xml");
}

TEST_F(GlobalSettingsTest, SkinFilesAreStoredRelativeBelowTheDataFolderAndAbsoluteElsewhere)
{
	const struct
	{
		std::string set;
		std::string stored;
		std::string readBack;
	} cases[] = {
	    {m_DataFolder + "/Skins/dark.xml", "Skins/dark.xml", m_DataFolder + "/Skins/dark.xml"},
	    {"/elsewhere//skins\\light.xml", "/elsewhere/skins/light.xml", "/elsewhere/skins/light.xml"},
	    {"", "", m_DataFolder + "/"},
	};
	// A path below the data folder is stored without that prefix. Any other path has doubled
	// slashes folded and backslashes turned into slashes. An empty path is stored empty and reads
	// back as the data folder plus a trailing slash.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.set);
		auto settings = MakeSettings(1, 1);
		settings->SetSkinFile(c.set.c_str());
		settings->Save();
		CXmlDataObject document("GlobalSettings", 0);
		ASSERT_TRUE(document.LoadFromFile(GetFilePath().c_str()));
		char* stored = nullptr;
		document.ReadString("skinFile", stored);
		EXPECT_EQ(TakeText(stored), c.stored);

		auto reread = MakeSettings(1, 1);
		reread->Load();
		char* path = nullptr;
		reread->GetSkinFile(path);
		EXPECT_EQ(TakeText(path), c.readBack);
	}
}

TEST_F(GlobalSettingsTest, AVersionOneDocumentIgnoresAutomationAndRate)
{
	WriteDocument(
	    [](IWriteDataStream& document)
	    {
		    document.WriteInt("version", 1);
		    CEnabledItems items(2);
		    document.WriteObject("outputAutomationSettings", items);
		    document.WriteDouble("outputRefreshRate", 10.0);
	    });
	auto settings = MakeSettings(1, 2);
	// Load replaces the 33 set here with the default 50, even though it ignores the stored 10.
	settings->SetOutputRefreshRate(33.0);
	settings->Load();
	CAutomationSettings automation(2);
	settings->GetOutputAutomationSettings(automation);
	EXPECT_FALSE(automation[0].IsEnabled());
	EXPECT_FALSE(automation[1].IsEnabled());
	EXPECT_EQ(settings->GetOutputRefreshRate(), 50.0);

	// Version 2 reads the automation but not the rate.
	WriteDocument(
	    [](IWriteDataStream& document)
	    {
		    document.WriteInt("version", 2);
		    CEnabledItems items(2);
		    document.WriteObject("outputAutomationSettings", items);
		    document.WriteDouble("outputRefreshRate", 10.0);
	    });
	// The same object is loaded again, so the now-enabled automation comes from the version 2
	// document.
	settings->Load();
	settings->GetOutputAutomationSettings(automation);
	EXPECT_TRUE(automation[1].IsEnabled());
	EXPECT_EQ(settings->GetOutputRefreshRate(), 50.0);
}

// The rate, set or read from the file, is a whole number of refreshes per second from 1 to 500: a
// meter at 0.01 Hz would stand still (shown as "0 Hz"), one at 1e9 would flood the editor.
TEST_F(GlobalSettingsTest, OnlyAFiniteRateAboveZeroIsTakenHeldToWholeNumbersFromOneToFiveHundred)
{
	const struct
	{
		double given;
		double expected;
	} cases[] = {
	    {25.0, 25.0},
	    {37.6, 38.0},
	    {0.01, 1.0},
	    {500.4, 500.0},
	    {50999.0, 500.0},
	    {1e9, 500.0},
	    {0.0, 50.0},
	    {-5.0, 50.0},
	    {std::numeric_limits<double>::infinity(), 50.0},
	    {std::numeric_limits<double>::quiet_NaN(), 50.0},
	};
	// Worked cases: 37.6 rounds to 38, 0.01 rises to 1, and 50999 falls to 500. Zero, negatives,
	// infinity and NaN are rejected, so a load gives the default 50.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.given);
		WriteDocument(
		    [&](IWriteDataStream& document)
		    {
			    document.WriteInt("version", 3);
			    document.WriteDouble("outputRefreshRate", c.given);
		    });
		auto settings = MakeSettings(1, 1);
		settings->Load();
		EXPECT_EQ(settings->GetOutputRefreshRate(), c.expected);

		// Set directly: an invalid rate leaves the one there.
		settings->SetOutputRefreshRate(50.0);
		settings->SetOutputRefreshRate(c.given);
		EXPECT_EQ(settings->GetOutputRefreshRate(), c.expected);
	}
}

TEST_F(GlobalSettingsTest, AFileThatIsNoRegularFileOrTooLargeLeavesTheDefaultsWithoutWaiting)
{
	WriteDocument(
	    [&](IWriteDataStream& document)
	    {
		    document.WriteInt("version", 3);
		    document.WriteDouble("outputRefreshRate", 25.0);
	    });
	const std::string path = GetFilePath();
	// The file's path relative to the temporary folder, which is the form WriteFile takes.
	const std::string name = path.substr(m_Temp.GetPath().size() + 1);
	const std::string good = PellixTest::CTempFolder::ReadFile(path);
	// The same document padded past 16 MiB with blanks after its root.
	const std::string padded = good + std::string((16 << 20) + 1 - good.size(), ' ');
	const struct
	{
		const char* what;
		std::function<void()> make;
	} cases[] = {
	    {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
	    {"a link to a FIFO", [&] {
		     ASSERT_EQ(mkfifo(m_Temp.PathOf("fifo").c_str(), 0600), 0);
		     ASSERT_EQ(symlink(m_Temp.PathOf("fifo").c_str(), path.c_str()), 0);
	     }},
	    {"a folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
	    {"a link to a zero device", [&] { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
	    {"a file over 16 MiB", [&] { m_Temp.WriteFile(name, padded); }},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each case starts clean by removing the file or link, a folder at that path and the FIFO;
		// failures for whatever is not there are ignored.
		std::remove(path.c_str());
		rmdir(path.c_str());
		std::remove(m_Temp.PathOf("fifo").c_str());
		c.make();
		auto settings = MakeSettings(1, 1);
		// Load must come back without blocking on the FIFO or reading the endless device, leaving
		// the default rate in place.
		settings->Load();
		EXPECT_EQ(settings->GetOutputRefreshRate(), 50.0);
	}
	// Just within the bound, the document is read.
	std::remove(path.c_str());
	// Exactly 16 << 20 bytes, the largest size that is still read.
	m_Temp.WriteFile(name, padded.substr(0, 16 << 20));
	auto settings = MakeSettings(1, 1);
	settings->Load();
	EXPECT_EQ(settings->GetOutputRefreshRate(), 25.0);
}

TEST_F(GlobalSettingsTest, TheListReaderIgnoresTheStoredCountAndKeepsTheListSizes)
{
	// Two stored items with a count of 100000 for a plug-in of three inputs: the third keeps its default.
	WriteDocument(
	    [](IWriteDataStream& document)
	    {
		    document.WriteInt("version", 3);
		    struct CItems : public virtual Pellix::Serialization::ISerialize
		    {
			    bool Serialize(IWriteDataStream& stream) const override
			    {
				    stream.WriteInt("itemCount", 100000);
				    CMIDICCSetting item;
				    item.Enable(true);
				    item.SetChannel(9);
				    stream.WriteObject("item0", item);
				    stream.WriteObject("item1", item);
				    stream.WriteObject("item5", item);
				    return true;
			    }
		    } items;
		    document.WriteObject("inputCCSettings", items);
	    });
	auto settings = MakeSettings(3, 0);
	settings->Load();
	CMIDICCSettings inputs(5);
	settings->GetInputCCSettings(inputs);
	EXPECT_EQ(inputs[0].GetChannel(), 9);
	EXPECT_EQ(inputs[1].GetChannel(), 9);
	// Entry 2 keeps its factory mapping: three inputs is at most 128, which gives channel 0 and
	// controller 2.
	EXPECT_EQ(inputs[2].GetChannel(), 0);
	EXPECT_FALSE(inputs[2].IsEnabled());
	EXPECT_EQ(inputs[2].GetCC(), 2);
	// Only the common length is copied out.
	EXPECT_EQ(inputs[3].GetChannel(), 0);
	EXPECT_EQ(inputs[4].GetCC(), 0);
}

TEST_F(GlobalSettingsTest, SettersNotifyTheirEventsAndLoadNotifiesNothing)
{
	auto settings = MakeSettings(2, 2);
	PellixTest::CEventRecorder recorder;
	PellixTest::CFunctionCommand inputs(recorder.Recorder("I"));
	PellixTest::CFunctionCommand outputs(recorder.Recorder("O"));
	PellixTest::CFunctionCommand automation(recorder.Recorder("A"));
	PellixTest::CFunctionCommand rate(recorder.Recorder("R"));
	PellixTest::CFunctionCommand unnotified(recorder.Recorder("U"));
	settings->GetInputCCSettingsChangedEvent().AddListener(inputs);
	settings->GetOutputCCSettingsChangedEvent().AddListener(outputs);
	settings->GetAutomationSettingsChangedEvent().AddListener(automation);
	settings->GetOutputRefreshRateChangedEvent().AddListener(rate);
	settings->GetUnnotifiedEvent().AddListener(unnotified);

	CMIDICCSettings list(2);
	CAutomationSettings automationList(2);
	settings->SetInputCCSettings(list);
	settings->SetOutputCCSettings(list);
	settings->SetOutputAutomationSettings(automationList);
	// The skin setter raises none of the listened events, and the unnotified event stays silent
	// throughout.
	settings->SetSkinFile("/a.xml");
	// Of the four rate calls, NaN and 0 are rejected without notice; the log holds a single R and
	// the rate ends at 30.
	settings->SetOutputRefreshRate(50.0);
	settings->SetOutputRefreshRate(std::nan(""));
	settings->SetOutputRefreshRate(0.0);
	settings->SetOutputRefreshRate(30.0);
	EXPECT_EQ(recorder.TakeLog(), "I, O, A, R");
	EXPECT_EQ(settings->GetOutputRefreshRate(), 30.0);

	settings->Save();
	settings->Load();
	EXPECT_EQ(recorder.TakeLog(), "");

	// The commands are destroyed before the settings object, so they are detached here first.
	settings->GetInputCCSettingsChangedEvent().RemoveListener(&inputs);
	settings->GetOutputCCSettingsChangedEvent().RemoveListener(&outputs);
	settings->GetAutomationSettingsChangedEvent().RemoveListener(&automation);
	settings->GetOutputRefreshRateChangedEvent().RemoveListener(&rate);
	settings->GetUnnotifiedEvent().RemoveListener(&unnotified);
}

TEST(GlobalSettings, WithoutDataPathsNothingIsLoadedOrSaved)
{
	// A null paths object leaves no file to load from or save to.
	CAudioPluginDefaultSettings settings(nullptr);
	settings.Load();
	settings.Save();
	char* skin = nullptr;
	settings.GetSkinFile(skin);
	// With no data folder the skin path comes back empty rather than null.
	EXPECT_EQ(TakeText(skin), "");
	EXPECT_STREQ(settings.GetTypeName(), "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}");
	EXPECT_EQ(settings.GetDefaultOutputRefreshRate(), 50.0);
	// A positive default is taken; -1 is rejected, so 40 stays.
	settings.SetDefaultOutputRefreshRate(40.0);
	settings.SetDefaultOutputRefreshRate(-1.0);
	EXPECT_EQ(settings.GetDefaultOutputRefreshRate(), 40.0);
}
