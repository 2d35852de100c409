/*
 * Checks how a test widget's view draws through a painter. Flipped and unflipped views give the
 * same pixels. Only the invalidated rectangles reach the painter, and each pass keeps nothing from
 * the last. Buffered mode (2) keeps one bitmap of the widget's size, counted in the drawing-cache
 * budget, while mode 1 draws straight onto the window. A widget with no area draws nothing and
 * gets no bitmap. CBarPainter records, for each draw, the region's bounds, the part of the region
 * inside a probe rectangle, and the surface's bitmap and its size.
 */
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/ISimple2DRegion.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CColor;
using PellixTest::CAppKitTest;
using PellixTest::CTestWidget;
using PellixTest::Sel;
namespace Testing = StandIn::AppKit::Testing;

// Blue, with a red bar near its top-left corner; it notes the region and the surface of each draw.
class CBarPainter : public PellixTest::CTestPainter
{
public:
	explicit CBarPainter(const C2DPoint& size) : CTestPainter(size, true) {}

	void Draw(Pellix::Graphics::IDrawSurface& surface,
	          const Pellix::Graphics::ISimple2DRegion* region) const override
	{
		CTestPainter::Draw(surface, region);
		// A (-1,-1,-1,-1) rectangle stands for a draw with no region.
		m_Regions.push_back(region != nullptr ? region->GetBounds() : C2DRectangle(-1, -1, -1, -1));
		// The probe (20,10,10,10) lies in the gap between the rectangles invalidated in the region
		// test. An empty result shows the region keeps them apart instead of merging them into
		// their bounding box.
		m_Between.push_back(region != nullptr ? region->GetIntersectionBounds(C2DRectangle(20, 10, 10, 10))
		                                      : C2DRectangle(-1, -1, -1, -1));
		const Pellix::Graphics::IBitmap* bitmap = surface.GetConstBitmap();
		m_Bitmaps.push_back(bitmap);
		m_Sizes.push_back(bitmap != nullptr ? bitmap->GetSize() : C2DPoint(-1, -1));
		surface.SetFillColor(CColor(0, 0, 255));
		surface.FillRectangle(C2DRectangle(0, 0, GetSize().x, GetSize().y));
		surface.SetFillColor(CColor(255, 0, 0));
		// The bar covers x 2 to 11 and y 3 to 7 of the widget.
		surface.FillRectangle(C2DRectangle(2, 3, 10, 5));
	}

	mutable std::vector<C2DRectangle> m_Regions;
	mutable std::vector<C2DRectangle> m_Between;
	mutable std::vector<const Pellix::Graphics::IBitmap*> m_Bitmaps;
	mutable std::vector<C2DPoint> m_Sizes;
};

class WidgetDrawing : public CAppKitTest
{
protected:
	// The content's pixels, top row first.
	static std::vector<uint32_t> Pixels(id window, int width, int height)
	{
		// Row-major: a 40×30 window gives 1200 values, with pixel (x,y) at y*40+x.
		std::vector<uint32_t> pixels;
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
				pixels.push_back(Testing::GetPixel(window, x, y));
		return pixels;
	}
};

TEST_F(WidgetDrawing, AFlippedAndAnUnflippedViewShowTheSamePictureFromTheirTopLeftCorner)
{
	std::vector<uint32_t> pictures[2];
	for (int flipped = 0; flipped < 2; ++flipped)
	{
		SCOPED_TRACE(flipped);
		id window = NewWindow(NSMakeRect(0, 0, 40, 30));
		CBarPainter painter(C2DPoint(30, 20));
		CTestWidget widget(nullptr, PellixTest::kNoTargets, &painter, flipped != 0);
		widget.SetPosition(C2DPoint(5, 5));
		widget.SetSize(C2DPoint(30, 20));
		ASSERT_TRUE(widget.CreateIn(ContentView(window)));
		pictures[flipped] = Pixels(window, 40, 30);
		// The widget sits at (5,5), so the bar covers window x 7 to 16 and y 8 to 12. (16,12) is
		// its last pixel and (17,13) is already blue. (34,24) is the widget's last pixel, and
		// (35,25) shows the window's background.
		EXPECT_EQ(Testing::GetPixel(window, 7, 8), 0xFF0000u);
		EXPECT_EQ(Testing::GetPixel(window, 16, 12), 0xFF0000u);
		EXPECT_EQ(Testing::GetPixel(window, 17, 13), 0x0000FFu);
		EXPECT_EQ(Testing::GetPixel(window, 34, 24), 0x0000FFu);
		EXPECT_EQ(Testing::GetPixel(window, 35, 25), 0xECECECu);
	}
	EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(WidgetDrawing, OnlyTheRectanglesBeingDrawnReachThePainter)
{
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	CBarPainter painter(C2DPoint(100, 50));
	CTestWidget widget(nullptr, PellixTest::kNoTargets, &painter);
	widget.SetPosition(C2DPoint(10, 10));
	widget.SetSize(C2DPoint(100, 50));
	ASSERT_TRUE(widget.CreateIn(ContentView(window)));
	msg<void>(window, Sel("displayIfNeeded"));
	ASSERT_EQ(painter.m_Regions.size(), 1u);
	// The first display draws the whole widget, in the widget's own coordinates.
	EXPECT_EQ(painter.m_Regions[0], C2DRectangle(0, 0, 100, 50));

	widget.InvalidateRect(C2DRectangle(2, 2, 5, 5));
	widget.InvalidateRect(C2DRectangle(60, 30, 10, 10));
	msg<void>(window, Sel("displayIfNeeded"));
	ASSERT_EQ(painter.m_Regions.size(), 2u);
	// The bounds run from (2,2) to (70,40), which covers both rectangles (2,2,5,5) and
	// (60,30,10,10).
	EXPECT_EQ(painter.m_Regions[1], C2DRectangle(2, 2, 68, 38));
	EXPECT_EQ(painter.m_Between[1], C2DRectangle(0, 0, 0, 0)) << "nothing between the two rectangles";
	msg<void>(window, Sel("displayIfNeeded"));
	EXPECT_EQ(painter.m_Regions.size(), 2u) << "nothing left to draw";

	widget.InvalidateRect(C2DRectangle(60, 30, 10, 10));
	msg<void>(window, Sel("displayIfNeeded"));
	ASSERT_EQ(painter.m_Regions.size(), 3u);
	// The second pass's first rectangle is not drawn again.
	EXPECT_EQ(painter.m_Regions[2], C2DRectangle(60, 30, 10, 10)) << "nothing kept from the last pass";
}

TEST_F(WidgetDrawing, BufferedDrawingKeepsOneBitmapOfTheWidgetsSizeBetweenPasses)
{
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	CBarPainter painter(C2DPoint(100, 50));
	CTestWidget widget(nullptr, PellixTest::kNoTargets, &painter);
	widget.SetSize(C2DPoint(100, 50));
	widget.SetBufferingMode(2);
	const size_t cachesBefore = Pellix::Graphics::CDrawingCacheBudget::GetUsed();
	ASSERT_TRUE(widget.CreateIn(ContentView(window)));
	const std::vector<uint32_t> buffered = Pixels(window, 120, 60);
	const Pellix::Graphics::IBitmap* bitmap = widget.GetBufferBitmap();
	ASSERT_NE(bitmap, nullptr);
	// Made with 24 bits, which the platform lays out as 32: the drawing caches count what it takes.
	EXPECT_EQ(bitmap->GetBitsPerPixel(), 32);
	EXPECT_EQ(bitmap->GetSize(), C2DPoint(100, 50));
	// 100 × 50 pixels × 4 bytes = 20000 bytes of the budget.
	EXPECT_EQ(Pellix::Graphics::CDrawingCacheBudget::GetUsed() - cachesBefore, size_t{100 * 50 * 4});
	widget.InvalidateRect(C2DRectangle(0, 0, 20, 20));
	msg<void>(window, Sel("displayIfNeeded"));
	EXPECT_EQ(widget.GetBufferBitmap(), bitmap) << "kept between passes";
	widget.SetSize(C2DPoint(80, 40));
	msg<void>(window, Sel("displayIfNeeded"));
	bitmap = widget.GetBufferBitmap();
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->GetSize(), C2DPoint(80, 40));
	// After the resize, only the new 80×40 bitmap (12800 bytes) is counted, so the old one was
	// given back.
	EXPECT_EQ(Pellix::Graphics::CDrawingCacheBudget::GetUsed() - cachesBefore, size_t{80 * 40 * 4});
	widget.SetBufferingMode(1);
	widget.Invalidate();
	msg<void>(window, Sel("displayIfNeeded"));
	// The painter drew into the bitmap three times, then onto the window, which has no bitmap.
	ASSERT_EQ(painter.m_Bitmaps.size(), 4u);
	EXPECT_NE(painter.m_Bitmaps[2], nullptr);
	EXPECT_EQ(painter.m_Sizes[2], C2DPoint(80, 40));
	EXPECT_EQ(painter.m_Bitmaps[3], nullptr);

	// The copy shows what direct drawing shows.
	widget.SetSize(C2DPoint(100, 50));
	msg<void>(window, Sel("displayIfNeeded"));
	EXPECT_EQ(Pixels(window, 120, 60), buffered);
}

TEST_F(WidgetDrawing, AWidgetWithoutAreaDrawsNothingBuffered)
{
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	CBarPainter painter(C2DPoint(0, 0));
	CTestWidget widget(nullptr, PellixTest::kNoTargets, &painter);
	widget.SetBufferingMode(2);
	ASSERT_TRUE(widget.CreateIn(ContentView(window)));
	msg<void>(window, Sel("display"));
	EXPECT_EQ(painter.GetDrawCount(), 0);
	EXPECT_EQ(widget.GetBufferBitmap(), nullptr);
	// A width of zero still means no area, so no bitmap is made.
	widget.SetSize(C2DPoint(0, 30));
	EXPECT_EQ(widget.GetBufferBitmap(), nullptr);
}

} // namespace
