// The layout cell of a light widget: a group whose size is the widget's painter size, which shows,
// hides and places the widget and lays the cells of the widget's children out in the widget's own
// coordinates. The skin engine makes one per light widget.
#pragma once

#include "Pellix/Layout/CGroupLayoutCell.h"

namespace Pellix
{
namespace GUI
{

class ILightWidget;

class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
	// The widget is not owned and may be null (a cell that only lays out). Both fit flags start off,
	// so the cell is as large as the painter.
	CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);

	// The widget's own wish to be shown; it is shown only while the cell is really displayed too.
	virtual void SetWidgetVisible(bool visible);
	virtual bool IsWidgetVisible() const { return m_WidgetVisible; }

	// The painter's size is adopted once, at the first size computation; from then on the fixed size
	// counts as set explicitly.
	void ComputeSize() override;
	// Shows or hides and places the widget, gives its painter the cell's size, then lays the children
	// out from the widget's (0, 0); the cell itself keeps the given position.
	void ArrangeChildren(const Core::C2DPoint& position) override;
	void SetFixedSize(const Core::C2DPoint& size) override;

private:
	ILightWidget* m_Widget;
	bool m_FixedSizeSet = false;
	bool m_WidgetVisible;
};

} // namespace GUI
} // namespace Pellix
