#include "Graphics/ImageTestSupport.h"

#include "Pellix/Graphics/CSimple2DRegion.h"

#include <climits>
#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CSimple2DRegion;
using Pellix::Graphics::ISimple2DRegion;

using Simple2DRegion = PellixTest::CImageObjectsTest;

TEST_F(Simple2DRegion, OffsetIntersectAndEmptyFollowTheRectangles)
{
	CSimple2DRegion region(C2DRectangle(10, 20, 30, 40));
	EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 20, 30, 40));
	region.Offset(C2DPoint(5, -5));
	EXPECT_EQ(region.GetBounds(), C2DRectangle(15, 15, 30, 40));
	// (15, 15, 30, 40) meets (0, 0, 20, 20) between 15 and 20 on both axes, which gives 15, 15, 5,
	// 5.
	EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(0, 0, 20, 20)), C2DRectangle(15, 15, 5, 5));
	EXPECT_EQ(region.GetBounds(), C2DRectangle(15, 15, 30, 40)) << "the region itself is unchanged";
	region.IntersectWithRectangle(C2DRectangle(0, 0, 20, 20));
	EXPECT_EQ(region.GetBounds(), C2DRectangle(15, 15, 5, 5));
	EXPECT_FALSE(region.IsEmpty());
	region.IntersectWithRectangle(C2DRectangle(500, 500, 10, 10));
	EXPECT_TRUE(region.IsEmpty());
	// pixman keeps stale extents in an emptied region; bounds must not show them.
	EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 0, 0));
}

TEST_F(Simple2DRegion, ClonesAreIndependentAndUnionsCoverBothRectangles)
{
	CSimple2DRegion region(C2DRectangle(0, 0, 10, 10));
	// Clone returns a new object the caller owns. The unique_ptr deletes it, so the live-object
	// count matches again at TearDown.
	std::unique_ptr<ISimple2DRegion> clone(region.Clone());
	clone->Offset(C2DPoint(100, 0));
	region.UnionWithRectangle(C2DRectangle(50, 60, 5, 5));
	EXPECT_EQ(clone->GetBounds(), C2DRectangle(100, 0, 10, 10));
	// The bounds of (0, 0, 10, 10) and (50, 60, 5, 5) reach 55 across and 65 down.
	EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 55, 65));
	EXPECT_FALSE(region.IsEmpty());
	// The union holds two rectangles, not its bounds.
	EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(20, 20, 20, 20)), C2DRectangle(0, 0, 0, 0));
}

TEST_F(Simple2DRegion, SettingARectangleReplacesEverythingTheRegionHeld)
{
	CSimple2DRegion region(C2DRectangle(0, 0, 10, 10));
	region.UnionWithRectangle(C2DRectangle(50, 60, 5, 5));
	region.SetRectangle(C2DRectangle(20, 20, 4, 4));
	EXPECT_EQ(region.GetBounds(), C2DRectangle(20, 20, 4, 4));
	EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(0, 0, 100, 100)), C2DRectangle(20, 20, 4, 4));
	region.SetRectangle(C2DRectangle(3, 3, -4, 5));
	EXPECT_TRUE(region.IsEmpty()) << "a degenerate rectangle empties it, as when made with one";
	EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 0, 0));
	region.SetRectangle(C2DRectangle(1, 2, 3, 4));
	EXPECT_EQ(region.GetBounds(), C2DRectangle(1, 2, 3, 4));
}

TEST_F(Simple2DRegion, DegenerateRectanglesAreEmptyAndFarEdgesSaturate)
{
	// Each of these makes an empty region with all-zero bounds, and so does its clone: zero width,
	// zero height, negative width, and an INT_MIN height.
	const C2DRectangle empties[] = {{0, 0, 0, 5}, {0, 0, 5, 0}, {3, 3, -4, 5}, {3, 3, 5, INT_MIN}};
	for (const C2DRectangle& rect : empties)
	{
		SCOPED_TRACE(testing::Message()
		             << rect.x << "," << rect.y << "," << rect.width << "," << rect.height);
		CSimple2DRegion region(rect);
		EXPECT_TRUE(region.IsEmpty());
		EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 0, 0));
		std::unique_ptr<ISimple2DRegion> clone(region.Clone());
		EXPECT_TRUE(clone->IsEmpty());
	}

	// The far edge, INT_MAX - 10 + INT_MAX, lies past the int range and is held at INT_MAX,
	// leaving a width of 10.
	CSimple2DRegion wide(C2DRectangle(INT_MAX - 10, 0, INT_MAX, 4));
	EXPECT_EQ(wide.GetBounds(), C2DRectangle(INT_MAX - 10, 0, 10, 4));
	// Adding INT_MAX to x would put even the near edge past INT_MAX.
	wide.Offset(C2DPoint(INT_MAX, 0));
	EXPECT_TRUE(wide.IsEmpty()) << "moved wholly past the end of the range";

	// This rectangle ends at -1, so the union with the second one spans INT_MIN to INT_MAX.
	CSimple2DRegion everything(C2DRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
	everything.UnionWithRectangle(C2DRectangle(0, 0, INT_MAX, INT_MAX));
	EXPECT_EQ(everything.GetBounds(), C2DRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX))
	    << "a width of 2^32 - 1 is held at the int32 maximum";
}

} // namespace
