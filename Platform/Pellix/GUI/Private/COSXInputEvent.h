// The typed events that widgets make from a native event for their targets: mouse, wheel and key
// events, key events for a change of the Option or Shift key, and the translation of Cocoa's key
// characters and modifier flags into the framework's key codes and modifier numbers.
#pragma once

#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"

#include "Pellix/GUI/Private/CEvent.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

// The key code (EKeyCode) of a key event: 15 for anything that is not a key going down or up with
// exactly one character (without modifiers) of its own code, and for modifier changes without Option
// or Shift.
int TranslateKeyCode(id event);
// Modifier 0 Option, 1 Shift, 2 Control; false for any other number and for nil.
bool IsModifierPressed(int modifier, id event);

class COSXMouseEvent : public virtual IMouseEvent
{
public:
	// The widget's own record of which buttons are down.
	COSXMouseEvent(COSXNativeNSEvent& native, bool left, bool right, bool third)
	    : m_Native(&native), m_Buttons{left, right, third}
	{
	}

	INativeEvent& GetNativeEvent() const override { return *m_Native; }
	// The event's location in the receiving view, top-left; (0, 0) without an event or a view.
	Core::C2DPoint GetPosition() const override;
	bool IsModifierDown(int modifier) const override;
	// False for every button without an event.
	bool IsButtonDown(int button) const override;
	bool IsAnyButtonDown() const override;

private:
	COSXNativeNSEvent* m_Native;
	bool m_Buttons[3];
};

class COSXMouseWheelEvent : public virtual IMouseWheelEvent
{
public:
	explicit COSXMouseWheelEvent(COSXNativeNSEvent& native) : m_Native(&native) {}

	INativeEvent& GetNativeEvent() const override { return *m_Native; }
	// deltaY truncated toward zero.
	int GetDelta() const override;
	bool IsModifierDown(int modifier) const override;

private:
	COSXNativeNSEvent* m_Native;
};

class COSXKeyEvent : public virtual IKeyEvent
{
public:
	explicit COSXKeyEvent(COSXNativeNSEvent& native) : m_Native(&native) {}

	INativeEvent& GetNativeEvent() const override { return *m_Native; }
	// From the characters without modifiers.
	int GetKeyCode() const override;
	// From the characters with modifiers applied: the one UTF-16 unit cut to 8 bits, -1 unless there is
	// exactly one.
	char GetCharacter() const override;
	bool IsModifierDown(int modifier) const override;
	int GetRepeatCount() const override { return 1; }

private:
	COSXNativeNSEvent* m_Native;
};

// A change of the Option (code 6) or Shift (code 5) key, made by the widget from a flags-changed
// event: no character, and a placeholder as its native event.
class COSXModifierKeyEvent : public virtual IKeyEvent
{
public:
	COSXModifierKeyEvent(COSXNativeNSEvent& native, int keyCode) : m_Native(&native), m_KeyCode(keyCode) {}

	INativeEvent& GetNativeEvent() const override { return m_Placeholder; }
	int GetKeyCode() const override { return m_KeyCode; }
	char GetCharacter() const override { return -1; }
	bool IsModifierDown(int modifier) const override;
	int GetRepeatCount() const override { return 1; }

private:
	COSXNativeNSEvent* m_Native;
	int m_KeyCode;
	mutable CDummyNativeEvent m_Placeholder;
};

} // namespace Private
} // namespace GUI
} // namespace Pellix
