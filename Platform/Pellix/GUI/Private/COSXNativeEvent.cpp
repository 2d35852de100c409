/*
 * CallSuper checks the selector and the superclass, builds an objc_super record of the receiver
 * and that class, and hands it to the virtual SendSuper. Each event kind overrides SendSuper to
 * send its own arguments to the superclass's method and to store any answer back in the event,
 * where the method that made the event reads it.
 */
#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

void COSXNativeEvent::CallSuper(void* superclass)
{
	Class cls = static_cast<Class>(superclass);
	// Asking class_respondsToSelector first keeps a superclass without this method from being sent
	// a message it cannot answer.
	if (m_Selector == nullptr || cls == nullptr || class_respondsToSelector(cls, m_Selector) == NO)
		return;
	const objc_super super{m_Receiver, cls};
	SendSuper(super);
}

const char* COSXNativeEvent::GetSelector() const
{
	return m_Selector != nullptr ? sel_getName(m_Selector) : "";
}

void COSXNativeEvent::SendSuper(const objc_super& super)
{
	msgSuper<void>(&super, m_Selector);
}

COSXNativeNSEvent::COSXNativeNSEvent(id receiver, SEL selector, id object)
    : COSXNativeEvent(receiver, selector), m_Event(OSXGUIUtils::CastToEvent(object))
{
}

void COSXNativeNSEvent::SendSuper(const objc_super& super)
{
	// A nil event, kept when the argument was not an NSEvent, is not passed on, so the
	// superclass's method does not run at all.
	if (m_Event != nullptr)
		msgSuper<void>(&super, GetSelectorValue(), m_Event);
}

void COSXNativeNotificationEvent::SendSuper(const objc_super& super)
{
	msgSuper<void>(&super, GetSelectorValue(), m_Object);
}

void COSXNativeHitTestEvent::SendSuper(const objc_super& super)
{
	// The superclass's answer replaces any result view the framework object set before this call.
	m_Arguments.m_Result = msgSuper<id>(&super, GetSelectorValue(), m_Arguments.m_Point);
}

void COSXNativeDrawEvent::SendSuper(const objc_super& super)
{
	msgSuper<void>(&super, GetSelectorValue(), m_Rect);
}

void COSXNativeBoolEvent::SendSuper(const objc_super& super)
{
	msgSuper<void>(&super, GetSelectorValue(), m_Value);
}

void COSXNativeBoolReturnEvent::SendSuper(const objc_super& super)
{
	m_Answer = msgSuper<BOOL>(&super, GetSelectorValue());
}

} // namespace Private
} // namespace GUI
} // namespace Pellix
