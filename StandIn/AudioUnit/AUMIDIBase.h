// MIDI input of a plug-in: the MIDI selectors split channel messages and, once the instance is
// initialised, hand control changes to HandleControlChange.
#pragma once

#include "StandIn/AudioUnit/AUEffectBase.h"

namespace StandIn
{
namespace AudioUnit
{

class AUMIDIBase
{
public:
	explicit AUMIDIBase(AUBase& base) : m_Base(base) {}
	AUMIDIBase(const AUMIDIBase&) = delete;
	AUMIDIBase& operator=(const AUMIDIBase&) = delete;
	virtual ~AUMIDIBase() = default;

	// status is the message kind (high nibble), channel 0-15. The base gives kStatusUninitialized
	// before initialisation and otherwise calls HandleControlChange for control changes (0xB0) and
	// returns kStatusNoError for every other kind.
	virtual OSStatus HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2,
	                                 uint32_t startFrame);
	virtual OSStatus HandleControlChange(uint8_t channel, uint8_t controller, uint8_t value,
	                                     uint32_t startFrame);
	// The base ignores system-exclusive messages.
	virtual OSStatus HandleSysEx(const uint8_t* bytes, uint32_t length);

	// A channel message from the host: kStatusInvalidParameter unless the status is 0x80-0xEF and both
	// data bytes are 0-127.
	OSStatus MIDIEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t startFrame);

	// Selectors 0x101 and 0x102; others give kStatusUnknownSelector.
	static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUMIDIBase* object);

private:
	AUBase& m_Base;
};

// An effect with MIDI input, the base of the plug-in's instance.
class AUMIDIEffectBase : public AUEffectBase, public AUMIDIBase
{
public:
	AUMIDIEffectBase(AUComponentInstance* instance, bool processesInPlace = true)
	    : AUEffectBase(instance, processesInPlace), AUMIDIBase(static_cast<AUBase&>(*this))
	{
	}
};

} // namespace AudioUnit
} // namespace StandIn
