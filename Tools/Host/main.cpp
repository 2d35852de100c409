// bandora-host: the stand-in host. Loads the plug-in library and drives it through its component entry
// only: "info", "render", "editor", or the demonstration when run without arguments.

#include "Tools/Host/CommandLine.h"
#include "Tools/Host/HostCommands.h"
#include "Tools/Host/HostText.h"

#include "Pellix/System/CPendingFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Tools::Host::SHostStatus;

// <folder of this executable>/../Plugin/RuridezaBandora.so, the build's layout.
std::string DefaultPluginPath()
{
	std::vector<char> buffer(4096);
	const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
	std::string folder = ".";
	if (length > 0)
	{
		const std::string self(buffer.data(), static_cast<size_t>(length));
		const size_t slash = self.rfind('/');
		if (slash != std::string::npos)
			folder = self.substr(0, slash);
	}
	return folder + "/../Plugin/RuridezaBandora.so";
}

SHostStatus Run(std::vector<std::string> arguments)
{
	std::string pluginPath;
	for (size_t i = 0; i < arguments.size(); ++i)
	{
		if (arguments[i] != "--plugin")
			continue;
		if (i + 1 >= arguments.size() || arguments[i + 1].empty())
			return SHostStatus::BadInput("--plugin needs a path");
		pluginPath = arguments[i + 1];
		arguments.erase(arguments.begin() + static_cast<long>(i), arguments.begin() + static_cast<long>(i) + 2);
		break;
	}
	if (pluginPath.empty())
	{
		const char* fromEnvironment = std::getenv("BANDORA_PLUGIN");
		pluginPath = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : DefaultPluginPath();
	}
	// The loader would look a bare name up in the library search path; the user means the file here.
	if (pluginPath.find('/') == std::string::npos)
		pluginPath = "./" + pluginPath;

	if (arguments.empty())
		return Tools::Host::RunDemo(pluginPath, "bandora-demo");
	const std::string command = arguments[0];
	arguments.erase(arguments.begin());
	if (command == "--help" || command == "-h" || command == "help")
		return Tools::Host::PrintToStandardOutput(Tools::Host::GetUsage());
	// A command's help is its own usage, whatever else the command is given.
	const std::string commandUsage = Tools::Host::GetCommandUsage(command);
	if (!commandUsage.empty())
	{
		for (const std::string& argument : arguments)
		{
			if (argument == "--help" || argument == "-h")
				return Tools::Host::PrintToStandardOutput(commandUsage);
		}
	}
	if (command == "--version")
	{
		if (!arguments.empty())
			return SHostStatus::BadInput("--version takes no arguments");
		return Tools::Host::PrintToStandardOutput(std::string("bandora-host ") + BANDORA_VERSION + "\n");
	}
	if (command == "info")
	{
		if (!arguments.empty())
			return SHostStatus::BadInput("info takes no arguments");
		return Tools::Host::RunInfo(pluginPath);
	}
	if (command == "render")
	{
		Tools::Host::SRenderOptions options;
		SHostStatus status = Tools::Host::ParseRenderArguments(arguments, options);
		if (!status.IsOk())
			return status;
		return Tools::Host::RunRender(pluginPath, options);
	}
	if (command == "editor")
	{
		Tools::Host::SEditorOptions options;
		SHostStatus status = Tools::Host::ParseEditorArguments(arguments, options);
		if (!status.IsOk())
			return status;
		return Tools::Host::RunEditor(pluginPath, options);
	}
	return SHostStatus::BadInput("unknown command " + Tools::Host::Quote(command) + " (bandora-host --help)");
}

} // namespace

int main(int argc, char** argv)
{
	Pellix::System::CPendingFile::InstallSignalCleanup();
	SHostStatus status = Run(std::vector<std::string>(argv + 1, argv + argc));
	// Whatever was printed must have arrived: a full device or a closed pipe fails the command.
	const SHostStatus printed = Tools::Host::PrintToStandardOutput("");
	if (status.IsOk() && !printed.IsOk())
		status = printed;
	if (!status.IsOk())
	{
		// One line, whatever the message holds.
		std::string line = status.m_Message;
		for (char& c : line)
		{
			if (c == '\n' || c == '\r')
				c = ' ';
		}
		std::fprintf(stderr, "bandora-host: %s\n", line.c_str());
	}
	return status.m_ExitCode;
}
