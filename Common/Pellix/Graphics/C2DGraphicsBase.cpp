/*
 * Size and invalidate bookkeeping shared by all painters, plus the outline and fill painters. The
 * colour setters store the new value and then call InvalidateAll, which reads GetSize at that
 * moment, so listeners receive the whole current area.
 */
#include "Pellix/Graphics/C2DGraphicsBase.h"

#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/ISimple2DRegion.h"

namespace Pellix
{
namespace Graphics
{

Core::TIArgEventProvider<const Core::C2DRectangle&>& C2DGraphicsBase::GetInvalidateEvent() const
{
	return m_InvalidateEvent;
}

void C2DGraphicsBase::SetSize(const Core::C2DPoint& size)
{
	// Compared before clamping: (-5, 10) on (0, 10) still fires.
	if (size == m_Size)
		return;
	m_Size = size;
	// Negative sides become 0 only after the comparison, so a stored size never has a negative
	// side.
	if (m_Size.x < 0)
		m_Size.x = 0;
	if (m_Size.y < 0)
		m_Size.y = 0;
	// Fires after the clamp, so listeners that read GetSize see the non-negative size.
	m_SizeChangedEvent.Notify();
}

Core::C2DPoint C2DGraphicsBase::GetSize() const
{
	return m_Size;
}

Core::IEventProvider& C2DGraphicsBase::GetSizeChangedEvent() const
{
	return m_SizeChangedEvent;
}

void C2DGraphicsBase::InvalidateAll()
{
	const Core::C2DPoint size = GetSize();
	const Core::C2DRectangle rect(0, 0, size.x, size.y);
	m_InvalidateEvent.Notify(rect);
}

void C2DRectangleGraphics::SetColor(const CColor& color)
{
	// Colours with the same R, G, B number return here, and no invalidate fires.
	if (color == m_Color)
		return;
	m_Color = color;
	InvalidateAll();
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) const
{
	const Core::C2DPoint size = GetSize();
	// Only a 0 × 0 size skips drawing; a 0 × 10 size still reaches DrawRectangle.
	if (size.x == 0 && size.y == 0)
		return;
	surface.SetTransparentTextBackground(true);
	surface.SetPenColor(m_Color);
	surface.SetPenStyle(m_PenStyle);
	surface.DrawRectangle(Core::C2DRectangle(0, 0, size.x, size.y));
}

bool C2DRectangleGraphics::HitTest(const Core::C2DPoint&) const
{
	return false;
}

bool C2DRectangleGraphics::IsTransparent() const
{
	return true;
}

void CColorDrawer::SetColor(const CColor& color)
{
	if (color == m_Color)
		return;
	m_Color = color;
	InvalidateAll();
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const
{
	Core::C2DRectangle rect;
	// With an update region only its bounds are filled, so repainting part of the widget leaves
	// the rest alone; without a region the whole size is filled.
	if (region != nullptr)
		rect = region->GetBounds();
	else
	{
		const Core::C2DPoint size = GetSize();
		rect = Core::C2DRectangle(0, 0, size.x, size.y);
	}
	surface.SetFillColor(m_Color);
	surface.FillRectangle(rect);
}

bool CColorDrawer::HitTest(const Core::C2DPoint&) const
{
	return m_Hit;
}

bool CColorDrawer::IsTransparent() const
{
	return false;
}

} // namespace Graphics
} // namespace Pellix
