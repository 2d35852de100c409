// Inside the windowing stand-in: the state behind its objects, the classes, and what its parts ask of
// each other. Not for callers outside StandIn/AppKit: they use messages, AppKit.h and Testing.h.
//
// An object of a class here keeps a C++ record in one instance variable; the record is made with the
// object and deleted by its dealloc. Everything here runs on the GUI thread and takes no lock.
#pragma once

#include "StandIn/AppKit/AppKit.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreGraphics/CGHandles.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace StandIn
{
namespace AppKit
{

// ---- threads

[[noreturn]] void FailOffGUIThread(SEL selector);
// The process's main thread.
bool IsGUIThread();

// Every method of the windowing classes starts with it.
inline void CheckGUIThread(SEL selector)
{
	// 0: not asked yet, 1: the GUI thread, 2: another thread.
	static thread_local int t_Thread __attribute__((tls_model("initial-exec"))) = 0;
	if (t_Thread == 1)
		return;
	if (t_Thread == 0)
		t_Thread = IsGUIThread() ? 1 : 2;
	if (t_Thread == 2)
		FailOffGUIThread(selector);
}

// ---- classes and records

struct SClasses
{
	Class m_Object;
	Class m_Responder;
	Class m_View;
	Class m_Window;
	Class m_Panel;
	Class m_Application;
	Class m_Event;
	Class m_TrackingArea;
	Class m_Cursor;
	Class m_Color;
	Class m_GraphicsContext;
	Class m_Alert;
	Class m_Screen;
	Class m_String;
};

// Made when the library is loaded.
void EnsureAppKitClasses();
const SClasses& Classes();

// A registered system class with one pointer-sized instance variable for its record (none when
// stateIvar is null).
Class MakeClass(const char* name, Class superclass, const char* stateIvar);
void AddMethod(Class cls, const char* selector, IMP implementation, const char* types);
void AddClassMethod(Class cls, const char* selector, IMP implementation, const char* types);
// The offset of a class's own record variable.
size_t GetStateOffset(Class cls, const char* stateIvar);

inline void* ReadPointer(id object, size_t offset)
{
	void* value = nullptr;
	std::memcpy(&value, static_cast<ObjC::CObjCObject*>(object)->GetIvarStorage() + offset, sizeof value);
	return value;
}

inline void WritePointer(id object, size_t offset, void* value)
{
	std::memcpy(static_cast<ObjC::CObjCObject*>(object)->GetIvarStorage() + offset, &value, sizeof value);
}

// Whether the object is a live instance of the class or of a subclass (nil and other values: false).
bool IsKindOf(id object, Class cls);

// The selectors the stand-in sends itself, interned once.
struct SSelectors
{
	SEL alloc, init, retain, release, autorelease, dealloc;
	SEL hitTest, isFlipped, isOpaque, drawRect, lockFocus, unlockFocus, setNeedsDisplayInRect;
	SEL viewWillMoveToWindow, viewDidMoveToWindow, viewDidHide, viewDidUnhide, setFrameSize;
	SEL mouseDown, mouseUp, mouseDragged, rightMouseDown, rightMouseUp, rightMouseDragged;
	SEL otherMouseDown, otherMouseUp, otherMouseDragged, mouseMoved, mouseEntered, mouseExited;
	SEL scrollWheel, keyDown, keyUp, flagsChanged, performKeyEquivalent;
	SEL acceptsFirstResponder, becomeFirstResponder, resignFirstResponder, nextResponder;
	SEL sendEvent, makeFirstResponder, becomeKeyWindow, resignKeyWindow, canBecomeKeyWindow;
	SEL makeKeyAndOrderFront, respondsToSelector, postNotificationNameObject, defaultCenter;
};
const SSelectors& Sel();

// ---- views

struct SToolTipRect
{
	NSToolTipTag m_Tag;
	NSRect m_Rect;
	id m_Owner;
	void* m_UserData;
};

struct CViewState
{
	NSRect m_Frame{};
	NSPoint m_BoundsOrigin{};
	// Neither is retained: a superview holds its subviews, a window its content view.
	id m_Superview = nullptr;
	id m_Window = nullptr;
	// Retained, back to front.
	std::vector<id> m_Subviews;
	// Their frames in the same order, a box of not-a-number for a hidden one: the hit test reads them
	// in a row instead of visiting every subview.
	std::vector<NSRect> m_SubviewBoxes;
	bool m_Hidden = false;
	bool m_PostsFrameChanged = true;
	// Within [0, 1]; the display pass blends the view and its subviews over what lies beneath.
	double m_Alpha = 1.0;
	// Retained, in the order added.
	std::vector<id> m_TrackingAreas;
	std::vector<SToolTipRect> m_ToolTips;
	// While the view draws: the rectangles being drawn, in its coordinates.
	std::vector<NSRect> m_RectsBeingDrawn;
};

CViewState& ViewState(id view);
bool IsView(id object);

// The map from a view's coordinates to its window's base coordinates: (x + tx, sy·y + ty), sy = ±1.
// A view outside a window maps to the coordinates its top ancestor's frame is given in.
struct SViewMap
{
	double tx = 0.0;
	double ty = 0.0;
	double sy = 1.0;
	NSPoint ToBase(const NSPoint& p) const { return NSPoint{p.x + tx, sy * p.y + ty}; }
	NSPoint FromBase(const NSPoint& p) const { return NSPoint{p.x - tx, sy * (p.y - ty)}; }
	NSRect ToBase(const NSRect& r) const;
	NSRect FromBase(const NSRect& r) const;
};
SViewMap MapToBase(id view);
// The part of the view that its ancestors (and its window's content area) let show, in base
// coordinates; empty when it or an ancestor is hidden.
NSRect VisibleRectInBase(id view);
bool IsHiddenOrHasHiddenAncestor(id view);
// The view and its descendants, parents before children, back to front (not retained).
void CollectViews(id view, std::vector<id>& views);
// Sets the window of the view and its descendants, sending viewWillMoveToWindow: and
// viewDidMoveToWindow when it changes.
void MoveViewToWindow(id view, id window);

// ---- windows

struct CWindowState
{
	NSRect m_Frame{};
	NSUInteger m_StyleMask = 0;
	NSInteger m_Level = NSNormalWindowLevel;
	NSInteger m_Number = 0;
	// Retained.
	id m_ContentView = nullptr;
	// Not retained; nil: the window itself.
	id m_FirstResponder = nullptr;
	// Not retained.
	id m_ParentWindow = nullptr;
	std::vector<id> m_ChildWindows;
	bool m_Visible = false;
	bool m_Closed = false;
	bool m_ReleasedWhenClosed = true;
	bool m_AutorecalculatesKeyViewLoop = false;
	double m_Alpha = 1.0;
	// Retained: the title, the default button's cell, the standard buttons, the view that took the
	// last mouse-down, the graphics context.
	id m_Title = nullptr;
	id m_DefaultButtonCell = nullptr;
	id m_StandardButtons[3] = {nullptr, nullptr, nullptr};
	id m_MouseDownView = nullptr;
	id m_GraphicsContext = nullptr;
	// Made at the first display; null while the content area is empty.
	CGContextHandle m_Backing = nullptr;
	// Areas to draw, in base coordinates; the scratch list takes what is left after a display.
	std::vector<NSRect> m_Dirty;
	std::vector<NSRect> m_DirtyScratch;
	// Retained: made the first time a field of the window is edited.
	id m_FieldEditor = nullptr;
	// The tool tip shown over the window: its lines, and its rectangle in base coordinates (empty while
	// none shows).
	std::vector<std::string> m_ToolTipLines;
	NSRect m_ToolTipRect{};
};

CWindowState& WindowState(id window);
bool IsWindow(id object);
// The content area in base coordinates: (0, 0, width, height below the title bar).
NSRect ContentRectInBase(const CWindowState& window);
// Marks an area of the window (base coordinates) for drawing.
void InvalidateWindow(id window, const NSRect& rect);
// Draws what is marked inside the area (base coordinates) and unmarks it.
void DisplayWindowArea(id window, const NSRect& area);
// The window's backing store, made (and the whole window marked) the first time.
CGContextHandle EnsureBacking(id window);
// Drops the backing store (after a resize); the next display makes a new one.
void DropBacking(id window);
// The window's graphics context lets go of a window that goes.
void DetachGraphicsContext(id context);
// The colour of a window's background, 0xRRGGBB.
constexpr uint32_t kWindowBackground = 0xECECEC;
// Delivers an event to the window (NSWindow's sendEvent:).
void DispatchToWindow(id window, id event);
// Forgets a view that leaves the window: first responder, mouse-down view.
void ForgetViewInWindow(id window, id view);

// ---- events

struct CEventState
{
	NSEventType m_Type = 0;
	NSPoint m_Location{};
	NSUInteger m_Flags = 0;
	double m_Timestamp = 0.0;
	// Retained.
	id m_Window = nullptr;
	NSInteger m_ClickCount = 0;
	NSInteger m_ButtonNumber = 0;
	double m_DeltaX = 0.0;
	double m_DeltaY = 0.0;
	// Retained NSStrings, or nil.
	id m_Characters = nullptr;
	id m_CharactersIgnoringModifiers = nullptr;
	bool m_Repeat = false;
	unsigned short m_KeyCode = 0;
	// Retained.
	id m_TrackingArea = nullptr;
	void* m_UserData = nullptr;
};

CEventState& EventState(id event);
// A new event (count 1) with the record's fields; the references in it are taken over.
id NewEvent(const CEventState& fields);

struct CTrackingAreaState
{
	NSRect m_Rect{};
	NSUInteger m_Options = 0;
	id m_Owner = nullptr;
	// Retained.
	id m_UserInfo = nullptr;
	// Not retained: the view the area was added to.
	id m_View = nullptr;
	bool m_Inside = false;
};
CTrackingAreaState& TrackingAreaState(id area);

// ---- the application

struct SModalSession
{
	id m_Window;
	bool m_Stopped;
	NSInteger m_Code;
};

struct SModalRecord
{
	std::string m_Title;
	NSInteger m_Code;
	bool m_ByDefault;
};

struct SAlertRecord
{
	NSUInteger m_Style;
	std::string m_Message;
	std::string m_Informative;
	NSInteger m_Answer;
	bool m_ByDefault;
};

// The newest records of a session log: a long run keeps a bounded number, and a reader that keeps
// the count it has read gets the newer records only.
template <typename TRecord>
struct TSessionLog
{
	static constexpr size_t kKept = Testing::kMaxLogRecords;

	std::deque<TRecord> m_Records;
	// Every record added since the process started, those dropped or cleared included: a reader's
	// count stays valid across a clear.
	uint64_t m_Added = 0;

	void Add(TRecord record)
	{
		m_Records.push_back(std::move(record));
		++m_Added;
		if (m_Records.size() > kKept)
			m_Records.pop_front();
	}
	void Clear() { m_Records.clear(); }
	// The records after the first `read` ever added, oldest first; `read` becomes the count added.
	// Those dropped before they were read are counted in `missed`.
	std::vector<TRecord> Since(uint64_t& read, uint64_t& missed) const
	{
		const uint64_t firstKept = m_Added - m_Records.size();
		const uint64_t from = std::max(std::min(read, m_Added), firstKept);
		missed = from - std::min(read, from);
		read = m_Added;
		return std::vector<TRecord>(m_Records.begin() + static_cast<std::ptrdiff_t>(from - firstKept),
		                            m_Records.end());
	}
};

struct SClickState
{
	bool m_Valid = false;
	// The run loops' clock, in nanoseconds: the double-click time compares exactly.
	int64_t m_Time = 0;
	NSPoint m_Screen{};
	int m_Button = 0;
	NSInteger m_Count = 0;
};

struct SApplication
{
	// Every window not yet deallocated, in the order made (not retained).
	std::vector<id> m_Windows;
	// The visible windows, front first.
	std::vector<id> m_Order;
	id m_KeyWindow = nullptr;
	// Retained.
	std::deque<id> m_Events;
	std::vector<SModalSession> m_Sessions;
	NSRect m_ScreenFrame{{0.0, 0.0}, {1920.0, 1080.0}};
	// The pointer and the modifier keys, as the last injected events left them.
	NSPoint m_MouseLocation{};
	NSUInteger m_ModifierFlags = 0;
	SClickState m_Click;
	id m_CurrentCursor = nullptr;
	std::vector<std::string> m_CursorLog;
	id m_CurrentGraphicsContext = nullptr;
	NSInteger m_NextWindowNumber = 1;
	NSToolTipTag m_NextToolTipTag = 1;
	std::deque<std::function<void(id)>> m_ModalScripts;
	// The script of sessions without a queued one (Testing::Modal::OnSession).
	std::function<void(id)> m_ModalHook;
	std::deque<NSInteger> m_AlertAnswers;
	TSessionLog<SModalRecord> m_ModalLog;
	TSessionLog<SAlertRecord> m_AlertLog;
};

SApplication& App();
id GetScreen();
// Runs a modal session: the script, then the queue until idle; ends by the script, by what the queue
// ran, or by default. The answer of the session.
NSInteger RunSession(id window, const std::function<void(id)>& script, NSInteger defaultCode,
                     bool& endedByDefault);
// Delivers the queued events and runs the thread's run loop in the session's mode until nothing is
// left; returns early when the innermost session is stopped.
void RunUntilIdle();
// Window ordering and the key window.
void OrderFront(id window);
void OrderOut(id window);
void MakeKey(id window);
void ForgetWindow(id window);

// ---- cursors and colours

// The cursor's name ("arrowCursor"); "" for anything else.
const char* CursorName(id cursor);
// The colour's components in calibrated RGB; false when it has none (nil).
bool ColorComponents(id color, double (&rgba)[4]);

// ---- text fields, scroll views, tab views and tool tips

// NSTextField and its cell, the field editor and NSPasteboard; NSScrollView, NSClipView and NSScroller;
// NSTabView and NSTabViewItem. Made with the other classes.
void InstallTextClasses();
void InstallScrollClasses();
void InstallTabClasses();
// The window's field editor ends its editing; the field stays first responder.
void EndEditingInWindow(id window);
// The field a field editor edits; nil for anything else.
id FieldEditorClient(id responder);
// A view's frame changed: the scroll view around its clip view lays itself out again.
void SubviewFrameChanged(id view);
// The pointer moved in the window (base coordinates): once it rests, the tool tip under it is asked
// for its text.
void ToolTipPointerMoved(id window, NSPoint location);
// Any other input, or the window going, takes the tool tip shown away.
void HideToolTip();
// Draws the window's tool tip, if any, over what its backing store shows.
void DrawToolTip(id window, CGContextHandle context);
void ResetToolTips();
void ResetPasteboard();

// ---- values shared by the classes

std::string StringText(id string);
// Frames of views and windows hold finite values of a sane range: not-a-number gives 0, coordinates
// stay within ±1e15, sizes are never negative.
NSRect SaneFrame(const NSRect& frame);
// Posts the notification to the default center.
void PostNotification(id name, id object);
// A new autoreleased array of the objects (retained by it).
id NewAutoreleasedArray(const std::vector<id>& objects);

} // namespace AppKit
} // namespace StandIn
