/*
 * Checks that PurgeUnused of the process-wide resource cache keeps an image still held outside the
 * cache and drops one nobody else holds. Images are written as 1 by 1 PNG files in a temporary
 * folder and loaded through the graphic resources manager. Deleting the files afterwards shows
 * whether a later load came from the cache. Teardown purges with true before the base live-object
 * check, since the singleton outlives each test.
 */
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/ImageFileWriting.h"
#include "Support/TempFolder.h"

#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Graphics/IImage.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Graphics::ISharedImage;
using Pellix::GUI::CResourcesManager;

class ResourcesManager : public PellixTest::CGraphicsTest
{
protected:
	void TearDown() override
	{
		// The process-wide cache outlives the test: empty it before the live-object check.
		CResourcesManager::GetInstance().PurgeUnused(true);
		CGraphicsTest::TearDown();
	}

	PellixTest::CTempFolder m_Folder;
};

// A skin window purges after loading a skin: what its widgets still show stays shared, the rest goes.
TEST_F(ResourcesManager, PurgeUnusedKeepsImagesThatAreHeldElsewhere)
{
	CResourcesManager& resources = CResourcesManager::GetInstance();
	const std::string held = m_Folder.PathOf("held.png"), unused = m_Folder.PathOf("unused.png");
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(held, 1, 1, {1, 2, 3, 255}));
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(unused, 1, 1, {1, 2, 3, 255}));
	std::unique_ptr<ISharedImage> shown(
	    resources.GetGraphicResourcesManager().GetImage(held.c_str(), nullptr));
	ASSERT_NE(nullptr, shown);
	delete resources.GetGraphicResourcesManager().GetImage(unused.c_str(), nullptr);

	resources.PurgeUnused(false);
	// The count is 2: the test's pointer plus the cache's reference.
	EXPECT_EQ(2, shown->GetReferenceCount()) << "the cache keeps its reference";
	ASSERT_EQ(0, std::remove(held.c_str()));
	ASSERT_EQ(0, std::remove(unused.c_str()));
	std::unique_ptr<ISharedImage> again(
	    resources.GetGraphicResourcesManager().GetImage(held.c_str(), nullptr));
	ASSERT_NE(nullptr, again);
	EXPECT_EQ(shown->GetNativeImage(), again->GetNativeImage());
	// The unused image was purged and its file is gone, so loading it fails.
	EXPECT_EQ(nullptr, resources.GetGraphicResourcesManager().GetImage(unused.c_str(), nullptr));

	resources.PurgeUnused(true);
	EXPECT_EQ(2, again->GetReferenceCount());
}

} // namespace
