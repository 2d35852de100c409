// The two receivers of input: every widget hands out one mouse target and one keyboard target, which the
// platform layer or a light-widget host calls. Controls (knobs, sliders, buttons) are written as them.
#pragma once

#include "Pellix/GUI/IEvent.h"

namespace Pellix
{
namespace GUI
{

// Order of a click: press, drags while a button is held, release, then the click (or the double click
// for the second release of a double click). Moves without a button are framed by enter and leave.
class IMouseTarget
{
public:
	virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
	virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
	virtual void OnLeftClick(const IMouseEvent& event) = 0;
	virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
	virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
	virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
	virtual void OnRightClick(const IMouseEvent& event) = 0;
	virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
	virtual void OnMouseEnter(const IMouseEvent& event) = 0;
	// No button pressed.
	virtual void OnMouseMove(const IMouseEvent& event) = 0;
	virtual void OnMouseHover(const IMouseEvent& event) = 0;
	// Carries no position.
	virtual void OnMouseLeave(const IEvent& event) = 0;
	// A button pressed.
	virtual void OnMouseDrag(const IMouseEvent& event) = 0;
	// Carries no position.
	virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
	virtual ~IMouseTarget() = default;
};

// A key press is first offered with AcceptsKey; OnKeyDown (and OnKeyUp) follow only when it is
// accepted, otherwise the platform handles the key.
class IKeyboardTarget
{
public:
	virtual void OnKeyDown(const IKeyEvent& event) = 0;
	virtual void OnKeyUp(const IKeyEvent& event) = 0;
	virtual void OnKeyChar(const IKeyEvent& event) = 0;
	virtual bool AcceptsKey(const IKeyEvent& event) = 0;
	// The widget got or lost the keyboard focus; the event carries no key.
	virtual void OnFocusGained(const IEvent& event) = 0;
	virtual void OnFocusLost(const IEvent& event) = 0;
	virtual ~IKeyboardTarget() = default;
};

} // namespace GUI
} // namespace Pellix
