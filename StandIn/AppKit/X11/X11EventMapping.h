// How the live presenter turns X events into the windowing stand-in's events: buttons, wheel, motion,
// keys and modifier keys, each X event on its own, with no display needed (tests feed made-up events).
#pragma once

#include "StandIn/AppKit/AppKit.h"

#include <X11/Xlib.h>

#include <string>

namespace StandIn
{
namespace AppKit
{
namespace X11
{

struct SMappedEvent
{
	enum EKind
	{
		// Nothing for the windowing layer (a button release of the wheel, an unknown key).
		kNone,
		kMouse,
		kScroll,
		kKey,
		kFlags
	};
	EKind m_Kind = kNone;
	NSEventType m_Type = 0;
	// X window coordinates: from the top-left corner, y downwards.
	int m_X = 0;
	int m_Y = 0;
	// The modifier flags as they are after the event.
	NSUInteger m_Flags = 0;
	double m_DeltaY = 0.0;
	// UTF-8, for keys.
	std::string m_Characters;
};

// The modifier flags of an X state mask: Shift, Control, Mod1 (Option) and Mod4 (Super, as Command).
NSUInteger MapModifiers(unsigned int state);
// The characters of a key (UTF-8); empty for a key that has none here.
std::string MapKeySym(KeySym keysym);
// The event; keysym is what the key event's code stands for (XLookupString when live), unused for other
// events.
SMappedEvent MapEvent(const XEvent& event, KeySym keysym);

} // namespace X11
} // namespace AppKit
} // namespace StandIn
