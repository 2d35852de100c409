/*
 * Checks the run loop's timers and queued calls against a clock the tests advance by hand. Each
 * test creates a CManualRunLoopClock before anything else and reads times from it in milliseconds.
 * STimerProbe travels as the timer's info pointer, so one static callback can log the probe's name
 * and time and then run its optional action, which may start a nested run. The tests check the
 * order of the log entries, the result of each CFRunLoopRunInMode and the clock reading after a
 * run.
 */
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/Foundation/NSThread.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/ManualRunLoopClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using PellixTest::CManualRunLoopClock;

// A timer that runs a function and logs its name with the time it fired, in milliseconds since the
// test took the clock.
struct STimerProbe
{
	std::string m_Name;
	std::vector<std::string>* m_Log;
	std::function<void()> m_Action;

	// The C callback shared by every probe timer; info is the probe that MakeTimer put in the
	// context.
	static void Fire(CFRunLoopTimerRef, void* info)
	{
		STimerProbe* probe = static_cast<STimerProbe*>(info);
		// Produces entries such as "first@10".
		probe->m_Log->push_back(probe->m_Name + "@" + std::to_string(CManualRunLoopClock::Elapsed()));
		if (probe->m_Action)
			probe->m_Action();
	}
};

// Times are in milliseconds from the clock's start and are converted to the seconds the timer API
// takes, so firstMs 10 gives kStart + 0.01. An interval of 0 makes a one-shot timer.
CFRunLoopTimerRef MakeTimer(STimerProbe& probe, double firstMs, double intervalMs)
{
	// The context has no retain or release callbacks, so the timer only points at the probe, and
	// the probe must outlive the timer.
	CFRunLoopTimerContext context = {0, &probe, nullptr, nullptr};
	return CFRunLoopTimerCreate(nullptr, CManualRunLoopClock::kStart + firstMs * 0.001, intervalMs * 0.001, 0,
	                            0, &STimerProbe::Fire, &context);
}

TEST(RunLoop, TimersFireOnTheirGridAndTiesFireInCreationOrder)
{
	CManualRunLoopClock clock;
	std::vector<std::string> log;
	STimerProbe first{"first", &log, nullptr};
	STimerProbe second{"second", &log, nullptr};
	STimerProbe once{"once", &log, nullptr};
	// Made in this order, added the other way round.
	CFRunLoopTimerRef timers[] = {MakeTimer(first, 10, 10), MakeTimer(second, 10, 10),
	                              MakeTimer(once, 15, 0)};
	// Adding the timers in reverse order shows that timers due at the same moment fire in creation
	// order, not in the order they were added.
	for (int i = 2; i >= 0; --i)
		CFRunLoopAddTimer(CFRunLoopGetCurrent(), timers[i], kCFRunLoopDefaultMode);
	// A 25 ms run covers first and second at 10 and 20 and once at 15; the next ticks, at 30, fall
	// after the end, so the run times out.
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.025, false), kCFRunLoopRunTimedOut);
	EXPECT_EQ(log, (std::vector<std::string>{"first@10", "second@10", "once@15", "first@20", "second@20"}));
	EXPECT_FALSE(CFRunLoopTimerIsValid(timers[2])) << "a timer without an interval is done after firing";
	for (CFRunLoopTimerRef timer : timers)
	{
		// Invalidating before the release takes each timer out of the run loop.
		CFRunLoopTimerInvalidate(timer);
		CFRelease(timer);
	}
}

TEST(RunLoop, ARunInAModeOfItsOwnFiresOnlyThatModesTimersAndAStopEndsTheNextRun)
{
	CManualRunLoopClock clock;
	std::vector<std::string> log;
	STimerProbe tracking{"tracking", &log, nullptr};
	STimerProbe common{"common", &log, nullptr};
	CFRunLoopTimerRef timers[] = {MakeTimer(tracking, 10, 10), MakeTimer(common, 15, 0)};
	CFRunLoopAddTimer(CFRunLoopGetCurrent(), timers[0], kCFRunLoopEventTrackingMode);
	CFRunLoopAddTimer(CFRunLoopGetCurrent(), timers[1], kCFRunLoopCommonModes);
	CFStringHandle custom = CFStringCreateWithCString("RunLoopTest custom mode");

	// The custom mode holds no timers, so the run returns Finished at once instead of waiting the
	// full second.
	EXPECT_EQ(CFRunLoopRunInMode(custom, 1.0, false), kCFRunLoopRunFinished)
	    << "nothing could ever run in it";
	// The run covers 0 to 12 ms: the tracking timer is not in the default mode, and the common
	// timer is not due until 15.
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.012, false), kCFRunLoopRunTimedOut);
	EXPECT_TRUE(log.empty()) << "the tracking timer waits";
	// A timer added to the common modes is also found in the modal panel mode.
	EXPECT_TRUE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timers[1], kCFRunLoopModalPanelMode));
	// This run goes from 12 to 22 ms.
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopEventTrackingMode, 0.010, false), kCFRunLoopRunTimedOut);
	// Overdue since 10: fires once at 12, then on its grid at 20; the common timer fires in tracking too.
	EXPECT_EQ(log, (std::vector<std::string>{"tracking@12", "common@15", "tracking@20"}));

	// The stop is requested before the run starts, so the next run ends without advancing the
	// clock past 22.
	CFRunLoopStop(CFRunLoopGetCurrent());
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopEventTrackingMode, 1.0, false), kCFRunLoopRunStopped);
	EXPECT_EQ(CManualRunLoopClock::Elapsed(), 22) << "a stop asked for before the run ends it at once";
	CFRunLoopTimerInvalidate(timers[0]);
	// Invalidation removes the timer from its mode.
	EXPECT_FALSE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timers[0], kCFRunLoopEventTrackingMode));
	for (CFRunLoopTimerRef timer : timers)
		CFRelease(timer);
	CFRelease(custom);
}

TEST(RunLoop, ARunNestedInACalloutFiresTheOtherTimersOfItsMode)
{
	CManualRunLoopClock clock;
	std::vector<std::string> log;
	STimerProbe meter{"meter", &log, nullptr};
	// The opener's callout starts a 30 ms run in the modal panel mode, from 10 to 40, inside the
	// outer run.
	STimerProbe opener{"opener", &log, [] { CFRunLoopRunInMode(kCFRunLoopModalPanelMode, 0.030, false); }};
	// The opener is created first, so it wins the tie at 10 and starts the nested run before the
	// meter fires.
	CFRunLoopTimerRef timers[] = {MakeTimer(opener, 10, 0), MakeTimer(meter, 10, 10)};
	for (CFRunLoopTimerRef timer : timers)
	{
		// Each timer goes into both modes, so the meter can fire during the nested modal panel
		// run.
		CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode);
		CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopModalPanelMode);
	}
	// The result is not checked; the meter keeps firing after the nested run returns, up to 50.
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.050, false);
	// The meter, due with the opener at 10, fires inside the session (at 10, 20, 30, 40), then on.
	EXPECT_EQ(log, (std::vector<std::string>{"opener@10", "meter@10", "meter@20", "meter@30", "meter@40",
	                                         "meter@50"}));
	for (CFRunLoopTimerRef timer : timers)
	{
		CFRunLoopTimerInvalidate(timer);
		CFRelease(timer);
	}
}

// The log is a function-local static because Note is a plain IMP with no captured state.
std::vector<std::string>& PerformLog()
{
	static std::vector<std::string> log;
	return log;
}

// The IMP for "note:"; it logs the argument as UTF-8 text.
void Note(id, SEL, id argument)
{
	PerformLog().push_back(CFStringGetUTF8(CFAsString(argument)));
}

TEST(RunLoop, QueuedCallsRunInOrderInEveryCommonModeAndNotInOthers)
{
	CManualRunLoopClock clock;
	// Builds an NSObject subclass whose "note:" method is Note, to serve as the target of the
	// performed calls.
	Class noter = objc_allocateClassPair(objc_getClass("NSObject"), "RunLoopTest_Noter", 0);
	class_addMethod(noter, sel_registerName("note:"), reinterpret_cast<IMP>(&Note), "v@:@");
	objc_registerClassPair(noter);
	id target = class_createInstance(noter, 0);
	id thread = StandIn::Foundation::GetCurrentThread();
	// Making the current run loop here, before the baseline is taken, keeps anything it creates
	// out of the final live-object comparison.
	CFRunLoopGetCurrent();
	PerformLog().clear();
	const long live = StandIn::CoreFoundation::GetLiveObjectCount();

	for (const char* text : {"one", "two"})
	{
		CFStringHandle argument = CFStringCreateWithCString(text);
		// With waitUntilDone false, the call is only queued, so the argument can be released right
		// after.
		EXPECT_TRUE(StandIn::Foundation::PerformSelectorOnThread(target, sel_registerName("note:"), thread,
		                                                         argument, false));
		CFRelease(argument);
	}
	CFStringHandle custom = CFStringCreateWithCString("RunLoopTest other mode");
	CFStringHandle now = CFStringCreateWithCString("now");
	// This timer keeps the custom mode from being empty, so a run in that mode times out instead
	// of returning Finished.
	CFRunLoopTimerRef keepsTheModeAlive = CFRunLoopTimerCreate(
	    nullptr, 1e9, 0, 0, 0, [](CFRunLoopTimerRef, void*) {}, nullptr);
	CFRunLoopAddTimer(CFRunLoopGetCurrent(), keepsTheModeAlive, custom);
	// The custom mode is not a common mode, so the queued calls stay queued.
	EXPECT_EQ(CFRunLoopRunInMode(custom, 0, false), kCFRunLoopRunTimedOut);
	EXPECT_TRUE(PerformLog().empty());
	// Waiting on the thread itself runs the call at once, ahead of the queue (here through NSObject's
	// message).
	msg<void>(target, sel_registerName("performSelector:onThread:withObject:waitUntilDone:"),
	          sel_registerName("note:"), thread, now, YES);
	// The modal panel mode is a common mode; returnAfterSourceHandled makes the run stop once the
	// queue has run, so it returns HandledSource.
	EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopModalPanelMode, 1.0, true), kCFRunLoopRunHandledSource);
	EXPECT_EQ(PerformLog(), (std::vector<std::string>{"now", "one", "two"}));
	// A target that is not a thread makes the perform return false.
	EXPECT_FALSE(
	    StandIn::Foundation::PerformSelectorOnThread(target, sel_registerName("note:"), target, now, false))
	    << "not a thread";

	CFRunLoopTimerInvalidate(keepsTheModeAlive);
	CFRelease(keepsTheModeAlive);
	CFRelease(now);
	CFRelease(custom);
	// The live-object count matches the baseline, so the queue released both arguments.
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live) << "the queue released what it held";
	CFRelease(target);
}

} // namespace
