/*
 * Tests two kinds of event. CEvent stays set and releases every wait until it is reset. In
 * CWaitableEvent, a wait consumes one signal, and sets made before a wait do not add up. In both,
 * Wait returns true on a time-out as well, so the tests tell a signal from a time-out by measuring
 * the elapsed time.
 */
#include "Pellix/System/CEvent.h"
#include "Support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Pellix;

using PellixTest::CTestClock;
using PellixTest::Eventually;
using PellixTest::MillisecondsSince;
typedef CTestClock Clock;

TEST(Event, ASetEventReleasesEveryWaitUntilReset)
{
	System::CEvent event(true);
	EXPECT_TRUE(event.Wait(-1));
	EXPECT_TRUE(event.Wait(-1));
	EXPECT_TRUE(event.Wait(0));

	// After the reset, a 50 ms wait has to run its full time, which shows the event is no longer
	// set.
	EXPECT_TRUE(event.Reset());
	const Clock::time_point start = Clock::now();
	EXPECT_TRUE(event.Wait(50)) << "a time-out counts as success";
	EXPECT_GE(MillisecondsSince(start), 50);
}

TEST(Event, SetWakesEveryWaiter)
{
	System::CEvent event;
	std::atomic<int> woken{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < 3; ++i)
		waiters.emplace_back(
		    [&]
		    {
			    EXPECT_TRUE(event.Wait(-1));
			    ++woken;
		    });
	// Lets the three threads reach their waits before checking that none woke early.
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_EQ(woken, 0);
	EXPECT_TRUE(event.Set());
	for (std::thread& waiter : waiters)
		waiter.join();
	EXPECT_EQ(woken, 3);
}

TEST(WaitableEvent, AWaitConsumesTheSignalAndASecondSetBeforeItIsLost)
{
	System::CWaitableEvent event;
	event.Set();
	event.Set();
	Clock::time_point start = Clock::now();
	EXPECT_TRUE(event.Wait(1000));
	EXPECT_LT(MillisecondsSince(start), 1000) << "a set event returns at once";
	// The first wait consumed the only signal, so this wait can only end by its 40 ms time-out.
	start = Clock::now();
	EXPECT_TRUE(event.Wait(40)) << "true by time-out";
	EXPECT_GE(MillisecondsSince(start), 40) << "the signal was not consumed";
}

TEST(WaitableEvent, ATimedWaitWokenBySetLeavesTheSignalForTheNextWait)
{
	// A waiter that had not begun waiting when Set came consumes the signal instead; that cannot be
	// told from outside, so the scenario is tried again, and only a signal lost every time fails.
	bool signalLeft = false;
	for (int attempt = 0; attempt < 5 && !signalLeft; ++attempt)
	{
		System::CWaitableEvent event;
		std::atomic<bool> waiting{false};
		std::thread waiter(
		    [&]
		    {
			    waiting = true;
			    EXPECT_TRUE(event.Wait(10000));
		    });
		ASSERT_TRUE(Eventually([&] { return waiting.load(); }));
		// The flag is set just before Wait is called, so the extra 20 ms makes it likely that the
		// waiter is already waiting when Set comes.
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		const Clock::time_point set = Clock::now();
		event.Set();
		waiter.join();
		EXPECT_LT(MillisecondsSince(set), 10000) << "Set did not wake the timed wait";

		const Clock::time_point start = Clock::now();
		EXPECT_TRUE(event.Wait(500));
		// A wait shorter than 500 ms means the timed wait that Set woke left the signal in place.
		signalLeft = MillisecondsSince(start) < 500;
		if (signalLeft)
		{
			const Clock::time_point again = Clock::now();
			EXPECT_TRUE(event.Wait(30));
			EXPECT_GE(MillisecondsSince(again), 30) << "the signal was consumed twice";
		}
	}
	EXPECT_TRUE(signalLeft);
}

TEST(WaitableEvent, EachSetReleasesExactlyOneUntimedWaiter)
{
	System::CWaitableEvent event;
	std::atomic<int> woken{0};
	std::thread first(
	    [&]
	    {
		    event.Wait(-1);
		    ++woken;
	    });
	std::thread second(
	    [&]
	    {
		    event.Wait(-1);
		    ++woken;
	    });
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	event.Set();
	ASSERT_TRUE(Eventually([&] { return woken == 1; }));
	// Gives the second waiter time to wake wrongly before the count is checked again.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(woken, 1) << "an untimed wait returned without its own signal";
	event.Set();
	first.join();
	second.join();
	EXPECT_EQ(woken, 2);
}
