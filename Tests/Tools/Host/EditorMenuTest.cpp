// "bandora-host editor" through the editor's own menu: its items, undo, factory presets and the
// preset settings dialog.

#include "Support/TempFolder.h"
#include "Tools/Host/EditorScript.h"
#include "Tools/Host/HostProcess.h"

#include "StandIn/AppKit/Testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using HostTest::Lines;
using HostTest::RunHost;
using HostTest::SHostRun;
using PellixTest::CTempFolder;
using testing::HasSubstr;
using testing::Not;

namespace
{

// The "Menu" button of the default skin's header.
const char* const kOpenMenu = "click 280 20";

// Returns the text from the opening tag of `name` up to, but not including, its closing tag, so
// "<progName>Vocal Presence</progName>" gives "<progName>Vocal Presence". Keeping the tag lets a
// test tell an empty element from a missing one, and a tag missing on either side gives the empty
// string.
std::string Element(const std::string& document, const std::string& name)
{
	const size_t begin = document.find("<" + name + ">");
	const size_t end = document.find("</" + name + ">");
	if (begin == std::string::npos || end == std::string::npos)
		return std::string();
	return document.substr(begin, end - begin);
}

// Each test gets a fresh temporary folder, and every run of the host works in it, so files named
// in steps are relative to it and stay there between the runs of one test.
class EditorMenu : public testing::Test
{
protected:
	// The options are taken by value so that "editor", the host's command word, can be put in
	// front before they reach RunHost.
	SHostRun Editor(std::vector<std::string> options)
	{
		options.insert(options.begin(), "editor");
		return RunHost(options, m_Folder.GetPath());
	}
	std::string Read(const std::string& name) const { return CTempFolder::ReadFile(m_Folder.PathOf(name)); }
	// The folder's files but the host's own ("#home", "#stdout").
	std::vector<std::string> UserFiles() const
	{
		// Names starting with '#' are the ones StartHost makes for the child's home and streams;
		// dropping them leaves only the files that the steps or the test wrote.
		std::vector<std::string> names = m_Folder.ListNames();
		names.erase(std::remove_if(names.begin(), names.end(),
		                           [](const std::string& name) { return name[0] == '#'; }),
		            names.end());
		return names;
	}

	CTempFolder m_Folder;
};

TEST_F(EditorMenu, ListsItsNineteenItemsWithTheGlobalSkinCheckedAndDisabled)
{
	const SHostRun run = Editor({"--do", kOpenMenu, "--do", "menu ?"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	std::vector<std::string> items;
	// Top-level items are the lines that start with "menu: " and have no further space after it.
	for (const std::string& line : Lines(run.m_Output))
	{
		// Sub-menu items are indented below their item.
		if (line.compare(0, 6, "menu: ") == 0 && line.compare(6, 1, " ") != 0)
			items.push_back(line.substr(6));
	}
	EXPECT_EQ(items.size(), 19u) << run.m_Output;
	EXPECT_THAT(run.m_Output, HasSubstr("menu: [x] Use Global Skin (disabled)\n"));
}

TEST_F(EditorMenu, UndoFromTheMenuBringsTheLastDragBack)
{
	// "Gain 1 (M)", then "Gain 2 (M)" of the default skin.
	const SHostRun run = Editor({"--do", "drag 103 489 103 449", "--do", "state one.state", "--do", "drag 163 489 163 449",
	                             "--do", kOpenMenu, "--do", "menu Undo", "--do", "state undone.state"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// A non-empty element in one.state keeps the equality below from passing on two missing
	// elements.
	EXPECT_FALSE(Element(Read("one.state"), "inputParams").empty());
	// The undo has to restore the parameters as they stood after the first drag, so the second
	// drag is the one taken back.
	EXPECT_EQ(Element(Read("undone.state"), "inputParams"), Element(Read("one.state"), "inputParams"));
}

TEST_F(EditorMenu, FactoryPresetFromTheMenuSavesWhatRenderSaves)
{
	const SHostRun run = Editor({"--do", kOpenMenu, "--do", "menu Factory Presets/Vocal Presence", "--do",
	                             "state menu.state"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// The render needs an input: 0.05 s of a 1000 Hz stereo sine at 48000 Hz, written in the same
	// folder.
	HostTest::WriteWave(m_Folder.PathOf("in.wav"), HostTest::MakeSine(48000, 2, 0.05, 1000.0, 0.1));
	const SHostRun render = RunHost({"render", "in.wav", "out.wav", "--preset", "Vocal Presence", "--state-out",
	                                 "render.state"},
	                                m_Folder.GetPath());
	ASSERT_EQ(render.m_ExitCode, 0) << render.m_Errors;
	// The name check first proves that the preset was chosen at all; then the program name and the
	// parameters of both states have to match.
	EXPECT_THAT(Read("menu.state"), HasSubstr("<progName>Vocal Presence</progName>"));
	EXPECT_EQ(Element(Read("menu.state"), "progName"), Element(Read("render.state"), "progName"));
	EXPECT_EQ(Element(Read("menu.state"), "inputParams"), Element(Read("render.state"), "inputParams"));
}

TEST_F(EditorMenu, APathInAnotherCaseNamesTheItemsOfThatPath)
{
	// The path differs from the item titles only in case and still picks the preset.
	const SHostRun run = Editor(
	    {"--do", kOpenMenu, "--do", "menu factory presets/vocal PRESENCE", "--do", "state menu.state"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	EXPECT_THAT(Read("menu.state"), HasSubstr("<progName>Vocal Presence</progName>"));
}

// An item of exactly the title is meant, wherever it stands; one in another case only when it is the
// only one: between several, no guess.
TEST(EditorMenuPath, TheExactTitleFirstThenTheOneItemInAnotherCase)
{
	using StandIn::AppKit::Testing::Menus::SItem;
	// Every item has the given title and the same flags except the empty-titled one, which differs
	// in its fourth flag but still takes an index, so "Mix" sits at 2 and "MIX" at 3.
	const auto item = [](const char* title) { return SItem{title, true, false, false, false, {}}; };
	const std::vector<SItem> items{item("Undo"), SItem{"", true, false, true, false, {}}, item("Mix"),
	                               item("MIX"), item("Solo")};
	// "undo" matches only "Undo", and only in another case, so it is found at 0. "MIX" matches
	// item 3 exactly, although item 2 also matches it in another case. "mix" matches no title
	// exactly and two in another case, so it gives -1 with ambiguous set.
	const struct
	{
		const char* m_Title;
		int m_Found;
		bool m_Ambiguous;
	} cases[] = {
	    {"undo", 0, false},
	    {"MIX", 3, false},
	    {"mix", -1, true},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_Title);
		// The flag starts as the opposite of the expected value, so the check below fails unless
		// FindMenuItem writes it.
		bool ambiguous = !entry.m_Ambiguous;
		EXPECT_EQ(Tools::Host::FindMenuItem(items, entry.m_Title, ambiguous), entry.m_Found);
		EXPECT_EQ(ambiguous, entry.m_Ambiguous);
	}
}

// The first run starts from the defaults, where the tab follows the global setting; clicking the
// box takes it off, so the state holds 0 and its own MIDIInputSettings.
TEST_F(EditorMenu, PresetSettingsTakeTheMIDIInputOffTheGlobalSettingAndBackAgain)
{
	// The "Use global setting" box of the "MIDI Input" tab, left of its label in the dialog.
	const std::vector<std::string> toggle{"--do", kOpenMenu, "--do", "menu Preset Settings...", "--do",
	                                      "tab MIDI Input", "--do", "click 32 42", "--do", "button Ok"};
	std::vector<std::string> own = toggle;
	own.insert(own.end(), {"--do", "state own.state"});
	const SHostRun first = Editor(own);
	ASSERT_EQ(first.m_ExitCode, 0) << first.m_Errors;
	// Element keeps the opening tag, hence "<MIDIInputDefault>0" rather than "0".
	EXPECT_EQ(Element(Read("own.state"), "MIDIInputDefault"), "<MIDIInputDefault>0");
	EXPECT_NE(Read("own.state").find("MIDIInputSettings"), std::string::npos);

	// The second run loads the state the first one wrote and clicks the same box, which puts the
	// tab back on the global setting: 1 and no own settings.
	std::vector<std::string> back{"--state-in", "own.state"};
	back.insert(back.end(), toggle.begin(), toggle.end());
	back.insert(back.end(), {"--do", "state global.state"});
	const SHostRun second = Editor(back);
	ASSERT_EQ(second.m_ExitCode, 0) << second.m_Errors;
	EXPECT_EQ(Element(Read("global.state"), "MIDIInputDefault"), "<MIDIInputDefault>1");
	EXPECT_EQ(Read("global.state").find("MIDIInputSettings"), std::string::npos);
}

TEST_F(EditorMenu, GlobalSettingsThatCannotBeSavedSaySo)
{
	const std::vector<std::string> confirm{"--do", kOpenMenu, "--do", "menu Global Settings...", "--do", "button Ok"};
	// The editor writes the preferences as it opens.
	const SHostRun first = Editor(confirm);
	ASSERT_EQ(first.m_ExitCode, 0) << first.m_Errors;
	EXPECT_THAT(first.m_Output, testing::Not(HasSubstr("alert:")));
	// The host's home is the folder's "#home" and its config folder is "#home/.config", as
	// StartHost sets them, so the preferences are written here.
	const std::string preferences = m_Folder.PathOf("#home/.config/Norvane/RuridezaBandora/global.pref");
	const std::string saved = CTempFolder::ReadFile(preferences);
	ASSERT_THAT(saved, HasSubstr("<GlobalSettings>"));

	// With the file read-only for everyone, the second confirm cannot write it; the host has to
	// say so in an alert, still exit 0, and leave the saved text as it was.
	ASSERT_EQ(chmod(preferences.c_str(), 0444), 0);
	const SHostRun refused = Editor(confirm);
	ASSERT_EQ(refused.m_ExitCode, 0) << refused.m_Errors;
	EXPECT_THAT(refused.m_Output, HasSubstr("alert: Save Settings Error: Could not save global settings file.\n"));
	EXPECT_EQ(CTempFolder::ReadFile(preferences), saved);
}

TEST_F(EditorMenu, AbsentItemIsBadInput)
{
	const SHostRun run = Editor({"--do", kOpenMenu, "--do", "menu No Such Item"});
	// These tests take exit code 2 as bad input; the error names the missing item in quotes.
	EXPECT_EQ(run.m_ExitCode, 2) << run.m_Errors;
	EXPECT_THAT(run.m_Errors, HasSubstr("the menu has no item \"No Such Item\""));
}

TEST_F(EditorMenu, NamedActionsOpenNothingButArePrinted)
{
	// "Manual" in the header.
	const SHostRun run = Editor({"--do", "click 448 20"});
	// The header's "Manual" names a document; the run prints "open: " with the file name instead
	// of opening it.
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	EXPECT_THAT(run.m_Output, HasSubstr("open: "));
	EXPECT_THAT(run.m_Output, HasSubstr("manual.pdf"));
}

TEST_F(EditorMenu, AFileGivenToASaveDialogIsCheckedWhenTheDialogComes)
{
	// A read-only file and a folder, both with preset names, give two of the refusals below their
	// reasons.
	m_Folder.WriteFile("protected.preset", "kept");
	ASSERT_EQ(chmod(m_Folder.PathOf("protected.preset").c_str(), 0444), 0);
	ASSERT_EQ(mkdir(m_Folder.PathOf("folder.preset").c_str(), 0755), 0);
	struct SCase
	{
		const char* m_File;
		const char* m_Message;
	};
	// A name without a dot is saved with the dialog's ".preset".
	const SCase cases[] = {
	    {"nodir/x", "bandora-host: step \"file nodir/x\": cannot write \"nodir/x.preset\": there is no "
	                "folder \"nodir/\" "
	                "(No such file or directory)\n"},
	    {"protected",
	     "bandora-host: step \"file protected\": cannot write \"protected.preset\": it is write-protected\n"},
	    {"protected.preset", "bandora-host: step \"file protected.preset\": cannot write "
	                         "\"protected.preset\": it is write-protected\n"},
	    {"folder", "bandora-host: step \"file folder\": cannot write \"folder.preset\": it is a folder\n"},
	};
	// Each case ends the run at its "file" step with exit 2 and exactly that message. No alert
	// shows, the read-only file still holds "kept", and the later "state" step never writes
	// after.state.
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_File);
		const SHostRun run = Editor({"--do", kOpenMenu, "--do", "menu Save Preset...", "--do",
		                             std::string("file ") + entry.m_File, "--do", "state after.state"});
		EXPECT_EQ(run.m_ExitCode, 2);
		EXPECT_EQ(run.m_Errors, entry.m_Message);
		EXPECT_THAT(run.m_Output, Not(HasSubstr("alert:")));
		EXPECT_EQ(Read("protected.preset"), "kept");
		EXPECT_EQ(access(m_Folder.PathOf("after.state").c_str(), F_OK), -1);
	}

	// A name in a writable place that clashes with nothing is saved as "mine.preset".
	const SHostRun saved = Editor({"--do", kOpenMenu, "--do", "menu Save Preset...", "--do", "file mine"});
	ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Errors;
	EXPECT_THAT(Read("mine.preset"), HasSubstr("<Preset>"));
}

// A dialog's answer is checked against every file the run reads or writes, however it names it: the
// dialog is cancelled, and the run ends there with what it wrote before.
TEST_F(EditorMenu, ASaveDialogWritesOverNoFileTheRunReadsOrWrites)
{
	// The link is relative and is made before in.wav exists; it resolves to in.wav once each case
	// writes that file, so "link.wav" is caught as the same file as --input.
	ASSERT_EQ(symlink("in.wav", m_Folder.PathOf("link.wav").c_str()), 0);
	struct SCase
	{
		const char* m_File;
		const char* m_Message;
	};
	const SCase cases[] = {
	    {"in.wav", "the step \"file in.wav\" would write over --input \"in.wav\""},
	    {"link.wav", "the step \"file link.wav\" would write over --input \"in.wav\""},
	    {"steps.script", "the step \"file steps.script\" would write over --script \"steps.script\""},
	    // Written only at the end, after the last step: no file is there yet when the dialog comes.
	    {"shot.png", "the step \"file shot.png\" and --snapshot write the same file \"shot.png\""},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_File);
		// The input and the script are written again for each case, so every run starts from the
		// same files and the reads below compare against what this case wrote.
		HostTest::WriteWave(m_Folder.PathOf("in.wav"), HostTest::MakeSine(48000, 2, 0.01, 1000.0, 0.5));
		const std::string audio = Read("in.wav");
		const std::string script =
		    std::string(kOpenMenu) + "\nmenu Save Preset...\nfile " + entry.m_File + "\n";
		m_Folder.WriteFile("steps.script", script);
		// Listing the user files before the run and comparing afterwards proves the run left no
		// new file: no preset, no after.state and no shot.png.
		const std::vector<std::string> before = UserFiles();
		const SHostRun run = Editor({"--input", "in.wav", "--script", "steps.script", "--do",
		                             "state after.state", "--snapshot", "shot.png"});
		EXPECT_EQ(run.m_ExitCode, 2);
		EXPECT_EQ(run.m_Errors, "bandora-host: " + std::string(entry.m_Message) + "\n");
		EXPECT_EQ(Read("in.wav"), audio);
		EXPECT_EQ(Read("steps.script"), script);
		EXPECT_EQ(UserFiles(), before);
	}

	// A preset may replace the state read, and a dialog may save again what one before it saved.
	const SHostRun saved = Editor({"--state-out", "mine.state"});
	ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Errors;
	const std::string state = Read("mine.state");
	std::vector<std::string> options{"--state-in", "mine.state", "--set", "Gain 1 (M)=4"};
	// There are three saves, over the state that was read and then to mine.preset twice, each
	// followed by a wait of 600 ms.
	for (const char* file : {"mine.state", "mine.preset", "mine.preset"})
		options.insert(options.end(), {"--do", kOpenMenu, "--do", "menu Save Preset...", "--do",
		                               std::string("file ") + file, "--do", "wait 600"});
	const SHostRun again = Editor(options);
	EXPECT_EQ(again.m_ExitCode, 0) << again.m_Errors;
	// The gain set on the command line reached mine.state, and the later saves wrote the same text
	// into mine.preset.
	EXPECT_NE(Read("mine.state"), state);
	EXPECT_EQ(Read("mine.preset"), Read("mine.state"));
}

// More alerts than the stand-in keeps of a run: each is printed once, as it comes, and nothing else.
TEST_F(EditorMenu, EveryAlertOfAScriptRaisingMoreThanTheStandInKeepsIsPrintedOnce)
{
	std::string script;
	// Seventy right clicks, each followed by "menu About", give seventy alerts.
	for (int i = 0; i < 70; ++i)
	{
		// Beside the controls, at two points: menu after menu, never a double click.
		script += "rclick " + std::string(i % 2 == 0 ? "500" : "520") + " 620\nmenu About\n";
	}
	m_Folder.WriteFile("about.script", script);
	const SHostRun run = Editor({"--script", "about.script"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const std::vector<std::string> lines = Lines(run.m_Output);
	size_t about = 0;
	// Each About alert is counted; since the total of lines is also 70, no other line reached the
	// output and no alert came twice.
	for (const std::string& line : lines)
		about += line.compare(0, 13, "alert: About ") == 0 ? 1 : 0;
	EXPECT_EQ(about, 70u);
	// Only the first 2000 characters are shown on failure.
	EXPECT_EQ(lines.size(), 70u) << run.m_Output.substr(0, 2000);
}

} // namespace
