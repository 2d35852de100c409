// The autorelease pool of the platform's object runtime, which Linux code does not need: a counted
// no-op, so tests can check that every pool created is released on every path.
#pragma once

namespace StandIn
{
namespace Foundation
{

class CAutoreleasePool;

// A new pool; release it with ReleaseAutoreleasePool (null is ignored).
CAutoreleasePool* CreateAutoreleasePool();
void ReleaseAutoreleasePool(CAutoreleasePool* pool);

// Pools created and not yet released: in the whole process (this module) and on the calling thread.
long GetLiveAutoreleasePoolCount();
long GetThreadLiveAutoreleasePoolCount();
// Pools ever created in this module.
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
