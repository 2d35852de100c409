// Input events built by tests, each with a native event of its own whose name tells which event
// reached the platform's default handling: MouseEvent (5, 7), KeyEvent (kKeyReturn), PlainEvent ().
#pragma once

#include "Pellix/GUI/IEvent.h"

#include <string>

namespace PellixTest
{

// Names the event it stands behind and counts CallSuper. The name is a literal, kept as a pointer so
// that building an event costs no string (benchmarks build one per event).
class CTestNativeEvent : public virtual Pellix::GUI::INativeEvent
{
public:
	// Only the pointer is kept, so the name must outlive the event; it is "event" when none is
	// given.
	explicit CTestNativeEvent(const char* name = "event") : m_Name(name) {}

	// Ignores its argument and only counts, so GetSuperCalls tells how many times handling code
	// called CallSuper on this event.
	void CallSuper(void*) override { ++m_SuperCalls; }
	void* GetReceiver() const override { return nullptr; }
	// Returns the name given at construction; CFakeWindowProc logs this value, or "?" when it is
	// null.
	const char* GetSelector() const override { return m_Name; }
	void* GetNSEvent() const override { return nullptr; }
	void* GetArguments() const override { return nullptr; }

	// Copies the name into a std::string for comparisons in tests.
	std::string GetName() const { return m_Name; }
	int GetSuperCalls() const { return m_SuperCalls; }

private:
	const char* m_Name;
	int m_SuperCalls = 0;
};

class CTestEvent : public virtual Pellix::GUI::IEvent
{
public:
	// Each test event owns its native event, built from the name passed down by the subclass:
	// "mouse" by default, "wheel", "key", "size", "move", "enable" or "create".
	explicit CTestEvent(const char* name = "event") : m_Native(name) {}
	Pellix::GUI::INativeEvent& GetNativeEvent() const override { return m_Native; }

private:
	// Mutable so that the const GetNativeEvent can hand out a non-const reference, letting
	// CallSuper be counted through a const event.
	mutable CTestNativeEvent m_Native;
};

// Bits of the masks are the modifier and button numbers.
class CTestMouseEvent : public CTestEvent, public virtual Pellix::GUI::IMouseEvent
{
public:
	// Bit n of buttons is button n and bit n of modifiers is modifier n; only bits 0 to 2 are ever
	// read.
	CTestMouseEvent(int x, int y, unsigned buttons = 0, unsigned modifiers = 0, const char* name = "mouse")
	    : CTestEvent(name), m_Position(x, y), m_Buttons(buttons), m_Modifiers(modifiers)
	{
	}

	Pellix::Core::C2DPoint GetPosition() const override { return m_Position; }
	bool IsModifierDown(int modifier) const override { return HasBit(m_Modifiers, modifier); }
	bool IsButtonDown(int button) const override { return HasBit(m_Buttons, button); }
	// Reads the same three bits as HasBit: a buttons mask of 8 reports no button down.
	bool IsAnyButtonDown() const override { return (m_Buttons & 7u) != 0; }

	// Bits outside 0 to 2 are false. Example: mask 5 (binary 101) gives true for 0 and 2 and false
	// for 1, and bit 3 is false even in mask 8.
	static bool HasBit(unsigned mask, int bit) { return bit >= 0 && bit <= 2 && (mask & (1u << bit)) != 0; }

private:
	Pellix::Core::C2DPoint m_Position;
	unsigned m_Buttons;
	unsigned m_Modifiers;
};

class CTestWheelEvent : public CTestEvent, public virtual Pellix::GUI::IMouseWheelEvent
{
public:
	explicit CTestWheelEvent(int delta, unsigned modifiers = 0)
	    : CTestEvent("wheel"), m_Delta(delta), m_Modifiers(modifiers)
	{
	}

	int GetDelta() const override { return m_Delta; }
	// Follows the same bit rule as the mouse event's modifiers.
	bool IsModifierDown(int modifier) const override
	{
		return CTestMouseEvent::HasBit(m_Modifiers, modifier);
	}

private:
	int m_Delta;
	unsigned m_Modifiers;
};

class CTestKeyEvent : public CTestEvent, public virtual Pellix::GUI::IKeyEvent
{
public:
	CTestKeyEvent(int keyCode, char character = -1, unsigned modifiers = 0)
	    : CTestEvent("key"), m_KeyCode(keyCode), m_Character(character), m_Modifiers(modifiers)
	{
	}

	int GetKeyCode() const override { return m_KeyCode; }
	char GetCharacter() const override { return m_Character; }
	bool IsModifierDown(int modifier) const override
	{
		return CTestMouseEvent::HasBit(m_Modifiers, modifier);
	}
	// Always 1 for every key event built here.
	int GetRepeatCount() const override { return 1; }

private:
	int m_KeyCode;
	char m_Character;
	unsigned m_Modifiers;
};

class CTestSizeEvent : public CTestEvent, public virtual Pellix::GUI::ISizeEvent
{
public:
	CTestSizeEvent(int width, int height) : CTestEvent("size"), m_Size(width, height) {}
	Pellix::Core::C2DPoint GetSize() const override { return m_Size; }

private:
	Pellix::Core::C2DPoint m_Size;
};

class CTestPositionEvent : public CTestEvent, public virtual Pellix::GUI::IPositionEvent
{
public:
	CTestPositionEvent(int x, int y) : CTestEvent("move"), m_Position(x, y) {}
	Pellix::Core::C2DPoint GetPosition() const override { return m_Position; }

private:
	Pellix::Core::C2DPoint m_Position;
};

class CTestEnableEvent : public CTestEvent, public virtual Pellix::GUI::IEnableEvent
{
public:
	explicit CTestEnableEvent(bool enabled) : CTestEvent("enable"), m_Enabled(enabled) {}
	bool IsEnabled() const override { return m_Enabled; }

private:
	bool m_Enabled;
};

class CTestCreateEvent : public CTestEvent, public virtual Pellix::GUI::IWindowCreateEvent
{
public:
	// Carries nothing but its native name.
	CTestCreateEvent() : CTestEvent("create") {}
};

} // namespace PellixTest
