// A stopwatch on the monotonic clock: timers measure their periods with it, animations and histories
// their elapsed time.
#pragma once

#include "Pellix/System/CMonotonicClock.h"

#include <cstdint>

namespace Pellix
{
namespace System
{

// Ticks are nanoseconds. Not locked: one thread at a time.
class CPreciseCPUWatch
{
public:
	// A null clock means the system's monotonic clock; the clock must outlive the watch.
	explicit CPreciseCPUWatch(const IMonotonicClock* clock = nullptr);
	virtual ~CPreciseCPUWatch() = default;

	// Running, counting from now.
	void Start();
	// Keeps the elapsed time up to now.
	void Stop();
	// Stopped with nothing elapsed.
	void Zero();
	bool IsRunning() const { return m_Running; }

	// Now - start while running, stop - start otherwise.
	std::uint64_t GetElapsedTicks() const;
	// Truncated to whole milliseconds.
	int GetElapsedMilliseconds() const;
	std::uint64_t GetNowTicks() const;

	static std::uint64_t MillisecondsToTicks(int milliseconds);
	// Truncated; rounded up when a wait must not end before the time has passed.
	static int TicksToMilliseconds(std::uint64_t ticks);
	static int TicksToMillisecondsRoundedUp(std::uint64_t ticks);

private:
	std::uint64_t m_Start = 0;
	std::uint64_t m_Stop = 0;
	bool m_Running = false;
	const IMonotonicClock* m_Clock;
};

} // namespace System
} // namespace Pellix
