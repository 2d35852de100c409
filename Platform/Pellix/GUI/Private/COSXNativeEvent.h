// Native events: a method of a view or window class built at run time packs its receiver, its
// selector and its arguments into one of these and hands it to the framework object behind the
// receiver. CallSuper runs the superclass's implementation of the same method with the same
// arguments, which is how a widget falls back to Cocoa's own handling. Events live on the stack of
// the method for one call and retain nothing.
#pragma once

#include "Pellix/GUI/IEvent.h"
#include "StandIn/AppKit/AppKit.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

// A method without arguments.
class COSXNativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
	COSXNativeEvent(id receiver, SEL selector) : m_Receiver(receiver), m_Selector(selector) {}
	COSXNativeEvent(const COSXNativeEvent&) = delete;
	COSXNativeEvent& operator=(const COSXNativeEvent&) = delete;

	INativeEvent& GetNativeEvent() const override { return const_cast<COSXNativeEvent&>(*this); }
	// Nothing without a selector or a superclass, or when the superclass does not answer the selector.
	void CallSuper(void* superclass) override;
	void* GetReceiver() const override { return m_Receiver; }
	// "" without a selector.
	const char* GetSelector() const override;
	void* GetNSEvent() const override { return nullptr; }
	void* GetArguments() const override { return nullptr; }

	id GetReceiverObject() const { return m_Receiver; }
	SEL GetSelectorValue() const { return m_Selector; }

protected:
	// Sends the selector with this event's arguments to the implementation the record names.
	virtual void SendSuper(const objc_super& super);

private:
	id m_Receiver;
	SEL m_Selector;
};

// A method taking an NSEvent (mouse, key, tracking). An argument that is not a live NSEvent is kept as
// nil: its positions are (0, 0), its buttons and modifiers up, and CallSuper sends nothing.
class COSXNativeNSEvent : public COSXNativeEvent
{
public:
	COSXNativeNSEvent(id receiver, SEL selector, id object);

	void* GetNSEvent() const override { return m_Event; }
	id GetEvent() const { return m_Event; }

protected:
	void SendSuper(const objc_super& super) override;

private:
	id m_Event;
};

// A method taking a notification object.
class COSXNativeNotificationEvent : public COSXNativeEvent
{
public:
	COSXNativeNotificationEvent(id receiver, SEL selector, id object)
	    : COSXNativeEvent(receiver, selector), m_Object(object)
	{
	}

	id GetObject() const { return m_Object; }

protected:
	void SendSuper(const objc_super& super) override;

private:
	id m_Object;
};

// hitTest:: the arguments are the point (superview coordinates) followed by the result view, which
// the method returns to Cocoa.
class COSXNativeHitTestEvent : public COSXNativeEvent
{
public:
	struct SArguments
	{
		NSPoint m_Point;
		id m_Result;
	};

	COSXNativeHitTestEvent(id receiver, SEL selector, const NSPoint& point)
	    : COSXNativeEvent(receiver, selector), m_Arguments{point, nullptr}
	{
	}

	void* GetArguments() const override { return const_cast<SArguments*>(&m_Arguments); }
	const NSPoint& GetPoint() const { return m_Arguments.m_Point; }
	id GetResult() const { return m_Arguments.m_Result; }
	void SetResult(id view) { m_Arguments.m_Result = view; }

protected:
	void SendSuper(const objc_super& super) override;

private:
	SArguments m_Arguments;
};

// drawRect:: the argument is the rectangle.
class COSXNativeDrawEvent : public COSXNativeEvent
{
public:
	COSXNativeDrawEvent(id receiver, SEL selector, const NSRect& rect)
	    : COSXNativeEvent(receiver, selector), m_Rect(rect)
	{
	}

	void* GetArguments() const override { return const_cast<NSRect*>(&m_Rect); }
	const NSRect& GetRect() const { return m_Rect; }

protected:
	void SendSuper(const objc_super& super) override;

private:
	NSRect m_Rect;
};

// A method taking one BOOL (setEnabled:).
class COSXNativeBoolEvent : public COSXNativeEvent
{
public:
	COSXNativeBoolEvent(id receiver, SEL selector, BOOL value) : COSXNativeEvent(receiver, selector), m_Value(value) {}

	BOOL GetValue() const { return m_Value; }

protected:
	void SendSuper(const objc_super& super) override;

private:
	BOOL m_Value;
};

// A method answering a BOOL (acceptsFirstResponder and the like): the answer starts NO, the framework
// object or CallSuper fills it, and the method returns it to Cocoa.
class COSXNativeBoolReturnEvent : public COSXNativeEvent
{
public:
	COSXNativeBoolReturnEvent(id receiver, SEL selector) : COSXNativeEvent(receiver, selector) {}

	BOOL GetAnswer() const { return m_Answer; }
	void SetAnswer(BOOL answer) { m_Answer = answer; }

protected:
	void SendSuper(const objc_super& super) override;

private:
	BOOL m_Answer = NO;
};

} // namespace Private
} // namespace GUI
} // namespace Pellix
