// Shapes of the human-interface toolbox stand-in: sets of pixels made of rectangles, over pixman
// regions. The update regions of the light widgets live in them.
//
// Coordinates are integers: a rectangle crossing over as doubles is rounded outwards to whole pixels
// (its edges floored and ceiled), and every edge is kept within the int32 range. A rectangle with a
// side of zero or less, or one that is not finite, is empty.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreGraphics/CGGeometry.h"

#include <pixman.h>

namespace StandIn
{
namespace HIShape
{

// The kind number of shapes among the property-list values.
constexpr uint32_t kHIShapeKind = 120;

class CHIShape : public CoreFoundation::CCFObject
{
public:
	CHIShape();
	~CHIShape() override;

	pixman_region32_t& GetRegion() { return m_Region; }
	const pixman_region32_t& GetRegion() const { return m_Region; }

private:
	pixman_region32_t m_Region;
};

} // namespace HIShape
} // namespace StandIn

using HIShapeRef = const StandIn::HIShape::CHIShape*;
using HIMutableShapeRef = StandIn::HIShape::CHIShape*;

// Every shape starts with one reference, released with CFRelease. Null when memory runs out.
HIMutableShapeRef HIShapeCreateMutableWithRect(const CGDRect* rect);
HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef shape);
// The shape becomes the pixels of the rectangle, as a new shape made with it would hold (a null shape
// changes nothing): a drawing pass reuses its region without making a new object.
void HIShapeSetWithRect(HIMutableShapeRef shape, const CGDRect* rect);
// destination = first ∩ second, or first ∪ second; the destination may be one of the two. Null
// arguments change nothing.
void HIShapeIntersect(HIShapeRef first, HIShapeRef second, HIMutableShapeRef destination);
void HIShapeUnion(HIShapeRef first, HIShapeRef second, HIMutableShapeRef destination);
// Moves the shape; offsets are rounded to whole pixels and edges that would leave the int32 range
// are held at its ends.
void HIShapeOffset(HIMutableShapeRef shape, double dx, double dy);
// The bounding box; (0, 0, 0, 0) for an empty or null shape.
CGDRect* HIShapeGetBounds(HIShapeRef shape, CGDRect* bounds);
// True for null.
bool HIShapeIsEmpty(HIShapeRef shape);
// The value as a shape when it is one, otherwise null.
HIMutableShapeRef HIAsShape(CFTypeHandle value);
