/*
 * Exercises COSXThreadInvoker, which hands commands to a target thread through its run loop.
 * Everything runs on the test's own thread, so Pump decides when queued calls run. The second
 * argument of each call says whether the invoker takes the command: taken commands are deleted
 * once they are run, refused or cancelled, while borrowed ones are left alone. The tests cover a
 * missing or wrong target, a waiting call on the target's own thread, cancellation, ordering
 * across invokers with nested runs and stops, and an invoker destroyed by one of its own commands.
 * Several tests also check that no Core Foundation object is left live.
 */
#include "Platform/Pellix/GUI/COSXThreadInvoker.h"

#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/Foundation/NSThread.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::ICommand;
using Pellix::GUI::COSXThreadInvoker;
using PellixTest::CFunctionCommand;

id CurrentThread()
{
	return msg<id>(objc_getClass("NSThread"), sel_registerName("currentThread"));
}

// Runs what is queued for the calling thread now.
void Pump()
{
	// A zero timeout runs what is already pending and then returns.
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
}

TEST(ThreadInvoker, WithoutAThreadNothingIsHandedOverAndOwnedCommandsAreDeleted)
{
	std::atomic<bool> deleted{false};
	int runs = 0;
	CFunctionCommand kept([&runs] { ++runs; });
	// A string object in place of a thread. Both it and null make every call fail, and taken
	// commands are still deleted.
	id notAThread = CFStringCreateWithCString("not a thread");
	for (id target : {static_cast<id>(nullptr), notAThread})
	{
		COSXThreadInvoker invoker(target);
		deleted = false;
		EXPECT_FALSE(invoker.InvokeAsync(new CFunctionCommand([&runs] { ++runs; }, &deleted), true));
		EXPECT_TRUE(deleted);
		deleted = false;
		EXPECT_FALSE(invoker.InvokeAndWait(new CFunctionCommand([&runs] { ++runs; }, &deleted), true));
		EXPECT_TRUE(deleted);
		// Borrowed commands are refused as well. kept lives on the stack and must not be deleted.
		EXPECT_FALSE(invoker.InvokeAsync(&kept, false));
		EXPECT_FALSE(invoker.InvokeAndWait(&kept, false));
	}
	Pump();
	EXPECT_EQ(runs, 0);
	CFRelease(notAThread);
}

TEST(ThreadInvoker, OnItsOwnThreadAWaitingCallRunsAtOnceAndQueuedCallsRunInOrderWhenTheLoopRuns)
{
	COSXThreadInvoker invoker(CurrentThread());
	std::vector<std::string> log;
	EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&log] { log.push_back("first"); }), true));
	EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&log] { log.push_back("second"); }), true));
	// On its own thread a waiting call runs within the call itself, ahead of the two queued before
	// it.
	EXPECT_TRUE(invoker.InvokeAndWait(new CFunctionCommand([&log] { log.push_back("waited"); }), true));
	EXPECT_EQ(log, std::vector<std::string>{"waited"});
	Pump();
	EXPECT_EQ(log, (std::vector<std::string>{"waited", "first", "second"}));
}

TEST(ThreadInvoker, CancelledCallsNeverRunAndLeaveNothingBehind)
{
	id thread = CurrentThread();
	// Drains earlier work so that the live count is a baseline for this test alone.
	Pump();
	const long live = StandIn::CoreFoundation::GetLiveObjectCount();
	std::vector<std::string> log;
	std::atomic<bool> ownedDeleted{false};
	std::atomic<bool> borrowedDeleted{false};
	CFunctionCommand borrowed([&log] { log.push_back("borrowed"); }, &borrowedDeleted);
	{
		COSXThreadInvoker invoker(thread);
		invoker.InvokeAsync(new CFunctionCommand([&log] { log.push_back("owned"); }, &ownedDeleted), true);
		invoker.InvokeAsync(&borrowed, false);
		// Cancelling deletes the taken, queued command at once and leaves the borrowed one to its
		// owner. Neither of them runs.
		invoker.CancelAll();
		EXPECT_TRUE(ownedDeleted);
		EXPECT_FALSE(borrowedDeleted);
		// A call made after the cancel runs; one cancelled by a running command does not.
		invoker.InvokeAsync(new CFunctionCommand(
		                        [&log, &invoker]
		                        {
			                        log.push_back("cancels");
			                        invoker.CancelAll();
		                        }),
		                    true);
		invoker.InvokeAsync(new CFunctionCommand([&log] { log.push_back("after the cancel"); }), true);
		Pump();
		// Calls in flight when their invoker is destroyed find nothing when they arrive.
		invoker.InvokeAsync(new CFunctionCommand([&log] { log.push_back("orphan"); }, &ownedDeleted), true);
	}
	Pump();
	// Only "cancels" ran: the call queued after it was cancelled from inside it, and the orphan
	// was dropped along with its invoker.
	EXPECT_EQ(log, std::vector<std::string>{"cancels"});
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live);
}

// A thread serves the calls of one invoker that come one after the other together; that must not
// change the thread's order, also when a command runs the loop itself or stops it.
TEST(ThreadInvoker, CallsRunInTheOrderTheyReachedTheThreadAcrossInvokersNestedRunsAndStops)
{
	// Two invokers on one thread, drained first so that only the posts below are pending.
	COSXThreadInvoker a(CurrentThread());
	COSXThreadInvoker b(CurrentThread());
	Pump();
	std::vector<std::string> log;
	const auto post = [&log](COSXThreadInvoker& invoker, const char* name)
	{ EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&log, name] { log.push_back(name); }), true)); };

	post(a, "a1");
	post(a, "a2");
	post(b, "b1");
	post(a, "a3");
	post(b, "b2");
	post(b, "b3");
	post(a, "a4");
	Pump();
	// Interleaved posts run exactly in the order they were posted, whichever invoker carried them.
	EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1", "a3", "b2", "b3", "a4"}));

	log.clear();
	a.InvokeAsync(new CFunctionCommand(
	                  [&log]
	                  {
		                  log.push_back("a1 begins");
		                  // The nested run inside a1 runs the remaining calls in order before a1
		                  // finishes.
		                  Pump();
		                  log.push_back("a1 ends");
	                  }),
	              true);
	post(a, "a2");
	post(b, "b1");
	post(a, "a3");
	Pump();
	EXPECT_EQ(log, (std::vector<std::string>{"a1 begins", "a2", "b1", "a3", "a1 ends"}));

	log.clear();
	CFRunLoopRef loop = CFRunLoopGetCurrent();
	a.InvokeAsync(new CFunctionCommand(
	                  [&log, loop]
	                  {
		                  log.push_back("a1 stops");
		                  CFRunLoopStop(loop);
	                  }),
	              true);
	post(a, "a2");
	post(b, "b1");
	// a1 stops the loop, so the run returns stopped with a2 and b1 still pending. The next run
	// delivers them in order.
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false), kCFRunLoopRunStopped);
	EXPECT_EQ(log, std::vector<std::string>{"a1 stops"});
	Pump();
	EXPECT_EQ(log, (std::vector<std::string>{"a1 stops", "a2", "b1"}));
}

TEST(ThreadInvoker, ACommandThatDestroysItsInvokerLeavesTheCallsAfterItUnrunAndDeleted)
{
	id thread = CurrentThread();
	Pump();
	const long live = StandIn::CoreFoundation::GetLiveObjectCount();
	COSXThreadInvoker other(thread);
	COSXThreadInvoker* invoker = new COSXThreadInvoker(thread);
	std::vector<std::string> log;
	std::atomic<bool> deleted[2] = {{false}, {false}};
	invoker->InvokeAsync(new CFunctionCommand(
	                         [&log, &invoker]
	                         {
		                         log.push_back("destroys");
		                         // The invoker is deleted from inside its own command. Its two
		                         // later calls are deleted without running, while other's call
		                         // queued between them still runs.
		                         delete invoker;
		                         invoker = nullptr;
	                         }),
	                     true);
	invoker->InvokeAsync(new CFunctionCommand([&log] { log.push_back("after"); }, &deleted[0]), true);
	other.InvokeAsync(new CFunctionCommand([&log] { log.push_back("other"); }), true);
	invoker->InvokeAsync(new CFunctionCommand([&log] { log.push_back("later"); }, &deleted[1]), true);
	Pump();
	EXPECT_EQ(log, (std::vector<std::string>{"destroys", "other"}));
	EXPECT_TRUE(deleted[0]);
	EXPECT_TRUE(deleted[1]);
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live);
}

} // namespace
