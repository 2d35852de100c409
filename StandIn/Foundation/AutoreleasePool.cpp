#include "StandIn/Foundation/AutoreleasePool.h"

#include "StandIn/Foundation/ThreadState.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace StandIn
{
namespace Foundation
{

namespace
{
std::atomic<long> s_Live{0};
std::atomic<long> s_Created{0};
// Handed out while a thread ends, when its pools are gone: it collects nothing.
CAutoreleasePool s_LatePool;
} // namespace

CAutoreleasePool* CreateAutoreleasePool()
{
	s_Live.fetch_add(1);
	s_Created.fetch_add(1);
	SThreadState* state = GetThreadState();
	if (state == nullptr)
		return &s_LatePool;
	const long depth = ++state->m_PoolDepth;
	if (depth > SThreadState::kTrackedPools)
		return &state->m_Overflow;
	CAutoreleasePool* pool = &state->m_Pools[depth - 1];
	pool->m_Mark = state->m_Autoreleased.size();
	return pool;
}

void ReleaseAutoreleasePool(CAutoreleasePool* pool)
{
	if (pool == nullptr)
		return;
	SThreadState* state = GetThreadState();
	if (pool == &s_LatePool || state == nullptr)
	{
		s_Live.fetch_sub(1);
		return;
	}
	if (pool == &state->m_Overflow && state->m_PoolDepth > SThreadState::kTrackedPools)
	{
		--state->m_PoolDepth;
		s_Live.fetch_sub(1);
		return;
	}
	const uintptr_t first = reinterpret_cast<uintptr_t>(state->m_Pools);
	const uintptr_t at = reinterpret_cast<uintptr_t>(pool);
	const long index = at >= first ? static_cast<long>((at - first) / sizeof(CAutoreleasePool)) : -1;
	if (index < 0 || index >= SThreadState::kTrackedPools || index >= state->m_PoolDepth ||
	    &state->m_Pools[index] != pool)
	{
		std::fprintf(stderr, "ReleaseAutoreleasePool: %p is not a live pool of this thread; ignored\n",
		             static_cast<void*>(pool));
		return;
	}
	// The pools made inside this one go with it.
	s_Live.fetch_sub(state->m_PoolDepth - index);
	state->m_PoolDepth = index;
	state->Drain(pool->m_Mark);
}

CFTypeHandle Autorelease(CFTypeHandle value)
{
	if (value == nullptr)
		return nullptr;
	// A thread that is ending keeps what it is handed: it has no pool left to put it in.
	if (SThreadState* state = GetThreadState())
		state->m_Autoreleased.push_back(value);
	return value;
}

long GetLiveAutoreleasePoolCount()
{
	return s_Live.load();
}

long GetThreadLiveAutoreleasePoolCount()
{
	const SThreadState* state = GetThreadState();
	return state != nullptr ? state->m_PoolDepth : 0;
}

long GetCreatedAutoreleasePoolCount()
{
	return s_Created.load();
}

} // namespace Foundation
} // namespace StandIn
