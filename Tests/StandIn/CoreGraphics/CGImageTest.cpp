#include "Graphics/ImageTestSupport.h"

#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGColorSpace.h"
#include "StandIn/CoreGraphics/CGImage.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;

using CGImages = PellixTest::CImageObjectsTest;

// Counts provider release callbacks. Its address is also the provider's info pointer, so
// CountRelease can check that it gets back what the provider was given. Tests reset it before use.
int g_Released = 0;

// Checks that the provider hands back its info pointer, a non-null data pointer and the full 64
// bytes (16 words of 4 bytes) each time it lets go of the data.
void CountRelease(void* info, const void* data, size_t size)
{
	++g_Released;
	EXPECT_EQ(info, &g_Released);
	EXPECT_NE(data, nullptr);
	EXPECT_EQ(size, 64u);
}

// A 4 × 4 image over the words (not owned), premultiplied ARGB.
CGImageHandle MakeImage(uint32_t* words, bool countRelease = false)
{
	// 4 pixels of 32 bits make 16 bytes per row, and 4 rows make 64 bytes, the provider size. The
	// local colour space and provider references are dropped right after CGImageCreate, so the
	// returned image is what keeps the provider alive.
	CGDataProviderHandle provider =
	    CGDataProviderCreateWithData(&g_Released, words, 64, countRelease ? CountRelease : nullptr);
	CGColorSpaceHandle rgb = CGColorSpaceCreateDeviceRGB();
	CGImageHandle image = CGImageCreate(4, 4, 8, 32, 16, rgb, kCGBitmapInfoARGB32PremultipliedLittle,
	                                    provider, nullptr, true, 0);
	CGColorSpaceRelease(rgb);
	CGDataProviderRelease(provider);
	return image;
}

TEST_F(CGImages, ProviderCallbacksRunOnceWhenTheLastImageOrCutGoes)
{
	uint32_t words[16] = {};
	g_Released = 0;
	CGImageHandle image = MakeImage(words, true);
	ASSERT_NE(image, nullptr);
	// The cut shares the image's provider, so releasing the image alone must not run the callback.
	CGImageHandle cut = CGImageCreateWithImageInRect(image, CGDRectMake(1, 1, 2, 2));
	CGImageRelease(image);
	EXPECT_EQ(g_Released, 0);
	CGImageRelease(cut);
	EXPECT_EQ(g_Released, 1);

	// A refused layout: the provider goes with the caller's release, its callback once.
	CGDataProviderHandle provider = CGDataProviderCreateWithData(&g_Released, words, 64, CountRelease);
	// Both refused creations leave the provider untouched. The caller's single release at the end
	// is what runs the callback, which takes the count from 1 to 2.
	CGColorSpaceHandle grey = CGColorSpaceCreateDeviceGray();
	EXPECT_EQ(CGImageCreate(4, 4, 8, 32, 16, grey, kCGBitmapInfoARGB32PremultipliedLittle, provider, nullptr,
	                        true, 0),
	          nullptr);
	// Five rows need 5 × 16 = 80 bytes, more than the 64 the provider holds.
	EXPECT_EQ(CGImageCreate(4, 5, 8, 32, 16, grey, kCGBitmapInfoARGB32PremultipliedLittle, provider, nullptr,
	                        true, 0),
	          nullptr)
	    << "more rows than the provider holds";
	CGColorSpaceRelease(grey);
	CGDataProviderRelease(provider);
	EXPECT_EQ(g_Released, 2);
}

TEST_F(CGImages, CutsAreClippedToTheImageAndKeepTheirPlaceInIt)
{
	uint32_t words[16] = {};
	CGImageHandle image = MakeImage(words);
	const double inf = std::numeric_limits<double>::infinity(),
	             nan = std::numeric_limits<double>::quiet_NaN();
	// Starting at x = 4 in a 4-wide image leaves nothing after clipping, so no cut is made.
	EXPECT_EQ(CGImageCreateWithImageInRect(image, CGDRectMake(4, 0, 2, 2)), nullptr);
	EXPECT_EQ(CGImageCreateWithImageInRect(image, CGDRectMake(0, 0, inf, 2)), nullptr);
	EXPECT_EQ(CGImageCreateWithImageInRect(image, CGDRectMake(nan, 0, 2, 2)), nullptr);
	// Clipping (-1, 1.5, 3, 9) to the 4 × 4 image turns x -1..2 into 0..2, giving width 2. The
	// rows run from row 1 to the bottom at 4, giving height 3.
	CGImageHandle cut = CGImageCreateWithImageInRect(image, CGDRectMake(-1, 1.5, 3, 9));
	ASSERT_NE(cut, nullptr);
	EXPECT_EQ(CGImageGetWidth(cut), 2u);
	EXPECT_EQ(CGImageGetHeight(cut), 3u);
	// (1, 1, 5, 5) clips to the 2 × 3 cut as (1, 1, 1, 2). The recording's last four numbers give
	// its place in the original image: the cut's origin (0, 1) plus (1, 1) is (1, 2), with size 1
	// × 2. The first four numbers are the destination rectangle.
	CGImageHandle inner = CGImageCreateWithImageInRect(cut, CGDRectMake(1, 1, 5, 5));
	CGContextHandle context = CGRecordingContextCreate(10, 10);
	CGContextSetRecording(context, true);
	CGContextDrawImage(context, CGDRectMake(0, 0, 1, 2), inner);
	EXPECT_EQ(CGContextTakeRecording(context), "DrawImage 0 0 1 2 1 2 1 2");
	CGContextRelease(context);
	CGImageRelease(inner);
	CGImageRelease(cut);
	CGImageRelease(image);
}

TEST_F(CGImages, SnapshotsCopyWhileImagesOverBitmapPixelsShareThem)
{
	CGContextHandle context = Pellix::Graphics::CreateBitmapContext(C2DPoint(2, 2), 32);
	uint32_t* pixels = static_cast<uint32_t*>(CGBitmapContextGetData(context));
	pixels[0] = 0xFF112233u;
	CGImageHandle snapshot = CGBitmapContextCreateImage(context);
	ASSERT_NE(snapshot, nullptr);
	// Changing the context's pixel after the snapshot must leave the snapshot's copy at the old
	// value.
	pixels[0] = 0xFF445566u;
	EXPECT_EQ(reinterpret_cast<const uint32_t*>(snapshot->GetPixels())[0], 0xFF112233u);
	CGContextHandle recording = CGRecordingContextCreate(2, 2);
	// A recording context has no pixel memory, so no image can be made from it.
	EXPECT_EQ(CGBitmapContextCreateImage(recording), nullptr);
	CGContextRelease(recording);
	CGImageRelease(snapshot);
	CGContextRelease(context);
	delete[] reinterpret_cast<uint8_t*>(pixels);
}

TEST_F(CGImages, GreyAndSixteenBitContextsTakeImagesThroughTheirOwnPixelRules)
{
	uint32_t words[16];
	for (uint32_t& w : words)
		w = 0xFF000000u | (200u << 16) | (100u << 8) | 40u;
	CGImageHandle image = MakeImage(words);
	for (int depth : {8, 16})
	{
		SCOPED_TRACE(depth);
		CGContextHandle context = Pellix::Graphics::CreateBitmapContext(C2DPoint(4, 4), depth);
		// The image fills only columns 0 and 1 of the 4 × 4 context, so column 2 must stay zero.
		CGContextDrawImage(context, CGDRectMake(0, 0, 2, 4), image);
		const uint8_t* bytes = static_cast<const uint8_t*>(CGBitmapContextGetData(context));
		if (depth == 8)
		{
			// Grey counts green twice: (200 + 2 × 100 + 40) >> 2 = 440 >> 2 = 110.
			EXPECT_EQ(bytes[0], (200 + 2 * 100 + 40) >> 2);
			EXPECT_EQ(bytes[2], 0) << "right of the image";
		}
		else
		{
			const uint16_t* words16 = reinterpret_cast<const uint16_t*>(bytes);
			// Each channel keeps its top 5 bits: 200 >> 3 = 25, 100 >> 3 = 12 and 40 >> 3 = 5 are
			// packed as 25 << 10 | 12 << 5 | 5.
			EXPECT_EQ(words16[0], ((200 >> 3) << 10) | ((100 >> 3) << 5) | (40 >> 3));
			EXPECT_EQ(words16[2], 0);
		}
		delete[] static_cast<uint8_t*>(CGBitmapContextGetData(context));
		CGContextRelease(context);
	}
	CGImageRelease(image);
}

TEST_F(CGImages, UnrepresentableRectanglesAndClipsDrawNothing)
{
	uint32_t words[16];
	for (uint32_t& w : words)
		w = 0xFFFFFFFFu;
	CGImageHandle image = MakeImage(words);
	CGContextHandle context = Pellix::Graphics::CreateBitmapContext(C2DPoint(8, 8), 32);
	const double inf = std::numeric_limits<double>::infinity(),
	             nan = std::numeric_limits<double>::quiet_NaN();
	// None of these rectangles may paint. They have a NaN origin, an infinite width, a zero width,
	// a span from -1e300 that ends at 0, an origin far off the bitmap, and a width of 1e-9, far
	// below a pixel.
	const CGDRect rects[] = {CGDRectMake(nan, 0, 4, 4),   CGDRectMake(0, 0, inf, 4),
	                         CGDRectMake(0, 0, 0, 4),     CGDRectMake(-1e300, 0, 1e300, 4),
	                         CGDRectMake(1e300, 0, 4, 4), CGDRectMake(0, 0, 1e-9, 8)};
	for (const CGDRect& rect : rects)
		CGContextDrawImage(context, rect, image);
	CGContextSaveGState(context);
	CGContextClipToRect(context, CGDRectMake(2, 2, 2, 2));
	// With alpha 0 the draw paints nothing even inside the clip. Only the draw at alpha 1 that
	// follows fills the 2 × 2 clip.
	CGContextSetAlpha(context, 0.0);
	CGContextDrawImage(context, CGDRectMake(0, 0, 8, 8), image);
	CGContextSetAlpha(context, 1.0);
	CGContextDrawImage(context, CGDRectMake(0, 0, 8, 8), image);
	CGContextRestoreGState(context);
	const uint32_t* pixels = static_cast<const uint32_t*>(CGBitmapContextGetData(context));
	int painted = 0;
	for (int i = 0; i < 64; ++i)
		painted += pixels[i] != 0;
	EXPECT_EQ(painted, 4) << "only the clip of the last draw";
	// The context is y-up: the clip (2, 2, 2, 2) covers memory rows 4 and 5.
	EXPECT_EQ(pixels[4 * 8 + 2], 0xFFFFFFFFu);
	EXPECT_EQ(pixels[5 * 8 + 3], 0xFFFFFFFFu);
	delete[] reinterpret_cast<const uint8_t*>(pixels);
	CGContextRelease(context);
	CGImageRelease(image);
}

TEST_F(CGImages, EachDrawTakesTheClipItIsMadeUnder)
{
	uint32_t words[16];
	for (uint32_t& w : words)
		w = 0xFFFFFFFFu;
	CGImageHandle image = MakeImage(words);
	CGContextHandle context = Pellix::Graphics::CreateBitmapContext(C2DPoint(8, 8), 32);
	CGContextSaveGState(context);
	CGContextClipToRect(context, CGDRectMake(0, 0, 2, 8));
	// Clipped to columns 0 and 1, this draw paints 2 × 4 = 8 pixels in memory rows 4..7.
	CGContextDrawImage(context, CGDRectMake(0, 0, 4, 4), image);
	CGContextRestoreGState(context);
	// The restore removed the clip, so all 16 pixels of this draw land in memory rows 0..3.
	CGContextDrawImage(context, CGDRectMake(4, 4, 4, 4), image);
	// This clip comes after the first two draws and changes neither. The third draw covers columns
	// 4..7, which lie outside the clip, so it paints nothing; pixels[7 * 8 + 4] checks one of its
	// pixels.
	CGContextClipToRect(context, CGDRectMake(0, 0, 2, 8));
	CGContextDrawImage(context, CGDRectMake(4, 0, 4, 4), image);
	const uint32_t* pixels = static_cast<const uint32_t*>(CGBitmapContextGetData(context));
	int painted = 0;
	for (int i = 0; i < 64; ++i)
		painted += pixels[i] != 0;
	EXPECT_EQ(painted, 2 * 4 + 4 * 4) << "two columns under the first clip, all of the second image";
	// y-up: (0, 0, 4, 4) is memory rows 4..7, (4, 4, 4, 4) rows 0..3.
	EXPECT_EQ(pixels[4 * 8 + 1], 0xFFFFFFFFu);
	// Column 2 lies inside the first image's rectangle but outside the clip it was drawn under.
	EXPECT_EQ(pixels[4 * 8 + 2], 0u);
	EXPECT_EQ(pixels[0 * 8 + 4], 0xFFFFFFFFu);
	EXPECT_EQ(pixels[7 * 8 + 4], 0u);
	delete[] reinterpret_cast<const uint8_t*>(pixels);
	CGContextRelease(context);
	CGImageRelease(image);
}

} // namespace
