#include "Pellix/GUI/CWidgetLayoutCell.h"

#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/Layout/LayoutArithmetic.h"

namespace Pellix
{
namespace GUI
{

namespace
{

Core::C2DPoint GetWidgetSize(const IWidget* widget)
{
	return widget != nullptr ? widget->GetSize() : Core::C2DPoint(0, 0);
}

// The widget's frame plus the content on one axis: size − client extent − client origin + content.
int32_t AddFrame(int32_t widgetExtent, int32_t clientExtent, int32_t clientOrigin, int32_t content)
{
	return Layout::SaturateToInt(int64_t{widgetExtent} - clientExtent - clientOrigin + content);
}

} // namespace

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(GetWidgetSize(widget).x, GetWidgetSize(widget).y, 0, 0, 0, Layout::kLayoutColumn),
      m_Widget(widget), m_InnerGroup(0, 0, hMargin, vMargin, spacing, layoutType),
      m_WidgetVisible(widget != nullptr && widget->IsVisible())
{
	SetFit(false);
	// The inner group sits at the client origin, so the children are laid out in the widget's
	// coordinates inside its frame.
	const Core::C2DRectangle client = widget != nullptr ? widget->GetClientRect() : Core::C2DRectangle();
	Layout::CLayoutOptions options;
	options.SetHPosition(client.x);
	options.SetVPosition(client.y);
	CGroupLayoutCell::AddCell(&m_InnerGroup, options, 0);
}

void CWidgetLayoutCell::RemoveCell(Layout::ILayoutCell* cell)
{
	m_InnerGroup.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetWidgetVisible(bool visible)
{
	m_WidgetVisible = visible;
	if (m_Widget != nullptr)
		m_Widget->SetVisible(visible && IsReallyDisplayed());
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell,
                                                   const Layout::CLayoutOptions& options, int ownership)
{
	return m_InnerGroup.AddCell(cell, options, ownership);
}

void CWidgetLayoutCell::RemoveCell(Layout::ILayoutCell* cell, bool deleteOwned)
{
	m_InnerGroup.RemoveCell(cell, deleteOwned);
}

void CWidgetLayoutCell::Clear()
{
	m_InnerGroup.Clear();
}

void CWidgetLayoutCell::SetInternalAlign(int hAlign, int vAlign)
{
	m_InnerGroup.SetInternalAlign(hAlign, vAlign);
}

void CWidgetLayoutCell::ComputeSize()
{
	if (!m_FixedSizeSet)
		SetFixedSize(GetWidgetSize(m_Widget));
	if (!m_Dirty.IsDirty())
		return;
	// The group rule and the frame in one step: applying the frame to a size already computed would
	// count it again at every computation, and storing the content first would report two size
	// changes for one.
	ComputeContentSize(true);
	const Core::C2DPoint content = GetContentSize();
	Core::C2DPoint size = GetFixedSize();
	if (IsFitWidth() || IsFitHeight())
	{
		const Core::C2DRectangle client =
		    m_Widget != nullptr ? m_Widget->GetClientRect() : Core::C2DRectangle();
		const Core::C2DPoint widgetSize = GetWidgetSize(m_Widget);
		if (IsFitWidth())
			size.x = AddFrame(widgetSize.x, client.width, client.x, content.x);
		if (IsFitHeight())
			size.y = AddFrame(widgetSize.y, client.height, client.y, content.y);
	}
	SetSize(size);
	m_Dirty.Clear();
}

void CWidgetLayoutCell::ArrangeChildren(const Core::C2DPoint& position)
{
	// A copy: the argument may be this cell's own stored position, which the group pass overwrites.
	const Core::C2DPoint origin = position;
	if (m_Widget != nullptr)
	{
		m_Widget->SetVisible(IsReallyDisplayed() && m_WidgetVisible);
		int64_t x = origin.x;
		int64_t y = origin.y;
		if (m_Widget->GetNativeHandle() != nullptr && m_OwnerLightWidget != nullptr)
		{
			const Core::C2DPoint offset = m_OwnerLightWidget->GetAbsolutePosition();
			x += offset.x;
			y += offset.y;
		}
		// Native positions count from the parent's client area.
		if (const IWidget* parent = m_Widget->GetParentWidget())
		{
			const Core::C2DRectangle parentClient = parent->GetClientRect();
			x -= parentClient.x;
			y -= parentClient.y;
		}
		m_Widget->SetPosition(Core::C2DPoint(Layout::SaturateToInt(x), Layout::SaturateToInt(y)));
		// A cell hidden since it was built has never computed its size: giving the widget (0, 0) would
		// lose the size the cell adopts once it is shown.
		if (m_FixedSizeSet)
			m_Widget->SetSize(GetSize());
		m_InnerGroup.SetSize(m_Widget->GetClientSize());
	}
	CGroupLayoutCell::ArrangeChildren(Core::C2DPoint(0, 0));
	SetPosition(origin);
}

void CWidgetLayoutCell::SetFixedSize(const Core::C2DPoint& size)
{
	CGroupLayoutCell::SetFixedSize(size);
	m_FixedSizeSet = true;
}

} // namespace GUI
} // namespace Pellix
