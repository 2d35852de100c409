/*
 * Tests for how the image catalogs hold shared images and masks in numbered slots. Reference
 * counts show what each slot owns, and the cases also cover empty or invalid slots, hit testing
 * against the image rectangle or mask, and resizing a dynamic catalog. Further tests check the
 * clipping of DrawImagePart and the bitmap operations that combine colour with a grey mask or pull
 * out alpha. Both test names share the one fixture.
 */
#include "Graphics/ImageTestSupport.h"

#include "Pellix/Graphics/CImageCatalog.h"
#include "Pellix/Graphics/ImageDrawing.h"
#include "Pellix/Graphics/ImageOperations.h"

#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CDIBBitmap;
using Pellix::Graphics::CDynamicImageCatalog;
using Pellix::Graphics::CImageCatalog;
using Pellix::Graphics::CSharedImage;
using Pellix::Graphics::IImage;
using Pellix::Graphics::ISharedBitmap;
using Pellix::Graphics::ISharedImage;
using PellixTest::CLoggingSurface;
using PellixTest::MakeGreyMask;
using PellixTest::MakeImage;
using PellixTest::MakeOpaqueImage;

using ImageCatalog = PellixTest::CImageObjectsTest;
using ImageOperations = PellixTest::CImageObjectsTest;

TEST_F(ImageCatalog, InvalidIndexesAndEmptySlotsAreTransparentEmptyAndNeverHit)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(10, 10));
	CImageCatalog catalog(2);
	catalog.SetNormalImage(0, *image, nullptr);
	catalog.SetNormalImage(2, *image, nullptr);
	catalog.SetAlphaImage(-1, *image, nullptr, 7);
	// Count 2 is the test's own reference plus slot 0's. Index 2 of a two-slot catalog and index
	// -1 take nothing.
	EXPECT_EQ(image->GetReferenceCount(), 2) << "only the valid slot took a reference";
	for (int index : {-1, 1, 2})
	{
		SCOPED_TRACE(index);
		EXPECT_EQ(catalog.GetImageSize(index), C2DPoint(0, 0));
		EXPECT_TRUE(catalog.IsImageTransparent(index));
		EXPECT_FALSE(catalog.HitTest(index, C2DPoint(1, 1), C2DPoint(0, 0), 0.2f));
		CLoggingSurface surface;
		catalog.DrawImage(index, surface, C2DRectangle(0, 0, 10, 10), C2DPoint(0, 0));
		EXPECT_EQ(surface.Take(), "");
	}
	EXPECT_EQ(catalog.GetImageSize(0), C2DPoint(10, 10));
	EXPECT_FALSE(catalog.IsImageTransparent(0));
	catalog.SetAlphaImage(0, *image, nullptr, 7);
	EXPECT_TRUE(catalog.IsImageTransparent(0));
	// Replacing slot 0's normal element with an alpha one releases the old clone and takes a new
	// one, so the count is unchanged.
	EXPECT_EQ(image->GetReferenceCount(), 2) << "the replaced element let go of its clone";
}

TEST_F(ImageCatalog, AdoptedReferencesAreKeptAsTheSlotsOwnAndReleasedOnAnInvalidIndex)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(10, 10));
	// Grey 0 for x below 5 and 255 from there on, so with threshold 0.2 the mask hits only from
	// column 5.
	std::unique_ptr<CDIBBitmap> mask(MakeGreyMask(10, 10, [](int x, int) { return x < 5 ? 0 : 255; }));
	CImageCatalog catalog(2);
	catalog.AdoptAlphaImage(0, std::unique_ptr<ISharedImage>(image->Clone()),
	                        std::unique_ptr<ISharedBitmap>(static_cast<const ISharedBitmap&>(*mask).Clone()), 7);
	catalog.AdoptNormalImage(1, std::unique_ptr<ISharedImage>(image->Clone()), nullptr);
	// 3 is the test's reference plus the two clones handed over; adopting takes the passed
	// reference instead of cloning again.
	EXPECT_EQ(image->GetReferenceCount(), 3) << "no clone beside the adopted references";
	EXPECT_EQ(mask->GetReferenceCount(), 2);
	EXPECT_TRUE(catalog.IsImageTransparent(0));
	EXPECT_FALSE(catalog.IsImageTransparent(1));
	EXPECT_FALSE(catalog.HitTest(0, C2DPoint(4, 4), C2DPoint(0, 0), 0.2f)) << "the adopted mask";
	EXPECT_TRUE(catalog.HitTest(0, C2DPoint(5, 4), C2DPoint(0, 0), 0.2f));
	catalog.AdoptAlphaImage(2, std::unique_ptr<ISharedImage>(image->Clone()),
	                        std::unique_ptr<ISharedBitmap>(static_cast<const ISharedBitmap&>(*mask).Clone()), 7);
	catalog.AdoptNormalImage(-1, std::unique_ptr<ISharedImage>(image->Clone()), nullptr);
	catalog.AdoptNormalImage(1, nullptr, nullptr);
	// The clones passed with an invalid index are destroyed by their unique_ptr. A null image
	// leaves slot 1 as it was, as the size check below shows.
	EXPECT_EQ(image->GetReferenceCount(), 3) << "invalid indexes and a missing image install nothing";
	EXPECT_EQ(mask->GetReferenceCount(), 2);
	EXPECT_EQ(catalog.GetImageSize(1), C2DPoint(10, 10));
	catalog.AdoptNormalImage(0, std::unique_ptr<ISharedImage>(image->Clone()), nullptr);
	// Slot 0 now holds no mask, so its mask reference is gone; the image count stays because the
	// adopted clone replaced the old one.
	EXPECT_EQ(mask->GetReferenceCount(), 1) << "the replaced element let go of its mask";
	EXPECT_EQ(image->GetReferenceCount(), 3);
}

TEST_F(ImageCatalog, HitTestsTheImageRectangleOrTheMaskAboveTheThreshold)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(10, 10));
	// Grey 50 left of x = 4, 51 from there on; the mask covers only 6 × 6 of the image.
	std::unique_ptr<CDIBBitmap> mask(MakeGreyMask(6, 6, [](int x, int) { return x < 4 ? 50 : 51; }));
	CImageCatalog catalog(2);
	catalog.SetNormalImage(0, *image, nullptr);
	catalog.SetNormalImage(1, *image, mask.get());
	mask.reset();

	struct
	{
		int index;
		C2DPoint point;
		bool hit;
	} cases[] = {
	    {0, {9, 9}, true}, {0, {10, 0}, false}, {0, {0, 10}, false}, {0, {-1, 0}, false}, {1, {3, 0}, false},
	    {1, {4, 0}, true}, {1, {5, 5}, true},   {1, {6, 0}, false},  {1, {9, 9}, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.index << " (" << c.point.x << "," << c.point.y << ")");
		EXPECT_EQ(catalog.HitTest(c.index, c.point, C2DPoint(0, 0), 0.2f), c.hit);
	}
	// The point is taken relative to the origin: (109, 59) minus (100, 50) is (9, 9), the image's
	// last pixel.
	EXPECT_TRUE(catalog.HitTest(0, C2DPoint(109, 59), C2DPoint(100, 50), 0.2f));
	// INT32_MIN minus INT32_MAX would overflow an int; the test expects a miss rather than a
	// wrapped hit.
	EXPECT_FALSE(catalog.HitTest(0, C2DPoint(INT32_MIN, 0), C2DPoint(INT32_MAX, 0), 0.2f))
	    << "no wrap-around";
}

TEST_F(ImageCatalog, SetCountDeletesTheDroppedElementsAndAddsEmptySlots)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(4, 4));
	CDynamicImageCatalog catalog(5);
	for (int i = 0; i < 5; ++i)
		catalog.SetNormalImage(i, *image, nullptr);
	// Six references: the test's and one for each of the five slots. Cutting the count to 2 drops
	// three of them.
	EXPECT_EQ(image->GetReferenceCount(), 6);
	catalog.SetCount(2);
	EXPECT_EQ(image->GetReferenceCount(), 3);
	catalog.SetCount(5);
	EXPECT_EQ(catalog.GetCount(), 5);
	for (int i = 2; i < 5; ++i)
		EXPECT_EQ(catalog.GetImageSize(i), C2DPoint(0, 0)) << i;
	EXPECT_EQ(catalog.GetImageSize(1), C2DPoint(4, 4));
	// A negative count empties the catalog and releases the last slot reference.
	catalog.SetCount(-3);
	EXPECT_EQ(catalog.GetCount(), 0);
	EXPECT_EQ(image->GetReferenceCount(), 1);
	// Counts come from skins: bounded.
	catalog.SetCount(INT32_MAX);
	EXPECT_EQ(catalog.GetCount(), CImageCatalog::kMaxCount);
}

TEST_F(ImageCatalog, SameImageMeansTheSameNativeImageInTwoFilledSlots)
{
	std::unique_ptr<CSharedImage> first(MakeOpaqueImage(4, 4)), second(MakeOpaqueImage(4, 4));
	std::unique_ptr<ISharedImage> firstAgain(first->Clone());
	CImageCatalog catalog(4);
	catalog.SetNormalImage(0, *first, nullptr);
	catalog.SetAlphaImage(1, *firstAgain, nullptr, 128);
	catalog.SetNormalImage(2, *second, nullptr);
	// The two slots hold the same native image through a clone, even though one is alpha-blended.
	EXPECT_TRUE(catalog.IsSameImage(0, 1));
	EXPECT_FALSE(catalog.IsSameImage(0, 2));
	// An empty slot is not the same image as itself.
	EXPECT_FALSE(catalog.IsSameImage(3, 3));
	EXPECT_FALSE(catalog.IsSameImage(0, 4));
	// Four references: first, firstAgain, and slots 0 and 1.
	EXPECT_EQ(first->GetReferenceCount(), 4);
}

TEST_F(ImageCatalog, PartsReachingPastTheImageAreDrawnWhereTheWholeSourceWouldPutThem)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(10, 10));
	CLoggingSurface surface;
	Pellix::Graphics::DrawImagePart(*image, surface, C2DRectangle(-3, -2, 8, 8), C2DPoint(20, 30));
	Pellix::Graphics::DrawImagePart(*image, surface, C2DRectangle(2, 3, 4, 4), C2DPoint(20, 30));
	Pellix::Graphics::DrawImagePartWithAlpha(*image, surface, C2DRectangle(8, -1, 5, 5), C2DPoint(0, 0), 9);
	Pellix::Graphics::DrawImagePart(*image, surface, C2DRectangle(10, 0, 5, 5), C2DPoint(0, 0));
	// The log lists source x, y, width and height, then destination x and y, then any alpha. (-3,
	// -2, 8, 8) is cut to source (0, 0, 5, 6), and its destination moves by 3 and 2 to (23, 32).
	// (8, -1, 5, 5) keeps columns 8 to 9 and rows 0 to 3 at destination (0, 1). A part starting at
	// x = 10 lies wholly past the image and logs nothing.
	EXPECT_EQ(surface.Take(), "DrawImage 0 0 5 6 23 32\n"
	                          "DrawImage 2 3 4 4 20 30\n"
	                          "DrawImageWithAlpha 8 0 2 4 0 1 9");
}

TEST_F(ImageOperations, CombineBitmapWithMaskTakesTheGreyAsPremultipliedAlpha)
{
	struct
	{
		uint8_t grey;
		uint32_t expected;
	} cases[] = {{128, 0x80193264u}, {255, 0xFF3264C8u}, {0, 0u}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(int(c.grey));
		// (B, G, R) = (200, 100, 50) with an alpha of its own, which is ignored.
		CDIBBitmap color(C2DPoint(3, 2), 32), mask(C2DPoint(3, 2), 32);
		for (int i = 0; i < 6; ++i)
		{
			static_cast<uint32_t*>(color.GetBits())[i] = 0x103264C8u;
			// Copies the grey into all three colour bytes under full alpha.
			static_cast<uint32_t*>(mask.GetBits())[i] = 0xFF000000u | c.grey * 0x010101u;
		}
		std::unique_ptr<CDIBBitmap> combined(Pellix::Graphics::CombineBitmapWithMask(color, mask));
		ASSERT_TRUE(combined);
		EXPECT_EQ(combined->GetSize(), C2DPoint(3, 2));
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(static_cast<const uint32_t*>(combined->GetConstBits())[i], c.expected) << i;
	}
}

TEST_F(ImageOperations, CombineBitmapWithMaskRefusesOtherDepthsAndTreatsPixelsBeyondTheMaskAsBlack)
{
	CDIBBitmap color(C2DPoint(4, 3), 32), small(C2DPoint(2, 2), 32), grey(C2DPoint(4, 3), 8);
	for (int i = 0; i < 12; ++i)
		static_cast<uint32_t*>(color.GetBits())[i] = 0xFFFFFFFFu;
	for (int i = 0; i < 4; ++i)
		static_cast<uint32_t*>(small.GetBits())[i] = 0xFFFFFFFFu;
	// Any 8-bit operand, colour or mask, gives no result.
	EXPECT_EQ(Pellix::Graphics::CombineBitmapWithMask(color, grey), nullptr);
	EXPECT_EQ(Pellix::Graphics::CombineBitmapWithMask(grey, color), nullptr);
	std::unique_ptr<CDIBBitmap> combined(Pellix::Graphics::CombineBitmapWithMask(color, small));
	ASSERT_TRUE(combined);
	const uint32_t* pixels = static_cast<const uint32_t*>(combined->GetConstBits());
	for (int y = 0; y < 3; ++y)
		for (int x = 0; x < 4; ++x)
			EXPECT_EQ(pixels[y * 4 + x], x < 2 && y < 2 ? 0xFFFFFFFFu : 0u) << x << "," << y;
}

TEST_F(ImageOperations, AlphaMaskHoldsEveryAlphaValueAsTheSameGrey)
{
	// One pixel per alpha value, each a premultiplied mid colour.
	std::unique_ptr<CSharedImage> image(MakeImage(256, 1,
	                                              [](int x, int)
	                                              {
		                                              // Alpha x with channels x/2, x/3 and x/4, each no
		                                              // larger than the alpha, so every pixel is validly
		                                              // premultiplied.
		                                              const uint32_t a = static_cast<uint32_t>(x);
		                                              return (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) |
		                                                     (a / 4);
	                                              }));
	std::unique_ptr<ISharedBitmap> mask(Pellix::Graphics::CreateAlphaMask(*image));
	ASSERT_TRUE(mask);
	EXPECT_EQ(mask->GetBitsPerPixel(), 8);
	ASSERT_EQ(mask->GetSize(), C2DPoint(256, 1));
	const uint8_t* grey = static_cast<const uint8_t*>(mask->GetConstBits());
	int wrong = 0;
	for (int a = 0; a < 256; ++a)
		wrong += grey[a] != a;
	EXPECT_EQ(wrong, 0);
}

TEST_F(ImageOperations, MaskedImageIsTransparentWhereTheMaskDoesNotReach)
{
	std::unique_ptr<CSharedImage> image(MakeImage(4, 2, [](int, int) { return 0xFF3264C8u; }));
	std::unique_ptr<CSharedImage> maskImage(MakeImage(2, 2, [](int, int) { return 0xFF808080u; }));
	std::unique_ptr<ISharedImage> masked(Pellix::Graphics::CreateMaskedImage(*image, *maskImage));
	ASSERT_TRUE(masked);
	// The masked image is new and owned only by the caller.
	EXPECT_EQ(masked->GetReferenceCount(), 1);
	// Read the result back by copying it onto transparent black.
	CDIBBitmap readBack(C2DPoint(4, 2), 32);
	Pellix::Graphics::DrawImageIntoBitmap(*masked, readBack, C2DPoint(0, 0));
	const uint32_t* pixels = static_cast<const uint32_t*>(readBack.GetConstBits());
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 4; ++x)
			EXPECT_EQ(pixels[y * 4 + x], x < 2 ? 0x80193264u : 0u) << x << "," << y;
	// GetBitmapPixel returns the stored premultiplied channels, not the colour before masking.
	EXPECT_EQ(Pellix::Graphics::GetBitmapPixel(readBack, C2DPoint(0, 0)).GetNumber(),
	          CColor(0x19, 0x32, 0x64).GetNumber());
	// x = 4 lies past the 4-pixel width and reads as 0.
	EXPECT_EQ(Pellix::Graphics::GetBitmapPixel(readBack, C2DPoint(4, 0)).GetNumber(), 0u);
}

} // namespace
