#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> g_Allocations{0};
std::atomic<long long> g_AllocatedBytes{0};

void* Allocate(std::size_t size) noexcept
{
	g_Allocations.fetch_add(1, std::memory_order_relaxed);
	g_AllocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
	return std::malloc(size != 0 ? size : 1);
}
} // namespace

// Every form is replaced, so that array and nothrow allocations are counted too and no block is
// freed by an allocator other than the one that made it (the sanitizers bring their own).
void* operator new(std::size_t size)
{
	if (void* memory = Allocate(size))
		return memory;
	throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
	return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return Allocate(size);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
	std::free(memory);
}
#pragma GCC diagnostic pop

namespace PellixTest
{

long GetAllocationCount()
{
	return g_Allocations.load(std::memory_order_relaxed);
}

long long GetAllocatedBytes()
{
	return g_AllocatedBytes.load(std::memory_order_relaxed);
}

} // namespace PellixTest
