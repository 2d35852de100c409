// bandora-host run as a user runs it: its command line, its files and what it prints.

#include "Support/TempFolder.h"
#include "Tools/Host/CommandLine.h"
#include "Tools/Host/EditorScript.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using HostTest::ReadWave;
using HostTest::Lines;
using HostTest::RunHost;
using HostTest::SHostRun;
using HostTest::SWave;
using HostTest::WriteWave;
using PellixTest::CTempFolder;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

namespace
{

// The files of a folder, without the child's home folder and captured streams (names starting with '#').
std::set<std::string> ListFolder(const std::string& path)
{
	std::set<std::string> names;
	// A folder that cannot be opened yields an empty set.
	if (DIR* folder = opendir(path.c_str()))
	{
		while (const dirent* entry = readdir(folder))
		{
			const std::string name = entry->d_name;
			if (name != "." && name != ".." && name[0] != '#')
				names.insert(name);
		}
		closedir(folder);
	}
	return names;
}

// Every refusal has the same shape: exit code 2, exactly one newline on the error stream, the line
// starting with the program's prefix, and nothing on the standard output.
void ExpectRefused(const SHostRun& run)
{
	EXPECT_EQ(run.m_ExitCode, 2) << run.m_Errors;
	EXPECT_THAT(run.m_Errors, StartsWith("bandora-host: "));
	// Counting newlines rather than lines also catches a message that carries a line break of its
	// own.
	EXPECT_EQ(std::count(run.m_Errors.begin(), run.m_Errors.end(), '\n'), 1) << run.m_Errors;
	EXPECT_EQ(run.m_Output, "");
}

// Options go after the two files; for example, Render("in.wav", "out.wav", {"--block", "64"})
// gives render in.wav out.wav --block 64.
std::vector<std::string> Render(const std::string& input, const std::string& output,
                                std::vector<std::string> options = {})
{
	std::vector<std::string> arguments{"render", input, output};
	arguments.insert(arguments.end(), options.begin(), options.end());
	return arguments;
}

// Root mean square of one channel over [first, last) frames.
double Rms(const SWave& wave, int channel, size_t first, size_t last)
{
	// Squares are summed in double precision. An empty range divides 0 by 0 and gives NaN.
	double sum = 0.0;
	for (size_t n = first; n < last; ++n)
		sum += static_cast<double>(wave.At(n, channel)) * wave.At(n, channel);
	return std::sqrt(sum / static_cast<double>(last - first));
}

// One row of the info listing, for either an input or an output parameter. Fields stay zero or
// empty when the row does not fill them.
struct SParameterRow
{
	unsigned m_Id = 0;
	std::string m_Name;
	std::string m_Unit;
	double m_Min = 0.0;
	double m_Max = 0.0;
	double m_Default = 0.0;
};

// m_Other keeps every unindented line in order, both section headers and lines such as Latency and
// Tail.
struct SInfo
{
	std::vector<SParameterRow> m_Parameters;
	std::vector<SParameterRow> m_Outputs;
	std::vector<std::string> m_Presets;
	std::vector<std::string> m_Other;
};

// Reads the sections of "info": rows are "  <id>  <name>  <unit>  <min>  <max>  <default>" under a
// header line whose words start the name and unit columns (a unit may be empty), presets
// "  <number>  <name>".
SInfo ParseInfo(const std::string& text)
{
	SInfo info;
	std::string section;
	size_t nameColumn = 0;
	size_t unitColumn = 0;
	for (const std::string& line : Lines(text))
	{
		// An empty or unindented line names the section that the indented rows after it belong to.
		if (line.empty() || line[0] != ' ')
		{
			section = line;
			info.m_Other.push_back(line);
			continue;
		}
		std::istringstream words(line);
		std::vector<std::string> parts;
		std::string word;
		while (words >> word)
			parts.push_back(word);
		if (parts.empty())
			continue;
		// In the column header, the offsets of the words name and unit mark where those columns
		// start in every row. That lets names with spaces be cut out.
		if (parts[0] == "id")
		{
			nameColumn = line.find("name");
			unitColumn = line.find("unit");
			continue;
		}
		if (section == "Factory presets:")
		{
			// The preset name is everything from the second word on, searched for after the first
			// word, so a name that repeats the number is not cut early. "  3  Vocal Presence"
			// gives "Vocal Presence".
			info.m_Presets.push_back(line.substr(line.find(parts[1], line.find(parts[0]) + parts[0].size())));
			continue;
		}
		// Skips rows with fewer than five words, rows seen before any header has set the unit
		// column, and rows too short to reach that column.
		if (parts.size() < 5 || unitColumn == 0 || line.size() <= unitColumn)
			continue;
		// Drops trailing blanks. An all-blank field becomes empty, because npos + 1 wraps to 0 and
		// the whole string is erased.
		const auto trimmed = [](std::string field)
		{
			field.erase(field.find_last_not_of(' ') + 1);
			return field;
		};
		SParameterRow row;
		// The numbers are read from the end of the row, so names with spaces do not shift them.
		// stoul and stod throw on a malformed number, which fails the test.
		row.m_Id = static_cast<unsigned>(std::stoul(parts[0]));
		row.m_Default = std::stod(parts[parts.size() - 1]);
		row.m_Max = std::stod(parts[parts.size() - 2]);
		row.m_Min = std::stod(parts[parts.size() - 3]);
		// The name lies between the name and unit columns, padded with blanks that are trimmed.
		row.m_Name = trimmed(line.substr(nameColumn, unitColumn - nameColumn));
		const std::string afterName = line.substr(unitColumn);
		// A blank at the unit column means no unit. Otherwise the unit is the word starting there,
		// such as "Off/On", so a unit cannot hold spaces.
		row.m_Unit = afterName[0] == ' ' ? std::string() : afterName.substr(0, afterName.find(' '));
		(section == "Output parameters:" ? info.m_Outputs : info.m_Parameters).push_back(row);
	}
	return info;
}

// Writes value over bytes at to at + 3, least significant byte first, as RIFF headers store sizes.
// The string must already be that long, because operator[] does not grow it.
void SetLittle32(std::string& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Each test gets a fresh temporary folder; the host runs there, and Path names files inside it.
class BandoraHost : public testing::Test
{
protected:
	std::string Path(const std::string& name) const { return m_Folder.PathOf(name); }

	CTempFolder m_Folder;
};

} // namespace

// Every case must be refused with one line and exit code 2, and must leave the folder as it was,
// with no output, temporary or state file.
TEST_F(BandoraHost, BadArgumentsAndFilesAreRefusedWithOneLineAndNothingWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	WriteWave(Path("three.wav"), HostTest::MakeSine(44100, 3, 0.05, 440.0, 0.5));
	m_Folder.WriteFile("notes.txt", "not audio\n");
	m_Folder.WriteFile("empty.state", "");
	m_Folder.WriteFile("truncated.state", "<?xml version=\"1.0\" ?><Preset><version>2</version><progN");
	m_Folder.WriteFile("other.state", "<?xml version=\"1.0\" ?><Presets><PresetCount>0</PresetCount></Presets>");
	// The explicit length keeps the NUL and the bytes after it, where the C-string constructor
	// would stop.
	m_Folder.WriteFile("nul.state", std::string("<Preset><version>2</version>\0</Preset>", 37));
	std::string noise(4096, '\0');
	// A fixed seed gives the same noise on every run.
	std::mt19937 generator(7);
	for (char& c : noise)
		c = static_cast<char>(generator());
	m_Folder.WriteFile("random.state", noise);
	// 4 MB whose markup would cost a parse hundreds of megabytes.
	std::string huge = "<Preset>";
	for (int i = 0; i < 1000000; ++i)
		huge += "<a/>";
	m_Folder.WriteFile("huge.state", huge + "</Preset>");

	// A folder with an audio file's name, used both as an output and as a state to read.
	ASSERT_EQ(mkdir(Path("folder.wav").c_str(), 0755), 0);
	// A header whose rate is 0.
	std::string zeroRate = CTempFolder::ReadFile(Path("in.wav"));
	SetLittle32(zeroRate, 24, 0);
	m_Folder.WriteFile("zero.wav", zeroRate);
	// An MP3 stream cut in the middle: its decoder has its own say about it, which is not the host's.
	SWave mp3 = HostTest::MakeSine(44100, 2, 1.0, 440.0, 0.5);
	mp3.m_Format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
	WriteWave(Path("whole.mp3"), mp3);
	const std::string whole = CTempFolder::ReadFile(Path("whole.mp3"));
	ASSERT_GT(whole.size(), 1000u);
	// Half of a valid MP3, so the decoder itself reports where the stream ends.
	m_Folder.WriteFile("cut.mp3", whole.substr(0, whole.size() / 2));
	// Only the cut copy remains, so the folder holds just the prepared files.
	ASSERT_EQ(unlink(Path("whole.mp3").c_str()), 0);
	// Snapshot compared after every case; any file the host left behind would show as a
	// difference.
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());

	// m_Says defaults to empty, which HasSubstr always matches, so cases without a message check
	// only the shape of the refusal.
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
		// What the one line says, where the case is about the message.
		const char* m_Says = "";
	};
	const SCase cases[] = {
	    {"--version with an argument", {"--version", "extra"}, "--version takes no arguments"},
	    {"render with three files", {"render", "in.wav", "out.wav", "more.wav"},
	     "render takes one input and one output file, not 3: \"more.wav\" is one too many"},
	    {"an output named only .wav", Render("in.wav", ".wav"), "the output \".wav\" has no name before .wav"},
	    {"a folder as the output", Render("in.wav", "folder.wav"), "cannot write \"folder.wav\": it is a folder"},
	    {"an input whose rate is 0", Render("zero.wav", "out.wav"),
	     "cannot read \"zero.wav\": its header gives an invalid sample rate"},
	    {"an MP3 stream cut short", Render("cut.mp3", "out.wav"), "\"cut.mp3\" is damaged: it ends after "},
	    {"an unknown preset", Render("in.wav", "out.wav", {"--preset", "Loud"}),
	     "unknown factory preset \"Loud\" (bandora-host info lists them)"},
	    {"a missing state", Render("in.wav", "out.wav", {"--state-in", "missing.state"}),
	     "cannot read the state \"missing.state\": No such file or directory"},
	    {"a folder as the state", Render("in.wav", "out.wav", {"--state-in", "folder.wav"}),
	     "cannot read the state \"folder.wav\": it is a folder"},
	    {"a missing script", {"editor", "--script", "missing.txt"},
	     "cannot read the script \"missing.txt\": No such file or directory"},
	    {"a switch between its steps", Render("in.wav", "out.wav", {"--set", "Band 1 Active (M)=0.5"}),
	     "bad --set \"Band 1 Active (M)=0.5\": expected Off, On, 0 or 1 as the value of the switch "
	     "\"Band 1 Active (M)\""},
	    {"a switch past its steps", Render("in.wav", "out.wav", {"--set", "Low Cut (S)=2"}),
	     "expected Shelf, Cut, 0 or 1 as the value of the switch \"Low Cut (S)\""},
	    {"a hexadecimal value", Render("in.wav", "out.wav", {"--set", "Freq 1 (M)=0x3e8"}),
	     "expected a decimal number as the value of \"Freq 1 (M)\""},
	    {"a hexadecimal ramp", Render("in.wav", "out.wav", {"--ramp", "Gain 1 (M)=0x1:2"}), "bad --ramp"},
	    {"a switch ramped to between its steps", Render("in.wav", "out.wav", {"--ramp", "Limiter=0:0.5"}),
	     "bad --ramp \"Limiter=0:0.5\": expected Off, On, 0 or 1 as the value of the switch \"Limiter\""},
	    {"a switch ramped to no label of its own", Render("in.wav", "out.wav", {"--ramp", "Limiter=Off:Loud"}),
	     "bad --ramp \"Limiter=Off:Loud\": expected Off, On, 0 or 1"},
	    {"a value just past the top", Render("in.wav", "out.wav", {"--set", "Freq 1 (M)=20000.001"}),
	     "bad --set \"Freq 1 (M)=20000.001\": 20000.001 is out of the range 20 to 20000"},
	    {"a ramp just past the top", Render("in.wav", "out.wav", {"--ramp", "Freq 1 (M)=20:20000.001"}),
	     "bad --ramp \"Freq 1 (M)=20:20000.001\": 20000.001 is out of the range 20 to 20000"},
	    {"a gain far past any float", Render("in.wav", "out.wav", {"--set", "Gain 1 (M)=1e308"}),
	     "bad --set \"Gain 1 (M)=1e308\": 1e308 is out of the range -40 to 40"},
	    {"a ramp from past any double", Render("in.wav", "out.wav", {"--ramp", "Gain 1 (M)=-1e999:0"}),
	     "-1e999 is out of the range -40 to 40"},
	    {"a ramp without its start", Render("in.wav", "out.wav", {"--ramp", "Gain 1 (M)=:3"}),
	     "expected NAME=FROM:TO with two numbers, or two of a switch's labels"},
	    {"an unknown command", {"play", "in.wav"}},
	    {"info with an argument", {"info", "in.wav"}},
	    {"render without an output", {"render", "in.wav"}},
	    {"render with three files", {"render", "in.wav", "out.wav", "more.wav"}},
	    {"a missing input", Render("missing.wav", "out.wav")},
	    {"an input that is not audio", Render("notes.txt", "out.wav")},
	    {"an input with three channels", Render("three.wav", "out.wav")},
	    {"an unknown option", Render("in.wav", "out.wav", {"--gain", "3"})},
	    {"an option without its value", Render("in.wav", "out.wav", {"--set"})},
	    {"a setting without a value", Render("in.wav", "out.wav", {"--set", "Pre (M)"})},
	    {"a value that is not a number", Render("in.wav", "out.wav", {"--set", "Pre (M)=nan"})},
	    {"a value with a decimal comma", Render("in.wav", "out.wav", {"--set", "Pre (M)=1,5"})},
	    {"a value with trailing text", Render("in.wav", "out.wav", {"--set", "Pre (M)=3dB"})},
	    {"an infinite value", Render("in.wav", "out.wav", {"--set", "Pre (M)=1e999"})},
	    {"a ramp without its end", Render("in.wav", "out.wav", {"--ramp", "Pre (M)=0"})},
	    {"a block of no frames", Render("in.wav", "out.wav", {"--block", "0"})},
	    {"a block above the largest", Render("in.wav", "out.wav", {"--block", "65537"})},
	    {"a negative block", Render("in.wav", "out.wav", {"--block", "-5"})},
	    {"a block given twice", Render("in.wav", "out.wav", {"--block", "64", "--block", "64"})},
	    {"a missing state", Render("in.wav", "out.wav", {"--state-in", "missing.state"})},
	    {"an empty state", Render("in.wav", "out.wav", {"--state-in", "empty.state"})},
	    {"a truncated state", Render("in.wav", "out.wav", {"--state-in", "truncated.state"})},
	    {"a random state", Render("in.wav", "out.wav", {"--state-in", "random.state"})},
	    {"a state holding a NUL", Render("in.wav", "out.wav", {"--state-in", "nul.state"})},
	    {"a document that is no state", Render("in.wav", "out.wav", {"--state-in", "other.state"})},
	    {"a state of a million empty elements", Render("in.wav", "out.wav", {"--state-in", "huge.state"})},
	    {"an output that is not WAV", Render("in.wav", "out.ogg")},
	    {"an output without an extension", Render("in.wav", "out")},
	};
	// All cases share one folder. Because each is refused, none of them changes what the next one
	// sees.
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Says));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
	}
}

// BANDORA_PLUGIN names a library that is not there. Both info and render must then fail with exit
// code 1, which marks a failure of the system rather than the exit code 2 of bad input, and
// out.wav must not appear.
TEST_F(BandoraHost, AMissingPluginIsAFailureOfTheSystemNotOfTheInput)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	for (const auto& arguments : {std::vector<std::string>{"info"}, Render("in.wav", "out.wav")})
	{
		const SHostRun run = RunHost(arguments, m_Folder.GetPath(), {"BANDORA_PLUGIN=" + Path("none.so")});
		EXPECT_EQ(run.m_ExitCode, 1);
		// One line ending in a newline, naming the library and followed by the loader's reason.
		EXPECT_THAT(run.m_Errors, MatchesRegex("bandora-host: cannot load the plug-in \"[^\"]*none\\.so\": [^\n]*\n"));
		EXPECT_FALSE(ListFolder(m_Folder.GetPath()).count("out.wav"));
	}
}

// Runs info with the default plug-in and parses the listing with ParseInfo.
TEST_F(BandoraHost, InfoListsBypassTheParametersTheOutputsAndThePresets)
{
	const SHostRun run = RunHost({"info"}, m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const SInfo info = ParseInfo(run.m_Output);

	// There are 67 input parameters, and the first is Bypass, a switch from 0 to 1.
	ASSERT_EQ(info.m_Parameters.size(), 67u) << run.m_Output;
	EXPECT_EQ(info.m_Parameters[0].m_Name, "Bypass");
	EXPECT_EQ(info.m_Parameters[0].m_Min, 0.0);
	EXPECT_EQ(info.m_Parameters[0].m_Max, 1.0);
	EXPECT_EQ(info.m_Parameters[0].m_Default, 0.0);
	std::set<std::string> names;
	for (size_t i = 0; i < info.m_Parameters.size(); ++i)
	{
		const SParameterRow& row = info.m_Parameters[i];
		SCOPED_TRACE(row.m_Name);
		// Ids follow the row order from 0 to 66, and each default lies within its range.
		EXPECT_EQ(row.m_Id, i);
		EXPECT_LE(row.m_Min, row.m_Default);
		EXPECT_LE(row.m_Default, row.m_Max);
		names.insert(row.m_Name);
	}
	// A duplicate name would collapse in the set and leave it smaller than the row count.
	EXPECT_EQ(names.size(), info.m_Parameters.size()) << "names must tell the parameters apart";
	EXPECT_TRUE(names.count("Gain 1 (M)"));
	EXPECT_TRUE(names.count("Pre (S)"));

	ASSERT_FALSE(info.m_Outputs.empty());
	for (size_t j = 0; j < info.m_Outputs.size(); ++j)
	{
		// Output parameters continue the ids from 67 on and carry the OUT: prefix.
		EXPECT_EQ(info.m_Outputs[j].m_Id, 67 + j);
		EXPECT_THAT(info.m_Outputs[j].m_Name, StartsWith("OUT:"));
	}
	// Units and switch labels as the plug-in describes them.
	std::map<std::string, std::string> units;
	for (const SParameterRow& row : info.m_Parameters)
		units[row.m_Name] = row.m_Unit;
	for (const SParameterRow& row : info.m_Outputs)
		units[row.m_Name] = row.m_Unit;
	const std::pair<const char*, const char*> expectedUnits[] = {
	    {"Bypass", "Off/On"}, {"Gain 1 (M)", "dB"},        {"Freq 1 (M)", "Hz"},   {"Bandwidth 1 (S)", "Oct"},
	    {"Non Linear", "%"},  {"Low Cut (S)", "Shelf/Cut"}, {"Limiter", "Off/On"}, {"OUT:Peak (M)", "dB"},
	    // A trigger has no unit.
	    {"Clip Reset", ""}};
	for (const auto& expected : expectedUnits)
		EXPECT_EQ(units[expected.first], expected.second) << expected.first;

	// Preset names are parsed whole, so "Flat" must appear as a complete name.
	EXPECT_THAT(info.m_Presets, testing::Contains("Flat"));
	// Times to the millisecond, as a person reads them.
	EXPECT_THAT(info.m_Other, testing::Contains(MatchesRegex("Latency: [0-9]+(\\.[0-9]{1,3})? s at 48000 Hz")));
	EXPECT_THAT(info.m_Other, testing::Contains(MatchesRegex("Tail: [0-9]+(\\.[0-9]{1,3})? s at 48000 Hz")));
}

// Renders with every setting at its default, then checks the written format, channel count, rate
// and length, and that the signal passes through.
TEST_F(BandoraHost, RenderWritesStereoFloatWavesAtTheInputRateAndPrintsTheOutputs)
{
	struct SCase
	{
		const char* m_What;
		int m_SampleRate;
		int m_Channels;
		int m_Format;
		const char* m_Block;
	};
	// 16-bit mono (fed to both channels) and float stereo, a block that does not divide the length.
	const SCase cases[] = {{"16-bit mono at 44100 Hz", 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "512"},
	                       {"float stereo at 96000 Hz", 96000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "137"}};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		SWave input = HostTest::MakeSine(entry.m_SampleRate, entry.m_Channels, 0.2, 440.0, 0.5);
		input.m_Format = entry.m_Format;
		WriteWave(Path("in.wav"), input);
		// Read back, so the comparison uses the samples the file actually holds after 16-bit
		// quantisation, not the ideal sine.
		const SWave written = ReadWave(Path("in.wav"));

		const SHostRun run = RunHost(Render("in.wav", "out.wav", {"--block", entry.m_Block}), m_Folder.GetPath());
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		// A successful render writes nothing to the error stream.
		EXPECT_EQ(run.m_Errors, "");
		const std::vector<std::string> lines = Lines(run.m_Output);
		ASSERT_FALSE(lines.empty());
		for (const std::string& line : lines)
			EXPECT_THAT(line, MatchesRegex("OUT:.+ = (-?[0-9]+\\.[0-9][0-9]|-inf)"));

		// The plain IEEE float format (its header is checked in the test process).
		const SWave output = ReadWave(Path("out.wav"));
		EXPECT_EQ(output.m_Format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
		EXPECT_EQ(output.m_Channels, 2);
		EXPECT_EQ(output.m_SampleRate, entry.m_SampleRate);
		// The frame counts match, so no frames are added for latency or a tail.
		ASSERT_EQ(output.GetFrames(), written.GetFrames());
		// Every setting is at its default: the equalizer passes the signal through once its stages have
		// faded in after the initialisation (about 60 ms).
		double largest = 0.0;
		// Starts at 0.1 s, past the fade-in, so only the settled signal is compared.
		for (size_t n = static_cast<size_t>(0.1 * entry.m_SampleRate); n < output.GetFrames(); ++n)
		{
			for (int c = 0; c < 2; ++c)
			{
				// A mono input is compared against both output channels, since it feeds both
				// alike.
				const float in = written.At(n, entry.m_Channels == 1 ? 0 : c);
				largest = std::max(largest, std::fabs(static_cast<double>(output.At(n, c)) - in));
			}
		}
		EXPECT_LT(largest, 1e-4);
	}
}

// Sets Pre (M) to -6 dB by name and by id, checks that the two files match and measure -6 dB, then
// ramps the value from 0 to -12 dB over the file.
TEST_F(BandoraHost, SettingsByNameOrByIdAndRampsChangeTheSoundAsAsked)
{
	const int rate = 48000;
	WriteWave(Path("in.wav"), HostTest::MakeSine(rate, 1, 0.5, 1000.0, 0.5));
	// The id of Pre (M) is taken from info, not written in, so both forms name the same parameter.
	const SInfo info = ParseInfo(RunHost({"info"}, m_Folder.GetPath()).m_Output);
	const auto pre = std::find_if(info.m_Parameters.begin(), info.m_Parameters.end(),
	                              [](const SParameterRow& row) { return row.m_Name == "Pre (M)"; });
	ASSERT_NE(pre, info.m_Parameters.end());

	ASSERT_EQ(RunHost(Render("in.wav", "name.wav", {"--set", "Pre (M)=-6"}), m_Folder.GetPath()).m_ExitCode, 0);
	ASSERT_EQ(RunHost(Render("in.wav", "id.wav", {"--set", std::to_string(pre->m_Id) + "=-6"}), m_Folder.GetPath())
	              .m_ExitCode,
	          0);
	const SWave byName = ReadWave(Path("name.wav"));
	EXPECT_EQ(byName.m_Samples, ReadWave(Path("id.wav")).m_Samples);
	const SWave input = ReadWave(Path("in.wav"));
	const size_t frames = input.GetFrames();
	// A mono input is all mid: "Pre (M)" at -6 dB scales both channels.
	EXPECT_NEAR(20.0 * std::log10(Rms(byName, 0, frames / 2, frames) / Rms(input, 0, frames / 2, frames)), -6.0, 0.05);
	EXPECT_NEAR(20.0 * std::log10(Rms(byName, 1, frames / 2, frames) / Rms(input, 0, frames / 2, frames)), -6.0, 0.05);

	// A ramp in dB over the file: the gain of each stretch follows the straight line.
	const SHostRun ramp = RunHost(Render("in.wav", "ramp.wav", {"--ramp", "Pre (M)=0:-12"}), m_Folder.GetPath());
	ASSERT_EQ(ramp.m_ExitCode, 0) << ramp.m_Errors;
	const SWave ramped = ReadWave(Path("ramp.wav"));
	// Ten equal stretches, each measured against the ramp's value at its middle. Stretch k expects
	// -12 × (k + 0.5) / 10, from -0.6 dB for k = 0 to -11.4 dB for k = 9, within 0.3 dB.
	const size_t stretch = frames / 10;
	for (size_t k = 0; k < 10; ++k)
	{
		SCOPED_TRACE(k);
		const size_t first = k * stretch;
		const double gain = 20.0 * std::log10(Rms(ramped, 0, first, first + stretch) / Rms(input, 0, first, first + stretch));
		EXPECT_NEAR(gain, -12.0 * (k + 0.5) / 10.0, 0.3);
	}
}

// These names, ids and values pass the command-line parse but are refused once the plug-in is
// asked. They too must leave the folder unchanged.
TEST_F(BandoraHost, ParametersThePluginRefusesAreBadInputAndNothingIsWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
	};
	// Some cases also ask for a state file, so a refusal must block the state as well as the
	// audio. 67 is the first output parameter's id, and "." is the current folder.
	const SCase cases[] = {
	    {"an unknown name", Render("in.wav", "out.wav", {"--set", "Gain 9 (M)=1", "--state-out", "s.state"})},
	    {"an unknown id", Render("in.wav", "out.wav", {"--set", "4000=1"})},
	    {"a value above the range", Render("in.wav", "out.wav", {"--set", "Pre (M)=41"})},
	    {"a ramp leaving the range", Render("in.wav", "out.wav", {"--ramp", "Pre (M)=0:-41"})},
	    {"an output parameter", Render("in.wav", "out.wav", {"--set", "67=0"})},
	    {"an unknown preset", Render("in.wav", "out.wav", {"--preset", "Loud", "--state-out", "s.state"})},
	    {"an output that is a folder", Render("in.wav", ".")},
	    {"a state output that is a folder", Render("in.wav", "out.wav", {"--state-out", "."})},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		ExpectRefused(RunHost(entry.m_Arguments, m_Folder.GetPath()));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
	}
}

// Renders with a preset and one changed setting, saves the state, then renders again from that
// state. The audio, the printed outputs and the state saved again must all match the first run
// exactly.
TEST_F(BandoraHost, SavedStateRestoresTheSameSoundAndSavesTheSameState)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.2, 3000.0, 0.4));
	const SHostRun first = RunHost(Render("in.wav", "first.wav",
	                                      {"--preset", "Vocal Presence", "--set", "Gain 1 (S)=5", "--state-out",
	                                       "saved.state"}),
	                               m_Folder.GetPath());
	ASSERT_EQ(first.m_ExitCode, 0) << first.m_Errors;
	const std::string saved = CTempFolder::ReadFile(Path("saved.state"));
	EXPECT_THAT(saved, HasSubstr("<Preset>"));
	// The saved state records the preset's name.
	EXPECT_THAT(saved, HasSubstr("<progName>Vocal Presence</progName>"));

	const SHostRun second = RunHost(Render("in.wav", "second.wav", {"--state-in", "saved.state", "--state-out",
	                                                                "resaved.state"}),
	                                m_Folder.GetPath());
	ASSERT_EQ(second.m_ExitCode, 0) << second.m_Errors;
	const SWave firstOutput = ReadWave(Path("first.wav"));
	EXPECT_EQ(firstOutput.m_Samples, ReadWave(Path("second.wav")).m_Samples);
	EXPECT_EQ(first.m_Output, second.m_Output);
	EXPECT_EQ(CTempFolder::ReadFile(Path("resaved.state")), saved);

	// The preset and the setting did change the sound.
	const SWave input = ReadWave(Path("in.wav"));
	// The output must not be empty, or the loop below would compare nothing.
	EXPECT_NE(firstOutput.m_Samples.size(), 0u);
	double difference = 0.0;
	// Compares up to the shorter of the two sample lists; a difference above 0.01 somewhere shows
	// that the settings took effect.
	for (size_t i = 0; i < firstOutput.m_Samples.size() && i < input.m_Samples.size(); ++i)
		difference = std::max(difference, std::fabs(static_cast<double>(firstOutput.m_Samples[i]) - input.m_Samples[i]));
	EXPECT_GT(difference, 0.01);
}

// Run without arguments, the host writes an input, its processed output and a picture of the
// editor into bandora-demo. It prints the gains it measures and warns once about the damaged
// preferences.
TEST_F(BandoraHost, WithoutArgumentsTheDemoWritesItsFilesAndReportsGainChanges)
{
	// Damaged preferences of its own, which each instance it makes meets.
	const std::string preferences = "bandora-demo/config/Norvane/RuridezaBandora/";
	// mkdir makes one level at a time, so each parent is made first.
	for (const std::string& folder : {std::string("bandora-demo"), std::string("bandora-demo/config"),
	                                  std::string("bandora-demo/config/Norvane"), preferences})
		ASSERT_EQ(mkdir(Path(folder).c_str(), 0755), 0);
	m_Folder.WriteFile(preferences + "global.pref", "damaged");
	const SHostRun run = RunHost({}, m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// The only line on the error stream is the warning about the damaged preferences file, and the
	// run still succeeds.
	EXPECT_EQ(Lines(run.m_Errors).size(), 1u) << run.m_Errors;
	EXPECT_THAT(run.m_Errors, StartsWith("bandora-host: warning: the global settings file \"" +
	                                     Path(preferences + "global.pref") + "\" is damaged"));
	// The files are said to be written only once they are, at the very end.
	const std::vector<std::string> lines = Lines(run.m_Output);
	ASSERT_FALSE(lines.empty());
	// The single Wrote line is the last line of the standard output.
	EXPECT_EQ(lines.back(),
	          "Wrote bandora-demo/input.wav, bandora-demo/output.wav and bandora-demo/editor.png");
	EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
	                        [](const std::string& line) { return line.rfind("Wrote", 0) == 0; }),
	          1);
	const SWave input = ReadWave(Path("bandora-demo/input.wav"));
	const SWave output = ReadWave(Path("bandora-demo/output.wav"));
	// Five seconds of stereo at 48000 Hz.
	EXPECT_EQ(input.m_SampleRate, 48000);
	EXPECT_EQ(input.m_Channels, 2);
	EXPECT_EQ(input.GetFrames(), 5u * 48000u);
	EXPECT_EQ(output.m_SampleRate, 48000);
	EXPECT_EQ(output.GetFrames(), input.GetFrames());

	std::map<double, double> gains;
	std::map<std::string, double> sideGains;
	for (const std::string& line : Lines(run.m_Output))
	{
		double frequency = 0.0;
		double gain = 0.0;
		char where[16] = {};
		// A line of the form " <frequency> Hz: <gain> dB" fills gains. A line with a word before
		// the frequency fails the first pattern at that word and fills sideGains under it; %15s
		// fits where's 16 bytes.
		if (std::sscanf(line.c_str(), " %lf Hz: %lf dB", &frequency, &gain) == 2)
			gains[frequency] = gain;
		else if (std::sscanf(line.c_str(), " %15s %lf Hz: %lf dB", where, &frequency, &gain) == 3)
			sideGains[where] = gain;
	}
	// It lifts the side's highs by 4 dB and leaves its lows.
	ASSERT_TRUE(sideGains.count("below") && sideGains.count("above")) << run.m_Output;
	// The side's gain stays within 0.5 dB of 0 dB below and of +4 dB above.
	EXPECT_NEAR(sideGains["below"], 0.0, 0.5);
	EXPECT_NEAR(sideGains["above"], 4.0, 0.5);
	EXPECT_THAT(run.m_Output, HasSubstr("OUT:"));
	// The demonstration cuts the mid's lows by 6 dB and lifts 1 kHz by 6 dB.
	ASSERT_TRUE(gains.count(40.0) && gains.count(1000.0) && gains.count(5000.0)) << run.m_Output;
	EXPECT_NEAR(gains[40.0], -6.0, 1.0);
	EXPECT_NEAR(gains[1000.0], 6.0, 1.0);
	// 5000 Hz is expected unchanged, within 1 dB.
	EXPECT_NEAR(gains[5000.0], 0.0, 1.0);

	// Then the editor of the same settings after the whole signal, as a picture that libpng reads.
	EXPECT_THAT(run.m_Output, HasSubstr("Picture for bandora-demo/editor.png: 1000 x 640 pixels"));
	// Uses the libpng simplified API: begin reads the header, the format is then set to RGBA, a
	// buffer of PNG_IMAGE_SIZE bytes receives the pixels, and finish decodes them. A row stride of
	// 0 lets libpng compute the stride.
	png_image picture{};
	picture.version = PNG_IMAGE_VERSION;
	ASSERT_TRUE(png_image_begin_read_from_file(&picture, Path("bandora-demo/editor.png").c_str()));
	picture.format = PNG_FORMAT_RGBA;
	std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(picture));
	EXPECT_TRUE(png_image_finish_read(&picture, nullptr, pixels.data(), 0, nullptr));
	EXPECT_EQ(picture.width, 1000u);
	EXPECT_EQ(picture.height, 640u);
	// Its preferences stayed in the demonstration's folder: the damaged ones aside, the editor's new ones.
	EXPECT_EQ(CTempFolder::ReadFile(Path(preferences + "global.pref.damaged")), "damaged");
	EXPECT_THAT(CTempFolder::ReadFile(Path(preferences + "global.pref")), HasSubstr("<GlobalSettings>"));
}

namespace
{

// lstat does not follow the link, so this looks at the link itself.
bool IsLink(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// stat follows links. A missing path gives mode 0, which no S_IS test accepts.
mode_t ModeOf(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The OUT: lines of a render as name -> value text.
std::map<std::string, std::string> OutputLines(const std::string& text)
{
	std::map<std::string, std::string> values;
	for (const std::string& line : Lines(text))
	{
		const size_t equals = line.find(" = ");
		// Only lines that start with OUT: and contain " = " are kept. "OUT:Peak (M) = -6.02" maps
		// "OUT:Peak (M)" to "-6.02", and a repeated name keeps its last value.
		if (line.rfind("OUT:", 0) == 0 && equals != std::string::npos)
			values[line.substr(0, equals)] = line.substr(equals + 3);
	}
	return values;
}

} // namespace

// The demonstration prints a mid gain for each frequency. Each figure is checked by rendering one
// second of sine at that frequency, with the settings the demonstration printed, and measuring the
// gain.
TEST_F(BandoraHost, TheDemonstrationsMidFiguresAreTheGainsALongSineShowsAtEachFrequency)
{
	const SHostRun run = RunHost({}, m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	std::map<double, std::string> figures;
	std::vector<std::string> settings;
	bool inSettings = false;
	// Lines like " 1000 Hz: +6.0 dB" give a figure, kept as text with its sign. After a line
	// starting "Rendering ", each two-space-indented "NAME = VALUE" line is kept as "NAME=VALUE",
	// the form --set takes. The first line that is not such a setting ends the list.
	for (const std::string& line : Lines(run.m_Output))
	{
		double frequency = 0.0;
		char figure[16] = {};
		if (std::sscanf(line.c_str(), " %lf Hz: %15s dB", &frequency, figure) == 2)
			figures[frequency] = figure;
		// "Rendering ... with:" then one "  NAME = VALUE" line per setting.
		if (inSettings && line.rfind("  ", 0) == 0 && line.find(" = ") != std::string::npos)
			settings.push_back(line.substr(2, line.find(" = ") - 2) + "=" + line.substr(line.find(" = ") + 3));
		else
			inSettings = line.rfind("Rendering ", 0) == 0;
	}
	// Five frequencies, each printed once.
	ASSERT_EQ(figures.size(), 5u) << run.m_Output;
	ASSERT_FALSE(settings.empty()) << run.m_Output;
	// The peak band's centre and its skirt two octaves above, to the tenth of a decibel.
	EXPECT_EQ(figures[1000.0], "+6.0");
	EXPECT_EQ(figures[5000.0], "+0.2");

	// Each figure against a second of sine at its frequency, the five in a row rendered with the same
	// settings, measured on the mid signal over the second half of each.
	SWave sines;
	// std::map walks the frequencies in ascending order, and measuring uses the same order, so
	// each second of the file lines up with its figure.
	for (const auto& entry : figures)
	{
		const SWave sine = HostTest::MakeSine(48000, 2, 1.0, entry.first, 0.25);
		sines.m_Samples.insert(sines.m_Samples.end(), sine.m_Samples.begin(), sine.m_Samples.end());
	}
	sines.m_SampleRate = 48000;
	sines.m_Channels = 2;
	sines.m_Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	WriteWave(Path("sines.wav"), sines);
	// Every printed setting is passed back as --set NAME=VALUE.
	std::vector<std::string> options;
	for (const std::string& setting : settings)
	{
		options.push_back("--set");
		options.push_back(setting);
	}
	const SHostRun render = RunHost(Render("sines.wav", "sines-out.wav", options), m_Folder.GetPath());
	ASSERT_EQ(render.m_ExitCode, 0) << render.m_Errors;
	const SWave in = ReadWave(Path("sines.wav"));
	const SWave out = ReadWave(Path("sines-out.wav"));
	ASSERT_EQ(in.GetFrames(), 5u * 48000u);
	ASSERT_EQ(out.GetFrames(), in.GetFrames());
	size_t start = 0;
	for (const auto& entry : figures)
	{
		SCOPED_TRACE(entry.first);
		double before = 0.0;
		double after = 0.0;
		// Uses the second half of each second, frames start + 24000 to start + 48000, past any
		// settling.
		for (size_t n = start + 24000; n < start + 48000; ++n)
		{
			// Mid is the mean of left and right. The reference power uses the input's left
			// channel, since both input channels hold the same sine.
			const double mid = 0.5 * (static_cast<double>(out.At(n, 0)) + out.At(n, 1));
			before += static_cast<double>(in.At(n, 0)) * in.At(n, 0);
			after += mid * mid;
		}
		// Power ratio in dB. The 0.0501 tolerance is half of the figures' tenth of a decibel plus
		// a little, so each figure must be the measured gain rounded.
		EXPECT_NEAR(std::stod(entry.second), 10.0 * std::log10(after / before), 0.0501) << entry.second;
		start += 48000;
	}
}

// Each case puts one obstacle among the demonstration's three targets. The host must refuse before
// replacing any target, so the user's input file, its mode and the linked file all keep their
// contents.
TEST_F(BandoraHost, TheDemonstrationChecksEveryTargetBeforeItReplacesAny)
{
	struct SCase
	{
		const char* m_What;
		std::function<void(const std::string&)> m_Block;
		const char* m_Message;
	};
	const SCase cases[] = {
	    {"a folder at the third target", [](const std::string& demo) { EXPECT_EQ(mkdir((demo + "/editor.png").c_str(), 0755), 0); },
	     "cannot write \"bandora-demo/editor.png\": it is a folder"},
	    {"a FIFO at the third target", [](const std::string& demo) { EXPECT_EQ(mkfifo((demo + "/editor.png").c_str(), 0644), 0); },
	     "cannot write \"bandora-demo/editor.png\": it is not a regular file"},
	    {"a write-protected first target", [](const std::string& demo) { EXPECT_EQ(chmod((demo + "/input.wav").c_str(), 0444), 0); },
	     "cannot write \"bandora-demo/input.wav\": it is write-protected"},
	    {"a folder at the second target, behind a link",
	     [](const std::string& demo)
	     {
		     EXPECT_EQ(unlink((demo + "/output.wav").c_str()), 0);
		     EXPECT_EQ(mkdir((demo + "/output-folder").c_str(), 0755), 0);
		     EXPECT_EQ(symlink("output-folder", (demo + "/output.wav").c_str()), 0);
	     },
	     "cannot write \"bandora-demo/output.wav\": it is a folder"},
	    {"the third target a link to the first", [](const std::string& demo)
	     { EXPECT_EQ(symlink("input.wav", (demo + "/editor.png").c_str()), 0); }, "are the same file"},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		// Each case gets a fresh folder, separate from the fixture's, which the success path uses
		// after the loop.
		CTempFolder folder;
		const std::string demo = folder.PathOf("bandora-demo");
		ASSERT_EQ(mkdir(demo.c_str(), 0755), 0);
		// Set up before each obstacle: an input file of the user's with mode 0600, and an output
		// link to ../kept.wav. A block that changes these runs after them.
		folder.WriteFile("bandora-demo/input.wav", "my input");
		ASSERT_EQ(chmod((demo + "/input.wav").c_str(), 0600), 0);
		// The second target is a link to a file of the user's elsewhere.
		folder.WriteFile("kept.wav", "my output");
		ASSERT_EQ(symlink("../kept.wav", (demo + "/output.wav").c_str()), 0);
		entry.m_Block(demo);
		const std::set<std::string> before = ListFolder(demo);
		// Recorded after the block, so the case that write-protects the input compares against its
		// 0444 mode.
		const mode_t inputMode = ModeOf(demo + "/input.wav");

		const SHostRun run = RunHost({}, folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Message));
		EXPECT_EQ(ListFolder(demo), before);
		// Nothing appears at the top level either, such as a temporary file next to the folder.
		EXPECT_EQ(ListFolder(folder.GetPath()), (std::set<std::string>{"bandora-demo", "kept.wav"}));
		EXPECT_EQ(CTempFolder::ReadFile(demo + "/input.wav"), "my input");
		EXPECT_EQ(ModeOf(demo + "/input.wav"), inputMode);
		EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("kept.wav")), "my output");
	}

	// Targets that can all be replaced are: the link stays and its file gets the output, and each file
	// keeps its mode.
	const std::string demo = Path("bandora-demo");
	ASSERT_EQ(mkdir(demo.c_str(), 0755), 0);
	m_Folder.WriteFile("bandora-demo/input.wav", "my input");
	ASSERT_EQ(chmod((demo + "/input.wav").c_str(), 0600), 0);
	m_Folder.WriteFile("kept.wav", "my output");
	ASSERT_EQ(chmod(Path("kept.wav").c_str(), 0640), 0);
	ASSERT_EQ(symlink("../kept.wav", (demo + "/output.wav").c_str()), 0);
	const SHostRun run = RunHost({}, m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// The link stays a link, and the file it names receives the output.
	EXPECT_TRUE(IsLink(demo + "/output.wav"));
	EXPECT_EQ(ReadWave(Path("kept.wav")).GetFrames(), 5u * 48000u);
	EXPECT_EQ(ReadWave(demo + "/input.wav").GetFrames(), 5u * 48000u);
	// Masking with 07777 compares only the permission bits; the replaced files keep 0640 and 0600.
	EXPECT_EQ(ModeOf(Path("kept.wav")) & 07777, 0640u);
	EXPECT_EQ(ModeOf(demo + "/input.wav") & 07777, 0600u);
	// The demonstration adds its config folder and the picture, and the prepared files keep their
	// names.
	EXPECT_EQ(ListFolder(demo), (std::set<std::string>{"config", "input.wav", "output.wav", "editor.png"}));
}

// An output or state that names a FIFO, a link to a FIFO or a write-protected file is refused and
// left untouched. A link to a regular or a missing file is written through.
TEST_F(BandoraHost, TargetsThatAreNotRegularWritableFilesAreRefusedAndLinksAreWrittenThrough)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	ASSERT_EQ(mkfifo(Path("fifo.wav").c_str(), 0644), 0);
	ASSERT_EQ(mkfifo(Path("fifo.state").c_str(), 0644), 0);
	m_Folder.WriteFile("protected.wav", "keep me");
	ASSERT_EQ(chmod(Path("protected.wav").c_str(), 0444), 0);
	// A link to the FIFO must be judged by what it points to.
	ASSERT_EQ(symlink("fifo.wav", Path("to-fifo.wav").c_str()), 0);
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());

	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
	};
	const SCase refused[] = {
	    {"a FIFO as the output", Render("in.wav", "fifo.wav")},
	    {"a link to a FIFO as the output", Render("in.wav", "to-fifo.wav")},
	    {"a FIFO as the saved state", Render("in.wav", "out.wav", {"--state-out", "fifo.state"})},
	    {"a write-protected output", Render("in.wav", "protected.wav")},
	    {"a write-protected saved state", Render("in.wav", "out.wav", {"--state-out", "protected.wav"})},
	};
	for (const SCase& entry : refused)
	{
		SCOPED_TRACE(entry.m_What);
		ExpectRefused(RunHost(entry.m_Arguments, m_Folder.GetPath()));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
		// The FIFOs are still FIFOs, so the host never replaced them with files.
		EXPECT_TRUE(S_ISFIFO(ModeOf(Path("fifo.wav"))));
		EXPECT_TRUE(S_ISFIFO(ModeOf(Path("fifo.state"))));
		EXPECT_EQ(CTempFolder::ReadFile(Path("protected.wav")), "keep me");
	}

	// A link is followed: it stays a link, the file it names gets the audio (also when it is missing).
	m_Folder.WriteFile("target.wav", "old");
	ASSERT_EQ(chmod(Path("target.wav").c_str(), 0640), 0);
	ASSERT_EQ(symlink("target.wav", Path("link.wav").c_str()), 0);
	// Points to a file that does not exist yet; the saved state creates new.state there.
	ASSERT_EQ(symlink("new.state", Path("link.state").c_str()), 0);
	const SHostRun run = RunHost(Render("in.wav", "link.wav", {"--state-out", "link.state"}), m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	EXPECT_TRUE(IsLink(Path("link.wav")));
	EXPECT_TRUE(IsLink(Path("link.state")));
	EXPECT_EQ(ReadWave(Path("target.wav")).GetFrames(), ReadWave(Path("in.wav")).GetFrames());
	EXPECT_THAT(CTempFolder::ReadFile(Path("new.state")), HasSubstr("<Preset>"));
	EXPECT_EQ(ModeOf(Path("target.wav")) & 07777, 0640u) << "the replaced file keeps its mode";
}

// The output and the saved state are compared with the input, and with each other, as files rather
// than names. A symbolic link, a hard link and "./out.wav" against out.wav are all caught.
TEST_F(BandoraHost, FilesThatNameOneFileAreRefusedAndNothingIsWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	ASSERT_EQ(symlink("in.wav", Path("alias.wav").c_str()), 0);
	ASSERT_EQ(link(Path("in.wav").c_str(), Path("hard.wav").c_str()), 0);
	const std::string input = CTempFolder::ReadFile(Path("in.wav"));
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
	};
	const SCase cases[] = {
	    {"the input as the output", Render("in.wav", "in.wav")},
	    {"a link to the input as the output", Render("in.wav", "alias.wav")},
	    {"a hard link to the input as the output", Render("in.wav", "hard.wav")},
	    {"the input as the saved state", Render("in.wav", "out.wav", {"--state-out", "in.wav"})},
	    {"the output as the saved state", Render("in.wav", "out.wav", {"--state-out", "./out.wav"})},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr("are the same file"));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
		// The input is unchanged, byte for byte.
		EXPECT_EQ(CTempFolder::ReadFile(Path("in.wav")), input);
	}
}

// Refuses an output that is the same file --state-in reads, whether by the same name, through a
// symbolic link in either direction, or through a hard link.
TEST_F(BandoraHost, AnOutputThatIsTheStateReadIsRefusedAndTheStateIsKept)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	// A state the plug-in takes: a render that did not refuse the output would succeed and replace it.
	const SHostRun saved =
	    RunHost(Render("in.wav", "first.wav", {"--state-out", "st.preset"}), m_Folder.GetPath());
	ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Errors;
	ASSERT_EQ(std::remove(Path("first.wav").c_str()), 0);
	const std::string state = CTempFolder::ReadFile(Path("st.preset"));
	// The state's bytes under an audio file's name, so the same file can serve as both the state
	// read and the output.
	m_Folder.WriteFile("mystate.wav", state);
	ASSERT_EQ(symlink("st.preset", Path("out.wav").c_str()), 0);
	ASSERT_EQ(symlink("mystate.wav", Path("link.preset").c_str()), 0);
	// hard.wav and st.preset are one file under two names.
	ASSERT_EQ(link(Path("st.preset").c_str(), Path("hard.wav").c_str()), 0);
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
	};
	const SCase cases[] = {
	    {"the same name", Render("in.wav", "mystate.wav", {"--state-in", "mystate.wav"})},
	    {"an output linked to the state", Render("in.wav", "out.wav", {"--state-in", "st.preset"})},
	    {"a state linked to the output", Render("in.wav", "mystate.wav", {"--state-in", "link.preset"})},
	    {"a hard link", Render("in.wav", "hard.wav", {"--state-in", "st.preset"})},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath());
		ExpectRefused(run);
		// The message names both the output and the state.
		EXPECT_THAT(run.m_Errors,
		            MatchesRegex("bandora-host: the output .* and --state-in .* are the same file\n"));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
		EXPECT_EQ(CTempFolder::ReadFile(Path("st.preset")), state);
		EXPECT_EQ(CTempFolder::ReadFile(Path("mystate.wav")), state);
	}
}

// 254 and 255 bytes, made of 250 or 251 n's plus ".wav"; 255 bytes is the longest name allowed,
// and a later test goes one byte past it.
TEST_F(BandoraHost, AnOutputNameOfAnyValidLengthIsWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	for (size_t length : {size_t(254), size_t(255)})
	{
		SCOPED_TRACE(length);
		const std::string name = std::string(length - 4, 'n') + ".wav";
		const SHostRun run = RunHost(Render("in.wav", name), m_Folder.GetPath());
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		EXPECT_EQ(ReadWave(Path(name)).m_Channels, 2);
		// Only the input and the new output remain, so no temporary file stays.
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), (std::set<std::string>{"in.wav", name}));
		// Removed so the next length starts from the same folder.
		std::remove(Path(name).c_str());
	}
}

namespace
{

// Starts the host and returns once it has made its first temporary file (the render is under way).
bool StartAndWaitForTheTemporaryFile(const std::vector<std::string>& arguments, const std::string& folder,
                                     int& child)
{
	// The watch is set before the host starts, so the creation event cannot be missed. IN_CREATE
	// reports files made in the folder.
	const int watch = inotify_init1(IN_CLOEXEC);
	if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0)
		return false;
	// child stays 0 if the start failed, which ends the loop at once.
	child = HostTest::StartHost(arguments, folder);
	bool seen = false;
	while (child != 0 && !seen)
	{
		pollfd ready{watch, POLLIN, 0};
		// Only a safety net against a host that never writes: the event comes at once.
		if (poll(&ready, 1, 60000) <= 0)
			break;
		// Events vary in length: a fixed header followed by len bytes of name, so the loop steps
		// over both.
		alignas(inotify_event) char events[4096];
		const ssize_t length = read(watch, events, sizeof events);
		for (ssize_t at = 0; at < length;)
		{
			const auto* event = reinterpret_cast<const inotify_event*>(events + at);
			// The temporary file's name contains .partial-, as the killed-render test's pattern
			// shows; other creations are ignored.
			if (event->len > 0 && std::string(event->name).find(".partial-") != std::string::npos)
				seen = true;
			at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
		}
	}
	close(watch);
	// Returns false if inotify could not be set up, the host did not start, or no event came
	// within the minute.
	return seen;
}

} // namespace

// For each catchable signal sent mid-render, the host removes its temporary output and state files
// and ends by that signal.
TEST_F(BandoraHost, ASignalDuringARenderRemovesTheTemporaryFilesAndEndsWithTheSignal)
{
	// Long enough that the render is still running when the signal arrives, right after the
	// temporary output appears.
	SWave input = HostTest::MakeSine(48000, 2, 40.0, 440.0, 0.5);
	WriteWave(Path("in.wav"), input);
	for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ})
	{
		SCOPED_TRACE(signal);
		int child = 0;
		EXPECT_TRUE(StartAndWaitForTheTemporaryFile(Render("in.wav", "out.wav", {"--state-out", "out.state"}),
		                                            m_Folder.GetPath(), child));
		ASSERT_NE(child, 0);
		kill(child, signal);
		const SHostRun run = HostTest::WaitHost(child, m_Folder.GetPath());
		// The end by a signal is reported as 128 plus the signal's number; SIGTERM, 15, gives 143.
		EXPECT_EQ(run.m_ExitCode, 128 + signal) << run.m_Errors;
		// Only the input remains: no temporary file, no out.wav and no out.state.
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), std::set<std::string>{"in.wav"});
	}
}

// SIGKILL cannot be caught, so the temporary file stays. A later render to the same output removes
// that file by its pattern, but only when the process named in the file is gone.
TEST_F(BandoraHost, TemporaryFilesOfARenderKilledOutrightAreRemovedByTheNextRenderOfTheSameName)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(48000, 2, 40.0, 440.0, 0.5));
	WriteWave(Path("short.wav"), HostTest::MakeSine(48000, 2, 0.05, 440.0, 0.5));
	int child = 0;
	ASSERT_TRUE(StartAndWaitForTheTemporaryFile(Render("in.wav", "out.wav"), m_Folder.GetPath(), child));
	// No clean-up can run: the temporary file stays.
	kill(child, SIGKILL);
	EXPECT_EQ(HostTest::WaitHost(child, m_Folder.GetPath()).m_ExitCode, 128 + SIGKILL);
	std::set<std::string> left = ListFolder(m_Folder.GetPath());
	left.erase("in.wav");
	left.erase("short.wav");
	ASSERT_EQ(left.size(), 1u);
	// The temporary name is ".out.wav.partial-<pid>-<number>", with the pid of the killed host.
	EXPECT_THAT(*left.begin(), MatchesRegex("\\.out\\.wav\\.partial-" + std::to_string(child) + "-[0-9]+"));

	// Kept: a file of the same pattern whose process lives (this one), one of another name, one that
	// only looks alike.
	const std::string living = ".out.wav.partial-" + std::to_string(getpid()) + "-7";
	const std::string other = ".other.wav.partial-" + std::to_string(child) + "-1";
	const std::string alike = ".out.wav.partial-" + std::to_string(child) + "-1.bak";
	for (const std::string& name : {living, other, alike})
		m_Folder.WriteFile(name, "");
	const SHostRun run = RunHost(Render("short.wav", "out.wav"), m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// Only the killed render's file is gone; the three look-alikes and the new output stay.
	EXPECT_EQ(ListFolder(m_Folder.GetPath()),
	          (std::set<std::string>{"in.wav", "short.wav", "out.wav", living, other, alike}));
}

// Writes to /dev/full fail with no space left, so the demonstration's printing fails. The run
// exits with code 1, and a folder the run made itself is removed again.
TEST_F(BandoraHost, AFailedDemonstrationLeavesNothingBehind)
{
	const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
	ASSERT_GE(full, 0);
	HostTest::SHostOptions options;
	options.m_Output = full;
	const SHostRun fresh = RunHost({}, m_Folder.GetPath(), options);
	EXPECT_EQ(fresh.m_ExitCode, 1) << fresh.m_Errors;
	EXPECT_THAT(fresh.m_Errors, StartsWith("bandora-host: cannot write the standard output"));
	// The folder is empty, so the demonstration folder the run created is gone too.
	EXPECT_EQ(ListFolder(m_Folder.GetPath()), std::set<std::string>{});

	// A folder that was there keeps what it held and gains nothing.
	ASSERT_EQ(mkdir(Path("bandora-demo").c_str(), 0755), 0);
	m_Folder.WriteFile("bandora-demo/notes.txt", "mine");
	const SHostRun existing = RunHost({}, m_Folder.GetPath(), options);
	EXPECT_EQ(existing.m_ExitCode, 1) << existing.m_Errors;
	// A folder that existed before is left as it was, holding only the user's file.
	EXPECT_EQ(ListFolder(Path("bandora-demo")), std::set<std::string>{"notes.txt"});
	close(full);
}

namespace
{

// A 16-bit stereo WAV written by the sound library, and where its data chunk's size field lies.
std::string MakeWaveBytes(const CTempFolder& folder, size_t& sizeField)
{
	// Written by libsndfile, read back as bytes, and the file deleted, so only the bytes are kept.
	WriteWave(folder.PathOf("source.wav"), HostTest::MakeSine(44100, 2, 0.2, 440.0, 0.5));
	std::string bytes = CTempFolder::ReadFile(folder.PathOf("source.wav"));
	std::remove(folder.PathOf("source.wav").c_str());
	// The 32-bit size field follows the four bytes of the "data" id.
	sizeField = bytes.find("data") + 4;
	return bytes;
}

} // namespace

// Three damaged WAV headers are refused with the frame counts named, and a cut or corrupted Ogg
// Vorbis file is refused too. Placeholder sizes left by streaming writers are read as the data
// actually present.
TEST_F(BandoraHost, AnInputShorterThanItsHeaderAnnouncesIsRefusedButAStreamedHeaderIsRead)
{
	size_t sizeField = 0;
	const std::string whole = MakeWaveBytes(m_Folder, sizeField);
	ASSERT_NE(sizeField, std::string::npos);
	const size_t dataStart = sizeField + 4;
	// 16-bit stereo takes 4 bytes per frame.
	const size_t frames = (whole.size() - dataStart) / 4;

	std::string announcesMore = whole.substr(0, dataStart);
	// The header alone, announcing 8 MiB: 8388608 / 4 = 2097152 frames, none of them present.
	SetLittle32(announcesMore, sizeField, 8u * 1024 * 1024);
	// A writer stopped before it could fill the sizes in.
	std::string announcesNone = whole;
	SetLittle32(announcesNone, sizeField, 0);
	// Both the data size and the RIFF size at offset 4 are 0, though all the samples follow.
	SetLittle32(announcesNone, 4, 0);
	const struct
	{
		const char* m_What;
		std::string m_Bytes;
		std::string m_Counts;
	} damaged[] = {
	    {"cut in half", whole.substr(0, dataStart + (frames / 2) * 4),
	     "after " + std::to_string(frames / 2) + " frames, but its header announces " +
	         std::to_string(frames)},
	    {"8 MB announced, none there", announcesMore, "after 0 frames, but its header announces 2097152"},
	    {"no audio announced, samples there", announcesNone,
	     "\"damaged.wav\" announces no audio, but " + std::to_string(frames * 4) +
	         " bytes follow its header (a write that was never finished?)"}};
	for (const auto& entry : damaged)
	{
		SCOPED_TRACE(entry.m_What);
		m_Folder.WriteFile("damaged.wav", entry.m_Bytes);
		const SHostRun run = RunHost(Render("damaged.wav", "out.wav"), m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr("\"damaged.wav\""));
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Counts));
		// A refusal leaves only the damaged input, with no out.wav.
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), std::set<std::string>{"damaged.wav"});
	}
	std::remove(Path("damaged.wav").c_str());

	// An Ogg Vorbis file tells its length in its last page: cut or corrupted, it is refused.
	SWave vorbis = HostTest::MakeSine(44100, 2, 3.0, 440.0, 0.3);
	vorbis.m_Format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	WriteWave(Path("intact.ogg"), vorbis);
	const std::string ogg = CTempFolder::ReadFile(Path("intact.ogg"));
	ASSERT_GT(ogg.size(), 1000u);
	std::string corrupted = ogg;
	// Flips bits in 200 bytes from the middle of the stream.
	for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 200; ++i)
		corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5A);
	for (const std::string& bytes : {ogg.substr(0, ogg.size() / 2), corrupted})
	{
		m_Folder.WriteFile("damaged.ogg", bytes);
		const SHostRun run = RunHost(Render("damaged.ogg", "out.wav"), m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr("\"damaged.ogg\" is damaged: it ends after "));
	}
	const SHostRun intact = RunHost(Render("intact.ogg", "out.wav"), m_Folder.GetPath());
	ASSERT_EQ(intact.m_ExitCode, 0) << intact.m_Errors;
	// The intact file renders at its full length.
	EXPECT_EQ(ReadWave(Path("out.wav")).GetFrames(), vorbis.GetFrames());

	// Writers that stream leave a large placeholder, sox one that depends on the frame size (about
	// 2 GB, with the RIFF size to match): such a file is read for what is there, not refused.
	const uint32_t riffOverhead = static_cast<uint32_t>(sizeField) - 4;
	// In each pair the RIFF size and the data size move together; the third pair keeps the real
	// header overhead between them.
	const struct
	{
		uint32_t m_Riff;
		uint32_t m_Data;
	} placeholders[] = {
	    {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFF0u, 0xFFFFFFF0u}, {riffOverhead + 0x7FFFF000u, 0x7FFFF000u}};
	for (const auto& placeholder : placeholders)
	{
		SCOPED_TRACE(placeholder.m_Data);
		std::string streamed = whole;
		SetLittle32(streamed, sizeField, placeholder.m_Data);
		SetLittle32(streamed, 4, placeholder.m_Riff);
		m_Folder.WriteFile("streamed.wav", streamed);
		const SHostRun run = RunHost(Render("streamed.wav", "out.wav"), m_Folder.GetPath());
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		// The output has exactly the frames present, not the announced count.
		EXPECT_EQ(ReadWave(Path("out.wav")).GetFrames(), frames);
	}
}

// A plug-in argument without a slash is looked up as ./name, not on the library search path. The
// printed path is resolved through the link to the real library.
TEST_F(BandoraHost, APluginNameWithoutASlashIsTheFileInTheCurrentFolder)
{
	ASSERT_EQ(symlink(BANDORA_PLUGIN_PATH, Path("plug.so").c_str()), 0);
	const SHostRun found = RunHost({"--plugin", "plug.so", "info"}, m_Folder.GetPath());
	EXPECT_EQ(found.m_ExitCode, 0) << found.m_Errors;
	// Normalised: the link resolved to the library itself.
	char* library = realpath(BANDORA_PLUGIN_PATH, nullptr);
	ASSERT_NE(library, nullptr);
	EXPECT_THAT(found.m_Output, StartsWith("Plug-in: " + std::string(library) + " (version 3.52)\n"));
	// realpath allocated the string because it was given a null buffer, so it is released with
	// free.
	std::free(library);

	const SHostRun missing = RunHost({"--plugin", "none.so", "info"}, m_Folder.GetPath());
	EXPECT_EQ(missing.m_ExitCode, 1);
	// The name shown has been prefixed with ./ .
	EXPECT_THAT(missing.m_Errors, StartsWith("bandora-host: cannot load the plug-in \"./none.so\": "));
	EXPECT_EQ(Lines(missing.m_Errors).size(), 1u) << missing.m_Errors;
}

// User text in a refusal is quoted, its control characters are escaped and long text is cut, so
// the message stays one short line.
TEST_F(BandoraHost, UserTextInAnErrorLineIsQuotedEscapedAndCut)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	// 1000 characters, far past the 320-byte limit checked on the whole message.
	const std::string longName(1000, 'x');
	const struct
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
		const char* m_Shown;
	} cases[] = {
	    {"a preset name holding a line break", Render("in.wav", "out.wav", {"--preset", "Flat\nbandora-host: ok"}),
	     "\"Flat\\nbandora-host: ok\""},
	    {"a parameter name with control characters", Render("in.wav", "out.wav", {"--set", "G\t\x1b[31m=1"}),
	     "\"G\\t\\x1B[31m\""},
	    {"a very long parameter name", Render("in.wav", "out.wav", {"--set", longName + "=1"}),
	     "xxxxxxxxxx...\""},
	    {"an output name with a line break", Render("in.wav", "a\nb.ogg"), "\"a\\nb.ogg\""},
	    {"a preset name with bytes that are no UTF-8", Render("in.wav", "out.wav", {"--preset", "a\xff\xc3(\xc3\xa9"}),
	     "\"a\\xFF\\xC3(\xc3\xa9\""},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Shown));
		// The whole error stream stays under 320 bytes, however long the input.
		EXPECT_LT(run.m_Errors.size(), 320u);
	}
}

// The printed outputs are the values farthest from rest over the whole render. The host's own
// sample peaks are exact and the same for every block size.
TEST_F(BandoraHost, PrintedOutputsAreTheValuesFarthestFromRestOfTheWholeRenderAndTheSamplePeaks)
{
	// A burst at -6 dBFS, then silence: the meter has fallen back long before the end.
	const int rate = 48000;
	SWave input = HostTest::MakeSine(rate, 1, 2.0, 1000.0, 0.5);
	// Zeroes the samples from 12000 on, leaving a quarter second of tone, then silence.
	for (size_t n = rate / 4; n < input.m_Samples.size(); ++n)
		input.m_Samples[n] = 0.0f;
	input.m_Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	WriteWave(Path("in.wav"), input);
	// The input's largest absolute sample is the reference for all three peaks.
	double peak = 0.0;
	for (float sample : input.m_Samples)
		peak = std::max(peak, std::fabs(static_cast<double>(sample)));

	std::map<std::string, std::string> first;
	for (const char* block : {"64", "512", "4096"})
	{
		SCOPED_TRACE(block);
		const SHostRun run = RunHost(Render("in.wav", "out.wav", {"--block", block}), m_Folder.GetPath());
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		const std::map<std::string, std::string> values = OutputLines(run.m_Output);
		ASSERT_TRUE(values.count("OUT:Peak (M)") && values.count("OUT:Sample Peak (L)") &&
		            values.count("OUT:Sample Peak (R)"))
		    << run.m_Output;
		// The plug-in's meter must read within 1 dB of the true peak.
		EXPECT_NEAR(std::stod(values.at("OUT:Peak (M)")), 20.0 * std::log10(peak), 1.0);
		// The side is silent: its meter never rose.
		EXPECT_EQ(std::stod(values.at("OUT:Peak (S)")), -60.0);
		// The host's own peaks are exact and do not depend on the block size.
		EXPECT_NEAR(std::stod(values.at("OUT:Sample Peak (L)")), 20.0 * std::log10(peak), 0.01);
		// The first block size's values become the reference that the others must match as text.
		if (first.empty())
			first = values;
		EXPECT_EQ(values.at("OUT:Sample Peak (L)"), first.at("OUT:Sample Peak (L)"));
		EXPECT_EQ(values.at("OUT:Sample Peak (R)"), first.at("OUT:Sample Peak (R)"));
	}

	// Two seconds limited by about 9 dB, then a quiet second: the compression meter runs from 0 down,
	// so its deepest value is the one printed, not the 0 it returns to.
	SWave loud = HostTest::MakeSine(rate, 1, 3.0, 1000.0, 0.9);
	// Samples from 96000 on are scaled by 0.001, so the last second is 60 dB quieter.
	for (size_t n = 2 * rate; n < loud.m_Samples.size(); ++n)
		loud.m_Samples[n] *= 0.001f;
	loud.m_Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	WriteWave(Path("loud.wav"), loud);
	// Pre (M) at +10 dB drives the 0.9 sine into the limiter.
	const SHostRun limited =
	    RunHost(Render("loud.wav", "out.wav", {"--set", "Limiter=1", "--set", "Pre (M)=10"}), m_Folder.GetPath());
	ASSERT_EQ(limited.m_ExitCode, 0) << limited.m_Errors;
	const std::map<std::string, std::string> values = OutputLines(limited.m_Output);
	// The deepest compression, below -8 dB, is printed rather than the 0 the meter returns to; the
	// silent side shows exactly 0.00.
	EXPECT_LT(std::stod(values.at("OUT:Compression (M)")), -8.0);
	EXPECT_EQ(values.at("OUT:Compression (S)"), "0.00");
	// The limited peak stays near 0 dB, above -0.1 dB.
	EXPECT_GT(std::stod(values.at("OUT:Peak (M)")), -0.1);
}

// 3e38 is close to the largest float, about 3.4e38, so a 6 dB boost overflows. The host still
// succeeds, and it warns with the exact count of non-finite samples.
TEST_F(BandoraHost, SamplesWrittenThatAreNotFiniteAreCountedInAWarningAfterTheReport)
{
	// A float input near the largest float, through a band that boosts it: the filters overflow.
	SWave input = HostTest::MakeSine(48000, 2, 0.01, 1000.0, 3e38);
	input.m_Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	WriteWave(Path("in.wav"), input);
	const SHostRun run = RunHost(
	    Render("in.wav", "out.wav",
	           {"--set", "Band 1 Active (M)=On", "--set", "Gain 1 (M)=6", "--set", "Freq 1 (M)=1000"}),
	    m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	EXPECT_THAT(run.m_Output, HasSubstr("OUT:Sample Peak (L) = "));
	// The file is what the plug-in made, and the warning counts what the library reads back.
	const SWave output = ReadWave(Path("out.wav"));
	ASSERT_EQ(output.GetFrames(), input.GetFrames());
	// Counted on the samples read back through libsndfile; the warning must give this same count.
	const size_t nonFinite =
	    static_cast<size_t>(std::count_if(output.m_Samples.begin(), output.m_Samples.end(),
	                                      [](float sample) { return !std::isfinite(sample); }));
	ASSERT_GT(nonFinite, 0u);
	// The warning is the whole error stream, one line.
	EXPECT_EQ(run.m_Errors, "bandora-host: warning: " + std::to_string(nonFinite) +
	                            " samples written to \"out.wav\" are not finite numbers (inf or NaN)\n");
}

// Switches take their labels or their numbers, names match in any case, and a refused value lists
// the switch's labels.
TEST_F(BandoraHost, SwitchesAreSetByTheirLabelsAndNamesInAnyCase)
{
	// A 60 Hz tone, below the 200 Hz low band, so turning that band on changes the output.
	WriteWave(Path("in.wav"), HostTest::MakeSine(48000, 2, 0.2, 60.0, 0.5));
	ASSERT_EQ(RunHost(Render("in.wav", "numbers.wav", {"--set", "Low Active (M)=1", "--set", "Low Cut (M)=1",
	                                                    "--set", "Low Freq (M)=200"}),
	                  m_Folder.GetPath())
	              .m_ExitCode,
	          0);
	const SHostRun labels = RunHost(Render("in.wav", "labels.wav", {"--set", "low active (m)=On", "--set",
	                                                                 "LOW CUT (M)=cut", "--set", "Low Freq (M)=200"}),
	                                m_Folder.GetPath());
	ASSERT_EQ(labels.m_ExitCode, 0) << labels.m_Errors;
	const SWave byNumbers = ReadWave(Path("numbers.wav"));
	EXPECT_EQ(ReadWave(Path("labels.wav")).m_Samples, byNumbers.m_Samples);
	// The settings did change the sound, so files that are equal prove the same settings.
	EXPECT_NE(byNumbers.m_Samples, ReadWave(Path("in.wav")).m_Samples);
	// A ramp takes them as a setting does.
	const SHostRun rampedByNumbers =
	    RunHost(Render("in.wav", "rampedNumbers.wav", {"--set", "Low Active (M)=1", "--ramp", "Low Cut (M)=0:1"}),
	            m_Folder.GetPath());
	ASSERT_EQ(rampedByNumbers.m_ExitCode, 0) << rampedByNumbers.m_Errors;
	// Shelf and Cut match 0 and 1, as the equal numeric ramp shows.
	const SHostRun rampedByLabels =
	    RunHost(Render("in.wav", "rampedLabels.wav", {"--set", "Low Active (M)=1", "--ramp", "low cut (m)=Shelf:CUT"}),
	            m_Folder.GetPath());
	ASSERT_EQ(rampedByLabels.m_ExitCode, 0) << rampedByLabels.m_Errors;
	EXPECT_EQ(ReadWave(Path("rampedLabels.wav")).m_Samples, ReadWave(Path("rampedNumbers.wav")).m_Samples);

	// Snapshot taken after the successful runs; the refusals must add nothing.
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());
	const struct
	{
		const char* m_Setting;
		const char* m_Expected;
	} refused[] = {{"Low Cut (M)=Notch", "expected Shelf, Cut, 0 or 1 as the value of the switch \"Low Cut (M)\""},
	               {"Gain 1 (M)=On", "expected a decimal number as the value of \"Gain 1 (M)\""},
	               // Between the steps, the audio and the editor would read it differently.
	               {"Band 1 Active (M)=0.5", "expected Off, On, 0 or 1 as the value of the switch"},
	               {"Band 1 Active (M)=-1", "expected Off, On, 0 or 1"}};
	for (const auto& entry : refused)
	{
		SCOPED_TRACE(entry.m_Setting);
		const SHostRun run = RunHost(Render("in.wav", "out.wav", {"--set", entry.m_Setting}), m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Expected));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
	}
}

// Values in a saved state are checked before the plug-in reads them. Text that is not a decimal
// number, or a number beyond the float range, is refused with the record named. A setting or a
// state that bypasses gives the input back exactly.
TEST_F(BandoraHost, StoredValuesThatAreNotDecimalNumbersAreRefusedAndBypassHoldsFromTheFirstSample)
{
	SWave input = HostTest::MakeSine(48000, 2, 0.3, 1000.0, 0.25);
	input.m_Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	WriteWave(Path("in.wav"), input);
	ASSERT_EQ(RunHost(Render("in.wav", "saved.wav",
	                         {"--set", "Band 1 Active (M)=1", "--set", "Freq 1 (M)=1000", "--set", "Gain 1 (M)=7.25",
	                          "--state-out", "saved.state"}),
	                  m_Folder.GetPath())
	              .m_ExitCode,
	          0);
	const std::string saved = CTempFolder::ReadFile(Path("saved.state"));
	// The record holding the 7.25 that was set; its position anchors the replacements below.
	const size_t at = saved.find("<param18>7.25<");
	ASSERT_NE(at, std::string::npos);
	// The plug-in would read each of these its own way; the user meant a number and hears where.
	for (const char* stored : {"nan", "inf", "loud", "", "0x10", "5e", "-"})
	{
		SCOPED_TRACE(stored);
		std::string changed = saved;
		// at + 9 skips "<param18>", which is 9 characters, and the 4 characters "7.25" are
		// replaced by the text under test.
		changed.replace(at + 9, 4, stored);
		m_Folder.WriteFile("changed.state", changed);
		const SHostRun run = RunHost(Render("in.wav", "out.wav", {"--state-in", "changed.state"}), m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr("\"changed.state\": the value \"" + std::string(stored) +
		                                    "\" of its record <inputParams><param18> is not a decimal number"));
		// A refused state writes no output file.
		EXPECT_FALSE(ListFolder(m_Folder.GetPath()).count("out.wav"));
	}
	// A number all the same, too large for any value: said so, not called no number.
	for (const char* stored : {"1e400", "-1e999", "1e308"})
	{
		// 1e308 is a finite double but beyond the float range, so it is refused as out of range,
		// not as no number.
		SCOPED_TRACE(stored);
		std::string changed = saved;
		changed.replace(at + 9, 4, stored);
		m_Folder.WriteFile("changed.state", changed);
		const SHostRun run = RunHost(Render("in.wav", "out.wav", {"--state-in", "changed.state"}), m_Folder.GetPath());
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr("\"changed.state\": the value \"" + std::string(stored) +
		                                    "\" of its record <inputParams><param18> is a number out of the range of "
		                                    "a parameter value, -3.40282e+38 to 3.40282e+38"));
	}
	std::string bypassText = saved;
	// "<bypass>0</bypass>" is 18 characters and is replaced whole.
	bypassText.replace(bypassText.find("<bypass>0</bypass>"), 18, "<bypass>on</bypass>");
	m_Folder.WriteFile("changed.state", bypassText);
	EXPECT_THAT(RunHost(Render("in.wav", "out.wav", {"--state-in", "changed.state"}), m_Folder.GetPath()).m_Errors,
	            HasSubstr("of its record <bypass> is not a decimal number"));

	// Bypassed from the start, by a setting or by a state: the input comes back exactly.
	std::string bypassed = saved;
	const size_t bypass = bypassed.find("<bypass>0</bypass>");
	ASSERT_NE(bypass, std::string::npos);
	bypassed.replace(bypass, 18, "<bypass>1</bypass>");
	m_Folder.WriteFile("bypassed.state", bypassed);
	// Pre (M) at +12 dB would change the sound if the bypass did not hold from the first sample.
	const std::vector<std::vector<std::string>> ways = {{"--set", "Bypass=1", "--set", "Pre (M)=12"},
	                                                    {"--state-in", "bypassed.state"}};
	for (const std::vector<std::string>& way : ways)
	{
		SCOPED_TRACE(way[1]);
		const SHostRun run = RunHost(Render("in.wav", "out.wav", way), m_Folder.GetPath());
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		// The output must equal the float input sample for sample.
		EXPECT_EQ(ReadWave(Path("out.wav")).m_Samples, input.m_Samples);
	}
}

// --help or -h anywhere, even after a command and its arguments, prints the usage and exits with
// code 0.
TEST_F(BandoraHost, HelpAndVersionAnswerAnywhere)
{
	for (const auto& arguments : {std::vector<std::string>{"--help"}, std::vector<std::string>{"render", "--help"},
	                              std::vector<std::string>{"render", "in.wav", "-h"}})
	{
		const SHostRun run = RunHost(arguments, m_Folder.GetPath());
		EXPECT_EQ(run.m_ExitCode, 0);
		EXPECT_THAT(run.m_Output, StartsWith("Usage:\n"));
		EXPECT_THAT(run.m_Output, HasSubstr("Exit codes:"));
	}
	const SHostRun version = RunHost({"--version"}, m_Folder.GetPath());
	EXPECT_EQ(version.m_ExitCode, 0);
	// The version line is the whole output.
	EXPECT_EQ(version.m_Output, "bandora-host 3.52\n");
}

// A command's help is its own part of the usage and what every command shares; the whole usage is for
// "bandora-host --help" alone.
TEST_F(BandoraHost, ACommandsHelpShowsThatCommandAndTheOptionsCommonToAll)
{
	struct SCase
	{
		std::vector<std::string> m_Arguments;
		std::vector<std::string> m_Holds;
		std::vector<std::string> m_Lacks;
	};
	// Each usage line is matched with its leading blanks and padding, so one command's line cannot
	// match another's.
	const std::string demo = "  bandora-host                 run the demonstration";
	const std::string info = "  bandora-host info ";
	const std::string render = "  bandora-host render IN OUT.wav";
	const std::string editor = "  bandora-host editor [options]";
	const std::string common = "Any command may add --plugin PATH";
	const SCase cases[] = {
	    {{"info", "--help"}, {info, common, "Exit codes:"}, {demo, render, editor}},
	    {{"render", "in.wav", "-h"}, {render, "--ramp NAME=FROM:TO", common}, {demo, info, editor}},
	    {{"editor", "--do", "close", "--help"}, {editor, "menu PATH", common}, {demo, info, render}},
	    {{"--version", "--help"}, {"  bandora-host --version", common}, {demo, info, render, editor}},
	    // Kept whole: every command.
	    {{"--help"}, {demo, info, render, editor, "  bandora-host --version", common}, {}},
	};
	// A command's help must hold its own lines and the common options line, and must not hold the
	// other commands' lines.
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(testing::PrintToString(entry.m_Arguments));
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath());
		EXPECT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		EXPECT_THAT(run.m_Output, StartsWith("Usage:\n"));
		for (const std::string& part : entry.m_Holds)
			EXPECT_THAT(run.m_Output, HasSubstr(part));
		for (const std::string& part : entry.m_Lacks)
			EXPECT_THAT(run.m_Output, testing::Not(HasSubstr(part)));
	}
}

// What the host says and takes, as its help and the README tell a user: a missing folder is named,
// every command has its help, names are taken in any case, a script's comments have no limit and a
// step's argument starts after all the blanks that part it from the step's name.
TEST_F(BandoraHost, MessagesNameWhatIsWrongAndNamesAreTakenAsTheUserMeansThem)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	// bandora-demo is a link to a missing folder, so the demonstration cannot write into it.
	ASSERT_EQ(symlink("gone", Path("bandora-demo").c_str()), 0);
	// Two comments of 5000 characters each, and a state step whose argument follows two blanks and
	// holds two blanks inside; the argument keeps its inner blanks.
	m_Folder.WriteFile("notes.script", "# " + std::string(5000, 'x') + "\nstate  two  spaces.preset  # " +
	                                       std::string(5000, 'y') + "\n");
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
		int m_ExitCode;
		// The whole error stream, and what the standard output holds.
		std::string m_Errors;
		std::string m_Says;
		// A file the run wrote, and what it holds.
		std::string m_File;
		std::string m_Holds;
	};
	// Empty expected texts always match HasSubstr, and an empty m_File skips the file check.
	const SCase cases[] = {
	    {"render into a missing folder", Render("in.wav", "nodir/out.wav"), 2,
	     "bandora-host: cannot write \"nodir/out.wav\": there is no folder \"nodir/\" (No such file or "
	     "directory)\n",
	     "", "", ""},
	    {"render into a file taken for a folder", Render("in.wav", "in.wav/out.wav"), 2,
	     "bandora-host: cannot write \"in.wav/out.wav\": there is no folder \"in.wav/\" (Not a directory)\n",
	     "", "", ""},
	    {"the demonstration through a link to a missing folder",
	     {},
	     2,
	     "bandora-host: cannot write \"bandora-demo/input.wav\": there is no folder \"bandora-demo/\" (No "
	     "such file "
	     "or directory)\n",
	     "",
	     "",
	     ""},
	    {"help after info", {"info", "--help"}, 0, "", "Usage:\n", "", ""},
	    {"the exit codes of a failing editor run",
	     {"--help"},
	     0,
	     "",
	     "\nbut an editor run that fails at a step, with exit 1 or 2, keeps what was written before it.\n",
	     "",
	     ""},
	    {"a factory preset in another case",
	     Render("in.wav", "out.wav", {"--preset", "vocal PRESENCE", "--state-out", "vocal.state"}), 0, "",
	     "OUT:Peak (M)", "vocal.state", "<progName>Vocal Presence</progName>"},
	    {"long comments and blanks after a step's name",
	     {"editor", "--script", "notes.script"},
	     0,
	     "",
	     "",
	     "two  spaces.preset",
	     "<Preset>"},
	    {"blanks around a setting's and a ramp's names and values",
	     Render("in.wav", "blanks.wav", {"--set", "Gain 1 (M) = 3", "--ramp", " Gain 2 (M) = -3 : 3 "}), 0,
	     "", "OUT:Peak (M)", "", ""},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath());
		// The error stream is compared whole, so these runs must print nothing else there.
		EXPECT_EQ(run.m_ExitCode, entry.m_ExitCode);
		EXPECT_EQ(run.m_Errors, entry.m_Errors);
		EXPECT_THAT(run.m_Output, HasSubstr(entry.m_Says));
		if (!entry.m_File.empty())
		{
			EXPECT_THAT(CTempFolder::ReadFile(Path(entry.m_File)), HasSubstr(entry.m_Holds));
		}
	}
}

// The blanks a user puts around '=' and ':' are no part of a name or a value, for render and the editor
// alike; a part that is nothing but blanks is missing.
TEST(HostCommandLine, BlanksAroundNamesAndValuesAreDropped)
{
	struct SCase
	{
		bool m_Editor;
		const char* m_Option;
		const char* m_Text;
		// Null when the option is refused.
		const char* m_Name;
		const char* m_Value;
		// A ramp's second value.
		const char* m_To;
	};
	const SCase cases[] = {
	    {false, "--set", "Gain 1 (M) = 3", "Gain 1 (M)", "3", nullptr},
	    {false, "--set", "\tLimiter=On ", "Limiter", "On", nullptr},
	    {false, "--ramp", " Gain 2 (M) = -3 : 3 ", "Gain 2 (M)", "-3", "3"},
	    {true, "--set", "Gain 1 (M) = 3", "Gain 1 (M)", "3", nullptr},
	    {false, "--set", " = 3", nullptr, nullptr, nullptr},
	    {false, "--set", "Gain 1 (M)= ", nullptr, nullptr, nullptr},
	    {false, "--ramp", "Gain 2 (M)=-3: ", nullptr, nullptr, nullptr},
	    {false, "--ramp", "Gain 2 (M)=\t:3", nullptr, nullptr, nullptr},
	    {true, "--set", "Gain 1 (M)= ", nullptr, nullptr, nullptr},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(std::string(entry.m_Editor ? "editor " : "render ") + entry.m_Option + " " +
		             entry.m_Text);
		// Calls the parsers directly, without a process. Render arguments need the two file names
		// first; editor arguments do not.
		std::vector<std::string> arguments{entry.m_Option, entry.m_Text};
		Tools::Host::SHostStatus status;
		// The name and the values as parsed.
		std::vector<std::string> parsed;
		if (entry.m_Editor)
		{
			Tools::Host::SEditorOptions options;
			status = Tools::Host::ParseEditorArguments(arguments, options);
			// Each case gives a single setting or ramp, so parsed ends up holding just that one.
			for (const Tools::Host::SParameterSetting& setting : options.m_Settings)
				parsed = {setting.m_Name, setting.m_Value};
		}
		else
		{
			// The files come before the option, as they do on the command line.
			arguments.insert(arguments.begin(), {"in.wav", "out.wav"});
			Tools::Host::SRenderOptions options;
			status = Tools::Host::ParseRenderArguments(arguments, options);
			for (const Tools::Host::SParameterSetting& setting : options.m_Settings)
				parsed = {setting.m_Name, setting.m_Value};
			for (const Tools::Host::SParameterRamp& ramp : options.m_Ramps)
				parsed = {ramp.m_Name, ramp.m_From, ramp.m_To};
		}
		if (entry.m_Name == nullptr)
		{
			// A refused part gives exit code 2 and a message starting with "bad --set " or "bad
			// --ramp ".
			EXPECT_EQ(status.m_ExitCode, 2);
			EXPECT_THAT(status.m_Message, StartsWith(std::string("bad ") + entry.m_Option + " "));
			continue;
		}
		ASSERT_TRUE(status.IsOk()) << status.m_Message;
		std::vector<std::string> expected{entry.m_Name, entry.m_Value};
		// For a ramp the expected list is the name, the start value and the end value.
		if (entry.m_To != nullptr)
			expected.push_back(entry.m_To);
		EXPECT_EQ(parsed, expected);
	}
}

// The host checks the output again just before putting its file in place. A FIFO made in the
// meantime is refused and left where it is, and the temporary file is removed.
TEST_F(BandoraHost, ADeviceMadeAtTheOutputPathDuringTheRenderIsNotReplaced)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(48000, 2, 20.0, 440.0, 0.5));
	int child = 0;
	ASSERT_TRUE(StartAndWaitForTheTemporaryFile(Render("in.wav", "out.wav"), m_Folder.GetPath(), child));
	// Held while the FIFO is made, so that the render cannot end first.
	ASSERT_EQ(kill(child, SIGSTOP), 0);
	// Fails if the render finished before it was stopped, since the test could then no longer act.
	ASSERT_FALSE(ListFolder(m_Folder.GetPath()).count("out.wav")) << "the render ended before the test could act";
	ASSERT_EQ(mkfifo(Path("out.wav").c_str(), 0644), 0);
	ASSERT_EQ(kill(child, SIGCONT), 0);
	const SHostRun run = HostTest::WaitHost(child, m_Folder.GetPath());
	ExpectRefused(run);
	EXPECT_THAT(run.m_Errors, HasSubstr("it is no longer a regular file"));
	EXPECT_TRUE(S_ISFIFO(ModeOf(Path("out.wav"))));
	// Only the input and the FIFO remain.
	EXPECT_EQ(ListFolder(m_Folder.GetPath()), (std::set<std::string>{"in.wav", "out.wav"}));
}

// Long names and impossible targets are refused before any rendering. A replaced file keeps its
// permission bits but loses its set-user-ID and set-group-ID bits.
TEST_F(BandoraHost, TargetsThatCannotBeWrittenAreRefusedBeforeRendering)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	// One byte more than a name may have: refused before rendering, and nothing is left.
	const SHostRun longName = RunHost(Render("in.wav", std::string(252, 'n') + ".wav"), m_Folder.GetPath());
	ExpectRefused(longName);
	EXPECT_THAT(longName.m_Errors, HasSubstr("its name is longer than 255 bytes"));
	// A 256-byte name for the state, also one byte past the limit.
	const SHostRun longState =
	    RunHost(Render("in.wav", "out.wav", {"--state-out", std::string(256, 's')}), m_Folder.GetPath());
	ExpectRefused(longState);
	EXPECT_EQ(ListFolder(m_Folder.GetPath()), std::set<std::string>{"in.wav"});

	// A missing input named twice is missing, not the same file as the output.
	const SHostRun missing = RunHost(Render("gone.wav", "gone.wav"), m_Folder.GetPath());
	ExpectRefused(missing);
	// Opening the input fails first, so it is reported as missing, not as the same file as the
	// output.
	EXPECT_THAT(missing.m_Errors, HasSubstr("cannot open \"gone.wav\": No such file or directory"));

	// The replaced file's permissions stay, its set-user-ID and set-group-ID bits do not.
	m_Folder.WriteFile("marked.wav", "old");
	ASSERT_EQ(chmod(Path("marked.wav").c_str(), 06755), 0);
	ASSERT_EQ(RunHost(Render("in.wav", "marked.wav"), m_Folder.GetPath()).m_ExitCode, 0);
	// 06755 becomes 0755: the permission bits stay, and the two bits above them are dropped.
	EXPECT_EQ(ModeOf(Path("marked.wav")) & 07777, 0755u);
}

// Running as the superuser, starts a copy of the host as another user, to see refusals where only
// the folder's rules forbid writing.
TEST_F(BandoraHost, PlacesAnotherUserMayNotWriteAreRefusedBeforeRenderingWithTheFolderNamed)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "runs the host as another user, which needs the superuser";
	const int nobody = 65534;
	// The other user runs a copy of the host where it can reach it, wherever the checkout lies.
	const HostTest::CHostCopy copy;
	ASSERT_EQ(copy.GetProblem(), "");
	const HostTest::SHostOptions asNobody = copy.AsUser(nobody);
	// The folders are open to the other user; the files in them belong to the superuser.
	ASSERT_EQ(chmod(m_Folder.GetPath().c_str(), 0755), 0);
	const std::string impossible = HostTest::CheckRunAsUser(nobody, asNobody.m_Host, m_Folder.GetPath());
	// An empty text means the other user can run the host here; otherwise the reason given skips
	// the test.
	if (!impossible.empty())
		GTEST_SKIP() << impossible;
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	ASSERT_EQ(mkdir(Path("sticky").c_str(), 0777), 0);
	// 01777 sets the sticky bit: anyone may create files in the folder, but only a file's owner
	// may replace it.
	ASSERT_EQ(chmod(Path("sticky").c_str(), 01777), 0);
	m_Folder.WriteFile("sticky/out.wav", "someone else's");
	ASSERT_EQ(chmod(Path("sticky/out.wav").c_str(), 0666), 0);
	// 0555 makes the folder unwritable, though the file inside it is 0666.
	ASSERT_EQ(mkdir(Path("fixed").c_str(), 0555), 0);
	m_Folder.WriteFile("fixed/out.wav", "writable, in a folder that is not");
	ASSERT_EQ(chmod(Path("fixed/out.wav").c_str(), 0666), 0);

	const struct
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
		const char* m_Problem;
	} cases[] = {
	    {"another user's file in a sticky folder", Render("in.wav", "sticky/out.wav"),
	     "it belongs to another user, and its folder \"sticky/\" lets only the owner replace it"},
	    {"a writable file in a read-only folder", Render("in.wav", "fixed/out.wav"),
	     "no file can be made in its folder \"fixed/\" (Permission denied)"},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = RunHost(entry.m_Arguments, m_Folder.GetPath(), asNobody);
		ExpectRefused(run);
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Problem));
	}
	// Neither refusal touched the file or left anything in the sticky folder.
	EXPECT_EQ(CTempFolder::ReadFile(Path("sticky/out.wav")), "someone else's");
	EXPECT_EQ(ListFolder(Path("sticky")), std::set<std::string>{"out.wav"});

	// The demonstration in a folder where it cannot make its own is refused like a render.
	const SHostRun demo = RunHost({}, Path("fixed"), asNobody);
	ExpectRefused(demo);
	EXPECT_THAT(demo.m_Errors, HasSubstr("cannot create the folder \"bandora-demo\": Permission denied"));
}

// A standard output that cannot be written fails info, --version and render with exit code 1, and
// leaves no output or state files.
TEST_F(BandoraHost, AStandardOutputThatCannotBeWrittenFailsTheCommandAndNothingIsWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	// /dev/full fails every write with no space left.
	const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
	ASSERT_GE(full, 0);
	int pipeEnds[2];
	ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
	// Nobody reads: a write gets SIGPIPE and EPIPE.
	close(pipeEnds[0]);
	for (const int output : {full, pipeEnds[1]})
	{
		SCOPED_TRACE(output == full ? "a full device" : "a closed pipe");
		HostTest::SHostOptions options;
		options.m_Output = output;
		for (const auto& arguments : {std::vector<std::string>{"info"}, std::vector<std::string>{"--version"},
		                              Render("in.wav", "out.wav", {"--state-out", "out.state"})})
		{
			SCOPED_TRACE(arguments[0]);
			const SHostRun run = RunHost(arguments, m_Folder.GetPath(), options);
			EXPECT_EQ(run.m_ExitCode, 1) << run.m_Errors;
			EXPECT_THAT(run.m_Errors, StartsWith("bandora-host: cannot write the standard output"));
			// Only the input remains; render wrote neither its output nor its state.
			EXPECT_EQ(ListFolder(m_Folder.GetPath()), std::set<std::string>{"in.wav"});
		}
	}
	close(full);
	close(pipeEnds[1]);
}
