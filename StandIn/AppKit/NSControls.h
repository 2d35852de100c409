// Constants of the windowing stand-in's controls, menus and file panels: button types and looks, the
// states of buttons and menu items, and the answers of file panels. Classes are reached by message:
// NSControl, NSCell, NSButton and NSButtonCell, NSPopUpButton and NSPopUpButtonCell, NSMenu and
// NSMenuItem, NSSavePanel and NSOpenPanel.
//
// Menu sessions and file panels never wait for a person: a menu session answers what a test scripted
// and is dismissed by default; a panel answers what a test scripted and is cancelled by default
// (Testing.h).
#pragma once

#include "StandIn/AppKit/AppKit.h"

// Button types: what a click does to the state before the action is sent.
typedef NSUInteger NSButtonType;
enum : NSUInteger
{
	NSMomentaryLightButton = 0,
	NSPushOnPushOffButton = 1,
	NSToggleButton = 2,
	NSSwitchButton = 3,
	NSRadioButton = 4
};

typedef NSUInteger NSBezelStyle;
enum : NSUInteger
{
	NSRoundedBezelStyle = 1,
	NSRegularSquareBezelStyle = 2
};

// States of buttons and menu items.
enum : NSInteger
{
	NSMixedState = -1,
	NSOffState = 0,
	NSOnState = 1
};

// Answers of the file panels.
enum : NSInteger
{
	NSCancelButton = 0,
	NSOKButton = 1
};
