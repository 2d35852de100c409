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
		waiters.emplace_back([&] {
			EXPECT_TRUE(event.Wait(-1));
			++woken;
		});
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
	start = Clock::now();
	EXPECT_TRUE(event.Wait(40)) << "true by time-out";
	EXPECT_GE(MillisecondsSince(start), 40) << "the signal was not consumed";
}

TEST(WaitableEvent, ATimedWaitWokenBySetLeavesTheSignalForTheNextWait)
{
	System::CWaitableEvent event;
	std::atomic<bool> returned{false};
	std::thread waiter([&] {
		EXPECT_TRUE(event.Wait(10000));
		returned = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	event.Set();
	waiter.join();
	EXPECT_TRUE(returned);

	Clock::time_point start = Clock::now();
	EXPECT_TRUE(event.Wait(10000));
	EXPECT_LT(MillisecondsSince(start), 10000);
	start = Clock::now();
	EXPECT_TRUE(event.Wait(30));
	EXPECT_GE(MillisecondsSince(start), 30);
}

TEST(WaitableEvent, EachSetReleasesExactlyOneUntimedWaiter)
{
	System::CWaitableEvent event;
	std::atomic<int> woken{0};
	std::thread first([&] {
		event.Wait(-1);
		++woken;
	});
	std::thread second([&] {
		event.Wait(-1);
		++woken;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	event.Set();
	ASSERT_TRUE(Eventually([&] { return woken == 1; }));
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(woken, 1) << "an untimed wait returned without its own signal";
	event.Set();
	first.join();
	second.join();
	EXPECT_EQ(woken, 2);
}
