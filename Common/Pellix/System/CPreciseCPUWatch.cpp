/*
 * Measures elapsed nanoseconds on an injected clock, or on the shared monotonic clock when none is
 * given, and converts between ticks and whole milliseconds. While running, the elapsed time reads
 * the clock live; once stopped, it uses the stored stop value.
 */
#include "Pellix/System/CPreciseCPUWatch.h"

#include <climits>

namespace Pellix
{
namespace System
{

namespace
{
const std::uint64_t kTicksPerMillisecond = 1000000ULL;

int ClampToInt(std::uint64_t milliseconds)
{
	// Counts beyond INT_MAX saturate instead of wrapping to negative values.
	return milliseconds > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
}
} // namespace

CPreciseCPUWatch::CPreciseCPUWatch(const IMonotonicClock* clock)
    : m_Clock(clock != nullptr ? clock : &CMonotonicClock::GetInstance())
{
}

std::uint64_t CPreciseCPUWatch::GetNowTicks() const
{
	return m_Clock->GetNanoseconds();
}

void CPreciseCPUWatch::Start()
{
	m_Start = GetNowTicks();
	m_Running = true;
}

void CPreciseCPUWatch::Stop()
{
	if (!m_Running)
		return;
	m_Stop = GetNowTicks();
	m_Running = false;
}

void CPreciseCPUWatch::Zero()
{
	m_Start = m_Stop = GetNowTicks();
	m_Running = false;
}

std::uint64_t CPreciseCPUWatch::GetElapsedTicks() const
{
	const std::uint64_t end = m_Running ? GetNowTicks() : m_Stop;
	// An end not after the start gives 0 instead of a wrapped unsigned difference; after Zero both
	// values are equal.
	return end > m_Start ? end - m_Start : 0;
}

int CPreciseCPUWatch::GetElapsedMilliseconds() const
{
	return TicksToMilliseconds(GetElapsedTicks());
}

std::uint64_t CPreciseCPUWatch::MillisecondsToTicks(int milliseconds)
{
	// Zero or negative input gives 0 ticks; 5 ms gives 5,000,000.
	return milliseconds > 0 ? static_cast<std::uint64_t>(milliseconds) * kTicksPerMillisecond : 0;
}

int CPreciseCPUWatch::TicksToMilliseconds(std::uint64_t ticks)
{
	return ClampToInt(ticks / kTicksPerMillisecond);
}

int CPreciseCPUWatch::TicksToMillisecondsRoundedUp(std::uint64_t ticks)
{
	// Example: 1 tick gives 1 ms, 1,000,000 gives 1, 1,000,001 gives 2.
	return ClampToInt((ticks + kTicksPerMillisecond - 1) / kTicksPerMillisecond);
}

} // namespace System
} // namespace Pellix
