// The run loops' clock held by the test for its lifetime: time stands at 1000 s and moves only when the
// test advances it or, with advanceWhenIdle, when a run loop has nothing to do before a later time
// (a run of 1 s then returns at once, 1 s later). Without it a run loop waits for another thread.
#pragma once

#include "StandIn/Foundation/Testing.h"

#include <cmath>

namespace PellixTest
{
class CManualRunLoopClock
{
public:
	static constexpr double kStart = 1000.0;

	explicit CManualRunLoopClock(bool advanceWhenIdle = true)
	{
		StandIn::Foundation::Testing::Clock::UseManual(kStart, advanceWhenIdle);
	}
	~CManualRunLoopClock() { StandIn::Foundation::Testing::Clock::UseSystem(); }
	CManualRunLoopClock(const CManualRunLoopClock&) = delete;
	CManualRunLoopClock& operator=(const CManualRunLoopClock&) = delete;

	void Advance(double seconds) { StandIn::Foundation::Testing::Clock::Advance(seconds); }
	// Whole milliseconds since the test took the clock.
	static long Elapsed()
	{
		return std::lround((StandIn::Foundation::Testing::Clock::Now() - kStart) * 1000.0);
	}
};
} // namespace PellixTest
