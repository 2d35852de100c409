// The stand-in host's command line: the options of "render" and the number syntax of its values.
#pragma once

#include "Tools/Host/SHostStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{
namespace Host
{

struct SParameterSetting
{
	// A parameter name as the plug-in reports it, or its id in decimal.
	std::string m_Name;
	// A number, or one of a switch's labels ("On", "Cut"); read once the parameter is known.
	std::string m_Value;
};

struct SParameterRamp
{
	std::string m_Name;
	// Numbers or a switch's labels, as a setting's value; read once the parameter is known.
	std::string m_From;
	std::string m_To;
};

struct SRenderOptions
{
	static constexpr uint32_t kDefaultBlockSize = 512;
	static constexpr uint32_t kMaxBlockSize = 65536;

	std::string m_Input;
	std::string m_Output;
	// The name the output goes by in messages when it is made elsewhere first (the demonstration's);
	// m_Output when empty.
	std::string m_ShownOutput;
	std::vector<SParameterSetting> m_Settings;
	std::vector<SParameterRamp> m_Ramps;
	bool m_HasPreset = false;
	std::string m_Preset;
	std::string m_StateIn;
	std::string m_StateOut;
	uint32_t m_BlockSize = kDefaultBlockSize;
};

// "NAME=VALUE" as --set takes it, split at the last '=' and without the blanks around either part
// ("Gain 1 (M) = 3"); false when either part is empty.
bool ParseParameterSetting(const std::string& text, SParameterSetting& setting);

// The arguments after "render". Any mistake is bad input.
SHostStatus ParseRenderArguments(const std::vector<std::string>& arguments, SRenderOptions& options);

// A whole text in decimal "C" notation, whatever the process locale ("-6.5", "1e3"; not "0x10", "nan"
// or "inf"). A number too large for a double is one all the same: its value is infinite.
bool ParseDecimalNumber(const std::string& text, double& value);
// The same, when the number is a finite float.
bool ParseFloatValue(const std::string& text, float& value);

// What "bandora-host --help" prints: every command.
std::string GetUsage();
// What "bandora-host COMMAND --help" prints: that command's usage and the options common to all; empty
// for a name that is no command.
std::string GetCommandUsage(const std::string& command);

} // namespace Host
} // namespace Tools
