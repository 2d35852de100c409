// bandora-host run as a user runs it: its command line, its files and what it prints.

#include "Support/TempFolder.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <map>
#include <random>
#include <set>
#include <sstream>

using HostTest::ReadWave;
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

std::vector<std::string> Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line))
		lines.push_back(line);
	return lines;
}

void ExpectRefused(const SHostRun& run)
{
	EXPECT_EQ(run.m_ExitCode, 2) << run.m_Errors;
	EXPECT_THAT(run.m_Errors, StartsWith("bandora-host: "));
	EXPECT_EQ(std::count(run.m_Errors.begin(), run.m_Errors.end(), '\n'), 1) << run.m_Errors;
	EXPECT_EQ(run.m_Output, "");
}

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
	double sum = 0.0;
	for (size_t n = first; n < last; ++n)
		sum += static_cast<double>(wave.At(n, channel)) * wave.At(n, channel);
	return std::sqrt(sum / static_cast<double>(last - first));
}

struct SParameterRow
{
	unsigned m_Id = 0;
	std::string m_Name;
	double m_Min = 0.0;
	double m_Max = 0.0;
	double m_Default = 0.0;
};

struct SInfo
{
	std::vector<SParameterRow> m_Parameters;
	std::vector<SParameterRow> m_Outputs;
	std::vector<std::string> m_Presets;
	std::vector<std::string> m_Other;
};

// Reads the sections of "info": rows are "  <id>  <name>  <unit>  <min>  <max>  <default>" under a
// header line, presets "  <number>  <name>".
SInfo ParseInfo(const std::string& text)
{
	SInfo info;
	std::string section;
	for (const std::string& line : Lines(text))
	{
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
		if (parts.empty() || parts[0] == "id")
			continue;
		if (section == "Factory presets:")
		{
			info.m_Presets.push_back(line.substr(line.find(parts[1], line.find(parts[0]) + parts[0].size())));
			continue;
		}
		if (parts.size() < 6)
			continue;
		SParameterRow row;
		row.m_Id = static_cast<unsigned>(std::stoul(parts[0]));
		row.m_Default = std::stod(parts[parts.size() - 1]);
		row.m_Max = std::stod(parts[parts.size() - 2]);
		row.m_Min = std::stod(parts[parts.size() - 3]);
		// The name is what lies between the id and the unit column, blanks included.
		std::string rest = line.substr(line.find(parts[0]) + parts[0].size());
		rest = rest.substr(rest.find_first_not_of(' '));
		const size_t end = rest.find("  ");
		row.m_Name = rest.substr(0, end);
		(section == "Output parameters:" ? info.m_Outputs : info.m_Parameters).push_back(row);
	}
	return info;
}

class BandoraHost : public testing::Test
{
protected:
	std::string Path(const std::string& name) const { return m_Folder.PathOf(name); }

	CTempFolder m_Folder;
};

} // namespace

TEST_F(BandoraHost, BadArgumentsAndFilesAreRefusedWithOneLineAndNothingWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	WriteWave(Path("three.wav"), HostTest::MakeSine(44100, 3, 0.05, 440.0, 0.5));
	m_Folder.WriteFile("notes.txt", "not audio\n");
	m_Folder.WriteFile("empty.state", "");
	m_Folder.WriteFile("truncated.state", "<?xml version=\"1.0\" ?><Preset><version>2</version><progN");
	m_Folder.WriteFile("other.state", "<?xml version=\"1.0\" ?><Presets><PresetCount>0</PresetCount></Presets>");
	m_Folder.WriteFile("nul.state", std::string("<Preset><version>2</version>\0</Preset>", 37));
	std::string noise(4096, '\0');
	std::mt19937 generator(7);
	for (char& c : noise)
		c = static_cast<char>(generator());
	m_Folder.WriteFile("random.state", noise);
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());

	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
	};
	const SCase cases[] = {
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
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		ExpectRefused(RunHost(entry.m_Arguments, m_Folder.GetPath()));
		EXPECT_EQ(ListFolder(m_Folder.GetPath()), before);
	}
}

TEST_F(BandoraHost, AMissingPluginIsAFailureOfTheSystemNotOfTheInput)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	for (const auto& arguments : {std::vector<std::string>{"info"}, Render("in.wav", "out.wav")})
	{
		const SHostRun run = RunHost(arguments, m_Folder.GetPath(), {"BANDORA_PLUGIN=" + Path("none.so")});
		EXPECT_EQ(run.m_ExitCode, 1);
		EXPECT_THAT(run.m_Errors, MatchesRegex("bandora-host: cannot load the plug-in: .*none\\.so.*\n"));
		EXPECT_FALSE(ListFolder(m_Folder.GetPath()).count("out.wav"));
	}
}

TEST_F(BandoraHost, InfoListsBypassTheParametersTheOutputsAndThePresets)
{
	const SHostRun run = RunHost({"info"}, m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const SInfo info = ParseInfo(run.m_Output);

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
		EXPECT_EQ(row.m_Id, i);
		EXPECT_LE(row.m_Min, row.m_Default);
		EXPECT_LE(row.m_Default, row.m_Max);
		names.insert(row.m_Name);
	}
	EXPECT_EQ(names.size(), info.m_Parameters.size()) << "names must tell the parameters apart";
	EXPECT_TRUE(names.count("Gain 1 (M)"));
	EXPECT_TRUE(names.count("Pre (S)"));

	ASSERT_FALSE(info.m_Outputs.empty());
	for (size_t j = 0; j < info.m_Outputs.size(); ++j)
	{
		EXPECT_EQ(info.m_Outputs[j].m_Id, 67 + j);
		EXPECT_THAT(info.m_Outputs[j].m_Name, StartsWith("OUT:"));
	}
	EXPECT_THAT(info.m_Presets, testing::Contains("Flat"));
	EXPECT_THAT(info.m_Other, testing::Contains(MatchesRegex("Latency: [0-9.e+-]+ s at 48000 Hz")));
	EXPECT_THAT(info.m_Other, testing::Contains(MatchesRegex("Tail: [0-9.e+-]+ s at 48000 Hz")));
}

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
		const SWave written = ReadWave(Path("in.wav"));

		const SHostRun run = RunHost(Render("in.wav", "out.wav", {"--block", entry.m_Block}), m_Folder.GetPath());
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		EXPECT_EQ(run.m_Errors, "");
		const std::vector<std::string> lines = Lines(run.m_Output);
		ASSERT_FALSE(lines.empty());
		for (const std::string& line : lines)
			EXPECT_THAT(line, MatchesRegex("OUT:.+ = -?[0-9][0-9.e+-]*"));

		const SWave output = ReadWave(Path("out.wav"));
		EXPECT_EQ(output.m_Format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
		EXPECT_EQ(output.m_Channels, 2);
		EXPECT_EQ(output.m_SampleRate, entry.m_SampleRate);
		ASSERT_EQ(output.GetFrames(), written.GetFrames());
		// Every setting is at its default: the equalizer passes the signal through once its stages have
		// faded in after the initialisation (about 60 ms).
		double largest = 0.0;
		for (size_t n = static_cast<size_t>(0.1 * entry.m_SampleRate); n < output.GetFrames(); ++n)
		{
			for (int c = 0; c < 2; ++c)
			{
				const float in = written.At(n, entry.m_Channels == 1 ? 0 : c);
				largest = std::max(largest, std::fabs(static_cast<double>(output.At(n, c)) - in));
			}
		}
		EXPECT_LT(largest, 1e-4);
	}
}

TEST_F(BandoraHost, SettingsByNameOrByIdAndRampsChangeTheSoundAsAsked)
{
	const int rate = 48000;
	WriteWave(Path("in.wav"), HostTest::MakeSine(rate, 1, 0.5, 1000.0, 0.5));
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
	const size_t stretch = frames / 10;
	for (size_t k = 0; k < 10; ++k)
	{
		SCOPED_TRACE(k);
		const size_t first = k * stretch;
		const double gain = 20.0 * std::log10(Rms(ramped, 0, first, first + stretch) / Rms(input, 0, first, first + stretch));
		EXPECT_NEAR(gain, -12.0 * (k + 0.5) / 10.0, 0.3);
	}
}

TEST_F(BandoraHost, ParametersThePluginRefusesAreBadInputAndNothingIsWritten)
{
	WriteWave(Path("in.wav"), HostTest::MakeSine(44100, 2, 0.05, 440.0, 0.5));
	const std::set<std::string> before = ListFolder(m_Folder.GetPath());
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Arguments;
	};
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
	EXPECT_NE(firstOutput.m_Samples.size(), 0u);
	double difference = 0.0;
	for (size_t i = 0; i < firstOutput.m_Samples.size() && i < input.m_Samples.size(); ++i)
		difference = std::max(difference, std::fabs(static_cast<double>(firstOutput.m_Samples[i]) - input.m_Samples[i]));
	EXPECT_GT(difference, 0.01);
}

TEST_F(BandoraHost, WithoutArgumentsTheDemoWritesItsFilesAndReportsGainChanges)
{
	const SHostRun run = RunHost({}, m_Folder.GetPath());
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const SWave input = ReadWave(Path("bandora-demo/input.wav"));
	const SWave output = ReadWave(Path("bandora-demo/output.wav"));
	EXPECT_EQ(input.m_SampleRate, 48000);
	EXPECT_EQ(input.m_Channels, 2);
	EXPECT_EQ(input.GetFrames(), 5u * 48000u);
	EXPECT_EQ(output.m_SampleRate, 48000);
	EXPECT_EQ(output.GetFrames(), input.GetFrames());

	std::map<double, double> gains;
	for (const std::string& line : Lines(run.m_Output))
	{
		double frequency = 0.0;
		double gain = 0.0;
		if (std::sscanf(line.c_str(), " %lf Hz: %lf dB", &frequency, &gain) == 2)
			gains[frequency] = gain;
	}
	EXPECT_THAT(run.m_Output, HasSubstr("OUT:"));
	// The demonstration cuts the mid's lows by 6 dB and lifts 1 kHz by 6 dB.
	ASSERT_TRUE(gains.count(40.0) && gains.count(1000.0) && gains.count(5000.0)) << run.m_Output;
	EXPECT_NEAR(gains[40.0], -6.0, 1.0);
	EXPECT_NEAR(gains[1000.0], 6.0, 1.0);
	EXPECT_NEAR(gains[5000.0], 0.0, 1.0);
}
