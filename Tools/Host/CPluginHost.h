// One plug-in instance seen from the host's side: the library loaded at run time, the instance opened
// through its single component entry, and the host calls the stand-in host makes on it.
#pragma once

#include "StandIn/AudioUnit/AUComponent.h"
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"
#include "Tools/Host/SHostStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{
namespace Host
{

// What the plug-in reports about one global parameter.
struct SHostParameter
{
	uint32_t m_Id = 0;
	std::string m_Name;
	std::string m_Unit;
	float m_Min = 0.0f;
	float m_Max = 0.0f;
	float m_Default = 0.0f;
	// A switch's labels, value m_Min + i for label i ("Off", "On"); empty for other parameters.
	std::vector<std::string> m_ValueNames;
	// Output parameters carry values the plug-in publishes; their names start with "OUT:".
	bool m_IsOutput = false;
};

class CPluginHost
{
public:
	// Channels of the stream formats the host sets on the input and the output.
	static constexpr uint32_t kChannels = 2;

	CPluginHost() = default;
	CPluginHost(const CPluginHost&) = delete;
	CPluginHost& operator=(const CPluginHost&) = delete;
	// Closes the instance. The library stays loaded until the process ends: the plug-in's
	// process-wide threads and statics end with the process, as in hosts that keep modules loaded.
	~CPluginHost();

	// Loads the library, finds "CAUPlugEntry", opens an instance and reads its parameters.
	SHostStatus Load(const std::string& libraryPath);

	const std::vector<SHostParameter>& GetParameters() const { return m_Parameters; }
	// The parameter whose reported name is exactly `nameOrId`, else the one whose id it spells in
	// decimal; null when there is none.
	const SHostParameter* FindParameter(const std::string& nameOrId) const;

	int32_t GetVersion();
	// Seconds at the output's sample rate.
	SHostStatus GetLatency(double& seconds);
	SHostStatus GetTailTime(double& seconds);
	SHostStatus GetFactoryPresets(std::vector<std::string>& names);
	// What the plug-in has to tell the user (a damaged file it met); none when it does not say.
	void GetMessages(std::vector<std::string>& texts);
	// Selects the factory preset of that name; an unknown name is bad input.
	SHostStatus ApplyFactoryPreset(const std::string& name);

	// The plug-in's editor object (property 64000), an IPluginGUI; null when the plug-in has none.
	SHostStatus GetEditorObject(void*& editor);

	// The plug-in's state as its "Preset" document (the text, without a terminator).
	SHostStatus SaveState(std::string& document);
	// Hands a "Preset" document to the plug-in as a saved state; a refusal is bad input.
	SHostStatus RestoreState(const std::string& document);

	// Stereo, non-interleaved 32-bit floats at `sampleRate` on the input and the output, blocks of up to
	// `maxFrames` frames. Call before Initialize.
	SHostStatus Configure(double sampleRate, uint32_t maxFrames);
	SHostStatus Initialize();

	SHostStatus SetParameter(uint32_t id, float value);
	SHostStatus GetParameter(uint32_t id, float& value);

	// Renders one block of at most the configured frames. The input is pulled from `inputs` (one
	// array per channel); the output is written to `outputs`.
	SHostStatus Render(const float* const inputs[kChannels], float* const outputs[kChannels], uint32_t frames);

private:
	static OSStatus SupplyInput(void* userData, AURenderFlags* flags, const AudioTimeStamp* timeStamp,
	                            uint32_t bus, uint32_t frames, AudioBufferList* data);
	SHostStatus ReadParameters();

	AUComponentInstance* m_Unit = nullptr;
	std::vector<SHostParameter> m_Parameters;
	StandIn::AudioUnit::CAudioBufferListHolder m_OutputList;
	AudioTimeStamp m_TimeStamp{};
	uint32_t m_MaxFrames = 0;
	// The block being rendered, read by SupplyInput.
	const float* const* m_BlockInputs = nullptr;
	uint32_t m_BlockFrames = 0;
};

// Text of a status code for messages: "status -10878".
std::string FormatStatus(OSStatus status);

} // namespace Host
} // namespace Tools
