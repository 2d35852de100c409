// The stand-in host's commands: "info", "render", "editor" and the demonstration run without
// arguments. Each prints its results on the standard output and returns how it ended.
#pragma once

#include "Tools/Host/CommandLine.h"
#include "Tools/Host/EditorScript.h"
#include "Tools/Host/SHostStatus.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tools
{
namespace Host
{

class CPluginHost;

// What the plug-in met while opening (a damaged file), one "bandora-host: warning:" line each on the
// error stream, each once in a process.
void PrintPluginWarnings(CPluginHost& host);

// A saved state or preset file as render and editor read it: a "Preset" XML document of bounded size.
SHostStatus ReadSavedState(const std::string& path, std::string& document);
// The --set options of render and editor: for each, the input parameter it names and the value, a
// number or a switch's label, checked against the parameter's range; the first bad one ends it.
SHostStatus ResolveParameterSettings(const CPluginHost& host, const std::vector<SParameterSetting>& settings,
                                     std::vector<std::pair<uint32_t, float>>& resolved);

SHostStatus RunInfo(const std::string& pluginPath);
// Prints "OUT:<name> = <value>" at the end: for every output parameter the value farthest from its
// default that it had after a block, then "OUT:Sample Peak (L)" and "(R)", the written samples'
// peaks in dBFS. The files take their names only after that report was printed.
SHostStatus RunRender(const std::string& pluginPath, const SRenderOptions& options);
// Opens the plug-in's editor in a stand-in window, runs the steps and writes the snapshots and states
// they ask for. Each file is written whole as its step comes.
SHostStatus RunEditor(const std::string& pluginPath, const SEditorOptions& options);
// Writes its files into `folder` (created when missing).
SHostStatus RunDemo(const std::string& pluginPath, const std::string& folder);

} // namespace Host
} // namespace Tools
