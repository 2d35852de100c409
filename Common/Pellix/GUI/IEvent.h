// The input events handed to widget targets and listeners: one object per notification, passed by
// reference and never kept by a receiver. The platform layer implements them over its own events.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

namespace Pellix
{
namespace GUI
{

// The platform event behind an event: the method call of the native view that produced it. Events the
// framework makes itself answer a placeholder with nothing behind it.
class INativeEvent
{
public:
	// Runs the superclass's implementation of the method on the receiver.
	virtual void CallSuper(void* superclass) = 0;
	virtual ~INativeEvent() = default;
	virtual void* GetReceiver() const = 0;
	virtual const char* GetSelector() const = 0;
	// The platform event record, or null.
	virtual void* GetNSEvent() const = 0;
	// The argument block, or null.
	virtual void* GetArguments() const = 0;
};

class IEvent
{
public:
	virtual INativeEvent& GetNativeEvent() const = 0;
	virtual ~IEvent() = default;
};

// Modifier numbers of IsModifierDown; any other number answers false.
enum EModifier
{
	kModifierOption = 0,
	kModifierShift = 1,
	kModifierControl = 2
};

// Button numbers of IsButtonDown; any other number answers false.
enum EMouseButton
{
	kButtonLeft = 0,
	kButtonRight = 1,
	kButtonMiddle = 2
};

// Codes 3, 13 and 14 are never produced.
enum EKeyCode
{
	// Any other single character: the receiver reads GetCharacter.
	kKeyCharacter = 0,
	kKeyReturn = 1,
	kKeySpace = 2,
	kKeyEscape = 4,
	// A change of the Shift key (its character is -1).
	kKeyShift = 5,
	// A change of the Option key, or the Menu function key.
	kKeyOption = 6,
	kKeyUp = 7,
	kKeyDown = 8,
	kKeyLeft = 9,
	kKeyRight = 10,
	kKeyPageUp = 11,
	kKeyPageDown = 12,
	// Not a key event, not exactly one character, or a key without a code of its own.
	kKeyNone = 15
};

class IPositionEvent : public virtual IEvent
{
public:
	// In the coordinates of the widget whose target receives the event.
	virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseEvent : public virtual IPositionEvent
{
public:
	virtual bool IsModifierDown(int modifier) const = 0;
	virtual bool IsButtonDown(int button) const = 0;
	virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent
{
public:
	virtual int GetDelta() const = 0;
	virtual bool IsModifierDown(int modifier) const = 0;
};

class IKeyEvent : public virtual IEvent
{
public:
	// An EKeyCode.
	virtual int GetKeyCode() const = 0;
	// The one character of the key press cut to 8 bits, -1 when there is not exactly one.
	virtual char GetCharacter() const = 0;
	virtual bool IsModifierDown(int modifier) const = 0;
	virtual int GetRepeatCount() const = 0;
};

class ISizeEvent : public virtual IEvent
{
public:
	// (width, height).
	virtual Core::C2DPoint GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent
{
public:
	virtual bool IsEnabled() const = 0;
};

class IWindowCreateEvent : public virtual IEvent
{
};

} // namespace GUI
} // namespace Pellix
