/*
 * Implements run loops and their timers on RunLoopClock's nanosecond clock, plus the CF-style C
 * functions that check the kinds of their arguments and forward to a loop. Each pass of Run on the
 * loop's thread goes through three steps: RunPerforms serves queued calls (common modes only),
 * FireTimers fires due timers from a min-heap, and Wait sleeps until the earliest timer in the
 * mode, the deadline, a wake-up or a stop. Most state is changed under the loop's mutex, which is
 * released around every callout and every release so that callbacks can re-enter the loop.
 * Attaching a timer retains both the loop and the timer, and each heap or parked entry owns one
 * timer reference. DetachTimer and TearDown gather those references into a list that is released
 * once the lock is dropped.
 */
#include "StandIn/Foundation/CFRunLoop.h"

#include "StandIn/Foundation/NSThread.h"
#include "StandIn/Foundation/RunLoopClock.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>

namespace StandIn
{
namespace Foundation
{

// Takes info and release from the context, or null without one; m_Order gives heap ties their
// creation order.
CCFRunLoopTimer::CCFRunLoopTimer(int64_t fire, int64_t interval, CFRunLoopTimerCallBack callout,
                                 const CFRunLoopTimerContext* context)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(EFoundationKind::RunLoopTimer)), m_NextFire(fire),
      m_Interval(interval), m_Order(NextOrder()), m_Callout(callout),
      m_Info(context != nullptr ? context->info : nullptr),
      m_Release(context != nullptr ? context->release : nullptr)
{
	// Info is retained only when the context has a retain and info is not null; the destructor
	// likewise releases only a non-null info.
	if (context != nullptr && context->retain != nullptr && m_Info != nullptr)
		context->retain(m_Info);
}

CCFRunLoopTimer::~CCFRunLoopTimer()
{
	if (m_Release != nullptr && m_Info != nullptr)
		m_Release(m_Info);
}

uint64_t CCFRunLoopTimer::NextOrder()
{
	static std::atomic<uint64_t> s_Next{0};
	// Atomic, so timers made on different threads get distinct orders; the first timer gets 0.
	return s_Next.fetch_add(1);
}

namespace
{
CCFRunLoopTimer* AsTimer(CFRunLoopTimerRef timer)
{
	// Null when the value is not a timer, so the public functions below ignore values of other
	// kinds.
	return CFGetKind(timer) == static_cast<uint32_t>(EFoundationKind::RunLoopTimer) ? timer : nullptr;
}

CCFRunLoop* AsRunLoop(CFRunLoopRef runLoop)
{
	return CFGetKind(runLoop) == static_cast<uint32_t>(EFoundationKind::RunLoop) ? runLoop : nullptr;
}

// Callers drop the loop's lock first: the last release of a timer runs its context's release
// callback, and the last release of a loop runs its destructor.
void ReleaseAll(std::vector<CoreFoundation::CCFObject*>& values)
{
	for (CoreFoundation::CCFObject* value : values)
		CFRelease(value);
	values.clear();
}

// The first point of the timer's grid after now.
int64_t NextOnGrid(int64_t fire, int64_t interval, int64_t now)
{
	// The grid is fire + k*interval for k >= 1 once fire has passed. Example: fire 100, interval
	// 30, now 170 gives steps 70/30+1 = 3 and returns 190; now 100 returns 130, because the point
	// lies strictly after now.
	if (now < fire)
		return fire;
	const int64_t steps = (now - fire) / interval + 1;
	int64_t offset = 0;
	// A product past int64 gives the largest time, which puts the next fire out of reach.
	if (__builtin_mul_overflow(steps, interval, &offset))
		return std::numeric_limits<int64_t>::max();
	return AddNanoseconds(fire, offset);
}
} // namespace

CCFRunLoop::CCFRunLoop(bool ended)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(EFoundationKind::RunLoop)), m_Ended(ended)
{
	// Registered as a clock listener for the loop's whole life, ended loops included; the
	// destructor unregisters it first.
	AddClockListener(this);
}

CCFRunLoop::~CCFRunLoop()
{
	RemoveClockListener(this);
	// Torn down with its thread; what is left belongs to a loop whose thread never ran it.
	for (const CPerformQueue* performs : {&m_Taken, &m_Performs})
	{
		// Leftover calls are dropped: function calls get performed false, and messages are
		// released unsent.
		for (const SPerform& perform : *performs)
			Finish(perform, false);
	}
	// Each heap and parked entry holds one reference to its timer.
	for (const STimerEntry& entry : m_Heap)
		CFRelease(entry.m_Timer);
	for (const STimerEntry& entry : m_Parked)
		CFRelease(entry.m_Timer);
}

void CCFRunLoop::PushEntry(CCFRunLoopTimer* timer)
{
	// The serial lets FireTimers tell entries made during its own pass, which it defers, from
	// those it may fire.
	timer->m_EntrySerial = m_NextEntrySerial++;
	m_Heap.push_back({timer->m_NextFire.load(std::memory_order_relaxed), timer->m_Order, timer});
	std::push_heap(m_Heap.begin(), m_Heap.end(), SLater());
}

void CCFRunLoop::DetachTimer(CCFRunLoopTimer* timer, std::vector<CoreFoundation::CCFObject*>& releases)
{
	timer->m_Loop.store(nullptr);
	timer->m_Modes = 0;
	// Bumping the generation tells a pass that is firing this timer not to reschedule it.
	++timer->m_Generation;
	--m_AttachedTimers;
	// The timer's reference to the loop, and the reference of its entry when it is waiting (a timer
	// that is firing has its entry with the pass that fires it).
	releases.push_back(this);
	// Only a waiting entry is found and released here; a firing timer's entry is in neither list
	// and is released by its pass.
	for (std::vector<STimerEntry>* entries : {&m_Heap, &m_Parked})
	{
		const auto entry = std::find_if(entries->begin(), entries->end(),
		                                [timer](const STimerEntry& e) { return e.m_Timer == timer; });
		if (entry == entries->end())
			continue;
		releases.push_back(timer);
		entries->erase(entry);
		// Erasing from the middle breaks the heap order, so the heap is rebuilt.
		if (entries == &m_Heap)
			std::make_heap(m_Heap.begin(), m_Heap.end(), SLater());
	}
}

// An ended loop finishes at once. A time of 0 or less sets the deadline to now, so the run makes
// one pass and then times out unless it finished, stopped or handled a call first.
int32_t CCFRunLoop::Run(int mode, int64_t nanoseconds, bool returnAfterSourceHandled)
{
	const uint32_t bit = 1u << mode;
	const int64_t deadline = AddNanoseconds(GetClockNanoseconds(), std::max<int64_t>(nanoseconds, 0));
	std::unique_lock<std::mutex> lock(m_Lock);
	if (m_Ended)
		return kCFRunLoopRunFinished;
	for (;;)
	{
		// A stop pending from before the run skips the pass and is consumed below, ending this run
		// at once.
		if (!m_StopRequested.load())
		{
			const bool handled = RunPerforms(lock, mode);
			if (!m_StopRequested.load())
				FireTimers(lock, mode);
			// Only a served call counts as a handled source; fired timers do not.
			if (handled && returnAfterSourceHandled && !m_StopRequested.load())
				return kCFRunLoopRunHandledSource;
		}
		if (m_StopRequested.load())
		{
			m_StopRequested.store(false);
			return kCFRunLoopRunStopped;
		}
		// Outside the common modes no call is ever served, so a mode without timers has nothing to
		// wait for.
		if ((bit & kCommonModes) == 0 && !HasTimersInMode(mode))
			return kCFRunLoopRunFinished;
		if (GetClockNanoseconds() >= deadline)
			return kCFRunLoopRunTimedOut;
		// Calls queued during the pass are served by the next one without waiting.
		if ((bit & kCommonModes) != 0 && (!m_Performs.Empty() || !m_Taken.Empty()))
			continue;
		// With no timer in the mode, GetNextFireInMode gives the largest time, and the wait lasts
		// until the deadline or a wake-up.
		Wait(lock, std::min(deadline, GetNextFireInMode(mode)));
	}
}

// Does nothing outside the common modes. Returns whether any call was served; the lock is held on
// entry and return but released while calls run.
bool CCFRunLoop::RunPerforms(std::unique_lock<std::mutex>& lock, int mode)
{
	if (((1u << mode) & kCommonModes) == 0)
		return false;
	bool handled = false;
	bool took = false;
	while (!m_StopRequested.load())
	{
		// Calls left by a pass that stopped come first. The queue is taken once per pass: a call that
		// queues another does not keep the pass going.
		if (m_Taken.Empty())
		{
			if (took || m_Performs.Empty())
				break;
			// m_Taken is empty here, so the swap moves every queued call over and leaves
			// m_Performs its emptied storage for new calls.
			m_Taken.Swap(m_Performs);
			took = true;
		}
		// Calls run unlocked, so they may queue more calls, add timers or run the loop again.
		lock.unlock();
		while (!m_Taken.Empty() && !m_StopRequested.load())
		{
			SPerform perform = m_Taken.Front();
			m_Taken.PopFront();
			SWaiter* const waiter = perform.m_Waiter;
			// A run nested in the call serves its own calls and gives this one back afterwards.
			SPerform* const outer = m_Serving;
			// Points at the local copy, so TakeNextFunctionCall can change its tag while it runs;
			// the outer value is restored for an enclosing serve.
			m_Serving = &perform;
			Finish(perform, true);
			m_Serving = outer;
			handled = true;
			// IsCallOf never lets a call with a waiter be taken along with another, so the copy's
			// waiter is the one to release; it is set under the lock the caller sleeps on.
			if (waiter != nullptr)
			{
				std::lock_guard<std::mutex> relock(m_Lock);
				waiter->m_Done = true;
				waiter->m_Performed = true;
				m_Wake.notify_all();
			}
		}
		lock.lock();
	}
	return handled;
}

// Parked entries go back into the heap first. A due entry is parked again instead of fired when
// its timer is not in the mode, is already firing in an outer run, or got its entry during this
// pass; a stop request ends the pass early.
void CCFRunLoop::FireTimers(std::unique_lock<std::mutex>& lock, int mode)
{
	const uint32_t bit = 1u << mode;
	for (const STimerEntry& entry : m_Parked)
	{
		m_Heap.push_back(entry);
		std::push_heap(m_Heap.begin(), m_Heap.end(), SLater());
	}
	m_Parked.clear();
	const int64_t now = GetClockNanoseconds();
	// Entries pushed during this pass, reschedules included, get serials at or above this limit,
	// so each timer fires at most once per pass.
	const uint64_t limit = m_NextEntrySerial;
	std::vector<CoreFoundation::CCFObject*> releases;
	while (!m_Heap.empty() && m_Heap.front().m_Fire <= now && !m_StopRequested.load())
	{
		std::pop_heap(m_Heap.begin(), m_Heap.end(), SLater());
		const STimerEntry entry = m_Heap.back();
		m_Heap.pop_back();
		CCFRunLoopTimer* timer = entry.m_Timer;
		if ((timer->m_Modes & bit) == 0 || timer->m_Firing || timer->m_EntrySerial >= limit)
		{
			m_Parked.push_back(entry);
			continue;
		}
		const uint64_t generation = timer->m_Generation;
		// Keeps a run nested in the callout from firing the same timer while its entry is off the
		// heap.
		timer->m_Firing = true;
		lock.unlock();
		// The callout runs unlocked and may remove, invalidate or re-add the timer, or run the
		// loop again.
		timer->m_Callout(timer, timer->m_Info);
		lock.lock();
		timer->m_Firing = false;
		// Removed during its callout (or removed and added again): the pass is done with it.
		const bool current = timer->m_Generation == generation && timer->m_Valid.load();
		if (current && timer->m_Interval > 0)
		{
			// Missed fires are skipped: the next one is the first grid point after the callout.
			timer->m_NextFire.store(
			    NextOnGrid(timer->m_NextFire.load(), timer->m_Interval, GetClockNanoseconds()));
			// The new entry takes over the fired entry's reference.
			PushEntry(timer);
			continue;
		}
		if (current)
		{
			// A timer without an interval fires once.
			timer->m_Valid.store(false);
			// A one-shot timer is invalidated and detached; DetachTimer queues the loop's
			// reference, and the next line queues the fired entry's.
			DetachTimer(timer, releases);
		}
		// Reached for a one-shot timer and for one no longer current; in both cases the fired
		// entry's reference is dropped.
		releases.push_back(timer);
	}
	if (!releases.empty())
	{
		// Released unlocked, since a last release may run a timer's release callback.
		lock.unlock();
		ReleaseAll(releases);
		lock.lock();
	}
}

// Looks at waiting and parked entries; a timer firing now is in neither.
bool CCFRunLoop::HasTimersInMode(int mode) const
{
	const uint32_t bit = 1u << mode;
	const auto inMode = [bit](const STimerEntry& entry) { return (entry.m_Timer->m_Modes & bit) != 0; };
	return std::any_of(m_Heap.begin(), m_Heap.end(), inMode) ||
	       std::any_of(m_Parked.begin(), m_Parked.end(), inMode);
}

// Only heap entries count; the result is the largest time when none of them is in the mode.
int64_t CCFRunLoop::GetNextFireInMode(int mode) const
{
	const uint32_t bit = 1u << mode;
	int64_t next = std::numeric_limits<int64_t>::max();
	for (const STimerEntry& entry : m_Heap)
	{
		if (entry.m_Fire < next && (entry.m_Timer->m_Modes & bit) != 0)
			next = entry.m_Fire;
	}
	return next;
}

// Returns at once when the time has come. A manual clock either jumps forward or sleeps until a
// wake-up, a clock change or a stop; the real clock sleeps until a wake-up, a stop or the time.
void CCFRunLoop::Wait(std::unique_lock<std::mutex>& lock, int64_t until)
{
	const int64_t now = GetClockNanoseconds();
	if (until <= now)
		return;
	// Wake-ups are counted rather than flagged: a wake before the sleep changes the count, so the
	// predicate sees it and the wake is not lost.
	const uint64_t wake = m_WakeGeneration;
	if (IsClockManual())
	{
		if (DoesClockAdvanceWhenIdle())
		{
			// Nothing to do before then: time jumps there.
			lock.unlock();
			AdvanceClockTo(until);
			lock.lock();
			return;
		}
		// A clock moved by another thread ends the sleep through its generation, and the loop
		// looks at its timers again.
		const uint64_t clock = GetClockGeneration();
		++m_Sleepers;
		m_Wake.wait(
		    lock, [&]
		    { return m_WakeGeneration != wake || GetClockGeneration() != clock || m_StopRequested.load(); });
		--m_Sleepers;
		return;
	}
	// At most an hour at a time: the loop looks at the clock again.
	const int64_t hour = 3600LL * 1000000000LL;
	++m_Sleepers;
	m_Wake.wait_for(lock, std::chrono::nanoseconds(std::min(until - now, hour)),
	                [&] { return m_WakeGeneration != wake || m_StopRequested.load(); });
	--m_Sleepers;
}

void CCFRunLoop::Stop()
{
	std::lock_guard<std::mutex> lock(m_Lock);
	// The flag stays set until a Run consumes it.
	m_StopRequested.store(true);
	++m_WakeGeneration;
	m_Wake.notify_all();
}

void CCFRunLoop::WakeUp()
{
	std::lock_guard<std::mutex> lock(m_Lock);
	++m_WakeGeneration;
	m_Wake.notify_all();
}

void CCFRunLoop::NotifyClockChanged()
{
	std::lock_guard<std::mutex> lock(m_Lock);
	// Leaves the wake generation alone, so only a manual-clock sleeper, whose predicate watches
	// the clock generation, stops waiting.
	m_Wake.notify_all();
}

// Ignored for an ended loop or an invalid timer. The first loop to claim the timer retains itself
// and the timer and pushes one entry; adding to the same loop again only adds mode bits, and a
// timer owned by another loop is left alone.
void CCFRunLoop::AddTimer(CCFRunLoopTimer* timer, uint32_t modes)
{
	std::unique_lock<std::mutex> lock(m_Lock);
	if (m_Ended || !timer->m_Valid.load())
		return;
	CCFRunLoop* owner = timer->m_Loop.load();
	if (owner == nullptr)
	{
		// Fails when another loop claimed the timer after the load.
		if (!timer->m_Loop.compare_exchange_strong(owner, this))
			return;
		CFRetain(this);
		CFRetain(timer);
		++m_AttachedTimers;
		++timer->m_Generation;
		PushEntry(timer);
	}
	else if (owner != this)
		return;
	timer->m_Modes |= modes;
	// Wakes the loop so that it works out its wait again with the new timer.
	++m_WakeGeneration;
	m_Wake.notify_all();
}

void CCFRunLoop::RemoveTimer(CCFRunLoopTimer* timer, uint32_t modes)
{
	std::unique_lock<std::mutex> lock(m_Lock);
	if (timer->m_Loop.load() != this)
		return;
	// The timer is detached only once no mode is left.
	timer->m_Modes &= ~modes;
	if (timer->m_Modes != 0)
		return;
	std::vector<CoreFoundation::CCFObject*> releases;
	DetachTimer(timer, releases);
	lock.unlock();
	ReleaseAll(releases);
}

bool CCFRunLoop::ContainsTimer(CCFRunLoopTimer* timer, uint32_t modes)
{
	std::lock_guard<std::mutex> lock(m_Lock);
	// Every given bit must be set, so for the common modes the timer must be in all three; a mask
	// of 0, from an unknown mode, is never contained.
	return timer->m_Loop.load() == this && modes != 0 && (timer->m_Modes & modes) == modes;
}

void CCFRunLoop::InvalidateTimer(CCFRunLoopTimer* timer)
{
	std::unique_lock<std::mutex> lock(m_Lock);
	// Marked invalid even when another loop owns the timer; only the owning loop detaches it.
	timer->m_Valid.store(false);
	if (timer->m_Loop.load() != this)
		return;
	std::vector<CoreFoundation::CCFObject*> releases;
	DetachTimer(timer, releases);
	lock.unlock();
	ReleaseAll(releases);
}

// Inline: both kinds of call are queued through it, functions many at a time.
template <class TFill> inline EPerformResult CCFRunLoop::Enqueue(const TFill& fill, bool wait)
{
	std::unique_lock<std::mutex> lock(m_Lock);
	if (m_Ended)
		return EPerformResult::Refused;
	// The waiter lives in this frame; the loop's thread or TearDown sets it under the lock, and
	// the caller returns only after m_Done is set.
	SWaiter waiter;
	SPerform& perform = m_Performs.Append();
	fill(perform);
	perform.m_Waiter = wait ? &waiter : nullptr;
	++m_WakeGeneration;
	// The notify is skipped when no thread waits on m_Wake.
	if (m_Sleepers != 0)
		m_Wake.notify_all();
	if (!wait)
		return EPerformResult::Queued;
	++m_Sleepers;
	m_Wake.wait(lock, [&waiter] { return waiter.m_Done; });
	--m_Sleepers;
	// Only RunPerforms sets m_Performed; TearDown sets m_Done alone, which reads as Dropped.
	return waiter.m_Performed ? EPerformResult::Performed : EPerformResult::Dropped;
}

bool CCFRunLoop::Perform(id target, SEL selector, id argument, bool wait)
{
	// Retained before queueing and released by Finish, whether the call is served or dropped; on
	// refusal they are released below.
	CFRetain(target);
	CFRetain(argument);
	const EPerformResult result = Enqueue(
	    [=](SPerform& perform)
	    {
		    perform.m_Target = target;
		    perform.m_Selector = selector;
		    perform.m_Argument = argument;
	    },
	    wait);
	if (result == EPerformResult::Refused)
	{
		CFRelease(target);
		CFRelease(argument);
	}
	return result == EPerformResult::Queued || result == EPerformResult::Performed;
}

EPerformResult CCFRunLoop::PerformFunction(TPerformFunction function, void* info, uint64_t tag, bool wait)
{
	return Enqueue(
	    [=](SPerform& perform)
	    {
		    perform.m_Function = function;
		    perform.m_Info = info;
		    perform.m_Tag = tag;
	    },
	    wait);
}

size_t CCFRunLoop::PeekFunctionCalls(TPerformFunction function, void* info, uint64_t tag, uint64_t* tags,
                                     size_t count)
{
	// Zero unless called from the very function call now served; then counts the leading m_Taken
	// entries with the same function and info and no waiter, writing their tags in order.
	if (!IsServing(function, info, tag))
		return 0;
	size_t found = 0;
	while (found < count && found < m_Taken.Size() && IsCallOf(m_Taken[found], function, info))
	{
		tags[found] = m_Taken[found].m_Tag;
		++found;
	}
	return found;
}

void CCFRunLoop::Finish(const SPerform& perform, bool served)
{
	// A function is called even when dropped (performed false, queue null) and has nothing
	// released; a message is sent only when served, while its target and argument are released
	// either way.
	if (perform.m_Function != nullptr)
	{
		perform.m_Function(perform.m_Info, perform.m_Tag, served, served ? this : nullptr);
		return;
	}
	if (served)
		msg<void>(perform.m_Target, perform.m_Selector, perform.m_Argument);
	CFRelease(perform.m_Target);
	CFRelease(perform.m_Argument);
}

// Under the lock: marks the loop ended and takes every call and timer entry. Outside it: drops the
// calls and releases the references. Last, under the lock again: lets waiting callers go.
void CCFRunLoop::TearDown()
{
	std::vector<SPerform> performs;
	std::vector<CoreFoundation::CCFObject*> releases;
	{
		std::lock_guard<std::mutex> lock(m_Lock);
		m_Ended = true;
		// Taken calls are older than queued ones; only this thread touches them.
		performs.assign(m_Taken.begin(), m_Taken.end());
		performs.insert(performs.end(), m_Performs.begin(), m_Performs.end());
		m_Taken.Clear();
		m_Performs.Clear();
		for (std::vector<STimerEntry>* entries : {&m_Heap, &m_Parked})
		{
			for (const STimerEntry& entry : *entries)
			{
				CCFRunLoopTimer* timer = entry.m_Timer;
				// Detached as in DetachTimer, for all entries at once; each entry queues the
				// loop's reference and the entry's.
				timer->m_Loop.store(nullptr);
				timer->m_Modes = 0;
				++timer->m_Generation;
				releases.push_back(this);
				releases.push_back(timer);
			}
			entries->clear();
			m_AttachedTimers = 0;
		}
	}
	// Dropped before their callers are let go: a caller that waited finds its call already gone.
	for (const SPerform& perform : performs)
		Finish(perform, false);
	ReleaseAll(releases);
	std::lock_guard<std::mutex> lock(m_Lock);
	// Marked done only after the drops, under the lock the callers sleep on.
	for (const SPerform& perform : performs)
	{
		if (perform.m_Waiter != nullptr)
			perform.m_Waiter->m_Done = true;
	}
	++m_WakeGeneration;
	m_Wake.notify_all();
}

bool CCFRunLoop::HasEnded()
{
	std::lock_guard<std::mutex> lock(m_Lock);
	return m_Ended;
}

long CCFRunLoop::GetPendingPerformCount()
{
	std::lock_guard<std::mutex> lock(m_Lock);
	return static_cast<long>(m_Performs.Size());
}

// A negative time-out counts as 0. An ended loop ends the wait, yet the result is true only when
// enough calls are queued.
bool CCFRunLoop::WaitForPendingPerforms(long count, int timeoutMilliseconds)
{
	std::unique_lock<std::mutex> lock(m_Lock);
	++m_Sleepers;
	const bool woken =
	    m_Wake.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMilliseconds, 0)),
	                    [&] { return static_cast<long>(m_Performs.Size()) >= count || m_Ended; });
	--m_Sleepers;
	return woken && static_cast<long>(m_Performs.Size()) >= count;
}

namespace
{
CoreFoundation::CCFConstantString s_DefaultModeName("DefaultMode");
CoreFoundation::CCFConstantString s_ModalPanelModeName("ModalPanelMode");
CoreFoundation::CCFConstantString s_EventTrackingModeName("EventTrackingMode");
CoreFoundation::CCFConstantString s_CommonModesName("CommonModes");

constexpr int kMaxModes = 32;

struct SModeNames
{
	std::mutex m_Lock;
	std::vector<std::string> m_Names;
};
} // namespace

// Built-in modes match first by handle, then by text; other names get indices from 3 in the order
// first seen. Example: the first new name gets 3 (size 1 + 2); with 29 names registered, size+3 is
// 32, so further names get -1.
int GetModeIndex(CFRunLoopMode mode)
{
	if (mode == nullptr)
		return -1;
	if (mode == kCFRunLoopDefaultMode)
		return 0;
	if (mode == kCFRunLoopModalPanelMode)
		return 1;
	if (mode == kCFRunLoopEventTrackingMode)
		return 2;
	if (mode == kCFRunLoopCommonModes)
		return -2;
	const char* text = CFStringGetUTF8(mode);
	if (std::strcmp(text, s_DefaultModeName.GetText().c_str()) == 0)
		return 0;
	if (std::strcmp(text, s_ModalPanelModeName.GetText().c_str()) == 0)
		return 1;
	if (std::strcmp(text, s_EventTrackingModeName.GetText().c_str()) == 0)
		return 2;
	if (std::strcmp(text, s_CommonModesName.GetText().c_str()) == 0)
		return -2;
	// Allocated once and never destroyed, so it stays usable during static destruction.
	static SModeNames* s_Names = new SModeNames();
	std::lock_guard<std::mutex> lock(s_Names->m_Lock);
	for (size_t i = 0; i < s_Names->m_Names.size(); ++i)
	{
		if (s_Names->m_Names[i] == text)
			return static_cast<int>(i) + 3;
	}
	if (static_cast<int>(s_Names->m_Names.size()) + 3 >= kMaxModes)
		return -1;
	s_Names->m_Names.push_back(text);
	return static_cast<int>(s_Names->m_Names.size()) + 2;
}

} // namespace Foundation
} // namespace StandIn

using StandIn::Foundation::AsRunLoop;
using StandIn::Foundation::AsTimer;
using StandIn::Foundation::GetModeIndex;

const CFRunLoopMode kCFRunLoopDefaultMode = &StandIn::Foundation::s_DefaultModeName;
const CFRunLoopMode kCFRunLoopModalPanelMode = &StandIn::Foundation::s_ModalPanelModeName;
const CFRunLoopMode kCFRunLoopEventTrackingMode = &StandIn::Foundation::s_EventTrackingModeName;
const CFRunLoopMode kCFRunLoopCommonModes = &StandIn::Foundation::s_CommonModesName;

namespace
{
// The mode bits of a mode given to a timer call; 0 for an unknown mode.
uint32_t ModeBits(CFRunLoopMode mode)
{
	// -2 gives the three common bits; -1 gives 0, which the timer functions take as no mode.
	const int index = GetModeIndex(mode);
	if (index == -2)
		return StandIn::Foundation::kCommonModes;
	return index >= 0 ? 1u << index : 0;
}
} // namespace

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
	// The clock's nanoseconds as seconds.
	return static_cast<double>(StandIn::Foundation::GetClockNanoseconds()) * 1e-9;
}

CFRunLoopRef CFRunLoopGetCurrent()
{
	StandIn::Foundation::CNSThread* thread = StandIn::Foundation::GetCurrentThread();
	return thread != nullptr ? thread->GetRunLoop() : nullptr;
}

CFRunLoopRef CFRunLoopGetMain()
{
	return StandIn::Foundation::GetMainThread()->GetRunLoop();
}

int32_t CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, bool returnAfterSourceHandled)
{
	const int index = GetModeIndex(mode);
	// Null, the common-modes pseudo-mode and a name left without an index all give negative
	// indices and finish without running.
	CFRunLoopRef runLoop = index >= 0 ? CFRunLoopGetCurrent() : nullptr;
	if (runLoop == nullptr)
		return kCFRunLoopRunFinished;
	return runLoop->Run(index, StandIn::Foundation::SecondsToNanoseconds(seconds), returnAfterSourceHandled);
}

void CFRunLoopStop(CFRunLoopRef runLoop)
{
	if (AsRunLoop(runLoop) != nullptr)
		runLoop->Stop();
}

void CFRunLoopWakeUp(CFRunLoopRef runLoop)
{
	if (AsRunLoop(runLoop) != nullptr)
		runLoop->WakeUp();
}

CFRunLoopTimerRef CFRunLoopTimerCreate(const void* /*allocator*/, CFAbsoluteTime fireDate,
                                       CFTimeInterval interval, uint32_t /*flags*/, long /*order*/,
                                       CFRunLoopTimerCallBack callout, const CFRunLoopTimerContext* context)
{
	if (callout == nullptr)
		return nullptr;
	// x == x is false only for NaN: a NaN date fires now and a NaN interval fires once, as does a
	// negative one, which is clamped to 0.
	const int64_t fire = fireDate == fireDate ? StandIn::Foundation::SecondsToNanoseconds(fireDate)
	                                          : StandIn::Foundation::GetClockNanoseconds();
	const int64_t period =
	    interval == interval ? std::max<int64_t>(StandIn::Foundation::SecondsToNanoseconds(interval), 0) : 0;
	return new StandIn::Foundation::CCFRunLoopTimer(fire, period, callout, context);
}

void CFRunLoopAddTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode)
{
	const uint32_t modes = ModeBits(mode);
	if (AsRunLoop(runLoop) != nullptr && AsTimer(timer) != nullptr && modes != 0)
		runLoop->AddTimer(timer, modes);
}

void CFRunLoopRemoveTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode)
{
	const uint32_t modes = ModeBits(mode);
	if (AsRunLoop(runLoop) != nullptr && AsTimer(timer) != nullptr && modes != 0)
		runLoop->RemoveTimer(timer, modes);
}

bool CFRunLoopContainsTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode)
{
	return AsRunLoop(runLoop) != nullptr && AsTimer(timer) != nullptr &&
	       runLoop->ContainsTimer(timer, ModeBits(mode));
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
{
	if (AsTimer(timer) == nullptr)
		return;
	// The run loop is kept by the timer while attached, and cannot go while the timer is asked.
	CFRunLoopRef runLoop = timer->m_Loop.load();
	// If another thread detaches the timer before InvalidateTimer, that call finds the loop no
	// longer owns it and only marks it invalid.
	if (runLoop != nullptr)
	{
		CFRetain(runLoop);
		runLoop->InvalidateTimer(timer);
		CFRelease(runLoop);
	}
	// Also set for a timer never attached, so AddTimer refuses it from now on.
	timer->m_Valid.store(false);
}

bool CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
{
	return AsTimer(timer) != nullptr && timer->m_Valid.load();
}

CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer)
{
	// Nanoseconds as seconds; 0 for a value that is not a timer.
	return AsTimer(timer) != nullptr ? static_cast<double>(timer->m_NextFire.load()) * 1e-9 : 0.0;
}

CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer)
{
	return AsTimer(timer) != nullptr ? static_cast<double>(timer->m_Interval) * 1e-9 : 0.0;
}
