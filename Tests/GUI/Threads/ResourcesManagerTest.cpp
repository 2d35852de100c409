// The process-wide resources manager, asked for first by two threads at once (this executable must not
// ask for it anywhere else before that test), and its image cache asked for one file by two threads.

#include "Graphics/ImageFileWriting.h"
#include "Support/TempFolder.h"

#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Graphics/IImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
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

// The file is loaded once and both threads share it; the objects handed out are only touched again
// after the threads are joined.
TEST(ResourcesManager, TwoThreadsAskingForOneFileShareOneImage)
{
	CTempFolder folder;
	const std::string path = folder.PathOf("shared.png");
	ASSERT_TRUE(WriteRGBAPNG(path, 2, 2, std::vector<uint8_t>(16, 128)));
	CResourcesManager& resources = CResourcesManager::GetInstance();
	std::atomic<bool> go(false);
	Pellix::Graphics::ISharedImage* seen[2] = {nullptr, nullptr};
	auto ask = [&](Pellix::Graphics::ISharedImage** out) {
		while (!go.load())
			std::this_thread::yield();
		*out = resources.GetGraphicResourcesManager().GetImage(path.c_str(), nullptr);
	};
	std::thread first(ask, &seen[0]);
	std::thread second(ask, &seen[1]);
	go.store(true);
	first.join();
	second.join();
	std::unique_ptr<Pellix::Graphics::ISharedImage> a(seen[0]), b(seen[1]);
	ASSERT_TRUE(a && b);
	EXPECT_EQ(a->GetNativeImage(), b->GetNativeImage());
	EXPECT_EQ(3, a->GetReferenceCount());
	resources.PurgeUnused(true);
}

} // namespace
} // namespace PellixTest
