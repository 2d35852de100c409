/*
 * Draws through the software surfaces of 10 × 10 CDIBBitmaps at 8, 16 and 32 bits per pixel and
 * compares the pixels with row pictures, where '#' marks a pixel holding the pen's stored value
 * and '.' marks zero. Further tests cover saving and restoring state, detaching the native
 * context, contexts whose transform has a fractional offset or whose rows are longer than the
 * pixel format needs, and coordinates that are extreme or not finite. The picture comparisons show
 * that nothing outside the expected pixels was written.
 */
#include "Graphics/GraphicsTestSupport.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/TDIBSurface.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Pellix::Graphics;
using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using PellixTest::Picture;

namespace
{

const CColor kRed(255, 0, 0);

// A 10 × 10 bitmap of the depth with its software surface.
struct SFixture
{
	explicit SFixture(int depth) : bitmap(C2DPoint(10, 10), depth), surface(bitmap.CreateDrawSurface()) {}

	// '#' where the pixel holds the pen value of `pen` exactly, '.' where it is 0.
	std::string Render(const CColor& pen) const
	{
		const void* bits = bitmap.GetConstBits();
		switch (bitmap.GetBitsPerPixel())
		{
		case 8:
			// The strides are 12 bytes for 8 bits (ten one-byte pixels rounded up to a multiple of
			// four), then 20 and 40. Each pen value comes from the same iterator type the surface
			// for that depth uses.
			return PellixTest::PixelPicture<uint8_t>(bits, 10, 10, 12, CDIB8MonoIterator::MakePen(pen), 0);
		case 16:
			return PellixTest::PixelPicture<uint16_t>(bits, 10, 10, 20, CDIB16BGRIterator::MakePen(pen), 0);
		// Any other bits-per-pixel value is read as 32-bit pixels. A depth of 24 also gets the
		// 32-bit iterator surface, as ContextLayoutChoosesTheSurface shows.
		default:
			return PellixTest::PixelPicture<uint32_t>(bits, 10, 10, 40, CDIB32BGRIterator::MakePen(pen), 0);
		}
	}

	// Declared before surface, because members are initialised in declaration order and the
	// surface is made from this bitmap.
	CDIBBitmap bitmap;
	std::unique_ptr<IDrawSurface> surface;
};

class SoftwareSurface : public PellixTest::CGraphicsTest
{
};

TEST_F(SoftwareSurface, EachFormatStoresItsPenValue)
{
	struct Case
	{
		int depth;
		CColor pen;
		std::vector<uint8_t> bytes; // of one pixel
	};
	// These are the bytes of the first pixel, in memory order. Red at 32 bits is blue, green, red,
	// alpha. White at 16 bits is the little-endian word 0x7FFF, with the top bit clear. The 8-bit
	// pen of (10, 20, 30) is the single byte 20.
	const Case cases[] = {
	    {32, CColor(255, 0, 0), {0, 0, 255, 255}},
	    {16, CColor(255, 255, 255), {0xFF, 0x7F}},
	    {8, CColor(10, 20, 30), {20}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.depth);
		SFixture f(c.depth);
		f.surface->SetPenColor(c.pen);
		f.surface->DrawPoint(C2DPoint(0, 0));
		// The polyline keeps both ends of each segment: five pixels on row 2 from column 0 to 4,
		// then (4, 3).
		const C2DPoint line[] = {{0, 2}, {4, 2}, {4, 3}};
		f.surface->DrawPolyline(line, 3);
		const uint8_t* bytes = static_cast<const uint8_t*>(f.bitmap.GetConstBits());
		// Only the first pixel's bytes are compared; that pixel is the one DrawPoint set at (0,
		// 0).
		EXPECT_EQ(c.bytes, std::vector<uint8_t>(bytes, bytes + c.bytes.size()));
		EXPECT_EQ(Picture({"#.........", "..........", "#####.....", "....#.....", "..........", "..........",
		                   "..........", "..........", "..........", ".........."}),
		          f.Render(c.pen));
	}
}

TEST_F(SoftwareSurface, IntegerPrimitivesWriteExactPixels)
{
	struct Case
	{
		const char* name;
		std::function<void(IDrawSurface&)> draw;
		std::string picture;
	};
	const std::string row0 = "..........";
	// Reversing a line's ends gives the same pixels. A steep line sets one pixel per row. Lines
	// and points reaching past the bitmap or the clip keep only the part inside. The 3 × 2
	// rectangle has no inside, so all six of its pixels are set.
	const Case cases[] = {
	    {"line (0,0)-(5,2)", [](IDrawSurface& s) { s.DrawLine(C2DPoint(0, 0), C2DPoint(5, 2)); },
	     Picture({"##........", "..##......", "....##....", "..........", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"line (5,2)-(0,0)", [](IDrawSurface& s) { s.DrawLine(C2DPoint(5, 2), C2DPoint(0, 0)); },
	     Picture({"##........", "..##......", "....##....", "..........", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"steep line (1,0)-(3,5)", [](IDrawSurface& s) { s.DrawLine(C2DPoint(1, 0), C2DPoint(3, 5)); },
	     Picture({".#........", ".#........", "..#.......", "..#.......", "...#......", "...#......",
	              "..........", "..........", "..........", ".........."})},
	    {"line through the bitmap", [](IDrawSurface& s) { s.DrawLine(C2DPoint(-5, 3), C2DPoint(20, 3)); },
	     Picture({"..........", "..........", "..........", "##########", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"clipped diagonal",
	     [](IDrawSurface& s) {
		     s.ClipToRectangle(C2DRectangle(2, 2, 3, 3));
		     s.DrawLine(C2DPoint(0, 0), C2DPoint(9, 9));
	     },
	     Picture({"..........", "..........", "..#.......", "...#......", "....#.....", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"clipped polyline and points",
	     [](IDrawSurface& s) {
		     s.ClipToRectangle(C2DRectangle(1, 1, 8, 8));
		     const C2DPoint points[] = {{0, 0}, {1, 1}, {8, 8}, {9, 9}};
		     s.DrawPoints(points, 4);
		     const C2DPoint line[] = {{-3, 4}, {12, 4}};
		     s.DrawPolyline(line, 2);
	     },
	     Picture({"..........", ".#........", "..........", "..........", ".########.", "..........",
	              "..........", "..........", "........#.", ".........."})},
	    {"rectangle (1,1,3,2)", [](IDrawSurface& s) { s.DrawRectangle(C2DRectangle(1, 1, 3, 2)); },
	     Picture({"..........", ".###......", ".###......", "..........", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"empty rectangles",
	     [](IDrawSurface& s) {
		     // Zero-width and zero-height rectangles, polylines of no points or one point, and a
		     // point list of length 0 draw nothing.
		     s.DrawRectangle(C2DRectangle(1, 1, 0, 3));
		     s.DrawRectangle(C2DRectangle(1, 1, 3, 0));
		     s.DrawPolyline(nullptr, 0);
		     const C2DPoint one[] = {{4, 4}};
		     s.DrawPolyline(one, 1);
		     s.DrawPoints(one, 0);
	     },
	     Picture({"..........", "..........", "..........", "..........", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"translated point", [](IDrawSurface& s) {
		     s.TranslateOrigin(C2DPoint(2, 3));
		     s.DrawPoint(C2DPoint(0, 0));
	     },
	     Picture({"..........", "..........", "..........", "..#.......", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    // Negative origins round to the nearest pixel, not toward zero.
	    {"origin moved left", [](IDrawSurface& s) {
		     // The origin (-3, 0) plus the point (5, 0) lands on column 2.
		     s.TranslateOrigin(C2DPoint(-3, 0));
		     s.DrawPoint(C2DPoint(5, 0));
	     },
	     Picture({"..#.......", "..........", "..........", "..........", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	    {"origin below the bitmap", [](IDrawSurface& s) {
		     // The origin 13 below, plus -12, lands on row 1, inside the bitmap, even though the
		     // origin itself lies outside it.
		     s.TranslateOrigin(C2DPoint(0, 13));
		     s.DrawPoint(C2DPoint(0, -12));
	     },
	     Picture({"..........", "#.........", "..........", "..........", "..........", "..........",
	              "..........", "..........", "..........", ".........."})},
	};
	for (int depth : {8, 16, 32})
	{
		for (const Case& c : cases)
		{
			SCOPED_TRACE(::testing::Message() << c.name << " @" << depth);
			// Each case gets a new fixture, so one case's clip or origin never carries into the
			// next.
			SFixture f(depth);
			f.surface->SetPenColor(kRed);
			c.draw(*f.surface);
			EXPECT_EQ(c.picture, f.Render(kRed));
		}
	}
}

TEST_F(SoftwareSurface, RestoreBringsBackPenOriginAndClip)
{
	SFixture f(32);
	f.surface->SetPenColor(kRed);
	f.surface->SaveState();
	f.surface->SetPenColor(CColor(0, 0, 255));
	f.surface->TranslateOrigin(C2DPoint(2, 3));
	f.surface->ClipToRectangle(C2DRectangle(0, 0, 1, 1));
	// With the origin at (2, 3) this point lands on (7, 8), outside the 1 × 1 clip.
	f.surface->DrawPoint(C2DPoint(5, 5)); // clipped away
	f.surface->RestoreState();
	// RestoreState has brought back the red pen, the zero origin and the full clip, so (0, 0)
	// turns red. The blue pen never wrote a pixel.
	f.surface->DrawPoint(C2DPoint(0, 0));
	// Without a saved state the pen stays.
	f.surface->RestoreState();
	// A RestoreState with no saved state left leaves the red pen in place, so (9, 0) is also red.
	f.surface->DrawPoint(C2DPoint(9, 0));
	EXPECT_EQ(Picture({"#........#", "..........", "..........", "..........", "..........", "..........",
	                   "..........", "..........", "..........", ".........."}),
	          f.Render(kRed));
}

TEST_F(SoftwareSurface, DetachedSurfaceWritesNothing)
{
	SFixture f(32);
	auto* adapted = dynamic_cast<IAdaptedDrawSurface*>(f.surface.get());
	ASSERT_NE(nullptr, adapted);
	// Detaching hands the bitmap's own native context to the caller, who releases it below.
	// Afterwards the surface reports no native context.
	CGContextHandle context = adapted->DetachNativeContext();
	EXPECT_EQ(f.bitmap.GetNativeBitmap(), context);
	EXPECT_EQ(nullptr, f.surface->GetNativeContext());
	f.surface->SetPenColor(kRed);
	f.surface->DrawLine(C2DPoint(0, 0), C2DPoint(9, 9));
	f.surface->DrawPoint(C2DPoint(1, 0));
	f.surface->DrawLineF(C2DFloatPoint(0, 0), C2DFloatPoint(9, 9));
	f.surface->FillRectangle(C2DRectangle(0, 0, 10, 10));
	// Each of the 100 pixels is checked as one 32-bit word. All must still be zero after the line,
	// point, float line and fill.
	for (int i = 0; i < 100; ++i)
		ASSERT_EQ(0u, static_cast<const uint32_t*>(f.bitmap.GetConstBits())[i]);
	CGContextRelease(context);
}

// A context whose transform is off by a fraction of a pixel rounds its origin one way and its clip
// the other: the clip in pixels must still stay inside the bitmap.
TEST_F(SoftwareSurface, FractionalContextOffsetNeverWritesPastTheBitmap)
{
	constexpr size_t kBytes = 10 * 10 * 4;
	// 64 zero bytes follow the 400 bytes of pixels, so any write past the bitmap shows up in them.
	std::vector<uint8_t> memory(kBytes + 64, 0);
	CGColorSpaceHandle rgb = CGColorSpaceCreateDeviceRGB();
	CGContextHandle context =
	    CGBitmapContextCreate(memory.data(), 10, 10, 8, 40, rgb, kCGBitmapInfoARGB32PremultipliedLittle);
	CGColorSpaceRelease(rgb);
	ASSERT_NE(nullptr, context);
	// The context moves 0.7 pixels across and is then flipped vertically, so drawing uses y-up
	// coordinates with a fractional x offset.
	CGContextTranslateCTM(context, 0.7, 10.0);
	CGContextScaleCTM(context, 1.0, -1.0);
	// CreateBitmapSurface is given a context made here, so it does not own the context's memory,
	// which stays in the vector.
	std::unique_ptr<CBitmapSurface> surface(CreateBitmapSurface(context));
	ASSERT_NE(nullptr, surface);
	surface->SetPenColor(kRed);
	surface->DrawLine(C2DPoint(-100, 9), C2DPoint(100, 9));
	surface->DrawPoint(C2DPoint(9, 9));
	surface->DrawLineF(C2DFloatPoint(-100.0f, 9.0f), C2DFloatPoint(100.0f, 9.0f));
	surface->DrawLine(C2DPoint(9, -100), C2DPoint(9, 100));
	// The 64 bytes after the bitmap must still be zero after lines that run far past both edges.
	EXPECT_EQ(std::vector<uint8_t>(64, 0), std::vector<uint8_t>(memory.begin() + kBytes, memory.end()));
	// The row is drawn from the shifted origin on.
	EXPECT_EQ(0u, reinterpret_cast<const uint32_t*>(memory.data())[90]);
	// Index 90 is the first pixel of the tenth 40-byte row and 99 is its last. 0xFFFF0000 is
	// opaque red read as one word in the premultiplied little-endian ARGB layout.
	EXPECT_EQ(0xFFFF0000u, reinterpret_cast<const uint32_t*>(memory.data())[99]);
}

TEST_F(SoftwareSurface, HostileCoordinatesDrawNothingWrong)
{
	const float inf = std::numeric_limits<float>::infinity();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	SFixture f(32);
	f.surface->SetPenColor(kRed);
	// Integer extremes: only the visible part is drawn.
	f.surface->DrawLine(C2DPoint(INT_MIN, 5), C2DPoint(INT_MAX, 5));
	f.surface->DrawLine(C2DPoint(INT_MIN, INT_MIN), C2DPoint(INT_MAX, INT_MAX));
	// A rectangle starting at INT_MAX and a point at (INT_MAX, INT_MIN) lie outside the bitmap,
	// and the first picture shows neither set any pixel.
	f.surface->DrawRectangle(C2DRectangle(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
	f.surface->DrawPoint(C2DPoint(INT_MAX, INT_MIN));
	// Float input that is not finite draws nothing; points far away draw nothing either.
	const C2DFloatPoint bad[] = {{nan, 1}, {1, inf}, {-inf, 2}, {nan, nan}};
	for (const C2DFloatPoint& p : bad)
	{
		f.surface->DrawLineF(p, C2DFloatPoint(4.0f, 4.0f));
		f.surface->DrawPointF(p);
	}
	// Each array mixes NaN and infinite coordinates, and the whole arrays are passed as well as
	// single points.
	f.surface->DrawPolylineF(bad, 4);
	f.surface->DrawPointsF(bad, 4);
	const C2DFloatPoint far[] = {{1e30f, 3}, {3, -1e30f}, {-3e9f, 3e9f}};
	f.surface->DrawPointsF(far, 3);
	EXPECT_EQ(Picture({"#.........", ".#........", "..#.......", "...#......", "....#.....", "##########",
	                   "......#...", ".......#..", "........#.", ".........#"}),
	          f.Render(kRed));
	// An origin pushed beyond the int range still draws nothing wrong.
	f.surface->TranslateOrigin(C2DPoint(INT_MAX, INT_MAX));
	f.surface->TranslateOrigin(C2DPoint(INT_MAX, INT_MAX));
	f.surface->DrawPoint(C2DPoint(0, 0));
	f.surface->DrawLine(C2DPoint(INT_MIN, INT_MIN), C2DPoint(INT_MIN, 0));
	f.surface->DrawLineF(C2DFloatPoint(0, 0), C2DFloatPoint(5, 5));
	EXPECT_EQ(Picture({"#.........", ".#........", "..#.......", "...#......", "....#.....", "##########",
	                   "......#...", ".......#..", "........#.", ".........#"}),
	          f.Render(kRed));
}

TEST_F(SoftwareSurface, ContextLayoutChoosesTheSurface)
{
	{
		// Depths 8 and 16 each get their own iterator surface, while 24 gets the 32-bit one.
		CDIBBitmap grey(C2DPoint(5, 3), 8), words(C2DPoint(5, 3), 16), quads(C2DPoint(5, 3), 24);
		std::unique_ptr<IDrawSurface> s8(grey.CreateDrawSurface()), s16(words.CreateDrawSurface()),
		    s32(quads.CreateDrawSurface());
		EXPECT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(s8.get()));
		EXPECT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(s16.get()));
		EXPECT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(s32.get()));
	}
	// Rows longer than the format's own: the pixel code would address them wrongly, so the platform
	// draws everything.
	std::vector<uint8_t> memory(24 * 3);
	CGColorSpaceHandle rgb = CGColorSpaceCreateDeviceRGB();
	// The stride of 24 bytes is longer than five 4-byte pixels need (20), so a surface is still
	// made, just not the 32-bit software one.
	CGContextHandle wide = CGBitmapContextCreate(memory.data(), 5, 3, 8, 24, rgb, kCGBitmapInfoARGB32PremultipliedLittle);
	CGColorSpaceRelease(rgb);
	std::unique_ptr<CBitmapSurface> surface(CreateBitmapSurface(wide));
	ASSERT_NE(nullptr, surface);
	EXPECT_EQ(nullptr, dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get()));
	// A context without pixels gives no software surface; the caller keeps its reference.
	CGContextHandle recording = CGRecordingContextCreate(5, 3);
	// A recording context has no pixel memory, so no surface is made. Its reference stays with the
	// caller, which releases it next.
	EXPECT_EQ(nullptr, CreateBitmapSurface(recording));
	CGContextRelease(recording);
}

} // namespace
