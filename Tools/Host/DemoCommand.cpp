#include "Tools/Host/CPluginHost.h"
#include "Tools/Host/CWaveFile.h"
#include "Tools/Host/HostCommands.h"
#include "Tools/Host/HostText.h"
#include "Tools/Host/OutputFiles.h"

#include "Pellix/System/CPendingFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <ftw.h>
#include <sys/stat.h>
#include <vector>

namespace Tools
{
namespace Host
{

namespace
{

constexpr int kSampleRate = 48000;
// A logarithmic sweep over the whole audible range, then noise that differs between the channels.
constexpr double kSweepSeconds = 4.0;
constexpr double kNoiseSeconds = 1.0;
constexpr double kSweepStart = 20.0;
constexpr double kSweepEnd = 20000.0;
constexpr double kSweepAmplitude = 0.25;
constexpr double kNoiseAmplitude = 0.1;
constexpr double kFadeSeconds = 0.005;
constexpr double kPi = 3.14159265358979323846;

// Boosts and cuts on the mid signal that the sweep (the same on both channels) shows, and a lift of
// the side signal's highs that only the noise carries.
const SParameterSetting kDemoSettings[] = {
    {"Low Active (M)", "On"},    {"Low Freq (M)", "100"},  {"Low Gain (M)", "-6"},
    {"Band 1 Active (M)", "On"}, {"Freq 1 (M)", "1000"},   {"Bandwidth 1 (M)", "1"},
    {"Gain 1 (M)", "6"},         {"High Active (S)", "On"}, {"High Gain (S)", "4"}};

const double kMeasuredFrequencies[] = {40.0, 100.0, 1000.0, 5000.0, 12000.0};
// Each mid figure comes from a sine of its own, measured once the filters have settled after its
// start: half a second is far longer than any band rings, and holds whole periods of every measured
// frequency.
constexpr double kSineSettleSeconds = 0.5;
constexpr double kSineMeasureSeconds = 0.5;
// The side signal is measured below and above these corners, away from the lift at 7 kHz.
constexpr double kSideLowCorner = 1000.0;
constexpr double kSideHighCorner = 14000.0;

double SweepLogRatio()
{
	return std::log(kSweepEnd / kSweepStart);
}

void GenerateSignal(std::vector<float>& left, std::vector<float>& right)
{
	const size_t sweepFrames = static_cast<size_t>(kSweepSeconds * kSampleRate);
	const size_t noiseFrames = static_cast<size_t>(kNoiseSeconds * kSampleRate);
	const size_t fadeFrames = static_cast<size_t>(kFadeSeconds * kSampleRate);
	left.assign(sweepFrames + noiseFrames, 0.0f);
	right.assign(sweepFrames + noiseFrames, 0.0f);
	// Short fades keep the joins free of clicks.
	auto fade = [fadeFrames](size_t n, size_t length)
	{
		const size_t edge = std::min(n, length - 1 - n);
		return edge >= fadeFrames ? 1.0 : static_cast<double>(edge) / fadeFrames;
	};
	const double rate = SweepLogRatio() / kSweepSeconds;
	for (size_t n = 0; n < sweepFrames; ++n)
	{
		const double t = static_cast<double>(n) / kSampleRate;
		const double phase = 2.0 * kPi * kSweepStart * (std::exp(rate * t) - 1.0) / rate;
		const float sample = static_cast<float>(kSweepAmplitude * std::sin(phase) * fade(n, sweepFrames));
		left[n] = sample;
		right[n] = sample;
	}
	// A fixed seed: every run writes the same files.
	std::mt19937 generator(20240501u);
	std::uniform_real_distribution<double> uniform(-1.0, 1.0);
	for (size_t n = 0; n < noiseFrames; ++n)
	{
		const double gain = kNoiseAmplitude * fade(n, noiseFrames);
		left[sweepFrames + n] = static_cast<float>(gain * uniform(generator));
		right[sweepFrames + n] = static_cast<float>(gain * uniform(generator));
	}
}

SHostStatus ReadWhole(const std::string& path, std::vector<float>& left, std::vector<float>& right)
{
	CWaveReader reader;
	SHostStatus status = reader.Open(path);
	if (!status.IsOk())
		return status;
	const uint32_t block = 4096;
	left.clear();
	right.clear();
	std::vector<float> l(block);
	std::vector<float> r(block);
	for (;;)
	{
		uint32_t frames = 0;
		status = reader.ReadStereo(l.data(), r.data(), block, frames);
		if (!status.IsOk() || frames == 0)
			return status;
		left.insert(left.end(), l.begin(), l.begin() + frames);
		right.insert(right.end(), r.begin(), r.begin() + frames);
	}
}

double GainChange(double before, double after)
{
	return before > 0.0 && after > 0.0 ? 10.0 * std::log10(after / before) : 0.0;
}

// A gain to 0.1 dB with its sign; one that rounds to zero is "+0.0", never "-0.0".
std::string FormatGain(double decibels)
{
	char text[32];
	const double rounded = std::round(decibels * 10.0) / 10.0;
	std::snprintf(text, sizeof text, "%+.1f", rounded == 0.0 ? 0.0 : rounded);
	return text;
}

// The plug-in's gain on the mid signal at each of kMeasuredFrequencies, in dB: a sine the same on both
// channels (all mid, no side) through an instance set up as the demonstration's, its mean square after
// and before once the filters have settled.
SHostStatus MeasureMidGains(const std::string& pluginPath, std::vector<double>& gains)
{
	CPluginHost host;
	SHostStatus status = host.Load(pluginPath);
	std::vector<std::pair<uint32_t, float>> settings;
	if (status.IsOk())
		status = ResolveParameterSettings(
		    host, std::vector<SParameterSetting>(std::begin(kDemoSettings), std::end(kDemoSettings)), settings);
	constexpr uint32_t kBlock = 512;
	if (status.IsOk())
		status = host.Configure(kSampleRate, kBlock);
	for (size_t i = 0; status.IsOk() && i < settings.size(); ++i)
		status = host.SetParameter(settings[i].first, settings[i].second);
	if (status.IsOk())
		status = host.Initialize();
	if (!status.IsOk())
		return status;
	const size_t settleFrames = static_cast<size_t>(kSineSettleSeconds * kSampleRate);
	const size_t totalFrames = settleFrames + static_cast<size_t>(kSineMeasureSeconds * kSampleRate);
	std::vector<float> input(2 * static_cast<size_t>(kBlock));
	std::vector<float> output(2 * static_cast<size_t>(kBlock));
	const float* const inputs[2] = {input.data(), input.data() + kBlock};
	float* const outputs[2] = {output.data(), output.data() + kBlock};
	gains.clear();
	for (double frequency : kMeasuredFrequencies)
	{
		double before = 0.0;
		double after = 0.0;
		for (size_t done = 0; done < totalFrames;)
		{
			const uint32_t frames = static_cast<uint32_t>(std::min<size_t>(kBlock, totalFrames - done));
			for (uint32_t n = 0; n < frames; ++n)
			{
				const double t = static_cast<double>(done + n) / kSampleRate;
				const float sample = static_cast<float>(kSweepAmplitude * std::sin(2.0 * kPi * frequency * t));
				input[n] = sample;
				input[kBlock + n] = sample;
			}
			status = host.Render(inputs, outputs, frames);
			if (!status.IsOk())
				return status;
			for (uint32_t n = 0; n < frames; ++n)
			{
				if (done + n < settleFrames)
					continue;
				const double in = input[n];
				const double out = 0.5 * (static_cast<double>(outputs[0][n]) + outputs[1][n]);
				before += in * in;
				after += out * out;
			}
			done += frames;
		}
		gains.push_back(GainChange(before, after));
	}
	return SHostStatus::Ok();
}

// Side signal (half the difference of the channels) of [first, last), filtered by a second-order
// low-pass or high-pass at `corner` Hz; its mean square from `settle` frames on, after the filter's
// start-up.
double SideBandPower(const std::vector<float>& left, const std::vector<float>& right, size_t first, size_t last,
                     double corner, bool highPass, size_t settle)
{
	const double w = 2.0 * kPi * corner / kSampleRate;
	const double alpha = std::sin(w) / std::sqrt(2.0);
	const double c = std::cos(w);
	const double a0 = 1.0 + alpha;
	const double b1 = (highPass ? -(1.0 + c) : 1.0 - c) / a0;
	const double b0 = (highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0) / a0;
	const double a1 = -2.0 * c / a0;
	const double a2 = (1.0 - alpha) / a0;
	double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
	double sum = 0.0;
	size_t count = 0;
	for (size_t n = first; n < last; ++n)
	{
		const double x = 0.5 * (static_cast<double>(left[n]) - right[n]);
		const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		if (n >= first + settle)
		{
			sum += y * y;
			++count;
		}
	}
	return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// The width and height in a PNG file's header.
bool ReadPictureSize(const std::string& path, int& width, int& height)
{
	unsigned char header[24] = {};
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;
	const size_t got = std::fread(header, 1, sizeof header, file);
	std::fclose(file);
	static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	if (got != sizeof header || std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
		return false;
	width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
	height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
	return true;
}

// A place where nothing can be made is the user's to choose, as for render; a full disk is not.
SHostStatus FolderError(const std::string& what, int error)
{
	const std::string message = what + ": " + std::strerror(error);
	if (error == ENOSPC || error == EDQUOT || error == EIO || error == ENOMEM)
		return SHostStatus::Failure(message);
	return SHostStatus::BadInput(message);
}

// Removes a folder this run made, with what is in it; links are removed, never followed.
void RemoveTree(const std::string& path)
{
	nftw(
	    path.c_str(), [](const char* entry, const struct stat*, int, FTW*) { return std::remove(entry), 0; },
	    16, FTW_DEPTH | FTW_PHYS);
}

// The demonstration's steps, writing into `staging` and telling of the files by their names in
// `folder`, where they go once everything succeeded.
SHostStatus RunDemoSteps(const std::string& pluginPath, const std::string& folder, const std::string& staging)
{
	const std::string inputPath = staging + "/input.wav";
	const std::string outputPath = staging + "/output.wav";

	std::vector<float> left;
	std::vector<float> right;
	GenerateSignal(left, right);
	CWaveWriter writer;
	SHostStatus status = writer.Create(inputPath, kSampleRate);
	if (status.IsOk())
		status = writer.WriteStereo(left.data(), right.data(), static_cast<uint32_t>(left.size()));
	if (status.IsOk())
		status = writer.Commit();
	if (!status.IsOk())
		return status;
	// Said as made, not as written: the files take their places only once everything succeeded.
	std::printf("Signal for %s: %g s at %d Hz, a sine sweep from %g Hz to %g Hz, then stereo noise\n",
	            (folder + "/input.wav").c_str(), kSweepSeconds + kNoiseSeconds, kSampleRate, kSweepStart,
	            kSweepEnd);

	SRenderOptions options;
	options.m_Input = inputPath;
	options.m_Output = outputPath;
	options.m_ShownOutput = folder + "/output.wav";
	std::printf("Rendering %s with:\n", (folder + "/output.wav").c_str());
	for (const SParameterSetting& setting : kDemoSettings)
	{
		options.m_Settings.push_back(setting);
		std::printf("  %s = %s\n", setting.m_Name.c_str(), setting.m_Value.c_str());
	}
	std::printf("Output meters:\n");
	std::fflush(stdout);
	status = RunRender(pluginPath, options);
	if (!status.IsOk())
		return status;

	std::vector<float> outLeft;
	std::vector<float> outRight;
	status = ReadWhole(outputPath, outLeft, outRight);
	if (!status.IsOk())
		return status;
	if (outLeft.size() != left.size())
		return SHostStatus::Failure("the output has another length than the input");
	std::vector<double> midGains;
	status = MeasureMidGains(pluginPath, midGains);
	if (!status.IsOk())
		return status;
	std::printf("Measured gain of the mid signal (a long sine at each frequency, once settled):\n");
	for (size_t i = 0; i < midGains.size(); ++i)
		std::printf("  %6g Hz: %s dB\n", kMeasuredFrequencies[i], FormatGain(midGains[i]).c_str());
	// Only the noise differs between the channels, so the side settings show there.
	const size_t noiseStart = static_cast<size_t>(kSweepSeconds * kSampleRate);
	const size_t settle = static_cast<size_t>(0.05 * kSampleRate);
	std::printf("Measured gain change of the side signal (from the noise):\n");
	for (bool highPass : {false, true})
	{
		const double corner = highPass ? kSideHighCorner : kSideLowCorner;
		const double before = SideBandPower(left, right, noiseStart, left.size(), corner, highPass, settle);
		const double after = SideBandPower(outLeft, outRight, noiseStart, left.size(), corner, highPass, settle);
		std::printf("  %s %g Hz: %s dB\n", highPass ? "above" : "below", corner,
		            FormatGain(GainChange(before, after)).c_str());
	}

	// The editor of an instance set up the same way, after the whole signal went through it: its
	// meters and curves show the last blocks.
	const std::string picturePath = staging + "/editor.png";
	SEditorOptions editor;
	for (const SParameterSetting& setting : kDemoSettings)
		editor.m_Settings.push_back(setting);
	editor.m_Input = inputPath;
	SEditorStep wait;
	wait.m_Kind = SEditorStep::kWait;
	wait.m_Text = "wait";
	wait.m_Amount = static_cast<int>(std::lround((kSweepSeconds + kNoiseSeconds) * 1000.0));
	editor.m_Steps.push_back(wait);
	editor.m_Snapshot = picturePath;
	std::fflush(stdout);
	status = RunEditor(pluginPath, editor);
	if (!status.IsOk())
		return status;
	int width = 0;
	int height = 0;
	if (!ReadPictureSize(picturePath, width, height))
		return SHostStatus::Failure("the editor's picture " + Quote(picturePath) + " is no PNG file");
	std::printf("Picture for %s: %d x %d pixels, the editor after the whole signal\n",
	            (folder + "/editor.png").c_str(), width, height);
	return SHostStatus::Ok();
}

} // namespace

namespace
{

const char* const kDemoFiles[] = {"input.wav", "output.wav", "editor.png"};
constexpr size_t kDemoFileCount = sizeof kDemoFiles / sizeof kDemoFiles[0];

// Every target is checked, and held, before anything is made, by the rules render applies to its
// output: one that cannot be replaced refuses the whole demonstration, so that none is replaced.
SHostStatus HoldTargets(const std::string& folder, Pellix::System::CPendingFile (&targets)[kDemoFileCount])
{
	for (size_t i = 0; i < kDemoFileCount; ++i)
	{
		const std::string path = folder + "/" + kDemoFiles[i];
		for (size_t j = 0; j < i; ++j)
		{
			const std::string other = folder + "/" + kDemoFiles[j];
			if (NameSameFile(other, path))
				return SHostStatus::BadInput(Quote(other) + " and " + Quote(path) + " are the same file");
		}
		const SHostStatus status = PendingFileStatus(targets[i].Create(path.c_str()), targets[i], path);
		if (!status.IsOk())
			return status;
	}
	return SHostStatus::Ok();
}

// A file the demonstration made in its own folder, copied into the target's pending file.
SHostStatus CopyInto(const std::string& made, Pellix::System::CPendingFile& target, const std::string& path)
{
	FILE* source = std::fopen(made.c_str(), "rb");
	if (source == nullptr)
		return SHostStatus::Failure("cannot read " + Quote(made) + ": " + std::strerror(errno));
	std::vector<char> buffer(size_t{1} << 16);
	SHostStatus status;
	while (status.IsOk())
	{
		const size_t got = std::fread(buffer.data(), 1, buffer.size(), source);
		if (got == 0)
			break;
		status = PendingFileStatus(target.Write(buffer.data(), got), target, path);
	}
	if (status.IsOk() && std::ferror(source) != 0)
		status = SHostStatus::Failure("cannot read " + Quote(made));
	std::fclose(source);
	return status;
}

// The files take their places only once all are written and every target can still be replaced, and
// after the report was printed whole.
SHostStatus PlaceFiles(const std::string& staging, const std::string& folder,
                       Pellix::System::CPendingFile (&targets)[kDemoFileCount])
{
	SHostStatus status;
	for (size_t i = 0; status.IsOk() && i < kDemoFileCount; ++i)
		status = CopyInto(staging + "/" + kDemoFiles[i], targets[i], folder + "/" + kDemoFiles[i]);
	for (size_t i = 0; status.IsOk() && i < kDemoFileCount; ++i)
		status = PendingFileStatus(targets[i].CheckTarget(), targets[i], folder + "/" + kDemoFiles[i]);
	if (status.IsOk())
		status = PrintToStandardOutput("");
	for (size_t i = 0; status.IsOk() && i < kDemoFileCount; ++i)
		status = PendingFileStatus(targets[i].Commit(), targets[i], folder + "/" + kDemoFiles[i]);
	return status;
}

} // namespace

SHostStatus RunDemo(const std::string& pluginPath, const std::string& folder)
{
	// The plug-in and its editor keep their preferences inside the folder, away from the user's.
	char* here = folder.compare(0, 1, "/") == 0 ? nullptr : realpath(".", nullptr);
	const std::string configuration = (here != nullptr ? std::string(here) + "/" : std::string()) + folder + "/config";
	std::free(here);
	if (setenv("XDG_CONFIG_HOME", configuration.c_str(), 1) != 0)
		return SHostStatus::Failure("cannot set XDG_CONFIG_HOME");
	const bool created = mkdir(folder.c_str(), 0777) == 0;
	if (!created && errno != EEXIST)
		return FolderError("cannot create the folder " + Quote(folder), errno);
	struct stat info;
	const bool hadConfiguration = lstat((folder + "/config").c_str(), &info) == 0;

	Pellix::System::CPendingFile targets[kDemoFileCount];
	SHostStatus status = HoldTargets(folder, targets);

	// Everything is made in a hidden folder of its own and takes its place only once the whole
	// demonstration, its report included, succeeded: a failed one writes nothing.
	std::vector<char> pattern(folder.begin(), folder.end());
	const std::string suffix = "/.demo-XXXXXX";
	pattern.insert(pattern.end(), suffix.begin(), suffix.end());
	pattern.push_back('\0');
	std::string staging;
	if (status.IsOk() && mkdtemp(pattern.data()) == nullptr)
		status = FolderError("cannot create a folder in " + Quote(folder), errno);
	else if (status.IsOk())
		staging = pattern.data();
	if (status.IsOk())
		status = RunDemoSteps(pluginPath, folder, staging);
	if (status.IsOk())
		status = PlaceFiles(staging, folder, targets);
	if (!staging.empty())
		RemoveTree(staging);
	if (!status.IsOk())
	{
		if (created)
			RemoveTree(folder);
		else if (!hadConfiguration)
			RemoveTree(folder + "/config");
		return status;
	}
	std::string written;
	for (size_t i = 0; i < kDemoFileCount; ++i)
		written += (i == 0 ? "" : i + 1 < kDemoFileCount ? ", " : " and ") + folder + "/" + kDemoFiles[i];
	// Only now are the files in place; a line that cannot be printed any more cannot take them back.
	const SHostStatus printed = PrintToStandardOutput("Wrote " + written + "\n");
	if (!printed.IsOk())
		return SHostStatus::Failure(printed.m_Message + " (the files were written all the same)");
	return SHostStatus::Ok();
}

} // namespace Host
} // namespace Tools