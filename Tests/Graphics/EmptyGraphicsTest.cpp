// The painter of widgets without artwork: hit exactly inside its size, never at 0 × 0, transparent, and
// drawing nothing.

#include "Graphics/ImageTestSupport.h"

#include "Pellix/Graphics/C2DEmptyGraphics.h"

#include <gtest/gtest.h>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Graphics::C2DEmptyGraphics;

TEST(EmptyGraphics, IsHitInsideItsSizeOnlyAndNowhereAtZeroOrNegativeSizes)
{
	// A point is hit when 0 ≤ x < width and 0 ≤ y < height. A zero side therefore leaves no point
	// to hit, so a size of (1, 0) is hit nowhere.
	struct SCase
	{
		C2DPoint size;
		C2DPoint point;
		bool hit;
	} const cases[] = {
	    {C2DPoint(30, 20), C2DPoint(0, 0), true},
	    {C2DPoint(30, 20), C2DPoint(29, 19), true},
	    {C2DPoint(30, 20), C2DPoint(30, 0), false},
	    {C2DPoint(30, 20), C2DPoint(0, 20), false},
	    {C2DPoint(30, 20), C2DPoint(-1, 5), false},
	    {C2DPoint(30, 20), C2DPoint(5, -1), false},
	    {C2DPoint(0, 0), C2DPoint(0, 0), false},
	    {C2DPoint(1, 0), C2DPoint(0, 0), false},
	    {C2DPoint(1, 1), C2DPoint(0, 0), true},
	    // A negative side is held at 0, so the painter is hit nowhere rather than everywhere.
	    {C2DPoint(-5, 20), C2DPoint(-3, 5), false},
	    {C2DPoint(30, -20), C2DPoint(5, -3), false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + " at " +
		             std::to_string(c.point.x) + "," + std::to_string(c.point.y));
		C2DEmptyGraphics painter;
		painter.SetSize(c.size);
		// SetSize never keeps a negative side, whatever it is given.
		EXPECT_GE(painter.GetSize().x, 0);
		EXPECT_GE(painter.GetSize().y, 0);
		EXPECT_EQ(painter.HitTest(c.point), c.hit);
	}

	// With false as its second argument the painter answers no to every hit test, even inside its
	// size.
	C2DEmptyGraphics unhittable(true, false);
	unhittable.SetSize(C2DPoint(30, 20));
	EXPECT_FALSE(unhittable.HitTest(C2DPoint(5, 5)));
}

TEST(EmptyGraphics, DrawsNothingAndShowsWhatLiesBeneath)
{
	C2DEmptyGraphics painter;
	EXPECT_EQ(painter.GetSize(), C2DPoint(0, 0));
	painter.SetSize(C2DPoint(30, 20));
	PellixTest::CLoggingSurface surface;
	// Take returns what Draw logged on the surface, and the log must be empty.
	painter.Draw(surface, nullptr);
	EXPECT_EQ(surface.Take(), "");
	EXPECT_TRUE(painter.IsTransparent());
	// With false as its first argument the painter reports itself opaque, while the default
	// painter is transparent.
	EXPECT_FALSE(C2DEmptyGraphics(false, true).IsTransparent());
}

} // namespace
