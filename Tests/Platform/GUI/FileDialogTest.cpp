#include "Platform/Pellix/GUI/Dialogs/CFileDialog.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::GUI::Dialogs::CFileDialog;
using Pellix::GUI::Dialogs::CFileOpenDialog;
using Pellix::GUI::Dialogs::CFileSaveDialog;
using Strings = std::vector<std::string>;
namespace Panels = StandIn::AppKit::Testing::Panels;

class FileDialog : public PellixTest::CAppKitTest
{
protected:
	// Runs the dialog; the chosen path, or "(null)".
	static std::string Run(CFileDialog& dialog, bool* ok = nullptr)
	{
		// A non-null start value, so a dialog that leaves the pointer as it is on cancel would not
		// read as "(null)".
		char* path = reinterpret_cast<char*>(1);
		const bool confirmed = dialog.Run(nullptr, &path);
		if (ok != nullptr)
			*ok = confirmed;
		// Takes ownership of the returned path. A null path is also fine here.
		const std::unique_ptr<char[]> owned(path);
		return path != nullptr ? std::string(path) : "(null)";
	}
};

TEST_F(FileDialog, ACancelledDialogGivesFalseAndANullPath)
{
	CFileOpenDialog open;
	CFileSaveDialog save;
	bool ok = true;
	// No answer was queued, so the open panel is cancelled by default.
	EXPECT_EQ(Run(open, &ok), "(null)");
	EXPECT_FALSE(ok);
	Panels::AnswerNext(false);
	EXPECT_EQ(Run(save, &ok), "(null)");
	EXPECT_FALSE(ok);
	// With nowhere to write the path, Run gives false and no panel runs. That is why three runs
	// are logged, not four.
	EXPECT_FALSE(save.Run(nullptr, nullptr)) << "nowhere to put a path: no run";
	// A confirmation whose file name the platform cannot give (not UTF-8) chose nothing.
	Panels::AnswerNext(true, "/d/\xff");
	EXPECT_EQ(Run(save, &ok), "(null)");
	EXPECT_FALSE(ok);
	const std::vector<Panels::SRecord> runs = Panels::Log();
	ASSERT_EQ(runs.size(), 3u);
	EXPECT_TRUE(runs[0].m_ByDefault);
	EXPECT_FALSE(runs[1].m_ByDefault);
	EXPECT_EQ(runs[0].m_Kind, "open");
	EXPECT_EQ(runs[1].m_Kind, "save");
}

TEST_F(FileDialog, ThePanelsGetTheTitleFiltersAndInitialPathAsSetUp)
{
	struct SCase
	{
		const char* name;
		bool save;
		std::vector<const char*> extensions;
		const char* initialPath;
		const char* directory;
		const char* file;
	};
	// Backslashes become slashes and repeated separators collapse. A path ending in a separator
	// gives only a directory, and a bare name gives only a file. For example, "C:\Skins\\a.xml"
	// becomes "C:/Skins/" and "a.xml".
	const SCase cases[] = {
	    {"open without filters", false, {}, nullptr, "", ""},
	    {"open with filters in order", false, {"xml", "skin"}, "C:\\Skins\\\\a.xml", "C:/Skins/", "a.xml"},
	    {"save without filters", true, {}, "/d//presets/", "/d/presets/", ""},
	    {"save with a filter", true, {"preset"}, "MyPreset", "", "MyPreset"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		std::unique_ptr<CFileDialog> dialog(c.save ? static_cast<CFileDialog*>(new CFileSaveDialog())
		                                           : new CFileOpenDialog());
		dialog->SetTitle("Choose");
		for (const char* extension : c.extensions)
			dialog->AddFilter("Files", extension);
		// A filter without an extension adds no type.
		dialog->AddFilter("ignored", nullptr);
		dialog->SetInitialPath(c.initialPath);
		Panels::AnswerNext(true, "/chosen/file.x");
		EXPECT_EQ(Run(*dialog), "/chosen/file.x");
		const Panels::SRecord run = Panels::Log().back();
		EXPECT_EQ(run.m_Title, "Choose");
		EXPECT_EQ(run.m_Directory, c.directory);
		EXPECT_EQ(run.m_File, c.file);
		EXPECT_TRUE(run.m_TreatsFilePackagesAsDirectories);
		const Strings expected(c.extensions.begin(), c.extensions.end());
		// An open panel gets the extensions with its run, a save panel as its allowed types; none: nil.
		EXPECT_EQ(c.save ? run.m_HasAllowedTypes : run.m_HasTypes, !c.extensions.empty());
		EXPECT_EQ(c.save ? run.m_AllowedTypes : run.m_Types, expected);
		EXPECT_FALSE(c.save ? run.m_HasTypes : run.m_HasAllowedTypes);
	}

	// A null path after a path starts nowhere again.
	CFileOpenDialog open;
	open.SetInitialPath("/d/a.xml");
	// A null initial path clears the one set before.
	open.SetInitialPath(nullptr);
	Run(open);
	EXPECT_EQ(Panels::Log().back().m_Directory, "");
	EXPECT_EQ(Panels::Log().back().m_File, "");
}

TEST_F(FileDialog, TheDefaultExtensionIsAddedToAFileNameWithoutADot)
{
	struct SCase
	{
		const char* chosen;
		const char* extension;
		const char* expected;
	};
	// The extension is added only when the last path component has no dot. A dot in a directory
	// name does not count, and an empty or null extension adds nothing.
	const SCase cases[] = {
	    {"/d/MyPreset", "preset", "/d/MyPreset.preset"},
	    {"/d/My.Preset", "preset", "/d/My.Preset"},
	    {"/d/.cfg/MyPreset", "preset", "/d/.cfg/MyPreset.preset"},
	    {"/home/u/.config/app/Mine", "preset", "/home/u/.config/app/Mine.preset"},
	    {"/d/MyPreset", "", "/d/MyPreset"},
	    {"/d/MyPreset", nullptr, "/d/MyPreset"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.chosen);
		CFileSaveDialog save;
		save.SetDefaultExtension(c.extension);
		Panels::AnswerNext(true, c.chosen);
		EXPECT_EQ(Run(save), c.expected);
		// The panel returns the path unchanged, so the extension comes from the dialog.
		EXPECT_EQ(Panels::Log().back().m_Path, c.chosen) << "the panel adds nothing itself";
	}
}

} // namespace
