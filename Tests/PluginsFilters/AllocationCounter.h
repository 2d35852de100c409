// Counts heap allocations made through operator new, so tests can show that a render path
// allocates nothing once it is warmed up. The product test executable replaces the global operator new.
#pragma once

namespace PellixTest
{

// Allocations through operator new since the program started.
long GetAllocationCount();

// The number of allocations made while running action.
template <class Action> long CountAllocations(Action action)
{
	const long before = GetAllocationCount();
	action();
	return GetAllocationCount() - before;
}

} // namespace PellixTest
