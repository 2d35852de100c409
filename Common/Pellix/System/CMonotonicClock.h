// The time source of the stopwatches: the system's monotonic clock, replaceable by a manual clock in
// tests of code that measures time.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace System
{

class IMonotonicClock
{
public:
	// Nanoseconds from an arbitrary fixed origin; never decreases.
	virtual std::uint64_t GetNanoseconds() const = 0;
	virtual ~IMonotonicClock() = default;
};

class CMonotonicClock : public virtual IMonotonicClock
{
public:
	std::uint64_t GetNanoseconds() const override;

	// The process-wide instance; it keeps no state.
	static CMonotonicClock& GetInstance();
};

} // namespace System
} // namespace Pellix
