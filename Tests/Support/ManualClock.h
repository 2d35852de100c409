// A monotonic clock that stands still until the test advances it: stopwatches built on it measure
// exactly the time the test says has passed.
#pragma once

#include "Pellix/System/CMonotonicClock.h"

#include <atomic>
#include <cstdint>

namespace PellixTest
{
class CManualClock : public virtual Pellix::System::IMonotonicClock
{
public:
	// Starts away from 0 so that code subtracting stamps is not helped by a zero origin.
	explicit CManualClock(std::uint64_t startNanoseconds = 1000000000ULL) : m_Now(startNanoseconds) {}

	std::uint64_t GetNanoseconds() const override { return m_Now.load(); }

	void Advance(int milliseconds)
	{
		AdvanceNanoseconds(static_cast<std::uint64_t>(milliseconds) * 1000000ULL);
	}
	void AdvanceNanoseconds(std::uint64_t nanoseconds) { m_Now += nanoseconds; }
	// Never moves backwards: an earlier time is ignored.
	void SetNanoseconds(std::uint64_t nanoseconds)
	{
		std::uint64_t now = m_Now.load();
		while (nanoseconds > now && !m_Now.compare_exchange_weak(now, nanoseconds))
		{
		}
	}

private:
	std::atomic<std::uint64_t> m_Now;
};
} // namespace PellixTest
