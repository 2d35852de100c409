// bandora-skinart as the build runs it: a run into a fresh folder writes the same files as the
// build's run did; bad usage and an unreadable manual text are refused with their exit codes.

#include "Tools/SkinArt/SkinImages.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

using PellixTest::CTempFolder;

namespace
{

struct SRun
{
	// Stays -1 when the shell did not exit normally, as when a signal ends it.
	int m_ExitCode = -1;
	std::string m_Errors;
};

// Runs the generator with arguments already quoted for the shell; the paths the tests give hold no
// quote.
SRun RunSkinArt(const CTempFolder& folder, const std::string& arguments)
{
	// Single quotes keep spaces in paths intact; stdout is dropped and stderr rewritten into
	// errors.txt on each run.
	const std::string command =
	    "'" + std::string(SKINART_PATH) + "' " + arguments + " 2>'" + folder.PathOf("errors.txt") + "' >/dev/null";
	const int status = std::system(command.c_str());
	SRun run;
	run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	run.m_Errors = CTempFolder::ReadFile(folder.PathOf("errors.txt"));
	return run;
}

const std::string kManual = std::string(PELLIX_SOURCE_ROOT) + "/Resources/Manual/manual.txt";

} // namespace

TEST(SkinArtCommand, ARunWritesWhatTheBuildWrote)
{
	CTempFolder folder;
	const SRun run = RunSkinArt(folder, "--data '" + folder.PathOf("data") + "' --manual '" + kManual + "'");
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	std::vector<std::string> files = {"manual.pdf", "Legal/NOTICE.txt", "Legal/THIRD-PARTY.txt"};
	// Every listed image is expected along with the manual and legal texts.
	for (const Tools::SkinArt::SImageParams& params : Tools::SkinArt::GetImageParams())
		files.push_back(std::string("Skins/images/") + params.m_Name);
	for (const std::string& file : files)
	{
		SCOPED_TRACE(file);
		const std::string written = CTempFolder::ReadFile(folder.PathOf("data/") + file);
		ASSERT_FALSE(written.empty());
		EXPECT_EQ(written, CTempFolder::ReadFile(std::string(BANDORA_DATA_FOLDER) + "/" + file));
	}
}

TEST(SkinArtCommand, BadUsageAndUnreadableTextsAreRefused)
{
	CTempFolder folder;
	// 300 kB, meant to exceed the tool's size limit for the manual; it also serves as a regular
	// file standing where a folder is needed.
	folder.WriteFile("big.txt", std::string(300 * 1024, 'a'));
	const std::string data = "--data '" + folder.PathOf("data") + "' ";
	struct SCase
	{
		const char* m_Name;
		std::string m_Arguments;
		int m_ExitCode;
		const char* m_Message;
	};
	// Usage errors are expected to exit with 2 and print "Usage:", failures reading or writing
	// with 1 and a message naming the cause.
	const SCase cases[] = {
	    {"no arguments", "", 2, "Usage:"},
	    {"unknown option", data + "--manual '" + kManual + "' --colour red", 2, "Usage:"},
	    {"option without its value", data + "--manual", 2, "Usage:"},
	    {"missing manual", data + "--manual '" + folder.PathOf("none.txt") + "'", 1, "none.txt"},
	    {"manual is a folder", data + "--manual '" + folder.GetPath() + "'", 1, "cannot read"},
	    {"manual too large", data + "--manual '" + folder.PathOf("big.txt") + "'", 1, "at most"},
	    {"data folder under a file", "--data '" + folder.PathOf("big.txt/data") + "' --manual '" + kManual + "'", 1,
	     "big.txt"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		const SRun run = RunSkinArt(folder, c.m_Arguments);
		EXPECT_EQ(run.m_ExitCode, c.m_ExitCode);
		EXPECT_NE(run.m_Errors.find(c.m_Message), std::string::npos) << run.m_Errors;
	}
}
