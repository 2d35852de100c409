// MIDI packet lists: how a plug-in hands MIDI output to the host's callback.
#pragma once

#include <cstddef>
#include <cstdint>

// One packet: a time stamp and up to 256 bytes. In a list, packets are packed one after another,
// each starting at the next 8-byte boundary after the previous packet's bytes; walk them with
// MIDIPacketNext.
struct MIDIPacket
{
	uint64_t m_TimeStamp;
	uint16_t m_Length;
	uint8_t m_Data[256];
};

// A list whose storage has room for one full packet; larger lists are byte blocks of the wanted size
// used through a MIDIPacketList pointer.
struct MIDIPacketList
{
	uint32_t m_NumPackets;
	MIDIPacket m_Packet[1];
};

// Empties the list and returns where its first packet goes.
MIDIPacket* MIDIPacketListInit(MIDIPacketList* list);
// Adds one packet of `length` bytes after `current` (the result of Init or of the previous Add) in a
// list of `listSize` bytes. Returns the new packet, or null when the list is null, `current` is not
// inside it, there is no room, the length is 0 or above 65535, or the data is null.
MIDIPacket* MIDIPacketListAdd(MIDIPacketList* list, size_t listSize, MIDIPacket* current, uint64_t timeStamp,
                              size_t length, const uint8_t* data);
// The packet after `packet` in its list (its storage, whether or not a packet was added there).
const MIDIPacket* MIDIPacketNext(const MIDIPacket* packet);
