/*
 * Builds and walks MIDI packet lists stored in caller-provided byte blocks. Init zeroes the count
 * and returns the first slot. Each Add writes a packet after `current`, at the next boundary of
 * MIDIPacket's alignment past that packet's data. Next rounds the same way, so it finds exactly
 * where Add wrote.
 */
#include "StandIn/CoreMIDI/MIDIPacketList.h"

#include <cstring>

namespace
{

constexpr size_t kPacketAlignment = alignof(MIDIPacket);
// These are the bytes before the data (time stamp, length and any padding between them), so a
// packet of n data bytes spans kHeaderBytes + n bytes.
constexpr size_t kHeaderBytes = offsetof(MIDIPacket, m_Data);

uintptr_t AlignUp(uintptr_t address)
{
	// The alignment is a power of two, so masking rounds up: with alignment 8, 0x1013 becomes
	// 0x1018 and 0x1018 stays.
	return (address + kPacketAlignment - 1) & ~static_cast<uintptr_t>(kPacketAlignment - 1);
}

} // namespace

MIDIPacket* MIDIPacketListInit(MIDIPacketList* list)
{
	if (list == nullptr)
		return nullptr;
	list->m_NumPackets = 0;
	return &list->m_Packet[0];
}

const MIDIPacket* MIDIPacketNext(const MIDIPacket* packet)
{
	if (packet == nullptr)
		return nullptr;
	const uintptr_t end = reinterpret_cast<uintptr_t>(&packet->m_Data[0]) + packet->m_Length;
	return reinterpret_cast<const MIDIPacket*>(AlignUp(end));
}

MIDIPacket* MIDIPacketListAdd(MIDIPacketList* list, size_t listSize, MIDIPacket* current, uint64_t timeStamp,
                              size_t length, const uint8_t* data)
{
	if (list == nullptr || current == nullptr || data == nullptr || length == 0 || length > 0xFFFF)
		return nullptr;
	const uintptr_t base = reinterpret_cast<uintptr_t>(list);
	const uintptr_t first = reinterpret_cast<uintptr_t>(&list->m_Packet[0]);
	const uintptr_t limit = base + listSize;
	// limit < base catches a listSize that wraps past the end of the address space.
	if (listSize < kHeaderBytes || limit < base)
		return nullptr;
	uintptr_t at = reinterpret_cast<uintptr_t>(current);
	if (at < first || at >= limit)
		return nullptr;
	// After Init `current` is the empty first slot; after an Add it is the last packet, which stays.
	if (list->m_NumPackets > 0)
	{
		const uintptr_t dataEnd = at + kHeaderBytes;
		// The header and then the stored length are checked separately, so a stored length cannot
		// carry the end past the list.
		if (dataEnd > limit || dataEnd + current->m_Length > limit)
			return nullptr;
		at = AlignUp(dataEnd + current->m_Length);
	}
	// Each subtraction runs only once the one before it is known not to wrap: 20 bytes left with a
	// 10-byte header leaves room for 10 data bytes.
	if (at > limit || limit - at < kHeaderBytes || limit - at - kHeaderBytes < length)
		return nullptr;
	auto* packet = reinterpret_cast<MIDIPacket*>(at);
	packet->m_TimeStamp = timeStamp;
	packet->m_Length = static_cast<uint16_t>(length);
	std::memcpy(&packet->m_Data[0], data, length);
	++list->m_NumPackets;
	return packet;
}
