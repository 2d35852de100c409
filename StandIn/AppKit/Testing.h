// What tests need of the windowing layer beyond the platform's own calls: injected input, running the
// queue, scripted modal sessions and alerts, the screen, cursors set, tool-tip rectangles and
// snapshots of windows. All of it on the GUI thread (the main thread). Injected events are queued and
// delivered at once, through the session that runs, if any (a session delivers only to its window).
//
// Clicks count up when the same button goes down again within 0.5 s of the run loops' clock and 4
// points of the last down; tests take the manual clock (Foundation/Testing.h).
#pragma once

#include "StandIn/AppKit/AppKit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace StandIn
{
namespace AppKit
{
namespace Testing
{

// A mouse event of the type (NSLeftMouseDown ... NSOtherMouseDragged, NSMouseMoved) at the point in
// the window's base coordinates, with the modifier flags.
void InjectMouse(id window, NSEventType type, NSPoint location, NSUInteger flags = 0);
// A key going down or up in the key window: the characters with and without the modifiers applied
// (UTF-8; null gives no string), and the modifier flags.
void InjectKey(const char* characters, const char* charactersIgnoringModifiers, NSUInteger flags, bool down);
// The modifier keys change to the flags (an NSFlagsChanged event in the key window).
void InjectFlags(NSUInteger flags);
// A wheel turn at the point in the window's base coordinates.
void InjectScroll(id window, NSPoint location, double deltaY, NSUInteger flags = 0);

// A new mouse event (the caller releases it) as InjectMouse makes it, neither queued nor counted as a
// click: for code that delivers events itself ([NSApp sendEvent:]).
id NewMouseEvent(id window, NSEventType type, NSPoint location, NSUInteger flags = 0, NSInteger clickCount = 1);

// A new key event (the caller releases it) as InjectKey makes it, not queued: for code that asks a
// view directly (performKeyEquivalent:).
id NewKeyEvent(const char* characters, const char* charactersIgnoringModifiers, NSUInteger flags, bool down);

// Delivers the queued events and runs the thread's run loop (in the modal panel mode inside a session)
// until nothing is left to do now.
void RunUntilIdle();

namespace Clock
{
// Moves the manual clock forward, then runs until idle: the timers due by then fire.
void Advance(double seconds);
} // namespace Clock

// The alert and window-session logs keep this many records each, the newest.
constexpr size_t kMaxLogRecords = 64;

namespace Alerts
{
struct SRecord
{
	NSUInteger m_Style;
	std::string m_Message;
	std::string m_Informative;
	NSInteger m_Answer;
	// No answer was scripted: the alert answered NSAlertFirstButtonReturn.
	bool m_ByDefault;
};
// The alerts shown, oldest first: the newest kMaxLogRecords.
std::vector<SRecord> Log();
// The alerts shown after the first `read` of the run, oldest first, and `read` moved past them: a
// reader that starts at 0 and keeps its count gets each alert once. Alerts that left the log before
// they were read are counted in `missed`.
std::vector<SRecord> LogSince(uint64_t& read, uint64_t& missed);
// The next alert answers the code (once the queue is idle) instead of NSAlertFirstButtonReturn.
void AnswerNext(NSInteger code);
} // namespace Alerts

namespace Modal
{
struct SRecord
{
	std::string m_Title;
	NSInteger m_Code;
	// Nothing ended it: the session aborted (NSModalResponseAbort) once the queue was idle.
	bool m_ByDefault;
};
// The window sessions, oldest first: the newest kMaxLogRecords.
std::vector<SRecord> Log();
// The window sessions after the first `read`, as Alerts::LogSince gives alerts.
std::vector<SRecord> LogSince(uint64_t& read, uint64_t& missed);
// The next runModalForWindow: runs the script with its window once the session has begun. The script
// may inject events, run the queue and end the session (stopModal takes effect when the script
// returns).
void OnNext(std::function<void(id window)> script);
// Runs as the script of every session that has none queued by OnNext. Null removes it.
void OnSession(std::function<void(id window)> script);
// Whether the innermost session has been ended (stopModal, abortModal): it ends once its script
// returns. False outside sessions.
bool IsEnding();
} // namespace Modal

namespace Menus
{
// An item of a menu as a session showed it.
struct SItem
{
	std::string m_Title;
	bool m_Enabled;
	bool m_Checked;
	bool m_Separator;
	bool m_HasSubmenu;
	// The items of its sub-menu.
	std::vector<SItem> m_Submenu;
};
struct SRecord
{
	std::vector<SItem> m_Items;
	// The view the menu opened over (for comparison only: it may be gone) and the frame in the view's
	// coordinates.
	const void* m_View;
	NSRect m_Frame;
	// The indices of the answer, into sub-menus; empty when the menu was dismissed.
	std::vector<int> m_Chosen;
	// The answer named no enabled item: nothing ran.
	bool m_Refused;
	// No answer was scripted: the menu was dismissed.
	bool m_ByDefault;
};
// Every menu session, oldest first.
std::vector<SRecord> Log();
// The next session chooses the item at the path: an index into the menu, then into the sub-menus of
// the items before. A path through a separator, a disabled item, an item without a sub-menu or past
// the end, or ending at an item with a sub-menu, is refused.
void ChooseNext(const std::vector<int>& path);
// The next session is dismissed.
void DismissNext();
// Runs at the start of every session with its record (its items), before the answer is taken: it may
// script the answer. Null removes it.
void OnSession(std::function<void(const SRecord&)> hook);
} // namespace Menus

namespace Panels
{
struct SRecord
{
	// "open" or "save".
	std::string m_Kind;
	std::string m_Title;
	std::string m_Directory;
	std::string m_File;
	// The types given to an open panel's run (m_HasTypes false for nil), and the allowed types of the
	// panel (m_HasAllowedTypes false for nil).
	bool m_HasTypes;
	std::vector<std::string> m_Types;
	bool m_HasAllowedTypes;
	std::vector<std::string> m_AllowedTypes;
	bool m_TreatsFilePackagesAsDirectories;
	bool m_Ok;
	std::string m_Path;
	// No answer was scripted: the panel was cancelled.
	bool m_ByDefault;
};
// Every panel run, oldest first.
std::vector<SRecord> Log();
// The next panel answers OK with the path (its filename, exactly as given) or cancels.
void AnswerNext(bool ok, const std::string& path = std::string());
// Runs at the start of every panel run with its record (kind, title, folder, file, types), before the
// answer is taken: it may script the answer. Null removes it.
void OnSession(std::function<void(const SRecord&)> hook);
} // namespace Panels

namespace Screen
{
// The main screen's frame (Cocoa screen coordinates).
void SetFrame(const NSRect& frame);
} // namespace Screen

namespace Cursors
{
// The names of the cursors set ("IBeamCursor"), oldest first.
std::vector<std::string> Log();
const char* Name(id cursor);
} // namespace Cursors

struct SToolTip
{
	NSToolTipTag m_Tag;
	NSRect m_Rect;
	id m_Owner;
	void* m_UserData;
};
// The view's tool-tip rectangles, in the order added.
std::vector<SToolTip> GetToolTips(id view);

namespace Tooltips
{
// The texts shown, oldest first: once the pointer has rested 1 s (on the run loops' clock) over a
// tool-tip rectangle of a window's view, its owner is asked (view:stringForToolTip:point:userData:)
// and a string answer is recorded; nil records nothing.
std::vector<std::string> Shown();
} // namespace Tooltips

namespace Pasteboard
{
// The general pasteboard's string; null empties it.
void Set(const char* text);
// "" when it holds none.
std::string Get();
} // namespace Pasteboard

namespace Tabs
{
// The rectangle of the tab's label in the tab view's coordinates (where a click selects it); empty for
// an index out of range.
NSRect LabelRect(id tabView, NSInteger index);
} // namespace Tabs

// Displays what the window has marked for drawing, then writes its content area as an 8-bit RGBA
// PNG file, top row first. False when the window has no content area or the file cannot be written.
bool Snapshot(id window, const char* path);
// The content area's pixel at (x, y) from the top-left corner as 0xRRGGBB after displaying what is
// marked; 0xFFFFFFFF outside it.
uint32_t GetPixel(id window, int x, int y);

// Forgets queued events, scripts, answers and logs, puts the screen, the pointer, the modifier keys,
// the click count and the current cursor back, and ends no window: between tests.
void Reset();

} // namespace Testing
} // namespace AppKit
} // namespace StandIn
