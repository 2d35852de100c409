// Pop-up buttons and their cells: a menu of items and the index of the selected one, whose title the
// button shows. A click (a mouse-down on the button, performClick: or performClickWithFrame:inView:)
// runs a menu session over the button or the frame given; it returns once the chosen item's action
// has run, and a chosen item of the cell's own menu then becomes the selected one.
#include "StandIn/AppKit/ControlLook.h"
#include "StandIn/AppKit/ControlsState.h"

#include "StandIn/CoreFoundation/CFString.h"

#include <algorithm>

namespace StandIn
{
namespace AppKit
{

namespace
{
// Per-cell state kept in the cell's _popUpState slot at s_Offset. It is created on first access
// through PopUp, and Dealloc releases its menu and frees it.
struct CPopUpState
{
	// Retained.
	id m_Menu = nullptr;
	// -1 means no item is selected. Select only stores an index that is inside the menu's item
	// count at the time it runs, and stores -1 otherwise.
	NSInteger m_Selected = -1;
	// When set, selecting an item leaves the cell's title alone, adding the first item selects
	// nothing, and a click never changes the selection.
	bool m_PullsDown = false;
	// The selected item carries the check mark, the others none.
	bool m_AltersStateOfSelectedItem = true;
};

// Byte offset of the cell's _popUpState slot, set by InstallPopUpButtonClasses; every accessor
// below reads the record through it.
size_t s_Offset = 0;

// Creates an empty menu on first use, so m_Menu is never nil for the callers below. The menu comes
// from init on a fresh instance, and the record holds it until Dealloc releases it.
CPopUpState& PopUp(id cell)
{
	CPopUpState& state = RecordOf<CPopUpState>(cell, s_Offset);
	if (state.m_Menu == nullptr)
		state.m_Menu = msg<id>(class_createInstance(ControlClasses().m_Menu, 0), Sel().init);
	return state;
}

// Registered once, on the first call to S(), and shared by every method in this file.
struct SSelectors
{
	SEL setTitle = sel_registerName("setTitle:");
	SEL title = sel_registerName("title");
	SEL numberOfItems = sel_registerName("numberOfItems");
	SEL itemAtIndex = sel_registerName("itemAtIndex:");
	SEL indexOfItem = sel_registerName("indexOfItem:");
	SEL setState = sel_registerName("setState:");
	SEL setAutoenablesItems = sel_registerName("setAutoenablesItems:");
	SEL autoenablesItems = sel_registerName("autoenablesItems");
	SEL addItemWithTitle = sel_registerName("addItemWithTitle:action:keyEquivalent:");
	SEL intValue = sel_registerName("intValue");
	SEL numberWithInt = sel_registerName("numberWithInt:");
	SEL bounds = sel_registerName("bounds");
	SEL performClickWithFrame = sel_registerName("performClickWithFrame:inView:");
};

const SSelectors& S()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// The stored index goes straight to the menu's itemAtIndex:, including -1 when nothing is
// selected.
id SelectedItem(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CPopUpState& state = PopUp(self);
	return msg<id>(state.m_Menu, S().itemAtIndex, state.m_Selected);
}

// Every change of selection goes through here: the index is checked against the current item
// count, then check marks are updated, then a pop-up's title. Example: with 3 items, index 5 or -2
// stores -1, so every item is turned off and the title comes from whatever the menu returns for
// -1.
void Select(id self, NSInteger index)
{
	CPopUpState& state = PopUp(self);
	const NSInteger count = msg<NSInteger>(state.m_Menu, S().numberOfItems);
	state.m_Selected = index >= 0 && index < count ? index : -1;
	// Every item is reset, so at most one item is on. With the flag off, the existing item states
	// are left as they were.
	if (state.m_AltersStateOfSelectedItem)
	{
		for (NSInteger i = 0; i < count; ++i)
			msg<void>(msg<id>(state.m_Menu, S().itemAtIndex, i), S().setState,
			          i == state.m_Selected ? NSInteger{NSOnState} : NSInteger{NSOffState});
	}
	// A pop-up shows the selected item; a pull-down keeps its own title.
	if (!state.m_PullsDown)
	{
		id item = msg<id>(state.m_Menu, S().itemAtIndex, state.m_Selected);
		msg<void>(self, S().setTitle, item != nullptr ? msg<id>(item, S().title) : nullptr);
	}
}

// A title that is not a string sets a nil title. The state record and its empty menu are created
// here through PopUp, with no item selected.
id InitTextCellPullsDown(id self, SEL cmd, id title, BOOL pullsDown)
{
	CheckGUIThread(cmd);
	msg<void>(self, S().setTitle, CFAsString(title) != nullptr ? title : nullptr);
	PopUp(self).m_PullsDown = pullsDown != NO;
	return self;
}

// Reads the raw pointer rather than calling PopUp, so a cell that never made its record does not
// create a menu just to free it. It then frees the record and passes dealloc on to the button cell
// class.
void Dealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (CPopUpState* state = static_cast<CPopUpState*>(ReadPointer(self, s_Offset)))
		CFRelease(state->m_Menu);
	DeleteRecord<CPopUpState>(self, s_Offset);
	const objc_super super{self, ControlClasses().m_ButtonCell};
	msgSuper<void>(&super, cmd);
}

id GetMenu(id self, SEL cmd)
{
	// PopUp guarantees a menu, so this never returns nil.
	CheckGUIThread(cmd);
	return PopUp(self).m_Menu;
}

// Nil, or anything but a menu, leaves the menu as it is.
void SetMenu(id self, SEL cmd, id menu)
{
	CheckGUIThread(cmd);
	if (!IsKindOf(menu, ControlClasses().m_Menu))
		return;
	ReplaceRetained(PopUp(self).m_Menu, menu);
	// The old index referred to the old menu's items, so the selection is cleared. If
	// altersStateOfSelectedItem is on, every item of the new menu is turned off.
	Select(self, -1);
}

BOOL PullsDown(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return PopUp(self).m_PullsDown ? YES : NO;
}

void SetPullsDown(id self, SEL cmd, BOOL pullsDown)
{
	CheckGUIThread(cmd);
	PopUp(self).m_PullsDown = pullsDown != NO;
}

BOOL AltersState(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return PopUp(self).m_AltersStateOfSelectedItem ? YES : NO;
}

void SetAltersState(id self, SEL cmd, BOOL alters)
{
	CheckGUIThread(cmd);
	PopUp(self).m_AltersStateOfSelectedItem = alters != NO;
}

// The flag lives in the menu; the cell keeps no copy of it.
BOOL AutoenablesItems(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return msg<BOOL>(PopUp(self).m_Menu, S().autoenablesItems);
}

void SetAutoenablesItems(id self, SEL cmd, BOOL on)
{
	CheckGUIThread(cmd);
	msg<void>(PopUp(self).m_Menu, S().setAutoenablesItems, on);
}

NSInteger NumberOfItems(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return msg<NSInteger>(PopUp(self).m_Menu, S().numberOfItems);
}

// Appended at the end; the first item of a pop-up becomes the selected one.
void AddItemWithTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	CPopUpState& state = PopUp(self);
	// The item gets no action and a nil key equivalent, and the returned item is ignored.
	msg<id>(state.m_Menu, S().addItemWithTitle, title, static_cast<SEL>(nullptr), nullptr);
	// Only a pop-up with no selection selects the new item, so later additions keep the first item
	// selected; a pull-down stays unselected.
	if (state.m_Selected < 0 && !state.m_PullsDown)
		Select(self, 0);
}

id ItemAtIndex(id self, SEL cmd, NSInteger index)
{
	CheckGUIThread(cmd);
	return msg<id>(PopUp(self).m_Menu, S().itemAtIndex, index);
}

NSInteger IndexOfItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	return msg<NSInteger>(PopUp(self).m_Menu, S().indexOfItem, item);
}

// An index past the items selects none.
void SelectItemAtIndex(id self, SEL cmd, NSInteger index)
{
	CheckGUIThread(cmd);
	Select(self, index);
}

NSInteger IndexOfSelectedItem(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return PopUp(self).m_Selected;
}

id TitleOfSelectedItem(id self, SEL cmd)
{
	// SelectedItem performs the GUI-thread check for this path.
	id item = SelectedItem(self, cmd);
	return item != nullptr ? msg<id>(item, S().title) : nullptr;
}

// A number selects the item at its value; anything else selects none.
void SetObjectValue(id self, SEL cmd, id value)
{
	CheckGUIThread(cmd);
	// intValue truncates to int, and Select's range check still applies: with 3 items, @7 selects
	// none.
	Select(self, IsKindOf(value, objc_getClass("NSNumber")) ? msg<int>(value, S().intValue) : -1);
}

id ObjectValue(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// With nothing selected this gives @-1, and setObjectValue: with @-1 selects none, so the two
	// round-trip. NSInteger is narrowed to int here.
	return msg<id>(objc_getClass("NSNumber"), S().numberWithInt, static_cast<int>(PopUp(self).m_Selected));
}

void SynchronizeTitleAndSelectedItem(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Re-applies the stored index after the menu's items have changed. This re-checks it against
	// the new count and redoes the check marks and a pop-up's title.
	Select(self, PopUp(self).m_Selected);
}

void PerformClickWithFrame(id self, SEL cmd, NSRect frame, id view)
{
	CheckGUIThread(cmd);
	// Keeps the cell alive while the chosen item's action runs, even if that action releases the
	// control.
	CFRetain(self);
	// The cell's menu stays for the session, whatever the chosen action does with the cell.
	id menu = CFRetain(PopUp(self).m_Menu);
	id chosen = RunMenuSession(menu, view, frame);
	// The index is looked up in the retained session menu, not in whatever menu the cell holds
	// now.
	const NSInteger index = chosen != nullptr ? msg<NSInteger>(menu, S().indexOfItem, chosen) : -1;
	// The selection changes only if the session's menu is still the cell's menu. If the action
	// called setMenu:, the index would belong to the old menu's items.
	if (index >= 0 && !PopUp(self).m_PullsDown && PopUp(self).m_Menu == menu)
		Select(self, index);
	CFRelease(menu);
	CFRelease(self);
}

// Over the whole control; nothing for a cell no control shows.
void PerformClick(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	id control = msg<id>(self, sel_registerName("controlView"));
	if (control == nullptr || msg<BOOL>(self, sel_registerName("isEnabled")) == NO)
		return;
	// Sent as a message rather than a direct call, so a subclass's performClickWithFrame:inView:
	// is the one that runs.
	msg<void>(self, S().performClickWithFrame, msg<NSRect>(control, S().bounds), control);
}

// The menu opens as the button goes down.
void ButtonMouseDown(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	// The button is passed as the sender; PerformClick finds its control again through
	// controlView.
	msg<void>(CellOfControl(self), sel_registerName("performClick:"), self);
}

// The bezel with the selected item's title and the arrow of the menu.
void ButtonDrawRect(id self, SEL cmd, NSRect)
{
	CheckGUIThread(cmd);
	id cell = CellOfControl(self);
	// The cell's enabled flag picks enabled or dimmed drawing. An invalid painter leaves nothing
	// to draw into, so the method returns.
	Look::CPainter painter(self, msg<BOOL>(cell, sel_registerName("isEnabled")) != NO);
	if (!painter.IsValid())
		return;
	const CGDRect bounds = CGDRectMake(0.0, 0.0, painter.GetWidth(), painter.GetHeight());
	Look::PushBezel(painter, bounds, false, false);
	Look::PopUpArrow(painter, bounds);
	CGContextSaveGState(painter.GetPort());
	// The clip keeps the caption out of the arrow's area. std::max stops the width going negative,
	// so a button narrower than kPopUpArrowWidth gets an empty clip and no caption.
	CGContextClipToRect(painter.GetPort(),
	                    CGDRectMake(0.0, 0.0, std::max(0.0, bounds.width - Look::kPopUpArrowWidth), bounds.height));
	Look::Caption(painter, StringText(msg<id>(cell, S().title)), msg<id>(cell, sel_registerName("font")), bounds,
	              false);
	// Restoring the state drops the clip before the focus ring, which is drawn over the whole
	// bounds.
	CGContextRestoreGState(painter.GetPort());
	if (Look::IsKeyView(self))
		Look::FocusRing(painter, bounds);
}

// Encoding for performClickWithFrame:inView:: a void return, self, _cmd, an NSRect of four
// doubles, and the view.
const char* const kRectTypes = "v@:{CGRect={CGPoint=dd}{CGSize=dd}}@";
} // namespace

// Sets s_Offset, which every cell accessor needs, so this must run before any pop-up cell is used.
// The button's remaining methods are bound to ToCell instantiations that match each selector's
// types. altersStateOfSelectedItem, its setter, performClick: and performClickWithFrame:inView:
// have no button binding here.
void InstallPopUpButtonClasses(const SControlClasses& classes)
{
	s_Offset = GetStateOffset(classes.m_PopUpButtonCell, "_popUpState");
	const Class cell = classes.m_PopUpButtonCell;
	AddMethod(cell, "initTextCell:pullsDown:", reinterpret_cast<IMP>(&InitTextCellPullsDown), "@@:@c");
	AddMethod(cell, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddMethod(cell, "menu", reinterpret_cast<IMP>(&GetMenu), "@@:");
	AddMethod(cell, "setMenu:", reinterpret_cast<IMP>(&SetMenu), "v@:@");
	AddMethod(cell, "pullsDown", reinterpret_cast<IMP>(&PullsDown), "c@:");
	AddMethod(cell, "setPullsDown:", reinterpret_cast<IMP>(&SetPullsDown), "v@:c");
	AddMethod(cell, "altersStateOfSelectedItem", reinterpret_cast<IMP>(&AltersState), "c@:");
	AddMethod(cell, "setAltersStateOfSelectedItem:", reinterpret_cast<IMP>(&SetAltersState), "v@:c");
	AddMethod(cell, "autoenablesItems", reinterpret_cast<IMP>(&AutoenablesItems), "c@:");
	AddMethod(cell, "setAutoenablesItems:", reinterpret_cast<IMP>(&SetAutoenablesItems), "v@:c");
	AddMethod(cell, "numberOfItems", reinterpret_cast<IMP>(&NumberOfItems), "q@:");
	AddMethod(cell, "addItemWithTitle:", reinterpret_cast<IMP>(&AddItemWithTitle), "v@:@");
	AddMethod(cell, "itemAtIndex:", reinterpret_cast<IMP>(&ItemAtIndex), "@@:q");
	AddMethod(cell, "indexOfItem:", reinterpret_cast<IMP>(&IndexOfItem), "q@:@");
	AddMethod(cell, "selectItemAtIndex:", reinterpret_cast<IMP>(&SelectItemAtIndex), "v@:q");
	AddMethod(cell, "indexOfSelectedItem", reinterpret_cast<IMP>(&IndexOfSelectedItem), "q@:");
	AddMethod(cell, "selectedItem", reinterpret_cast<IMP>(&SelectedItem), "@@:");
	AddMethod(cell, "titleOfSelectedItem", reinterpret_cast<IMP>(&TitleOfSelectedItem), "@@:");
	AddMethod(cell, "setObjectValue:", reinterpret_cast<IMP>(&SetObjectValue), "v@:@");
	AddMethod(cell, "objectValue", reinterpret_cast<IMP>(&ObjectValue), "@@:");
	AddMethod(cell, "synchronizeTitleAndSelectedItem", reinterpret_cast<IMP>(&SynchronizeTitleAndSelectedItem),
	          "v@:");
	AddMethod(cell, "performClickWithFrame:inView:", reinterpret_cast<IMP>(&PerformClickWithFrame), kRectTypes);
	AddMethod(cell, "performClick:", reinterpret_cast<IMP>(&PerformClick), "v@:@");

	const Class button = classes.m_PopUpButton;
	AddMethod(button, "mouseDown:", reinterpret_cast<IMP>(&ButtonMouseDown), "v@:@");
	AddMethod(button, "drawRect:", reinterpret_cast<IMP>(&ButtonDrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(button, "menu", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(button, "setMenu:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(button, "pullsDown", reinterpret_cast<IMP>(&ToCell<BOOL>), "c@:");
	AddMethod(button, "setPullsDown:", reinterpret_cast<IMP>(&ToCell<void, BOOL>), "v@:c");
	AddMethod(button, "autoenablesItems", reinterpret_cast<IMP>(&ToCell<BOOL>), "c@:");
	AddMethod(button, "setAutoenablesItems:", reinterpret_cast<IMP>(&ToCell<void, BOOL>), "v@:c");
	AddMethod(button, "numberOfItems", reinterpret_cast<IMP>(&ToCell<NSInteger>), "q@:");
	AddMethod(button, "addItemWithTitle:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(button, "itemAtIndex:", reinterpret_cast<IMP>(&ToCell<id, NSInteger>), "@@:q");
	AddMethod(button, "indexOfItem:", reinterpret_cast<IMP>(&ToCell<NSInteger, id>), "q@:@");
	AddMethod(button, "selectItemAtIndex:", reinterpret_cast<IMP>(&ToCell<void, NSInteger>), "v@:q");
	AddMethod(button, "indexOfSelectedItem", reinterpret_cast<IMP>(&ToCell<NSInteger>), "q@:");
	AddMethod(button, "selectedItem", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(button, "titleOfSelectedItem", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(button, "setObjectValue:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(button, "objectValue", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(button, "synchronizeTitleAndSelectedItem", reinterpret_cast<IMP>(&ToCell<void>), "v@:");
}

} // namespace AppKit
} // namespace StandIn
