/*
 * Replaces the global operator new and delete so that each allocation through new adds one to a
 * shared atomic counter before taking its block from malloc, and each delete form hands the block
 * back to free. GetAllocationCount reads the counter; the header's CountAllocations subtracts an
 * earlier reading.
 */
#include "Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long long> g_Allocations{0};
} // namespace

namespace PellixBench
{
long long GetAllocationCount()
{
	return g_Allocations.load(std::memory_order_relaxed);
}
} // namespace PellixBench

void* operator new(std::size_t size)
{
	g_Allocations.fetch_add(1, std::memory_order_relaxed);
	// A zero size asks malloc for one byte, since malloc(0) may return null and would then throw
	// here.
	if (void* block = std::malloc(size != 0 ? size : 1))
		return block;
	throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
	// Array forms forward to the single forms, so each array allocation is counted once.
	return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	g_Allocations.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
	return ::operator new(size, tag);
}
// These pair with the replacements above, which take their blocks from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
	std::free(block);
}
void operator delete[](void* block) noexcept
{
	std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
	std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
	std::free(block);
}
#pragma GCC diagnostic pop
