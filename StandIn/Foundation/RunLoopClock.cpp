/*
 * Keeps the process-wide time that run loops and timers read, as nanoseconds since the reference
 * date, from either the system clock or a manual value held in atomics. Switching clocks or moving
 * the manual time bumps a generation counter and calls NotifyClockChanged on every registered run
 * loop while the listener lock is held.
 */
#include "StandIn/Foundation/RunLoopClock.h"

#include "StandIn/Foundation/CFRunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace StandIn
{
namespace Foundation
{

namespace
{
// Seconds from the Unix epoch to the reference date of absolute times (1 January 2001).
constexpr int64_t kReferenceDateSeconds = 978307200;

// Written only by SetManualClock and SetSystemClock; while true, GetClockNanoseconds returns
// s_ManualNow.
std::atomic<bool> s_Manual{false};
std::atomic<bool> s_AdvanceWhenIdle{true};
std::atomic<int64_t> s_ManualNow{0};
std::atomic<uint64_t> s_Generation{0};

struct SListeners
{
	std::mutex m_Lock;
	std::vector<CCFRunLoop*> m_RunLoops;
};

// Never destroyed: run loops of threads may end after the exit-time destructors ran.
SListeners& Listeners()
{
	static SListeners* listeners = new SListeners();
	return *listeners;
}

int64_t SystemNanoseconds()
{
	using namespace std::chrono;
	// The wall clock fixes the origin once; the steady clock moves time on, so that timers never see
	// it jump.
	static const int64_t s_Offset =
	    duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() -
	    duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() -
	    kReferenceDateSeconds * 1000000000LL;
	return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() + s_Offset;
}

void WakeEveryRunLoop()
{
	// The counter is bumped before notifying, so a run loop reading GetClockGeneration from
	// NotifyClockChanged already sees the change; NotifyClockChanged must not add or remove
	// listeners, because the non-recursive mutex is held.
	s_Generation.fetch_add(1);
	SListeners& listeners = Listeners();
	std::lock_guard<std::mutex> lock(listeners.m_Lock);
	for (CCFRunLoop* runLoop : listeners.m_RunLoops)
		runLoop->NotifyClockChanged();
}
} // namespace

int64_t GetClockNanoseconds()
{
	return s_Manual.load() ? s_ManualNow.load() : SystemNanoseconds();
}

bool IsClockManual()
{
	return s_Manual.load();
}

bool DoesClockAdvanceWhenIdle()
{
	return s_AdvanceWhenIdle.load();
}

void AdvanceClockTo(int64_t nanoseconds)
{
	if (!s_Manual.load())
		return;
	int64_t now = s_ManualNow.load();
	// On failure compare_exchange_weak reloads now, so the loop ends once the store succeeds or
	// another thread has already moved the clock to or past the target; time never goes back, yet
	// run loops are woken either way.
	while (nanoseconds > now && !s_ManualNow.compare_exchange_weak(now, nanoseconds))
	{
	}
	WakeEveryRunLoop();
}

uint64_t GetClockGeneration()
{
	return s_Generation.load();
}

void SetManualClock(int64_t nanoseconds, bool advanceWhenIdle)
{
	// The time and the idle setting are stored before the switch, so a reader that sees s_Manual
	// true also reads the new time.
	s_ManualNow.store(nanoseconds);
	s_AdvanceWhenIdle.store(advanceWhenIdle);
	s_Manual.store(true);
	WakeEveryRunLoop();
}

void SetSystemClock()
{
	s_Manual.store(false);
	WakeEveryRunLoop();
}

void AddClockListener(CCFRunLoop* runLoop)
{
	SListeners& listeners = Listeners();
	std::lock_guard<std::mutex> lock(listeners.m_Lock);
	listeners.m_RunLoops.push_back(runLoop);
}

void RemoveClockListener(CCFRunLoop* runLoop)
{
	SListeners& listeners = Listeners();
	std::lock_guard<std::mutex> lock(listeners.m_Lock);
	// Erases every copy of the pointer, since adding one twice stores it twice.
	listeners.m_RunLoops.erase(std::remove(listeners.m_RunLoops.begin(), listeners.m_RunLoops.end(), runLoop),
	                           listeners.m_RunLoops.end());
}

int64_t SecondsToNanoseconds(double seconds)
{
	if (std::isnan(seconds))
		return 0;
	const double nanoseconds = std::round(seconds * 1e9);
	// 9.2e18 lies just below the int64 limit, so the cast cannot overflow; 1.5 s gives 1500000000,
	// and infinity saturates.
	if (nanoseconds >= 9.2e18)
		return std::numeric_limits<int64_t>::max();
	if (nanoseconds <= -9.2e18)
		return std::numeric_limits<int64_t>::min();
	return static_cast<int64_t>(nanoseconds);
}

int64_t AddNanoseconds(int64_t a, int64_t b)
{
	int64_t sum = 0;
	if (__builtin_add_overflow(a, b, &sum))
		return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
	return sum;
}

} // namespace Foundation
} // namespace StandIn
