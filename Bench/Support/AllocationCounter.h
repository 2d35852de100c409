// Counts heap allocations in a benchmark program: every benchmark binary replaces the global
// operator new with a counting one, so that each timed loop can show it allocates nothing.
#pragma once

#include <benchmark/benchmark.h>

namespace PellixBench
{
// Allocations through operator new since the program started.
long long GetAllocationCount();

// The counter "allocs/iter": allocations since the count before the timed loop, per iteration.
inline void CountAllocations(benchmark::State& state, long long before)
{
	state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(GetAllocationCount() - before) /
	                                                   static_cast<double>(state.iterations()));
}
} // namespace PellixBench
