#include "Tools/Host/CPluginHost.h"
#include "Tools/Host/CWaveFile.h"
#include "Tools/Host/HostCommands.h"
#include "Tools/Host/HostText.h"
#include "Tools/Host/OutputFiles.h"

#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/System/ReadRegularFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace Tools
{
namespace Host
{

namespace
{

const char* const kSamplePeakLeft = "OUT:Sample Peak (L)";
const char* const kSamplePeakRight = "OUT:Sample Peak (R)";

// A parsed document whose root element's name can be asked.
class CStateDocument : public Pellix::Serialization::CXmlDataObject
{
public:
	CStateDocument() : CXmlDataObject("Preset", 0) {}
	std::string GetRootName() const { return m_Element != nullptr ? m_Element->ValueStr() : std::string(); }

	// The first parameter value that is no decimal number ("nan", "0x10", empty) or one beyond a float
	// ("1e400", outOfRange set), as "<record>" and its text; false when every one is a number.
	bool FindBadValue(std::string& record, std::string& text, bool& outOfRange) const
	{
		if (m_Element == nullptr)
			return false;
		std::vector<std::pair<std::string, const TiXmlElement*>> values;
		if (const TiXmlElement* bypass = m_Element->FirstChildElement("bypass"))
			values.emplace_back("<bypass>", bypass);
		if (const TiXmlElement* inputs = m_Element->FirstChildElement("inputParams"))
		{
			for (const TiXmlElement* value = inputs->FirstChildElement(); value != nullptr;
			     value = value->NextSiblingElement())
			{
				const std::string& name = value->ValueStr();
				if (name.size() > 5 && name.compare(0, 5, "param") == 0 &&
				    name.find_first_not_of("0123456789", 5) == std::string::npos)
					values.emplace_back("<inputParams><" + name + ">", value);
			}
		}
		for (const auto& entry : values)
		{
			const char* stored = entry.second->GetText();
			float number = 0.0f;
			if (stored == nullptr || !ParseFloatValue(stored, number))
			{
				double wide = 0.0;
				record = entry.first;
				text = stored != nullptr ? stored : "";
				outOfRange = ParseDecimalNumber(text, wide);
				return true;
			}
		}
		return false;
	}
};

std::string FormatNumber(double value)
{
	char text[64];
	std::snprintf(text, sizeof text, "%.6g", value);
	return text;
}

SHostStatus ReadStateFile(const std::string& path, std::string& document)
{
	std::vector<char> bytes;
	const SHostStatus read =
	    ReadUserFile(path, Pellix::Serialization::CXmlDataObject::kMaxDocumentBytes, "state", bytes);
	if (!read.IsOk())
		return read;
	document.assign(bytes.begin(), bytes.end());
	// The text is handed over with its length; a NUL inside would cut it short in the plug-in.
	const std::string notState = Quote(path) + " is not a saved state or preset";
	if (document.empty() || document.find('\0') != std::string::npos)
		return SHostStatus::BadInput(notState);
	CStateDocument parsed;
	if (!parsed.LoadFromText(document.c_str(), document.size()))
		return SHostStatus::BadInput(notState + " (not an XML document, or one far larger than any state)");
	if (parsed.GetRootName() != "Preset")
		return SHostStatus::BadInput(notState + " (its root element is not \"Preset\")");
	// The plug-in would read such a value its own way, as a default or not at all: the user meant a
	// number and hears which record holds none.
	std::string record;
	std::string text;
	bool outOfRange = false;
	if (parsed.FindBadValue(record, text, outOfRange))
		return SHostStatus::BadInput(Quote(path) + ": the value " + Quote(text) + " of its record " + record +
		                             (outOfRange ? " is a number out of the range of a parameter value, " +
		                                               FormatNumber(-FLT_MAX) + " to " + FormatNumber(FLT_MAX)
		                                         : std::string(" is not a decimal number")));
	return SHostStatus::Ok();
}

// The outputs' report: two decimals, as meters are read.
std::string FormatReading(double value)
{
	char text[64];
	std::snprintf(text, sizeof text, "%.2f", value);
	// A value that rounds to zero from below is no negative reading.
	return std::string(text) == "-0.00" ? "0.00" : text;
}

// The writable input parameter `name` names.
SHostStatus FindInputParameter(const CPluginHost& host, const std::string& name, const SHostParameter*& found)
{
	found = host.FindParameter(name);
	if (found == nullptr)
		return SHostStatus::BadInput("unknown parameter " + Quote(name) + " (bandora-host info lists them)");
	if (found->m_IsOutput)
		return SHostStatus::BadInput(Quote(name) + " is an output parameter and cannot be set");
	return SHostStatus::Ok();
}

// What a switch takes: its labels, then the step values they stand for ("Off, On, 0 or 1").
std::string SwitchValues(const SHostParameter& parameter)
{
	std::vector<std::string> values = parameter.m_ValueNames;
	for (size_t i = 0; i < parameter.m_ValueNames.size(); ++i)
		values.push_back(FormatNumber(parameter.m_Min + static_cast<float>(i)));
	std::string text;
	for (size_t i = 0; i < values.size(); ++i)
		text += (i == 0 ? "" : i + 1 < values.size() ? ", " : " or ") + values[i];
	return text;
}

// A value given for the parameter (`given` names where, for messages): a number, or a switch's label
// as info shows it (in any case), which stands for the switch's value of that position. A switch
// takes only its step values as numbers: the audio and the editor would read a value between two
// steps differently.
SHostStatus ResolveValue(const SHostParameter& parameter, const std::string& text, const std::string& given,
                         float& value)
{
	const std::vector<std::string>& labels = parameter.m_ValueNames;
	const std::string bad = "bad " + given + ": ";
	const std::string expectedSwitch =
	    bad + "expected " + SwitchValues(parameter) + " as the value of the switch " + Quote(parameter.m_Name);
	double number = 0.0;
	if (!ParseDecimalNumber(text, number))
	{
		size_t index = 0;
		while (index < labels.size() && !EqualsIgnoringCase(labels[index], text))
			++index;
		if (index == labels.size())
			return SHostStatus::BadInput(labels.empty() ? bad + "expected a decimal number as the value of " +
			                                                  Quote(parameter.m_Name)
			                                            : expectedSwitch);
		value = parameter.m_Min + static_cast<float>(index);
		return SHostStatus::Ok();
	}
	if (!labels.empty())
	{
		const double step = number - parameter.m_Min;
		if (step != std::floor(step) || step < 0.0 || step >= static_cast<double>(labels.size()))
			return SHostStatus::BadInput(expectedSwitch);
	}
	// The plug-in gets a float: that is what must lie in the range. The message shows the number as
	// given, whose digits put it out (a float would print 20000.001 as 20000).
	const bool isFloat = std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
	value = isFloat ? static_cast<float>(number) : 0.0f;
	if (!isFloat || !(value >= parameter.m_Min && value <= parameter.m_Max))
	{
		// Only digits, signs, points and exponents: shown as given, cut as a quoted text is.
		const std::string shown = text.size() <= kMaxQuotedBytes ? text : text.substr(0, kMaxQuotedBytes) + "...";
		return SHostStatus::BadInput(bad + shown + " is out of the range " + FormatNumber(parameter.m_Min) + " to " +
		                             FormatNumber(parameter.m_Max));
	}
	return SHostStatus::Ok();
}

SHostStatus ResolveSetting(const CPluginHost& host, const SParameterSetting& setting, uint32_t& id, float& value)
{
	const SHostParameter* parameter = nullptr;
	SHostStatus status = FindInputParameter(host, setting.m_Name, parameter);
	if (!status.IsOk())
		return status;
	id = parameter->m_Id;
	return ResolveValue(*parameter, setting.m_Value, "--set " + Quote(setting.m_Name + "=" + setting.m_Value), value);
}

struct SResolvedRamp
{
	uint32_t m_Id;
	float m_From;
	float m_To;
};

// Why the output's name is no WAV file name; empty when it is one (a name before ".wav", in any case).
std::string CheckWaveName(const std::string& path)
{
	const size_t slash = path.rfind('/');
	const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	std::string extension = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
	for (char& c : extension)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	if (extension != ".wav")
		return "only WAV files are written: the output " + Quote(path) + " does not end in .wav";
	if (name.size() == 4)
		return "the output " + Quote(path) + " has no name before .wav";
	return std::string();
}

// Writing one of these files over another would destroy it before or while it is read. The state read
// is read whole first: the state saved may replace it, but the audio never may.
SHostStatus CheckFilesAreDistinct(const SRenderOptions& options)
{
	struct SNamed
	{
		const char* m_Role;
		const std::string* m_Path;
		bool m_IsState;
		bool m_IsWritten;
	};
	const SNamed files[] = {{"the input", &options.m_Input, false, false},
	                        {"the output", &options.m_Output, false, true},
	                        {"--state-out", &options.m_StateOut, true, true},
	                        {"--state-in", &options.m_StateIn, true, false}};
	const size_t count = sizeof files / sizeof files[0];
	for (size_t i = 0; i < count; ++i)
	{
		for (size_t j = i + 1; j < count; ++j)
		{
			if (files[i].m_Path->empty() || files[j].m_Path->empty())
				continue;
			if (!(files[i].m_IsWritten || files[j].m_IsWritten) || (files[i].m_IsState && files[j].m_IsState))
				continue;
			if (NameSameFile(*files[i].m_Path, *files[j].m_Path))
				return SHostStatus::BadInput(std::string(files[i].m_Role) + " " + Quote(*files[i].m_Path) +
				                             " and " + files[j].m_Role + " " + Quote(*files[j].m_Path) +
				                             " are the same file");
		}
	}
	return SHostStatus::Ok();
}

// Full scale is 1.0; digital silence is "-inf".
std::string FormatDecibels(double peak)
{
	if (!(peak > 0.0))
		return "-inf";
	return FormatReading(20.0 * std::log10(peak));
}

} // namespace

SHostStatus ReadSavedState(const std::string& path, std::string& document)
{
	return ReadStateFile(path, document);
}

SHostStatus ResolveParameterSettings(const CPluginHost& host, const std::vector<SParameterSetting>& settings,
                                     std::vector<std::pair<uint32_t, float>>& resolved)
{
	for (const SParameterSetting& setting : settings)
	{
		uint32_t id = 0;
		float value = 0.0f;
		const SHostStatus status = ResolveSetting(host, setting, id, value);
		if (!status.IsOk())
			return status;
		resolved.emplace_back(id, value);
	}
	return SHostStatus::Ok();
}

SHostStatus RunRender(const std::string& pluginPath, const SRenderOptions& options)
{
	// Everything the user gave is checked before anything is written. The input first: a missing one
	// is reported as missing, not as the same file as a missing output.
	const std::string badName = CheckWaveName(options.m_Output);
	if (!badName.empty())
		return SHostStatus::BadInput(badName);
	CWaveReader reader;
	SHostStatus status = reader.Open(options.m_Input);
	if (!status.IsOk())
		return status;
	// The state too is read before the files are compared, so that a missing one is named as missing.
	std::string stateIn;
	if (!options.m_StateIn.empty())
	{
		status = ReadStateFile(options.m_StateIn, stateIn);
		if (!status.IsOk())
			return status;
	}
	status = CheckFilesAreDistinct(options);
	if (!status.IsOk())
		return status;

	CPluginHost host;
	status = host.Load(pluginPath);
	if (!status.IsOk())
		return status;
	PrintPluginWarnings(host);
	std::vector<std::pair<uint32_t, float>> settings;
	status = ResolveParameterSettings(host, options.m_Settings, settings);
	if (!status.IsOk())
		return status;
	std::vector<SResolvedRamp> ramps;
	for (const SParameterRamp& ramp : options.m_Ramps)
	{
		const SHostParameter* parameter = nullptr;
		SResolvedRamp resolved{};
		const std::string given = "--ramp " + Quote(ramp.m_Name + "=" + ramp.m_From + ":" + ramp.m_To);
		status = FindInputParameter(host, ramp.m_Name, parameter);
		if (status.IsOk())
			status = ResolveValue(*parameter, ramp.m_From, given, resolved.m_From);
		if (status.IsOk())
			status = ResolveValue(*parameter, ramp.m_To, given, resolved.m_To);
		if (!status.IsOk())
			return status;
		resolved.m_Id = parameter->m_Id;
		ramps.push_back(resolved);
	}

	// Formats first: they can only change while the plug-in is not initialised. Then the state, the
	// preset and the settings, each over the one before, so that the most specific wins.
	status = host.Configure(reader.GetSampleRate(), options.m_BlockSize);
	if (status.IsOk() && !options.m_StateIn.empty())
		status = host.RestoreState(stateIn);
	if (status.IsOk() && options.m_HasPreset)
		status = host.ApplyFactoryPreset(options.m_Preset);
	for (size_t i = 0; status.IsOk() && i < settings.size(); ++i)
		status = host.SetParameter(settings[i].first, settings[i].second);
	for (size_t i = 0; status.IsOk() && i < ramps.size(); ++i)
		status = host.SetParameter(ramps[i].m_Id, ramps[i].m_From);
	if (status.IsOk())
		status = host.Initialize();
	if (!status.IsOk())
		return status;

	// Both targets are checked and held before the long part begins.
	CWaveWriter writer;
	status = writer.Create(options.m_Output, reader.GetSampleRate());
	Pellix::System::CPendingFile stateOut;
	if (status.IsOk() && !options.m_StateOut.empty())
		status = PendingFileStatus(stateOut.Create(options.m_StateOut.c_str()), stateOut, options.m_StateOut);
	if (!status.IsOk())
		return status;
	const uint32_t block = options.m_BlockSize;
	std::vector<float> input(2 * static_cast<size_t>(block));
	std::vector<float> output(2 * static_cast<size_t>(block));
	const float* const inputs[2] = {input.data(), input.data() + block};
	float* const outputs[2] = {output.data(), output.data() + block};
	const double total = static_cast<double>(reader.GetFrames());
	int64_t done = 0;
	// The value farthest from its resting value (its default) each output parameter reported at a
	// block's end, and the host's own sample peaks of what it wrote. A meter whose values run
	// downwards (a compression meter, from 0 to -60) is read the same way as one running upwards.
	std::vector<const SHostParameter*> meters;
	for (const SHostParameter& parameter : host.GetParameters())
	{
		if (parameter.m_IsOutput)
			meters.push_back(&parameter);
	}
	std::vector<float> farthest(meters.size(), 0.0f);
	std::vector<double> distance(meters.size(), -1.0);
	double samplePeaks[2] = {0.0, 0.0};
	for (;;)
	{
		uint32_t frames = 0;
		status = reader.ReadStereo(input.data(), input.data() + block, block, frames);
		if (!status.IsOk())
			return status;
		if (frames == 0)
			break;
		// Each ramp reaches, at the end of the block, its straight line's value there; the plug-in moves
		// a parameter changed between blocks smoothly across the next block.
		const int64_t end = done + frames;
		for (const SResolvedRamp& ramp : ramps)
		{
			const double position = total > 0.0 ? std::min(1.0, static_cast<double>(end) / total) : 1.0;
			const double value = ramp.m_From + (static_cast<double>(ramp.m_To) - ramp.m_From) * position;
			status = host.SetParameter(ramp.m_Id, static_cast<float>(value));
			if (!status.IsOk())
				return status;
		}
		status = host.Render(inputs, outputs, frames);
		if (status.IsOk())
			status = writer.WriteStereo(outputs[0], outputs[1], frames);
		for (size_t j = 0; status.IsOk() && j < meters.size(); ++j)
		{
			float value = 0.0f;
			status = host.GetParameter(meters[j]->m_Id, value);
			const double away = std::fabs(static_cast<double>(value) - meters[j]->m_Default);
			if (status.IsOk() && std::isfinite(value) && away > distance[j])
			{
				farthest[j] = value;
				distance[j] = away;
			}
		}
		if (!status.IsOk())
			return status;
		for (int c = 0; c < 2; ++c)
		{
			for (uint32_t n = 0; n < frames; ++n)
				samplePeaks[c] = std::max(samplePeaks[c], std::fabs(static_cast<double>(outputs[c][n])));
		}
		done = end;
	}

	if (!options.m_StateOut.empty())
	{
		std::string document;
		status = host.SaveState(document);
		if (status.IsOk())
			status = PendingFileStatus(stateOut.Write(document.data(), document.size()), stateOut,
			                           options.m_StateOut);
		if (!status.IsOk())
			return status;
	}

	std::string report;
	for (size_t j = 0; j < meters.size(); ++j)
	{
		// A file too short for one block, or a meter that never reported a number, leaves the value
		// the plug-in reports now.
		float value = farthest[j];
		if (distance[j] < 0.0)
		{
			status = host.GetParameter(meters[j]->m_Id, value);
			if (!status.IsOk())
				return status;
		}
		report += meters[j]->m_Name + " = " + FormatReading(value) + "\n";
	}
	report += std::string(kSamplePeakLeft) + " = " + FormatDecibels(samplePeaks[0]) + "\n";
	report += std::string(kSamplePeakRight) + " = " + FormatDecibels(samplePeaks[1]) + "\n";
	// Printed before the files take their names: a report that cannot be written fails the command,
	// and a failed command writes nothing. The targets are checked again first, so that a report is
	// printed only for files that can take their places.
	status = writer.CheckTarget();
	if (status.IsOk() && !options.m_StateOut.empty())
		status = PendingFileStatus(stateOut.CheckTarget(), stateOut, options.m_StateOut);
	if (status.IsOk())
		status = PrintToStandardOutput(report);
	if (status.IsOk())
		status = writer.Commit();
	if (status.IsOk() && !options.m_StateOut.empty())
		status = PendingFileStatus(stateOut.Commit(), stateOut, options.m_StateOut);
	// The file holds what the plug-in made, and is kept; the user hears that it is not all sound.
	const uint64_t nonFinite = writer.GetNonFiniteSamples();
	if (status.IsOk() && nonFinite > 0)
	{
		const std::string shown =
		    Quote(options.m_ShownOutput.empty() ? options.m_Output : options.m_ShownOutput);
		std::fprintf(stderr, "bandora-host: warning: %s written to %s %s (inf or NaN)\n",
		             (std::to_string(nonFinite) + (nonFinite == 1 ? " sample" : " samples")).c_str(),
		             shown.c_str(), nonFinite == 1 ? "is not a finite number" : "are not finite numbers");
	}
	return status;
}

} // namespace Host
} // namespace Tools
