// The layout cell of a native widget: it gives the widget its size and position from the layout, shows
// or hides it with the cell, and lays the cells of the widget's children out inside its client area.
// It is two groups in one: the cell itself, a column as large as the widget, and an inner group at the
// client origin that holds the children's cells with the margins, spacing and layout type given.
#pragma once

#include "Pellix/Layout/CGroupLayoutCell.h"

namespace Pellix
{
namespace GUI
{

class ILightWidget;
class IWidget;

class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
	// The widget is not owned and may be null (a cell that only lays out). The cell starts with both
	// fit flags off at the widget's size; the inner group fits its content.
	CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);
	// The inner group dies with the cell, its owned children with it; nothing is laid out on the way.
	~CWidgetLayoutCell() override = default;

	using CGroupLayoutCell::RemoveCell;
	// Removes a child's cell, deleting it when it is owned.
	virtual void RemoveCell(Layout::ILayoutCell* cell);
	// The widget's own wish to be shown; it is shown only while the cell is really displayed too.
	virtual void SetWidgetVisible(bool visible);
	virtual bool IsWidgetVisible() const { return m_WidgetVisible; }

	// The children's cells, their options and the internal alignment pair live in the inner group.
	Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
	                                int ownership) override;
	void RemoveCell(Layout::ILayoutCell* cell, bool deleteOwned) override;
	void Clear() override;
	void SetInternalAlign(int hAlign, int vAlign) override;

	// The widget's size is adopted once, at the first size computation. With a fit flag on, that axis
	// is the content plus the widget's frame around its client area.
	void ComputeSize() override;
	// Shows or hides, places and sizes the widget (relative to its parent's client area), then lays the
	// children out in the widget's coordinates; the cell itself keeps the given position.
	void ArrangeChildren(const Core::C2DPoint& position) override;
	void SetFixedSize(const Core::C2DPoint& size) override;

	// The root light widget of the light-widget host the widget sits in, or null; not owned.
	void SetOwnerLightWidget(ILightWidget* owner) { m_OwnerLightWidget = owner; }

private:
	IWidget* m_Widget;
	ILightWidget* m_OwnerLightWidget = nullptr;
	Layout::CGroupLayoutCell m_InnerGroup;
	bool m_FixedSizeSet = false;
	bool m_WidgetVisible;
};

} // namespace GUI
} // namespace Pellix
