/*
 * Opens the menu held by CMenuBase as a pop-up at a point in a widget's view and reports which of
 * its own items was chosen. Popup wraps the menu in a temporary NSPopUpButtonCell whose click
 * blocks until the menu closes. While it blocks, OnItemSelected runs the item's command and writes
 * the index into the shared SSelection, which Popup reads once the click returns. Both methods
 * hold a local shared_ptr copy of that record, so it stays valid even when the command deletes the
 * menu.
 */
#include "Platform/Pellix/GUI/CPopupMenu.h"

#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{

namespace
{
// Selectors are registered once, on the first call to Sel(), and reused for every popup.
struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL initTextCell = sel_registerName("initTextCell:pullsDown:");
	SEL setAltersStateOfSelectedItem = sel_registerName("setAltersStateOfSelectedItem:");
	SEL setAutoenablesItems = sel_registerName("setAutoenablesItems:");
	SEL setMenu = sel_registerName("setMenu:");
	SEL selectItemAtIndex = sel_registerName("selectItemAtIndex:");
	SEL performClickWithFrame = sel_registerName("performClickWithFrame:inView:");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}
} // namespace

CPopupMenu::CPopupMenu() : CMenuBase(""), m_Selection(std::make_shared<SSelection>()) {}

CPopupMenu::~CPopupMenu()
{
	m_Selection->m_Alive = false;
}

void CPopupMenu::OnItemSelected(int index)
{
	// This copy keeps the record alive if Execute deletes this menu and with it m_Selection.
	const std::shared_ptr<SSelection> selection = m_Selection;
	if (Core::ICommand* command = GetItemCommand(index))
		command->Execute();
	selection->m_Index = index;
}

int CPopupMenu::Popup(IWidget* widget, const Core::C2DPoint& screenPoint)
{
	const std::shared_ptr<SSelection> selection = m_Selection;
	// A dismissal never calls OnItemSelected, so this reset is what makes Popup return -1.
	selection->m_Index = -1;
	id view = widget != nullptr ? static_cast<id>(OSXGUIUtils::CastToView(widget->GetNativeHandle())) : nullptr;
	if (view == nullptr)
		return -1;
	Core::C2DPoint point = screenPoint;
	OSXGUIUtils::ScreenToView(view, point);
	const NSRect frame = OSXGUIUtils::FlipRectInView(view, Core::C2DRectangle(point.x, point.y, 10, 10));
	id empty = OSXGUIUtils::CreateNSString("");
	// Passing NO for pullsDown makes the cell a pop-up. The title string made above is released
	// once the cell has been initialised with it.
	id cell = msg<id>(msg<id>(objc_getClass("NSPopUpButtonCell"), Sel().alloc), Sel().initTextCell, empty, NO);
	CFRelease(empty);
	msg<void>(cell, Sel().setAltersStateOfSelectedItem, NO);
	msg<void>(cell, Sel().setAutoenablesItems, NO);
	// The first item is selected, and no item's state or enabled flag is changed by the cell.
	msg<void>(cell, Sel().setMenu, GetMenu());
	msg<void>(cell, Sel().selectItemAtIndex, NSInteger{0});
	// The view stays for the session, whatever the chosen command does with its widget.
	CFRetain(view);
	// This call blocks until the menu closes; OnItemSelected runs from inside it.
	msg<void>(cell, Sel().performClickWithFrame, frame, view);
	CFRelease(view);
	CFRelease(cell);
	// This is read through the local copy, which is still valid if the chosen command destroyed
	// this menu.
	return selection->m_Index;
}

} // namespace GUI
} // namespace Pellix
