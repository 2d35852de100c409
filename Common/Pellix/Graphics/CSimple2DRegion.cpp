/*
 * Keeps a region as a mutable platform shape. Rectangles become double rects, shape operations
 * combine them, and bounds are read back as int32 pixels. A null shape, which is what results when
 * creation gives null, acts as an empty region: queries give zero rectangles and every edit but
 * SetRectangle does nothing. Each temporary shape is released right after its one use.
 */
#include "Pellix/Graphics/CSimple2DRegion.h"

#include <cstdint>
#include <limits>
#include <new>

namespace Pellix
{
namespace Graphics
{

namespace
{

CGDRect ToCGRect(const Core::C2DRectangle& rect)
{
	// Doubles hold x + width exactly, so a far edge beyond the int32 range reaches the shape, which
	// holds it at the range's end.
	return CGDRectMake(rect.x, rect.y, rect.width, rect.height);
}

// Truncation toward zero, held within the int32 range (a shape can be 2^32 - 1 pixels wide).
int32_t Truncate(double value)
{
	// Only NaN compares unequal to itself, and it becomes 0.
	if (!(value == value))
		return 0;
	// Casting a double outside the int32 range is undefined behaviour, so both ends are clamped
	// before the cast.
	if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
		return std::numeric_limits<int32_t>::min();
	if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
		return std::numeric_limits<int32_t>::max();
	return static_cast<int32_t>(value);
}

Core::C2DRectangle BoundsOf(HIShapeRef shape)
{
	CGDRect bounds;
	HIShapeGetBounds(shape, &bounds);
	// The origin truncates toward zero (-2.5 gives -2), while the sizes round to nearest (9.6 +
	// 0.5 = 10.1 gives 10).
	return Core::C2DRectangle(Truncate(bounds.x), Truncate(bounds.y), Truncate(bounds.width + 0.5),
	                          Truncate(bounds.height + 0.5));
}

} // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rect)
{
	const CGDRect native = ToCGRect(rect);
	m_Shape = HIShapeCreateMutableWithRect(&native);
}

CSimple2DRegion::~CSimple2DRegion()
{
	if (m_Shape != nullptr)
		CFRelease(m_Shape);
}

Core::C2DRectangle CSimple2DRegion::GetBounds() const
{
	if (m_Shape == nullptr)
		return Core::C2DRectangle(0, 0, 0, 0);
	return BoundsOf(m_Shape);
}

bool CSimple2DRegion::IsEmpty() const
{
	return m_Shape == nullptr || HIShapeIsEmpty(m_Shape);
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
	if (m_Shape == nullptr)
		return new CSimple2DRegion(Core::C2DRectangle(0, 0, 0, 0));
	// The private constructor takes over the copy; a null copy gives a region that acts as empty.
	return new CSimple2DRegion(HIShapeCreateMutableCopy(m_Shape));
}

void CSimple2DRegion::IntersectWithRectangle(const Core::C2DRectangle& rect)
{
	if (m_Shape == nullptr)
		return;
	const CGDRect native = ToCGRect(rect);
	HIMutableShapeRef other = HIShapeCreateMutableWithRect(&native);
	if (other == nullptr)
		return;
	// The result is written into the third argument, here the region's own shape.
	HIShapeIntersect(m_Shape, other, m_Shape);
	CFRelease(other);
}

void CSimple2DRegion::SetRectangle(const Core::C2DRectangle& rect)
{
	const CGDRect native = ToCGRect(rect);
	// The existing shape is reused; when it is null a new one is made, so this is the only edit
	// that can bring back a null region.
	if (m_Shape != nullptr)
		HIShapeSetWithRect(m_Shape, &native);
	else
		m_Shape = HIShapeCreateMutableWithRect(&native);
}

void CSimple2DRegion::UnionWithRectangle(const Core::C2DRectangle& rect)
{
	if (m_Shape == nullptr)
		return;
	const CGDRect native = ToCGRect(rect);
	HIMutableShapeRef other = HIShapeCreateMutableWithRect(&native);
	if (other == nullptr)
		return;
	HIShapeUnion(m_Shape, other, m_Shape);
	CFRelease(other);
}

void CSimple2DRegion::Offset(const Core::C2DPoint& offset)
{
	if (m_Shape != nullptr)
		HIShapeOffset(m_Shape, offset.x, offset.y);
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rect) const
{
	if (m_Shape == nullptr)
		return Core::C2DRectangle(0, 0, 0, 0);
	const CGDRect native = ToCGRect(rect);
	HIMutableShapeRef other = HIShapeCreateMutableWithRect(&native);
	if (other == nullptr)
		return Core::C2DRectangle(0, 0, 0, 0);
	// The intersection goes into the temporary, which keeps this const method from touching
	// m_Shape.
	HIShapeIntersect(m_Shape, other, other);
	const Core::C2DRectangle bounds = BoundsOf(other);
	CFRelease(other);
	return bounds;
}

} // namespace Graphics
} // namespace Pellix
