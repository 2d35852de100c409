// A small host for the adapter's tests: it opens instances through the component entry and drives
// them as a host does (formats, initialisation, rendering with an input callback, parameters, ramps,
// MIDI, properties, state), with the idle ticks on a manual timer provider.
#pragma once

#include "ProbeFilter.h"

#include "PellixExt/AUPlugin/CAUPlug.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"

#include "Pellix/Audio/Plugin/ProductHooks.h"

#include "StandIn/AudioUnit/AUHostCalls.h"
#include "StandIn/CoreFoundation/CoreFoundation.h"

#include "Support/ManualTimerProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{
// While it lives, instances are built over a probe filter (no editor object) with this refresh rate.
class CProbeProduct
{
public:
	explicit CProbeProduct(const SProbeConfig& config = SProbeConfig(), double refreshRate = 50.0,
	                       bool monoConfiguration = false);
	CProbeProduct(const CProbeProduct&) = delete;
	CProbeProduct& operator=(const CProbeProduct&) = delete;
	~CProbeProduct();

private:
	std::unique_ptr<Pellix::Audio::Plugin::CScopedProductHooks> m_Hooks;
};

class CTestHost
{
public:
	typedef std::function<float(int channel, long frame)> CSignal;

	// Opens an instance at once; OpenStatus tells whether that worked. Without manual timers the idle
	// command runs on the process's message loop.
	explicit CTestHost(bool manualTimers = true);
	CTestHost(const CTestHost&) = delete;
	CTestHost& operator=(const CTestHost&) = delete;
	~CTestHost();

	OSStatus GetOpenStatus() const { return m_OpenStatus; }
	// Closes the instance now instead of at the end.
	OSStatus Close();
	AUComponentInstance* Unit() const { return m_Unit; }
	PellixExt::AUPlugin::CAUPlug& Plug();
	// The editor object the host reads from the private editor property; null when the property fails
	// or the editor is not the skin editor.
	Pellix::Audio::Plugin::CAudioPluginSkinGUI* SkinEditor();
	// The instance's filter as a probe; fails the test when it is another filter.
	CProbeFilter& Probe();

	// Sets the rate and channel layout of both elements.
	OSStatus SetFormat(double rate, uint32_t channels, bool interleaved = false);
	static AudioStreamFormat MakeFormat(double rate, uint32_t channels, bool interleaved);
	OSStatus Initialize() { return AudioUnitInitialize(m_Unit); }
	OSStatus Reset() { return AudioUnitReset(m_Unit, kScopeGlobal, 0); }

	// The input of every channel; frames count from the first rendered frame. Silence by default.
	void SetSignal(CSignal signal) { m_Signal = std::move(signal); }
	// Renders a block into the plug-in's own (in-place) buffers and appends it to the output.
	OSStatus Render(uint32_t frames);
	// Renders `total` frames in blocks of `block`; stops at the first failure.
	OSStatus RenderFrames(long total, uint32_t block);
	std::vector<std::vector<float>>& Output() { return m_Output; }
	long GetRenderedFrames() const { return m_Position; }

	OSStatus SetParam(uint32_t id, float value)
	{
		return AudioUnitSetParameter(m_Unit, id, kScopeGlobal, 0, value, 0);
	}
	float Param(uint32_t id);
	// A ramp over the next block from `from` to `to`, `frames` long.
	OSStatus Ramp(uint32_t id, float from, float to, uint32_t frames);
	// The id of the parameter whose host name is `name`; -1 when there is none.
	int FindParam(const std::string& name);
	OSStatus SetMaxFrames(uint32_t frames)
	{
		return AudioUnitSetProperty(m_Unit, kPropertyMaxFramesPerSlice, kScopeGlobal, 0, &frames,
		                            sizeof frames);
	}
	OSStatus MIDI(uint32_t status, uint32_t data1, uint32_t data2)
	{
		return AudioUnitMIDIEvent(m_Unit, status, data1, data2, 0);
	}

	// The class info the host saves (the caller releases it) and restores.
	CFDictionaryHandle SaveState();
	OSStatus RestoreState(CFTypeHandle state);

	CManualTimerProvider& Timers() { return m_Timers; }
	// Advances the idle timer by `ticks` of its periods.
	void Tick(int ticks = 1);

private:
	static OSStatus ProvideInput(void* userData, AURenderFlags* flags, const AudioTimeStamp* timeStamp,
	                             uint32_t bus, uint32_t frames, AudioBufferList* data);

	CManualTimerProvider m_Timers;
	AUComponentInstance* m_Unit = nullptr;
	OSStatus m_OpenStatus = kStatusNoError;
	uint32_t m_Channels = 2;
	bool m_Interleaved = false;
	CSignal m_Signal;
	long m_Position = 0;
	std::vector<std::vector<float>> m_Output;
};
} // namespace PellixTest
