// The windowing layer of the stand-ins, in memory: the application with its event queue and modal
// sessions, one screen, windows and panels with a backing store of pixels, views with their geometry,
// drawing, hit testing and tracking areas, responders, events, cursors, colours, graphics contexts and
// alerts. Classes are reached through the object run time (objc_getClass, msg<>); this header gives the
// constants, the C functions and the names of notifications and colour spaces.
//
// Every message to these classes is made on the GUI thread (the process's main thread); a message
// from another thread aborts with its selector's name. NSApplicationLoad may be called from any thread.
// Coordinates are Cocoa's: y grows upwards, a window's base coordinates start at the bottom-left
// corner of its frame, the screen's at the bottom-left corner of the main screen.
#pragma once

#include "StandIn/Foundation/NSTypes.h"
#include "StandIn/ObjC/ObjCRuntime.h"

// The shared application; nil until NSApplicationLoad.
extern id NSApp;
// Makes the classes and the shared application; YES. Safe from any thread.
BOOL NSApplicationLoad();

// Event types.
typedef NSUInteger NSEventType;
enum : NSUInteger
{
	NSLeftMouseDown = 1,
	NSLeftMouseUp = 2,
	NSRightMouseDown = 3,
	NSRightMouseUp = 4,
	NSMouseMoved = 5,
	NSLeftMouseDragged = 6,
	NSRightMouseDragged = 7,
	NSMouseEntered = 8,
	NSMouseExited = 9,
	NSKeyDown = 10,
	NSKeyUp = 11,
	NSFlagsChanged = 12,
	NSScrollWheel = 22,
	NSOtherMouseDown = 25,
	NSOtherMouseUp = 26,
	NSOtherMouseDragged = 27
};

// Modifier flags of events.
enum : NSUInteger
{
	NSAlphaShiftKeyMask = 1ul << 16,
	NSShiftKeyMask = 1ul << 17,
	NSControlKeyMask = 1ul << 18,
	NSAlternateKeyMask = 1ul << 19,
	NSCommandKeyMask = 1ul << 20
};

// Window style masks; a titled window has a title bar of kNSTitleBarHeight above its content.
enum : NSUInteger
{
	NSBorderlessWindowMask = 0,
	NSTitledWindowMask = 1,
	NSClosableWindowMask = 2,
	NSMiniaturizableWindowMask = 4,
	NSResizableWindowMask = 8,
	NSUtilityWindowMask = 16
};
constexpr double kNSTitleBarHeight = 22.0;

enum : NSUInteger
{
	NSBackingStoreBuffered = 2
};

// Window levels.
enum : NSInteger
{
	NSNormalWindowLevel = 0,
	NSFloatingWindowLevel = 3,
	NSModalPanelWindowLevel = 8,
	NSScreenSaverWindowLevel = 1000
};
// The level of a level key (13: the screen saver's).
NSInteger CGWindowLevelForKey(int key);

// Ordering of views and windows.
enum : NSInteger
{
	NSWindowBelow = -1,
	NSWindowOut = 0,
	NSWindowAbove = 1
};

// The standard buttons of a titled window.
enum : NSUInteger
{
	NSWindowCloseButton = 0,
	NSWindowMiniaturizeButton = 1,
	NSWindowZoomButton = 2
};

// Tracking-area options.
enum : NSUInteger
{
	NSTrackingMouseEnteredAndExited = 0x01,
	NSTrackingMouseMoved = 0x02,
	NSTrackingCursorUpdate = 0x04,
	NSTrackingActiveWhenFirstResponder = 0x10,
	NSTrackingActiveInKeyWindow = 0x20,
	NSTrackingActiveInActiveApp = 0x40,
	NSTrackingActiveAlways = 0x80,
	NSTrackingAssumeInside = 0x100,
	NSTrackingInVisibleRect = 0x200,
	NSTrackingEnabledDuringMouseDrag = 0x400
};

// Answers of modal sessions and alerts.
enum : NSInteger
{
	NSModalResponseStop = -1000,
	NSModalResponseAbort = -1001,
	NSAlertFirstButtonReturn = 1000
};

// Alert styles.
enum : NSUInteger
{
	NSWarningAlertStyle = 0,
	NSInformationalAlertStyle = 1,
	NSCriticalAlertStyle = 2
};

typedef NSInteger NSToolTipTag;

// A range of a text (a field editor's selection: byte offsets of its UTF-8 text).
struct NSRange
{
	NSUInteger location;
	NSUInteger length;
};
// The index of something not found (indexOfTabViewItem:).
constexpr NSInteger NSNotFound = 0x7fffffffffffffffL;

// The pasteboard type of plain text (NSString).
extern const id NSPasteboardTypeString;

// Notification names (NSString), posted to the default notification center with the view or window as
// their object.
extern const id NSViewFrameDidChangeNotification;
extern const id NSWindowDidResizeNotification;
extern const id NSWindowWillCloseNotification;
extern const id NSWindowDidBecomeKeyNotification;
extern const id NSWindowDidResignKeyNotification;

// Colour space names (NSString).
extern const id NSCalibratedRGBColorSpace;
extern const id NSDeviceRGBColorSpace;
extern const id NSNamedColorSpace;

// Rectangle helpers. A point is inside when minX <= x < maxX and minY <= y < maxY.
inline bool NSPointInRect(const NSPoint& point, const NSRect& rect)
{
	return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
	       point.y < rect.origin.y + rect.size.height;
}
// Inline: the drawing and event passes call them for every view.
inline bool NSIsEmptyRect(const NSRect& rect)
{
	return !(rect.size.width > 0.0) || !(rect.size.height > 0.0);
}

inline NSRect NSIntersectionRect(const NSRect& a, const NSRect& b)
{
	const double x0 = a.origin.x > b.origin.x ? a.origin.x : b.origin.x;
	const double y0 = a.origin.y > b.origin.y ? a.origin.y : b.origin.y;
	const double ax1 = a.origin.x + a.size.width, bx1 = b.origin.x + b.size.width;
	const double ay1 = a.origin.y + a.size.height, by1 = b.origin.y + b.size.height;
	const double x1 = ax1 < bx1 ? ax1 : bx1;
	const double y1 = ay1 < by1 ? ay1 : by1;
	// Not-a-number compares false: such a rectangle has no intersection.
	if (!(x1 > x0) || !(y1 > y0))
		return NSRect{};
	return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

inline NSRect NSUnionRect(const NSRect& a, const NSRect& b)
{
	if (NSIsEmptyRect(a))
		return b;
	if (NSIsEmptyRect(b))
		return a;
	const double x0 = a.origin.x < b.origin.x ? a.origin.x : b.origin.x;
	const double y0 = a.origin.y < b.origin.y ? a.origin.y : b.origin.y;
	const double ax1 = a.origin.x + a.size.width, bx1 = b.origin.x + b.size.width;
	const double ay1 = a.origin.y + a.size.height, by1 = b.origin.y + b.size.height;
	const double x1 = ax1 > bx1 ? ax1 : bx1;
	const double y1 = ay1 > by1 ? ay1 : by1;
	return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

inline bool NSContainsRect(const NSRect& outer, const NSRect& inner)
{
	return !NSIsEmptyRect(inner) && inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
	       inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
	       inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

inline bool NSEqualRects(const NSRect& a, const NSRect& b)
{
	return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
	       a.size.height == b.size.height;
}
