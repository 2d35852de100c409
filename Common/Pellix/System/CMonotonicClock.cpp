/*
 * Reads the system's monotonic clock as a single nanosecond count, and offers one shared instance.
 */
#include "Pellix/System/CMonotonicClock.h"

#include <ctime>

namespace Pellix
{
namespace System
{

std::uint64_t CMonotonicClock::GetNanoseconds() const
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	// For example, tv_sec 2 and tv_nsec 500 give 2000000500.
	return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

CMonotonicClock& CMonotonicClock::GetInstance()
{
	static CMonotonicClock instance;
	return instance;
}

} // namespace System
} // namespace Pellix
