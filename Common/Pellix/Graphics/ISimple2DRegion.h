// An update region: the set of pixels a painter is asked to draw, in the painter's coordinates.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

namespace Pellix
{
namespace Graphics
{

class ISimple2DRegion
{
public:
	// The bounding box; (0, 0, 0, 0) for an empty region.
	virtual Core::C2DRectangle GetBounds() const = 0;
	virtual bool IsEmpty() const = 0;
	// An independent copy, owned by the caller.
	virtual ISimple2DRegion* Clone() const = 0;
	virtual void IntersectWithRectangle(const Core::C2DRectangle& rect) = 0;
	virtual void Offset(const Core::C2DPoint& offset) = 0;
	// The bounds of the region's part inside the rectangle; the region is unchanged.
	virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const = 0;
	virtual ~ISimple2DRegion() = default;
};

} // namespace Graphics
} // namespace Pellix
