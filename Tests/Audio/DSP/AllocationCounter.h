// Counts heap allocations made through operator new, so tests can show that a render path
// allocates nothing once it is warmed up. The DSP test executable replaces the global operator new.
#pragma once

namespace PellixTest
{

// Allocations through operator new since the program started.
long GetAllocationCount();
// Bytes asked of operator new since the program started (frees are not subtracted).
long long GetAllocatedBytes();

// The number of allocations made while running action.
template <class Action> long CountAllocations(Action action)
{
	const long before = GetAllocationCount();
	action();
	return GetAllocationCount() - before;
}

// The bytes allocated while running action: bounds what one operation can cost.
template <class Action> long long CountAllocatedBytes(Action action)
{
	const long long before = GetAllocatedBytes();
	action();
	return GetAllocatedBytes() - before;
}

} // namespace PellixTest
