#include "StandIn/CoreMIDI/MIDIPacketList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

TEST(MIDIPacketList, OneControlChangeFitsInAOnePacketList)
{
	MIDIPacketList list;
	MIDIPacket* packet = MIDIPacketListInit(&list);
	ASSERT_EQ(packet, &list.m_Packet[0]);
	EXPECT_EQ(list.m_NumPackets, 0u);
	const uint8_t bytes[3] = {0xB0, 7, 64};
	// On an empty list, Add writes into the packet it is given and returns that same slot.
	packet = MIDIPacketListAdd(&list, sizeof list, packet, 0, 3, bytes);
	ASSERT_EQ(packet, &list.m_Packet[0]);
	EXPECT_EQ(list.m_NumPackets, 1u);
	EXPECT_EQ(packet->m_TimeStamp, 0u);
	ASSERT_EQ(packet->m_Length, 3u);
	EXPECT_EQ(packet->m_Data[0], 0xB0);
	EXPECT_EQ(packet->m_Data[2], 64);
}

TEST(MIDIPacketList, PacketsArePackedUntilTheListIsFullAndReadBackInOrder)
{
	// Room for the header and exactly what the packets below need.
	std::vector<uint64_t> storage(64);
	// uint64_t storage keeps the list aligned; the list gets 64 × 8 = 512 bytes.
	auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
	const size_t listSize = storage.size() * sizeof(uint64_t);
	MIDIPacket* packet = MIDIPacketListInit(list);
	uint8_t bytes[3] = {0x90, 60, 0};
	int added = 0;
	while (true)
	{
		bytes[2] = static_cast<uint8_t>(added);
		// Each packet's timestamp and last byte record its index, so the read-back can check
		// order. A null return ends the loop once the list is full.
		MIDIPacket* next = MIDIPacketListAdd(list, listSize, packet, 100u + added, 3, bytes);
		if (next == nullptr)
			break;
		packet = next;
		++added;
		// Stops the loop if Add never refuses.
		ASSERT_LT(added, 100);
	}
	EXPECT_EQ(list->m_NumPackets, static_cast<uint32_t>(added));
	EXPECT_GT(added, 1);
	const MIDIPacket* read = &list->m_Packet[0];
	for (int i = 0; i < added; ++i)
	{
		SCOPED_TRACE(i);
		// The test takes a packet as 10 bytes plus its data length and requires each one to end
		// within the 512 bytes.
		ASSERT_LE(reinterpret_cast<const uint8_t*>(read) + 10 + read->m_Length,
		          reinterpret_cast<const uint8_t*>(list) + listSize);
		EXPECT_EQ(read->m_TimeStamp, 100u + i);
		EXPECT_EQ(read->m_Data[2], i);
		read = MIDIPacketNext(read);
	}
}

TEST(MIDIPacketList, AddRefusesWhatCannotBeStoredSafely)
{
	MIDIPacketList list;
	MIDIPacket* first = MIDIPacketListInit(&list);
	const uint8_t bytes[300] = {};
	MIDIPacket outside{};
	struct SCase
	{
		const char* name;
		size_t listSize;
		MIDIPacket* current;
		size_t length;
		const uint8_t* data;
	};
	const SCase cases[] = {
	    {"longer than the list", sizeof list, first, 300, bytes},
	    {"no bytes", sizeof list, first, 0, bytes},
	    {"null data", sizeof list, first, 3, nullptr},
	    {"current outside the list", sizeof list, &outside, 3, bytes},
	    {"list smaller than a header", 8, first, 1, bytes},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(MIDIPacketListAdd(&list, c.listSize, c.current, 0, c.length, c.data), nullptr);
		// A refused add must not count a packet.
		EXPECT_EQ(list.m_NumPackets, 0u);
	}
	EXPECT_EQ(MIDIPacketListAdd(nullptr, sizeof list, first, 0, 3, bytes), nullptr);
	EXPECT_EQ(MIDIPacketListInit(nullptr), nullptr);
	// 256 bytes fit where 300 did not, so the first case is refused for the list's size.
	EXPECT_NE(MIDIPacketListAdd(&list, sizeof list, first, 0, 256, bytes), nullptr);
}

} // namespace
