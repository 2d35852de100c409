// Inside the windowing stand-in: what its controls, menus and file panels share. Not for callers
// outside StandIn/AppKit: they use messages, NSControls.h and Testing.h.
#pragma once

#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/NSControls.h"

namespace StandIn
{
namespace AppKit
{

struct SControlClasses
{
	Class m_Cell;
	Class m_ButtonCell;
	Class m_PopUpButtonCell;
	Class m_Control;
	Class m_Button;
	Class m_PopUpButton;
	Class m_Menu;
	Class m_MenuItem;
	Class m_SavePanel;
	Class m_OpenPanel;
};

// Made when the library is loaded, after the classes of AppKitState.h.
void EnsureControlClasses();
const SControlClasses& ControlClasses();

// A record kept in a class's own record variable, made on first use; the class's dealloc deletes it.
template <typename T> T& RecordOf(id object, size_t offset)
{
	T* record = static_cast<T*>(ReadPointer(object, offset));
	if (record == nullptr)
	{
		record = new T();
		WritePointer(object, offset, record);
	}
	return *record;
}

template <typename T> void DeleteRecord(id object, size_t offset)
{
	delete static_cast<T*>(ReadPointer(object, offset));
	WritePointer(object, offset, nullptr);
}

// Retains the new value, then releases the old one.
inline void ReplaceRetained(id& slot, id value)
{
	CFRetain(value);
	CFRelease(slot);
	slot = value;
}

// The cell of a control (made with the control on first use); nil for anything else.
id CellOfControl(id control);

// A control's method that sends the same message to its cell.
template <typename R, typename... A> R ToCell(id self, SEL cmd, A... args)
{
	CheckGUIThread(cmd);
	return msg<R>(CellOfControl(self), cmd, args...);
}

// Runs a menu session for the menu over the frame of the view (the view's coordinates): records its
// items, lets the hook see them, takes the scripted answer and, when it names an enabled item, sends
// that item's action to its target with the item as sender before it returns. The chosen item (of
// the menu or of one of its sub-menus); nil when the session was dismissed or refused.
id RunMenuSession(id menu, id view, const NSRect& frame);

// Between tests: scripts, hooks and logs of menus and panels.
void ResetMenuSessions();
void ResetPanels();

} // namespace AppKit
} // namespace StandIn
