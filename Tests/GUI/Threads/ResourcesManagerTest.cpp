// The process-wide resources manager, asked for first by two threads at once. This executable must not
// ask for it anywhere else before this test.

#include "Pellix/GUI/CResourcesManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace PellixTest
{
namespace
{

using Pellix::GUI::CResourcesManager;

TEST(ResourcesManager, TwoThreadsAskingFirstGetTheSameInstance)
{
	std::atomic<bool> go(false);
	CResourcesManager* seen[2] = {nullptr, nullptr};
	auto ask = [&go](CResourcesManager** out) {
		while (!go.load())
			std::this_thread::yield();
		*out = &CResourcesManager::GetInstance();
	};
	std::thread first(ask, &seen[0]);
	std::thread second(ask, &seen[1]);
	go.store(true);
	first.join();
	second.join();
	ASSERT_NE(nullptr, seen[0]);
	EXPECT_EQ(seen[0], seen[1]);
	EXPECT_EQ(seen[0], &CResourcesManager::GetInstance());
}

} // namespace
} // namespace PellixTest
