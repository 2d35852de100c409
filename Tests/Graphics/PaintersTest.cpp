#include "Graphics/ImageTestSupport.h"
#include "Support/PainterEvents.h"

#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CSimple2DRegion.h"

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::C2DRectangleGraphics;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CColorDrawer;
using Pellix::Graphics::CSimple2DRegion;
using PellixTest::CLoggingSurface;
using PellixTest::CPainterEvents;

TEST(Painters, SetSizeComparesBeforeClampingAndNeverInvalidates)
{
	C2DRectangleGraphics painter;
	CPainterEvents events(painter);
	// Five calls give four events. Repeating (10, 10) fires nothing. (-3, -4) differs from (10,
	// 10) before it is clamped to (0, 0). (-5, 10) differs from (0, 10) before it clamps back to
	// the same size.
	painter.SetSize(C2DPoint(10, 10));
	painter.SetSize(C2DPoint(10, 10));
	painter.SetSize(C2DPoint(-3, -4));
	EXPECT_EQ(painter.GetSize(), C2DPoint(0, 0));
	painter.SetSize(C2DPoint(0, 10));
	painter.SetSize(C2DPoint(-5, 10));
	EXPECT_EQ(painter.GetSize(), C2DPoint(0, 10));
	EXPECT_EQ(events.Take(), "S, S, S, S") << "(-5, 10) on (0, 10) stores the same size and still fires";
}

TEST(Painters, ColourSettersInvalidateTheWholePainterOnlyOnChange)
{
	C2DRectangleGraphics outline;
	CColorDrawer fill(CColor(1, 2, 3), true);
	CPainterEvents outlineEvents(outline), fillEvents(fill);
	outline.SetColor(CColor(255, 255, 255));
	outline.SetColor(CColor(255, 255, 254));
	fill.SetSize(C2DPoint(7, 9));
	fill.SetColor(CColor(1, 2, 3));
	fill.SetColor(CColor(1, 3, 3));
	// The first SetColor logs nothing, so white must be the outline's starting colour. The
	// invalidated rectangle is the painter's whole size, here 0 × 0.
	EXPECT_EQ(outlineEvents.Take(), "I 0,0,0,0");
	EXPECT_EQ(fillEvents.Take(), "S, I 0,0,7,9");
}

TEST(Painters, RectangleOutlineSetsTheSurfaceStateUnlessItHasNoSize)
{
	C2DRectangleGraphics painter;
	painter.SetColor(CColor(10, 20, 30));
	CLoggingSurface surface;
	painter.Draw(surface, nullptr);
	EXPECT_EQ(surface.Take(), "");
	// A zero width still draws; only a painter with no size at all drew nothing above. The region
	// passed to Draw leaves the rectangle as it is.
	painter.SetSize(C2DPoint(0, 7));
	CSimple2DRegion ignored(C2DRectangle(1, 1, 2, 2));
	painter.Draw(surface, &ignored);
	EXPECT_EQ(surface.Take(),
	          "SetTransparentTextBackground 1\nSetPenColor 10 20 30\nSetPenStyle 0\nDrawRectangle 0 0 0 7");
	EXPECT_FALSE(painter.HitTest(C2DPoint(0, 0)));
	EXPECT_TRUE(painter.IsTransparent());
}

TEST(Painters, ColourDrawerFillsTheRegionBoundsAndGivesItsFixedHitAnswer)
{
	CColorDrawer hit(CColor(9, 8, 7), true), miss(CColor(0, 0, 0), false);
	hit.SetSize(C2DPoint(50, 40));
	CLoggingSurface surface;
	hit.Draw(surface, nullptr);
	CSimple2DRegion region(C2DRectangle(5, 6, 3, 4));
	region.UnionWithRectangle(C2DRectangle(20, 30, 2, 2));
	hit.Draw(surface, &region);
	// The second fill is the bounds of the two-rectangle region: x runs from 5 to 22 and y from 6
	// to 32, giving 5, 6, 17, 26.
	EXPECT_EQ(surface.Take(),
	          "SetFillColor 9 8 7\nFillRectangle 0 0 50 40\nSetFillColor 9 8 7\nFillRectangle 5 6 17 26");
	// HitTest gives the answer fixed at construction for every point, even one outside the 50 × 40
	// size.
	for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(49, 39), C2DPoint(-100, 500)})
	{
		EXPECT_TRUE(hit.HitTest(point));
		EXPECT_FALSE(miss.HitTest(point));
	}
	EXPECT_FALSE(hit.IsTransparent());
}

} // namespace
