/*
 * Keeps the rubber band as a position of its own plus the outline's size, and draws the outline
 * shifted to that position. SetRectangle compares both parts with what is held and, only if one
 * changed, invalidates the old band and then the new one. Repaints the outline asks for are
 * forwarded unchanged to this painter's own invalidate notify.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelectorGraphics.h"

#include "Pellix/Graphics/IDrawSurface.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
    : m_InvalidateRelay(&GetInvalidateNotify(), &Core::TIArgNotify<const Core::C2DRectangle&>::Notify),
      m_BandPosition(0, 0)
{
	// The outline's own repaints (a new colour) reach the widget as they are.
	m_Outline.GetInvalidateEvent().AddListener(&m_InvalidateRelay);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
	m_Outline.GetInvalidateEvent().RemoveListener(&m_InvalidateRelay);
}

// The outline holds only a size, so the band's corner comes from the stored position.
Core::C2DRectangle CGUIXYZoomSelectorGraphics::GetRectangle() const
{
	const Core::C2DPoint size = m_Outline.GetSize();
	return Core::C2DRectangle(m_BandPosition.x, m_BandPosition.y, size.x, size.y);
}

void CGUIXYZoomSelectorGraphics::SetRectangle(const Core::C2DRectangle& rect)
{
	// Captured before either part changes, since afterwards the old band could no longer be
	// rebuilt.
	const Core::C2DRectangle old = GetRectangle();
	bool changed = false;
	const Core::C2DPoint position(rect.x, rect.y);
	if (position != m_BandPosition)
	{
		m_BandPosition = position;
		changed = true;
	}
	const Core::C2DPoint size(rect.width, rect.height);
	if (size != m_Outline.GetSize())
	{
		m_Outline.SetSize(size);
		changed = true;
	}
	// An unchanged band asks for no repaint.
	if (!changed)
		return;
	// Old first: what the band left must be repainted before where it now lies.
	GetInvalidateNotify().Notify(old);
	GetInvalidateNotify().Notify(GetRectangle());
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	surface.SaveState();
	// The outline draws from its own origin, so the band's position is applied here, and the saved
	// state puts the caller's origin back.
	surface.TranslateOrigin(m_BandPosition);
	m_Outline.Draw(surface, nullptr);
	surface.RestoreState();
}

bool CGUIXYZoomSelectorGraphics::HitTest(const Core::C2DPoint&) const
{
	return true;
}

bool CGUIXYZoomSelectorGraphics::IsTransparent() const
{
	return true;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
