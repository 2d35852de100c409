/*
 * Tests where a plug-in's files lie. The data folder comes from the module path by dropping the
 * last extension and appending " data", with "." and ".." folded: through the file system for
 * folders that exist, and as text otherwise. The fixed file paths hang from that folder. The
 * per-user settings file lies below the preferences folder taken from the environment or, when
 * there is none, the current folder, and building the paths creates no user folder.
 */
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Pellix::Audio::Plugin;

namespace
{
// Frees a new[] string and returns its text, or "(null)" for a null pointer.
std::string TakeText(char* text)
{
	std::unique_ptr<char[]> owned(text);
	return owned ? std::string(owned.get()) : std::string("(null)");
}

// The permission bits of a folder; -1 when it is missing or not a folder.
int FolderMode(const std::string& path)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return -1;
	return static_cast<int>(info.st_mode & 0777);
}

// Runs the test in a temporary current folder, restoring the previous one.
class CScopedCurrentFolder
{
public:
	explicit CScopedCurrentFolder(const std::string& folder)
	{
		// With a null buffer and size 0, getcwd allocates the result, which is freed once it is
		// copied.
		char* previous = getcwd(nullptr, 0);
		m_Previous = previous != nullptr ? previous : "";
		free(previous);
		EXPECT_EQ(chdir(folder.c_str()), 0);
	}
	// Restores the previous folder even when an assertion ends the test early.
	~CScopedCurrentFolder() { EXPECT_EQ(chdir(m_Previous.c_str()), 0); }

private:
	std::string m_Previous;
};
} // namespace

TEST(AudioPluginFilePaths, TheDataFolderLiesBesideTheModuleNamedAfterItWithoutItsLastExtension)
{
	const struct
	{
		const char* module;
		const char* dataFolder;
	} cases[] = {
	    {"/opt/plug/a.b.c", "/opt/plug/a.b data"},
	    {"/opt/plug/Filter", "/opt/plug/Filter data"},
	    {"/Contents/MacOS/Filter.so", "/Contents/MacOS/Filter data"},
	    {"Filter.so", "Filter data"},
	};
	// Only the text after the last dot is dropped, so "a.b.c" gives "a.b data", and a name without
	// a dot is kept whole.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.module);
		char* path = nullptr;
		GetPluginDataFolderPath(path, c.module);
		EXPECT_EQ(TakeText(path), c.dataFolder);
	}

	// The loaded module: this test program.
	char* path = nullptr;
	GetPluginDataFolderPath(path);
	const std::string own = TakeText(path);
	EXPECT_NE(own.find("/PluginTests data"), std::string::npos) << own;
	// The resulting path holds no doubled slash.
	EXPECT_EQ(own.find("//"), std::string::npos) << own;
}

// The paths the user is shown (the settings dialog, the openers) hang from the data folder: a module
// loaded through "Tools/../Plugin/" gives it without "." and "..".
TEST(AudioPluginFilePaths, TheDataFolderIsFoundWithoutDotComponents)
{
	PellixTest::CTempFolder temp;
	ASSERT_EQ(mkdir(temp.PathOf("Tools").c_str(), 0700), 0);
	ASSERT_EQ(mkdir(temp.PathOf("Plugin").c_str(), 0700), 0);
	ASSERT_EQ(mkdir(temp.PathOf("Plugin/deep").c_str(), 0700), 0);
	// ".." after a link is the parent of where the link leads, not the folder that holds the link.
	ASSERT_EQ(symlink(temp.PathOf("Plugin/deep").c_str(), temp.PathOf("link").c_str()), 0);
	// The temporary folder may itself lie behind a link, so the expected paths use its resolved
	// form.
	char* real = realpath(temp.GetPath().c_str(), nullptr);
	ASSERT_NE(real, nullptr);
	const std::string root = real;
	free(real);
	const struct
	{
		std::string module;
		std::string dataFolder;
	} cases[] = {
	    {temp.PathOf("Tools/../Plugin/Filter.so"), root + "/Plugin/Filter data"},
	    {temp.PathOf("./Plugin//./Filter.so"), root + "/Plugin/Filter data"},
	    {temp.PathOf("link/../Filter.so"), root + "/Plugin/Filter data"},
	    // Folders that do not exist are folded as text.
	    {"/opt/Tools/../plug/./Filter.so", "/opt/plug/Filter data"},
	    {"/../opt/plug/Filter.so", "/opt/plug/Filter data"},
	    {"missing/../../plug/Filter.so", "../plug/Filter data"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.module);
		char* path = nullptr;
		GetPluginDataFolderPath(path, c.module.c_str());
		EXPECT_EQ(TakeText(path), c.dataFolder);
	}
	// The paths object folds its module path the same way, so the manual lies in the folded data
	// folder.
	const CAudioPluginDllFilePaths paths(temp.PathOf("Tools/../Plugin/Filter.so").c_str());
	EXPECT_EQ(std::string(paths.GetManualFilePath()), root + "/Plugin/Filter data/manual.pdf");
}

TEST(AudioPluginFilePaths, SevenPathsHangFromTheDataFolderAndTheUserFolderWhichIsNotCreated)
{
	PellixTest::CTempFolder temp;
	PellixTest::CScopedEnvironment environment;
	environment.Set("XDG_CONFIG_HOME", temp.PathOf("config").c_str());
	environment.Set("HOME", temp.PathOf("home").c_str());

	const CAudioPluginDllFilePaths paths("/opt/plug/Bandora.so");
	const IAudioPluginDataPath& data = paths;
	EXPECT_STREQ(data.GetModelFilePath(), "/opt/plug/Bandora data/Model/model.model");
	EXPECT_STREQ(data.GetSharedModelFilePath(), "/opt/plug/Bandora data/Model/shared.model");
	EXPECT_STREQ(data.GetManualFilePath(), "/opt/plug/Bandora data/manual.pdf");
	EXPECT_EQ(std::string(data.GetGlobalSettingsFilePath()),
	          temp.PathOf("config/Norvane/Bandora/global.pref"));
	EXPECT_STREQ(data.GetDefaultSkinFilePath(), "/opt/plug/Bandora data/Skins/default.xml");
	EXPECT_STREQ(data.GetFactoryPresetsFilePath(), "/opt/plug/Bandora data/Presets/factory.presets");
	EXPECT_STREQ(data.GetLegalFolderPath(), "/opt/plug/Bandora data/Legal");

	// Opening a plug-in leaves no trace in the user's folders; the first settings written make them.
	EXPECT_EQ(FolderMode(temp.PathOf("config")), -1);
	EXPECT_EQ(FolderMode(temp.PathOf("home")), -1);
}

TEST(AudioPluginFilePaths, WithoutAPreferencesFolderTheUserFolderIsRelativeToTheCurrentFolder)
{
	PellixTest::CTempFolder temp;
	PellixTest::CScopedEnvironment environment;
	// Unsetting both variables leaves no preferences folder.
	environment.Set("XDG_CONFIG_HOME", nullptr);
	environment.Set("HOME", nullptr);
	CScopedCurrentFolder current(temp.GetPath());

	const CAudioPluginDllFilePaths paths("/opt/plug/Bandora.so");
	EXPECT_STREQ(paths.GetGlobalSettingsFilePath(), "Norvane/Bandora/global.pref");
	EXPECT_EQ(FolderMode(temp.PathOf("Norvane")), -1);

	// An empty base gives a relative path made of just the two names.
	char* user = BuildUserFolderPath("", "Norvane", "Other");
	EXPECT_EQ(TakeText(user), "Norvane/Other");
}

TEST(AudioPluginFilePaths, AUserFolderBelowAFileIsStillReturned)
{
	PellixTest::CTempFolder temp;
	const std::string blocked = temp.WriteFile("blocked", "a file, not a folder");
	// The path is built as text, even though a file at that place means the folder can never
	// exist.
	char* user = BuildUserFolderPath(blocked.c_str(), "Norvane", "Bandora");
	EXPECT_EQ(TakeText(user), blocked + "/Norvane/Bandora");
}
