#include "Tools/Host/CPluginHost.h"
#include "Tools/Host/CWaveFile.h"
#include "Tools/Host/HostCommands.h"

#include "Pellix/Serialization/CXmlDataObject.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace Tools
{
namespace Host
{

namespace
{

// Saved states and preset files are a few kilobytes; anything far larger is not one.
constexpr off_t kMaxStateBytes = 16 * 1024 * 1024;

// A parsed document whose root element's name can be asked.
class CStateDocument : public Pellix::Serialization::CXmlDataObject
{
public:
	CStateDocument() : CXmlDataObject("Preset", 0) {}
	std::string GetRootName() const { return m_Element != nullptr ? m_Element->ValueStr() : std::string(); }
};

SHostStatus ReadStateFile(const std::string& path, std::string& document)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
		return SHostStatus::BadInput("cannot open the state " + path);
	if (info.st_size > kMaxStateBytes)
		return SHostStatus::BadInput(path + " is too large for a saved state");
	std::ifstream in(path, std::ios::binary);
	document.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	if (!in.good() && !in.eof())
		return SHostStatus::BadInput("cannot read the state " + path);
	// The text is handed over with its length; a NUL inside would cut it short in the plug-in.
	const std::string notState = path + " is not a saved state or preset";
	if (document.empty() || document.find('\0') != std::string::npos)
		return SHostStatus::BadInput(notState);
	CStateDocument parsed;
	if (!parsed.LoadFromText(document.c_str(), document.size()))
		return SHostStatus::BadInput(notState + " (not an XML document)");
	if (parsed.GetRootName() != "Preset")
		return SHostStatus::BadInput(notState + " (its root element is not \"Preset\")");
	return SHostStatus::Ok();
}

std::string FormatNumber(double value)
{
	char text[64];
	std::snprintf(text, sizeof text, "%.6g", value);
	return text;
}

// The writable input parameter `name` names, with `values` inside its range.
SHostStatus ResolveParameter(const CPluginHost& host, const std::string& name,
                             std::initializer_list<float> values, uint32_t& id)
{
	const SHostParameter* parameter = host.FindParameter(name);
	if (parameter == nullptr)
		return SHostStatus::BadInput("unknown parameter \"" + name + "\" (bandora-host info lists them)");
	if (parameter->m_IsOutput)
		return SHostStatus::BadInput("\"" + name + "\" is an output parameter and cannot be set");
	for (float value : values)
	{
		if (!(value >= parameter->m_Min && value <= parameter->m_Max))
			return SHostStatus::BadInput("value " + FormatNumber(value) + " for \"" + parameter->m_Name +
			                             "\" is out of its range " + FormatNumber(parameter->m_Min) + " to " +
			                             FormatNumber(parameter->m_Max));
	}
	id = parameter->m_Id;
	return SHostStatus::Ok();
}

struct SResolvedRamp
{
	uint32_t m_Id;
	float m_From;
	float m_To;
};

} // namespace

SHostStatus RunRender(const std::string& pluginPath, const SRenderOptions& options)
{
	// Everything the user gave is checked before anything is written.
	CWaveReader reader;
	SHostStatus status = reader.Open(options.m_Input);
	if (!status.IsOk())
		return status;
	std::string stateIn;
	if (!options.m_StateIn.empty())
	{
		status = ReadStateFile(options.m_StateIn, stateIn);
		if (!status.IsOk())
			return status;
	}

	CPluginHost host;
	status = host.Load(pluginPath);
	if (!status.IsOk())
		return status;
	std::vector<std::pair<uint32_t, float>> settings;
	for (const SParameterSetting& setting : options.m_Settings)
	{
		uint32_t id = 0;
		status = ResolveParameter(host, setting.m_Name, {setting.m_Value}, id);
		if (!status.IsOk())
			return status;
		settings.emplace_back(id, setting.m_Value);
	}
	std::vector<SResolvedRamp> ramps;
	for (const SParameterRamp& ramp : options.m_Ramps)
	{
		uint32_t id = 0;
		status = ResolveParameter(host, ramp.m_Name, {ramp.m_From, ramp.m_To}, id);
		if (!status.IsOk())
			return status;
		ramps.push_back(SResolvedRamp{id, ramp.m_From, ramp.m_To});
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

	CWaveWriter writer;
	status = writer.Create(options.m_Output, reader.GetSampleRate());
	if (!status.IsOk())
		return status;
	const uint32_t block = options.m_BlockSize;
	std::vector<float> input(2 * static_cast<size_t>(block));
	std::vector<float> output(2 * static_cast<size_t>(block));
	const float* const inputs[2] = {input.data(), input.data() + block};
	float* const outputs[2] = {output.data(), output.data() + block};
	const double total = static_cast<double>(reader.GetFrames());
	int64_t done = 0;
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
		if (!status.IsOk())
			return status;
		done = end;
	}

	CPendingFile stateOut;
	if (!options.m_StateOut.empty())
	{
		std::string document;
		status = host.SaveState(document);
		if (status.IsOk())
			status = stateOut.Create(options.m_StateOut);
		if (status.IsOk())
			status = stateOut.Write(document);
		if (!status.IsOk())
			return status;
	}
	status = writer.Commit();
	if (status.IsOk() && !options.m_StateOut.empty())
		status = stateOut.Commit();
	if (!status.IsOk())
		return status;

	std::string report;
	for (const SHostParameter& parameter : host.GetParameters())
	{
		if (!parameter.m_IsOutput)
			continue;
		float value = 0.0f;
		status = host.GetParameter(parameter.m_Id, value);
		if (!status.IsOk())
			return status;
		report += parameter.m_Name + " = " + FormatNumber(value) + "\n";
	}
	std::fputs(report.c_str(), stdout);
	return SHostStatus::Ok();
}

} // namespace Host
} // namespace Tools
