// The update region of the light widgets: a set of pixels made of rectangles, kept in a platform shape.
#pragma once

#include "Pellix/Graphics/ISimple2DRegion.h"
#include "StandIn/HIShape/HIShape.h"

namespace Pellix
{
namespace Graphics
{

class CSimple2DRegion : public virtual ISimple2DRegion
{
public:
	// A rectangle with a side of zero or less gives an empty region.
	explicit CSimple2DRegion(const Core::C2DRectangle& rect);
	CSimple2DRegion(const CSimple2DRegion&) = delete;
	CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
	~CSimple2DRegion() override;

	Core::C2DRectangle GetBounds() const override;
	bool IsEmpty() const override;
	ISimple2DRegion* Clone() const override;
	void IntersectWithRectangle(const Core::C2DRectangle& rect) override;
	void Offset(const Core::C2DPoint& offset) override;
	Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const override;

	void UnionWithRectangle(const Core::C2DRectangle& rect);
	// The region becomes the rectangle's, as if made anew with it.
	void SetRectangle(const Core::C2DRectangle& rect);

private:
	// Takes over the shape.
	explicit CSimple2DRegion(HIMutableShapeRef shape) : m_Shape(shape) {}

	HIMutableShapeRef m_Shape;
};

} // namespace Graphics
} // namespace Pellix
