// What Foundation keeps per thread, in one record so that the order in which it goes at the thread's
// end is fixed: first the thread's run loop (whose dropped calls may still autorelease), then the
// autoreleased objects, then the thread's NSThread.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <cstddef>
#include <vector>

namespace StandIn
{
namespace Foundation
{

class CNSThread;

class CAutoreleasePool
{
public:
	// How many objects were autoreleased on the thread when the pool was made.
	size_t m_Mark = 0;
};

struct SThreadState
{
	// Pools nested deeper than this share one record and drain with the pool that encloses them, so
	// that making a pool never allocates.
	static constexpr long kTrackedPools = 64;

	SThreadState() = default;
	SThreadState(const SThreadState&) = delete;
	SThreadState& operator=(const SThreadState&) = delete;
	~SThreadState();

	// Releases the objects autoreleased after the mark, newest first (also those autoreleased while
	// it drains).
	void Drain(size_t mark);

	std::vector<CoreFoundation::CCFObject*> m_Autoreleased;
	CAutoreleasePool m_Pools[kTrackedPools];
	CAutoreleasePool m_Overflow;
	long m_PoolDepth = 0;
	CNSThread* m_Thread = nullptr;
};

// The calling thread's record, made on first use; null once the thread's record has gone.
SThreadState* GetThreadState();

} // namespace Foundation
} // namespace StandIn
