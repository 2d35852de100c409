/*
 * Implements the test effect plug-in and the entry function a host calls to open and drive it. On
 * open, TestPluginEntry builds a CTestPlugin for the instance record and stores it as that
 * instance's storage. Later selectors recover it from storage: MIDI and SysEx go to the MIDI base
 * dispatcher, and everything else goes to the general one. The overrides log parameter sets and
 * control changes into m_Log. s_Alive counts live plug-ins, and s_FailNextOpen makes exactly one
 * open fail.
 */
#include "TestPlugin.h"

#include <cstdio>
#include <cstring>

namespace StandInTest
{

using StandIn::AudioUnit::AUBase;
using StandIn::AudioUnit::AUMIDIBase;

std::atomic<int> CTestPlugin::s_Alive{0};
OSStatus CTestPlugin::s_FailNextOpen = 0;

// Elements are created before the global scope is given kParameterCount indexed parameters.
// s_Alive rises only once construction has reached its end.
CTestPlugin::CTestPlugin(AUComponentInstance* instance) : AUMIDIEffectBase(instance, false)
{
	CreateElements();
	Globals().UseIndexedParameters(kParameterCount);
	SetProcessesInPlace(true);
	++s_Alive;
}

CTestPlugin::~CTestPlugin()
{
	--s_Alive;
}

// Reports the single configuration in m_Channels, two in and two out. A null info only asks for
// the count.
uint32_t CTestPlugin::SupportedNumChannels(const AUChannelInfo** info)
{
	if (info != nullptr)
		*info = m_Channels;
	return 1;
}

OSStatus CTestPlugin::SetParameter(uint32_t id, uint32_t scope, uint32_t element, float value,
                                   uint32_t offset)
{
	// The base stores the value first. The set is logged even when the base fails, and the base's
	// status is returned unchanged.
	const OSStatus status = AUMIDIEffectBase::SetParameter(id, scope, element, value, offset);
	m_Log.Record("P" + std::to_string(id) + "=", value);
	return status;
}

OSStatus CTestPlugin::GetParameterInfo(uint32_t scope, uint32_t id, AudioUnitParameterInfo& info)
{
	// Only global-scope ids 0 to 2 have info. snprintf keeps a name like "Param 2" within the
	// field.
	if (scope != kScopeGlobal || id >= kParameterCount)
		return kStatusInvalidParameter;
	std::snprintf(info.m_Name, sizeof info.m_Name, "Param %u", id);
	info.m_MaxValue = 1.0f;
	info.m_Flags = kParameterFlagReadable | kParameterFlagWritable;
	return kStatusNoError;
}

OSStatus CTestPlugin::ProcessBufferLists(AURenderFlags& flags, const AudioBufferList& input,
                                         AudioBufferList& output, uint32_t frames)
{
	// m_OnProcess may be empty, and then only the base processing runs.
	if (m_OnProcess)
		m_OnProcess(input, output, frames);
	return AUMIDIEffectBase::ProcessBufferLists(flags, input, output, frames);
}

// Logs, for example, channel 0, controller 7, value 100 as "CC0/7/100". The start frame is
// ignored, and the call always succeeds.
OSStatus CTestPlugin::HandleControlChange(uint8_t channel, uint8_t controller, uint8_t value, uint32_t)
{
	m_Log.Record("CC" + std::to_string(channel) + "/" + std::to_string(controller) + "/" +
	             std::to_string(value));
	return kStatusNoError;
}

OSStatus TestPluginEntry(ComponentParameters* params, void* storage)
{
	if (params == nullptr)
		return kStatusBadArgument;
	if (params->m_What == kSelectorOpen)
	{
		// The status is cleared as it is returned, so only one open fails, and no plug-in is
		// created for it.
		if (CTestPlugin::s_FailNextOpen != 0)
		{
			const OSStatus status = CTestPlugin::s_FailNextOpen;
			CTestPlugin::s_FailNextOpen = 0;
			return status;
		}
		// For the open selector, the first parameter word carries the instance record.
		auto* instance = reinterpret_cast<AUComponentInstance*>(params->m_Params[0]);
		auto* plugin = new CTestPlugin(instance);
		plugin->PostConstructor();
		// The plug-in is stored on the instance only after PostConstructor, so later selectors
		// find an object that is fully set up.
		SetComponentInstanceStorage(instance, plugin);
		return kStatusNoError;
	}
	auto* plugin = static_cast<CTestPlugin*>(storage);
	// A null storage means the instance was never opened successfully, so the call is refused.
	if (plugin == nullptr)
		return kStatusBadArgument;
	if (params->m_What == kSelectorMIDIEvent || params->m_What == kSelectorSysEx)
		return AUMIDIBase::ComponentEntryDispatch(params, plugin);
	return AUBase::ComponentEntryDispatch(params, plugin);
}

} // namespace StandInTest
