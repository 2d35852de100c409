/*
 * Implements the probe product and the test host. CProbeProduct copies its settings into
 * file-level globals and installs g_ProbeHooks while it lives, so each instance opened meanwhile
 * builds a CProbeFilter from the latest settings. CTestHost opens a unit through CAUPlugEntry and
 * registers ProvideInput as its input callback. Render then pulls m_Signal through that callback,
 * appends the rendered samples to m_Output and advances m_Position. A global test environment
 * points HOME and XDG_CONFIG_HOME at a temporary folder before any test runs.
 */
#include "TestHost.h"

#include "PellixExt/AUPlugin/CAUPlugEntry.h"

#include "StandIn/AudioUnit/CAudioBufferListHolder.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace PellixTest
{
namespace
{
// The hook functions below read these globals each time they are called. A later CProbeProduct
// therefore changes instances created after it, not ones already open.
SProbeConfig g_ProbeConfig;
double g_RefreshRate = 50.0;
bool g_Mono = false;

const Pellix::DataModel::Objects::IConstProductInfo* NoProductInfo()
{
	return nullptr;
}
Pellix::Audio::Plugin::IPluginGUI* NoGUI()
{
	return nullptr;
}
double ProbeRefreshRate()
{
	return g_RefreshRate;
}
Pellix::Audio::DSP::IFilter* CreateProbe()
{
	return new CProbeFilter(g_ProbeConfig);
}
bool ProbeMono()
{
	return g_Mono;
}

// The table itself stays constant. The hooks it points to only read the globals above.
const Pellix::Audio::Plugin::SProductHooks g_ProbeHooks = {&NoProductInfo, &NoGUI,     &ProbeRefreshRate,
                                                           &CreateProbe,   &ProbeMono, nullptr};

// The global settings of the plug-in live in the user's folders: the whole run uses a folder of its
// own, set before the first instance reads them.
class CUserFolderEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// The folder is kept in a member so it outlives SetUp for the whole run. The last setenv
		// argument of 1 overwrites any existing value.
		m_Folder.reset(new CTempFolder());
		setenv("HOME", m_Folder->GetPath().c_str(), 1);
		setenv("XDG_CONFIG_HOME", m_Folder->PathOf("config").c_str(), 1);
	}

private:
	std::unique_ptr<CTempFolder> m_Folder;
};

::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new CUserFolderEnvironment());
} // namespace

CProbeProduct::CProbeProduct(const SProbeConfig& config, double refreshRate, bool monoConfiguration)
{
	// The globals are set before the hooks are installed, so the first instance already sees them.
	g_ProbeConfig = config;
	g_RefreshRate = refreshRate;
	g_Mono = monoConfiguration;
	m_Hooks.reset(new Pellix::Audio::Plugin::CScopedProductHooks(&g_ProbeHooks));
}

CProbeProduct::~CProbeProduct() = default;

CTestHost::CTestHost(bool manualTimers)
{
	// The override is in place only while AudioUnitOpen runs, then cleared, so units opened later
	// by other hosts do not get this host's m_Timers.
	PellixExt::AUPlugin::CAUPlug::SetIdleTimerProviderOverride(manualTimers ? &m_Timers : nullptr);
	m_OpenStatus = AudioUnitOpen(&CAUPlugEntry, &m_Unit);
	PellixExt::AUPlugin::CAUPlug::SetIdleTimerProviderOverride(nullptr);
	// When the open yields no unit, no callback is set and GetOpenStatus reports the result.
	if (m_Unit == nullptr)
		return;
	// `this` is the user data, and ProvideInput casts it back, so the host must stay at its
	// address while the unit lives.
	AUInputCallback callback{&CTestHost::ProvideInput, this};
	AudioUnitSetProperty(m_Unit, kPropertyInputCallback, kScopeInput, 0, &callback, sizeof callback);
}

CTestHost::~CTestHost()
{
	// Close nulls m_Unit, so a closed unit is not closed again here.
	if (m_Unit != nullptr)
		AudioUnitClose(m_Unit);
}

OSStatus CTestHost::Close()
{
	const OSStatus status = AudioUnitClose(m_Unit);
	m_Unit = nullptr;
	return status;
}

PellixExt::AUPlugin::CAUPlug& CTestHost::Plug()
{
	return *static_cast<PellixExt::AUPlugin::CAUPlug*>(GetComponentInstanceStorage(m_Unit));
}

Pellix::Audio::Plugin::CAudioPluginSkinGUI* CTestHost::SkinEditor()
{
	Pellix::Audio::Plugin::IPluginGUI* editor = nullptr;
	uint32_t size = sizeof editor;
	if (AudioUnitGetProperty(m_Unit, 64000, kScopeGlobal, 0, &editor, &size) != kStatusNoError)
		return nullptr;
	// dynamic_cast gives null for any editor that is not the skin editor.
	return dynamic_cast<Pellix::Audio::Plugin::CAudioPluginSkinGUI*>(editor);
}

CProbeFilter& CTestHost::Probe()
{
	auto* probe = dynamic_cast<CProbeFilter*>(Plug().GetInternals().GetFilter());
	if (probe == nullptr)
		ADD_FAILURE() << "the instance has no probe filter";
	return *probe;
}

AudioStreamFormat CTestHost::MakeFormat(double rate, uint32_t channels, bool interleaved)
{
	AudioStreamFormat format{};
	format.m_SampleRate = rate;
	format.m_FormatId = kStreamFormatLinearPCM;
	format.m_FormatFlags =
	    kStreamFormatFlagFloat | (interleaved ? 0u : static_cast<uint32_t>(kStreamFormatFlagNonInterleaved));
	// Interleaved frames hold every channel, for example 8 bytes for stereo. A non-interleaved
	// buffer holds one channel, so 4 bytes per frame.
	format.m_BytesPerFrame = interleaved ? 4 * channels : 4;
	format.m_BytesPerPacket = format.m_BytesPerFrame;
	format.m_FramesPerPacket = 1;
	format.m_ChannelsPerFrame = channels;
	format.m_BitsPerChannel = 32;
	return format;
}

OSStatus CTestHost::SetFormat(double rate, uint32_t channels, bool interleaved)
{
	const AudioStreamFormat format = MakeFormat(rate, channels, interleaved);
	// The input element is set first. If it fails, the output element is left unchanged.
	OSStatus status =
	    AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeInput, 0, &format, sizeof format);
	if (status != kStatusNoError)
		return status;
	status = AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &format, sizeof format);
	if (status == kStatusNoError)
	{
		// The layout is remembered only when both elements accept the format, so Render follows
		// the last accepted format.
		m_Channels = channels;
		m_Interleaved = interleaved;
	}
	return status;
}

OSStatus CTestHost::ProvideInput(void* userData, AURenderFlags*, const AudioTimeStamp*, uint32_t,
                                 uint32_t frames, AudioBufferList* data)
{
	CTestHost& host = *static_cast<CTestHost*>(userData);
	// The channel count runs across buffers. Non-interleaved buffer b is channel b, while one
	// interleaved stereo buffer gives channels 0 and 1.
	int channel = 0;
	for (uint32_t b = 0; b < data->m_NumberBuffers; ++b)
	{
		AudioBuffer& buffer = data->m_Buffers[b];
		auto* samples = static_cast<float*>(buffer.m_Data);
		const uint32_t channels = buffer.m_NumberChannels;
		for (uint32_t c = 0; c < channels; ++c, ++channel)
			for (uint32_t n = 0; n < frames; ++n)
				samples[n * channels + c] =
				    host.m_Signal ? host.m_Signal(channel, host.m_Position + n) : 0.0f;
	}
	return kStatusNoError;
}

OSStatus CTestHost::Render(uint32_t frames)
{
	StandIn::AudioUnit::CAudioBufferListHolder list;
	// One interleaved buffer holding every channel, or one buffer per channel.
	const uint32_t buffers = m_Interleaved ? 1 : m_Channels;
	list.Allocate(buffers);
	for (uint32_t b = 0; b < buffers; ++b)
		list.Get()->m_Buffers[b].m_NumberChannels = m_Interleaved ? m_Channels : 1;
	AudioTimeStamp timeStamp{};
	// The sample time is the number of frames rendered so far.
	timeStamp.m_SampleTime = static_cast<double>(m_Position);
	AURenderFlags flags = 0;
	const OSStatus status = AudioUnitRender(m_Unit, &flags, &timeStamp, 0, frames, list.Get());
	if (status != kStatusNoError)
		return status;
	// resize keeps what earlier renders appended and only adds channels when the count grew.
	m_Output.resize(m_Channels);
	for (uint32_t b = 0; b < buffers; ++b)
	{
		const AudioBuffer& buffer = list.Get()->m_Buffers[b];
		const auto* samples = static_cast<const float*>(buffer.m_Data);
		const uint32_t channels = buffer.m_NumberChannels;
		for (uint32_t c = 0; c < channels; ++c)
			for (uint32_t n = 0; n < frames; ++n)
				m_Output[m_Interleaved ? c : b].push_back(samples[n * channels + c]);
	}
	// The position advances only on success, so a failed render does not shift the signal's
	// frames.
	m_Position += frames;
	return kStatusNoError;
}

OSStatus CTestHost::RenderFrames(long total, uint32_t block)
{
	// Only whole blocks are rendered, so a total of 100 with blocks of 64 renders 128 frames.
	for (long done = 0; done < total; done += block)
	{
		const OSStatus status = Render(block);
		if (status != kStatusNoError)
			return status;
	}
	return kStatusNoError;
}

float CTestHost::Param(uint32_t id)
{
	// The status of the call is ignored. The result is whatever value holds afterwards, starting
	// from this value.
	float value = -12345.0f;
	AudioUnitGetParameter(m_Unit, id, kScopeGlobal, 0, &value);
	return value;
}

OSStatus CTestHost::Ramp(uint32_t id, float from, float to, uint32_t frames)
{
	AUParameterScheduleEvent event{};
	event.m_Scope = kScopeGlobal;
	event.m_ParameterId = id;
	event.m_EventType = kParameterEventRamp;
	event.m_DurationFrames = frames;
	event.m_StartValue = from;
	event.m_EndValue = to;
	return AudioUnitScheduleParameters(m_Unit, &event, 1);
}

int CTestHost::FindParam(const std::string& name)
{
	// Ids are tried from 0 upward, and the search stops at the first id whose info cannot be read.
	for (uint32_t id = 0;; ++id)
	{
		AudioUnitParameterInfo info{};
		uint32_t size = sizeof info;
		if (AudioUnitGetProperty(m_Unit, kPropertyParameterInfo, kScopeGlobal, id, &info, &size) !=
		    kStatusNoError)
			return -1;
		const bool found = CFStringGetUTF8(info.m_CFName) == name;
		// The name is released whether it matched or not.
		CFRelease(info.m_CFName);
		if (found)
			return static_cast<int>(id);
	}
}

CFDictionaryHandle CTestHost::SaveState()
{
	CFDictionaryHandle state = nullptr;
	uint32_t size = sizeof state;
	// On failure the result is null and there is nothing to release.
	if (AudioUnitGetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &state, &size) != kStatusNoError)
		return nullptr;
	return state;
}

OSStatus CTestHost::RestoreState(CFTypeHandle state)
{
	// The address of the handle is passed, matching how SaveState reads the property.
	return AudioUnitSetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &state, sizeof state);
}

void CTestHost::Tick(int ticks)
{
	// The timer advances by whole idle periods: 3 ticks advance it by three times GetIdlePeriod.
	m_Timers.Advance(Plug().GetIdlePeriod() * ticks);
}
} // namespace PellixTest
