/*
 * Draw does nothing, and HitTest compares the point with the current GetSize, excluding the far
 * sides.
 */
#include "Pellix/Graphics/C2DEmptyGraphics.h"

namespace Pellix
{
namespace Graphics
{

void C2DEmptyGraphics::Draw(IDrawSurface&, const ISimple2DRegion*) const {}

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) const
{
	if (!m_HitTestable)
		return false;
	const Core::C2DPoint size = GetSize();
	// A 10 × 4 painter is hit at (9, 3) but not at (10, 3).
	return point.x >= 0 && point.x < size.x && point.y >= 0 && point.y < size.y;
}

} // namespace Graphics
} // namespace Pellix
