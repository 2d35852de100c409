/*
 * Implements HIShape over a pixman region that each CHIShape owns, initialised by the constructor
 * and finalised by the destructor. Doubles from callers reach integer pixels through ClampEdge,
 * which holds values at the int32 ends. Intersection and union hand straight to pixman, while the
 * offset rebuilds the box list itself. A null shape or argument makes each operation do nothing or
 * report empty.
 */
#include "StandIn/HIShape/HIShape.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace StandIn
{
namespace HIShape
{

CHIShape::CHIShape() : CCFObject(static_cast<CoreFoundation::ECFKind>(kHIShapeKind))
{
	pixman_region32_init(&m_Region);
}

CHIShape::~CHIShape()
{
	pixman_region32_fini(&m_Region);
}

} // namespace HIShape
} // namespace StandIn

using StandIn::HIShape::CHIShape;

namespace
{

constexpr double kMinEdge = static_cast<double>(std::numeric_limits<int32_t>::min());
constexpr double kMaxEdge = static_cast<double>(std::numeric_limits<int32_t>::max());

// Callers pass already floored or ceiled finite values, so the cast keeps a whole number.
int32_t ClampEdge(double value)
{
	if (value <= kMinEdge)
		return std::numeric_limits<int32_t>::min();
	if (value >= kMaxEdge)
		return std::numeric_limits<int32_t>::max();
	return static_cast<int32_t>(value);
}

// Takes an int32 edge plus an int32 offset, a sum that fits in int64, and holds it within the
// int32 range.
int64_t ClampEdge64(int64_t value)
{
	if (value < std::numeric_limits<int32_t>::min())
		return std::numeric_limits<int32_t>::min();
	if (value > std::numeric_limits<int32_t>::max())
		return std::numeric_limits<int32_t>::max();
	return value;
}

// Sets the region to the pixels the rectangle touches; empty for a side of zero or less or for a
// value that is not finite.
void SetToRect(pixman_region32_t& region, const CGDRect* rect)
{
	pixman_region32_clear(&region);
	if (rect == nullptr || !CGDRectIsFinite(*rect) || !(rect->width > 0.0) || !(rect->height > 0.0))
		return;
	// Rounds outwards: (0.5, 1.2, 2, 0.3) gives x0 0, y0 1, x1 ceil(2.5) = 3 and y1 ceil(1.5) = 2,
	// the box (0,1)-(3,2).
	const int32_t x0 = ClampEdge(std::floor(rect->x));
	const int32_t y0 = ClampEdge(std::floor(rect->y));
	const int32_t x1 = ClampEdge(std::ceil(rect->x + rect->width));
	const int32_t y1 = ClampEdge(std::ceil(rect->y + rect->height));
	// Clamping can make both edges equal, for example for a rectangle lying wholly beyond the
	// int32 maximum.
	if (x1 <= x0 || y1 <= y0)
		return;
	pixman_box32_t box{x0, y0, x1, y1};
	// init_rects initialises from scratch, so the old region is finalised first to free what it
	// held.
	pixman_region32_fini(&region);
	pixman_region32_init_rects(&region, &box, 1);
}

} // namespace

HIMutableShapeRef HIAsShape(CFTypeHandle value)
{
	if (CFGetKind(value) != StandIn::HIShape::kHIShapeKind)
		return nullptr;
	return static_cast<HIMutableShapeRef>(value);
}

HIMutableShapeRef HIShapeCreateMutableWithRect(const CGDRect* rect)
{
	CHIShape* shape = new (std::nothrow) CHIShape();
	if (shape != nullptr)
		SetToRect(shape->GetRegion(), rect);
	return shape;
}

void HIShapeSetWithRect(HIMutableShapeRef shape, const CGDRect* rect)
{
	if (shape != nullptr)
		SetToRect(shape->GetRegion(), rect);
}

HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef shape)
{
	CHIShape* copy = new (std::nothrow) CHIShape();
	// A null source leaves the copy empty rather than failing.
	if (copy != nullptr && shape != nullptr)
		pixman_region32_copy(&copy->GetRegion(), const_cast<pixman_region32_t*>(&shape->GetRegion()));
	return copy;
}

void HIShapeIntersect(HIShapeRef first, HIShapeRef second, HIMutableShapeRef destination)
{
	if (first == nullptr || second == nullptr || destination == nullptr)
		return;
	pixman_region32_intersect(&destination->GetRegion(), const_cast<pixman_region32_t*>(&first->GetRegion()),
	                          const_cast<pixman_region32_t*>(&second->GetRegion()));
}

void HIShapeUnion(HIShapeRef first, HIShapeRef second, HIMutableShapeRef destination)
{
	if (first == nullptr || second == nullptr || destination == nullptr)
		return;
	pixman_region32_union(&destination->GetRegion(), const_cast<pixman_region32_t*>(&first->GetRegion()),
	                      const_cast<pixman_region32_t*>(&second->GetRegion()));
}

void HIShapeOffset(HIMutableShapeRef shape, double dx, double dy)
{
	if (shape == nullptr || !std::isfinite(dx) || !std::isfinite(dy))
		return;
	pixman_region32_t& region = shape->GetRegion();
	if (!pixman_region32_not_empty(&region))
		return;
	// Rounds half up: 1.5 becomes 2 and -1.5 becomes -1.
	const int64_t ox = ClampEdge(std::floor(dx + 0.5));
	const int64_t oy = ClampEdge(std::floor(dy + 0.5));
	// pixman's own offset wraps edges that leave the int32 range; rebuild the boxes held at its ends,
	// dropping those that shrink to nothing there.
	int count = 0;
	const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
	// At least one element, so a count of zero still gets a valid array.
	pixman_box32_t* moved = new (std::nothrow) pixman_box32_t[count > 0 ? count : 1];
	if (moved == nullptr)
		return;
	int kept = 0;
	for (int i = 0; i < count; ++i)
	{
		pixman_box32_t box;
		box.x1 = static_cast<int32_t>(ClampEdge64(boxes[i].x1 + ox));
		box.y1 = static_cast<int32_t>(ClampEdge64(boxes[i].y1 + oy));
		box.x2 = static_cast<int32_t>(ClampEdge64(boxes[i].x2 + ox));
		box.y2 = static_cast<int32_t>(ClampEdge64(boxes[i].y2 + oy));
		// A box pressed flat against an int32 end, with x1 and x2 both held at the maximum, is
		// dropped.
		if (box.x1 < box.x2 && box.y1 < box.y2)
			moved[kept++] = box;
	}
	pixman_region32_t result;
	pixman_region32_init_rects(&result, moved, kept);
	delete[] moved;
	// The old region is freed, and the result takes its place by plain struct copy; region then
	// owns the storage, so result is not finalised.
	pixman_region32_fini(&region);
	region = result;
}

CGDRect* HIShapeGetBounds(HIShapeRef shape, CGDRect* bounds)
{
	if (bounds == nullptr)
		return nullptr;
	// pixman keeps the last extents of a region that became empty: an empty shape has none.
	if (HIShapeIsEmpty(shape))
	{
		*bounds = CGDRectMake(0.0, 0.0, 0.0, 0.0);
		return bounds;
	}
	// Extents run from (x1, y1) to an exclusive (x2, y2); the width and height are taken in
	// double, so x2 - x1 cannot overflow int32.
	const pixman_box32_t* box = pixman_region32_extents(const_cast<pixman_region32_t*>(&shape->GetRegion()));
	*bounds = CGDRectMake(box->x1, box->y1, static_cast<double>(box->x2) - box->x1,
	                      static_cast<double>(box->y2) - box->y1);
	return bounds;
}

bool HIShapeIsEmpty(HIShapeRef shape)
{
	return shape == nullptr ||
	       !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&shape->GetRegion()));
}
