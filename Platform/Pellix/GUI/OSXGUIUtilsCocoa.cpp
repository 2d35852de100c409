/*
 * Converts points and rectangles between the framework's top-left integer coordinates and Cocoa's
 * y-up doubles, and wraps AppKit queries for screens, colours, cursors and alerts by sending
 * Objective-C messages through msg, with selectors cached in function-local statics. Every flip
 * subtracts from TopRow of a reference height read by FrameHeight, and every double-to-int step
 * goes through TruncateToInt or RoundSize. The compound conversions chain the simple ones: a view
 * point is flipped into the view, converted by Cocoa to window base coordinates, flipped back
 * against the window, then carried to the screen and flipped against the main screen's height.
 * Colour and alert work runs inside WithPool's private autorelease pool.
 */
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"

#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <cmath>
#include <limits>

namespace Pellix
{
namespace GUI
{
namespace OSXGUIUtils
{

using Core::C2DPoint;
using Core::C2DRectangle;

namespace
{
SEL Selector(const char* name)
{
	return sel_registerName(name);
}

// A null object reads as height 0, which TopRow keeps at 0, so a flip against it just negates y.
double FrameHeight(id object)
{
	static const SEL s_Frame = Selector("frame");
	return object != nullptr ? msg<NSRect>(object, s_Frame).size.height : 0.0;
}

// max(H - 1, 0): the Cocoa row of the top-left row 0 (0 for a height that is not a number).
double TopRow(double height)
{
	// With H = 600, top-left row 0 maps to Cocoa row 599 and row 599 maps back to 0, so the flip
	// is its own inverse.
	return height > 1.0 ? height - 1.0 : 0.0;
}

bool IsFlipped(id view)
{
	static const SEL s_IsFlipped = Selector("isFlipped");
	// Compared with NO rather than YES, so any nonzero BOOL counts as flipped.
	return msg<BOOL>(view, s_IsFlipped) != NO;
}

// The view when it is one and does not grow downwards already; null otherwise.
id UnflippedView(NativeViewHandle view)
{
	id cast = static_cast<id>(CastToView(view));
	return cast != nullptr && !IsFlipped(cast) ? cast : nullptr;
}

// Runs the work inside an autorelease pool of its own.
template <typename F> auto WithPool(F work) -> decltype(work())
{
	StandIn::Foundation::CAutoreleasePoolScope pool;
	NSApplicationLoad();
	// The result is returned while pool is still alive; an autoreleased object that must outlive
	// the pool has to be retained inside work, as CreateNSColor does.
	return work();
}

id CalibratedRGB(id color)
{
	static const SEL s_Convert = Selector("colorUsingColorSpaceName:");
	id converted = msg<id>(color, s_Convert, NSCalibratedRGBColorSpace);
	// Calibrated RGB is tried first and device RGB only when that gives nil; a nil colour gives
	// nil from both sends, since messages to nil return nil.
	return converted != nullptr ? converted : msg<id>(color, s_Convert, NSDeviceRGBColorSpace);
}

int32_t ComponentByte(id color, SEL component)
{
	// A component of 0.5 gives 127 (127.5 truncated) and 1.0 gives 255; nothing is clamped here,
	// the caller masks the result to a byte.
	return TruncateToInt(msg<double>(color, component) * 255.0);
}

id CursorClass()
{
	return objc_getClass("NSCursor");
}

BOOL ReturnYes(id, SEL)
{
	return YES;
}

void BuildFlipped(Class cls)
{
	// Used as the builder for the flipped subclass, so its instances answer YES to isFlipped and
	// lay out top-left.
	AddMethod(cls, Selector("isFlipped"), reinterpret_cast<IMP>(&ReturnYes));
}
} // namespace

int32_t TruncateToInt(double value)
{
	// Tested first because every comparison with NaN is false and casting NaN to int32_t is
	// undefined.
	if (std::isnan(value))
		return 0;
	// The int32 limits are exactly representable as doubles, so anything at or beyond them
	// saturates instead of overflowing the cast.
	if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
		return std::numeric_limits<int32_t>::max();
	if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
		return std::numeric_limits<int32_t>::min();
	return static_cast<int32_t>(value);
}

int32_t RoundSize(double value)
{
	// 2.4 gives 2 and 2.5 gives 3; negatives round upward, so -2.6 + 0.5 = -2.1 truncates to -2.
	return TruncateToInt(value + 0.5);
}

NSPoint FlipPointInView(NativeViewHandle view, const C2DPoint& point)
{
	id unflipped = UnflippedView(view);
	if (unflipped == nullptr)
		return NSMakePoint(point.x, point.y);
	// For a view of height 100, top-left y 10 becomes Cocoa y 99 - 10 = 89.
	return NSMakePoint(point.x, TopRow(FrameHeight(unflipped)) - point.y);
}

C2DPoint FlipPointFromView(NativeViewHandle view, const NSPoint& point)
{
	id unflipped = UnflippedView(view);
	if (unflipped == nullptr)
		return C2DPoint(TruncateToInt(point.x), TruncateToInt(point.y));
	return C2DPoint(TruncateToInt(point.x), TruncateToInt(TopRow(FrameHeight(unflipped)) - point.y));
}

NSRect FlipRectInView(NativeViewHandle view, const C2DRectangle& rect)
{
	// The view is cast once and handed on, so FlipRectInLiveView does the isFlipped test itself.
	id cast = static_cast<id>(CastToView(view));
	if (cast == nullptr)
		return NSMakeRect(rect.x, rect.y, rect.width, rect.height);
	return FlipRectInLiveView(cast, rect);
}

NSRect FlipRectInLiveView(id view, const C2DRectangle& rect)
{
	if (IsFlipped(view))
		return NSMakeRect(rect.x, rect.y, rect.width, rect.height);
	// Height 100, rect y 10 and height 20 give 99 - 10 - 19 = 70, so top-left rows 10..29 land on
	// Cocoa rows 70..89.
	return NSMakeRect(rect.x, TopRow(FrameHeight(view)) - rect.y - TopRow(rect.height), rect.width,
	                  rect.height);
}

C2DRectangle FlipRectFromView(NativeViewHandle view, const NSRect& rect)
{
	id unflipped = UnflippedView(view);
	if (unflipped == nullptr)
		return C2DRectangle(TruncateToInt(rect.origin.x), TruncateToInt(rect.origin.y), RoundSize(rect.size.width),
		                    RoundSize(rect.size.height));
	return FlipRectWithHeight(FrameHeight(unflipped), rect);
}

C2DRectangle FlipRectWithHeight(double height, const NSRect& rect)
{
	// The inverse of the rule above: origin y 70 and height 20 against height 100 give 99 - 70 -
	// 19 = 10.
	return C2DRectangle(TruncateToInt(rect.origin.x),
	                    TruncateToInt(TopRow(height) - rect.origin.y - TopRow(rect.size.height)),
	                    RoundSize(rect.size.width), RoundSize(rect.size.height));
}

NSPoint FlipPointInWindow(NativeWindowHandle window, const C2DPoint& point)
{
	id cast = static_cast<id>(CastToWindow(window));
	if (cast == nullptr)
		return NSMakePoint(point.x, point.y);
	return NSMakePoint(point.x, TopRow(FrameHeight(cast)) - point.y);
}

C2DPoint FlipPointFromWindow(NativeWindowHandle window, const NSPoint& point)
{
	id cast = static_cast<id>(CastToWindow(window));
	if (cast == nullptr)
		return C2DPoint(TruncateToInt(point.x), TruncateToInt(point.y));
	return C2DPoint(TruncateToInt(point.x), TruncateToInt(TopRow(FrameHeight(cast)) - point.y));
}

NSPoint UnflipPointOnScreen(id screen, const C2DPoint& point)
{
	return NSMakePoint(point.x, TopRow(FrameHeight(screen)) - point.y);
}

C2DPoint FlipPointOnScreen(id screen, const NSPoint& point)
{
	return C2DPoint(TruncateToInt(point.x), TruncateToInt(TopRow(FrameHeight(screen)) - point.y));
}

NSRect FlipRectOnScreen(id screen, const C2DRectangle& rect)
{
	// The rectangle's own height enters through TopRow, yielding the bottom-left origin that Cocoa
	// window frames use.
	return NSMakeRect(rect.x, TopRow(FrameHeight(screen)) - rect.y - TopRow(rect.height), rect.width, rect.height);
}

void WindowToScreen(NativeWindowHandle window, C2DPoint& point)
{
	static const SEL s_ToScreen = Selector("convertBaseToScreen:");
	id cast = static_cast<id>(CastToWindow(window));
	if (cast == nullptr)
		return;
	// Flipped against the window, converted by Cocoa, then flipped against the main screen, which
	// is the reference for every screen flip whatever screen the window is on.
	point = FlipPointOnScreen(GetMainScreen(), msg<NSPoint>(cast, s_ToScreen, FlipPointInWindow(cast, point)));
}

void ScreenToWindow(NativeWindowHandle window, C2DPoint& point)
{
	static const SEL s_ToBase = Selector("convertScreenToBase:");
	id cast = static_cast<id>(CastToWindow(window));
	if (cast == nullptr)
		return;
	// The reverse order of WindowToScreen: unflip on the main screen, convert to window base, then
	// flip against the window's frame.
	point = FlipPointFromWindow(cast, msg<NSPoint>(cast, s_ToBase, UnflipPointOnScreen(GetMainScreen(), point)));
}

void ViewToScreen(NativeViewHandle view, C2DPoint& point)
{
	static const SEL s_ToView = Selector("convertPoint:toView:");
	static const SEL s_Window = Selector("window");
	id cast = static_cast<id>(CastToView(view));
	if (cast == nullptr)
		return;
	// A nil target view makes Cocoa convert into the window's base coordinates; with no window,
	// FlipPointFromWindow only truncates and WindowToScreen leaves the point as it is.
	const NSPoint base = msg<NSPoint>(cast, s_ToView, FlipPointInView(cast, point), static_cast<id>(nullptr));
	id window = msg<id>(cast, s_Window);
	point = FlipPointFromWindow(window, base);
	WindowToScreen(window, point);
}

void ScreenToView(NativeViewHandle view, C2DPoint& point)
{
	static const SEL s_FromView = Selector("convertPoint:fromView:");
	static const SEL s_Window = Selector("window");
	id cast = static_cast<id>(CastToView(view));
	id window = msg<id>(cast, s_Window);
	if (cast == nullptr || window == nullptr)
		return;
	// The point becomes top-left window coordinates, is flipped into window base space, converted
	// from the window (nil) into the view, then flipped by the view's own height.
	ScreenToWindow(window, point);
	const NSPoint local =
	    msg<NSPoint>(cast, s_FromView, FlipPointInWindow(window, point), static_cast<id>(nullptr));
	point = FlipPointFromView(cast, local);
}

id CastToEvent(void* object)
{
	// The NSEvent class is held in a function-local static through CSystemClass, while fonts and
	// cursors look their class up on every call.
	static CSystemClass s_Event("NSEvent");
	return CastToClass(static_cast<id>(object), s_Event.Get());
}

id CastToFont(void* object)
{
	return CastToClass(static_cast<id>(object), objc_getClass("NSFont"));
}

id CastToCursor(void* object)
{
	return CastToClass(static_cast<id>(object), objc_getClass("NSCursor"));
}

id GetMainScreen()
{
	static const SEL s_Screens = Selector("screens");
	static const SEL s_ObjectAtIndex = Selector("objectAtIndex:");
	NSApplicationLoad();
	// Index 0 of the NSScreen screens array serves as the reference height for every screen flip
	// in this file.
	return msg<id>(msg<id>(objc_getClass("NSScreen"), s_Screens), s_ObjectAtIndex, NSUInteger{0});
}

NSRect GetMainScreenFrame()
{
	static const SEL s_Frame = Selector("frame");
	return msg<NSRect>(GetMainScreen(), s_Frame);
}

id CreateNSColor(const Graphics::CColor& color)
{
	static const SEL s_Calibrated = Selector("colorWithCalibratedRed:green:blue:alpha:");
	static const SEL s_Retain = Selector("retain");
	// The framework hands colours to the platform in single precision.
	const float scale = 0.003921569f;
	return WithPool(
	    [&]
	    {
		    // The colour from the class method is autoreleased and would go with the pool, so it
		    // is retained inside it; the caller owns that retain.
		    return msg<id>(msg<id>(objc_getClass("NSColor"), s_Calibrated, double{color.r * scale},
		                           double{color.g * scale}, double{color.b * scale}, 1.0),
		                   s_Retain);
	    });
}

uint32_t ColorToRGB(id color)
{
	static const SEL s_Red = Selector("redComponent");
	static const SEL s_Green = Selector("greenComponent");
	static const SEL s_Blue = Selector("blueComponent");
	return WithPool(
	    [&]() -> uint32_t
	    {
		    // An object that is not an NSColor casts to null and ends as 0 below.
		    id rgb = CalibratedRGB(CastToClass(color, objc_getClass("NSColor")));
		    if (rgb == nullptr)
			    return 0;
		    const uint32_t red = static_cast<uint32_t>(ComponentByte(rgb, s_Red)) & 0xFF;
		    const uint32_t green = static_cast<uint32_t>(ComponentByte(rgb, s_Green)) & 0xFF;
		    const uint32_t blue = static_cast<uint32_t>(ComponentByte(rgb, s_Blue)) & 0xFF;
		    // Red sits in the low byte: red 255, green 128, blue 0 give 0x0080FF.
		    return red | (green << 8) | (blue << 16);
	    });
}

uint32_t GetSystemColor(int kind)
{
	static const SEL s_Text = Selector("textColor");
	static const SEL s_Background = Selector("textBackgroundColor");
	return WithPool(
	    [&]
	    {
		    // Kinds 1 and 2 share the text background colour; any other kind passes nil, which
		    // ColorToRGB turns into 0.
		    id color = kind == 0                ? msg<id>(objc_getClass("NSColor"), s_Text)
		               : kind == 1 || kind == 2 ? msg<id>(objc_getClass("NSColor"), s_Background)
		                                        : nullptr;
		    return ColorToRGB(color);
	    });
}

C2DPoint GetMouseScreenPosition()
{
	static const SEL s_MouseLocation = Selector("mouseLocation");
	NSApplicationLoad();
	// mouseLocation is in Cocoa screen coordinates, so it is flipped against the main screen's
	// height like every other screen point.
	return FlipPointOnScreen(GetMainScreen(), msg<NSPoint>(objc_getClass("NSEvent"), s_MouseLocation));
}

id GetCursor(int cursorId)
{
	const char* name;
	// Ids 5 and 6 share one cursor; 3, 8, 9, 11 and every unlisted id fall to the arrow.
	switch (cursorId)
	{
	case 1:
		name = "pointingHandCursor";
		break;
	case 2:
		name = "crosshairCursor";
		break;
	case 4:
		name = "resizeUpCursor";
		break;
	case 5:
	case 6:
		name = "resizeLeftRightCursor";
		break;
	case 7:
		name = "resizeUpDownCursor";
		break;
	case 10:
		name = "operationNotAllowedCursor";
		break;
	case 12:
		name = "IBeamCursor";
		break;
	case 13:
		name = "openHandCursor";
		break;
	default:
		name = "arrowCursor";
		break;
	}
	NSApplicationLoad();
	// The name is sent as a class-method selector of NSCursor, so each string above must name such
	// a method.
	return msg<id>(CursorClass(), Selector(name));
}

id CreateCursor(int cursorId)
{
	// Adds a retain to the shared cursor, so the caller must CFRelease it once.
	return CFRetain(GetCursor(cursorId));
}

id GetCurrentCursor()
{
	static const SEL s_Current = Selector("currentCursor");
	NSApplicationLoad();
	return msg<id>(CursorClass(), s_Current);
}

id GetDefaultCursor()
{
	return nullptr;
}

void SetCursor(void* cursor)
{
	static const SEL s_Set = Selector("set");
	id cast = CastToCursor(cursor);
	// Skips the set when this cursor is already current; a cast that refuses the object changes
	// nothing.
	if (cast != nullptr && cast != GetCurrentCursor())
		msg<void>(cast, s_Set);
}

void ShowMessageBox(void*, const char* text, const char* title, int style)
{
	static const SEL s_Alloc = Selector("alloc");
	static const SEL s_Init = Selector("init");
	static const SEL s_SetInformative = Selector("setInformativeText:");
	static const SEL s_SetMessage = Selector("setMessageText:");
	static const SEL s_SetStyle = Selector("setAlertStyle:");
	static const SEL s_RunModal = Selector("runModal");
	WithPool(
	    [&]
	    {
		    // Made with alloc/init, so the alert is owned here and released with CFRelease after
		    // runModal returns.
		    id alert = msg<id>(msg<id>(objc_getClass("NSAlert"), s_Alloc), s_Init);
		    id informative = CreateNSString(text);
		    id message = CreateNSString(title);
		    msg<void>(alert, s_SetInformative, informative);
		    msg<void>(alert, s_SetMessage, message);
		    // Released right after the setters, since the alert's text properties keep their own
		    // copies.
		    CFRelease(informative);
		    CFRelease(message);
		    msg<void>(alert, s_SetStyle, static_cast<NSUInteger>(style));
		    // Blocks until the alert is dismissed; which button closed it is discarded.
		    msg<NSInteger>(alert, s_RunModal);
		    CFRelease(alert);
	    });
}

void ShowErrorMessage(void* owner, const char* text, const char* title)
{
	ShowMessageBox(owner, text, title, NSCriticalAlertStyle);
}

void ShowWarningMessage(void* owner, const char* text, const char* title)
{
	ShowMessageBox(owner, text, title, NSWarningAlertStyle);
}

void ShowInfoMessage(void* owner, const char* text, const char* title)
{
	ShowMessageBox(owner, text, title, NSInformationalAlertStyle);
}

Class GetFlippedClass(Class viewClass)
{
	if (viewClass == nullptr)
		return nullptr;
	// FindOrBuildClass gets the base name, the view class and BuildFlipped, which adds the
	// isFlipped method to the subclass it builds.
	return FindOrBuildClass("OSXGUIUtils_Flipped", viewClass, true, &BuildFlipped);
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
