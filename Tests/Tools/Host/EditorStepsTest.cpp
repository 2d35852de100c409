// "bandora-host editor" steps at their edges: a closed editor, pictures and states written over the
// files read, keys beyond ASCII, and the time one run may take.

#include "Support/TempFolder.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

using HostTest::Lines;
using HostTest::RunHost;
using HostTest::SHostRun;
using PellixTest::CTempFolder;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{

class EditorSteps : public testing::Test
{
protected:
	SHostRun Editor(std::vector<std::string> options, const std::vector<std::string>& environment = {})
	{
		options.insert(options.begin(), "editor");
		return RunHost(options, m_Folder.GetPath(), environment);
	}
	bool Exists(const std::string& name) const
	{
		struct stat info;
		return stat(m_Folder.PathOf(name).c_str(), &info) == 0;
	}

	// A refusal: exit 2, one line that says `expected`.
	static void ExpectBadInput(const SHostRun& run, const std::string& expected)
	{
		EXPECT_EQ(run.m_ExitCode, 2) << run.m_Errors;
		EXPECT_THAT(run.m_Errors, StartsWith("bandora-host: "));
		EXPECT_THAT(run.m_Errors, HasSubstr(expected));
		EXPECT_EQ(Lines(run.m_Errors).size(), 1u) << run.m_Errors;
	}

	CTempFolder m_Folder;
};

} // namespace

TEST_F(EditorSteps, AClosedEditorHasNoPictureToTake)
{
	ExpectBadInput(Editor({"--do", "close", "--do", "snapshot closed.png"}),
	               "step \"snapshot closed.png\": the editor is closed");
	ExpectBadInput(Editor({"--do", "close", "--snapshot", "closed.png"}),
	               "--snapshot \"closed.png\": the editor is closed after the last step");
	EXPECT_FALSE(Exists("closed.png"));
	// Opened again, it has.
	const SHostRun reopened = Editor({"--do", "close", "--do", "open", "--do", "snapshot open.png"});
	EXPECT_EQ(reopened.m_ExitCode, 0) << reopened.m_Errors;
	EXPECT_TRUE(Exists("open.png"));
}

TEST_F(EditorSteps, PicturesAreWrittenUnderPngNamesOnly)
{
	ExpectBadInput(Editor({"--snapshot", "s.jpg"}),
	               "only PNG pictures are written: the name \"s.jpg\" of --snapshot does not end in .png");
	ExpectBadInput(Editor({"--do", "snapshot s.jpg"}),
	               "the name \"s.jpg\" of the step \"snapshot s.jpg\" does not end in .png");
	ExpectBadInput(Editor({"--snapshot", "shots/.png"}), "the name \"shots/.png\" of --snapshot has no name before .png");
	EXPECT_FALSE(Exists("s.jpg"));
	// In any case, as WAV names are.
	const SHostRun upper = Editor({"--snapshot", "S.PNG"});
	EXPECT_EQ(upper.m_ExitCode, 0) << upper.m_Errors;
	EXPECT_TRUE(Exists("S.PNG"));
}

TEST_F(EditorSteps, AStateMayBeWrittenOverTheStateItWasReadFrom)
{
	HostTest::WriteWave(m_Folder.PathOf("in.wav"), HostTest::MakeSine(48000, 2, 0.05, 440.0, 0.5));
	ASSERT_EQ(RunHost({"render", "in.wav", "out.wav", "--set", "Gain 1 (M)=3", "--state-out", "s.state"},
	                  m_Folder.GetPath())
	              .m_ExitCode,
	          0);
	const SHostRun render = RunHost(
	    {"render", "in.wav", "out.wav", "--state-in", "s.state", "--set", "Gain 2 (M)=4", "--state-out", "s.state"},
	    m_Folder.GetPath());
	ASSERT_EQ(render.m_ExitCode, 0) << render.m_Errors;
	const SHostRun editor = Editor({"--state-in", "s.state", "--set", "Gain 3 (M)=5", "--state-out", "s.state"});
	ASSERT_EQ(editor.m_ExitCode, 0) << editor.m_Errors;
	const std::string state = CTempFolder::ReadFile(m_Folder.PathOf("s.state"));
	// Each run read the one before and added its setting.
	EXPECT_THAT(state, HasSubstr("<param18>3</param18>"));
	EXPECT_THAT(state, HasSubstr("<param22>4</param22>"));
	EXPECT_THAT(state, HasSubstr("<param26>5</param26>"));
	// A picture over the state read is still refused.
	ExpectBadInput(Editor({"--state-in", "s.state", "--snapshot", "s.state"}), "does not end in .png");
}

TEST_F(EditorSteps, KeysTakeOneCharacterOfAnyScriptAndModifiersInAnyCase)
{
	const SHostRun accepted = Editor({"--do", "key Ctrl+a", "--do", "key \xc3\xa9", "--do", "key cmd+a", "--do",
	                                  "key SHIFT+Alt+\xe2\x82\xac", "--do", "key CMD+Return"});
	EXPECT_EQ(accepted.m_ExitCode, 0) << accepted.m_Errors;
	for (const char* key : {"key ab", "key meta+a", "key \xc3", "key \xc2\x85", "key ctrl+"})
	{
		SCOPED_TRACE(key);
		ExpectBadInput(Editor({"--do", key}), "expected key [shift+|ctrl+|alt+|cmd+]NAME");
	}
}

TEST_F(EditorSteps, OneRunRendersAtMostAnHourOfAudio)
{
	std::vector<std::string> options;
	for (int i = 0; i < 60; ++i)
		options.insert(options.end(), {"--do", "wait 60000"});
	// The opening's 200 ms make it one hour and a little more.
	ExpectBadInput(Editor(options), "the steps render 3600 s of audio; one run renders at most 3600 s (one hour)");
}

TEST_F(EditorSteps, ALiveViewWithoutADisplayIsAFailureThatSaysSo)
{
	if (std::getenv("DISPLAY") != nullptr)
		GTEST_SKIP() << "a display is there: the live view would show";
	const SHostRun run = Editor({"--live"}, {"PELLIX_LIVE_X11=1"});
	if (run.m_Errors.find("libx11") != std::string::npos)
		GTEST_SKIP() << "a host built without the live view";
	EXPECT_EQ(run.m_ExitCode, 1) << run.m_Errors;
	EXPECT_THAT(Lines(run.m_Errors).back(), "bandora-host: --live cannot open an X display: DISPLAY is not set");
}
