#include "Graphics/GraphicsTestSupport.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CBitmapSurface.h"
#include "Platform/Pellix/Graphics/BitmapImageFormat.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <utility>

using namespace Pellix::Graphics;
using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;

namespace
{

class DrawSurface : public PellixTest::CGraphicsTest
{
};

// Shows the pen colour, which the platform surface keeps for text.
class CPenProbe : public CDrawSurface
{
public:
	using CDrawSurface::CDrawSurface;
	// Exposes the protected pen colour so tests can read it after save and restore.
	CColor Pen() const { return GetPenColor(); }
};

// A platform surface over a recording context that logs from the start.
struct SRecorded
{
	// context is declared first, so it exists when the surface is built; recording starts only
	// afterwards.
	SRecorded() : context(CGRecordingContextCreate(100, 100)), surface(context)
	{
		CGContextSetRecording(context, true);
	}
	std::string Take() { return CGContextTakeRecording(context); }

	CGContextHandle context;
	CPenProbe surface;
};

TEST_F(DrawSurface, BitmapFormatOfEachDepth)
{
	// For a 5 × 3 bitmap rows are padded to a multiple of 4 bytes: 16-bit gives 5 × 2 = 10 → 12,
	// 8-bit and 1-bit give 5 → 8, 24 and 32-bit both give 5 × 4 = 20; depth 4 yields zeros with a
	// 3-component space.
	const struct
	{
		int depth;
		size_t bytesPerRow;
		uint32_t info;
		size_t bitsPerComponent;
		size_t components;
	} cases[] = {
	    {16, 12, 0x1006, 5, 3}, {8, 8, 0, 8, 1}, {1, 8, 0, 8, 1}, {24, 20, 0x2002, 8, 3}, {32, 20, 0x2002, 8, 3},
	    {4, 0, 0, 0, 3},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.depth);
		uint32_t info = 0;
		CGColorSpaceHandle space = nullptr;
		// bitsPerComponent starts at 8 so the depth-4 case shows it is written back as 0.
		size_t bytesPerRow = 0, bitsPerComponent = 8;
		GetBitmapImageFormat(c.depth, C2DPoint(5, 3), info, space, bytesPerRow, bitsPerComponent);
		EXPECT_EQ(c.bytesPerRow, bytesPerRow);
		EXPECT_EQ(c.info, info);
		EXPECT_EQ(c.bitsPerComponent, bitsPerComponent);
		EXPECT_EQ(c.components, CGColorSpaceGetNumberOfComponents(space));
		CGColorSpaceRelease(space);
	}
}

TEST_F(DrawSurface, FlippedBitmapContextHasATopLeftOrigin)
{
	CGContextHandle context = CreateFlippedBitmapContext(C2DPoint(7, 5), 32);
	ASSERT_NE(nullptr, context);
	// (1, 0, 0, -1, 0, 5) flips y and moves it down the 5-pixel height, so y 0 is the top row.
	const CGDTransform ctm = CGContextGetCTM(context);
	EXPECT_EQ((std::vector<double>{1, 0, 0, -1, 0, 5}), (std::vector<double>{ctm.a, ctm.b, ctm.c, ctm.d, ctm.tx, ctm.ty}));
	// The text matrix is flipped too, so text in the flipped space is upright.
	EXPECT_EQ(-1.0, CGContextGetTextMatrix(context).d);
	EXPECT_EQ(C2DPoint(7, 5), GetBitmapContextSize(context));
	// The test frees the pixel buffer with delete[] before releasing the context.
	delete[] static_cast<uint8_t*>(GetBitmapContextData(context));
	ReleaseCFObject(context);
	// A null context is accepted: release does nothing and the queries give null and 0 × 0.
	ReleaseCFObject(nullptr);
	EXPECT_EQ(nullptr, GetBitmapContextIfData(nullptr));
	EXPECT_EQ(C2DPoint(0, 0), GetBitmapContextSize(nullptr));
}

TEST_F(DrawSurface, LinesPointsAndRectanglesStrokeThroughPixelCentres)
{
	// Each case draws on a fresh recording surface and compares the whole log. Worked example for
	// rectangle (10, 20, 5, 3): edges run through the centres of the first and last pixels, x 10.5
	// to 10 + 5 - 1 + 0.5 = 14.5 and y 20.5 to 22.5.
	const struct
	{
		const char* name;
		std::function<void(IDrawSurface&)> draw;
		const char* log;
	} cases[] = {
	    {"rectangle", [](IDrawSurface& s) { s.DrawRectangle(C2DRectangle(10, 20, 5, 3)); },
	     "StrokeLineSegments 10.5 20.5 14.5 20.5\n"
	     "StrokeLineSegments 14.5 20.5 14.5 22.5\n"
	     "StrokeLineSegments 14.5 22.5 10.5 22.5\n"
	     "StrokeLineSegments 10.5 22.5 10.5 20.5"},
	    {"empty rectangles",
	     [](IDrawSurface& s) {
		     // A zero width or height draws nothing.
		     s.DrawRectangle(C2DRectangle(10, 20, 0, 3));
		     s.DrawRectangle(C2DRectangle(10, 20, 5, 0));
	     },
	     ""},
	    {"point", [](IDrawSurface& s) { s.DrawPoint(C2DPoint(3, 4)); }, "StrokeLineSegments 4 4.5 3.5 4.5"},
	    {"points",
	     [](IDrawSurface& s) {
		     // A point is a half-pixel segment through its pixel's centre: (3, 4) gives 4 4.5 to
		     // 3.5 4.5; a count of 0 draws nothing.
		     const C2DPoint points[] = {{3, 4}, {0, 0}};
		     s.DrawPoints(points, 2);
		     s.DrawPoints(points, 0);
	     },
	     "StrokeLineSegments 4 4.5 3.5 4.5\nStrokeLineSegments 1 0.5 0.5 0.5"},
	    {"float line", [](IDrawSurface& s) { s.DrawLineF(C2DFloatPoint(1.25f, 2.0f), C2DFloatPoint(3.0f, 4.5f)); },
	     "StrokeLineSegments 1.75 2.5 3.5 5"},
	    {"float point", [](IDrawSurface& s) { s.DrawPointF(C2DFloatPoint(1.25f, 2.0f)); },
	     "StrokeLineSegments 2.25 2.5 1.75 2.5"},
	    {"polylines",
	     [](IDrawSurface& s) {
		     // A one-point polyline draws nothing and three points give two segments; float points
		     // get the same half-pixel shift, 0 → 0.5 and 1 → 1.5.
		     const C2DPoint points[] = {{0, 0}, {4, 0}, {4, 3}};
		     s.DrawPolyline(points, 1);
		     s.DrawPolyline(points, 3);
		     const C2DFloatPoint floats[] = {{0, 0}, {1, 1}};
		     s.DrawPolylineF(floats, 1);
		     s.DrawPolylineF(floats, 2);
		     s.DrawPointsF(floats, 0);
	     },
	     "StrokeLineSegments 0.5 0.5 4.5 0.5\nStrokeLineSegments 4.5 0.5 4.5 3.5\nStrokeLineSegments 0.5 0.5 1.5 1.5"},
	    {"colours and style",
	     [](IDrawSurface& s) {
		     // Colours are logged as components over 255: 128 → 0.50196, 1 → 0.00392; the pen
		     // style logs nothing.
		     s.SetPenColor(CColor(255, 0, 128));
		     s.SetPenStyle(3);
		     s.SetFillColor(CColor(0, 1, 255));
		     s.FillRectangle(C2DRectangle(1, 2, 3, 4));
	     },
	     "SetRGBStrokeColor 1 0 0.501960814 1\nSetRGBFillColor 0 0.00392156886 1 1\nFillRect 1 2 3 4"},
	    {"state",
	     [](IDrawSurface& s) {
		     s.SaveState();
		     s.TranslateOrigin(C2DPoint(2, -3));
		     s.ClipToRectangle(C2DRectangle(1, 2, 3, 4));
		     s.RestoreState();
	     },
	     "SaveGState\nTranslateCTM 2 -3\nClipToRect 1 2 3 4\nRestoreGState"},
	    {"text without fonts",
	     [](IDrawSurface& s) {
		     // Without fonts, text draws nothing and every extent is 0 × 0.
		     s.DrawText("a", C2DPoint(1, 1));
		     s.DrawTextInBox("a", C2DRectangle(0, 0, 50, 20), CTextFormat(0, 0, 0));
		     s.SetTransparentTextBackground(false);
		     EXPECT_EQ(C2DPoint(0, 0), s.GetTextBoxExtent("a", CTextFormat(0, 0, 0), 50));
		     EXPECT_EQ(C2DPoint(0, 0), s.GetTextExtent("a"));
	     },
	     ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SRecorded recorded;
		c.draw(recorded.surface);
		EXPECT_EQ(c.log, recorded.Take());
	}
}

TEST_F(DrawSurface, RestoreBringsBackThePenAndKeepsItWithoutASave)
{
	SRecorded recorded;
	// RestoreState brings back the pen saved before it; a restore with no save left keeps the
	// current pen.
	recorded.surface.SetPenColor(CColor(1, 2, 3));
	recorded.surface.SaveState();
	recorded.surface.SetPenColor(CColor(255, 0, 0));
	recorded.surface.RestoreState();
	EXPECT_EQ(CColor(1, 2, 3), recorded.surface.Pen());
	recorded.surface.SetPenColor(CColor(4, 5, 6));
	recorded.surface.RestoreState();
	EXPECT_EQ(CColor(4, 5, 6), recorded.surface.Pen());
}

TEST_F(DrawSurface, OriginAndClipAreReadFromTheContext)
{
	// The translation rounds to the nearest pixel, negative values included, and is negated.
	const struct
	{
		double tx, ty;
		C2DPoint origin;
	} cases[] = {{2.7, -2.7, {-3, 3}}, {-2.5, 2.5, {2, -3}}, {0.4, -0.4, {0, 0}}, {1e300, -1e300, {INT_MIN, INT_MAX}}};
	// Worked examples: 2.7 rounds to 3, negated -3; -2.5 rounds up to -2, negated 2, while 2.5
	// gives 3, negated -3; ±1e300 saturate to INT_MIN and INT_MAX after negation.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.tx);
		SRecorded recorded;
		CGContextTranslateCTM(recorded.context, c.tx, c.ty);
		EXPECT_EQ(c.origin, recorded.surface.GetOrigin());
	}
	SRecorded recorded;
	// 0.6 and 10.4 lose their fractions toward zero, giving (0, 0, 10, 10).
	CGContextClipToRect(recorded.context, CGDRectMake(0.6, 0.6, 10.4, 10.4));
	EXPECT_EQ(C2DRectangle(0, 0, 10, 10), recorded.surface.GetClipRectangle());
	// After moving the origin by (3, 4) the clip starts at (-2.4, -3.4), and dropping fractions
	// toward zero gives (-2, -3).
	recorded.surface.TranslateOrigin(C2DPoint(3, 4));
	EXPECT_EQ(C2DRectangle(-2, -3, 10, 10), recorded.surface.GetClipRectangle());
}

TEST_F(DrawSurface, DetachedSurfaceForgetsItsContext)
{
	CGContextHandle context = CGRecordingContextCreate(10, 10);
	CGContextSetRecording(context, true);
	// A recording context is not a bitmap, so the platform surface comes back, with no bitmap.
	std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(context));
	ASSERT_NE(nullptr, surface);
	EXPECT_EQ(nullptr, dynamic_cast<CBitmapSurface*>(surface.get()));
	EXPECT_EQ(nullptr, surface->GetBitmap());
	// Detach hands the context back; later drawing and the surface's destruction leave its log
	// empty, and the test releases it itself.
	EXPECT_EQ(context, surface->DetachNativeContext());
	EXPECT_EQ(nullptr, surface->GetNativeContext());
	surface->DrawLine(C2DPoint(0, 0), C2DPoint(5, 5));
	surface->FillRectangle(C2DRectangle(0, 0, 5, 5));
	surface.reset();
	EXPECT_EQ("", CGContextTakeRecording(context));
	CGContextRelease(context);
	EXPECT_EQ(nullptr, CreateDrawSurface(nullptr));
}

TEST_F(DrawSurface, BitmapContextsGetTheSoftwareSurface)
{
	for (int depth : {8, 16, 32})
	{
		SCOPED_TRACE(depth);
		CDIBBitmap bitmap(C2DPoint(4, 4), depth);
		// CreateDrawSurface is handed a retained reference; for 8, 16 and 32-bit bitmaps it
		// returns a CBitmapSurface sharing the bitmap's bits.
		std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(CGContextRetain(bitmap.GetNativeBitmap())));
		EXPECT_NE(nullptr, dynamic_cast<CBitmapSurface*>(surface.get()));
		ASSERT_NE(nullptr, surface->GetBitmap());
		EXPECT_EQ(bitmap.GetBits(), surface->GetBitmap()->GetBits());
	}
	// The platform surface over a bitmap context shows the same pixels through its own adapter.
	CDIBBitmap bitmap(C2DPoint(4, 4), 32);
	// Built directly over a bitmap context, CDrawSurface still exposes a bitmap adapter over the
	// same bits and size.
	CDrawSurface platform(CGContextRetain(bitmap.GetNativeBitmap()));
	ASSERT_NE(nullptr, platform.GetConstBitmap());
	EXPECT_EQ(bitmap.GetBits(), platform.GetBitmap()->GetBits());
	EXPECT_EQ(C2DPoint(4, 4), platform.GetBitmap()->GetSize());
}

TEST_F(DrawSurface, AWindowsContextHasPixelsYetGetsThePlatformSurface)
{
	// Zero width, or a side past kCGWindowContextMaxSide, gives no context.
	EXPECT_EQ(nullptr, CGWindowContextCreate(0, 4, 0));
	EXPECT_EQ(nullptr, CGWindowContextCreate(4, kCGWindowContextMaxSide + 1, 0));
	CGContextHandle context = CGWindowContextCreate(8, 4, 0xFFFFFF);
	ASSERT_NE(nullptr, context);
	EXPECT_EQ(nullptr, CGBitmapContextGetData(context)) << "not a bitmap context";
	CGContextHandle recording = CGRecordingContextCreate(1, 1);
	EXPECT_EQ(nullptr, CGWindowContextGetPixels(recording, nullptr));
	CGContextRelease(recording);
	// Top-left, as a flipped view focuses it.
	CGContextTranslateCTM(context, 0, 4);
	CGContextScaleCTM(context, 1, -1);
	// Though the window context has pixels it is no bitmap context, so the platform surface comes
	// back with no bitmap.
	std::unique_ptr<IAdaptedDrawSurface> surface(CreateDrawSurface(context));
	EXPECT_NE(nullptr, dynamic_cast<CDrawSurface*>(surface.get()));
	EXPECT_EQ(nullptr, surface->GetBitmap());
	surface->SetFillColor(CColor(0x12, 0x34, 0x56));
	// After the flip y 0 is the top row, so the fill covers pixels 1 and 2 of the first row in
	// memory.
	surface->FillRectangle(C2DRectangle(1, 0, 2, 1));
	size_t bytesPerRow = 0;
	const uint32_t* pixels = CGWindowContextGetPixels(context, &bytesPerRow);
	ASSERT_NE(nullptr, pixels);
	// 32 bytes per row is 8 pixels of 4 bytes, so the second row starts at index 8.
	EXPECT_EQ(32u, bytesPerRow);
	// The context, filled with 0xFFFFFF at creation, reads back as 0xFFFFFFFF.
	const uint32_t expected[] = {0xFFFFFFFF, 0xFF123456, 0xFF123456, 0xFFFFFFFF};
	for (int x = 0; x < 4; ++x)
		EXPECT_EQ(expected[x], pixels[x]) << x;
	EXPECT_EQ(0xFFFFFFFFu, pixels[8 + 1]) << "the second row stays";
}

TEST_F(DrawSurface, FillStoresEveryColourByteExactly)
{
	CDIBBitmap bitmap(C2DPoint(256, 3), 32);
	CDrawSurface surface(CGContextRetain(bitmap.GetNativeBitmap()));
	// Each of the 256 byte values is filled in each channel, one row per channel, and must come
	// back as the same byte.
	for (int v = 0; v < 256; ++v)
	{
		const uint8_t b = static_cast<uint8_t>(v);
		const CColor colours[3] = {CColor(b, 0, 0), CColor(0, b, 0), CColor(0, 0, b)};
		for (int row = 0; row < 3; ++row)
		{
			surface.SetFillColor(colours[row]);
			surface.FillRectangle(C2DRectangle(v, row, 1, 1));
		}
	}
	const uint32_t* pixels = static_cast<const uint32_t*>(bitmap.GetConstBits());
	for (uint32_t v = 0; v < 256; ++v)
	{
		// Red sits in bits 16–23, green in 8–15 and blue in 0–7, with alpha 0xFF.
		ASSERT_EQ(0xFF000000u | v << 16, pixels[v]) << v;
		ASSERT_EQ(0xFF000000u | v << 8, pixels[256 + v]) << v;
		ASSERT_EQ(0xFF000000u | v, pixels[512 + v]) << v;
	}
}

// Which pixels a drawing changes, as (x, y) pairs.
std::set<std::pair<int, int>> Touched(const CDIBBitmap& bitmap)
{
	// Only the top-left 10 × 10 is scanned, the size these tests use; a nonzero pixel counts as
	// touched, so bitmaps are expected to start all zero.
	std::set<std::pair<int, int>> touched;
	const uint32_t* pixels = static_cast<const uint32_t*>(bitmap.GetConstBits());
	for (int y = 0; y < 10; ++y)
		for (int x = 0; x < 10; ++x)
			if (pixels[y * 10 + x] != 0)
				touched.insert({x, y});
	return touched;
}

TEST_F(DrawSurface, IntegerAxisLinesTouchTheSamePixelsOnBothSurfaces)
{
	// Lines left to right, right to left and bottom to top, a rectangle, and a line cut by a clip
	// after the origin moves by (2, 1).
	const std::function<void(IDrawSurface&)> drawings[] = {
	    [](IDrawSurface& s) { s.DrawLine(C2DPoint(1, 3), C2DPoint(7, 3)); },
	    [](IDrawSurface& s) { s.DrawLine(C2DPoint(8, 5), C2DPoint(2, 5)); },
	    [](IDrawSurface& s) { s.DrawLine(C2DPoint(4, 9), C2DPoint(4, 0)); },
	    [](IDrawSurface& s) { s.DrawRectangle(C2DRectangle(1, 1, 6, 4)); },
	    [](IDrawSurface& s) {
		    s.TranslateOrigin(C2DPoint(2, 1));
		    s.ClipToRectangle(C2DRectangle(0, 0, 4, 4));
		    s.DrawLine(C2DPoint(-5, 2), C2DPoint(9, 2));
	    },
	};
	int index = 0;
	for (const auto& draw : drawings)
	{
		SCOPED_TRACE(index++);
		CDIBBitmap soft(C2DPoint(10, 10), 32), plat(C2DPoint(10, 10), 32);
		std::unique_ptr<IDrawSurface> software(soft.CreateDrawSurface());
		CDrawSurface platform(CGContextRetain(plat.GetNativeBitmap()));
		// The same pen and drawing go to both surfaces.
		for (IDrawSurface* s : {software.get(), static_cast<IDrawSurface*>(&platform)})
		{
			s->SetPenColor(CColor(255, 255, 255));
			draw(*s);
		}
		// Guards against both sets being equal only because both are empty.
		EXPECT_FALSE(Touched(soft).empty());
		EXPECT_EQ(Touched(soft), Touched(plat));
	}
}

TEST_F(DrawSurface, PlatformPointCoversOnlyItsPixel)
{
	CDIBBitmap bitmap(C2DPoint(10, 10), 32);
	CDrawSurface surface(CGContextRetain(bitmap.GetNativeBitmap()));
	surface.SetPenColor(CColor(255, 255, 255));
	// The half-pixel segment covers pixel (3, 4) and none of its neighbours.
	surface.DrawPoint(C2DPoint(3, 4));
	EXPECT_EQ((std::set<std::pair<int, int>>{{3, 4}}), Touched(bitmap));
}

} // namespace
