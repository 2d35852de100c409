/*
 * Tests CGraphicResourcesManager, a cache that decodes image files by path once and hands out
 * reference-counted shares of what it made: plain images, 8-bit alpha masks, grey bitmaps and
 * images masked by a second file. Each cached object keeps one reference of its own, so one
 * caller's share shows a count of 2 and two callers' shares show 3. A path that failed to load is
 * remembered and not tried again. Purge(false) drops only what no caller still holds and keeps the
 * failures, while Purge(true) also forgets the failures. The tests write one-row PNG files into a
 * temporary folder and read the results back through 32-bit or 8-bit bitmaps.
 */
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/ImageFileWriting.h"
#include "Support/TempFolder.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CGraphicResourcesManager.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ImageOperations.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Pellix::Graphics;
using Pellix::Core::C2DPoint;

namespace
{

using ImagePtr = std::unique_ptr<ISharedImage>;
using BitmapPtr = std::unique_ptr<ISharedBitmap>;

// Every test writes its files into its own folder and checks at the end that the cache (destroyed
// before the folder and the live-object check) released every native object it made.
class GraphicResourcesManager : public PellixTest::CGraphicsTest
{
protected:
	// width × 1 pixels, R G B A each.
	std::string Write(const std::string& name, uint32_t width, const std::vector<uint8_t>& rgba)
	{
		const std::string path = m_Folder.PathOf(name);
		// The helper uses EXPECT_TRUE because ASSERT_* works only in functions returning void;
		// rgba must hold width × 4 bytes.
		EXPECT_TRUE(PellixTest::WriteRGBAPNG(path, width, 1, rgba));
		return path;
	}
	std::string WriteOpaque(const std::string& name, uint32_t width = 1)
	{
		// width × 4 bytes of 255 make an opaque white row.
		return Write(name, width, std::vector<uint8_t>(width * 4, 255));
	}
	// Transparent, then opaque white.
	std::string WriteHalfTransparent(const std::string& name)
	{
		return Write(name, 2, {0, 0, 0, 0, 255, 255, 255, 255});
	}

	PellixTest::CTempFolder m_Folder;
	std::unique_ptr<CGraphicResourcesManager> m_Cache{new CGraphicResourcesManager};

	void TearDown() override
	{
		// TearDown runs before the members are destroyed, so the cache is reset here, letting the
		// base TearDown's check see its native objects released.
		m_Cache.reset();
		CGraphicsTest::TearDown();
	}
};

// The first row's words of a 32-bit drawing of the image.
std::vector<uint32_t> FirstRow(const IImage& image)
{
	CDIBBitmap bitmap(image.GetSize(), 32);
	// Clearing first makes fully transparent pixels read as 0.
	bitmap.Clear();
	DrawImageIntoBitmap(image, bitmap, C2DPoint(0, 0));
	const uint32_t* bits = static_cast<const uint32_t*>(bitmap.GetConstBits());
	return std::vector<uint32_t>(bits, bits + image.GetSize().x);
}

std::vector<int> FirstGreyRow(const IBitmap& bitmap)
{
	// Meant for 8-bit bitmaps: one byte per pixel, widened to int for comparison.
	const uint8_t* bits = static_cast<const uint8_t*>(bitmap.GetConstBits());
	return std::vector<int>(bits, bits + bitmap.GetSize().x);
}

TEST_F(GraphicResourcesManager, AFileIsDecodedOnceAndSharedByEveryCaller)
{
	const std::string path = WriteHalfTransparent("a.png");
	bool alpha = false;
	ImagePtr first(m_Cache->GetImage(path.c_str(), &alpha));
	ASSERT_NE(nullptr, first);
	// The file has a transparent pixel, so the flag comes back set.
	EXPECT_TRUE(alpha);
	// Gone from the disk, still in the cache.
	ASSERT_EQ(0, std::remove(path.c_str()));
	alpha = false;
	ImagePtr second(m_Cache->GetImage(path.c_str(), &alpha));
	ASSERT_NE(nullptr, second);
	EXPECT_TRUE(alpha);
	EXPECT_EQ(first->GetNativeImage(), second->GetNativeImage());
	// The three references are the cache's own and the two callers'.
	EXPECT_EQ(3, second->GetReferenceCount());
	first.reset();
	EXPECT_EQ(2, second->GetReferenceCount());
}

TEST_F(GraphicResourcesManager, AFailedFileIsNotTriedAgainUntilEverythingIsPurged)
{
	const std::string path = m_Folder.PathOf("late.png");
	bool alpha = true;
	EXPECT_EQ(nullptr, m_Cache->GetImage(path.c_str(), &alpha));
	// A missing file gives null and clears the flag.
	EXPECT_FALSE(alpha);
	WriteOpaque("late.png");
	alpha = true;
	// The file exists now, but the earlier failure is remembered.
	EXPECT_EQ(nullptr, m_Cache->GetImage(path.c_str(), &alpha));
	EXPECT_FALSE(alpha);
	m_Cache->Purge(false);
	EXPECT_EQ(nullptr, m_Cache->GetImage(path.c_str(), nullptr));
	m_Cache->Purge(true);
	ImagePtr image(m_Cache->GetImage(path.c_str(), &alpha));
	EXPECT_NE(nullptr, image);
	// After the full purge the file is decoded, and the flag is false because it is opaque.
	EXPECT_FALSE(alpha);
}

TEST_F(GraphicResourcesManager, NullAndEmptyPathsGiveNothing)
{
	for (const char* path : {static_cast<const char*>(nullptr), ""})
	{
		SCOPED_TRACE(path == nullptr ? "null" : "empty");
		bool alpha = true;
		EXPECT_EQ(nullptr, m_Cache->GetImage(path, &alpha));
		EXPECT_FALSE(alpha);
		// The masked form leaves the flag alone for a missing image path.
		alpha = true;
		EXPECT_EQ(nullptr, m_Cache->GetMaskedImage(path, "mask.png", &alpha));
		EXPECT_TRUE(alpha);
		EXPECT_EQ(nullptr, m_Cache->GetAlphaMask(path));
		EXPECT_EQ(nullptr, m_Cache->GetBitmap(path));
	}
}

// A partial purge drops what only the cache holds, keeps what a widget still shows and keeps the
// failures; the file removed from the disk tells whether the cache still had it.
TEST_F(GraphicResourcesManager, PartialPurgeKeepsHeldObjectsAndFailures)
{
	const std::string held = WriteHalfTransparent("held.png");
	const std::string dropped = WriteHalfTransparent("dropped.png");
	const std::string failed = m_Folder.PathOf("failed.png");
	ImagePtr heldImage(m_Cache->GetImage(held.c_str(), nullptr));
	BitmapPtr heldMask(m_Cache->GetAlphaMask(held.c_str()));
	ASSERT_NE(nullptr, heldMask);
	// These three are temporaries released at the end of each statement, so afterwards only the
	// cache holds what was made for dropped.png.
	ImagePtr(m_Cache->GetImage(dropped.c_str(), nullptr));
	BitmapPtr(m_Cache->GetAlphaMask(dropped.c_str()));
	BitmapPtr(m_Cache->GetBitmap(dropped.c_str()));
	EXPECT_EQ(nullptr, m_Cache->GetImage(failed.c_str(), nullptr));

	m_Cache->Purge(false);
	// Removing the files after the purge means anything still returned must come from the cache.
	// Writing failed.png shows that the failure survived the purge.
	ASSERT_EQ(0, std::remove(held.c_str()));
	ASSERT_EQ(0, std::remove(dropped.c_str()));
	WriteOpaque("failed.png");

	ImagePtr again(m_Cache->GetImage(held.c_str(), nullptr));
	ASSERT_NE(nullptr, again);
	EXPECT_EQ(heldImage->GetNativeImage(), again->GetNativeImage());
	BitmapPtr maskAgain(m_Cache->GetAlphaMask(held.c_str()));
	ASSERT_NE(nullptr, maskAgain);
	EXPECT_EQ(heldMask->GetConstBits(), maskAgain->GetConstBits());
	EXPECT_EQ(nullptr, m_Cache->GetImage(dropped.c_str(), nullptr));
	EXPECT_EQ(nullptr, m_Cache->GetAlphaMask(dropped.c_str()));
	EXPECT_EQ(nullptr, m_Cache->GetBitmap(dropped.c_str()));
	EXPECT_EQ(nullptr, m_Cache->GetImage(failed.c_str(), nullptr));
}

TEST_F(GraphicResourcesManager, AlphaMaskIsTheImagesAlphaAndOnlyForImagesWithAlpha)
{
	const std::string opaque = WriteOpaque("opaque.png", 2);
	const std::string half = WriteHalfTransparent("half.png");
	EXPECT_EQ(nullptr, m_Cache->GetAlphaMask(opaque.c_str()));
	// Nothing was kept for the opaque file, and its image is still the cache's.
	ImagePtr opaqueImage(m_Cache->GetImage(opaque.c_str(), nullptr));
	EXPECT_EQ(2, opaqueImage->GetReferenceCount());

	BitmapPtr mask(m_Cache->GetAlphaMask(half.c_str()));
	ASSERT_NE(nullptr, mask);
	EXPECT_EQ(8, mask->GetBitsPerPixel());
	EXPECT_EQ(C2DPoint(2, 1), mask->GetSize());
	// The mask holds each pixel's alpha: 0 for the transparent pixel and 255 for the opaque white
	// one.
	EXPECT_EQ((std::vector<int>{0, 255}), FirstGreyRow(*mask));
	BitmapPtr again(m_Cache->GetAlphaMask(half.c_str()));
	EXPECT_EQ(mask->GetConstBits(), again->GetConstBits());
	EXPECT_EQ(3, again->GetReferenceCount());
}

TEST_F(GraphicResourcesManager, BitmapIsAGreyRenderingOfTheFile)
{
	// Opaque black, opaque white and transparent black give greys 0, 255 and 0, so a transparent
	// pixel reads as black.
	const std::string path = Write("mouse.png", 3, {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0});
	BitmapPtr bitmap(m_Cache->GetBitmap(path.c_str()));
	ASSERT_NE(nullptr, bitmap);
	EXPECT_EQ(8, bitmap->GetBitsPerPixel());
	EXPECT_EQ((std::vector<int>{0, 255, 0}), FirstGreyRow(*bitmap));
	BitmapPtr again(m_Cache->GetBitmap(path.c_str()));
	EXPECT_EQ(bitmap->GetConstBits(), again->GetConstBits());
	EXPECT_EQ(nullptr, m_Cache->GetBitmap(m_Folder.PathOf("missing.png").c_str()));
}

TEST_F(GraphicResourcesManager, MaskedImageTakesTheMasksGreyAsAlpha)
{
	const std::string image = Write("image.png", 2, {255, 0, 0, 255, 0, 0, 255, 255});
	const std::string mask = Write("mask.png", 2, {0, 0, 0, 255, 255, 255, 255, 255});
	bool alpha = false;
	ImagePtr masked(m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	ASSERT_NE(nullptr, masked);
	EXPECT_TRUE(alpha);
	// The black mask gives red an alpha of 0, so that pixel stays 0 in the cleared bitmap. The
	// white mask keeps blue opaque, which reads as 0xFF0000FF.
	EXPECT_EQ((std::vector<uint32_t>{0x00000000u, 0xFF0000FFu}), FirstRow(*masked));
	alpha = false;
	ImagePtr again(m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	EXPECT_TRUE(alpha);
	EXPECT_EQ(masked->GetNativeImage(), again->GetNativeImage());
	EXPECT_EQ(3, again->GetReferenceCount());

	// Without a mask path the plain image, as GetImage gives it.
	ImagePtr plain(m_Cache->GetImage(image.c_str(), nullptr));
	for (const char* none : {static_cast<const char*>(nullptr), ""})
	{
		alpha = true;
		// A null or empty mask path gives the plain image and the flag false, as for this opaque
		// image alone.
		ImagePtr same(m_Cache->GetMaskedImage(image.c_str(), none, &alpha));
		ASSERT_NE(nullptr, same);
		EXPECT_FALSE(alpha);
		EXPECT_EQ(plain->GetNativeImage(), same->GetNativeImage());
	}
}

TEST_F(GraphicResourcesManager, MissingMaskGivesThePlainImageUntilTheMaskFileAppears)
{
	const std::string image = WriteOpaque("image.png", 2);
	const std::string mask = m_Folder.PathOf("mask.png");
	ImagePtr plain(m_Cache->GetImage(image.c_str(), nullptr));
	bool alpha = true;
	// A mask file that does not exist gives the plain image rather than null. Unlike a missing
	// image it is not remembered, so the same call succeeds once the file is written.
	ImagePtr unmasked(m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	ASSERT_NE(nullptr, unmasked);
	EXPECT_FALSE(alpha);
	EXPECT_EQ(plain->GetNativeImage(), unmasked->GetNativeImage());

	Write("mask.png", 2, {0, 0, 0, 255, 255, 255, 255, 255});
	ImagePtr masked(m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	ASSERT_NE(nullptr, masked);
	EXPECT_TRUE(alpha);
	// The opaque white image under a black-then-white mask reads as transparent, then opaque
	// white.
	EXPECT_EQ((std::vector<uint32_t>{0x00000000u, 0xFFFFFFFFu}), FirstRow(*masked));
	// The mask file is now an ordinary cached image.
	ImagePtr maskImage(m_Cache->GetImage(mask.c_str(), &alpha));
	EXPECT_NE(nullptr, maskImage);
}

TEST_F(GraphicResourcesManager, FailedImageIsRememberedForThePairToo)
{
	const std::string image = m_Folder.PathOf("image.png");
	const std::string mask = WriteOpaque("mask.png");
	bool alpha = true;
	// The image file is missing, so the pair fails and the flag is cleared.
	EXPECT_EQ(nullptr, m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	EXPECT_FALSE(alpha);
	WriteOpaque("image.png");
	EXPECT_EQ(nullptr, m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	m_Cache->Purge(true);
	ImagePtr masked(m_Cache->GetMaskedImage(image.c_str(), mask.c_str(), &alpha));
	EXPECT_NE(nullptr, masked);
	// The flag is set even though the all-white mask leaves every pixel opaque.
	EXPECT_TRUE(alpha);
}

// Files whose names look like the cache's derived objects are files like any other, whichever is
// asked for first.
TEST_F(GraphicResourcesManager, FileNamesNeverMeetTheKeysOfMasksOrMaskedImages)
{
	const std::string a = WriteHalfTransparent("a.png");
	const std::string alphaLookalike = WriteOpaque("a.png:alpha", 3);
	const std::string b = WriteOpaque("b.png", 2);
	// The image path, "<+>" and the mask path: a file some folders down.
	const std::string pairLookalike = a + "<+>" + b;
	// The lookalike's parent folders are made before the PNG is written into them.
	std::filesystem::create_directories(std::filesystem::path(pairLookalike).parent_path());
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(pairLookalike, 5, 1, std::vector<uint8_t>(20, 255)));
	for (bool derivedFirst : {true, false})
	{
		SCOPED_TRACE(derivedFirst ? "derived object first" : "file first");
		// Each order starts from an empty cache, so neither pass finds what the other made.
		m_Cache->Purge(true);
		BitmapPtr mask, lookalikeBitmap;
		ImagePtr masked, lookalikeImage;
		if (derivedFirst)
		{
			mask.reset(m_Cache->GetAlphaMask(a.c_str()));
			masked.reset(m_Cache->GetMaskedImage(a.c_str(), b.c_str(), nullptr));
		}
		lookalikeBitmap.reset(m_Cache->GetBitmap(alphaLookalike.c_str()));
		lookalikeImage.reset(m_Cache->GetImage(pairLookalike.c_str(), nullptr));
		if (!derivedFirst)
		{
			mask.reset(m_Cache->GetAlphaMask(a.c_str()));
			masked.reset(m_Cache->GetMaskedImage(a.c_str(), b.c_str(), nullptr));
		}
		ASSERT_TRUE(mask && masked && lookalikeBitmap && lookalikeImage);
		// The widths tell the objects apart: 2 for a.png's mask and for the masked a.png, 3 for
		// the alpha lookalike and 5 for the pair lookalike.
		EXPECT_EQ(C2DPoint(2, 1), mask->GetSize());
		EXPECT_EQ(C2DPoint(2, 1), masked->GetSize());
		EXPECT_EQ(C2DPoint(3, 1), lookalikeBitmap->GetSize());
		EXPECT_EQ(C2DPoint(5, 1), lookalikeImage->GetSize());
	}
}

} // namespace
