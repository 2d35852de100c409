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

SHostStatus RunInfo(const std::string& pluginPath);
// Prints "OUT:<name> = <value>" for every output parameter at the end.
SHostStatus RunRender(const std::string& pluginPath, const SRenderOptions& options);
// Writes its files into `folder` (created when missing).
SHostStatus RunDemo(const std::string& pluginPath, const std::string& folder);

} // namespace Host
} // namespace Tools
