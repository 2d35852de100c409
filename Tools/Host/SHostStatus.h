// How a host command ends: the process's exit code and the one line it says about a failure.
#pragma once

#include <string>
#include <utility>

namespace Tools
{
namespace Host
{

struct SHostStatus
{
	enum : int
	{
		kExitSuccess = 0,
		// The plug-in or the system failed: the plug-in cannot be loaded, a call into it failed.
		kExitFailure = 1,
		// The user's input was refused: arguments, files, parameter names, values or states.
		kExitBadInput = 2
	};

	int m_ExitCode = kExitSuccess;
	std::string m_Message;

	bool IsOk() const { return m_ExitCode == kExitSuccess; }

	static SHostStatus Ok() { return SHostStatus{}; }
	static SHostStatus BadInput(std::string message) { return SHostStatus{kExitBadInput, std::move(message)}; }
	static SHostStatus Failure(std::string message) { return SHostStatus{kExitFailure, std::move(message)}; }
};

} // namespace Host
} // namespace Tools
