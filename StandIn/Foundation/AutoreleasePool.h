// Autorelease pools: a pool collects the objects autoreleased on its thread while it is the innermost
// one, and releases them when it is released. Pools nest per thread; releasing a pool also releases the
// pools made inside it. Making a pool does not allocate, except the first time on a thread (the host's
// render thread makes one per call).
// Pools are counted, so tests can check that every pool made is released on every path.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

namespace StandIn
{
namespace Foundation
{

class CAutoreleasePool;

// A new pool; release it with ReleaseAutoreleasePool on the same thread (null is ignored; a pool that
// is not a live pool of the calling thread is refused with a message).
CAutoreleasePool* CreateAutoreleasePool();
void ReleaseAutoreleasePool(CAutoreleasePool* pool);

// Hands one reference of the value to the calling thread's innermost pool and returns the value.
// Without a pool the value is released when the thread ends.
CFTypeHandle Autorelease(CFTypeHandle value);

// Pools created and not yet released: in the whole process and on the calling thread.
long GetLiveAutoreleasePoolCount();
long GetThreadLiveAutoreleasePoolCount();
// Pools ever created in the process.
long GetCreatedAutoreleasePoolCount();

// Creates a pool for the lifetime of a scope.
class CAutoreleasePoolScope
{
public:
	CAutoreleasePoolScope() : m_Pool(CreateAutoreleasePool()) {}
	CAutoreleasePoolScope(const CAutoreleasePoolScope&) = delete;
	CAutoreleasePoolScope& operator=(const CAutoreleasePoolScope&) = delete;
	~CAutoreleasePoolScope() { ReleaseAutoreleasePool(m_Pool); }

private:
	CAutoreleasePool* m_Pool;
};

} // namespace Foundation
} // namespace StandIn
