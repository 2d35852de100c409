/*
 * Reads NSEvent objects for the platform's mouse, wheel and key event classes. Each accessor takes
 * the native event from m_Native and answers a neutral value (0, false, kKeyNone or -1) when it is
 * nil. Otherwise it sends messages through selectors registered once. Key codes come from the
 * single UTF-16 unit of charactersIgnoringModifiers, mapped through a fixed table, and modifier
 * tests read modifierFlags. Mouse positions are converted from window coordinates into the
 * receiving view's coordinates, then passed through FlipPointFromView.
 */
#include "Platform/Pellix/GUI/Private/COSXInputEvent.h"

#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

namespace
{
struct SSelectors
{
	SEL type = sel_registerName("type");
	SEL modifierFlags = sel_registerName("modifierFlags");
	SEL characters = sel_registerName("characters");
	SEL charactersIgnoringModifiers = sel_registerName("charactersIgnoringModifiers");
	SEL length = sel_registerName("length");
	SEL characterAtIndex = sel_registerName("characterAtIndex:");
	SEL locationInWindow = sel_registerName("locationInWindow");
	SEL convertPointFromView = sel_registerName("convertPoint:fromView:");
	SEL deltaY = sel_registerName("deltaY");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// The string's one UTF-16 unit; -1 unless it has exactly one.
int SingleCharacter(id string)
{
	// A nil string, an empty one or one of two or more units gives -1.
	if (string == nullptr || msg<NSUInteger>(string, Sel().length) != 1)
		return -1;
	// The unit is read unsigned, so the result is in 0..65535 and never collides with -1.
	return msg<unsigned short>(string, Sel().characterAtIndex, NSUInteger{0});
}

// For example, 13 gives kKeyReturn, 0xF700 gives kKeyUp and 97 ('a') gives kKeyCharacter.
int KeyCodeOfCharacter(int c)
{
	switch (c)
	{
	case 13:
		return kKeyReturn;
	case 32:
		return kKeySpace;
	case 27:
		return kKeyEscape;
	case 0xF700:
		return kKeyUp;
	case 0xF701:
		return kKeyDown;
	case 0xF702:
		return kKeyLeft;
	case 0xF703:
		return kKeyRight;
	case 0xF72C:
		return kKeyPageUp;
	case 0xF72D:
		return kKeyPageDown;
	case 0xF735:
		return kKeyOption;
	default:
		break;
	}
	// Units in these two ranges give kKeyNone. Any other unit outside the table counts as a
	// character.
	if ((c >= 0xF736 && c <= 0xF73B) || (c >= 0xF73F && c <= 0xF747))
		return kKeyNone;
	return kKeyCharacter;
}
} // namespace

int TranslateKeyCode(id event)
{
	if (event == nullptr)
		return kKeyNone;
	const NSUInteger type = msg<NSUInteger>(event, Sel().type);
	// Event types outside NSKeyDown through NSFlagsChanged give kKeyNone.
	if (type < NSKeyDown || type > NSFlagsChanged)
		return kKeyNone;
	if (type == NSFlagsChanged)
	{
		// Option wins when both are down.
		const NSUInteger flags = msg<NSUInteger>(event, Sel().modifierFlags);
		if ((flags & NSAlternateKeyMask) != 0)
			return kKeyOption;
		if ((flags & NSShiftKeyMask) != 0)
			return kKeyShift;
		return kKeyNone;
	}
	// Reading the characters without modifiers keeps Shift or Option from changing the code.
	const int c = SingleCharacter(msg<id>(event, Sel().charactersIgnoringModifiers));
	return c < 0 ? kKeyNone : KeyCodeOfCharacter(c);
}

bool IsModifierPressed(int modifier, id event)
{
	if (event == nullptr)
		return false;
	const NSUInteger flags = msg<NSUInteger>(event, Sel().modifierFlags);
	switch (modifier)
	{
	case kModifierOption:
		return (flags & NSAlternateKeyMask) != 0;
	case kModifierShift:
		return (flags & NSShiftKeyMask) != 0;
	case kModifierControl:
		return (flags & NSControlKeyMask) != 0;
	default:
		return false;
	}
}

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
	id event = m_Native->GetEvent();
	if (event == nullptr)
		return Core::C2DPoint(0, 0);
	const NSPoint inWindow = msg<NSPoint>(event, Sel().locationInWindow);
	// CastToView answers null when the receiver is not a view, and the position is then the
	// origin.
	id view = static_cast<id>(OSXGUIUtils::CastToView(m_Native->GetReceiverObject()));
	if (view == nullptr)
		return Core::C2DPoint(0, 0);
	// A nil fromView means the point is taken in window coordinates.
	const NSPoint inView = msg<NSPoint>(view, Sel().convertPointFromView, inWindow, static_cast<id>(nullptr));
	return OSXGUIUtils::FlipPointFromView(view, inView);
}

bool COSXMouseEvent::IsModifierDown(int modifier) const
{
	return IsModifierPressed(modifier, m_Native->GetEvent());
}

bool COSXMouseEvent::IsButtonDown(int button) const
{
	// Only buttons 0, 1 and 2 are indexed. Any other number, or a nil event, answers false.
	if (m_Native->GetEvent() == nullptr || button < 0 || button > 2)
		return false;
	return m_Buttons[button];
}

bool COSXMouseEvent::IsAnyButtonDown() const
{
	for (int button = 0; button <= 3; ++button)
	{
		if (IsButtonDown(button))
			return true;
	}
	return false;
}

int COSXMouseWheelEvent::GetDelta() const
{
	id event = m_Native->GetEvent();
	// A nil event gives 0. Otherwise deltaY goes through TruncateToInt.
	return event != nullptr ? OSXGUIUtils::TruncateToInt(msg<double>(event, Sel().deltaY)) : 0;
}

bool COSXMouseWheelEvent::IsModifierDown(int modifier) const
{
	return IsModifierPressed(modifier, m_Native->GetEvent());
}

int COSXKeyEvent::GetKeyCode() const
{
	return TranslateKeyCode(m_Native->GetEvent());
}

char COSXKeyEvent::GetCharacter() const
{
	id event = m_Native->GetEvent();
	const int c = event != nullptr ? SingleCharacter(msg<id>(event, Sel().characters)) : -1;
	if (c < 0)
		return -1;
	// Only the low 8 bits are kept. For example, 0x41 stays 'A', while 0x20AC becomes 0xAC.
	return static_cast<char>(static_cast<signed char>(c & 0xFF));
}

bool COSXKeyEvent::IsModifierDown(int modifier) const
{
	return IsModifierPressed(modifier, m_Native->GetEvent());
}

bool COSXModifierKeyEvent::IsModifierDown(int modifier) const
{
	return IsModifierPressed(modifier, m_Native->GetEvent());
}

} // namespace Private
} // namespace GUI
} // namespace Pellix
