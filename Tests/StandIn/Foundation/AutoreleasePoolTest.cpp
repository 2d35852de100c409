#include "StandIn/Foundation/AutoreleasePool.h"

#include "StandIn/CoreFoundation/CFString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace StandIn::Foundation;

TEST(AutoreleasePool, PoolsAreCountedUntilReleasedPerProcessAndPerThread)
{
	// Baselines, because other tests in the process may already have created pools.
	const long live = GetLiveAutoreleasePoolCount();
	const long created = GetCreatedAutoreleasePoolCount();
	CAutoreleasePool* outer = CreateAutoreleasePool();
	{
		CAutoreleasePoolScope inner;
		// The outer pool and the scope's pool both belong to this thread.
		EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 2);
		// A different thread sees none of this thread's pools.
		std::thread other([] { EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0); });
		other.join();
	}
	EXPECT_EQ(GetLiveAutoreleasePoolCount(), live + 1);
	ReleaseAutoreleasePool(outer);
	// Releasing null changes no count.
	ReleaseAutoreleasePool(nullptr);
	EXPECT_EQ(GetLiveAutoreleasePoolCount(), live);
	EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0);
	EXPECT_EQ(GetCreatedAutoreleasePoolCount(), created + 2);
}

// A value that logs its end.
class CLoggedValue : public StandIn::CoreFoundation::CCFObject
{
public:
	// The log is held by reference and must outlive the value. The optional second value is
	// autoreleased when this one ends.
	CLoggedValue(std::vector<std::string>& log, std::string name, CLoggedValue* autoreleaseOnEnd = nullptr)
	    : CCFObject(static_cast<StandIn::CoreFoundation::ECFKind>(149)), m_Log(log), m_Name(std::move(name)),
	      m_AutoreleaseOnEnd(autoreleaseOnEnd)
	{
	}

protected:
	// Protected, so code outside the class hierarchy cannot delete it directly.
	~CLoggedValue() override
	{
		m_Log.push_back(m_Name);
		// Autoreleasing while a pool drains lands in the draining pool.
		if (m_AutoreleaseOnEnd != nullptr)
			Autorelease(m_AutoreleaseOnEnd);
	}

private:
	std::vector<std::string>& m_Log;
	std::string m_Name;
	CLoggedValue* m_AutoreleaseOnEnd;
};

TEST(AutoreleasePool, AReleasedPoolReleasesItsObjectsNewestFirstWithThePoolsInsideIt)
{
	std::vector<std::string> log;
	CAutoreleasePool* outer = CreateAutoreleasePool();
	Autorelease(new CLoggedValue(log, "a"));
	CAutoreleasePool* inner = CreateAutoreleasePool();
	// b carries late, which b's destructor autoreleases while a pool is draining.
	Autorelease(new CLoggedValue(log, "b", new CLoggedValue(log, "late")));
	CAutoreleasePool* innermost = CreateAutoreleasePool();
	Autorelease(new CLoggedValue(log, "c"));
	ReleaseAutoreleasePool(innermost);
	EXPECT_EQ(log, (std::vector<std::string>{"c"}));
	// A retained object outlives the pool by its own reference.
	CLoggedValue* kept = new CLoggedValue(log, "kept");
	// kept now has two references, and the pool will drop only one of them.
	Autorelease(CFRetain(kept));
	// Releasing outer first drains inner, newest first. kept loses the pool's reference without
	// ending. b logs and autoreleases late into the draining pool, which ends it next. Then
	// outer's own a ends.
	ReleaseAutoreleasePool(outer);
	EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "late", "a"}));
	EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0);
	// inner went with outer, so releasing it again changes nothing.
	ReleaseAutoreleasePool(inner);
	EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0) << "a pool released with its outer pool is gone";
	CFRelease(kept);
	EXPECT_EQ(log.back(), "kept");
}

TEST(AutoreleasePool, DeepNestingNeedsNoRecordPerPoolAndStillDrains)
{
	std::vector<std::string> log;
	std::vector<CAutoreleasePool*> pools;
	for (int i = 0; i < 100; ++i)
	{
		pools.push_back(CreateAutoreleasePool());
		Autorelease(new CLoggedValue(log, std::to_string(i)));
	}
	EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 100);
	for (int i = 99; i >= 50; --i)
		ReleaseAutoreleasePool(pools[i]);
	EXPECT_EQ(log.size(), 50u);
	// pools[0] takes the 49 pools nested inside it along with its own value: 50 more entries.
	ReleaseAutoreleasePool(pools[0]);
	EXPECT_EQ(log.size(), 100u);
	EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0);
}

TEST(AutoreleasePool, WhatAThreadAutoreleasesWithoutAPoolGoesWhenTheThreadEnds)
{
	std::vector<std::string> log;
	std::thread worker(
	    [&log]
	    {
		    Autorelease(new CLoggedValue(log, "orphan"));
		    // The value has not ended inside the thread body.
		    EXPECT_TRUE(log.empty());
	    });
	worker.join();
	// By the time join returns, the value has ended, and join makes the thread's write to the log
	// visible here.
	EXPECT_EQ(log, std::vector<std::string>{"orphan"});
}

} // namespace
