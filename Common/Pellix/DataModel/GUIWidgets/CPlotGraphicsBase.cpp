/*
 * Holds the pen settings shared by pen-drawn plots and repaints the whole plot when one of them
 * really changes; subclasses call ApplyPen before drawing.
 */
#include "Pellix/DataModel/GUIWidgets/CPlotGraphicsBase.h"

#include "Pellix/Graphics/IDrawSurface.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

void CPlotGraphicsBase::SetColor(const Graphics::CColor& color)
{
	// An equal value returns early, so setting it again causes no repaint.
	if (color == m_Color)
		return;
	m_Color = color;
	InvalidateAll();
}

void CPlotGraphicsBase::SetPenStyle(int style)
{
	if (style == m_PenStyle)
		return;
	m_PenStyle = style;
	InvalidateAll();
}

void CPlotGraphicsBase::SetAntiAlias(bool antiAlias)
{
	if (antiAlias == m_AntiAliased)
		return;
	m_AntiAliased = antiAlias;
	InvalidateAll();
}

void CPlotGraphicsBase::NotifyExtraPixelsChanged()
{
	// Only fires the event; the subclass decides when a zoom or resize calls for it.
	m_ExtraPixelsEvent.Notify();
}

void CPlotGraphicsBase::ApplyPen(Graphics::IDrawSurface& surface) const
{
	// Transparent text background, so text drawn with this pen leaves the plot behind it visible.
	surface.SetTransparentTextBackground(true);
	surface.SetPenColor(m_Color);
	surface.SetPenStyle(m_PenStyle);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
