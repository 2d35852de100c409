// The files the plug-in reads while it opens (its model files, its factory presets, the user's
// preferences), damaged or replaced by things that are no files, as a user may leave them: the
// plug-in still opens at once, says what it met, and keeps what a state brings.

#include "Support/TempFolder.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using HostTest::Lines;
using HostTest::RunHost;
using HostTest::SHostRun;
using PellixTest::CTempFolder;
using testing::HasSubstr;
using testing::MatchesRegex;

namespace
{

// Reads a file from the data folder the build places next to the built plug-in library. It cuts
// the library path at its last '/' and appends the data folder and `name`; a path with no '/' is
// kept whole, since substr(0, npos) returns all of it.
std::string ShippedFile(const std::string& name)
{
	// The path of the built plug-in library, given at compile time as a macro.
	const std::string library = BANDORA_PLUGIN_PATH;
	return CTempFolder::ReadFile(library.substr(0, library.rfind('/')) + "/RuridezaBandora data/" + name);
}

// The names under "Factory presets:" in what info printed.
std::vector<std::string> PresetNames(const std::string& output)
{
	// Collects, in order, each entry listed under the heading; the result is empty if no "Factory
	// presets:" heading is printed.
	std::vector<std::string> names;
	std::istringstream in(output);
	std::string line;
	bool inPresets = false;
	while (std::getline(in, line))
	{
		// A non-empty line that does not start with a space is a heading: it turns collection on
		// only if it is exactly "Factory presets:", and off for any other heading. Empty lines and
		// short indented lines are skipped without ending the section. A longer indented line
		// gives its text after a fixed 9-character indent, e.g. nine spaces before "Flat" give
		// "Flat".
		if (!line.empty() && line[0] != ' ')
			inPresets = line == "Factory presets:";
		else if (inPresets && line.size() > 9)
			names.push_back(line.substr(9));
	}
	return names;
}

// The library beside a data folder of the test's own, which it finds as its own: "Bandora.so" and
// "Bandora data" with copies of the shipped files.
class PluginFiles : public testing::Test
{
protected:
	// Builds the layout in order: the "Bandora.so" link to the built library, then the data folder
	// and its two subfolders, then copies of the three shipped files. The folders must exist
	// before Restore writes into them.
	PluginFiles()
	{
		EXPECT_EQ(symlink(BANDORA_PLUGIN_PATH, Path("Bandora.so").c_str()), 0);
		for (const char* folder : {"Bandora data", "Bandora data/Presets", "Bandora data/Model"})
			EXPECT_EQ(mkdir(Path(folder).c_str(), 0755), 0);
		for (const char* file : {"Presets/factory.presets", "Model/model.model", "Model/shared.model"})
			Restore(file);
	}

	// Path maps a name into the test's temporary folder; DataPath maps it into the test's own data
	// folder inside it.
	std::string Path(const std::string& name) const { return m_Folder.PathOf(name); }
	std::string DataPath(const std::string& name) const { return Path("Bandora data/" + name); }

	// The data folder as the plug-in names it beside "./Bandora.so": the real folder, without "./".
	std::string ShownDataFolder() const
	{
		// The plug-in reports the resolved path, so expected messages are built from realpath and
		// not from GetPath. On failure the EXPECT fails and an empty prefix is used, so the later
		// message checks fail instead of crashing. free is needed because realpath with nullptr
		// allocates the result.
		char* real = realpath(m_Folder.GetPath().c_str(), nullptr);
		EXPECT_NE(real, nullptr);
		const std::string folder = std::string(real ? real : "") + "/Bandora data";
		free(real);
		return folder;
	}

	// Puts the shipped file back in place of whatever is at its path.
	void Restore(const std::string& name)
	{
		// Clears first, since a case may have left a folder, FIFO or link at the path.
		Clear(DataPath(name));
		m_Folder.WriteFile("Bandora data/" + name, ShippedFile(name));
	}

	// Tries both removals and ignores their results, so a missing path is fine. It deletes a file,
	// link (not its target), FIFO or empty folder; a folder that is not empty stays.
	static void Clear(const std::string& path)
	{
		std::remove(path.c_str());
		rmdir(path.c_str());
	}

	// Prepends "--plugin Bandora.so", a relative path the host resolves in the run folder, so the
	// plug-in loads through the link and finds the test's data folder beside it.
	SHostRun Run(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> all{"--plugin", "Bandora.so"};
		all.insert(all.end(), arguments.begin(), arguments.end());
		return RunHost(all, m_Folder.GetPath());
	}

	// Ways to spoil a file at a path: each leaves something that is no regular file there.
	struct SNoFile
	{
		// m_What labels the case for SCOPED_TRACE; m_Make puts the non-file at the given path,
		// which the caller has cleared.
		const char* m_What;
		std::function<void(const std::string&)> m_Make;
	};
	// An ASSERT inside one of these lambdas only returns from the lambda, so the test goes on with
	// that case. The "/dev/zero" link gives input that never ends when read.
	std::vector<SNoFile> NoFiles()
	{
		return {{"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
		        {"a link to a FIFO",
		         [this](const std::string& path)
		         {
			         // The FIFO from an earlier call is removed first; otherwise mkfifo would fail
			         // because the name already exists.
			         Clear(Path("fifo"));
			         ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
			         ASSERT_EQ(symlink(Path("fifo").c_str(), path.c_str()), 0);
		         }},
		        {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); }},
		        {"a link to a zero device",
		         [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }}};
	}

	// The folder every run of this fixture uses as its working folder; all the files above live in
	// it.
	CTempFolder m_Folder;
};

} // namespace

TEST_F(PluginFiles, DamagedFactoryPresetsStillOpenWithOneWarningAndThePresetsThatAreThere)
{
	// The untouched shipped file; the cases below are cut or edited copies of it.
	const std::string good = ShippedFile("Presets/factory.presets");
	// The names the plug-in lists for the shipped file; the cases compare against these.
	const std::vector<std::string> shipped = PresetNames(Run({"info"}).m_Output);
	ASSERT_EQ(shipped.size(), 5u);
	// What info lists when the presets file is rejected as a whole.
	const std::vector<std::string> builtIn{"Flat"};
	std::string noCount = good;
	// withCount splices at this offset in a fresh copy of the shipped text. It replaces 28
	// characters, the length of "<PresetCount>5</PresetCount>" (13 + 1 + 14), e.g. "nan" gives
	// "<PresetCount>nan</PresetCount>".
	const size_t count = noCount.find("<PresetCount>5</PresetCount>");
	ASSERT_NE(count, std::string::npos);
	const auto withCount = [&](const std::string& text)
	{
		std::string changed = good;
		changed.replace(count, 28, "<PresetCount>" + text + "</PresetCount>");
		return changed;
	};
	const struct
	{
		const char* m_What;
		std::string m_Content;
		const char* m_Problem;
		std::vector<std::string> m_Presets;
	} cases[] = {
	    {"cut short", good.substr(0, good.size() / 2), "it is not a presets document; only the built-in presets are offered",
	     builtIn},
	    {"garbage", "\x01\x02 not xml at all", "it is not a presets document", builtIn},
	    {"a count that is not a number", withCount("nan"), "its PresetCount \"nan\" is not a count and holds 5 presets",
	     shipped},
	    {"a count of letters", withCount("abc"), "its PresetCount \"abc\" is not a count", shipped},
	    {"a count of 0 with five presets", withCount("0"), "it announces 0 presets and holds 5", shipped},
	    {"a negative count and no presets", "<Presets><PresetCount>-1</PresetCount></Presets>",
	     "its PresetCount \"-1\" is not a count and holds 0 presets; only the built-in presets are offered", builtIn},
	    {"fewer records than counted", good.substr(0, good.find("<Preset1>")) + "</Presets>",
	     "it announces 5 presets and holds 1", {shipped[0]}},
	};
	// Each case checks what is kept, one warning and the detail of what was met.
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		m_Folder.WriteFile("Bandora data/Presets/factory.presets", entry.m_Content);
		const SHostRun run = Run({"info"});
		EXPECT_EQ(run.m_ExitCode, 0);
		EXPECT_EQ(PresetNames(run.m_Output), entry.m_Presets);
		// MatchesRegex must match the whole error text, so it holds exactly one warning line
		// ending in a newline; [^\n]* keeps the detail on that line.
		EXPECT_THAT(run.m_Errors, MatchesRegex("bandora-host: warning: the factory presets file \".*factory\\.presets\" "
		                                       "is damaged: [^\n]*\n"));
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Problem));
	}
	// No regular file at the path: not waited on, not read without end, not a failure to open.
	for (const SNoFile& noFile : NoFiles())
	{
		SCOPED_TRACE(noFile.m_What);
		// Clears what the previous kind left, since each maker expects an empty path.
		Clear(DataPath("Presets/factory.presets"));
		noFile.m_Make(DataPath("Presets/factory.presets"));
		const SHostRun run = Run({"info"});
		EXPECT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		EXPECT_EQ(PresetNames(run.m_Output), builtIn);
		EXPECT_THAT(run.m_Errors, HasSubstr("it is not a presets document; only the built-in presets are offered"));
	}
	// With the shipped file back, a run with no error text shows that the cases left nothing
	// behind.
	Restore("Presets/factory.presets");
	const SHostRun sound = Run({"info"});
	EXPECT_EQ(sound.m_ExitCode, 0);
	EXPECT_EQ(sound.m_Errors, "");
}

TEST_F(PluginFiles, ModelFilesThatAreMissingDamagedOrNoFilesAreReportedAndNeverWaitedOn)
{
	// The full shipped contents; halved copies make the "cut short" cases.
	const std::string model = ShippedFile("Model/model.model");
	const std::string shared = ShippedFile("Model/shared.model");
	struct SCase
	{
		std::string m_What;
		std::string m_File;
		std::function<void(const std::string&)> m_Make;
		std::string m_Warning;
	};
	// The folder as the plug-in prints it; the messages for missing and damaged files are built
	// from it.
	const std::string data = ShownDataFolder() + "/Model/";
	// The "missing" cases make nothing after Clear. The "damaged" messages end at "(" because the
	// detail varies, and only the non-file cases fix it.
	std::vector<SCase> cases = {
	    {"model.model missing", "Model/model.model", [](const std::string&) {},
	     "the model file \"" + data + "model.model\" is missing"},
	    {"model.model cut short", "Model/model.model",
	     [&](const std::string&) { m_Folder.WriteFile("Bandora data/Model/model.model", model.substr(0, model.size() / 2)); },
	     "the model file \"" + data + "model.model\" is damaged ("},
	    {"shared.model missing", "Model/shared.model", [](const std::string&) {},
	     "the shared model file \"" + data + "shared.model\" is missing"},
	    {"shared.model cut short", "Model/shared.model",
	     [&](const std::string&) { m_Folder.WriteFile("Bandora data/Model/shared.model", shared.substr(0, shared.size() / 2)); },
	     "the shared model file \"" + data + "shared.model\" is damaged ("},
	};
	// Each kind of non-file is tried in place of both model files, so this adds eight cases to the
	// four above.
	for (const SNoFile& noFile : NoFiles())
	{
		cases.push_back({std::string(noFile.m_What) + " as model.model", "Model/model.model", noFile.m_Make,
		                 "the model file \"" + data + "model.model\" is damaged (it is not a regular file)"});
		cases.push_back({std::string(noFile.m_What) + " as shared.model", "Model/shared.model", noFile.m_Make,
		                 "the shared model file \"" + data + "shared.model\" is damaged (it is not a regular file)"});
	}
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		Clear(DataPath(entry.m_File));
		entry.m_Make(DataPath(entry.m_File));
		const SHostRun run = Run({"info"});
		EXPECT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		const std::vector<std::string> lines = Lines(run.m_Errors);
		// Exactly one line of errors: the one warning, with no further report or failure.
		ASSERT_EQ(lines.size(), 1u) << run.m_Errors;
		EXPECT_THAT(lines[0], HasSubstr("bandora-host: warning: " + entry.m_Warning));
		// Only one file is spoiled at a time, which is why one warning is expected.
		Restore(entry.m_File);
	}
}

TEST_F(PluginFiles, AStateKeepsItsModelPartThroughAnInstanceWhoseModelFileIsDamaged)
{
	HostTest::WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 500.0, 0.3));
	// A render with the model intact writes a state holding the model's values.
	ASSERT_EQ(Run({"render", "in.wav", "out.wav", "--state-out", "saved.state"}).m_ExitCode, 0);
	std::string saved = CTempFolder::ReadFile(Path("saved.state"));
	// The editor's values as a user left them.
	const std::string view = "<name>editor.view</name><value>2</value>";
	ASSERT_NE(saved.find(view), std::string::npos);
	// Changes editor.view from 2 to 1, so the state carries a value no default would give.
	saved.replace(saved.find(view), view.size(), "<name>editor.view</name><value>1</value>");
	m_Folder.WriteFile("edited.state", saved);
	const size_t begin = saved.find("<model>");
	const size_t end = saved.find("</model>");
	ASSERT_NE(end, std::string::npos);
	// From "<model>" to the end of "</model>", whose 8 characters are added to `end`. The edit
	// above falls inside this part only if editor.view lies between those tags.
	const std::string modelPart = saved.substr(begin, end + 8 - begin);

	const std::string model = ShippedFile("Model/model.model");
	// Halves the model file so this instance cannot load it.
	m_Folder.WriteFile("Bandora data/Model/model.model", model.substr(0, model.size() / 2));
	const SHostRun run = Run({"render", "in.wav", "out.wav", "--state-in", "edited.state", "--state-out", "resaved.state"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	EXPECT_THAT(run.m_Errors, HasSubstr("warning: the model file"));
	// The resaved state must still hold the model part word for word, though this instance never
	// loaded the model.
	EXPECT_THAT(CTempFolder::ReadFile(Path("resaved.state")), HasSubstr(modelPart));

	// Once the model loads again, the kept values are its own.
	Restore("Model/model.model");
	// Reloads the kept part with the model intact; it must come out unchanged again.
	ASSERT_EQ(Run({"render", "in.wav", "out.wav", "--state-in", "resaved.state", "--state-out", "again.state"}).m_ExitCode,
	          0);
	EXPECT_THAT(CTempFolder::ReadFile(Path("again.state")), HasSubstr(modelPart));
}

TEST_F(PluginFiles, PreferencesThatAreNoRegularFileLeaveTheDefaultsAndOpeningMakesNoFolder)
{
	// The defaults' output, the baseline for every run below.
	const SHostRun first = Run({"info"});
	ASSERT_EQ(first.m_ExitCode, 0) << first.m_Errors;
	struct stat info;
	// Nothing was written, so nothing was made in the user's folders.
	EXPECT_NE(stat(Path("#home/.config").c_str(), &info), 0);

	// Only the folders under "#home" are made here; "#home" already exists after the first run.
	ASSERT_EQ(mkdir(Path("#home/.config").c_str(), 0700), 0);
	ASSERT_EQ(mkdir(Path("#home/.config/Norvane").c_str(), 0700), 0);
	ASSERT_EQ(mkdir(Path("#home/.config/Norvane/Bandora").c_str(), 0700), 0);
	const std::string preferences = Path("#home/.config/Norvane/Bandora/global.pref");
	for (const SNoFile& noFile : NoFiles())
	{
		SCOPED_TRACE(noFile.m_What);
		Clear(preferences);
		noFile.m_Make(preferences);
		const SHostRun run = Run({"info"});
		EXPECT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		// The same output as with no preferences file at all, so nothing was taken from the
		// non-file.
		EXPECT_EQ(run.m_Output, first.m_Output);
	}
	// Larger than any preferences file: not read.
	Clear(preferences);
	// (16 << 20) + 1 = 16,777,217 spaces plus the tags. Output equal to the defaults' shows the
	// file was not taken in.
	m_Folder.WriteFile("#home/.config/Norvane/Bandora/global.pref",
	                   "<GlobalSettings>" + std::string((16 << 20) + 1, ' ') + "</GlobalSettings>");
	const SHostRun large = Run({"info"});
	EXPECT_EQ(large.m_ExitCode, 0) << large.m_Errors;
	EXPECT_EQ(large.m_Output, first.m_Output);
}

// The editor with a damaged factory default skin (the global skin's default): the skin's own report,
// the error, the chooser, and the request to reinstall, each printed in order; a step can answer the
// chooser while the editor opens, and the skin chosen there is shown at its own size.
TEST_F(PluginFiles, DamagedDefaultSkinEndsInTheReinstallAlertUnlessTheChooserIsAnswered)
{
	// Only the default skin is damaged; tiny.xml is a valid 40 by 30 skin outside the data folder,
	// for the chooser to pick.
	ASSERT_EQ(mkdir(DataPath("Skins").c_str(), 0755), 0);
	m_Folder.WriteFile("Bandora data/Skins/default.xml", "<SKIN><BROKEN");
	m_Folder.WriteFile("tiny.xml", "<SKIN name=\"Tiny\" width=\"40\" height=\"30\" background_color=\"#204060\"/>\n");
	const std::string chooseError = "alert: Error: Could not load skin. Please choose a valid skin file.";
	const std::string reinstall = "alert: Error: Could not load factory default skin. Please reinstall the software.";

	// Every skin failed: the editor shows nothing, and says which file.
	const std::string shownNothing =
	    "bandora-host: the editor cannot open: it shows no skin: the factory default skin \"" +
	    ShownDataFolder() + "/Skins/default.xml\" is damaged\n";
	// With no step, the chooser is dismissed unanswered.
	const SHostRun damaged = Run({"editor"});
	ASSERT_EQ(damaged.m_ExitCode, 1) << damaged.m_Errors;
	EXPECT_THAT(damaged.m_Errors, testing::EndsWith(shownNothing));
	const std::string& out = damaged.m_Output;
	const size_t error = out.find(chooseError);
	const size_t dismissed = out.find("modal: open panel dismissed");
	const size_t last = out.find(reinstall);
	ASSERT_NE(error, std::string::npos) << out;
	ASSERT_NE(dismissed, std::string::npos) << out;
	ASSERT_NE(last, std::string::npos) << out;
	// The order must be: the chooser's error, its dismissal, then the reinstall alert.
	EXPECT_LT(error, dismissed);
	EXPECT_LT(dismissed, last);

	// "file cancel" answers the chooser with a cancel, so no dismissal is printed, but the
	// reinstall alert still follows.
	const SHostRun cancelled = Run({"editor", "--do", "file cancel"});
	ASSERT_EQ(cancelled.m_ExitCode, 1) << cancelled.m_Errors;
	EXPECT_THAT(cancelled.m_Errors, testing::EndsWith(shownNothing));
	EXPECT_THAT(cancelled.m_Output, testing::HasSubstr(reinstall));
	EXPECT_THAT(cancelled.m_Output, testing::Not(testing::HasSubstr("modal: open panel dismissed")));

	// Answers the chooser with tiny.xml; the editor then opens, so the run succeeds and no
	// reinstall alert appears.
	const SHostRun chosen = Run({"editor", "--do", "file " + Path("tiny.xml"), "--snapshot", "tiny.png"});
	ASSERT_EQ(chosen.m_ExitCode, 0) << chosen.m_Errors;
	EXPECT_THAT(chosen.m_Output, testing::Not(testing::HasSubstr(reinstall)));
	const std::string png = CTempFolder::ReadFile(Path("tiny.png"));
	// A PNG begins with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type.
	// So bytes 16–19 and 20–23 hold the width and height, big-endian, and 24 bytes are needed.
	ASSERT_GE(png.size(), 24u);
	const auto at = [&png](size_t i) { return static_cast<unsigned char>(png[i]); };
	// 40 and 30 are the skin's own width and height.
	EXPECT_EQ((at(16) << 24) | (at(17) << 16) | (at(18) << 8) | at(19), 40);
	EXPECT_EQ((at(20) << 24) | (at(21) << 16) | (at(22) << 8) | at(23), 30);
}

// Without the files its skin needs, the editor still opens, empty, after its alerts: the host fails
// and names the file.
TEST_F(PluginFiles, AnEditorThatShowsNoSkinFailsNamingTheMissingOrDamagedFile)
{
	const std::string model = ShippedFile("Model/model.model");
	const std::string shared = ShippedFile("Model/shared.model");
	struct SCase
	{
		const char* m_What;
		std::function<void()> m_Spoil;
		std::function<void()> m_Mend;
		std::string m_Named;
	};
	// The resolved data folder; the messages below name files under it.
	const std::string data = ShownDataFolder();
	const SCase cases[] = {
	    {"model.model missing", [&] { Clear(DataPath("Model/model.model")); }, [&] { Restore("Model/model.model"); },
	     "the model file \"" + data + "/Model/model.model\" is missing"},
	    {"model.model cut short",
	     [&] { m_Folder.WriteFile("Bandora data/Model/model.model", model.substr(0, model.size() / 2)); },
	     [&] { Restore("Model/model.model"); }, "the model file \"" + data + "/Model/model.model\" is damaged ("},
	    {"shared.model missing", [&] { Clear(DataPath("Model/shared.model")); }, [&] { Restore("Model/shared.model"); },
	     "the shared model file \"" + data + "/Model/shared.model\" is missing"},
	    {"shared.model cut short",
	     [&] { m_Folder.WriteFile("Bandora data/Model/shared.model", shared.substr(0, shared.size() / 2)); },
	     [&] { Restore("Model/shared.model"); },
	     "the shared model file \"" + data + "/Model/shared.model\" is damaged ("},
	    {"no data folder", [&] { ASSERT_EQ(rename(Path("Bandora data").c_str(), Path("aside").c_str()), 0); },
	     [&] { ASSERT_EQ(rename(Path("aside").c_str(), Path("Bandora data").c_str()), 0); },
	     "the plug-in's data folder \"" + data + "\" is missing"},
	};
	// Each case spoils one thing, runs, and mends at once.
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		entry.m_Spoil();
		const SHostRun run = Run({"editor", "--snapshot", "grey.png"});
		// Mends before any check, so a failing ASSERT below cannot leave the spoil for the next
		// case.
		entry.m_Mend();
		EXPECT_EQ(run.m_ExitCode, 1) << run.m_Errors;
		const std::vector<std::string> lines = Lines(run.m_Errors);
		ASSERT_FALSE(lines.empty());
		// The last error line is the failure that names the file.
		EXPECT_THAT(lines.back(), testing::StartsWith("bandora-host: the editor cannot open: it shows no skin: "));
		EXPECT_THAT(lines.back(), HasSubstr(entry.m_Named));
		struct stat info;
		// The editor shows no skin, so no snapshot is written.
		EXPECT_NE(stat(Path("grey.png").c_str(), &info), 0);
	}
}

// The skin's report without the shared model names one missing object at each of its many uses: the
// alert prints that line once, with how many times it came in a row.
TEST_F(PluginFiles, AnAlertThatRepeatsALinePrintsItOnceWithItsCount)
{
	const std::string library = BANDORA_PLUGIN_PATH;
	// The shipped skins, linked into the test's data folder so the real skin loads while the
	// shared model is gone.
	const std::string skins = library.substr(0, library.rfind('/')) + "/RuridezaBandora data/Skins";
	ASSERT_EQ(symlink(skins.c_str(), DataPath("Skins").c_str()), 0);
	Clear(DataPath("Model/shared.model"));
	const SHostRun run = Run({"editor"});
	EXPECT_EQ(run.m_ExitCode, 1) << run.m_Errors;
	const std::string repeated = "- error: shared.editor.show_tooltips: Unknown identifier (object does not exist).";
	size_t reports = 0;
	for (const std::string& line : Lines(run.m_Output))
	{
		// Only alert lines that begin with the 26 characters of "alert: Skin Parsing Error:"
		// count.
		if (line.compare(0, 26, "alert: Skin Parsing Error:") != 0)
			continue;
		++reports;
		// The alert text is printed on one line with its line breaks shown as a literal "\n". The
		// repeated line appears with its count of 70, followed by the fatal error.
		EXPECT_THAT(line, testing::EndsWith("\\n" + repeated +
		                                    " (70 times)\\n- error: Fatal error: skin parsing failed"));
		// The first and last match coincide, so the repeated text is printed only once.
		EXPECT_EQ(line.find(repeated), line.rfind(repeated)) << line;
	}
	// Makes sure the loop above checked at least one alert.
	EXPECT_GT(reports, 0u) << run.m_Output;
}

// A damaged preferences file is not lost: it is moved aside (over an older one) and reported, and the
// editor then writes the defaults in its place.
TEST_F(PluginFiles, DamagedPreferencesAreMovedAsideAndReported)
{
	const std::string folder = "#home/.config/Norvane/Bandora/";
	// No run has come yet, so "#home" itself is made here too, with mode 0700 like the rest.
	for (const std::string& made : {std::string("#home"), std::string("#home/.config"), std::string("#home/.config/Norvane"), folder})
		ASSERT_EQ(mkdir(Path(made).c_str(), 0700), 0);
	std::string deep;
	// 100,000 nested opening tags, 300,000 characters, never closed.
	for (int i = 0; i < 100000; ++i)
		deep += "<a>";
	const struct
	{
		const char* m_What;
		std::string m_Content;
	} cases[] = {
	    {"not XML", "\x01\x02 not xml at all"},
	    {"cut short", "<GlobalSettings><version>3</version><skinFile>Sk"},
	    {"too deep", "<GlobalSettings>" + deep},
	    {"too large", "<GlobalSettings>" + std::string((16 << 20) + 1, ' ') + "</GlobalSettings>"},
	};
	// All four cases give the same text, "it is not a settings document", and expect this to be
	// the only error output.
	const std::string warning = "bandora-host: warning: the global settings file \"" + Path(folder) +
	                            "global.pref\" is damaged (it is not a settings document); it was moved aside as \"" +
	                            Path(folder) + "global.pref.damaged\" and the defaults are used\n";
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		// An older aside file is written first; after the run it must hold the new content,
		// showing it was replaced.
		m_Folder.WriteFile(folder + "global.pref.damaged", "an older one");
		m_Folder.WriteFile(folder + "global.pref", entry.m_Content);
		const SHostRun run = Run({"info"});
		EXPECT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		EXPECT_EQ(run.m_Errors, warning);
		EXPECT_EQ(CTempFolder::ReadFile(Path(folder + "global.pref.damaged")), entry.m_Content);
		struct stat info;
		// After info, no preferences file is left: the damaged one was moved, and info writes no
		// defaults.
		EXPECT_NE(stat(Path(folder + "global.pref").c_str(), &info), 0);
	}

	// The built plug-in, whose data folder holds its skin: the editor writes the defaults as it opens.
	const std::string built = "#home/.config/Norvane/RuridezaBandora/";
	// The built plug-in keeps its preferences in its own folder, separate from the one used above.
	ASSERT_EQ(mkdir(Path(built).c_str(), 0700), 0);
	m_Folder.WriteFile(built + "global.pref", "damaged");
	// No "--plugin" is passed, so the host loads the built plug-in, whose data folder holds its
	// skin, and the editor can open.
	const SHostRun editor = RunHost({"editor"}, m_Folder.GetPath());
	ASSERT_EQ(editor.m_ExitCode, 0) << editor.m_Errors;
	EXPECT_THAT(editor.m_Errors, testing::StartsWith("bandora-host: warning: the global settings file \"" +
	                                                  Path(built) + "global.pref\" is damaged"));
	EXPECT_EQ(CTempFolder::ReadFile(Path(built + "global.pref.damaged")), "damaged");
	// The editor wrote defaults in place of the moved file.
	EXPECT_THAT(CTempFolder::ReadFile(Path(built + "global.pref")), HasSubstr("<GlobalSettings>"));
	const SHostRun again = RunHost({"info"}, m_Folder.GetPath());
	// The written defaults are read again with no warning.
	EXPECT_EQ(again.m_Errors, "");
}

// What the editor opens goes to the host's own recorder, first on the plug-in's PATH: printed, in
// order, and never launched.
TEST_F(PluginFiles, EditorOpensNothingAndPrintsWhatItWasAskedToOpen)
{
	ASSERT_EQ(mkdir(DataPath("Skins").c_str(), 0755), 0);
	// A 60-wide row of two 30-wide buttons: x 0–29 opens the first address and x 30–59 the file
	// address.
	m_Folder.WriteFile("Bandora data/Skins/default.xml",
	                   "<SKIN name=\"Links\" width=\"60\" height=\"20\" layout_type=\"row\">\n"
	                   "  <FUNCTION_INVOKE_ACTION id=\"page\" function=\"OpenUrl\" arg_url=\"'https://example.invalid/a b'\"/>\n"
	                   "  <FUNCTION_INVOKE_ACTION id=\"other\" function=\"OpenUrl\" arg_url=\"'file:///nowhere'\"/>\n"
	                   "  <INVISIBLE_ACTION_BUTTON action=\"page\" width=\"30\" height=\"20\"/>\n"
	                   "  <INVISIBLE_ACTION_BUTTON action=\"other\" width=\"30\" height=\"20\"/>\n"
	                   "</SKIN>\n");
	// The clicks hit the second button first, then the first.
	const SHostRun run = Run({"editor", "--do", "click 45 10", "--do", "click 5 10"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// Lines come in click order, so the file address is printed before the page address.
	EXPECT_EQ(run.m_Output, "open: file:///nowhere\nopen: https://example.invalid/a b\n");
}
