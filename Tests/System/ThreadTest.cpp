/*
 * Tests CThread, which runs an entry function with a data pointer on a new thread, and
 * CCommandThread, which runs a command on its own thread and may own it. The cases check Start's
 * answers, which waits join, what IsCurrentThread reports inside and outside the thread, and when
 * an owned command is deleted.
 */
#include "Pellix/System/CEvent.h"
#include "Pellix/System/CThread.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

using namespace Pellix;
using PellixTest::CFunctionCommand;

namespace
{
struct SBlockedEntry
{
	System::CEvent release;
	System::CThread* thread = nullptr;
	std::atomic<bool> ran{false};
	std::atomic<bool> wasCurrentThread{false};

	static void Run(void* data)
	{
		SBlockedEntry* self = static_cast<SBlockedEntry*>(data);
		// Recorded from inside the entry, the one place IsCurrentThread should be true; thread is
		// set before Start so the entry can read it.
		self->wasCurrentThread = self->thread->IsCurrentThread();
		self->release.Wait(-1);
		self->ran = true;
	}
};
} // namespace

TEST(Thread, RunsTheEntryWithItsDataOnlyAnUnlimitedWaitJoins)
{
	SBlockedEntry entry;
	System::CThread thread(&SBlockedEntry::Run, &entry, false);
	entry.thread = &thread;
	EXPECT_FALSE(thread.IsCurrentThread()) << "before Start";
	// Start gives 0 on success and EBUSY while the earlier thread has not been joined.
	ASSERT_EQ(thread.Start(), 0);
	EXPECT_EQ(thread.Start(), EBUSY) << "a second thread before the first is joined";
	EXPECT_FALSE(thread.IsCurrentThread());

	const auto start = std::chrono::steady_clock::now();
	// A limited wait returns within 1000 ms while the entry is still blocked on release; it does
	// not join.
	thread.Wait(1000);
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
	EXPECT_FALSE(entry.ran) << "Wait (1000) returned without waiting";

	entry.release.Set();
	// Wait(-1) blocks until the entry returns, joins it and gives 0; afterwards IsStarted is
	// false.
	EXPECT_EQ(thread.Wait(-1), 0);
	EXPECT_TRUE(entry.ran);
	EXPECT_TRUE(entry.wasCurrentThread);
	EXPECT_FALSE(thread.IsStarted());
}

TEST(CommandThread, AnOwnedCommandIsDeletedWhetherOrNotTheThreadRan)
{
	struct SCase
	{
		int ownership;
		bool start;
		bool ran;
		bool deleted;
	};
	// Ownership 1 deletes the command even when the thread never started; ownership 0 never
	// deletes it, so the test does.
	const SCase cases[] = {
	    {1, false, false, true},
	    {1, true, true, true},
	    {0, false, false, false},
	    {0, true, true, false},
	};
	for (const SCase& test : cases)
	{
		SCOPED_TRACE(testing::Message() << "ownership " << test.ownership << ", start " << test.start);
		std::atomic<bool> ran{false};
		std::atomic<bool> deleted{false};
		CFunctionCommand* command = new CFunctionCommand([&] { ran = true; }, &deleted);
		{
			// Built with start false the command never runs; with true the wait joins the thread
			// before the scope ends.
			System::CCommandThread thread(command, test.ownership, test.start);
			if (test.start)
				thread.Wait(-1);
		}
		EXPECT_EQ(ran, test.ran);
		EXPECT_EQ(deleted, test.deleted);
		if (!test.deleted)
			delete command;
	}
}

TEST(CommandThread, DestroyingItWhileTheCommandRunsWaitsForTheCommand)
{
	System::CEvent started;
	std::atomic<bool> finished{false};
	{
		System::CCommandThread thread(new CFunctionCommand(
		                                  [&]
		                                  {
			                                  started.Set();
			                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
			                                  finished = true;
		                                  }),
		                              1, true);
		// The scope is left while the command sleeps; finished being true afterwards shows the
		// destructor waited for it.
		started.Wait(-1);
	}
	EXPECT_TRUE(finished);
}
