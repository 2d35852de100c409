// What tests need of Foundation beyond the platform's own calls: the clock seam, and a look at the
// calls queued on a run loop. The clock is process-wide; a test that switches it switches it back.
#pragma once

#include "StandIn/Foundation/CFRunLoop.h"

namespace StandIn
{
namespace Foundation
{
namespace Testing
{

namespace Clock
{
// From now on time stands still at the absolute time given until it is advanced. With
// advanceWhenIdle, a run loop that has nothing to do before some time moves the clock there at once
// (a run of 1 s in a mode without timers returns at once, 1 s later); without it the run loop waits
// for another thread to advance the clock, queue a call or stop it.
void UseManual(double seconds = 1000.0, bool advanceWhenIdle = true);
// Back to the system's clock.
void UseSystem();
// Moves the manual clock forward and wakes every run loop.
void Advance(double seconds);
double Now();
} // namespace Clock

// Calls queued on the run loop and not yet performed.
long GetPendingPerformCount(CFRunLoopRef runLoop);
// Blocks until at least count calls are queued on the run loop (true), or until it has ended or the
// time-out passed (false).
bool WaitForPendingPerforms(CFRunLoopRef runLoop, long count, int timeoutMilliseconds);

} // namespace Testing
} // namespace Foundation
} // namespace StandIn
