// Run loops: one per thread, made on first use, run by their own thread in one mode at a time. A run
// fires the timers of its mode that are due and performs the calls other threads (or the thread
// itself) queued, then waits for the next timer, a new call or the end of the run. Timers belong to
// modes; queued calls are served in every common mode (default, modal panel, event tracking), so
// that they also reach a thread that runs a modal session. The clock is RunLoopClock's.
//
// A thread's run loop ends with the thread: queued calls are dropped (their objects released, a
// caller waiting for one is let go), its timers are let go and later calls are refused.
#pragma once

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/ObjC/ObjCRuntime.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace StandIn
{
namespace Foundation
{

// Kinds of Foundation's values.
enum class EFoundationKind : uint32_t
{
	RunLoop = 130,
	RunLoopTimer = 131,
	Thread = 132,
	NotificationCenter = 133,
	Notification = 134
};

class CCFRunLoop;
class CCFRunLoopTimer;

class CCFRunLoop : public CoreFoundation::CCFObject
{
public:
	// An ended run loop refuses everything: the one a finished thread gets.
	explicit CCFRunLoop(bool ended);
	~CCFRunLoop() override;

	// On the run loop's own thread. A mode index from GetModeIndex.
	int32_t Run(int mode, int64_t nanoseconds, bool returnAfterSourceHandled);
	void Stop();
	void WakeUp();
	// Modes as a mask of mode bits.
	void AddTimer(CCFRunLoopTimer* timer, uint32_t modes);
	void RemoveTimer(CCFRunLoopTimer* timer, uint32_t modes);
	bool ContainsTimer(CCFRunLoopTimer* timer, uint32_t modes);
	void InvalidateTimer(CCFRunLoopTimer* timer);
	// Queues target's selector with the argument (both retained until performed or dropped). With
	// wait, returns once it ran or was dropped. False when it was not performed: the loop has ended,
	// or ended while the caller waited.
	bool Perform(id target, SEL selector, id argument, bool wait);
	// The thread ends: see the header comment.
	void TearDown();
	bool HasEnded();
	void NotifyClockChanged();
	long GetPendingPerformCount();
	// Blocks until at least count calls are queued, the loop ended, or the time-out passed.
	bool WaitForPendingPerforms(long count, int timeoutMilliseconds);

private:
	struct STimerEntry
	{
		int64_t m_Fire;
		uint64_t m_Order;
		CCFRunLoopTimer* m_Timer;
	};
	// Orders the heap so that its front is the earliest entry, ties by creation order.
	struct SLater
	{
		bool operator()(const STimerEntry& a, const STimerEntry& b) const
		{
			return a.m_Fire != b.m_Fire ? a.m_Fire > b.m_Fire : a.m_Order > b.m_Order;
		}
	};
	struct SWaiter
	{
		bool m_Done = false;
		bool m_Performed = false;
	};
	struct SPerform
	{
		id m_Target;
		SEL m_Selector;
		id m_Argument;
		SWaiter* m_Waiter;
	};

	void PushEntry(CCFRunLoopTimer* timer);
	// Under the lock; what must be released once it is let go goes into releases.
	void DetachTimer(CCFRunLoopTimer* timer, std::vector<CoreFoundation::CCFObject*>& releases);
	bool RunPerforms(std::unique_lock<std::mutex>& lock, int mode);
	void FireTimers(std::unique_lock<std::mutex>& lock, int mode);
	bool HasTimersInMode(int mode) const;
	int64_t GetNextFireInMode(int mode) const;
	void Wait(std::unique_lock<std::mutex>& lock, int64_t until);

	std::mutex m_Lock;
	std::condition_variable m_Wake;
	// A min-heap: one entry per attached timer that waits to fire (the entry of a timer that is firing
	// is with the pass that fires it). Each entry holds a reference to its timer.
	std::vector<STimerEntry> m_Heap;
	// Due entries whose timers are not in the running mode, put back at the next pass.
	std::vector<STimerEntry> m_Parked;
	size_t m_AttachedTimers = 0;
	uint64_t m_NextEntrySerial = 0;
	std::deque<SPerform> m_Performs;
	// The calls a pass took from the queue and has not run yet; only the loop's own thread touches
	// it, so a run nested in one of the calls goes on with the rest, in order.
	std::deque<SPerform> m_Taken;
	uint64_t m_WakeGeneration = 0;
	std::atomic<bool> m_StopRequested{false};
	bool m_Ended;
};

} // namespace Foundation
} // namespace StandIn

using CFRunLoopRef = StandIn::Foundation::CCFRunLoop*;
using CFRunLoopTimerRef = StandIn::Foundation::CCFRunLoopTimer*;
using CFRunLoopMode = CFStringHandle;
using CFAbsoluteTime = double;
using CFTimeInterval = double;

// The default mode; a modal session's mode; the mode of a mouse drag or a menu; and the pseudo-mode
// that stands for all three when adding a timer.
extern const CFRunLoopMode kCFRunLoopDefaultMode;
extern const CFRunLoopMode kCFRunLoopModalPanelMode;
extern const CFRunLoopMode kCFRunLoopEventTrackingMode;
extern const CFRunLoopMode kCFRunLoopCommonModes;

// Why a run ended.
enum : int32_t
{
	// The mode has nothing that could ever make it run: no timers, and no calls are served in it.
	kCFRunLoopRunFinished = 1,
	kCFRunLoopRunStopped = 2,
	kCFRunLoopRunTimedOut = 3,
	kCFRunLoopRunHandledSource = 4
};

namespace StandIn
{
namespace Foundation
{
// A mode's index (0 default, 1 modal panel, 2 event tracking, then modes named by callers, at most
// 32 in a process), -2 for the common modes, -1 for null or when no index is left.
int GetModeIndex(CFRunLoopMode mode);
// The common modes' bits.
constexpr uint32_t kCommonModes = 0x7;
} // namespace Foundation
} // namespace StandIn

// Seconds since 1 January 2001, from the run loops' clock.
CFAbsoluteTime CFAbsoluteTimeGetCurrent();
// The calling thread's run loop, made on first use and kept by the thread (no reference is added).
// Null while the thread ends.
CFRunLoopRef CFRunLoopGetCurrent();
CFRunLoopRef CFRunLoopGetMain();
// Runs the calling thread's loop in the mode for at most the time given (0: one pass, handling only
// what is due or queued now). A run inside a callout of another run is allowed. A stop asked for
// while no run is going ends the next run at once.
int32_t CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, bool returnAfterSourceHandled);
void CFRunLoopStop(CFRunLoopRef runLoop);
void CFRunLoopWakeUp(CFRunLoopRef runLoop);

typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);
struct CFRunLoopTimerContext
{
	long version;
	void* info;
	// Null, or called on info when the timer is made and when it is freed.
	const void* (*retain)(const void* info);
	void (*release)(const void* info);
};

// A timer (count 1) that first fires at the date, then every interval on the grid of that date; an
// interval of 0 or less fires once. Missed fires are skipped: a timer late by several intervals fires
// once and keeps its grid. Ties fire in the order the timers were made. Null without a callout.
CFRunLoopTimerRef CFRunLoopTimerCreate(const void* allocator, CFAbsoluteTime fireDate,
                                       CFTimeInterval interval, uint32_t flags, long order,
                                       CFRunLoopTimerCallBack callout, const CFRunLoopTimerContext* context);
// The run loop keeps the timer while it is in any of its modes. A timer belongs to the first run
// loop it is added to; adding it to another does nothing.
void CFRunLoopAddTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
// A timer removed from the mode never fires in it again, even when it was due in the pass under way.
void CFRunLoopRemoveTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
bool CFRunLoopContainsTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
// Removes the timer from every mode for good.
void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);
bool CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);
CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer);
CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer);

namespace StandIn
{
namespace Foundation
{

// A timer of a run loop. Its schedule is guarded by the lock of the run loop it is attached to.
class CCFRunLoopTimer : public CoreFoundation::CCFObject
{
public:
	CCFRunLoopTimer(int64_t fire, int64_t interval, CFRunLoopTimerCallBack callout,
	                const CFRunLoopTimerContext* context);

	std::atomic<int64_t> m_NextFire;
	// 0 or less: the timer fires once.
	const int64_t m_Interval;
	// Creation order: ties fire in it.
	const uint64_t m_Order;
	const CFRunLoopTimerCallBack m_Callout;
	void* const m_Info;
	void (*const m_Release)(const void*);
	// The run loop the timer is attached to (holding a reference to it), or null.
	std::atomic<CCFRunLoop*> m_Loop{nullptr};
	uint32_t m_Modes = 0;
	// Changes whenever the timer is attached or detached: a firing timer that was removed or added
	// again during its callout is not rescheduled by the pass that fired it.
	uint64_t m_Generation = 0;
	// When its entry was made: entries made during a pass wait for the next one.
	uint64_t m_EntrySerial = 0;
	std::atomic<bool> m_Valid{true};
	bool m_Firing = false;

protected:
	~CCFRunLoopTimer() override;

private:
	static uint64_t NextOrder();
};

} // namespace Foundation
} // namespace StandIn
