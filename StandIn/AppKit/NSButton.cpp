// Cells, controls and buttons. A control keeps its cell, which holds what the control shows and does:
// a button cell its type, state, title, look, target and action. A click (a mouse-down and a mouse-up
// inside the button, or performClick:) changes the state as the type says, then sends the action to
// the target with the control as sender. A window presses its default button cell on Return.
#include "StandIn/AppKit/ControlLook.h"
#include "StandIn/AppKit/ControlsState.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"

namespace StandIn
{
namespace AppKit
{

namespace
{
struct CCellState
{
	// Not retained: the control that shows the cell.
	id m_ControlView = nullptr;
	// Retained NSString, or nil.
	id m_Title = nullptr;
	// Not retained, as on the platform.
	id m_Target = nullptr;
	SEL m_Action = nullptr;
	// New cells act as momentary buttons: a click leaves their state alone and only sends the
	// action.
	NSButtonType m_Type = NSMomentaryLightButton;
	NSBezelStyle m_Bezel = 0;
	// Holds NSOffState, NSOnState or, only while m_AllowsMixedState is set, NSMixedState;
	// SetCellState and SetCellAllowsMixedState keep it that way.
	NSInteger m_State = NSOffState;
	bool m_AllowsMixedState = false;
	// A disabled cell ignores performClick:, and its control refuses to become first responder.
	bool m_Enabled = true;
	// Retained NSFont, or nil.
	id m_Font = nullptr;
};

// Per-control record found at s_ControlOffset; CellOfControl makes the cell it names the first
// time the cell is asked for.
struct CControlState
{
	// Retained.
	id m_Cell = nullptr;
	// A mouse-down inside the control waits for its mouse-up.
	bool m_Pressed = false;
};

// InstallButtonClasses sets both offsets, and this must happen before any Cell() or Control()
// call, or records are sought at offset zero.
size_t s_CellOffset = 0;
size_t s_ControlOffset = 0;

CCellState& Cell(id cell)
{
	return RecordOf<CCellState>(cell, s_CellOffset);
}

CControlState& Control(id control)
{
	return RecordOf<CControlState>(control, s_ControlOffset);
}

// What a cell shows changed: its control draws again.
void RedrawCell(id cell)
{
	// A cell not yet attached to a control has nothing to redraw.
	if (id control = Cell(cell).m_ControlView)
		Look::Redraw(control);
}

// ---- cells

void CellDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// The record is read raw, so a cell whose record was never made has nothing to release.
	if (CCellState* state = static_cast<CCellState*>(ReadPointer(self, s_CellOffset)))
	{
		CFRelease(state->m_Title);
		CFRelease(state->m_Font);
	}
	DeleteRecord<CCellState>(self, s_CellOffset);
	// Once the record is gone, dealloc continues in the root object class.
	const objc_super super{self, Classes().m_Object};
	msgSuper<void>(&super, cmd);
}

id InitTextCell(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	// Anything that is not a string is stored as nil, so title later answers the empty string.
	ReplaceRetained(Cell(self).m_Title, CFAsString(title) != nullptr ? title : nullptr);
	return self;
}

// Never nil: a cell without a title has the empty one.
id CellTitle(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id title = Cell(self).m_Title;
	// The empty string is made anew and autoreleased on each call, so a caller that keeps it must
	// retain it.
	return title != nullptr ? title : Foundation::Autorelease(CFStringCreateWithCString(""));
}

void SetCellTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	// A non-string clears the title, and the control redraws even when the title did not change.
	ReplaceRetained(Cell(self).m_Title, CFAsString(title) != nullptr ? title : nullptr);
	RedrawCell(self);
}

id CellTarget(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_Target;
}

void SetCellTarget(id self, SEL cmd, id target)
{
	CheckGUIThread(cmd);
	// The target is not retained, so whoever set it must clear it before the target goes.
	Cell(self).m_Target = target;
}

SEL CellAction(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_Action;
}

void SetCellAction(id self, SEL cmd, SEL action)
{
	CheckGUIThread(cmd);
	Cell(self).m_Action = action;
}

NSInteger CellState(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_State;
}

// Anything but off and on is mixed, and mixed is on where the cell allows two states only.
void SetCellState(id self, SEL cmd, NSInteger value)
{
	CheckGUIThread(cmd);
	CCellState& state = Cell(self);
	// Example: setState: 2 gives NSOnState when mixed is not allowed and NSMixedState (-1) when it
	// is; setState: 1 on a cell already on returns without a redraw.
	if (value != NSOffState && value != NSOnState)
		value = state.m_AllowsMixedState ? NSMixedState : NSOnState;
	if (state.m_State == value)
		return;
	state.m_State = value;
	RedrawCell(self);
}

BOOL CellAllowsMixedState(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_AllowsMixedState ? YES : NO;
}

void SetCellAllowsMixedState(id self, SEL cmd, BOOL allows)
{
	CheckGUIThread(cmd);
	CCellState& state = Cell(self);
	state.m_AllowsMixedState = allows != NO;
	// Turning mixed off cannot leave a cell in the mixed state: the cell moves to on and redraws.
	if (!state.m_AllowsMixedState && state.m_State == NSMixedState)
	{
		state.m_State = NSOnState;
		RedrawCell(self);
	}
}

BOOL CellIsEnabled(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_Enabled ? YES : NO;
}

void SetCellEnabled(id self, SEL cmd, BOOL enabled)
{
	CheckGUIThread(cmd);
	CCellState& state = Cell(self);
	// Redraws only when the enabled flag really changes.
	if (state.m_Enabled == (enabled != NO))
		return;
	state.m_Enabled = enabled != NO;
	RedrawCell(self);
}

id CellFont(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_Font;
}

void SetCellFont(id self, SEL cmd, id font)
{
	CheckGUIThread(cmd);
	// Objects that are not NSFont, nil included, clear the font; the control redraws either way.
	ReplaceRetained(Cell(self).m_Font, IsKindOf(font, objc_getClass("NSFont")) ? font : nullptr);
	RedrawCell(self);
}

id ControlView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_ControlView;
}

void SetControlView(id self, SEL cmd, id view)
{
	CheckGUIThread(cmd);
	// This is only the back-link: SetCell and CellOfControl set it, and ControlDealloc and SetCell
	// clear it.
	Cell(self).m_ControlView = view;
}

NSButtonType CellButtonType(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_Type;
}

void SetCellButtonType(id self, SEL cmd, NSButtonType type)
{
	CheckGUIThread(cmd);
	// The type and bezel setters redraw but leave the state alone, so a switch keeps its state
	// across a change of type.
	Cell(self).m_Type = type;
	RedrawCell(self);
}

NSBezelStyle CellBezelStyle(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Cell(self).m_Bezel;
}

void SetCellBezelStyle(id self, SEL cmd, NSBezelStyle bezel)
{
	CheckGUIThread(cmd);
	Cell(self).m_Bezel = bezel;
	RedrawCell(self);
}

// Sends the cell's action to its target with the control (else the cell) as sender; nothing without
// both, or when the target does not answer the action.
void SendCellAction(id cell)
{
	const CCellState& state = Cell(cell);
	id target = state.m_Target;
	const SEL action = state.m_Action;
	// The respondsToSelector: test keeps a target that lacks the action from receiving an unknown
	// message; an unset target or action sends nothing.
	if (target == nullptr || action == nullptr || msg<BOOL>(target, Sel().respondsToSelector, action) == NO)
		return;
	id sender = state.m_ControlView != nullptr ? state.m_ControlView : cell;
	msg<void>(target, action, sender);
}

// A click of an enabled button cell: the state changes as the type says, then the action goes out.
void ButtonCellPerformClick(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	CCellState& state = Cell(self);
	// A disabled cell neither changes its state nor sends its action.
	if (!state.m_Enabled)
		return;
	// The control may go while its action runs.
	CFRetain(self);
	// The control is retained as well, since it is the sender and the target may release it while
	// the action runs; both references are released after the action returns.
	id control = CFRetain(state.m_ControlView);
	// The state changes before the action goes out, so the target reads the new state. Example: a
	// switch that is off goes on, one that is on goes off, and mixed (-1), not being off, goes
	// off; a radio button always ends on; a momentary button keeps its state.
	switch (state.m_Type)
	{
	case NSPushOnPushOffButton:
	case NSToggleButton:
	case NSSwitchButton:
		state.m_State = state.m_State == NSOffState ? NSOnState : NSOffState;
		break;
	case NSRadioButton:
		state.m_State = NSOnState;
		break;
	default:
		break;
	}
	RedrawCell(self);
	SendCellAction(self);
	CFRelease(control);
	CFRelease(self);
}

// ---- controls

Class CellClassOf(id control)
{
	// Pop-up buttons are tested first, so a control that is both a pop-up button and a button gets
	// a pop-up cell; anything else that is not a button gets a plain cell.
	return IsKindOf(control, ControlClasses().m_PopUpButton) ? ControlClasses().m_PopUpButtonCell
	       : IsKindOf(control, ControlClasses().m_Button)    ? ControlClasses().m_ButtonCell
	                                                         : ControlClasses().m_Cell;
}

void ControlDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (CControlState* state = static_cast<CControlState*>(ReadPointer(self, s_ControlOffset)))
	{
		// A cell kept elsewhere must not reach the control that goes.
		if (state->m_Cell != nullptr)
			Cell(state->m_Cell).m_ControlView = nullptr;
		// The control's reference to its cell is released only after the back-link is cleared.
		CFRelease(state->m_Cell);
	}
	DeleteRecord<CControlState>(self, s_ControlOffset);
	// Once the control record is gone, dealloc continues in the view class.
	const objc_super super{self, Classes().m_View};
	msgSuper<void>(&super, cmd);
}

id GetCell(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Asking for the cell creates it if need be, so this getter does not answer nil for a control.
	return CellOfControl(self);
}

void SetCell(id self, SEL cmd, id cell)
{
	CheckGUIThread(cmd);
	// Non-cells, nil included, are ignored and leave the current cell in place.
	if (!IsKindOf(cell, ControlClasses().m_Cell))
		return;
	CControlState& state = Control(self);
	// The old cell is detached so that it no longer redraws this control or names it as sender.
	if (state.m_Cell != nullptr && state.m_Cell != cell)
		Cell(state.m_Cell).m_ControlView = nullptr;
	ReplaceRetained(state.m_Cell, cell);
	Cell(cell).m_ControlView = self;
	Look::Redraw(self);
}

void ControlMouseDown(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	// Only marks the press and redraws the bezel as pressed; the click itself waits for mouseUp:.
	Control(self).m_Pressed = true;
	Look::Redraw(self);
}

// The click counts only when the pointer comes up inside the control.
void ControlMouseUp(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	CControlState& state = Control(self);
	// The flag is cleared before any early return, so the pressed look never sticks, and a
	// mouse-up without an earlier mouse-down here does nothing.
	const bool pressed = state.m_Pressed;
	state.m_Pressed = false;
	if (pressed)
		Look::Redraw(self);
	if (!pressed || !IsKindOf(event, Classes().m_Event))
		return;
	// The point arrives in window coordinates; converting from nil turns it into this view's
	// coordinates, so it can be compared with the bounds.
	const NSPoint inWindow = msg<NSPoint>(event, sel_registerName("locationInWindow"));
	const NSPoint local = msg<NSPoint>(self, sel_registerName("convertPoint:fromView:"), inWindow, nil);
	const NSRect bounds = msg<NSRect>(self, sel_registerName("bounds"));
	// Example: with bounds 0,0,80,24, a release at 40,12 clicks, and one at 90,12 only unpresses.
	// The click goes out as a performClick: message rather than a direct call.
	if (NSPointInRect(local, bounds))
		msg<void>(self, sel_registerName("performClick:"), nil);
}

// The cell's look: a push button, or a check box or radio button with its caption beside the box.
void ButtonDrawRect(id self, SEL cmd, NSRect)
{
	CheckGUIThread(cmd);
	id cell = CellOfControl(self);
	const CCellState& state = Cell(cell);
	Look::CPainter painter(self, state.m_Enabled);
	// Without a valid painter nothing below runs and nothing is drawn.
	if (!painter.IsValid())
		return;
	const CGDRect bounds = CGDRectMake(0.0, 0.0, painter.GetWidth(), painter.GetHeight());
	const std::string title = StringText(state.m_Title);
	if (state.m_Type == NSSwitchButton || state.m_Type == NSRadioButton)
	{
		const CGDRect box = Look::BoxRect(bounds.width, bounds.height);
		if (state.m_Type == NSSwitchButton)
			Look::CheckBox(painter, box, state.m_State);
		else
			Look::RadioButton(painter, box, state.m_State);
		// The caption starts kCaptionGap past the box's right edge and is centred on half the
		// height.
		const double left = box.x + box.width + Look::kCaptionGap;
		painter.Text(title, state.m_Font, left, bounds.height / 2.0, Look::kText);
	}
	else
	{
		// Push-on/push-off and toggle buttons stay drawn pressed while their state is on or mixed;
		// other push buttons look pressed only during a press.
		const bool latched = (state.m_Type == NSPushOnPushOffButton || state.m_Type == NSToggleButton) &&
		                     state.m_State != NSOffState;
		id window = ViewState(self).m_Window;
		// Only the window's default button cell, the one Return presses, gets the default look.
		const bool isDefault = window != nullptr && WindowState(window).m_DefaultButtonCell == cell;
		Look::PushBezel(painter, bounds, Control(self).m_Pressed || latched, isDefault);
		Look::Caption(painter, title, state.m_Font, bounds, true);
	}
	// The focus ring is drawn last, over the bezel or box and the caption.
	if (Look::IsKeyView(self))
		Look::FocusRing(painter, bounds);
}

BOOL ControlAcceptsFirstResponder(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// A disabled control cannot become first responder.
	return msg<BOOL>(CellOfControl(self), sel_registerName("isEnabled"));
}

void InstallCellMethods(Class cell)
{
	// Each type string must agree with its function's signature: q and Q are signed and unsigned
	// long long, c is BOOL, and : is a selector.
	AddMethod(cell, "dealloc", reinterpret_cast<IMP>(&CellDealloc), "v@:");
	AddMethod(cell, "initTextCell:", reinterpret_cast<IMP>(&InitTextCell), "@@:@");
	AddMethod(cell, "title", reinterpret_cast<IMP>(&CellTitle), "@@:");
	AddMethod(cell, "setTitle:", reinterpret_cast<IMP>(&SetCellTitle), "v@:@");
	AddMethod(cell, "target", reinterpret_cast<IMP>(&CellTarget), "@@:");
	AddMethod(cell, "setTarget:", reinterpret_cast<IMP>(&SetCellTarget), "v@:@");
	AddMethod(cell, "action", reinterpret_cast<IMP>(&CellAction), ":@:");
	AddMethod(cell, "setAction:", reinterpret_cast<IMP>(&SetCellAction), "v@::");
	AddMethod(cell, "state", reinterpret_cast<IMP>(&CellState), "q@:");
	AddMethod(cell, "setState:", reinterpret_cast<IMP>(&SetCellState), "v@:q");
	AddMethod(cell, "allowsMixedState", reinterpret_cast<IMP>(&CellAllowsMixedState), "c@:");
	AddMethod(cell, "setAllowsMixedState:", reinterpret_cast<IMP>(&SetCellAllowsMixedState), "v@:c");
	AddMethod(cell, "isEnabled", reinterpret_cast<IMP>(&CellIsEnabled), "c@:");
	AddMethod(cell, "setEnabled:", reinterpret_cast<IMP>(&SetCellEnabled), "v@:c");
	AddMethod(cell, "font", reinterpret_cast<IMP>(&CellFont), "@@:");
	AddMethod(cell, "setFont:", reinterpret_cast<IMP>(&SetCellFont), "v@:@");
	AddMethod(cell, "controlView", reinterpret_cast<IMP>(&ControlView), "@@:");
	AddMethod(cell, "setControlView:", reinterpret_cast<IMP>(&SetControlView), "v@:@");
}

void InstallButtonCellMethods(Class cell)
{
	AddMethod(cell, "buttonType", reinterpret_cast<IMP>(&CellButtonType), "Q@:");
	AddMethod(cell, "setButtonType:", reinterpret_cast<IMP>(&SetCellButtonType), "v@:Q");
	AddMethod(cell, "bezelStyle", reinterpret_cast<IMP>(&CellBezelStyle), "Q@:");
	AddMethod(cell, "setBezelStyle:", reinterpret_cast<IMP>(&SetCellBezelStyle), "v@:Q");
	AddMethod(cell, "performClick:", reinterpret_cast<IMP>(&ButtonCellPerformClick), "v@:@");
}

void InstallControlMethods(Class control)
{
	AddMethod(control, "dealloc", reinterpret_cast<IMP>(&ControlDealloc), "v@:");
	AddMethod(control, "cell", reinterpret_cast<IMP>(&GetCell), "@@:");
	AddMethod(control, "setCell:", reinterpret_cast<IMP>(&SetCell), "v@:@");
	// The control and button entries hand the work to ToCell instances picked by return and
	// argument type; each encoding must match the types of the instance it names.
	AddMethod(control, "target", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(control, "setTarget:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(control, "action", reinterpret_cast<IMP>(&ToCell<SEL>), ":@:");
	AddMethod(control, "setAction:", reinterpret_cast<IMP>(&ToCell<void, SEL>), "v@::");
	AddMethod(control, "isEnabled", reinterpret_cast<IMP>(&ToCell<BOOL>), "c@:");
	AddMethod(control, "setEnabled:", reinterpret_cast<IMP>(&ToCell<void, BOOL>), "v@:c");
	AddMethod(control, "font", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(control, "setFont:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(control, "mouseDown:", reinterpret_cast<IMP>(&ControlMouseDown), "v@:@");
	AddMethod(control, "mouseUp:", reinterpret_cast<IMP>(&ControlMouseUp), "v@:@");
	AddMethod(control, "acceptsFirstResponder", reinterpret_cast<IMP>(&ControlAcceptsFirstResponder), "c@:");
}

void InstallButtonMethods(Class button)
{
	AddMethod(button, "title", reinterpret_cast<IMP>(&ToCell<id>), "@@:");
	AddMethod(button, "setTitle:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(button, "state", reinterpret_cast<IMP>(&ToCell<NSInteger>), "q@:");
	AddMethod(button, "setState:", reinterpret_cast<IMP>(&ToCell<void, NSInteger>), "v@:q");
	AddMethod(button, "allowsMixedState", reinterpret_cast<IMP>(&ToCell<BOOL>), "c@:");
	AddMethod(button, "setAllowsMixedState:", reinterpret_cast<IMP>(&ToCell<void, BOOL>), "v@:c");
	AddMethod(button, "buttonType", reinterpret_cast<IMP>(&ToCell<NSButtonType>), "Q@:");
	AddMethod(button, "setButtonType:", reinterpret_cast<IMP>(&ToCell<void, NSButtonType>), "v@:Q");
	AddMethod(button, "bezelStyle", reinterpret_cast<IMP>(&ToCell<NSBezelStyle>), "Q@:");
	AddMethod(button, "setBezelStyle:", reinterpret_cast<IMP>(&ToCell<void, NSBezelStyle>), "v@:Q");
	AddMethod(button, "performClick:", reinterpret_cast<IMP>(&ToCell<void, id>), "v@:@");
	AddMethod(button, "drawRect:", reinterpret_cast<IMP>(&ButtonDrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
}
} // namespace

id CellOfControl(id control)
{
	// Non-controls, nil included, have no cell.
	if (!IsKindOf(control, ControlClasses().m_Control))
		return nullptr;
	CControlState& state = Control(control);
	if (state.m_Cell == nullptr)
	{
		// The creation reference belongs to the control; it is released in ControlDealloc or
		// replaced by SetCell.
		state.m_Cell = class_createInstance(CellClassOf(control), 0);
		if (IsKindOf(state.m_Cell, ControlClasses().m_PopUpButtonCell))
			msg<id>(state.m_Cell, sel_registerName("initTextCell:pullsDown:"), nil, NO);
		Cell(state.m_Cell).m_ControlView = control;
	}
	return state.m_Cell;
}

void InstallButtonClasses(const SControlClasses& classes)
{
	// Offsets are looked up by instance-variable name before any method is added, so no installed
	// method can run with a zero offset.
	s_CellOffset = GetStateOffset(classes.m_Cell, "_cellState");
	s_ControlOffset = GetStateOffset(classes.m_Control, "_controlState");
	InstallCellMethods(classes.m_Cell);
	InstallButtonCellMethods(classes.m_ButtonCell);
	InstallControlMethods(classes.m_Control);
	InstallButtonMethods(classes.m_Button);
}

} // namespace AppKit
} // namespace StandIn
