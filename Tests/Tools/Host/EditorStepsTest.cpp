// "bandora-host editor" steps at their edges: a closed editor, pictures and states written over the
// files read, keys beyond ASCII, and the time one run may take.

#include "Support/TempFolder.h"
#include "Tools/Host/EditorScript.h"
#include "Tools/Host/HostProcess.h"

#include "StandIn/AppKit/AppKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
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

// Each test runs the host's editor command in its own temporary folder, optionally with extra
// environment entries that StartHost puts over the test's own.
class EditorSteps : public testing::Test
{
protected:
	SHostRun Editor(std::vector<std::string> options, const std::vector<std::string>& environment = {})
	{
		options.insert(options.begin(), "editor");
		return RunHost(options, m_Folder.GetPath(), environment);
	}
	// True when stat finds the name in the test folder, whatever its type.
	bool Exists(const std::string& name) const
	{
		struct stat info;
		return stat(m_Folder.PathOf(name).c_str(), &info) == 0;
	}

	// A refusal: exit 2, one line that says `expected`.
	static void ExpectBadInput(const SHostRun& run, const std::string& expected)
	{
		// Exit 2 with a single error line prefixed "bandora-host: " marks input that the host
		// refuses.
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
	// A snapshot step after "close" and a --snapshot taken after the last step are refused with
	// different messages, and neither leaves closed.png behind.
	ExpectBadInput(Editor({"--do", "close", "--do", "snapshot closed.png"}),
	               "step \"snapshot closed.png\": the editor is closed");
	ExpectBadInput(Editor({"--do", "close", "--snapshot", "closed.png"}),
	               "--snapshot \"closed.png\": the editor is closed after the last step");
	EXPECT_FALSE(Exists("closed.png"));
	// Opened again, it has.
	const SHostRun reopened = Editor({"--do", "close", "--do", "open", "--do", "snapshot open.png"});
	// After "open" the same snapshot step works.
	EXPECT_EQ(reopened.m_ExitCode, 0) << reopened.m_Errors;
	EXPECT_TRUE(Exists("open.png"));
}

TEST_F(EditorSteps, PicturesAreWrittenUnderPngNamesOnly)
{
	// Three refusals: a wrong extension on --snapshot, a wrong extension on a step, and a name
	// that is only ".png" after its folder.
	ExpectBadInput(Editor({"--snapshot", "s.jpg"}),
	               "only PNG pictures are written: the name \"s.jpg\" of --snapshot does not end in .png");
	ExpectBadInput(Editor({"--do", "snapshot s.jpg"}),
	               "the name \"s.jpg\" of the step \"snapshot s.jpg\" does not end in .png");
	ExpectBadInput(Editor({"--snapshot", "shots/.png"}), "the name \"shots/.png\" of --snapshot has no name before .png");
	EXPECT_FALSE(Exists("s.jpg"));
	// In any case, as WAV names are.
	const SHostRun upper = Editor({"--snapshot", "S.PNG"});
	// The extension check ignores case, so "S.PNG" is written under that name.
	EXPECT_EQ(upper.m_ExitCode, 0) << upper.m_Errors;
	EXPECT_TRUE(Exists("S.PNG"));
}

TEST_F(EditorSteps, AStateMayBeWrittenOverTheStateItWasReadFrom)
{
	// A short 440 Hz stereo sine is the input that both renders need.
	HostTest::WriteWave(m_Folder.PathOf("in.wav"), HostTest::MakeSine(48000, 2, 0.05, 440.0, 0.5));
	// The first render writes s.state with Gain 1 set to 3.
	ASSERT_EQ(RunHost({"render", "in.wav", "out.wav", "--set", "Gain 1 (M)=3", "--state-out", "s.state"},
	                  m_Folder.GetPath())
	              .m_ExitCode,
	          0);
	// The second render reads s.state and writes back to the same file with Gain 2 added; the
	// editor run then does the same with Gain 3.
	const SHostRun render = RunHost(
	    {"render", "in.wav", "out.wav", "--state-in", "s.state", "--set", "Gain 2 (M)=4", "--state-out", "s.state"},
	    m_Folder.GetPath());
	ASSERT_EQ(render.m_ExitCode, 0) << render.m_Errors;
	const SHostRun editor = Editor({"--state-in", "s.state", "--set", "Gain 3 (M)=5", "--state-out", "s.state"});
	ASSERT_EQ(editor.m_ExitCode, 0) << editor.m_Errors;
	// The file holds all three values only if each run read the state before writing its own; the
	// test expects them under param18, param22 and param26.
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
	// The accepted keys include a two-byte and a three-byte UTF-8 character, modifiers written in
	// lower, upper and mixed case, and a named key after a modifier.
	const SHostRun accepted = Editor({"--do", "key Ctrl+a", "--do", "key \xc3\xa9", "--do", "key cmd+a", "--do",
	                                  "key SHIFT+Alt+\xe2\x82\xac", "--do", "key CMD+Return"});
	EXPECT_EQ(accepted.m_ExitCode, 0) << accepted.m_Errors;
	// Refused are two characters, an unknown modifier, byte strings that are not one accepted
	// character, and a modifier with nothing after it; all get the same usage text.
	for (const char* key : {"key ab", "key meta+a", "key \xc3", "key \xc2\x85", "key ctrl+"})
	{
		SCOPED_TRACE(key);
		ExpectBadInput(Editor({"--do", key}), "expected key [shift+|ctrl+|alt+|cmd+]NAME");
	}
}

// The mouse steps take the key step's modifiers before their names, in any case and joined; a
// prefix names a modifier and a step that takes one, or the step is unknown.
TEST(EditorStepSyntax, MouseStepsTakeModifierPrefixes)
{
	using Tools::Host::SEditorStep;
	// Each accepted text has to give its kind, the OR of the AppKit masks of its prefixes whatever
	// their order or case, and the coordinates 1 and 2 after them.
	const struct
	{
		const char* m_Text;
		SEditorStep::EKind m_Kind;
		unsigned long m_Modifiers;
	} accepted[] = {
	    {"click 1 2", SEditorStep::kClick, 0},
	    {"alt+click 1 2", SEditorStep::kClick, NSAlternateKeyMask},
	    {"SHIFT+Alt+drag 1 2 3 4", SEditorStep::kDrag, NSShiftKeyMask | NSAlternateKeyMask},
	    {"shift+wheel 1 2 -3", SEditorStep::kWheel, NSShiftKeyMask},
	    {"cmd+rclick 1 2", SEditorStep::kRightClick, NSCommandKeyMask},
	    {"Ctrl+shift+cmd+alt+click 1 2", SEditorStep::kClick,
	     NSControlKeyMask | NSShiftKeyMask | NSCommandKeyMask | NSAlternateKeyMask},
	};
	for (const auto& entry : accepted)
	{
		SCOPED_TRACE(entry.m_Text);
		SEditorStep step;
		const Tools::Host::SHostStatus status = Tools::Host::ParseEditorStep(entry.m_Text, step);
		ASSERT_TRUE(status.IsOk()) << status.m_Message;
		EXPECT_EQ(step.m_Kind, entry.m_Kind);
		EXPECT_EQ(step.m_Modifiers, entry.m_Modifiers);
		EXPECT_EQ(step.m_X1, 1);
		EXPECT_EQ(step.m_Y1, 2);
	}
	// An unknown modifier, a modifier on a step that takes none, and an empty name on either side
	// of '+' all make an unknown step. A known prefixed step with the wrong count, or with a zero
	// wheel amount, repeats its usage with the prefix as typed.
	const struct
	{
		const char* m_Text;
		const char* m_Says;
	} refused[] = {
	    {"meta+click 1 2", "unknown step \"meta+click\""},
	    {"shift+hover 1 2", "unknown step \"shift+hover\""},
	    {"shift+key a", "unknown step \"shift+key\""},
	    {"shift+wait 10", "unknown step"},
	    {"shift+ 1 2", "unknown step"},
	    {"click+ 1 2", "unknown step"},
	    {"shift+drag 1 2 3", "expected shift+drag X1 Y1 X2 Y2"},
	    {"alt+wheel 1 2 0", "expected alt+wheel X Y N"},
	};
	for (const auto& entry : refused)
	{
		SCOPED_TRACE(entry.m_Text);
		SEditorStep step;
		const Tools::Host::SHostStatus status = Tools::Host::ParseEditorStep(entry.m_Text, step);
		// The parser's status carries exit code 2 itself, with no host run involved.
		EXPECT_EQ(status.m_ExitCode, 2);
		EXPECT_THAT(status.m_Message, HasSubstr(entry.m_Says));
	}
}

// Every kind of step the parser takes is in what --help prints, in the form it takes there.
TEST(EditorStepSyntax, HelpListsEveryStep)
{
	using Tools::Host::SEditorStep;
	// Each entry is a step the parser takes, paired with the text --help has to show for it.
	const struct
	{
		const char* m_Step;
		const char* m_InUsage;
	} steps[] = {
	    {"click 1 2", "click X Y"},        {"rclick 1 2", "rclick X Y"},
	    {"drag 1 2 3 4", "drag X1 Y1 X2 Y2"}, {"wheel 1 2 3", "wheel X Y N"},
	    {"key a", "key NAME"},             {"hover 1 2", "hover X Y"},
	    {"menu ?", "menu PATH"},           {"file cancel", "file PATH, file cancel"},
	    {"button Ok", "button T"},         {"tab General", "tab T"},
	    {"wait 10", "wait MS"},            {"snapshot a.png", "snapshot PNG"},
	    {"state a.state", "state FILE"},   {"controls ?", "controls ?"},
	    {"close", "close, open"},          {"open", "close, open"},
	    {"shift+drag 1 2 3 4", "shift+, ctrl+, alt+, cmd+"},
	};
	CTempFolder folder;
	// --help needs no files; the temp folder only gives the run a place for its home and streams.
	const SHostRun help = RunHost({"editor", "--help"}, folder.GetPath());
	ASSERT_EQ(help.m_ExitCode, 0) << help.m_Errors;
	const std::string& usage = help.m_Output;
	std::set<int> kinds;
	for (const auto& entry : steps)
	{
		SCOPED_TRACE(entry.m_Step);
		SEditorStep step;
		ASSERT_TRUE(Tools::Host::ParseEditorStep(entry.m_Step, step).IsOk());
		// Kinds are gathered in a set, so steps that share a kind count once.
		kinds.insert(step.m_Kind);
		EXPECT_THAT(usage, HasSubstr(entry.m_InUsage));
	}
	// The distinct kinds reached have to number kControls + 1, so the table needs entries of that
	// many different kinds.
	EXPECT_EQ(kinds.size(), static_cast<size_t>(SEditorStep::kControls) + 1);
}

TEST_F(EditorSteps, OneRunRendersAtMostAnHourOfAudioAndSaysHowMuchItWouldBe)
{
	// Sixty waits of 60000 ms make exactly 3600 s of steps.
	std::vector<std::string> options;
	for (int i = 0; i < 60; ++i)
		options.insert(options.end(), {"--do", "wait 60000"});
	// The opening's 200 ms make it one hour and a little more: the message shows the little more.
	ExpectBadInput(Editor(options), "the steps render 3600.2 s of audio (the opening's 0.2 s counted); one run "
	                                "renders at most 3600 s");
	// A click and a 35 ms wait raise the total from 3600.2 s to 3600.435 s, so the click itself
	// counts 0.2 s.
	options.insert(options.end(), {"--do", "click 10 10", "--do", "wait 35"});
	ExpectBadInput(Editor(options), "the steps render 3600.435 s of audio");
}

// A script saved with a byte order mark is read as written; a character that shows as a blank but is
// none is shown for what it is.
TEST_F(EditorSteps, AScriptMayStartWithAByteOrderMarkAndInvisibleCharactersAreShownEscaped)
{
	// The script starts with UTF-8's byte order mark. The mark is taken off, so the first step
	// reads "wait 10" and the state file gets written.
	m_Folder.WriteFile("marked.script", "\xEF\xBB\xBFwait 10\nstate marked.state\n");
	const SHostRun marked = Editor({"--script", "marked.script"});
	EXPECT_EQ(marked.m_ExitCode, 0) << marked.m_Errors;
	EXPECT_TRUE(Exists("marked.state"));
	const struct
	{
		const char* m_Step;
		const char* m_Says;
	} invisible[] = {
	    {"click\xC2\xA0" "10 10", "unknown step \"click\\u00A010\""},
	    {"wait\xE2\x80\x8B 10", "unknown step \"wait\\u200B\""},
	    {"\xEF\xBB\xBFwait 10", "unknown step \"\\uFEFFwait\""},
	    {"button Ok\xE2\x80\xAE", "\"button Ok\\u202E\""},
	};
	for (const auto& entry : invisible)
	{
		SCOPED_TRACE(entry.m_Says);
		ExpectBadInput(Editor({"--do", entry.m_Step}), entry.m_Says);
	}
}

TEST_F(EditorSteps, ALiveViewWithoutADisplayIsAFailureThatSaysSo)
{
	// With a display present the live view would show, so the test runs only without DISPLAY.
	if (std::getenv("DISPLAY") != nullptr)
		GTEST_SKIP() << "a display is there: the live view would show";
	const SHostRun run = Editor({"--live"}, {"PELLIX_LIVE_X11=1"});
	// An error mentioning "libx11" is taken as a host built without the live view, and the test is
	// skipped.
	if (run.m_Errors.find("libx11") != std::string::npos)
		GTEST_SKIP() << "a host built without the live view";
	// The exit code is 1, not the 2 of bad input: the options are valid, but no display can be
	// opened.
	EXPECT_EQ(run.m_ExitCode, 1) << run.m_Errors;
	// One line: the host's, not the library's too.
	EXPECT_EQ(run.m_Errors, "bandora-host: --live cannot open an X display: DISPLAY is not set\n");
	// A display name that is set but cannot be reached gets its own single line naming that
	// display.
	const SHostRun unreachable = Editor({"--live"}, {"PELLIX_LIVE_X11=1", "DISPLAY=:1999"});
	EXPECT_EQ(unreachable.m_ExitCode, 1) << unreachable.m_Errors;
	EXPECT_EQ(unreachable.m_Errors,
	          "bandora-host: --live cannot use the X display \":1999\": the X display cannot be opened\n");
}
