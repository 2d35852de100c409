#include "StandIn/Foundation/AutoreleasePool.h"

#include <atomic>

namespace StandIn
{
namespace Foundation
{

// Nothing is ever autoreleased on this platform; the object only makes a pool's lifetime visible.
class CAutoreleasePool
{
};

namespace
{
std::atomic<long> s_Live{0};
std::atomic<long> s_Created{0};
thread_local long t_Live = 0;
} // namespace

CAutoreleasePool* CreateAutoreleasePool()
{
	auto* pool = new CAutoreleasePool();
	s_Live.fetch_add(1);
	s_Created.fetch_add(1);
	++t_Live;
	return pool;
}

void ReleaseAutoreleasePool(CAutoreleasePool* pool)
{
	if (pool == nullptr)
		return;
	delete pool;
	s_Live.fetch_sub(1);
	--t_Live;
}

long GetLiveAutoreleasePoolCount()
{
	return s_Live.load();
}

long GetThreadLiveAutoreleasePoolCount()
{
	return t_Live;
}

long GetCreatedAutoreleasePoolCount()
{
	return s_Created.load();
}

} // namespace Foundation
} // namespace StandIn
