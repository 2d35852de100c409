// What the settings dialog's panes share: a scroll view whose content is one light-widget host
// painted in the text background colour, the labels that live on the host's root light widget, and
// the layout cells of the native controls and labels placed in the pane's column.
#pragma once

#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/CWidgetEventsTarget.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/GUI/LightWidgets/CTextLightWidget.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Platform/Pellix/GUI/Widgets/CScrollablePane.h"

#include <list>
#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// How a label's default font is changed: a height or weight of 0 keeps the default's.
struct SLabelFont
{
	int m_Height = 0;
	int m_Weight = 0;
	bool m_Italic = false;
};

// The fonts of the panes' tables: the labels' default at height 14, the header's bold, the
// "All Parameters " label bold and italic.
const SLabelFont kHeaderFont{14, 700, false};
const SLabelFont kAllRowFont{14, 700, true};
const SLabelFont kRowFont{14, 0, false};

class CSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
	CSettingsPane();
	// Detaches the content host from the scroll view; a derived pane has cleaned up by then.
	~CSettingsPane() override;

	// The pane hears its own creation and destruction.
	GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }

	// The scroll view, then the content at its top-left corner: the content host is made while the
	// scroll view's flipped clip view is not in place yet.
	bool CreateNative(GUI::IWidget* parent) override;

	GUI::CLightWidgetAdapter& GetContentHost() { return m_ContentHost; }
	GUI::ILightWidget* GetRootLightWidget() const { return m_ContentHost.GetRootLightWidget(); }

protected:
	// Creates the content host inside the pane and shows it as the scroll view's content (not owned).
	bool CreateContentHost();
	// A transparent label owned by the root light widget.
	GUI::LightWidgets::CTextLightWidget* AddLabel(const char* text, const SLabelFont& font = SLabelFont());
	// Cells that only place: the caller adds them to a group, which owns them.
	static GUI::CLightWidgetLayoutCell* MakeCell(GUI::ILightWidget* widget);
	static GUI::CWidgetLayoutCell* MakeCell(GUI::IWidget* widget);
	// A row or column cell that fits its content.
	static Layout::CGroupLayoutCell* MakeGroup(int layoutType, int hMargin, int vMargin, int spacing);
	static Layout::CLayoutOptions Aligned(int hAlign, int vAlign);
	// Lays the column out from the top-left corner and gives the content host its size.
	void FinishLayout(Layout::CGroupLayoutCell& column);

	// Wrappers and parameters the pane made: a source wrapper goes to the front, so that it goes
	// before the parameter it listens to; everything else to the back.
	template <class T> T* Keep(std::unique_ptr<T> object, bool front = false)
	{
		T* kept = object.get();
		if (front)
			m_OwnedObjects.emplace_front(std::move(object));
		else
			m_OwnedObjects.emplace_back(std::move(object));
		return kept;
	}
	// Deletes them from the front of the list to its back.
	void ReleaseOwnedObjects();

private:
	GUI::CLightWidgetAdapter m_ContentHost;
	std::list<std::unique_ptr<DataModel::IConstCaptureParam>> m_OwnedObjects;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
