/*
 * Drives a CMessageLoop through gtest cases that fix its queue order, how it treats waiting
 * callers, its timers, and its start, stop and destruction. Each fixture test starts the loop in
 * SetUp and records job names through a shared recorder, so the expected order is read back as one
 * comma-joined log. Jobs run on the loop's own thread, so tests block that thread with events or
 * sleeps to build a known queue before releasing it. Where only an end state matters, they poll
 * with Eventually rather than trusting fixed sleeps.
 */
#include "Pellix/System/CEvent.h"
#include "Pellix/System/CMessageLoop.h"
#include "Support/EventRecorder.h"
#include "Support/Eventually.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Pellix;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;
using PellixTest::CTestClock;
using PellixTest::Eventually;
using PellixTest::MillisecondsSince;

namespace
{
// A job that records its name when it runs, owned by the loop.
CFunctionCommand* Job(CEventRecorder& recorder, const char* name)
{
	// The lambda captures the recorder by reference and the name pointer by value, so both must
	// outlive the job; the tests pass string literals and the fixture's recorder.
	return new CFunctionCommand([&recorder, name] { recorder.Record(name); });
}

class MessageLoop : public testing::Test
{
protected:
	// A fatal failure here skips the test body, so every fixture test begins with a running loop
	// thread.
	void SetUp() override { ASSERT_TRUE(m_Loop.Start()); }

	System::CMessageLoop m_Loop;
	CEventRecorder m_Recorder;
};
} // namespace

TEST_F(MessageLoop, RunsJobsInOrderAndWaitingJobsGoFirstInReverseOrder)
{
	System::CEvent aRuns;
	System::CEvent releaseA;
	// A signals that it has started and then holds the loop thread until releaseA is set, so every
	// job posted after it stays queued and the queue can be built step by step.
	m_Loop.InvokeAsync(new CFunctionCommand(
	                       [&]
	                       {
		                       aRuns.Set();
		                       releaseA.Wait(-1);
		                       m_Recorder.Record("A");
	                       }),
	                   true);
	m_Loop.InvokeAsync(Job(m_Recorder, "B"), true);
	m_Loop.InvokeAsync(Job(m_Recorder, "C"), true);
	aRuns.Wait(-1);
	// Two pending means B and C are queued and the running A is no longer counted.
	ASSERT_TRUE(Eventually([&] { return m_Loop.GetPendingCount() == 2; }));

	CFunctionCommand first([&] { m_Recorder.Record("W1"); });
	CFunctionCommand second([&] { m_Recorder.Record("W2"); });
	// Each waiting caller needs its own thread because InvokeAndWait blocks until its job has run;
	// the pending count is checked between the two so W1 is surely queued before W2. Both commands
	// live on the stack and are passed unowned.
	std::thread firstCaller([&] { EXPECT_TRUE(m_Loop.InvokeAndWait(&first, false)); });
	ASSERT_TRUE(Eventually([&] { return m_Loop.GetPendingCount() == 3; }));
	std::thread secondCaller([&] { EXPECT_TRUE(m_Loop.InvokeAndWait(&second, false)); });
	ASSERT_TRUE(Eventually([&] { return m_Loop.GetPendingCount() == 4; }));
	releaseA.Set();
	firstCaller.join();
	secondCaller.join();
	ASSERT_TRUE(Eventually([&] { return m_Recorder.GetCount() == 5; }));
	// W2 ran before W1 although posted later, and both ran before B and C: waiting jobs go ahead
	// of asynchronous ones, and among waiting jobs the newest goes first.
	EXPECT_EQ(m_Recorder.GetLog(), "A, W2, W1, B, C");
}

TEST_F(MessageLoop, AWaitingJobPostedFromTheLoopThreadRunsAtOnce)
{
	std::atomic<bool> nestedDeleted{false};
	CFunctionCommand outer(
	    [&]
	    {
		    m_Recorder.Record("outer begins");
		    // This InvokeAndWait is called on the loop thread itself, and the log below expects
		    // its job to run inside the call rather than be queued behind the running outer job;
		    // the owned command must also be deleted by the time the outer job returns.
		    EXPECT_TRUE(m_Loop.InvokeAndWait(
		        new CFunctionCommand([&] { m_Recorder.Record("nested"); }, &nestedDeleted), true));
		    m_Recorder.Record("outer ends");
	    });
	EXPECT_TRUE(m_Loop.InvokeAndWait(&outer, false));
	EXPECT_EQ(m_Recorder.GetLog(), "outer begins, nested, outer ends");
	EXPECT_TRUE(nestedDeleted);
}

TEST_F(MessageLoop, QueuedJobsAndDueTimersAlternate)
{
	// Both timers are due together after the blocking job; each posts one job when it ticks.
	CFunctionCommand* timers[2] = {};
	const char* names[2][2] = {{"T1", "J1"}, {"T2", "J2"}};
	for (int i = 0; i < 2; ++i)
		timers[i] = new CFunctionCommand(
		    [this, &timers, &names, i]
		    {
			    m_Recorder.Record(names[i][0]);
			    m_Loop.InvokeAsync(Job(m_Recorder, names[i][1]), true);
			    // RemoveTimer takes the pointer by reference, so a local copy is passed; with
			    // false the command is not destroyed and timers[i] stays valid for the deletes at
			    // the end.
			    Core::ICommand* self = timers[i];
			    m_Loop.RemoveTimer(self, false);
		    });
	m_Loop.InvokeAndWait(new CFunctionCommand(
	                         [&]
	                         {
		                         m_Loop.AddTimer(10, timers[0]);
		                         m_Loop.AddTimer(10, timers[1]);
		                         std::this_thread::sleep_for(std::chrono::milliseconds(30));
	                         }),
	                     true);
	ASSERT_TRUE(Eventually([&] { return m_Recorder.GetCount() == 4; }));
	const std::string log = m_Recorder.GetLog();
	// Either timer may tick first, but each timer's job runs before the other timer ticks: a
	// queued job and a due timer take turns instead of all due timers running first.
	EXPECT_TRUE(log == "T1, J1, T2, J2" || log == "T2, J2, T1, J1") << log;
	// RemoveTimer was told not to destroy the timers, so the test deletes them itself.
	delete timers[0];
	delete timers[1];
}

TEST_F(MessageLoop, ASlowTimerTicksAgainAsSoonAsItsTickEndsWithoutCatchingUp)
{
	// 100 ms period, 200 ms of work: the next tick starts right after the previous one, since the
	// period was counted from the start of the tick. Counted from its end, the gap would be at least
	// the whole period; the margin between the two keeps a loaded machine from failing the test.
	std::mutex lock;
	std::vector<CTestClock::time_point> starts;
	std::vector<CTestClock::time_point> ends;
	CFunctionCommand slow(
	    [&]
	    {
		    const CTestClock::time_point start = CTestClock::now();
		    std::this_thread::sleep_for(std::chrono::milliseconds(200));
		    // The lock is taken only after the sleep, so the polling below is never held up for a
		    // whole tick.
		    std::lock_guard<std::mutex> guard(lock);
		    starts.push_back(start);
		    ends.push_back(CTestClock::now());
	    });
	m_Loop.AddTimer(100, &slow);
	ASSERT_TRUE(Eventually(
	    [&]
	    {
		    std::lock_guard<std::mutex> guard(lock);
		    return starts.size() >= 3;
	    }));
	Core::ICommand* pointer = &slow;
	// RemoveTimer waits for a running tick, as a later test expects, so no tick appends to the
	// vectors while they are checked.
	m_Loop.RemoveTimer(pointer, false);
	for (size_t i = 1; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		// Example: a tick starting at 0 ends at 200; with the 100 ms period counted from its start
		// the next tick is already due and starts near 200, a gap near 0, whereas counting from
		// the end would start it near 300.
		const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(starts[i] - ends[i - 1]);
		EXPECT_LT(gap.count(), 90) << "the period restarted when the tick ended";
		// Ticks never overlap and no missed ticks are run in a burst: each starts at least 200 ms
		// after the one before.
		EXPECT_GE(starts[i] - starts[i - 1], std::chrono::milliseconds(200));
	}
}

TEST_F(MessageLoop, AddingATimerAgainChangesItsPeriodInsteadOfAddingOne)
{
	std::atomic<int> ticks{0};
	CFunctionCommand tick([&] { ++ticks; });
	m_Loop.AddTimer(10, &tick);
	// Adding the same command again replaces the 10 ms period with 100000 ms, so no tick comes
	// within the next 60 ms.
	m_Loop.AddTimer(100000, &tick);
	std::this_thread::sleep_for(std::chrono::milliseconds(60));
	EXPECT_EQ(ticks, 0) << "the 10 ms timer is still there";
	m_Loop.AddTimer(10, &tick);
	EXPECT_TRUE(Eventually([&] { return ticks >= 2; }));
	Core::ICommand* pointer = &tick;
	m_Loop.RemoveTimer(pointer, false);
}

TEST_F(MessageLoop, RemoveTimerWaitsForTheRunningTickAndDestroysOnRequest)
{
	System::CEvent inTick;
	std::atomic<bool> tickEnded{false};
	std::atomic<bool> deleted{false};
	Core::ICommand* command = new CFunctionCommand(
	    [&]
	    {
		    inTick.Set();
		    std::this_thread::sleep_for(std::chrono::milliseconds(30));
		    tickEnded = true;
	    },
	    &deleted);
	m_Loop.AddTimer(10, command);
	inTick.Wait(-1);
	// inTick is set at the start of the tick, so this call arrives while the tick sleeps; with
	// true the command is also deleted and the caller's pointer set to null.
	m_Loop.RemoveTimer(command, true);
	EXPECT_TRUE(tickEnded) << "RemoveTimer returned while the tick was running";
	EXPECT_TRUE(deleted);
	EXPECT_EQ(command, nullptr);

	// Without a timer the command is still deleted.
	deleted = false;
	command = new CFunctionCommand([] {}, &deleted);
	m_Loop.RemoveTimer(command, true);
	EXPECT_TRUE(deleted);
	EXPECT_EQ(command, nullptr);
}

TEST_F(MessageLoop, ATimerRemovingItselfInItsTickIsNeverRunAgain)
{
	std::atomic<int> ticks{0};
	CFunctionCommand* tick = nullptr;
	tick = new CFunctionCommand(
	    [&]
	    {
		    ++ticks;
		    Core::ICommand* self = tick;
		    // The tick removes its own timer through a local copy, keeping tick valid for the
		    // delete at the end.
		    m_Loop.RemoveTimer(self, false);
	    });
	m_Loop.AddTimer(10, tick);
	ASSERT_TRUE(Eventually([&] { return ticks == 1; }));
	// 40 ms is four periods; a second tick in that time would mean the removal from inside the
	// tick did not hold.
	std::this_thread::sleep_for(std::chrono::milliseconds(40));
	EXPECT_EQ(ticks, 1);
	// Runs after any tick still being finished.
	m_Loop.InvokeAndWait(new CFunctionCommand([] {}), true);
	delete tick;
}

TEST_F(MessageLoop, JobsPostedWhileStoppedRunAfterTheNextStart)
{
	m_Loop.Stop();
	EXPECT_FALSE(m_Loop.IsRunning());
	m_Loop.InvokeAsync(Job(m_Recorder, "A"), true);
	m_Loop.InvokeAsync(Job(m_Recorder, "B"), true);
	// The sleep gives a running loop ample time for both jobs; the empty log shows a stopped loop
	// only queues them.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(m_Recorder.GetLog(), "");
	ASSERT_TRUE(m_Loop.Start());
	m_Loop.InvokeAsync(Job(m_Recorder, "C"), true);
	EXPECT_TRUE(Eventually([&] { return m_Recorder.GetCount() == 3; }));
	// A and B, posted while stopped, run first and in posting order, then C.
	EXPECT_EQ(m_Recorder.GetLog(), "A, B, C");
}

TEST_F(MessageLoop, StopOnTheLoopThreadEndsTheLoopAfterTheCurrentJob)
{
	System::CEvent releaseStopper;
	m_Loop.InvokeAsync(new CFunctionCommand(
	                       [&]
	                       {
		                       // Stop is called on the loop thread while this job runs; the test
		                       // expects the job to finish and the loop then to end without taking
		                       // the next job.
		                       m_Loop.Stop();
		                       m_Recorder.Record("stopper ends");
		                       releaseStopper.Wait(-1);
	                       }),
	                   true);
	m_Loop.InvokeAsync(Job(m_Recorder, "left queued"), true);
	ASSERT_TRUE(Eventually([&] { return m_Recorder.GetCount() == 1; }));
	releaseStopper.Set();
	// The loop ends only after the stopper returns, and the queued job has not run.
	ASSERT_TRUE(Eventually([&] { return !m_Loop.IsRunning(); }));
	EXPECT_EQ(m_Recorder.GetLog(), "stopper ends");

	// The job left in the queue survives the stop and runs once the loop is started again.
	ASSERT_TRUE(m_Loop.Start());
	EXPECT_TRUE(Eventually([&] { return m_Recorder.GetCount() == 2; }));
	EXPECT_EQ(m_Recorder.GetLog(), "stopper ends, left queued");
}

TEST(MessageLoopLifetime, DestroyingTheLoopDropsQueuedJobsAndReleasesTheirWaiters)
{
	std::atomic<bool> ran{false};
	std::atomic<bool> deleted{false};
	std::atomic<bool> waitResult{true};
	CFunctionCommand waited([&] { ran = true; });
	std::thread caller;
	{
		System::CMessageLoop loop;
		// The loop is never started, so both jobs stay queued: an owned asynchronous job and a
		// waited job whose caller blocks on its own thread.
		loop.InvokeAsync(new CFunctionCommand([&] { ran = true; }, &deleted), true);
		caller = std::thread([&] { waitResult = loop.InvokeAndWait(&waited, false); });
		ASSERT_TRUE(Eventually([&] { return loop.GetPendingCount() == 2; }));
		// ClearAll drops both jobs unrun, deletes the owned one and releases the waiting caller
		// with false, which lets the join below return.
		loop.ClearAll();
		// Joining inside the block keeps the caller from using the loop after it is destroyed.
		caller.join();
	}
	EXPECT_FALSE(ran);
	EXPECT_TRUE(deleted);
	EXPECT_FALSE(waitResult) << "a dropped job reported as run";
}

TEST(MessageLoopLifetime, DestroyingARunningLoopWithBusyTimersAndJobsIsClean)
{
	std::atomic<int> count{0};
	CFunctionCommand fast([&] { ++count; });
	for (int round = 0; round < 5; ++round)
	{
		System::CMessageLoop loop;
		loop.Start();
		loop.AddTimer(1, &fast);
		// The same command is added again through the loop's timer provider from the loop thread,
		// and 50 owned jobs follow; each round then destroys the loop while it is still busy.
		loop.InvokeAndWait(new CFunctionCommand([&] { loop.GetTimerProvider()->AddTimer(10, &fast); }), true);
		for (int i = 0; i < 50; ++i)
			loop.InvokeAsync(new CFunctionCommand([&] { ++count; }), true);
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	// This only shows some work ran; the test's point is that five rounds of destroying a busy
	// loop finish.
	EXPECT_GT(count, 0);
}
