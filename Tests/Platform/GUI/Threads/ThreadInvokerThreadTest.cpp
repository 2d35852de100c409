#include "Platform/Pellix/GUI/COSXThreadInvoker.h"

#include "StandIn/Foundation/NSThread.h"
#include "StandIn/Foundation/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The test's thread plays the GUI thread. Runs wait for calls with the system clock only as a bound:
// every run ends as soon as the call it waits for arrives.
namespace
{

using Pellix::Core::ICommand;
using Pellix::GUI::COSXThreadInvoker;
using PellixTest::CFunctionCommand;

constexpr double kBound = 30.0;

id CurrentThread()
{
	return msg<id>(objc_getClass("NSThread"), sel_registerName("currentThread"));
}

TEST(ThreadInvokerThreads, CallsFromAWorkerRunInOrderOnTheGUIThread)
{
	COSXThreadInvoker invoker(CurrentThread());
	const std::thread::id gui = std::this_thread::get_id();
	std::vector<int> order;
	std::atomic<bool> elsewhere{false};
	std::thread worker(
	    [&]
	    {
		    for (int i = 0; i < 100; ++i)
		    {
			    EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand(
			                                        [&, i]
			                                        {
				                                        elsewhere =
				                                            elsewhere || std::this_thread::get_id() != gui;
				                                        order.push_back(i);
			                                        }),
			                                    true));
		    }
	    });
	while (order.size() < 100 &&
	       CFRunLoopRunInMode(kCFRunLoopDefaultMode, kBound, true) == kCFRunLoopRunHandledSource)
	{
	}
	worker.join();
	ASSERT_EQ(order.size(), 100u);
	for (int i = 0; i < 100; ++i)
		EXPECT_EQ(order[i], i);
	EXPECT_FALSE(elsewhere);
}

TEST(ThreadInvokerThreads, AWorkersWaitingCallRunsWhileTheGUIThreadIsInAModalSession)
{
	COSXThreadInvoker invoker(CurrentThread());
	CFRunLoopRef gui = CFRunLoopGetCurrent();
	std::atomic<bool> ranOnGUI{false};
	bool handedOver = false;
	std::thread worker(
	    [&]
	    {
		    handedOver = invoker.InvokeAndWait(new CFunctionCommand(
		                                           [&]
		                                           {
			                                           ranOnGUI = StandIn::Foundation::IsMainThread();
			                                           CFRunLoopStop(gui);
		                                           }),
		                                       true);
	    });
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopModalPanelMode, kBound, false), kCFRunLoopRunStopped);
	worker.join();
	EXPECT_TRUE(handedOver);
	EXPECT_TRUE(ranOnGUI);
}

class CProbe : public ICommand
{
public:
	CProbe(int index, std::vector<int>& order, std::atomic<int>* deletions,
	       std::atomic<int>& runAfterDeletion)
	    : m_Index(index), m_Order(order), m_Deletions(deletions), m_RunAfterDeletion(runAfterDeletion)
	{
	}
	~CProbe() override { ++m_Deletions[m_Index]; }
	void Execute() override
	{
		if (m_Deletions[m_Index] != 0)
			++m_RunAfterDeletion;
		m_Order.push_back(m_Index);
	}

private:
	int m_Index;
	std::vector<int>& m_Order;
	std::atomic<int>* m_Deletions;
	std::atomic<int>& m_RunAfterDeletion;
};

// Calls are keyed by a sequence number: the callback of a cancelled call, still queued, can never run
// a newer call that happens to reuse the cancelled call's memory.
TEST(ThreadInvokerThreads, CancellingWhilePostingDeletesEachCommandOnceAndRunsNothingCancelledOrOutOfOrder)
{
	constexpr int kRounds = 10;
	constexpr int kBatch = 50;
	constexpr int kFreeRunning = 1000;
	constexpr int kCalls = 2 * kRounds * kBatch + kFreeRunning;
	COSXThreadInvoker invoker(CurrentThread());
	CFRunLoopRef gui = CFRunLoopGetCurrent();
	std::unique_ptr<std::atomic<int>[]> deletions(new std::atomic<int>[kCalls]);
	for (int i = 0; i < kCalls; ++i)
		deletions[i] = 0;
	std::vector<int> order;
	std::atomic<int> runAfterDeletion{0};
	const auto post = [&](int first, int count)
	{
		for (int i = first; i < first + count; ++i)
			invoker.InvokeAsync(new CProbe(i, order, deletions.get(), runAfterDeletion), true);
	};

	// In turns: a batch is cancelled while its callbacks wait in the queue, the next batch is posted
	// behind them, then the queue runs.
	for (int round = 0; round < kRounds; ++round)
	{
		std::thread([&] { post(2 * round * kBatch, kBatch); }).join();
		invoker.CancelAll();
		std::thread([&] { post((2 * round + 1) * kBatch, kBatch); }).join();
		CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
	}
	std::vector<int> expected;
	for (int round = 0; round < kRounds; ++round)
		for (int i = 0; i < kBatch; ++i)
			expected.push_back((2 * round + 1) * kBatch + i);
	EXPECT_EQ(order, expected);

	// Then freely: the worker posts while this thread runs the calls and cancels every third pass.
	std::atomic<bool> posted{false};
	std::thread worker(
	    [&]
	    {
		    post(2 * kRounds * kBatch, kFreeRunning);
		    posted = true;
		    CFRunLoopStop(gui);
	    });
	int passes = 0;
	while (!posted)
	{
		CFRunLoopRunInMode(kCFRunLoopDefaultMode, kBound, true);
		if (++passes % 3 == 0)
			invoker.CancelAll();
	}
	worker.join();
	// The worker's stop may still be pending: it ends the first of these runs at once.
	while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false) == kCFRunLoopRunStopped)
	{
	}

	for (int i = 0; i < kCalls; ++i)
		EXPECT_EQ(deletions[i], 1) << "call " << i;
	EXPECT_EQ(runAfterDeletion, 0);
	for (size_t i = 1; i < order.size(); ++i)
		ASSERT_LT(order[i - 1], order[i]);
}

// The GUI thread serves the calls of one invoker that come one after the other under one hold of the
// execution lock; a cancel from another thread still gets in between two of them.
TEST(ThreadInvokerThreads, ACancelFromAnotherThreadStopsARunOfCallsAndNothingRunsAfterIt)
{
	constexpr int kCalls = 2000;
	constexpr int kCancelAt = 100;
	COSXThreadInvoker invoker(CurrentThread());
	std::unique_ptr<std::atomic<int>[]> deletions(new std::atomic<int>[kCalls]);
	for (int i = 0; i < kCalls; ++i)
		deletions[i] = 0;
	std::vector<int> order;
	std::atomic<int> runAfterDeletion{0};
	std::atomic<bool> reached{false};
	std::atomic<bool> cancelling{false};
	std::atomic<bool> cancelled{false};
	std::atomic<int> runAfterCancel{0};
	std::mutex lock;
	std::condition_variable changed;
	for (int i = 0; i < kCalls; ++i)
	{
		invoker.InvokeAsync(new CFunctionCommand(
		                        [&, i]
		                        {
			                        if (cancelled)
				                        ++runAfterCancel;
			                        if (i == kCancelAt)
			                        {
				                        // The run goes on once the cancel is on its way.
				                        std::unique_lock<std::mutex> guard(lock);
				                        reached = true;
				                        changed.notify_all();
				                        changed.wait_for(guard, std::chrono::seconds(30),
				                                         [&] { return cancelling.load(); });
			                        }
		                        }),
		                    true);
		invoker.InvokeAsync(new CProbe(i, order, deletions.get(), runAfterDeletion), true);
	}
	std::thread canceller(
	    [&]
	    {
		    std::unique_lock<std::mutex> guard(lock);
		    changed.wait(guard, [&] { return reached.load(); });
		    cancelling = true;
		    changed.notify_all();
		    guard.unlock();
		    invoker.CancelAll();
		    cancelled = true;
	    });
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
	canceller.join();
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);

	EXPECT_EQ(runAfterCancel, 0);
	EXPECT_EQ(runAfterDeletion, 0);
	for (int i = 0; i < kCalls; ++i)
		EXPECT_EQ(deletions[i], 1) << "call " << i;
	ASSERT_GE(order.size(), static_cast<size_t>(kCancelAt));
	for (size_t i = 0; i < order.size(); ++i)
		ASSERT_EQ(order[i], static_cast<int>(i));
}

// A thread that makes its NSThread and run loop, hands both to the test and ends when told.
class CEndingThread
{
public:
	CEndingThread()
	    : m_Thread(
	          [this]
	          {
		          {
			          std::lock_guard<std::mutex> lock(m_Lock);
			          m_NSThread = CFRetain(CurrentThread());
			          m_RunLoop = static_cast<CFRunLoopRef>(CFRetain(CFRunLoopGetCurrent()));
		          }
		          m_Changed.notify_all();
		          std::unique_lock<std::mutex> lock(m_Lock);
		          m_Changed.wait(lock, [this] { return m_End; });
		          if (m_WaitForCall)
			          m_CallArrived =
			              StandIn::Foundation::Testing::WaitForPendingPerforms(m_RunLoop, 1, 30000);
	          })
	{
		std::unique_lock<std::mutex> lock(m_Lock);
		m_Changed.wait(lock, [this] { return m_RunLoop != nullptr; });
	}
	~CEndingThread()
	{
		End(false);
		CFRelease(m_NSThread);
		CFRelease(m_RunLoop);
	}

	id GetThread() const { return m_NSThread; }
	// Lets the thread end, once a call is queued for it when asked to wait for one.
	void End(bool afterACall)
	{
		{
			std::lock_guard<std::mutex> lock(m_Lock);
			m_WaitForCall = afterACall;
			m_End = true;
		}
		m_Changed.notify_all();
		if (!afterACall && m_Thread.joinable())
			m_Thread.join();
	}
	void Join() { m_Thread.join(); }
	bool DidACallArrive() const { return m_CallArrived; }

private:
	std::mutex m_Lock;
	std::condition_variable m_Changed;
	id m_NSThread = nullptr;
	CFRunLoopRef m_RunLoop = nullptr;
	bool m_End = false;
	bool m_WaitForCall = false;
	bool m_CallArrived = false;
	std::thread m_Thread;
};

TEST(ThreadInvokerThreads, AThreadThatEndedTakesNoCallsAndKeepsNoOwnedCommand)
{
	COSXThreadInvoker invoker;
	{
		CEndingThread thread;
		invoker.SetTargetThread(thread.GetThread());
		thread.End(false);
	}
	// The invoker keeps the NSThread it points at: asking it is safe after its thread and every other
	// holder let it go.
	std::atomic<bool> deleted{false};
	EXPECT_FALSE(invoker.InvokeAsync(new CFunctionCommand([] {}, &deleted), true));
	EXPECT_TRUE(deleted);
	deleted = false;
	EXPECT_FALSE(invoker.InvokeAndWait(new CFunctionCommand([] {}, &deleted), true));
	EXPECT_TRUE(deleted);
}

TEST(ThreadInvokerThreads, CallsLeftQueuedOnAThreadThatEndsNeverRunAndTheirCommandsAreDeleted)
{
	std::atomic<bool> ran{false};
	std::atomic<bool> deleted[4] = {{false}, {false}, {false}, {false}};
	CEndingThread thread;
	COSXThreadInvoker kept(thread.GetThread());
	{
		// Gone before its calls come back: they still find what they need.
		COSXThreadInvoker gone(thread.GetThread());
		for (int i = 0; i < 4; ++i)
		{
			COSXThreadInvoker& invoker = i % 2 == 0 ? kept : gone;
			EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&ran] { ran = true; }, &deleted[i]), true));
		}
	}
	EXPECT_TRUE(deleted[1] && deleted[3]) << "cancelled with their invoker";
	EXPECT_FALSE(deleted[0] || deleted[2]);
	thread.End(false);
	EXPECT_FALSE(ran);
	for (int i = 0; i < 4; ++i)
		EXPECT_TRUE(deleted[i]) << "call " << i;
}

TEST(ThreadInvokerThreads, AWaitingCallIsLetGoWhenTheTargetThreadEnds)
{
	COSXThreadInvoker invoker;
	CEndingThread thread;
	invoker.SetTargetThread(thread.GetThread());
	thread.End(true);
	std::atomic<bool> ran{false};
	std::atomic<bool> deleted{false};
	EXPECT_FALSE(invoker.InvokeAndWait(new CFunctionCommand([&ran] { ran = true; }, &deleted), true));
	thread.Join();
	EXPECT_TRUE(thread.DidACallArrive()) << "the call was queued while the thread still ran";
	EXPECT_FALSE(ran);
	EXPECT_TRUE(deleted);
}

TEST(ThreadInvokerThreads, TellsItsTargetThreadFromEveryOther)
{
	COSXThreadInvoker untargeted;
	EXPECT_FALSE(untargeted.IsInvokerThread());
	COSXThreadInvoker gui(CurrentThread());
	EXPECT_TRUE(gui.IsInvokerThread());
	bool fromWorker = true;
	std::thread([&] { fromWorker = gui.IsInvokerThread(); }).join();
	EXPECT_FALSE(fromWorker);
	CEndingThread thread;
	COSXThreadInvoker other(thread.GetThread());
	EXPECT_FALSE(other.IsInvokerThread());
}

} // namespace
