#include "Tools/Host/CPluginHost.h"
#include "Tools/Host/HostCommands.h"
#include "Tools/Host/HostText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace Tools
{
namespace Host
{

namespace
{

// Latency and tail are reported at this rate.
constexpr double kInfoSampleRate = 48000.0;

std::string FormatParameters(const char* title, const std::vector<SHostParameter>& parameters, bool outputs)
{
	size_t nameWidth = 4;
	size_t unitWidth = 4;
	for (const SHostParameter& parameter : parameters)
	{
		if (parameter.m_IsOutput != outputs)
			continue;
		nameWidth = std::max(nameWidth, parameter.m_Name.size());
		unitWidth = std::max(unitWidth, parameter.m_Unit.size());
	}
	std::string text = std::string(title) + "\n";
	std::vector<char> line(nameWidth + unitWidth + 128);
	std::snprintf(line.data(), line.size(), "  %5s  %-*s  %-*s  %10s  %10s  %10s\n", "id", static_cast<int>(nameWidth),
	              "name", static_cast<int>(unitWidth), "unit", "min", "max", "default");
	text += line.data();
	for (const SHostParameter& parameter : parameters)
	{
		if (parameter.m_IsOutput != outputs)
			continue;
		std::snprintf(line.data(), line.size(), "  %5u  %-*s  %-*s  %10g  %10g  %10g\n", parameter.m_Id,
		              static_cast<int>(nameWidth), parameter.m_Name.c_str(), static_cast<int>(unitWidth),
		              parameter.m_Unit.c_str(), parameter.m_Min, parameter.m_Max, parameter.m_Default);
		text += line.data();
	}
	return text;
}

// The absolute path with links and "." and ".." resolved; the path as given when it cannot be.
std::string NormalisedPath(const std::string& path)
{
	char* resolved = realpath(path.c_str(), nullptr);
	if (resolved == nullptr)
		return path;
	const std::string normalised = resolved;
	std::free(resolved);
	return normalised;
}

// 0xMMMMmmbb as "M.m", with ".b" when there is a bug-fix number.
std::string FormatVersion(int32_t version)
{
	const unsigned value = static_cast<unsigned>(version);
	std::string text = std::to_string(value >> 16) + "." + std::to_string((value >> 8) & 0xFF);
	if ((value & 0xFF) != 0)
		text += "." + std::to_string(value & 0xFF);
	return text;
}

// Times a plug-in computes from sample counts ("5.49994") are shown as a person reads them.
double RoundToMillisecond(double seconds)
{
	return std::isfinite(seconds) ? std::round(seconds * 1000.0) / 1000.0 : seconds;
}

} // namespace

SHostStatus RunInfo(const std::string& pluginPath)
{
	CPluginHost host;
	SHostStatus status = host.Load(pluginPath);
	std::vector<std::string> presets;
	double latency = 0.0;
	double tail = 0.0;
	if (status.IsOk())
		status = host.GetFactoryPresets(presets);
	// Latency and tail are times at the sample rate the plug-in was initialised with.
	if (status.IsOk())
		status = host.Configure(kInfoSampleRate, SRenderOptions::kDefaultBlockSize);
	if (status.IsOk())
		status = host.Initialize();
	if (status.IsOk())
		status = host.GetLatency(latency);
	if (status.IsOk())
		status = host.GetTailTime(tail);
	if (!status.IsOk())
		return status;

	std::string text = "Plug-in: " + NormalisedPath(pluginPath) + " (version " + FormatVersion(host.GetVersion()) + ")\n";
	text += FormatParameters("Parameters:", host.GetParameters(), false);
	text += FormatParameters("Output parameters:", host.GetParameters(), true);
	text += "Factory presets:\n";
	char line[64];
	for (size_t i = 0; i < presets.size(); ++i)
	{
		std::snprintf(line, sizeof line, "  %5zu  ", i);
		text += line + presets[i] + "\n";
	}
	std::snprintf(line, sizeof line, "Latency: %g s at %g Hz\n", RoundToMillisecond(latency), kInfoSampleRate);
	text += line;
	std::snprintf(line, sizeof line, "Tail: %g s at %g Hz\n", RoundToMillisecond(tail), kInfoSampleRate);
	text += line;
	status = PrintToStandardOutput(text);
	// The plug-in works regardless; what it met goes to the error stream.
	PrintPluginWarnings(host);
	return status;
}

void PrintPluginWarnings(CPluginHost& host)
{
	// The library stays loaded for the whole process and every instance repeats what it met when it
	// first opened: a command that makes several instances (the demonstration) says each thing once.
	static std::set<std::string> printed;
	std::vector<std::string> messages;
	host.GetMessages(messages);
	for (const std::string& message : messages)
	{
		if (printed.insert(message).second)
			std::fprintf(stderr, "bandora-host: warning: %s\n", EscapeLine(message).c_str());
	}
}

} // namespace Host
} // namespace Tools
