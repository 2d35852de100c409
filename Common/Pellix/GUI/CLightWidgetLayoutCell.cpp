#include "Pellix/GUI/CLightWidgetLayoutCell.h"

#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/I2DGraphics.h"

namespace Pellix
{
namespace GUI
{

namespace
{

Core::C2DPoint GetPainterSize(ILightWidget* widget)
{
	if (widget == nullptr)
		return Core::C2DPoint(0, 0);
	const Graphics::I2DGraphics* painter = widget->GetGraphics();
	return painter != nullptr ? painter->GetSize() : Core::C2DPoint(0, 0);
}

} // namespace

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing,
                                               int layoutType)
    : CGroupLayoutCell(GetPainterSize(widget).x, GetPainterSize(widget).y, hMargin, vMargin, spacing,
                       layoutType),
      m_Widget(widget), m_WidgetVisible(widget != nullptr && widget->IsVisible())
{
	SetFit(false);
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible)
{
	m_WidgetVisible = visible;
	if (m_Widget != nullptr)
		m_Widget->SetVisible(visible && IsReallyDisplayed());
}

void CLightWidgetLayoutCell::ComputeSize()
{
	if (!m_FixedSizeSet)
		SetFixedSize(GetPainterSize(m_Widget));
	CGroupLayoutCell::ComputeSize();
}

void CLightWidgetLayoutCell::ArrangeChildren(const Core::C2DPoint& position)
{
	// A copy: the argument may be this cell's own stored position, which the group pass overwrites.
	const Core::C2DPoint origin = position;
	if (m_Widget != nullptr)
	{
		m_Widget->SetVisible(IsReallyDisplayed() && m_WidgetVisible);
		m_Widget->SetPosition(origin);
		// A cell hidden since it was built has never computed its size: giving the painter (0, 0)
		// would lose the size the cell adopts once it is shown.
		Graphics::I2DGraphics* painter = m_Widget->GetGraphics();
		if (painter != nullptr && m_FixedSizeSet)
			painter->SetSize(GetSize());
	}
	CGroupLayoutCell::ArrangeChildren(Core::C2DPoint(0, 0));
	SetPosition(origin);
}

void CLightWidgetLayoutCell::SetFixedSize(const Core::C2DPoint& size)
{
	CGroupLayoutCell::SetFixedSize(size);
	m_FixedSizeSet = true;
}

} // namespace GUI
} // namespace Pellix
