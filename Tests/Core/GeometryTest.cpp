/*
 * Checks the integer rectangle, point and size types: construction from two corners or from an
 * origin and a size, half-open containment, normalization, offsetting, intersection and
 * subtraction. Each test builds its own values, so no state is shared and the tests can run in any
 * order. The table-driven tests wrap each row in SCOPED_TRACE, so a failure names its input. gtest
 * finds the PrintTo overload by argument-dependent lookup, because it sits in the rectangle's
 * namespace, and uses it to print rectangles.
 */
#include "Pellix/Core/C2DRectangle.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace Pellix
{
namespace Core
{
// Lets failures print rectangles as (x, y, w, h).
void PrintTo(const C2DRectangle& r, std::ostream* os)
{
	*os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace Core
} // namespace Pellix

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Core::C2DSize;

TEST(Geometry, CornerConstructorCountsBothCornersAsInside)
{
	// Passing one corner twice gives a 1×1 rectangle: width = 2 − 2 + 1, so both corners count as
	// inside.
	EXPECT_EQ(C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3)), C2DRectangle(2, 3, 1, 1));
	// The width is 9 − 0 + 1 = 10 and the height is 4 − 0 + 1 = 5.
	EXPECT_EQ(C2DRectangle(C2DPoint(0, 0), C2DPoint(9, 4)), C2DRectangle(0, 0, 10, 5));
	EXPECT_EQ(C2DRectangle(C2DPoint(5, 6), C2DSize(7, 8)), C2DRectangle(5, 6, 7, 8));
}

TEST(Geometry, ContainsExcludesTheRightAndBottomEdges)
{
	const C2DRectangle r(0, 0, 10, 10);
	const struct
	{
		C2DPoint point;
		bool inside;
	} cases[] = {{{0, 0}, true}, {{9, 9}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-1, 5}, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
		EXPECT_EQ(r.Contains(c.point), c.inside);
	}
	// An empty rectangle contains nothing, not even its own origin.
	EXPECT_FALSE(C2DRectangle(3, 3, 0, 0).Contains(C2DPoint(3, 3)));
}

TEST(Geometry, ContainsDoesNotOverflowAtTheEndOfTheRange)
{
	// Here x + width would be INT_MAX + 5, which an int cannot hold. INT_MAX must still count as
	// inside, and INT_MAX − 6, one pixel left of x, as outside.
	const C2DRectangle r(INT_MAX - 5, 0, 10, 1);
	EXPECT_TRUE(r.Contains(C2DPoint(INT_MAX, 0)));
	EXPECT_FALSE(r.Contains(C2DPoint(INT_MAX - 6, 0)));
}

TEST(Geometry, NormalizeFlipsNegativeSizesKeepingTheArea)
{
	C2DRectangle r(10, 10, -4, -6);
	r.Normalize();
	// From (10, 10, −4, −6), x becomes 10 − 4 = 6 and y becomes 10 − 6 = 4, and the sizes turn
	// positive, so the same pixels are covered.
	EXPECT_EQ(r, C2DRectangle(6, 4, 4, 6));
	// Once both sizes are non-negative, normalizing again changes nothing.
	r.Normalize();
	EXPECT_EQ(r, C2DRectangle(6, 4, 4, 6));
}

TEST(Geometry, OffsetMovesThePositionOnly)
{
	C2DRectangle r(1, 2, 3, 4);
	r.Offset(C2DPoint(-5, 10));
	EXPECT_EQ(r, C2DRectangle(-4, 12, 3, 4));
}

TEST(Geometry, PointAddsAndNegatesInPlace)
{
	C2DPoint p(3, -4);
	p += C2DPoint(1, 1);
	EXPECT_EQ(p, C2DPoint(4, -3));
	p.Negate();
	EXPECT_EQ(p, C2DPoint(-4, 3));
	EXPECT_NE(p, C2DPoint(-4, 4));
	EXPECT_NE(C2DSize(1, 2), C2DSize(2, 1));
}

TEST(Geometry, IntersectionOfDisjointRectanglesIsEmptyAtTheLargerCorner)
{
	const struct
	{
		C2DRectangle a, b, expected;
	} cases[] = {
	    {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
	    {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, 0, 0}},
	    {{20, 30, 5, 5}, {0, 0, 10, 10}, {20, 30, 0, 0}},
	    {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
	    // Touching edges share no pixel.
	    {{0, 0, 10, 10}, {10, 0, 5, 10}, {10, 0, 0, 10}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::PrintToString(c.a) + " & " + testing::PrintToString(c.b));
		// In the first row the overlap runs from max(0, 5) = 5 to min(10, 15) = 10 on each axis,
		// which gives (5, 5, 5, 5). For disjoint inputs, in either argument order, the result
		// keeps the larger origin and has zero size.
		EXPECT_EQ(c.a.GetIntersection(c.b), c.expected);
	}
}

TEST(Geometry, SubtractCutsOnlyWhenTheRemainderIsARectangle)
{
	const struct
	{
		C2DRectangle other, expected;
	} cases[] = {
	    {{0, 0, 4, 10}, {4, 0, 6, 10}},      // left strip
	    {{6, -5, 10, 20}, {0, 0, 6, 10}},    // right strip
	    {{0, 0, 10, 3}, {0, 3, 10, 7}},      // top strip
	    {{-1, 8, 12, 5}, {0, 0, 10, 8}},     // bottom strip
	    {{2, 2, 3, 3}, {0, 0, 10, 10}},      // a hole: unchanged
	    {{0, 4, 10, 2}, {0, 0, 10, 10}},     // a band through the middle: unchanged
	    {{20, 20, 5, 5}, {0, 0, 10, 10}},    // disjoint: unchanged
	    {{-5, -5, 20, 20}, {0, 15, 10, -5}}, // covers all: empty, placed below
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::PrintToString(c.other));
		C2DRectangle r(0, 0, 10, 10);
		// Each row starts from (0, 0, 10, 10). Other = (0, 0, 4, 10) covers the whole left side,
		// so x moves to 4 and the width shrinks to 6. A hole, a middle band or a disjoint
		// rectangle would leave a non-rectangular remainder or none, so r stays as it is.
		r.Subtract(c.other);
		EXPECT_EQ(r, c.expected);
	}
}
