/*
 * Checks the time seams used by tests: a CPU watch reading a manual clock, a manual timer provider
 * that fires due timers and moves that clock, and a queue invoker that holds other threads' calls
 * until they are pumped.
 */
#include "Pellix/System/CPreciseCPUWatch.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualClock.h"
#include "Support/ManualTimerProvider.h"
#include "Support/QueueInvoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace Pellix;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;
using PellixTest::CManualClock;
using PellixTest::CManualTimerProvider;
using PellixTest::CQueueInvoker;

// Here a tick is one nanosecond: 25999999 ns is reported as 25 ms because the value is truncated.
TEST(PreciseCPUWatch, MeasuresWhileRunningAndKeepsTheTimeWhenStopped)
{
	CManualClock clock;
	System::CPreciseCPUWatch watch(&clock);
	watch.Start();
	clock.AdvanceNanoseconds(25999999);
	EXPECT_EQ(watch.GetElapsedMilliseconds(), 25) << "truncated";
	watch.Stop();
	clock.Advance(100);
	EXPECT_EQ(watch.GetElapsedTicks(), 25999999u);
	watch.Zero();
	EXPECT_FALSE(watch.IsRunning());
	EXPECT_EQ(watch.GetElapsedTicks(), 0u);
	// One tick rounds up to 1 ms, and a negative millisecond count gives 0 ticks.
	EXPECT_EQ(System::CPreciseCPUWatch::TicksToMillisecondsRoundedUp(1), 1);
	EXPECT_EQ(System::CPreciseCPUWatch::MillisecondsToTicks(-3), 0u);
}

// Timers that fall due together fire in registration order: at 20 ms the order is B, C, D, and at
// 30 ms A comes before C.
TEST(ManualTimerProvider, FiresDueTimersInDueTimeThenRegistrationOrderAndMovesTheClock)
{
	CManualClock clock;
	const std::uint64_t origin = clock.GetNanoseconds();
	CManualTimerProvider provider(&clock);
	CEventRecorder recorder;
	auto client = [&](const char* name)
	{
		return new CFunctionCommand(
		    [&recorder, &provider, &clock, origin, name]
		    {
			    // Each firing sees the clock already moved to its due time.
			    EXPECT_EQ(clock.GetNanoseconds() - origin,
			              static_cast<std::uint64_t>(provider.GetNow()) * 1000000u);
			    recorder.Record(name + std::to_string(provider.GetNow()));
		    });
	};
	std::unique_ptr<CFunctionCommand> a(client("A")), b(client("B")), c(client("C")), d(client("D"));
	provider.AddTimer(30, a.get());
	provider.AddTimer(20, b.get());
	provider.AddTimer(10, c.get());
	provider.AddTimer(20, d.get());
	provider.Advance(40);
	EXPECT_EQ(recorder.GetLog(), "C10, B20, C20, D20, A30, C30, B40, C40, D40");
	EXPECT_EQ(clock.GetNanoseconds() - origin, 40000000u);
}

TEST(QueueInvoker, RunsWaitingJobsOfOtherThreadsOnlyWhenPumped)
{
	CQueueInvoker invoker;
	CEventRecorder recorder;
	EXPECT_TRUE(invoker.InvokeAndWait(new CFunctionCommand([&] { recorder.Record("inline"); }), true));
	invoker.InvokeAsync(new CFunctionCommand([&] { recorder.Record("async"); }), true);
	std::atomic<bool> returned{false};
	CFunctionCommand waited([&] { recorder.Record("waited"); });
	std::thread caller(
	    [&]
	    {
		    EXPECT_TRUE(invoker.InvokeAndWait(&waited, false));
		    returned = true;
	    });
	// Both calls are pending and the caller is still blocked.
	ASSERT_TRUE(invoker.WaitForPending(2, 5000));
	EXPECT_FALSE(returned);
	EXPECT_EQ(invoker.RunPending(), 2);
	caller.join();
	// The waiting call runs before the async call, even though the async call was queued earlier.
	EXPECT_EQ(recorder.GetLog(), "inline, waited, async");
}
