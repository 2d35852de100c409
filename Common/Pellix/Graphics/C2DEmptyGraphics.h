// The painter of widgets that have no artwork of their own (click areas laid over a skin's background,
// pads): draws nothing, lets what lies beneath show through, and is hit anywhere inside its size.
#pragma once

#include "Pellix/Graphics/C2DGraphicsBase.h"

namespace Pellix
{
namespace Graphics
{

class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
	// Size 0 × 0, so hit nowhere until it is given a size.
	explicit C2DEmptyGraphics(bool transparent = true, bool hitTestable = true)
	    : m_Transparent(transparent), m_HitTestable(hitTestable)
	{
	}

	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	// Inside [0, width) × [0, height) when hit-testable; never otherwise.
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return m_Transparent; }

private:
	bool m_Transparent;
	bool m_HitTestable;
};

} // namespace Graphics
} // namespace Pellix
