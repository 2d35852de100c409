/*
 * Thin wrappers that let tests drive the process clock in seconds and inspect the calls queued on
 * a run loop; a null run loop gives 0 or false.
 */
#include "StandIn/Foundation/Testing.h"

#include "StandIn/Foundation/RunLoopClock.h"

namespace StandIn
{
namespace Foundation
{
namespace Testing
{

namespace Clock
{
void UseManual(double seconds, bool advanceWhenIdle)
{
	SetManualClock(SecondsToNanoseconds(seconds), advanceWhenIdle);
}

void UseSystem()
{
	SetSystemClock();
}

void Advance(double seconds)
{
	// With the system clock in use, AdvanceClockTo returns without moving or waking anything.
	AdvanceClockTo(AddNanoseconds(GetClockNanoseconds(), SecondsToNanoseconds(seconds)));
}

double Now()
{
	return CFAbsoluteTimeGetCurrent();
}
} // namespace Clock

long GetPendingPerformCount(CFRunLoopRef runLoop)
{
	return runLoop != nullptr ? runLoop->GetPendingPerformCount() : 0;
}

bool WaitForPendingPerforms(CFRunLoopRef runLoop, long count, int timeoutMilliseconds)
{
	return runLoop != nullptr && runLoop->WaitForPendingPerforms(count, timeoutMilliseconds);
}

} // namespace Testing
} // namespace Foundation
} // namespace StandIn
