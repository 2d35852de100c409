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
#include <mutex>
#include <utility>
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

// A call queued as a plain function instead of a message, for callers that queue many and keep what
// info points at alive themselves: nothing is retained for it. Once queued it is called exactly once,
// on the loop's thread with performed true when the loop serves it, or with performed false when the
// loop ends first (on the thread that ends it). queue is the loop when it serves the call from its
// queue (see TakeNextFunctionCall), null otherwise (dropped, or a waiting call run directly on its
// own thread).
typedef void (*TPerformFunction)(void* info, uint64_t tag, bool performed, CCFRunLoop* queue);

// What became of a call handed to a run loop.
enum class EPerformResult
{
	// The loop had ended: nothing was queued and the function is never called.
	Refused,
	// Queued without waiting.
	Queued,
	// Waited for: it ran.
	Performed,
	// Waited for: the loop ended before serving it.
	Dropped
};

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
	// The same for a function, queued in the one order with the messages.
	EPerformResult PerformFunction(TPerformFunction function, void* info, uint64_t tag, bool wait);
	// On the loop's own thread, from inside the function call it is serving (function, info, tag): when
	// the next call of the pass is one of the same function and info, nobody waits for either and no
	// stop is pending, it is taken and becomes the one served, and tag is set to its tag. A function
	// can so serve a run of its calls at once without changing their order.
	bool TakeNextFunctionCall(TPerformFunction function, void* info, uint64_t& tag);
	// The tags of the calls that TakeNextFunctionCall would take one after the other from here, at
	// most count of them, without taking any; the same conditions apply.
	size_t PeekFunctionCalls(TPerformFunction function, void* info, uint64_t tag, uint64_t* tags,
	                         size_t count);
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
	// A message (target, selector, argument) or, with a function, a function call (function, info,
	// tag). What one kind leaves unused the other takes: a burst of calls fills the queue, and every
	// byte of an entry is written and read again.
	struct SPerform
	{
		// Null for a message.
		TPerformFunction m_Function;
		union
		{
			id m_Target;
			void* m_Info;
		};
		union
		{
			SEL m_Selector;
			uint64_t m_Tag;
		};
		id m_Argument;
		SWaiter* m_Waiter;
	};

	// Calls in the order queued: a vector read from a moving start, so that queueing and serving
	// reuse its storage instead of allocating as they go.
	class CPerformQueue
	{
	public:
		// Positions are compared as addresses: counting entries would divide by their size.
		bool Empty() const { return begin() == end(); }
		size_t Size() const { return static_cast<size_t>(end() - begin()); }
		SPerform& Front() { return m_Calls[m_Start]; }
		const SPerform& operator[](size_t index) const { return m_Calls[m_Start + index]; }
		const SPerform* begin() const { return m_Calls.data() + m_Start; }
		const SPerform* end() const { return m_Calls.data() + m_Calls.size(); }
		// A new entry at the end, to be filled in where it lies: an entry made elsewhere and copied in
		// would be read back right after being written, which the processor does slowly.
		SPerform& Append()
		{
			m_Calls.emplace_back();
			return m_Calls.back();
		}
		void PopFront()
		{
			++m_Start;
			if (Empty())
				Clear();
		}
		void Clear()
		{
			m_Calls.clear();
			m_Start = 0;
		}
		void Swap(CPerformQueue& other)
		{
			m_Calls.swap(other.m_Calls);
			std::swap(m_Start, other.m_Start);
		}

	private:
		std::vector<SPerform> m_Calls;
		size_t m_Start = 0;
	};

	// fill(SPerform&) fills in the new entry.
	template <class TFill> EPerformResult Enqueue(const TFill& fill, bool wait);
	// Whether the call served now is the one given, so that calls after it may be taken with it:
	// not one run directly inside it, and not one someone waits for, which is let go on its own.
	bool IsServing(TPerformFunction function, void* info, uint64_t tag) const
	{
		return m_Serving != nullptr && IsCallOf(*m_Serving, function, info) && m_Serving->m_Tag == tag &&
		       !m_StopRequested.load();
	}
	static bool IsCallOf(const SPerform& perform, TPerformFunction function, void* info)
	{
		return perform.m_Function == function && perform.m_Info == info && perform.m_Waiter == nullptr;
	}
	// Serves the call from the queue or lets it go unserved, and drops what was retained for it.
	void Finish(const SPerform& perform, bool served);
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
	CPerformQueue m_Performs;
	// The calls a pass took from the queue and has not run yet; only the loop's own thread touches
	// it, so a run nested in one of the calls goes on with the rest, in order.
	CPerformQueue m_Taken;
	// The call being served, or null; the loop's own thread only.
	SPerform* m_Serving = nullptr;
	uint64_t m_WakeGeneration = 0;
	// Threads waiting on m_Wake: queueing a call wakes them only when there are some.
	int m_Sleepers = 0;
	std::atomic<bool> m_StopRequested{false};
	bool m_Ended;
};

// Inline: a function serving a run of its calls takes each of them through it.
inline bool CCFRunLoop::TakeNextFunctionCall(TPerformFunction function, void* info, uint64_t& tag)
{
	if (m_Taken.Empty() || !IsServing(function, info, tag) || !IsCallOf(m_Taken.Front(), function, info))
		return false;
	// The same function and info, nobody waiting: the tag is all that changes.
	tag = m_Taken.Front().m_Tag;
	m_Serving->m_Tag = tag;
	m_Taken.PopFront();
	return true;
}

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
