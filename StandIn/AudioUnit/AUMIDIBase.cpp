/*
 * Checks MIDI calls that arrive through the component entry and routes them to handlers a plug-in
 * can override. The dispatcher checks argument count and width. MIDIEvent checks status and data
 * ranges and splits the status byte, and HandleMidiEvent forwards control changes once the
 * instance is initialised. System-exclusive data is bounded in length and passed on as it is.
 */
#include "StandIn/AudioUnit/AUMIDIBase.h"

namespace StandIn
{
namespace AudioUnit
{

namespace
{
// 1 << 20, so at most 1048576 bytes per system-exclusive message.
constexpr uint32_t kMaxSysExBytes = 1u << 20;
}

OSStatus AUMIDIBase::HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2,
                                     uint32_t startFrame)
{
	if (!m_Base.IsInitialized())
		return kStatusUninitialized;
	if (status == 0xB0)
		return HandleControlChange(channel, data1, data2, startFrame);
	return kStatusNoError;
}

OSStatus AUMIDIBase::HandleControlChange(uint8_t /*channel*/, uint8_t /*controller*/, uint8_t /*value*/,
                                         uint32_t /*startFrame*/)
{
	return kStatusNoError;
}

OSStatus AUMIDIBase::HandleSysEx(const uint8_t* /*bytes*/, uint32_t /*length*/)
{
	return kStatusNoError;
}

OSStatus AUMIDIBase::MIDIEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t startFrame)
{
	if (status < 0x80 || status > 0xEF || data1 > 0x7F || data2 > 0x7F)
		return kStatusInvalidParameter;
	// Example: status 0x93 becomes kind 0x90 on channel 3.
	return HandleMidiEvent(static_cast<uint8_t>(status & 0xF0), static_cast<uint8_t>(status & 0x0F),
	                       static_cast<uint8_t>(data1), static_cast<uint8_t>(data2), startFrame);
}

OSStatus AUMIDIBase::ComponentEntryDispatch(ComponentParameters* params, AUMIDIBase* object)
{
	if (params == nullptr || object == nullptr)
		return kStatusBadArgument;
	const uintptr_t* p = params->m_Params;
	switch (params->m_What)
	{
	case kSelectorMIDIEvent:
		// Four slots hold status, data1, data2 and the start frame, in the order
		// AudioUnitMIDIEvent packs them.
		if (params->m_ParamCount != 4)
			return kStatusBadArgument;
		// Values wider than 32 bits are not MIDI either.
		for (int i = 0; i < 4; ++i)
		{
			if (p[i] > 0xFFFFFFFFu)
				return kStatusInvalidParameter;
		}
		return object->MIDIEvent(static_cast<uint32_t>(p[0]), static_cast<uint32_t>(p[1]),
		                         static_cast<uint32_t>(p[2]), static_cast<uint32_t>(p[3]));
	case kSelectorSysEx:
	{
		if (params->m_ParamCount != 2)
			return kStatusBadArgument;
		const auto* bytes = reinterpret_cast<const uint8_t*>(p[0]);
		const uintptr_t length = p[1];
		// A null pointer is accepted only with length 0, and after this check the length fits in
		// 32 bits.
		if (length > kMaxSysExBytes || (bytes == nullptr && length != 0))
			return kStatusInvalidParameter;
		return object->HandleSysEx(bytes, static_cast<uint32_t>(length));
	}
	default:
		return kStatusUnknownSelector;
	}
}

} // namespace AudioUnit
} // namespace StandIn
