/*
 * Checks two timers that hand their ticks to a target invoker instead of running clients directly:
 * one is fed by a timer provider and the other ticks on its own thread. A CQueueInvoker holds each
 * posted call until RunPending runs it on the test thread. That shows when ticks are dropped, and
 * that a late call does nothing once its client or its timer is gone.
 */
#include "Pellix/System/CThreadedTimer.h"
#include "Pellix/System/CTimerWithThreadSynchronization.h"
#include "Support/Eventually.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualTimerProvider.h"
#include "Support/QueueInvoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace Pellix;
using PellixTest::CFunctionCommand;
using PellixTest::CManualTimerProvider;
using PellixTest::CQueueInvoker;
using PellixTest::Eventually;

// While one posted call is still pending, the 16 ticks after it are dropped and the next tick
// posts regardless.
TEST(TimerWithThreadSynchronization, ABlockedTargetGetsOneCallThenSixteenTicksAreDropped)
{
	CManualTimerProvider provider;
	CQueueInvoker target;
	System::CTimerWithThreadSynchronization timer(&provider, &target);
	int runs = 0;
	CFunctionCommand client([&] { ++runs; });
	timer.AddTimer(10, &client);

	provider.Advance(10);
	EXPECT_EQ(target.GetPendingCount(), 1) << "tick 1 posts";
	// 160 ms is ticks 2 to 17, sixteen ticks in all.
	provider.Advance(160);
	EXPECT_EQ(target.GetPendingCount(), 1) << "ticks 2 to 17 are dropped";
	provider.Advance(10);
	EXPECT_EQ(target.GetPendingCount(), 2) << "tick 18 posts anyway";
	provider.Advance(10);
	EXPECT_EQ(target.GetPendingCount(), 2);

	// Once the queue is drained, the next tick posts at once instead of waiting out a count.
	EXPECT_EQ(target.RunPending(), 2);
	EXPECT_EQ(runs, 2);
	provider.Advance(10);
	EXPECT_EQ(target.GetPendingCount(), 1) << "the next tick posts at once";
	target.RunPending();
	EXPECT_EQ(runs, 3);
	Core::ICommand* pointer = &client;
	timer.RemoveTimer(pointer, false);
	EXPECT_EQ(provider.GetTimerCount(), 0);
}

TEST(TimerWithThreadSynchronization, ACallArrivingAfterItsClientOrTheProviderWentDoesNothing)
{
	CManualTimerProvider provider;
	CQueueInvoker target;
	std::atomic<bool> deleted{false};
	int runs = 0;
	{
		System::CTimerWithThreadSynchronization timer(&provider, &target);
		// Made on the heap so that RemoveTimer with true can delete it; the flag reports the
		// deletion.
		Core::ICommand* removed = new CFunctionCommand([&] { ++runs; }, &deleted);
		timer.AddTimer(10, removed);
		provider.Advance(10);
		timer.RemoveTimer(removed, true);
		EXPECT_TRUE(deleted);
		EXPECT_EQ(provider.GetTimerCount(), 0);
		// The call posted just before the removal runs nothing.
		target.RunPending();
		EXPECT_EQ(runs, 0);

		CFunctionCommand kept([&] { ++runs; });
		timer.AddTimer(10, &kept);
		provider.Advance(10);
		EXPECT_EQ(target.GetPendingCount(), 1);
	}
	EXPECT_EQ(provider.GetTimerCount(), 0) << "the destructor unregistered the adapters";
	// The call queued for kept reaches nothing once the timer has been destroyed.
	target.RunPending();
	EXPECT_EQ(runs, 0);
}

TEST(ThreadedTimer, DeliversTicksOnTheTargetThreadUntilDisabled)
{
	CQueueInvoker target;
	System::CThreadedTimer timer(&target, true);
	std::thread::id ranOn;
	int runs = 0;
	CFunctionCommand client(
	    [&]
	    {
		    ranOn = std::this_thread::get_id();
		    ++runs;
	    });
	int changes = 0;
	CFunctionCommand changed([&] { ++changes; });
	timer.GetEnabledChangedEvent().AddListener(&changed);
	timer.AddTimer(10, &client);
	ASSERT_TRUE(target.WaitForPending(1, 5000));
	target.RunPending();
	EXPECT_GE(runs, 1);
	// RunPending ran on this thread, so the client ran on it too.
	EXPECT_EQ(ranOn, std::this_thread::get_id());

	timer.Enable(false);
	EXPECT_FALSE(timer.IsEnabled());
	EXPECT_EQ(changes, 1);
	target.RunPending();
	const int runsWhenDisabled = runs;
	// 30 ms is three periods, so any tick in that time would leave a pending call.
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_EQ(target.GetPendingCount(), 0) << "a disabled timer ticked";

	timer.Enable(true);
	EXPECT_EQ(changes, 2);
	ASSERT_TRUE(target.WaitForPending(1, 5000));
	target.RunPending();
	EXPECT_GT(runs, runsWhenDisabled);
	Core::ICommand* pointer = &client;
	timer.RemoveTimer(pointer, false);
	timer.GetEnabledChangedEvent().RemoveListener(&changed);
}

TEST(ThreadedTimer, ClientsChangeWhileTheTimerThreadTicksAndDestructionLeavesNoCallBehind)
{
	CQueueInvoker target;
	std::atomic<int> runs{0};
	// Declared before the timer's block, the clients outlive the timer.
	std::vector<std::unique_ptr<CFunctionCommand>> clients;
	for (int i = 0; i < 4; ++i)
		clients.emplace_back(new CFunctionCommand([&] { ++runs; }));
	{
		System::CThreadedTimer timer(&target, true);
		timer.AddTimer(10, clients[0].get());
		for (int round = 0; round < 20; ++round)
		{
			// Client 0 stays registered, so ticks keep coming while clients 1 to 3 are added and
			// removed.
			CFunctionCommand* client = clients[1 + round % 3].get();
			timer.AddTimer(10 + round, client);
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			target.RunPending();
			Core::ICommand* pointer = client;
			timer.RemoveTimer(pointer, false);
		}
		ASSERT_TRUE(target.WaitForPending(1, 5000));
	}
	// Calls posted before the destruction arrive at a destroyed timer and must do nothing.
	const int before = runs;
	target.RunPending();
	EXPECT_EQ(runs, before);
}
