// Counts heap allocations in a benchmark program: every benchmark binary replaces the global
// operator new with a counting one, so that each timed loop can show it allocates nothing.
#pragma once

namespace PellixBench
{
// Allocations through operator new since the program started.
long long GetAllocationCount();
} // namespace PellixBench
