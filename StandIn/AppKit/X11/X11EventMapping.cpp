/*
 * Turns one X event at a time into an SMappedEvent, with no state shared between calls. MapEvent
 * picks a helper by event type: buttons and the wheel go through Button, motion through Motion,
 * keys through Key. Mouse fills the common fields of pointer events, and MapModifiers converts the
 * X state mask to modifier flags. MapKeySym turns keys into UTF-8 characters with Utf8.
 */
#include "StandIn/AppKit/X11/X11EventMapping.h"

#include <X11/keysym.h>

namespace StandIn
{
namespace AppKit
{
namespace X11
{

namespace
{
// The UTF-8 form of a code point below U+10000.
std::string Utf8(unsigned code)
{
	// One to three bytes by range. For example, 0xF700 gives 0xEF 0x9C 0x80.
	std::string text;
	if (code < 0x80)
		text += static_cast<char>(code);
	else if (code < 0x800)
	{
		text += static_cast<char>(0xC0 | (code >> 6));
		text += static_cast<char>(0x80 | (code & 0x3F));
	}
	else
	{
		text += static_cast<char>(0xE0 | (code >> 12));
		text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
		text += static_cast<char>(0x80 | (code & 0x3F));
	}
	return text;
}

// The mask a modifier key stands for; 0 for any other key.
unsigned ModifierMask(KeySym keysym)
{
	// Alt and Meta both count as Mod1, which MapModifiers turns into the Option flag.
	switch (keysym)
	{
	case XK_Shift_L:
	case XK_Shift_R:
		return ShiftMask;
	case XK_Control_L:
	case XK_Control_R:
		return ControlMask;
	case XK_Alt_L:
	case XK_Alt_R:
	case XK_Meta_L:
	case XK_Meta_R:
		return Mod1Mask;
	case XK_Super_L:
	case XK_Super_R:
		return Mod4Mask;
	default:
		return 0;
	}
}

SMappedEvent Mouse(NSEventType type, int x, int y, unsigned state)
{
	// The kind is always kMouse here; Button changes it to kScroll for the wheel.
	SMappedEvent mapped;
	mapped.m_Kind = SMappedEvent::kMouse;
	mapped.m_Type = type;
	mapped.m_X = x;
	mapped.m_Y = y;
	mapped.m_Flags = MapModifiers(state);
	return mapped;
}

SMappedEvent Button(const XButtonEvent& event, bool press)
{
	// X numbers the right button 3 and the middle button 2, so Button2 becomes an "other" button.
	switch (event.button)
	{
	case Button1:
		return Mouse(press ? NSLeftMouseDown : NSLeftMouseUp, event.x, event.y, event.state);
	case Button3:
		return Mouse(press ? NSRightMouseDown : NSRightMouseUp, event.x, event.y, event.state);
	case Button2:
		return Mouse(press ? NSOtherMouseDown : NSOtherMouseUp, event.x, event.y, event.state);
	case Button4:
	case Button5:
	{
		// The wheel: one step per press, nothing on release.
		SMappedEvent mapped;
		if (!press)
			return mapped;
		mapped = Mouse(NSScrollWheel, event.x, event.y, event.state);
		mapped.m_Kind = SMappedEvent::kScroll;
		// Button4 (wheel up) gives +1 and Button5 gives -1.
		mapped.m_DeltaY = event.button == Button4 ? 1.0 : -1.0;
		return mapped;
	}
	default:
		return SMappedEvent();
	}
}

SMappedEvent Motion(const XMotionEvent& event)
{
	NSEventType type = NSMouseMoved;
	// The left button is checked first, so a drag with left and right both held reports
	// NSLeftMouseDragged.
	if ((event.state & Button1Mask) != 0)
		type = NSLeftMouseDragged;
	else if ((event.state & Button3Mask) != 0)
		type = NSRightMouseDragged;
	else if ((event.state & (Button2Mask | Button4Mask | Button5Mask)) != 0)
		type = NSOtherMouseDragged;
	return Mouse(type, event.x, event.y, event.state);
}

SMappedEvent Key(const XKeyEvent& event, KeySym keysym, bool press)
{
	SMappedEvent mapped;
	// X reports the state before the event: a modifier key changes it.
	if (const unsigned mask = ModifierMask(keysym))
	{
		mapped.m_Kind = SMappedEvent::kFlags;
		mapped.m_Type = NSFlagsChanged;
		// Pressing Shift with state 0 gives NSShiftKeyMask; releasing it with state ShiftMask
		// gives 0.
		mapped.m_Flags = MapModifiers(press ? (event.state | mask) : (event.state & ~mask));
		return mapped;
	}
	mapped.m_Characters = MapKeySym(keysym);
	// A key with no characters keeps the kind kNone and is dropped.
	if (mapped.m_Characters.empty())
		return mapped;
	mapped.m_Kind = SMappedEvent::kKey;
	mapped.m_Type = press ? NSKeyDown : NSKeyUp;
	mapped.m_Flags = MapModifiers(event.state);
	return mapped;
}
} // namespace

NSUInteger MapModifiers(unsigned int state)
{
	// Lock and the masks other than Mod1 and Mod4 are ignored.
	NSUInteger flags = 0;
	if ((state & ShiftMask) != 0)
		flags |= NSShiftKeyMask;
	if ((state & ControlMask) != 0)
		flags |= NSControlKeyMask;
	if ((state & Mod1Mask) != 0)
		flags |= NSAlternateKeyMask;
	if ((state & Mod4Mask) != 0)
		flags |= NSCommandKeyMask;
	return flags;
}

std::string MapKeySym(KeySym keysym)
{
	switch (keysym)
	{
	case XK_Return:
	case XK_KP_Enter:
		return Utf8(13);
	case XK_Escape:
		return Utf8(27);
	case XK_Tab:
		return Utf8(9);
	case XK_BackSpace:
		// BackSpace gives 127, while Delete gives the function-key code 0xF728.
		return Utf8(127);
	case XK_Up:
		return Utf8(0xF700);
	case XK_Down:
		return Utf8(0xF701);
	case XK_Left:
		return Utf8(0xF702);
	case XK_Right:
		return Utf8(0xF703);
	case XK_Delete:
		return Utf8(0xF728);
	case XK_Home:
		return Utf8(0xF729);
	case XK_End:
		return Utf8(0xF72B);
	case XK_Prior:
		return Utf8(0xF72C);
	case XK_Next:
		return Utf8(0xF72D);
	case XK_Menu:
		return Utf8(0xF735);
	default:
		break;
	}
	// Latin-1 keysyms are their code points; the space is one of them.
	if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
		return Utf8(static_cast<unsigned>(keysym));
	return std::string();
}

SMappedEvent MapEvent(const XEvent& event, KeySym keysym)
{
	// Any other event type, such as Expose or ClientMessage, maps to kNone.
	switch (event.type)
	{
	case ButtonPress:
		return Button(event.xbutton, true);
	case ButtonRelease:
		return Button(event.xbutton, false);
	case MotionNotify:
		return Motion(event.xmotion);
	case KeyPress:
		return Key(event.xkey, keysym, true);
	case KeyRelease:
		return Key(event.xkey, keysym, false);
	default:
		return SMappedEvent();
	}
}

} // namespace X11
} // namespace AppKit
} // namespace StandIn
