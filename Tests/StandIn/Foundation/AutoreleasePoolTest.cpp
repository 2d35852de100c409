#include "StandIn/Foundation/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace StandIn::Foundation;

TEST(AutoreleasePool, PoolsAreCountedUntilReleasedPerProcessAndPerThread)
{
	const long live = GetLiveAutoreleasePoolCount();
	const long created = GetCreatedAutoreleasePoolCount();
	CAutoreleasePool* outer = CreateAutoreleasePool();
	{
		CAutoreleasePoolScope inner;
		EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 2);
		std::thread other([] { EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0); });
		other.join();
	}
	EXPECT_EQ(GetLiveAutoreleasePoolCount(), live + 1);
	ReleaseAutoreleasePool(outer);
	ReleaseAutoreleasePool(nullptr);
	EXPECT_EQ(GetLiveAutoreleasePoolCount(), live);
	EXPECT_EQ(GetThreadLiveAutoreleasePoolCount(), 0);
	EXPECT_EQ(GetCreatedAutoreleasePoolCount(), created + 2);
}

} // namespace
