// A context menu: opens at a point of a widget, runs the chosen item's action and tells the caller
// which item of its own was chosen.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Platform/Pellix/GUI/CMenuBase.h"

#include <memory>

namespace Pellix
{
namespace GUI
{

class IWidget;

class CPopupMenu : public CMenuBase
{
public:
	CPopupMenu();
	~CPopupMenu() override;

	// Runs the chosen item's command (when it has one), then records its index.
	void OnItemSelected(int index) override;
	// Opens the menu over a 10 x 10 rectangle at the screen point (top-left screen coordinates) in the
	// widget's view and returns when it closes: the index of the chosen item of this menu, -1 when the
	// menu was dismissed, an item of a sub-menu was chosen, or there is no widget or view.
	virtual int Popup(IWidget* widget, const Core::C2DPoint& screenPoint);

private:
	// Outlives the menu when the chosen command deletes it while the menu is open.
	struct SSelection
	{
		bool m_Alive = true;
		int m_Index = -1;
	};
	std::shared_ptr<SSelection> m_Selection;
};

} // namespace GUI
} // namespace Pellix
