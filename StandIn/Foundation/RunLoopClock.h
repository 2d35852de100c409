// The time of the run loops and their timers: the system's clock, or a manual clock that tests move.
// Time is kept in whole nanoseconds since the reference date, so that a timer's grid and the clock
// meet exactly; CFAbsoluteTimeGetCurrent gives it in seconds.
#pragma once

#include <cstdint>

namespace StandIn
{
namespace Foundation
{

class CCFRunLoop;

int64_t GetClockNanoseconds();
bool IsClockManual();
// With the manual clock: whether a run loop with nothing to do before a time moves the clock there
// at once instead of waiting for another thread to move it.
bool DoesClockAdvanceWhenIdle();
// Moves the manual clock forward to the time (never back) and wakes every run loop; the system
// clock is not moved.
void AdvanceClockTo(int64_t nanoseconds);
// Changes each time the manual clock moves or the clock is switched.
uint64_t GetClockGeneration();
void SetManualClock(int64_t nanoseconds, bool advanceWhenIdle);
void SetSystemClock();

// Run loops that a clock change must wake.
void AddClockListener(CCFRunLoop* runLoop);
void RemoveClockListener(CCFRunLoop* runLoop);

// Seconds to whole nanoseconds, saturating; NaN gives 0.
int64_t SecondsToNanoseconds(double seconds);
// Saturating a + b.
int64_t AddNanoseconds(int64_t a, int64_t b);

} // namespace Foundation
} // namespace StandIn
