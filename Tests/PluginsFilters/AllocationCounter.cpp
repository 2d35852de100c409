#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> g_Allocations{0};
}

void* operator new(std::size_t size)
{
	g_Allocations.fetch_add(1, std::memory_order_relaxed);
	if (void* memory = std::malloc(size != 0 ? size : 1))
		return memory;
	throw std::bad_alloc();
}

// Whatever the plain delete frees must come from malloc, the nothrow form's included (the font
// stand-in allocates that way).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	g_Allocations.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(size != 0 ? size : 1);
}

void operator delete(void* memory) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
	std::free(memory);
}

namespace PellixTest
{

long GetAllocationCount()
{
	return g_Allocations.load(std::memory_order_relaxed);
}

} // namespace PellixTest
