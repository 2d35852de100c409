// Windows and panels: a frame in screen coordinates with a title bar above the content when titled, a
// content view, levels, child windows, the visible windows' order, the key window and the first
// responder, closing (by code or through the close box), the standard buttons, and the delivery of
// events to views: a mouse-down goes to the view the content view's hit test gives, which keeps the
// drags and the up; moves go to tracking areas, the wheel to the view under the pointer, keys to the
// first responder.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/ControlLook.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/Foundation/AutoreleasePool.h"

#include <algorithm>
#include <cmath>

namespace StandIn
{
namespace AppKit
{

namespace
{
// Byte offset of the "_windowState" instance variable that holds each window's CWindowState
// pointer. InstallWindow sets it, and WindowState and Dealloc read it, so InstallWindow must run
// before any window is touched.
size_t s_StateOffset = 0;

// Gives the title bar height only for titled windows. The frame and content conversions below all
// use it, so a borderless window's frame and content rect are the same size.
double TitleHeight(NSUInteger styleMask)
{
	return (styleMask & NSTitledWindowMask) != 0 ? kNSTitleBarHeight : 0.0;
}

// The slot owns one reference to its value. The new value is retained before the old one is
// released, so putting back the object the slot already holds cannot free it in between.
void Replace(id& slot, id value)
{
	CFRetain(value);
	CFRelease(slot);
	slot = value;
}

// Clears the window of the view and its descendants without telling them: the window is going.
void DetachTree(id view)
{
	// The whole tree is gathered first, then each window pointer is cleared, so no view is visited
	// after its parent has been changed.
	std::vector<id> views;
	CollectViews(view, views);
	for (id current : views)
		ViewState(current).m_Window = nullptr;
}

// A frame identical after SaneFrame does nothing, and a pure move only stores the new origin, so
// there is no resize notification for it. A size change drops the backing store and the dirty
// list, which were both laid out for the old size. It then resizes the content view and posts
// NSWindowDidResizeNotification. Nothing is redrawn here; setFrame:display: does that. Example:
// going from (0,0,200,100) to (50,50,200,100) is a move only.
void SetWindowFrame(id window, const NSRect& frame)
{
	CWindowState& state = WindowState(window);
	const NSRect sane = SaneFrame(frame);
	if (NSEqualRects(sane, state.m_Frame))
		return;
	const bool resized = sane.size.width != state.m_Frame.size.width || sane.size.height != state.m_Frame.size.height;
	state.m_Frame = sane;
	if (!resized)
		return;
	// The backing and the dirty rectangles belong to the old size and would be wrong for the new
	// one.
	DropBacking(window);
	state.m_Dirty.clear();
	if (state.m_ContentView != nullptr)
		msg<void>(state.m_ContentView, Sel().setFrameSize, ContentRectInBase(state).size);
	PostNotification(NSWindowDidResizeNotification, window);
}

// A mouse event's view: the one the content view's hit test gives at the event's location.
id HitView(CWindowState& state, const CEventState& event)
{
	return state.m_ContentView != nullptr ? msg<id>(state.m_ContentView, Sel().hitTest, event.m_Location) : nullptr;
}

// Keeps the receiver alive while it handles the event, since a handler may close or release it. A
// null receiver gets nothing.
void SendRetained(id receiver, SEL selector, id event)
{
	if (receiver == nullptr)
		return;
	CFRetain(receiver);
	msg<void>(receiver, selector, event);
	CFRelease(receiver);
}

// Builds an entered or exited event from the event that caused it. It copies location, flags and
// timestamp, retains the window and area into the new fields, and takes the user data from the
// area's userInfo. The result is autoreleased, so callers send it and never release it.
id NewTrackingEvent(NSEventType type, id area, const CEventState& from)
{
	CEventState fields;
	fields.m_Type = type;
	fields.m_Location = from.m_Location;
	fields.m_Flags = from.m_Flags;
	fields.m_Timestamp = from.m_Timestamp;
	fields.m_Window = CFRetain(from.m_Window);
	fields.m_TrackingArea = CFRetain(area);
	fields.m_UserData = TrackingAreaState(area).m_UserInfo;
	return Foundation::Autorelease(NewEvent(fields));
}

// The activity options are checked in this order. "Always" and "in active app" count as active at
// once. "Key window" counts only while this window is key. "First responder" counts only while the
// owning view is the window's first responder. An area with none of these options is never active,
// so it never reports the pointer inside.
bool IsAreaActive(id window, const CWindowState& state, id view, NSUInteger options)
{
	if ((options & (NSTrackingActiveAlways | NSTrackingActiveInActiveApp)) != 0)
		return true;
	if ((options & NSTrackingActiveInKeyWindow) != 0)
		return App().m_KeyWindow == window;
	if ((options & NSTrackingActiveWhenFirstResponder) != 0)
		return state.m_FirstResponder == view;
	return false;
}

// Tells the owners of the window's tracking areas that the pointer entered, left or moved in them;
// during a drag only the areas that ask for it.
void UpdateTracking(id window, id event, bool dragging)
{
	CWindowState& state = WindowState(window);
	const CEventState& fields = EventState(event);
	if (state.m_ContentView == nullptr)
		return;
	// The views and the inside/outside results are all gathered before any owner is messaged. A
	// handler that adds, removes or hides views therefore cannot change which areas this event
	// judges.
	std::vector<id> views;
	CollectViews(state.m_ContentView, views);
	struct SChange
	{
		id m_Area;
		bool m_Inside;
	};
	std::vector<SChange> changes;
	for (id view : views)
	{
		for (id area : ViewState(view).m_TrackingAreas)
		{
			CTrackingAreaState& tracking = TrackingAreaState(area);
			if (dragging && (tracking.m_Options & NSTrackingEnabledDuringMouseDrag) == 0)
				continue;
			// An inactive area, or one under a hidden view, counts as outside. If it was inside
			// before, it gets an exit.
			bool inside = false;
			if (IsAreaActive(window, state, view, tracking.m_Options) && !IsHiddenOrHasHiddenAncestor(view))
			{
				const SViewMap map = MapToBase(view);
				// NSTrackingInVisibleRect areas use the view's visible rect, recomputed on every
				// event so they follow scrolling and resizing. Other areas use their stored rect
				// in the view's own coordinates.
				const NSRect rect = (tracking.m_Options & NSTrackingInVisibleRect) != 0
				                        ? map.FromBase(VisibleRectInBase(view))
				                        : tracking.m_Rect;
				inside = NSPointInRect(map.FromBase(fields.m_Location), rect);
			}
			// Each area is retained so it outlives an owner that removes it while handling an
			// earlier message. The last loop releases it.
			changes.push_back(SChange{CFRetain(area), inside});
		}
	}
	// Leaving comes before entering, and moves come last.
	for (const SChange& change : changes)
	{
		CTrackingAreaState& tracking = TrackingAreaState(change.m_Area);
		// The area's m_Inside remembers the last answer. Only a change is reported, and m_Inside
		// is updated even when the area does not ask for enter/exit messages.
		if (tracking.m_Inside && !change.m_Inside)
		{
			tracking.m_Inside = false;
			if ((tracking.m_Options & NSTrackingMouseEnteredAndExited) != 0)
				msg<void>(tracking.m_Owner, Sel().mouseExited, NewTrackingEvent(NSMouseExited, change.m_Area, fields));
		}
	}
	for (const SChange& change : changes)
	{
		CTrackingAreaState& tracking = TrackingAreaState(change.m_Area);
		if (!tracking.m_Inside && change.m_Inside)
		{
			tracking.m_Inside = true;
			if ((tracking.m_Options & NSTrackingMouseEnteredAndExited) != 0)
				msg<void>(tracking.m_Owner, Sel().mouseEntered, NewTrackingEvent(NSMouseEntered, change.m_Area, fields));
		}
	}
	for (const SChange& change : changes)
	{
		const CTrackingAreaState& tracking = TrackingAreaState(change.m_Area);
		// Moves go only to areas the pointer is inside and never during a drag. They receive the
		// original event, not a tracking event.
		if (!dragging && change.m_Inside && (tracking.m_Options & NSTrackingMouseMoved) != 0)
			msg<void>(tracking.m_Owner, Sel().mouseMoved, event);
		CFRelease(change.m_Area);
	}
}

// ---- methods

NSRect ContentRectForFrameRectStyle(id, SEL cmd, NSRect frame, NSUInteger styleMask)
{
	// Like every method here, this begins with the GUI-thread check for its selector. The content
	// keeps the frame's origin and loses the title bar from its height. The height is clamped at
	// zero, so a titled frame shorter than kNSTitleBarHeight gives an empty content rect.
	CheckGUIThread(cmd);
	return NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width,
	                  std::max(0.0, frame.size.height - TitleHeight(styleMask)));
}

NSRect FrameRectForContentRectStyle(id, SEL cmd, NSRect content, NSUInteger styleMask)
{
	CheckGUIThread(cmd);
	// This is the inverse of the conversion above, with no clamping needed because it only adds
	// height.
	return NSMakeRect(content.origin.x, content.origin.y, content.size.width,
	                  content.size.height + TitleHeight(styleMask));
}

// The backing type and the defer flag are ignored. The frame is the content rect grown by the
// title bar and passed through SaneFrame, and the window number comes from the application's
// counter. The window is registered but not ordered, so it stays invisible until ordered front. A
// plain view covering the content rect is installed by message, so a subclass's setContentView:
// runs.
id InitWithContentRect(id self, SEL cmd, NSRect content, NSUInteger styleMask, NSUInteger, BOOL)
{
	CheckGUIThread(cmd);
	CWindowState& state = WindowState(self);
	state.m_StyleMask = styleMask;
	state.m_Frame = SaneFrame(FrameRectForContentRectStyle(nullptr, cmd, content, styleMask));
	state.m_Number = App().m_NextWindowNumber++;
	App().m_Windows.push_back(self);
	id view = msg<id>(msg<id>(Classes().m_View, Sel().alloc), sel_registerName("initWithFrame:"),
	                  ContentRectInBase(state));
	msg<void>(self, sel_registerName("setContentView:"), view);
	// setContentView: took its own reference, so the one from alloc is dropped and the window's
	// slot holds the remaining one.
	CFRelease(view);
	return self;
}

id Init(id self, SEL cmd)
{
	// A plain init makes an empty borderless window.
	return InitWithContentRect(self, cmd, NSRect{}, NSBorderlessWindowMask, NSBackingStoreBuffered, NO);
}

void Dealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// The state pointer is read directly rather than through WindowState, so a window whose state
	// was never created does not allocate one just to free it.
	CWindowState* state = static_cast<CWindowState*>(ReadPointer(self, s_StateOffset));
	if (state != nullptr)
	{
		// The window is unlinked from the application's lists, its parent and its children before
		// anything it owns is released. This leaves no other window pointing at it.
		ForgetWindow(self);
		if (state->m_ParentWindow != nullptr)
		{
			std::vector<id>& siblings = WindowState(state->m_ParentWindow).m_ChildWindows;
			siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
		}
		for (id child : state->m_ChildWindows)
			WindowState(child).m_ParentWindow = nullptr;
		if (state->m_ContentView != nullptr)
		{
			DetachTree(state->m_ContentView);
			// The content view's next responder pointed at this window and is cleared before the
			// window goes.
			msg<void>(state->m_ContentView, sel_registerName("setNextResponder:"), static_cast<id>(nullptr));
		}
		if (state->m_GraphicsContext != nullptr)
			DetachGraphicsContext(state->m_GraphicsContext);
		// These are the slots holding references owned by the window: the content view, the
		// pressed view, the default button cell, the title, the graphics context, the field editor
		// and the three standard buttons.
		for (id owned : {state->m_ContentView, state->m_MouseDownView, state->m_DefaultButtonCell, state->m_Title,
		                 state->m_GraphicsContext, state->m_FieldEditor, state->m_StandardButtons[0], state->m_StandardButtons[1],
		                 state->m_StandardButtons[2]})
			CFRelease(owned);
		CGContextRelease(state->m_Backing);
		delete state;
		// The pointer is cleared after delete, so the instance variable never points at freed
		// state.
		WritePointer(self, s_StateOffset, nullptr);
	}
	object_dispose(self);
}

NSRect Frame(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_Frame;
}

// The frame is set first. The content rect is redrawn only when asked and only while the window is
// visible.
void SetFrameDisplay(id self, SEL cmd, NSRect frame, BOOL display)
{
	CheckGUIThread(cmd);
	SetWindowFrame(self, frame);
	if (display != NO && WindowState(self).m_Visible)
		DisplayWindowArea(self, ContentRectInBase(WindowState(self)));
}

void SetFrameOrigin(id self, SEL cmd, NSPoint origin)
{
	CheckGUIThread(cmd);
	// The size is kept, so SetWindowFrame sees a pure move: no backing drop and no resize
	// notification.
	SetWindowFrame(self, NSRect{origin, WindowState(self).m_Frame.size});
}

void SetContentSize(id self, SEL cmd, NSSize size)
{
	CheckGUIThread(cmd);
	const CWindowState& state = WindowState(self);
	// The bottom-left origin stays fixed and the frame height grows by the title bar. Example:
	// content 300×200 on a titled window gives a frame of 300 by 200 plus kNSTitleBarHeight.
	SetWindowFrame(self, NSRect{state.m_Frame.origin,
	                            NSSize{size.width, size.height + TitleHeight(state.m_StyleMask)}});
}

NSRect ContentRectForFrameRect(id self, SEL cmd, NSRect frame)
{
	return ContentRectForFrameRectStyle(self, cmd, frame, WindowState(self).m_StyleMask);
}

NSRect FrameRectForContentRect(id self, SEL cmd, NSRect content)
{
	return FrameRectForContentRectStyle(self, cmd, content, WindowState(self).m_StyleMask);
}

NSUInteger StyleMask(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_StyleMask;
}

NSInteger Level(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_Level;
}

void SetLevel(id self, SEL cmd, NSInteger level)
{
	CheckGUIThread(cmd);
	CWindowState& state = WindowState(self);
	// A visible window is re-sorted at once, going to the front of its new level. A hidden one
	// keeps the level for its next ordering.
	state.m_Level = level;
	if (state.m_Visible)
		OrderFront(self);
}

void AddChildWindow(id self, SEL cmd, id child, NSInteger)
{
	CheckGUIThread(cmd);
	// The ordering argument is ignored. A non-window, or the window itself, is refused.
	if (!IsWindow(child) || child == self)
		return;
	CWindowState& childState = WindowState(child);
	if (childState.m_ParentWindow == self)
		return;
	// A child can have only one parent. The old parent is asked by message to let go, so an
	// override of removeChildWindow: also runs.
	if (childState.m_ParentWindow != nullptr)
		msg<void>(childState.m_ParentWindow, sel_registerName("removeChildWindow:"), child);
	childState.m_ParentWindow = self;
	WindowState(self).m_ChildWindows.push_back(child);
}

void RemoveChildWindow(id self, SEL cmd, id child)
{
	CheckGUIThread(cmd);
	std::vector<id>& children = WindowState(self).m_ChildWindows;
	// An unknown child is ignored. Only the first match is erased; AddChildWindow's parent check
	// keeps the list free of duplicates.
	const auto found = std::find(children.begin(), children.end(), child);
	if (found == children.end())
		return;
	children.erase(found);
	WindowState(child).m_ParentWindow = nullptr;
}

id ParentWindow(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_ParentWindow;
}

// Nil detaches the window from its parent; another window becomes its parent, as addChildWindow:
// makes it.
void SetParentWindow(id self, SEL cmd, id parent)
{
	CheckGUIThread(cmd);
	id current = WindowState(self).m_ParentWindow;
	if (parent == current)
		return;
	if (current != nullptr)
		RemoveChildWindow(current, cmd, self);
	// Any non-window other than nil only detaches the window from its current parent.
	if (IsWindow(parent))
		AddChildWindow(parent, cmd, self, NSWindowAbove);
}

id ChildWindows(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// An autoreleased array of the children in the order they were added.
	return NewAutoreleasedArray(WindowState(self).m_ChildWindows);
}

void OrderFrontMethod(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	OrderFront(self);
}

void OrderOutMethod(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	OrderOut(self);
}

void MakeKeyWindow(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Asks by message, so a subclass that overrides canBecomeKeyWindow can refuse. The registered
	// implementation always accepts.
	if (msg<BOOL>(self, Sel().canBecomeKeyWindow) != NO)
		MakeKey(self);
}

void MakeKeyAndOrderFront(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	// OrderFront and MakeKey both do nothing for a closed window, so a closed window neither shows
	// nor becomes key here.
	OrderFront(self);
	MakeKeyWindow(self, cmd);
}

BOOL IsKeyWindow(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return App().m_KeyWindow == self ? YES : NO;
}

BOOL IsVisible(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_Visible ? YES : NO;
}

// Shared implementation of canBecomeKeyWindow and isOpaque.
BOOL Yes(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return YES;
}

// Empty becomeKeyWindow and resignKeyWindow hooks, which MakeKey and OrderOut call by message for
// subclasses to override.
void Nothing(id, SEL cmd)
{
	CheckGUIThread(cmd);
}

// The focus ring moves from the view of one responder to the view of the other. The responder that
// resigned may be gone: only a view still in a window is asked.
void RedrawFocus(id from, id to)
{
	for (id responder : {from, to})
	{
		// CFIsLiveValue skips a responder that has been freed. FocusViewOf may find no view, and
		// then nothing is redrawn.
		id view = responder != nullptr && CFIsLiveValue(responder) ? Look::FocusViewOf(responder) : nullptr;
		if (view != nullptr)
			Look::Redraw(view);
	}
}

id FirstResponder(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id responder = WindowState(self).m_FirstResponder;
	// A null slot means the window itself is first responder.
	return responder != nullptr ? responder : self;
}

// The current first responder must resign; a responder that refuses to become first leaves the
// window itself first responder, and the answer is still YES.
BOOL MakeFirstResponder(id self, SEL cmd, id responder)
{
	CheckGUIThread(cmd);
	CWindowState& state = WindowState(self);
	id current = state.m_FirstResponder;
	// Asking for the current responder, or for the window when it already holds the role, succeeds
	// without sending any message.
	if (responder == current || (responder == self && current == nullptr))
		return YES;
	// The field being edited is first responder through its field editor already.
	if (responder != nullptr && FieldEditorClient(current) == responder)
		return YES;
	// A responder that refuses to resign stays first responder, and the answer is NO.
	if (current != nullptr && msg<BOOL>(current, Sel().resignFirstResponder) == NO)
		return NO;
	// The slot is cleared before becomeFirstResponder. A responder that installs its field editor
	// through a nested makeFirstResponder: fills the slot itself, and the outer call then leaves
	// it alone.
	WindowState(self).m_FirstResponder = nullptr;
	// A field that becomes first responder hands the keyboard to its field editor, which stays.
	if (responder != nullptr && responder != self && msg<BOOL>(responder, Sel().becomeFirstResponder) != NO &&
	    WindowState(self).m_FirstResponder == nullptr)
		WindowState(self).m_FirstResponder = responder;
	RedrawFocus(current, WindowState(self).m_FirstResponder);
	return YES;
}

void Close(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CWindowState& state = WindowState(self);
	// A second close does nothing.
	if (state.m_Closed)
		return;
	// The extra reference keeps the window alive through the notification handlers and the release
	// below. It is balanced by the final release, which may be the one that deallocates.
	CFRetain(self);
	// Observers hear of the close while the window is still visible and still attached to its
	// parent.
	PostNotification(NSWindowWillCloseNotification, self);
	if (state.m_ParentWindow != nullptr)
		RemoveChildWindow(state.m_ParentWindow, cmd, self);
	OrderOut(self);
	// Marked closed only after OrderOut, which may pass key status to another window. From here
	// on, OrderFront and MakeKey refuse this window.
	state.m_Closed = true;
	// Children are cut loose but not closed.
	for (id child : state.m_ChildWindows)
		WindowState(child).m_ParentWindow = nullptr;
	state.m_ChildWindows.clear();
	// A window released when closed gives up one reference here, on top of the balancing release.
	if (state.m_ReleasedWhenClosed)
		CFRelease(self);
	CFRelease(self);
}

// The close box: a window without one does not close.
void PerformClose(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	if ((WindowState(self).m_StyleMask & NSClosableWindowMask) != 0)
		msg<void>(self, sel_registerName("close"));
}

BOOL AutorecalculatesKeyViewLoop(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_AutorecalculatesKeyViewLoop ? YES : NO;
}

void SetAutorecalculatesKeyViewLoop(id self, SEL cmd, BOOL recalculates)
{
	CheckGUIThread(cmd);
	WindowState(self).m_AutorecalculatesKeyViewLoop = recalculates != NO;
}

// The stand-in moves the keyboard focus only on clicks and by code: there is no loop to rebuild.
void RecalculateKeyViewLoop(id, SEL cmd)
{
	CheckGUIThread(cmd);
}

BOOL IsReleasedWhenClosed(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_ReleasedWhenClosed ? YES : NO;
}

void SetReleasedWhenClosed(id self, SEL cmd, BOOL released)
{
	CheckGUIThread(cmd);
	WindowState(self).m_ReleasedWhenClosed = released != NO;
}

id StandardWindowButton(id self, SEL cmd, NSUInteger button)
{
	CheckGUIThread(cmd);
	CWindowState& state = WindowState(self);
	// Only indices up to the zoom button on titled windows have buttons; anything else gives nil.
	// Each button is created once as a plain 14×16 view and is owned by the window, so later calls
	// return the same object.
	if (button > NSWindowZoomButton || (state.m_StyleMask & NSTitledWindowMask) == 0)
		return nullptr;
	if (state.m_StandardButtons[button] == nullptr)
		state.m_StandardButtons[button] = msg<id>(msg<id>(Classes().m_View, Sel().alloc),
		                                          sel_registerName("initWithFrame:"), NSMakeRect(0, 0, 14, 16));
	return state.m_StandardButtons[button];
}

id DefaultButtonCell(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_DefaultButtonCell;
}

void SetDefaultButtonCell(id self, SEL cmd, id cell)
{
	CheckGUIThread(cmd);
	id previous = WindowState(self).m_DefaultButtonCell;
	// The previous cell is kept alive across Replace so that it can still be asked for its control
	// view below.
	CFRetain(previous);
	Replace(WindowState(self).m_DefaultButtonCell, cell);
	// Both buttons draw again: one loses its mark, the other gets it.
	static const SEL s_ControlView = sel_registerName("controlView");
	for (id changed : {previous, cell})
	{
		// The cell is asked about controlView first, because any object can be set here.
		if (changed != nullptr && msg<BOOL>(changed, Sel().respondsToSelector, s_ControlView) != NO)
		{
			if (id control = msg<id>(changed, s_ControlView))
				Look::Redraw(control);
		}
	}
	CFRelease(previous);
}

id ContentView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_ContentView;
}

void SetContentView(id self, SEL cmd, id view)
{
	CheckGUIThread(cmd);
	CWindowState& state = WindowState(self);
	id old = state.m_ContentView;
	// Setting the same view again, or a non-view, does nothing. Nil removes the current content
	// view without installing another.
	if (view == old || (view != nullptr && !IsView(view)))
		return;
	if (view != nullptr)
	{
		// Retaining first keeps the view alive while it leaves its superview or another window.
		CFRetain(view);
		if (ViewState(view).m_Superview != nullptr)
			msg<void>(view, sel_registerName("removeFromSuperview"));
		if (id other = ViewState(view).m_Window)
		{
			// The content view of another window moves here.
			if (WindowState(other).m_ContentView == view)
			{
				WindowState(other).m_ContentView = nullptr;
				// This window's retain and the other window's release leave one net reference,
				// which now belongs to this slot.
				CFRelease(view);
			}
		}
	}
	state.m_ContentView = view;
	if (old != nullptr)
	{
		MoveViewToWindow(old, nullptr);
		msg<void>(old, sel_registerName("setNextResponder:"), static_cast<id>(nullptr));
		CFRelease(old);
	}
	if (view == nullptr)
		return;
	// The frame is stored directly rather than set by message, so the view gets no resize messages
	// for this change.
	ViewState(view).m_Frame = ContentRectInBase(WindowState(self));
	// The content view's next responder is the window, which ends the responder chain here.
	msg<void>(view, sel_registerName("setNextResponder:"), self);
	MoveViewToWindow(view, self);
	// The whole content rect is invalidated so the new view draws in full.
	InvalidateWindow(self, ContentRectInBase(WindowState(self)));
}

double AlphaValue(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_Alpha;
}

void SetAlphaValue(id self, SEL cmd, double alpha)
{
	CheckGUIThread(cmd);
	// Clamped to 0 through 1, and NaN becomes 1. Example: 1.5 gives 1 and -0.2 gives 0.
	WindowState(self).m_Alpha = std::isnan(alpha) ? 1.0 : std::max(0.0, std::min(1.0, alpha));
}

// Centred on the main screen, to whole points.
void Center(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const NSRect screen = App().m_ScreenFrame;
	const NSRect frame = WindowState(self).m_Frame;
	// Example: a screen 1440 wide at x 0 and a window 301 wide give x = floor(1139 / 2) = 569. A
	// window larger than the screen gets a negative offset.
	SetWindowFrame(self, NSMakeRect(screen.origin.x + std::floor((screen.size.width - frame.size.width) / 2),
	                                screen.origin.y + std::floor((screen.size.height - frame.size.height) / 2),
	                                frame.size.width, frame.size.height));
}

NSPoint ConvertBaseToScreen(id self, SEL cmd, NSPoint point)
{
	CheckGUIThread(cmd);
	const NSPoint origin = WindowState(self).m_Frame.origin;
	// Base coordinates are offsets from the frame's origin, title bar included. Example: origin
	// (100,50) and point (10,10) give (110,60).
	return NSPoint{point.x + origin.x, point.y + origin.y};
}

NSPoint ConvertScreenToBase(id self, SEL cmd, NSPoint point)
{
	CheckGUIThread(cmd);
	const NSPoint origin = WindowState(self).m_Frame.origin;
	return NSPoint{point.x - origin.x, point.y - origin.y};
}

id Title(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	static CoreFoundation::CCFConstantString s_Empty("");
	id title = WindowState(self).m_Title;
	// A window without a title returns a shared constant string, never nil.
	return title != nullptr ? title : s_Empty.Get();
}

void SetTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	// Anything that is not a string clears the title, so title then falls back to the constant.
	Replace(WindowState(self).m_Title, CFAsString(title) != nullptr ? title : nullptr);
}

NSInteger WindowNumber(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return WindowState(self).m_Number;
}

void DisplayMethod(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const NSRect content = ContentRectInBase(WindowState(self));
	// display marks the whole content rect dirty before drawing. displayIfNeeded below differs
	// only in skipping that step.
	InvalidateWindow(self, content);
	DisplayWindowArea(self, content);
}

void DisplayIfNeededMethod(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	DisplayWindowArea(self, ContentRectInBase(WindowState(self)));
}

id GraphicsContext(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Asks the graphics-context class for a context on this window at every call.
	return msg<id>(Classes().m_GraphicsContext, sel_registerName("graphicsContextWithWindow:"), self);
}

void SendEvent(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	// Anything that is not an event is ignored.
	if (IsKindOf(event, Classes().m_Event))
		DispatchToWindow(self, event);
}

// Return (or Enter) without a modifier presses the default button cell.
bool PressDefaultButton(id window, id event)
{
	id cell = WindowState(window).m_DefaultButtonCell;
	if (cell == nullptr || !IsKindOf(event, Classes().m_Event))
		return false;
	const CEventState& fields = EventState(event);
	const std::string characters = StringText(fields.m_Characters);
	// Shift is allowed, but Command, Control or Option stop the press. A cell that does not answer
	// performClick: is left alone.
	if (fields.m_Type != NSKeyDown || (characters != "\r" && characters != "\x03") ||
	    (fields.m_Flags & (NSCommandKeyMask | NSControlKeyMask | NSAlternateKeyMask)) != 0 ||
	    msg<BOOL>(cell, Sel().respondsToSelector, sel_registerName("performClick:")) == NO)
		return false;
	// The click's action may replace the default button cell and release it, so the cell is
	// retained around the click.
	CFRetain(cell);
	// A field being edited hands its text over first: the button's action sees what was typed.
	EndEditingInWindow(window);
	msg<void>(cell, sel_registerName("performClick:"), window);
	CFRelease(cell);
	return true;
}

BOOL PerformKeyEquivalent(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	// The default button is tried before the views, so Return presses it even when a view would
	// handle the key.
	if (PressDefaultButton(self, event))
		return YES;
	id content = WindowState(self).m_ContentView;
	if (content == nullptr)
		return NO;
	CFRetain(content);
	// The same selector is forwarded to the content view, retained in case a handler removes it
	// from the window.
	const BOOL handled = msg<BOOL>(content, cmd, event);
	CFRelease(content);
	return handled;
}
} // namespace

// Creates the state on first access and stores its pointer in the instance variable, so every
// window method works on a window that has never been set up. Dealloc deletes the state and clears
// the pointer.
CWindowState& WindowState(id window)
{
	CWindowState* state = static_cast<CWindowState*>(ReadPointer(window, s_StateOffset));
	if (state == nullptr)
	{
		state = new CWindowState();
		WritePointer(window, s_StateOffset, state);
	}
	return *state;
}

bool IsWindow(id object)
{
	return IsKindOf(object, Classes().m_Window);
}

// In window coordinates: the content starts at (0,0) under the title bar and covers the full
// width. The height is clamped at zero.
NSRect ContentRectInBase(const CWindowState& window)
{
	return NSMakeRect(0.0, 0.0, window.m_Frame.size.width,
	                  std::max(0.0, window.m_Frame.size.height - TitleHeight(window.m_StyleMask)));
}

// For a view leaving the window. First responder falls back to the window itself, and the pressed
// view slot gives up the reference it owned.
void ForgetViewInWindow(id window, id view)
{
	CWindowState& state = WindowState(window);
	if (state.m_FirstResponder == view)
		state.m_FirstResponder = nullptr;
	if (state.m_MouseDownView == view)
	{
		state.m_MouseDownView = nullptr;
		CFRelease(view);
	}
}

void DispatchToWindow(id window, id event)
{
	CWindowState& state = WindowState(window);
	const CEventState& fields = EventState(event);
	const SSelectors& s = Sel();
	// A handler may close the window (and so release it): it stays until the event is delivered.
	CFRetain(window);
	// Any event other than a move, an enter or exit, or a modifier change hides the tooltip.
	if (fields.m_Type != NSMouseMoved && fields.m_Type != NSMouseEntered && fields.m_Type != NSMouseExited &&
	    fields.m_Type != NSFlagsChanged)
		HideToolTip();
	switch (fields.m_Type)
	{
	case NSLeftMouseDown:
	case NSRightMouseDown:
	case NSOtherMouseDown:
	{
		id view = HitView(state, fields);
		// Only a left click makes the window key. The click is delivered anyway, whether or not
		// the window became key.
		if (fields.m_Type == NSLeftMouseDown && App().m_KeyWindow != window &&
		    msg<BOOL>(window, s.canBecomeKeyWindow) != NO)
			MakeKey(window);
		if (view == nullptr)
			break;
		CFRetain(view);
		// The view becomes first responder before its mouseDown, so the handler already sees
		// itself in that role.
		if (fields.m_Type == NSLeftMouseDown && msg<BOOL>(view, s.acceptsFirstResponder) != NO)
			msg<BOOL>(window, s.makeFirstResponder, view);
		// The slot owns the view, so the matching up and the drags go to it even after the pointer
		// leaves it.
		Replace(WindowState(window).m_MouseDownView, view);
		msg<void>(view, fields.m_Type == NSLeftMouseDown    ? s.mouseDown
		                : fields.m_Type == NSRightMouseDown ? s.rightMouseDown
		                                                    : s.otherMouseDown,
		          event);
		CFRelease(view);
		break;
	}
	case NSLeftMouseUp:
	case NSRightMouseUp:
	case NSOtherMouseUp:
	{
		// The view that took the down takes the up, and lets go of the pointer with it.
		id view = state.m_MouseDownView;
		// The slot is cleared before delivery. Without a pressed view, the hit view takes the up,
		// retained so that both paths end with the same release.
		state.m_MouseDownView = nullptr;
		if (view == nullptr)
			view = CFRetain(HitView(state, fields));
		if (view == nullptr)
			break;
		msg<void>(view, fields.m_Type == NSLeftMouseUp    ? s.mouseUp
		                : fields.m_Type == NSRightMouseUp ? s.rightMouseUp
		                                                  : s.otherMouseUp,
		          event);
		CFRelease(view);
		break;
	}
	case NSLeftMouseDragged:
	case NSRightMouseDragged:
	case NSOtherMouseDragged:
	{
		// Drags follow the pressed view, falling back to the view under the pointer. Tracking
		// areas are then updated in drag mode.
		id view = state.m_MouseDownView != nullptr ? state.m_MouseDownView : HitView(state, fields);
		SendRetained(view,
		             fields.m_Type == NSLeftMouseDragged    ? s.mouseDragged
		             : fields.m_Type == NSRightMouseDragged ? s.rightMouseDragged
		                                                    : s.otherMouseDragged,
		             event);
		UpdateTracking(window, event, true);
		break;
	}
	case NSMouseMoved:
		UpdateTracking(window, event, false);
		ToolTipPointerMoved(window, fields.m_Location);
		break;
	case NSScrollWheel:
		SendRetained(HitView(state, fields), s.scrollWheel, event);
		break;
	case NSKeyDown:
	case NSKeyUp:
	case NSFlagsChanged:
	{
		// Key events go to the first responder, or to the window when there is none.
		id responder = state.m_FirstResponder != nullptr ? state.m_FirstResponder : window;
		SendRetained(responder,
		             fields.m_Type == NSKeyDown ? s.keyDown : fields.m_Type == NSKeyUp ? s.keyUp : s.flagsChanged,
		             event);
		break;
	}
	default:
		break;
	}
	CFRelease(window);
}

void OrderFront(id window)
{
	CWindowState& state = WindowState(window);
	// A closed window is never ordered in again.
	if (state.m_Closed)
		return;
	std::vector<id>& order = App().m_Order;
	// The window goes in front of the first window whose level is not above its own, which makes
	// it frontmost within its level. Example: with levels [3,0,0], a level-0 window goes to index
	// 1 and a level-5 window to index 0.
	order.erase(std::remove(order.begin(), order.end(), window), order.end());
	const auto at = std::find_if(order.begin(), order.end(),
	                             [&state](id other) { return WindowState(other).m_Level <= state.m_Level; });
	order.insert(at, window);
	state.m_Visible = true;
}

void OrderOut(id window)
{
	SApplication& app = App();
	// The tooltip is hidden only when this window has one.
	if (!NSIsEmptyRect(WindowState(window).m_ToolTipRect))
		HideToolTip();
	WindowState(window).m_Visible = false;
	app.m_Order.erase(std::remove(app.m_Order.begin(), app.m_Order.end(), window), app.m_Order.end());
	// A window that was not key is simply taken out of the order.
	if (app.m_KeyWindow != window)
		return;
	// Key status is cleared before the hooks and the notification, so isKeyWindow is already NO
	// inside them.
	app.m_KeyWindow = nullptr;
	msg<void>(window, Sel().resignKeyWindow);
	EndEditingInWindow(window);
	PostNotification(NSWindowDidResignKeyNotification, window);
	// The frontmost window left that can take the keyboard takes it.
	for (id other : std::vector<id>(app.m_Order))
	{
		if (msg<BOOL>(other, Sel().canBecomeKeyWindow) != NO)
		{
			MakeKey(other);
			break;
		}
	}
}

void MakeKey(id window)
{
	SApplication& app = App();
	// Making the key window key again, or making a closed window key, does nothing. Ordering is
	// left to the caller.
	if (app.m_KeyWindow == window || WindowState(window).m_Closed)
		return;
	id previous = app.m_KeyWindow;
	// The new key window is recorded first, so the focus rings and all the hooks below see the new
	// state.
	app.m_KeyWindow = window;
	// The key view's ring shows only in the key window.
	RedrawFocus(previous != nullptr ? WindowState(previous).m_FirstResponder : nullptr,
	            WindowState(window).m_FirstResponder);
	// The previous key window resigns, ends editing and posts its notification before the new
	// window becomes key.
	if (previous != nullptr)
	{
		msg<void>(previous, Sel().resignKeyWindow);
		EndEditingInWindow(previous);
		PostNotification(NSWindowDidResignKeyNotification, previous);
	}
	msg<void>(window, Sel().becomeKeyWindow);
	PostNotification(NSWindowDidBecomeKeyNotification, window);
}

// Removes every application reference to the window without notifications or hooks, as Dealloc
// needs.
void ForgetWindow(id window)
{
	SApplication& app = App();
	app.m_Windows.erase(std::remove(app.m_Windows.begin(), app.m_Windows.end(), window), app.m_Windows.end());
	app.m_Order.erase(std::remove(app.m_Order.begin(), app.m_Order.end(), window), app.m_Order.end());
	if (app.m_KeyWindow == window)
		app.m_KeyWindow = nullptr;
}

void InstallWindow(Class window)
{
	// Must run before any window exists, because WindowState locates each window's state through
	// this offset.
	s_StateOffset = GetStateOffset(window, "_windowState");
	// Objective-C type encodings: Q is unsigned and q signed NSInteger, c is BOOL, d is double, @
	// is an object and : a selector.
	const char* rect = "{CGRect={CGPoint=dd}{CGSize=dd}}";
	// The two style-mask conversions are class methods, so they work without a window. The
	// instance versions below pass in the window's own style mask.
	AddClassMethod(window, "contentRectForFrameRect:styleMask:", reinterpret_cast<IMP>(&ContentRectForFrameRectStyle),
	               "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}Q");
	AddClassMethod(window, "frameRectForContentRect:styleMask:", reinterpret_cast<IMP>(&FrameRectForContentRectStyle),
	               "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}Q");
	AddMethod(window, "initWithContentRect:styleMask:backing:defer:", reinterpret_cast<IMP>(&InitWithContentRect),
	          "@@:{CGRect={CGPoint=dd}{CGSize=dd}}QQc");
	AddMethod(window, "init", reinterpret_cast<IMP>(&Init), "@@:");
	AddMethod(window, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddMethod(window, "frame", reinterpret_cast<IMP>(&Frame), rect);
	AddMethod(window, "setFrame:display:", reinterpret_cast<IMP>(&SetFrameDisplay),
	          "v@:{CGRect={CGPoint=dd}{CGSize=dd}}c");
	AddMethod(window, "setFrameOrigin:", reinterpret_cast<IMP>(&SetFrameOrigin), "v@:{CGPoint=dd}");
	AddMethod(window, "setContentSize:", reinterpret_cast<IMP>(&SetContentSize), "v@:{CGSize=dd}");
	AddMethod(window, "contentRectForFrameRect:", reinterpret_cast<IMP>(&ContentRectForFrameRect),
	          "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(window, "frameRectForContentRect:", reinterpret_cast<IMP>(&FrameRectForContentRect),
	          "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(window, "styleMask", reinterpret_cast<IMP>(&StyleMask), "Q@:");
	AddMethod(window, "level", reinterpret_cast<IMP>(&Level), "q@:");
	AddMethod(window, "setLevel:", reinterpret_cast<IMP>(&SetLevel), "v@:q");
	AddMethod(window, "addChildWindow:ordered:", reinterpret_cast<IMP>(&AddChildWindow), "v@:@q");
	AddMethod(window, "removeChildWindow:", reinterpret_cast<IMP>(&RemoveChildWindow), "v@:@");
	AddMethod(window, "parentWindow", reinterpret_cast<IMP>(&ParentWindow), "@@:");
	AddMethod(window, "setParentWindow:", reinterpret_cast<IMP>(&SetParentWindow), "v@:@");
	AddMethod(window, "childWindows", reinterpret_cast<IMP>(&ChildWindows), "@@:");
	AddMethod(window, "orderFront:", reinterpret_cast<IMP>(&OrderFrontMethod), "v@:@");
	AddMethod(window, "orderOut:", reinterpret_cast<IMP>(&OrderOutMethod), "v@:@");
	AddMethod(window, "makeKeyWindow", reinterpret_cast<IMP>(&MakeKeyWindow), "v@:");
	AddMethod(window, "makeKeyAndOrderFront:", reinterpret_cast<IMP>(&MakeKeyAndOrderFront), "v@:@");
	AddMethod(window, "isKeyWindow", reinterpret_cast<IMP>(&IsKeyWindow), "c@:");
	AddMethod(window, "isVisible", reinterpret_cast<IMP>(&IsVisible), "c@:");
	// One implementation answers YES for both canBecomeKeyWindow and isOpaque.
	AddMethod(window, "canBecomeKeyWindow", reinterpret_cast<IMP>(&Yes), "c@:");
	AddMethod(window, "isOpaque", reinterpret_cast<IMP>(&Yes), "c@:");
	// The key-window hooks do nothing here. MakeKey and OrderOut call them by message, so a
	// subclass can override them.
	AddMethod(window, "becomeKeyWindow", reinterpret_cast<IMP>(&Nothing), "v@:");
	AddMethod(window, "resignKeyWindow", reinterpret_cast<IMP>(&Nothing), "v@:");
	AddMethod(window, "firstResponder", reinterpret_cast<IMP>(&FirstResponder), "@@:");
	AddMethod(window, "makeFirstResponder:", reinterpret_cast<IMP>(&MakeFirstResponder), "c@:@");
	AddMethod(window, "close", reinterpret_cast<IMP>(&Close), "v@:");
	AddMethod(window, "performClose:", reinterpret_cast<IMP>(&PerformClose), "v@:@");
	AddMethod(window, "autorecalculatesKeyViewLoop", reinterpret_cast<IMP>(&AutorecalculatesKeyViewLoop),
	          "c@:");
	AddMethod(window, "setAutorecalculatesKeyViewLoop:",
	          reinterpret_cast<IMP>(&SetAutorecalculatesKeyViewLoop), "v@:c");
	AddMethod(window, "recalculateKeyViewLoop", reinterpret_cast<IMP>(&RecalculateKeyViewLoop), "v@:");
	AddMethod(window, "isReleasedWhenClosed", reinterpret_cast<IMP>(&IsReleasedWhenClosed), "c@:");
	AddMethod(window, "setReleasedWhenClosed:", reinterpret_cast<IMP>(&SetReleasedWhenClosed), "v@:c");
	AddMethod(window, "standardWindowButton:", reinterpret_cast<IMP>(&StandardWindowButton), "@@:Q");
	AddMethod(window, "defaultButtonCell", reinterpret_cast<IMP>(&DefaultButtonCell), "@@:");
	AddMethod(window, "setDefaultButtonCell:", reinterpret_cast<IMP>(&SetDefaultButtonCell), "v@:@");
	AddMethod(window, "contentView", reinterpret_cast<IMP>(&ContentView), "@@:");
	AddMethod(window, "setContentView:", reinterpret_cast<IMP>(&SetContentView), "v@:@");
	AddMethod(window, "alphaValue", reinterpret_cast<IMP>(&AlphaValue), "d@:");
	AddMethod(window, "setAlphaValue:", reinterpret_cast<IMP>(&SetAlphaValue), "v@:d");
	AddMethod(window, "center", reinterpret_cast<IMP>(&Center), "v@:");
	AddMethod(window, "convertBaseToScreen:", reinterpret_cast<IMP>(&ConvertBaseToScreen), "{CGPoint=dd}@:{CGPoint=dd}");
	AddMethod(window, "convertScreenToBase:", reinterpret_cast<IMP>(&ConvertScreenToBase), "{CGPoint=dd}@:{CGPoint=dd}");
	AddMethod(window, "title", reinterpret_cast<IMP>(&Title), "@@:");
	AddMethod(window, "setTitle:", reinterpret_cast<IMP>(&SetTitle), "v@:@");
	AddMethod(window, "windowNumber", reinterpret_cast<IMP>(&WindowNumber), "q@:");
	AddMethod(window, "display", reinterpret_cast<IMP>(&DisplayMethod), "v@:");
	AddMethod(window, "displayIfNeeded", reinterpret_cast<IMP>(&DisplayIfNeededMethod), "v@:");
	AddMethod(window, "graphicsContext", reinterpret_cast<IMP>(&GraphicsContext), "@@:");
	// sendEvent: and performKeyEquivalent: are the entry points for events delivered to a window.
	AddMethod(window, "sendEvent:", reinterpret_cast<IMP>(&SendEvent), "v@:@");
	AddMethod(window, "performKeyEquivalent:", reinterpret_cast<IMP>(&PerformKeyEquivalent), "c@:@");
}

} // namespace AppKit
} // namespace StandIn
