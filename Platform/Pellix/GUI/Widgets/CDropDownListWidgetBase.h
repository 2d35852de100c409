// The native drop-down list: a pop-up button of text items that shows the selected one and reports
// each choice of the user to the events handler a derived class supplies. The items and the selection
// live in the native button only.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/IDropDownListEventsHandler.h"
#include "Pellix/Graphics/IFont.h"
#include "Platform/Pellix/GUI/CWidget.h"

#include <memory>

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

class CDropDownListWidgetBase : public CWidget
{
public:
	// 80 x 25, a tab stop.
	CDropDownListWidgetBase();
	// Points the native items at no target before the target goes.
	~CDropDownListWidgetBase() override;

	// A capacity hint with no effect here: returns count.
	int ReserveItems(int count, int textSize);
	// Appends an item and returns its index (the number of items before it); before creation it adds
	// nothing and returns 0.
	int AddItem(const char* text);
	// 0 without a native button.
	int GetItemCount() const;
	// Shows the item as selected; tells the handler nothing.
	void SelectItem(int index);
	// Keeps a copy (applied at creation) and sets its native font now; a font with no native font
	// leaves the native button's font as it is.
	void SetFont(const Graphics::IFont& font);
	virtual IDropDownListEventsHandler* GetEventsHandler() = 0;
	bool CreateNative(IWidget* parent) override;
	void Destroy() override;
	// The item-selected command's body: selects the item, then the handler's three calls.
	void OnItemSelected(int index);

private:
	id GetPopUpButton() const;
	void ApplyFont();
	// No native item reaches the target any more, and the target no menu.
	void DetachTarget();

	Core::TArgCommand<CDropDownListWidgetBase, int> m_ItemSelectedCommand;
	id m_ItemTarget = nullptr;
	std::unique_ptr<Graphics::IFont> m_Font;
	// Tells a choice still running that the handler deleted the list.
	std::shared_ptr<bool> m_Alive;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
