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
// Every pool is this one object: creating a pool happens on every host call, the render thread's
// included, so it must not allocate.
CAutoreleasePool s_Pool;
std::atomic<long> s_Live{0};
std::atomic<long> s_Created{0};
thread_local long t_Live = 0;
} // namespace

CAutoreleasePool* CreateAutoreleasePool()
{
	s_Live.fetch_add(1);
	s_Created.fetch_add(1);
	++t_Live;
	return &s_Pool;
}

void ReleaseAutoreleasePool(CAutoreleasePool* pool)
{
	if (pool == nullptr)
		return;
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
