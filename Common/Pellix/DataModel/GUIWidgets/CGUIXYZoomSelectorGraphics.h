// The painter of the XY zoom selector: draws nothing but the rubber band, an outline of the part of
// the view being selected, and takes the pointer everywhere while letting the view show through.
#pragma once

#include "Pellix/Graphics/C2DGraphicsBase.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
	// Size 0 × 0; the band is empty, white, at (0, 0).
	CGUIXYZoomSelectorGraphics();
	~CGUIXYZoomSelectorGraphics() override;

	// Moves and sizes the band (widget coordinates); negative sides count as 0. When anything changed,
	// the old band is invalidated, then the new one.
	void SetRectangle(const Core::C2DRectangle& rect);
	Core::C2DRectangle GetRectangle() const;
	// The band's outline: its colour is the skin's.
	Graphics::C2DRectangleGraphics& GetOutline() { return m_Outline; }

	// The band's outline, nothing when the band is empty; the region is not consulted.
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

private:
	Graphics::C2DRectangleGraphics m_Outline;
	CInvalidateRelay m_InvalidateRelay;
	Core::C2DPoint m_BandPosition;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
