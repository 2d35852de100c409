/*
 * Checks how draw surfaces render images, layers and bitmaps. One group draws onto a platform
 * surface over a recording context and compares the exact CoreGraphics call log, showing the save,
 * local flip, draw and restore each call makes. The other draws into CDIBBitmap pixels and
 * compares them with pixman's OVER compositing or with known colours. The rest covers images made
 * over bitmap memory: shared pixels, release callbacks that run once, and reference counts that
 * let an image outlive its bitmap.
 */
#include "Graphics/ImageTestSupport.h"

#include "Pellix/Graphics/ILayer.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "Platform/Pellix/Graphics/ImageFromBitmap.h"
#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGColorSpace.h"
#include "StandIn/CoreGraphics/CGLayer.h"

#include <pixman.h>

#include <memory>
#include <random>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CDIBBitmap;
using Pellix::Graphics::CDrawSurface;
using Pellix::Graphics::CSharedImage;
using Pellix::Graphics::IDrawSurface;
using Pellix::Graphics::IImage;
using PellixTest::MakeImage;
using PellixTest::MakeOpaqueImage;

using DrawSurfaceImages = PellixTest::CImageObjectsTest;

// A platform surface over a recording context: every context call is logged.
struct SRecordingSurface
{
	// context is declared before surface, so it exists when the surface is built; the surface gets
	// its own retained reference while the struct keeps one, released in the destructor.
	SRecordingSurface() : context(CGRecordingContextCreate(200, 200)), surface(CGContextRetain(context))
	{
		// Recording starts after construction, so only drawing calls reach the log.
		CGContextSetRecording(context, true);
	}
	~SRecordingSurface() { CGContextRelease(context); }
	// Returns the log gathered since the last Take and clears it, which is why an empty string can
	// follow earlier draws.
	std::string Take() { return CGContextTakeRecording(context); }

	CGContextHandle context;
	CDrawSurface surface;
};

class CTestLayer : public Pellix::Graphics::ILayer
{
public:
	CTestLayer(int width, int height) : m_Layer(CGLayerCreateWithSize(width, height)) {}
	~CTestLayer() override { CGLayerRelease(m_Layer); }
	CGLayerHandle GetNativeLayer() const override { return m_Layer; }
	C2DPoint GetSize() const override
	{
		return C2DPoint(static_cast<int>(CGLayerGetWidth(m_Layer)), static_cast<int>(CGLayerGetHeight(m_Layer)));
	}
	// The layer's 32-bit pixels, row by row with the first row at the top.
	uint32_t* Pixels() { return CGLayerGetData(m_Layer); }

private:
	CGLayerHandle m_Layer;
};

const uint32_t* Pixels(const CDIBBitmap& bitmap)
{
	return static_cast<const uint32_t*>(bitmap.GetConstBits());
}

TEST_F(DrawSurfaceImages, ImagesAreDrawnWithALocalFlipAndCutOnlyWhenPartOfThemIsAsked)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(8, 6));
	SRecordingSurface s;
	s.surface.DrawImage(*image, C2DPoint(0, 0), C2DPoint(10, 20), C2DPoint(8, 6));
	// Worked example: TranslateCTM moves to the destination's bottom, 20 + 6 = 26, ScaleCTM flips
	// y, and the image is drawn at y 0 in that space; the last four numbers are the source
	// rectangle.
	EXPECT_EQ(s.Take(), "SaveGState\nTranslateCTM 0 26\nScaleCTM 1 -1\nDrawImage 10 0 8 6 0 0 8 6\nRestoreGState");
	s.surface.DrawImage(*image, C2DPoint(1, 2), C2DPoint(10, 20), C2DPoint(3, 4));
	// A 3 × 4 part translates to 20 + 4 = 24 and is drawn with only its own source rectangle.
	EXPECT_EQ(s.Take(), "SaveGState\nTranslateCTM 0 24\nScaleCTM 1 -1\nDrawImage 10 0 3 4 1 2 3 4\nRestoreGState")
	    << "one cut, at the source position";
	s.surface.DrawImageWithAlpha(*image, C2DPoint(0, 0), C2DPoint(0, 0), C2DPoint(8, 6), 128);
	// Alpha 128 becomes 128 / 255 ≈ 0.50196 and adds an outer save around the flip.
	EXPECT_EQ(s.Take(), "SaveGState\nSetAlpha 0.501960814\nSaveGState\nTranslateCTM 0 6\nScaleCTM 1 -1\n"
	                    "DrawImage 0 0 8 6 0 0 8 6\nRestoreGState\nRestoreGState");
	s.surface.DrawImageStretched(*image, C2DRectangle(2, 1, 4, 3), C2DRectangle(5, 5, 40, 30));
	// Stretching to 40 × 30 at y 5 translates to 5 + 30 = 35.
	EXPECT_EQ(s.Take(), "SaveGState\nTranslateCTM 0 35\nScaleCTM 1 -1\nDrawImage 5 0 40 30 2 1 4 3\nRestoreGState");
	// A source reaching past the image keeps its own size where the whole source would put it.
	s.surface.DrawImage(*image, C2DPoint(-2, 4), C2DPoint(10, 20), C2DPoint(5, 5));
	// Worked example: source x -2 is cut to 0, width 5 - 2 = 3, so the destination moves to 10 + 2
	// = 12; rows 4 to 8 keep only rows 4 and 5 of the 6-row image, height 2, and the translation
	// is 20 + 2 = 22.
	EXPECT_EQ(s.Take(), "SaveGState\nTranslateCTM 0 22\nScaleCTM 1 -1\nDrawImage 12 0 3 2 0 4 3 2\nRestoreGState");
	s.surface.DrawImage(*image, C2DPoint(8, 0), C2DPoint(0, 0), C2DPoint(5, 5));
	EXPECT_EQ(s.Take(), "") << "nothing of the image left";
}

TEST_F(DrawSurfaceImages, LayersFlipInDrawLayerOnly)
{
	CTestLayer layer(4, 3);
	SRecordingSurface s;
	s.surface.DrawLayerWithAlpha(layer, C2DPoint(7, 9), 255);
	// Alpha 255 still records SetAlpha 1; the translation is y 9 + height 3 = 12.
	EXPECT_EQ(s.Take(), "SaveGState\nSetAlpha 1\nSaveGState\nTranslateCTM 0 12\nScaleCTM 1 -1\n"
	                    "DrawLayerAtPoint 7 0\nRestoreGState\nRestoreGState");
	s.surface.DrawLayerStretched(layer, C2DRectangle(1, 2, 30, 40));
	// The stretched layer goes straight into its rectangle with no save or flip.
	EXPECT_EQ(s.Take(), "DrawLayerInRect 1 2 30 40");
}

// Random premultiplied pixels.
std::vector<uint32_t> RandomPixels(size_t count, std::mt19937& random)
{
	std::vector<uint32_t> pixels(count);
	for (uint32_t& p : pixels)
	{
		// Each colour channel is drawn from 0 to alpha so the pixel is a valid premultiplied
		// value; alpha 0 forces every channel to 0.
		const uint32_t a = random() % 256;
		const uint32_t r = a == 0 ? 0 : random() % (a + 1), g = a == 0 ? 0 : random() % (a + 1),
		               b = a == 0 ? 0 : random() % (a + 1);
		// Packed as ARGB in one 32-bit word, the layout pixman's a8r8g8b8 reads below.
		p = (a << 24) | (r << 16) | (g << 8) | b;
	}
	return pixels;
}

TEST_F(DrawSurfaceImages, UnscaledImagesComeOutUprightAndEqualPixmansOverByteForByte)
{
	// Cases cover a source cut by negatives, a destination off the top-left and one partly past
	// the 20 × 24 bitmap, a moved origin, and alphas 255, 128 and 17.
	struct
	{
		C2DPoint source, destination, size, origin;
		unsigned char alpha;
	} cases[] = {
	    {{0, 0}, {3, 5}, {13, 7}, {0, 0}, 255},   {{2, 1}, {0, 0}, {6, 4}, {0, 0}, 255},
	    {{0, 0}, {-4, -3}, {13, 7}, {0, 0}, 255}, {{0, 0}, {14, 20}, {13, 7}, {0, 0}, 255},
	    {{-3, -2}, {1, 1}, {9, 6}, {0, 0}, 255},  {{1, 1}, {2, 3}, {10, 5}, {4, -2}, 255},
	    {{0, 0}, {3, 5}, {13, 7}, {0, 0}, 128},   {{2, 2}, {-1, 6}, {11, 5}, {1, 1}, 17},
	};
	// A fixed seed, so every run compares the same pixels.
	std::mt19937 random(26);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "source " << c.source.x << "," << c.source.y << " destination "
		                                << c.destination.x << "," << c.destination.y << " alpha " << int(c.alpha));
		const int iw = 13, ih = 7, w = 20, h = 24;
		std::vector<uint32_t> source = RandomPixels(iw * ih, random);
		std::vector<uint32_t> target = RandomPixels(w * h, random);
		std::unique_ptr<CSharedImage> image(MakeImage(iw, ih, [&](int x, int y) { return source[y * iw + x]; }));

		CDIBBitmap bitmap(C2DPoint(w, h), 32);
		// The bitmap and the reference buffer start from the same pixels; pixman later composites
		// into target.
		std::copy(target.begin(), target.end(), static_cast<uint32_t*>(bitmap.GetBits()));
		{
			std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
			// pixman matches this origin shift by adding it to the destination.
			surface->TranslateOrigin(c.origin);
			if (c.alpha == 255)
				surface->DrawImage(*image, c.source, c.destination, c.size);
			else
				surface->DrawImageWithAlpha(*image, c.source, c.destination, c.size, c.alpha);
		}

		pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, iw, ih, source.data(), iw * 4);
		pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, target.data(), w * 4);
		// Alpha × 257 widens 8 bits to pixman's 16: 255 × 257 = 65535, 128 × 257 = 32896.
		const pixman_color_t weight{0, 0, 0, static_cast<uint16_t>(c.alpha * 257)};
		// Full alpha takes no mask, like DrawImage; other alphas scale the source through a solid
		// mask.
		pixman_image_t* mask = c.alpha == 255 ? nullptr : pixman_image_create_solid_fill(&weight);
		pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, c.source.x, c.source.y, 0, 0,
		                         c.destination.x + c.origin.x, c.destination.y + c.origin.y, c.size.x, c.size.y);
		if (mask != nullptr)
			pixman_image_unref(mask);
		pixman_image_unref(src);
		pixman_image_unref(dst);

		// Any pixel that differs from pixman's, even by rounding, fails the test.
		int different = 0;
		for (int i = 0; i < w * h; ++i)
			different += Pixels(bitmap)[i] != target[i];
		EXPECT_EQ(different, 0);
	}
}

TEST_F(DrawSurfaceImages, StretchedImagesAreUprightAndInterpolated)
{
	const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;
	std::unique_ptr<CSharedImage> image(MakeImage(2, 2, [&](int x, int y) {
		return y == 0 ? (x == 0 ? red : green) : (x == 0 ? blue : white);
	}));
	CDIBBitmap bitmap(C2DPoint(6, 6), 32);
	{
		std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
		// The 2 × 2 image fills 4 × 4 pixels from (1, 1), so the corners (1,1), (4,1), (1,4) and
		// (4,4) keep the exact source colours.
		surface->DrawImageStretched(*image, C2DRectangle(0, 0, 2, 2), C2DRectangle(1, 1, 4, 4));
	}
	const uint32_t* p = Pixels(bitmap);
	EXPECT_EQ(p[1 * 6 + 1], red);
	EXPECT_EQ(p[1 * 6 + 4], green);
	EXPECT_EQ(p[4 * 6 + 1], blue);
	EXPECT_EQ(p[4 * 6 + 4], white);
	EXPECT_EQ(p[0], 0u) << "nothing outside the destination";
	EXPECT_EQ(p[5 * 6 + 5], 0u);
	// Pixel (2, 1) samples a quarter of the way from red to green.
	const uint32_t between = p[1 * 6 + 2];
	EXPECT_EQ(between >> 24, 255u);
	EXPECT_NEAR(double((between >> 16) & 255), 191.25, 1.0);
	EXPECT_NEAR(double((between >> 8) & 255), 63.75, 1.0);
	EXPECT_EQ(between & 255, 0u);

	// A stretched part is sampled from its own pixels only: a 1 × 1 cut spreads one colour.
	CDIBBitmap part(C2DPoint(3, 3), 32);
	{
		std::unique_ptr<IDrawSurface> surface(part.CreateDrawSurface());
		surface->DrawImageStretched(*image, C2DRectangle(1, 1, 1, 1), C2DRectangle(0, 0, 3, 3));
	}
	// Every pixel is white; any neighbouring colour bleeding into the edges would break this.
	for (int i = 0; i < 9; ++i)
		EXPECT_EQ(Pixels(part)[i], white) << i;
}

TEST_F(DrawSurfaceImages, LayersAreUprightWithDrawLayerAndUpsideDownStretched)
{
	CTestLayer layer(2, 2);
	// The layer's first row is its top.
	layer.Pixels()[0] = layer.Pixels()[1] = 0xFFFF0000u;
	layer.Pixels()[2] = layer.Pixels()[3] = 0xFF0000FFu;
	CDIBBitmap bitmap(C2DPoint(4, 4), 32);
	{
		std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
		// DrawLayer keeps the top row on top: red at (1, 1), blue at (2, 2).
		surface->DrawLayer(layer, C2DPoint(1, 1));
	}
	EXPECT_EQ(Pixels(bitmap)[1 * 4 + 1], 0xFFFF0000u);
	EXPECT_EQ(Pixels(bitmap)[2 * 4 + 2], 0xFF0000FFu);
	{
		std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
		// The stretched draw comes out flipped: blue at the top-left, red at the bottom-right.
		surface->DrawLayerStretched(layer, C2DRectangle(0, 0, 4, 4));
	}
	EXPECT_EQ(Pixels(bitmap)[0], 0xFF0000FFu);
	EXPECT_EQ(Pixels(bitmap)[15], 0xFFFF0000u);
}

TEST_F(DrawSurfaceImages, BitmapsAreDrawnThroughImagesOverTheirOwnPixels)
{
	CDIBBitmap source(C2DPoint(3, 2), 32);
	// Each pixel holds its index in its low byte, so the checks tell which source pixel landed
	// where.
	for (int i = 0; i < 6; ++i)
		static_cast<uint32_t*>(source.GetBits())[i] = 0xFF000000u | uint32_t(i);
	// No copy: the image reads the bitmap's memory; no free: the bitmap keeps it.
	CGImageHandle image = Pellix::Graphics::CreateImageFromBitmap(source.GetNativeBitmap(), false, nullptr, nullptr);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(static_cast<const void*>(image->GetPixels()), source.GetConstBits());
	CGImageRelease(image);

	CDIBBitmap target(C2DPoint(4, 4), 32);
	{
		std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
		surface->DrawBitmap(source, C2DPoint(1, 0), C2DPoint(2, 1), C2DPoint(2, 2));
		surface->DrawBitmapStretched(source, C2DRectangle(0, 0, 1, 1), C2DRectangle(0, 3, 2, 1));
	}
	// Worked example: target (2, 1) gets source (1, 0), index 1; target (3, 2) gets source (2, 1),
	// index 1 × 3 + 2 = 5; the stretched draw puts source pixel 0 at (1, 3).
	EXPECT_EQ(Pixels(target)[1 * 4 + 2], 0xFF000001u);
	EXPECT_EQ(Pixels(target)[2 * 4 + 3], 0xFF000005u);
	EXPECT_EQ(Pixels(target)[3 * 4 + 1], 0xFF000000u);
	// The images made for these draws leave the bitmap's count back at 1.
	EXPECT_EQ(source.GetReferenceCount(), 1);
}

int g_Releases = 0;

void CountRelease(void* data, const void* pixels, size_t)
{
	++g_Releases;
	// Still frees the pixels through DeletePixelBuffer after counting.
	Pellix::Graphics::DeletePixelBuffer(data, pixels, 0);
}

TEST_F(DrawSurfaceImages, ReleaseCallbacksRunExactlyOnce)
{
	g_Releases = 0;
	CGContextHandle context = Pellix::Graphics::CreateBitmapContext(C2DPoint(4, 4), 32);
	// true hands the context's pixels to the image, with CountRelease run when they are released.
	CGImageHandle image = Pellix::Graphics::CreateImageFromBitmap(context, true, CountRelease, nullptr);
	ASSERT_NE(image, nullptr);
	// The cut shares the pixels, so releasing the parent image alone frees nothing.
	CGImageHandle cut = CGImageCreateWithImageInRect(image, CGDRectMake(1, 1, 2, 2));
	CGImageRelease(image);
	EXPECT_EQ(g_Releases, 0) << "the cut keeps the pixels";
	CGImageRelease(cut);
	EXPECT_EQ(g_Releases, 1);

	// A context whose rows are longer than the native layout's is copied (an image over its memory
	// with native rows would read the wrong pixels), and with hand-over its pixels go at once.
	uint32_t* wide = new uint32_t[4 * 2]();
	// Element 4 starts row 1 because each row is 16 bytes, four pixels, though only three are
	// used.
	wide[4] = 0xFF000001u;
	CGColorSpaceHandle rgb = CGColorSpaceCreateDeviceRGB();
	CGContextHandle foreign = CGBitmapContextCreate(wide, 3, 2, 8, 16, rgb, kCGBitmapInfoARGB32PremultipliedLittle);
	CGColorSpaceRelease(rgb);
	ASSERT_NE(foreign, nullptr);
	// Handed over with no callback, so the image owns wide from here and the test never frees it.
	CGImageHandle copy = Pellix::Graphics::CreateImageFromBitmap(foreign, true, nullptr, nullptr);
	ASSERT_NE(copy, nullptr);
	// The copy keeps 16-byte rows, and pixel 4, the first of row 1, holds the marked value.
	EXPECT_EQ(CGImageGetBytesPerRow(copy), 16u);
	EXPECT_EQ(reinterpret_cast<const uint32_t*>(copy->GetPixels())[4], 0xFF000001u);
	CGImageRelease(copy);
}

TEST_F(DrawSurfaceImages, ImagesOfABitmapOutliveItAndFreeThePixelsLast)
{
	CDIBBitmap* bitmap = new CDIBBitmap(C2DPoint(2, 2), 32);
	for (int i = 0; i < 4; ++i)
		static_cast<uint32_t*>(bitmap->GetBits())[i] = 0xFF102030u;
	std::unique_ptr<IImage> image(bitmap->CreateImage());
	// The count is the bitmap itself plus each image made from it: 2 with one image, 3 with two.
	EXPECT_EQ(bitmap->GetReferenceCount(), 2);
	{
		std::unique_ptr<IImage> second(bitmap->CreateImage());
		EXPECT_EQ(bitmap->GetReferenceCount(), 3);
	}
	EXPECT_EQ(bitmap->GetReferenceCount(), 2);
	// The image keeps the pixels after the bitmap is deleted and still draws them.
	delete bitmap;

	CDIBBitmap target(C2DPoint(2, 2), 32);
	{
		std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
		surface->DrawImage(*image, C2DPoint(0, 0), C2DPoint(0, 0), image->GetSize());
	}
	EXPECT_EQ(Pixels(target)[3], 0xFF102030u);

	CDIBBitmap empty(C2DPoint(0, 0), 32);
	// A 0 × 0 bitmap yields an image with no native image and zero size.
	std::unique_ptr<IImage> none(empty.CreateImage());
	EXPECT_EQ(none->GetNativeImage(), nullptr);
	EXPECT_EQ(none->GetSize(), C2DPoint(0, 0));
}

} // namespace
