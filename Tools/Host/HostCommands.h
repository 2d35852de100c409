// The stand-in host's commands: "info", "render" and the demonstration run without arguments. Each
// prints its results on the standard output and returns how it ended.
#pragma once

#include "Tools/Host/CommandLine.h"
#include "Tools/Host/SHostStatus.h"

#include <string>

namespace Tools
{
namespace Host
{

class CPluginHost;

// What the plug-in met while opening (a damaged file), one "bandora-host: warning:" line each on the
// error stream.
void PrintPluginWarnings(CPluginHost& host);

SHostStatus RunInfo(const std::string& pluginPath);
// Prints "OUT:<name> = <value>" at the end: for every output parameter the value farthest from its
// default that it had after a block, then "OUT:Sample Peak (L)" and "(R)", the written samples'
// peaks in dBFS. The files take their names only after that report was printed.
SHostStatus RunRender(const std::string& pluginPath, const SRenderOptions& options);
// Writes its files into `folder` (created when missing).
SHostStatus RunDemo(const std::string& pluginPath, const std::string& folder);

} // namespace Host
} // namespace Tools
