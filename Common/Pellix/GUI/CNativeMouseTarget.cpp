/*
 * Passes the notifications of the default native targets back to the platform by giving each
 * event's native form to the owner's DefaultProc. The mouse target swallows a few notifications,
 * the keyboard target declines keys but still forwards what reaches it, and the widget-events
 * handler passes on only a change of window.
 */
#include "Pellix/GUI/CNativeMouseTarget.h"

namespace Pellix
{
namespace GUI
{

// Every forwarded mouse notification goes through here. The owner's procedure gets the event's
// native form, not the framework wrapper.
void CNativeMouseTarget::ToPlatform(const IEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

void CNativeMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnLeftClick(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
	ToPlatform(event);
}

// Dropped: the press and the release behind the click already went to the platform.
void CNativeMouseTarget::OnRightClick(const IMouseEvent&) {}

void CNativeMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
	ToPlatform(event);
}

// Empty bodies for enter, move and leave: the platform never sees these notifications from this
// target.
void CNativeMouseTarget::OnMouseEnter(const IMouseEvent&) {}

void CNativeMouseTarget::OnMouseMove(const IMouseEvent&) {}

void CNativeMouseTarget::OnMouseHover(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnMouseLeave(const IEvent&) {}

// A drag reaches the platform like a press does, while a plain move is swallowed above.
void CNativeMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
	ToPlatform(event);
}

void CNativeMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
	ToPlatform(event);
}

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

// The event is never inspected, so no key ever makes this target a receiver.
bool CNativeKeyboardTarget::AcceptsKey(const IKeyEvent&)
{
	return false;
}

// Focus changes still reach the platform even though no key is accepted, so the native widget
// keeps its own focus handling.
void CNativeKeyboardTarget::OnFocusGained(const IEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnFocusLost(const IEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnSize(const ISizeEvent&) {}

void CNativeWidgetEventsHandler::OnMove(const IPositionEvent&) {}

void CNativeWidgetEventsHandler::OnEnable(const IEnableEvent&) {}

void CNativeWidgetEventsHandler::OnUnused(const IEvent&) {}

// The creation event is not looked at, so no creation is refused here.
bool CNativeWidgetEventsHandler::OnCreate(const IWindowCreateEvent&)
{
	return true;
}

void CNativeWidgetEventsHandler::OnDestroy(const IEvent&) {}

// The only report passed on; size, move, enable, unused and destroy reach nothing.
void CNativeWidgetEventsHandler::OnWindowChanged(const IEvent& event)
{
	m_Owner->DefaultProc(event.GetNativeEvent());
}

} // namespace GUI
} // namespace Pellix
