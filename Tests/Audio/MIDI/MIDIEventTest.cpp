/*
 * Checks how a MIDI event manages its byte block. It starts empty with tag 0, and SetSize
 * allocates or resizes a block the event owns. Attach either borrows the caller's bytes, copying
 * them into an owned block on the first resize, or takes ownership of them. SetData always copies,
 * and copies of an event, or of its read-only buffer view, hold bytes of their own.
 */
#include "Pellix/Audio/MIDI/CMIDIEvent.h"

#include <gtest/gtest.h>

using Pellix::Audio::MIDI::CMIDIEvent;
using Pellix::Core::CBuffer;

TEST(MIDIEvent, ANewEventIsEmptyAndSetSizeGivesOwnedBytesThatKeepTheirBlockAtTheSameSize)
{
	CMIDIEvent event;
	EXPECT_EQ(event.GetSize(), 0);
	EXPECT_EQ(event.GetData(), nullptr);
	EXPECT_EQ(event.GetTag(), 0);

	event.SetSize(3);
	ASSERT_NE(event.GetData(), nullptr);
	unsigned char* block = event.GetData();
	block[0] = 0xB1;
	block[1] = 7;
	block[2] = 100;
	// Resizing to the current size must keep the same block, so a pointer taken earlier stays
	// valid.
	event.SetSize(3);
	EXPECT_EQ(event.GetData(), block);

	// Growing keeps the bytes that fit; shrinking to nothing leaves no block.
	event.SetSize(5);
	EXPECT_EQ(event.GetSize(), 5);
	EXPECT_EQ(event.GetData()[0], 0xB1);
	EXPECT_EQ(event.GetData()[2], 100);
	event.SetSize(0);
	EXPECT_EQ(event.GetData(), nullptr);
	// A negative size ends up as zero rather than as a failure.
	event.SetSize(-4);
	EXPECT_EQ(event.GetSize(), 0);
}

TEST(MIDIEvent, AttachedBorrowedBytesAreCopiedOnResizeAndNeverFreed)
{
	unsigned char borrowed[4] = {0x90, 60, 64, 0};
	CMIDIEvent event;
	// Passing false means the event only borrows the array, so this stack array must never be
	// deleted by the event.
	event.Attach(borrowed, 3, false);
	EXPECT_EQ(event.GetData(), borrowed);

	event.SetSize(2);
	ASSERT_NE(event.GetData(), borrowed);
	EXPECT_EQ(event.GetData()[0], 0x90);
	EXPECT_EQ(event.GetData()[1], 60);
	// Writing through the new block shows that it is a copy, because the borrowed array still
	// holds 0x90.
	event.GetData()[0] = 0x80;
	EXPECT_EQ(borrowed[0], 0x90);

	// An owned block handed over is freed with the event (AddressSanitizer checks both ways).
	event.Attach(new unsigned char[3](), 3, true);
	EXPECT_EQ(event.GetSize(), 3);
}

TEST(MIDIEvent, SetDataCopiesTheBytesAndNullBytesGiveAnOwnedBlockOfThatSize)
{
	const unsigned char message[3] = {0xB0, 1, 2};
	CMIDIEvent event;
	event.SetData(message, 3);
	ASSERT_NE(event.GetData(), message);
	EXPECT_EQ(event.GetData()[2], 2);

	event.SetData(nullptr, 3);
	EXPECT_EQ(event.GetSize(), 3);
	ASSERT_NE(event.GetData(), nullptr);

	// Refilling from its own bytes is safe.
	event.SetData(message, 3);
	// The source points into the event's own block, so the copy must not read bytes that the
	// resize has already released.
	event.SetData(event.GetData(), 2);
	EXPECT_EQ(event.GetData()[1], 1);
}

TEST(MIDIEvent, CopiesOwnTheirOwnBytesAndKeepTheTag)
{
	CMIDIEvent event;
	event.SetSize(3);
	event.GetData()[0] = 0xB2;
	event.SetTag(9);

	CMIDIEvent copy(event);
	EXPECT_EQ(copy.GetTag(), 9);
	ASSERT_NE(copy.GetData(), event.GetData());
	copy.GetData()[0] = 0xB3;
	EXPECT_EQ(event.GetData()[0], 0xB2);

	CMIDIEvent assigned;
	assigned = event;
	EXPECT_EQ(assigned.GetData()[0], 0xB2);
	EXPECT_NE(assigned.GetData(), event.GetData());

	// A buffer copied from an event through the read-only interface owns its bytes too.
	const CBuffer fromInterface(static_cast<const Pellix::Core::IConstBuffer&>(event));
	EXPECT_EQ(fromInterface.GetSize(), 3);
	EXPECT_NE(fromInterface.GetData(), event.GetData());
	// An empty event converts to a buffer with a null block.
	const CBuffer empty(static_cast<const Pellix::Core::IConstBuffer&>(CMIDIEvent()));
	EXPECT_EQ(empty.GetData(), nullptr);
}
