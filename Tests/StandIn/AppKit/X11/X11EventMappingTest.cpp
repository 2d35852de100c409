// GoogleTest first: Xlib defines macros (None, Bool) that its templates use as names.
#include <gtest/gtest.h>

#include "StandIn/AppKit/X11/X11EventMapping.h"

#include <X11/keysym.h>

#include <string>

namespace
{

using StandIn::AppKit::X11::MapEvent;
using StandIn::AppKit::X11::SMappedEvent;

// Zero-initialised, so every field that is not set here is 0; the fixed position 12, 34 is checked
// again in the mapped event.
XEvent ButtonEvent(int type, unsigned button, unsigned state = 0)
{
	XEvent event{};
	event.type = type;
	event.xbutton.button = button;
	event.xbutton.state = state;
	event.xbutton.x = 12;
	event.xbutton.y = 34;
	return event;
}

XEvent MotionEvent(unsigned state)
{
	XEvent event{};
	event.type = MotionNotify;
	event.xmotion.state = state;
	event.xmotion.x = 5;
	event.xmotion.y = 6;
	return event;
}

// The keysym goes to MapEvent as a separate argument, so the event holds only its type and
// modifier state.
XEvent KeyEvent(int type, unsigned state = 0)
{
	XEvent event{};
	event.type = type;
	event.xkey.state = state;
	return event;
}

TEST(X11EventMapping, ButtonsGiveTheirPressesAndReleasesAndTheWheelGivesOneStepAPress)
{
	// Button4 and Button5 presses become scroll events with a deltaY of +1 and -1. Their releases,
	// and buttons the mapping does not know such as 8, give kNone with type 0.
	const struct
	{
		int type;
		unsigned button;
		SMappedEvent::EKind kind;
		NSEventType nsType;
		double deltaY;
	} cases[] = {{ButtonPress, Button1, SMappedEvent::kMouse, 1, 0.0},
	             {ButtonRelease, Button1, SMappedEvent::kMouse, 2, 0.0},
	             {ButtonPress, Button3, SMappedEvent::kMouse, 3, 0.0},
	             {ButtonRelease, Button3, SMappedEvent::kMouse, 4, 0.0},
	             {ButtonPress, Button2, SMappedEvent::kMouse, 25, 0.0},
	             {ButtonRelease, Button2, SMappedEvent::kMouse, 26, 0.0},
	             {ButtonPress, Button4, SMappedEvent::kScroll, 22, 1.0},
	             {ButtonPress, Button5, SMappedEvent::kScroll, 22, -1.0},
	             {ButtonRelease, Button4, SMappedEvent::kNone, 0, 0.0},
	             {ButtonPress, 8, SMappedEvent::kNone, 0, 0.0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.type) + " button " + std::to_string(c.button));
		// ShiftMask is held in every case, so each mapped event is expected to carry 0x20000, the
		// flag that MapModifiers gives ShiftMask.
		const SMappedEvent mapped = MapEvent(ButtonEvent(c.type, c.button, ShiftMask), NoSymbol);
		EXPECT_EQ(mapped.m_Kind, c.kind);
		EXPECT_EQ(mapped.m_Type, c.nsType);
		EXPECT_EQ(mapped.m_DeltaY, c.deltaY);
		// Position and flags are checked only for events that map to something.
		if (c.kind != SMappedEvent::kNone)
		{
			EXPECT_EQ(mapped.m_X, 12);
			EXPECT_EQ(mapped.m_Y, 34);
			EXPECT_EQ(mapped.m_Flags, NSUInteger{0x20000});
		}
	}
}

TEST(X11EventMapping, MotionIsAMoveOrADragOfTheButtonHeld)
{
	// With Button1Mask and Button3Mask both held the result is type 6, the same as Button1Mask
	// alone, and ControlMask alone is a plain move (5).
	const struct
	{
		unsigned state;
		NSEventType type;
	} cases[] = {{0, 5},
	             {Button1Mask, 6},
	             {Button3Mask, 7},
	             {Button2Mask, 27},
	             {Button1Mask | Button3Mask, 6},
	             {ControlMask, 5}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.state);
		const SMappedEvent mapped = MapEvent(MotionEvent(c.state), NoSymbol);
		EXPECT_EQ(mapped.m_Kind, SMappedEvent::kMouse);
		EXPECT_EQ(mapped.m_Type, c.type);
		EXPECT_EQ(mapped.m_X, 5);
		EXPECT_EQ(mapped.m_Y, 6);
	}
}

TEST(X11EventMapping, KeysGiveTheirCharactersAndKeysWithoutAnyGiveNothing)
{
	// XK_F13 and NoSymbol expect empty characters and therefore kNone; every other keysym expects
	// a kKey event with its own text.
	const struct
	{
		KeySym keysym;
		const char* characters;
	} cases[] = {{XK_Return, "\r"},
	             {XK_Escape, "\x1b"},
	             {XK_space, " "},
	             {XK_Up, "\xef\x9c\x80"},
	             {XK_Down, "\xef\x9c\x81"},
	             {XK_Left, "\xef\x9c\x82"},
	             {XK_Right, "\xef\x9c\x83"},
	             {XK_Prior, "\xef\x9c\xac"},
	             {XK_Next, "\xef\x9c\xad"},
	             {XK_Menu, "\xef\x9c\xb5"},
	             {XK_a, "a"},
	             {XK_eacute, "\xc3\xa9"},
	             {XK_F13, ""},
	             {NoSymbol, ""}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.keysym);
		// A press and a release give the same characters; only the event type differs.
		for (const int type : {KeyPress, KeyRelease})
		{
			const SMappedEvent mapped = MapEvent(KeyEvent(type, ControlMask), c.keysym);
			EXPECT_EQ(mapped.m_Characters, c.characters);
			if (*c.characters == '\0')
			{
				EXPECT_EQ(mapped.m_Kind, SMappedEvent::kNone);
				continue;
			}
			EXPECT_EQ(mapped.m_Kind, SMappedEvent::kKey);
			EXPECT_EQ(mapped.m_Type, type == KeyPress ? NSKeyDown : NSKeyUp);
			// 0x40000 is what MapModifiers gives ControlMask, which every key event here carries.
			EXPECT_EQ(mapped.m_Flags, NSUInteger{0x40000});
		}
	}
}

TEST(X11EventMapping, ModifiersMapToTheirFlagsAndAModifierKeyGivesAFlagsChangeOfTheStateAfterIt)
{
	// LockMask and Mod2Mask give no flag, and Shift with Mod4 combine to 0x120000.
	const struct
	{
		unsigned state;
		NSUInteger flags;
	} masks[] = {{ShiftMask, 0x20000}, {ControlMask, 0x40000},   {Mod1Mask, 0x80000},
	             {Mod4Mask, 0x100000}, {LockMask | Mod2Mask, 0}, {ShiftMask | Mod4Mask, 0x120000}};
	for (const auto& m : masks)
	{
		SCOPED_TRACE(m.state);
		EXPECT_EQ(StandIn::AppKit::X11::MapModifiers(m.state), m.flags);
	}
	// The flags describe the state after the key. Pressing Shift_L with nothing held gives
	// 0x20000. Pressing Control_R with Shift held gives 0x60000 (0x20000 | 0x40000). Releasing
	// Shift_R with Shift and Control held leaves 0x40000. Every flags change is expected to have
	// type 12.
	const struct
	{
		int type;
		unsigned state;
		KeySym keysym;
		NSUInteger flags;
	} keys[] = {{KeyPress, 0, XK_Shift_L, 0x20000},
	            {KeyPress, ShiftMask, XK_Control_R, 0x60000},
	            {KeyRelease, ShiftMask | ControlMask, XK_Shift_R, 0x40000},
	            {KeyPress, 0, XK_Alt_L, 0x80000},
	            {KeyPress, 0, XK_Super_L, 0x100000},
	            {KeyRelease, Mod4Mask, XK_Super_R, 0}};
	for (const auto& k : keys)
	{
		SCOPED_TRACE(k.keysym);
		const SMappedEvent mapped = MapEvent(KeyEvent(k.type, k.state), k.keysym);
		EXPECT_EQ(mapped.m_Kind, SMappedEvent::kFlags);
		EXPECT_EQ(mapped.m_Type, NSEventType{12});
		EXPECT_EQ(mapped.m_Flags, k.flags);
	}
}

} // namespace
