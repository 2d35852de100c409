#include "StandIn/AppKit/Testing.h"

#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/ControlsState.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGWindowContext.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/Foundation/RunLoopClock.h"
#include "StandIn/Foundation/Testing.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace StandIn
{
namespace AppKit
{
namespace Testing
{

namespace
{
// In nanoseconds, since CountClick compares it with differences of the run-loop clock: half a
// second between downs.
constexpr int64_t kDoubleClickTime = 500000000;
constexpr double kDoubleClickDistance = 4.0;

// The thread check is given a selector named after the calling entry point.
void Enter(const char* what)
{
	CheckGUIThread(sel_registerName(what));
	NSApplicationLoad();
}

// 0 left, 1 right, 2 another button; -1 for a move.
int ButtonOf(NSEventType type)
{
	switch (type)
	{
	case NSLeftMouseDown:
	case NSLeftMouseUp:
	case NSLeftMouseDragged:
		return 0;
	case NSRightMouseDown:
	case NSRightMouseUp:
	case NSRightMouseDragged:
		return 1;
	case NSOtherMouseDown:
	case NSOtherMouseUp:
	case NSOtherMouseDragged:
		return 2;
	default:
		return -1;
	}
}

bool IsDown(NSEventType type)
{
	return type == NSLeftMouseDown || type == NSRightMouseDown || type == NSOtherMouseDown;
}

// A down starts or extends a run. An up or drag reports the run's count for the same button, else
// 0. A move gets 0. The distance test is per axis. Example: left down at (10,10) at 0 s gives 1;
// left down at (12,13) at 0.4 s gives 2; another at 1.0 s is 0.6 s after the last down and gives
// 1.
NSInteger CountClick(NSEventType type, const NSPoint& screen, int64_t now)
{
	SClickState& click = App().m_Click;
	const int button = ButtonOf(type);
	if (button < 0)
		return 0;
	if (!IsDown(type))
		return click.m_Valid && click.m_Button == button ? click.m_Count : 0;
	const bool again = click.m_Valid && click.m_Button == button && now - click.m_Time <= kDoubleClickTime &&
	                   std::fabs(screen.x - click.m_Screen.x) <= kDoubleClickDistance &&
	                   std::fabs(screen.y - click.m_Screen.y) <= kDoubleClickDistance;
	click.m_Count = again ? click.m_Count + 1 : 1;
	click.m_Valid = true;
	click.m_Button = button;
	click.m_Time = now;
	click.m_Screen = screen;
	return click.m_Count;
}

// Running until idle makes the injected event take effect before the test continues.
void Queue(const CEventState& fields)
{
	App().m_Events.push_back(NewEvent(fields));
	AppKit::RunUntilIdle();
}

bool IsMouseType(NSEventType type)
{
	return ButtonOf(type) >= 0 || type == NSMouseMoved;
}

// The content area's pixels after displaying what is marked; null without a content area.
const uint32_t* ShownPixels(id window, int& width, int& height)
{
	if (!IsWindow(window))
		return nullptr;
	DisplayWindowArea(window, ContentRectInBase(WindowState(window)));
	CGContextHandle context = EnsureBacking(window);
	if (context == nullptr)
		return nullptr;
	width = context->GetWidth();
	height = context->GetHeight();
	return CGWindowContextGetPixels(context, nullptr);
}

// Undoes premultiplication with rounding, clamped to 255. Example: alpha 128, channel 64 gives
// (64·255 + 64) / 128 = 128. A fully transparent pixel reads as 0.
uint8_t Unpremultiply(uint32_t pixel, int shift)
{
	const uint32_t alpha = pixel >> 24;
	const uint32_t value = (pixel >> shift) & 0xFF;
	if (alpha == 0)
		return 0;
	return static_cast<uint8_t>(std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
}
} // namespace

// The location is in window coordinates. Adding the window frame's origin gives the screen point
// used for the mouse location and the click distance. Click timing uses the run-loop clock, while
// the event timestamp uses CFAbsoluteTimeGetCurrent. Moves get button number 0.
void InjectMouse(id window, NSEventType type, NSPoint location, NSUInteger flags)
{
	Enter("InjectMouse");
	if (!IsWindow(window) || !IsMouseType(type))
		return;
	const NSPoint origin = WindowState(window).m_Frame.origin;
	const NSPoint screen{location.x + origin.x, location.y + origin.y};
	const double now = CFAbsoluteTimeGetCurrent();
	App().m_MouseLocation = screen;
	CEventState fields;
	fields.m_Type = type;
	fields.m_Location = location;
	fields.m_Flags = flags;
	fields.m_Timestamp = now;
	fields.m_Window = CFRetain(window);
	fields.m_ClickCount = CountClick(type, screen, Foundation::GetClockNanoseconds());
	fields.m_ButtonNumber = std::max(ButtonOf(type), 0);
	Queue(fields);
}

// Builds an event without queueing it. It leaves the mouse location and click state alone, and the
// click count is taken as given.
id NewMouseEvent(id window, NSEventType type, NSPoint location, NSUInteger flags, NSInteger clickCount)
{
	Enter("NewMouseEvent");
	if (!IsWindow(window) || !IsMouseType(type))
		return nullptr;
	CEventState fields;
	fields.m_Type = type;
	fields.m_Location = location;
	fields.m_Flags = flags;
	fields.m_Timestamp = CFAbsoluteTimeGetCurrent();
	fields.m_Window = CFRetain(window);
	fields.m_ClickCount = clickCount;
	fields.m_ButtonNumber = std::max(ButtonOf(type), 0);
	return NewEvent(fields);
}

// Addressed to the current key window, whatever that is at the call.
id NewKeyEvent(const char* characters, const char* charactersIgnoringModifiers, NSUInteger flags, bool down)
{
	Enter("NewKeyEvent");
	CEventState fields;
	fields.m_Type = down ? NSKeyDown : NSKeyUp;
	fields.m_Flags = flags;
	fields.m_Timestamp = CFAbsoluteTimeGetCurrent();
	fields.m_Window = CFRetain(App().m_KeyWindow);
	fields.m_Characters = CFStringCreateWithCString(characters);
	fields.m_CharactersIgnoringModifiers = CFStringCreateWithCString(charactersIgnoringModifiers);
	return NewEvent(fields);
}

// The event is already built, so it goes on the queue directly instead of through Queue.
void InjectKey(const char* characters, const char* charactersIgnoringModifiers, NSUInteger flags, bool down)
{
	Enter("InjectKey");
	App().m_Events.push_back(NewKeyEvent(characters, charactersIgnoringModifiers, flags, down));
	AppKit::RunUntilIdle();
}

// The application's modifier flags change before the event is queued, so handlers reading them see
// the new state.
void InjectFlags(NSUInteger flags)
{
	Enter("InjectFlags");
	App().m_ModifierFlags = flags;
	CEventState fields;
	fields.m_Type = NSFlagsChanged;
	fields.m_Flags = flags;
	fields.m_Timestamp = CFAbsoluteTimeGetCurrent();
	fields.m_Window = CFRetain(App().m_KeyWindow);
	Queue(fields);
}

void InjectScroll(id window, NSPoint location, double deltaY, NSUInteger flags)
{
	Enter("InjectScroll");
	if (!IsWindow(window))
		return;
	const NSPoint origin = WindowState(window).m_Frame.origin;
	App().m_MouseLocation = NSPoint{location.x + origin.x, location.y + origin.y};
	CEventState fields;
	fields.m_Type = NSScrollWheel;
	fields.m_Location = location;
	fields.m_Flags = flags;
	fields.m_Timestamp = CFAbsoluteTimeGetCurrent();
	fields.m_Window = CFRetain(window);
	fields.m_DeltaY = deltaY;
	Queue(fields);
}

void RunUntilIdle()
{
	Enter("RunUntilIdle");
	AppKit::RunUntilIdle();
}

namespace Clock
{
void Advance(double seconds)
{
	Enter("Advance");
	Foundation::Testing::Clock::Advance(seconds);
	AppKit::RunUntilIdle();
}
} // namespace Clock

namespace Alerts
{
namespace
{
SRecord Copy(const SAlertRecord& record)
{
	return SRecord{record.m_Style, record.m_Message, record.m_Informative, record.m_Answer, record.m_ByDefault};
}
} // namespace

std::vector<SRecord> Log()
{
	Enter("Log");
	std::vector<SRecord> log;
	for (const SAlertRecord& record : App().m_AlertLog.m_Records)
		log.push_back(Copy(record));
	return log;
}

// read and missed are in/out counters, updated by the log's Since.
std::vector<SRecord> LogSince(uint64_t& read, uint64_t& missed)
{
	Enter("LogSince");
	std::vector<SRecord> log;
	for (const SAlertRecord& record : App().m_AlertLog.Since(read, missed))
		log.push_back(Copy(record));
	return log;
}

void AnswerNext(NSInteger code)
{
	Enter("AnswerNext");
	App().m_AlertAnswers.push_back(code);
}
} // namespace Alerts

namespace Modal
{
namespace
{
SRecord Copy(const SModalRecord& record)
{
	return SRecord{record.m_Title, record.m_Code, record.m_ByDefault};
}
} // namespace

std::vector<SRecord> Log()
{
	Enter("Log");
	std::vector<SRecord> log;
	for (const SModalRecord& record : App().m_ModalLog.m_Records)
		log.push_back(Copy(record));
	return log;
}

std::vector<SRecord> LogSince(uint64_t& read, uint64_t& missed)
{
	Enter("LogSince");
	std::vector<SRecord> log;
	for (const SModalRecord& record : App().m_ModalLog.Since(read, missed))
		log.push_back(Copy(record));
	return log;
}

void OnNext(std::function<void(id window)> script)
{
	Enter("OnNext");
	App().m_ModalScripts.push_back(std::move(script));
}

void OnSession(std::function<void(id window)> script)
{
	Enter("OnSession");
	App().m_ModalHook = std::move(script);
}

bool IsEnding()
{
	Enter("IsEnding");
	const std::vector<SModalSession>& sessions = App().m_Sessions;
	// True while the innermost modal session is stopped but still on the stack.
	return !sessions.empty() && sessions.back().m_Stopped;
}
} // namespace Modal

namespace Screen
{
void SetFrame(const NSRect& frame)
{
	Enter("SetFrame");
	App().m_ScreenFrame = frame;
}
} // namespace Screen

namespace Cursors
{
std::vector<std::string> Log()
{
	Enter("Log");
	return App().m_CursorLog;
}

const char* Name(id cursor)
{
	return CursorName(cursor);
}
} // namespace Cursors

std::vector<SToolTip> GetToolTips(id view)
{
	Enter("GetToolTips");
	std::vector<SToolTip> tips;
	if (IsView(view))
	{
		for (const SToolTipRect& tip : ViewState(view).m_ToolTips)
			tips.push_back(SToolTip{tip.m_Tag, tip.m_Rect, tip.m_Owner, tip.m_UserData});
	}
	return tips;
}

// Turns the premultiplied 0xAARRGGBB words into straight RGBA bytes in the same top-down row order
// PNG uses. A row stride of 0 lets libpng take packed rows of width · 4 bytes. Fails without a
// content area, with a null path, or when writing fails.
bool Snapshot(id window, const char* path)
{
	Enter("Snapshot");
	int width = 0, height = 0;
	const uint32_t* pixels = ShownPixels(window, width, height);
	if (pixels == nullptr || path == nullptr)
		return false;
	std::unique_ptr<uint8_t[]> rgba(new uint8_t[static_cast<size_t>(width) * height * 4]);
	for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
	{
		rgba[i * 4 + 0] = Unpremultiply(pixels[i], 16);
		rgba[i * 4 + 1] = Unpremultiply(pixels[i], 8);
		rgba[i * 4 + 2] = Unpremultiply(pixels[i], 0);
		rgba[i * 4 + 3] = static_cast<uint8_t>(pixels[i] >> 24);
	}
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = static_cast<png_uint_32>(width);
	image.height = static_cast<png_uint_32>(height);
	image.format = PNG_FORMAT_RGBA;
	const int written = png_image_write_to_file(&image, path, 0, rgba.get(), 0, nullptr);
	png_image_free(&image);
	return written != 0;
}

// Returns the unpremultiplied colour as 0x00RRGGBB with alpha dropped. y counts rows from the top.
// 0xFFFFFFFF marks a point outside the area: a real result always has a zero top byte.
uint32_t GetPixel(id window, int x, int y)
{
	Enter("GetPixel");
	int width = 0, height = 0;
	const uint32_t* pixels = ShownPixels(window, width, height);
	if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height)
		return 0xFFFFFFFFu;
	const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
	return (uint32_t{Unpremultiply(pixel, 16)} << 16) | (uint32_t{Unpremultiply(pixel, 8)} << 8) |
	       Unpremultiply(pixel, 0);
}

// Queued events are released because the queue holds a reference to each. The screen goes back to
// 1920 × 1080 at the origin and the cursor to the arrow.
void Reset()
{
	Enter("Reset");
	SApplication& app = App();
	for (id event : app.m_Events)
		CFRelease(event);
	app.m_Events.clear();
	app.m_ModalScripts.clear();
	app.m_ModalHook = nullptr;
	app.m_AlertAnswers.clear();
	app.m_ModalLog.Clear();
	app.m_AlertLog.Clear();
	app.m_ScreenFrame = NSMakeRect(0.0, 0.0, 1920.0, 1080.0);
	app.m_MouseLocation = NSPoint{};
	app.m_ModifierFlags = 0;
	app.m_Click = SClickState();
	app.m_CurrentCursor = msg<id>(Classes().m_Cursor, sel_registerName("arrowCursor"));
	app.m_CursorLog.clear();
	ResetToolTips();
	ResetPasteboard();
	ResetMenuSessions();
	ResetPanels();
}

} // namespace Testing
} // namespace AppKit
} // namespace StandIn
