// A minimal effect over the stand-in base classes, opened through its own entry function the way a
// host opens a plug-in; it records what the base calls on it.
#pragma once

#include "Support/EventRecorder.h"

#include "StandIn/AudioUnit/AUHostCalls.h"
#include "StandIn/AudioUnit/AUMIDIBase.h"

#include <atomic>
#include <functional>
#include <vector>

namespace StandInTest
{

class CTestPlugin : public StandIn::AudioUnit::AUMIDIEffectBase
{
public:
	static constexpr uint32_t kParameterCount = 3;

	explicit CTestPlugin(AUComponentInstance* instance);
	~CTestPlugin() override;

	OSStatus Version() override { return 0x10000; }
	uint32_t SupportedNumChannels(const AUChannelInfo** info) override;
	OSStatus SetParameter(uint32_t id, uint32_t scope, uint32_t element, float value,
	                      uint32_t offset) override;
	OSStatus GetParameterInfo(uint32_t scope, uint32_t id, AudioUnitParameterInfo& info) override;
	OSStatus ProcessBufferLists(AURenderFlags& flags, const AudioBufferList& input, AudioBufferList& output,
	                            uint32_t frames) override;
	OSStatus HandleControlChange(uint8_t channel, uint8_t controller, uint8_t value,
	                             uint32_t startFrame) override;

	PellixTest::CEventRecorder m_Log;
	// Runs inside ProcessBufferLists, before the base copy.
	std::function<void(const AudioBufferList&, AudioBufferList&, uint32_t)> m_OnProcess;
	AUChannelInfo m_Channels[1] = {{2, 2}};

	static std::atomic<int> s_Alive;
	// The next open fails with this status when not 0.
	static OSStatus s_FailNextOpen;
};

OSStatus TestPluginEntry(ComponentParameters* params, void* storage);

inline CTestPlugin* GetTestPlugin(AUComponentInstance* unit)
{
	return static_cast<CTestPlugin*>(GetComponentInstanceStorage(unit));
}

} // namespace StandInTest
