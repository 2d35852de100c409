// The view and window operations of the platform utilities over Cocoa's views and windows: each casts
// its handle first, converts between top-left integers and Cocoa's coordinates, and sends the
// messages.
#include "Pellix/GUI/OSXGUIUtils.h"

#include "Pellix/Core/CCharString.h"
#include "Platform/Pellix/GUI/CWidgetAdapter.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <cstdint>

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
// Names of the instance variables that carry the framework objects' pointers on native views and
// windows, read and written through GetPointerIvar and SetPointerIvar.
const char* const kWidgetIvar = "m_GUIWidgetBaseMember";
const char* const kWindowIvar = "m_GUIWindowBaseMember";

// The selectors sent here, interned once.
struct SSelectors
{
	SEL window = sel_registerName("window");
	SEL contentView = sel_registerName("contentView");
	SEL superview = sel_registerName("superview");
	SEL subviews = sel_registerName("subviews");
	SEL count = sel_registerName("count");
	SEL objectAtIndex = sel_registerName("objectAtIndex:");
	SEL frame = sel_registerName("frame");
	SEL setFrame = sel_registerName("setFrame:");
	SEL setFrameOrigin = sel_registerName("setFrameOrigin:");
	SEL setFrameSize = sel_registerName("setFrameSize:");
	SEL setFrameDisplay = sel_registerName("setFrame:display:");
	SEL isFlipped = sel_registerName("isFlipped");
	SEL isOpaque = sel_registerName("isOpaque");
	SEL isHiddenOrHasHiddenAncestor = sel_registerName("isHiddenOrHasHiddenAncestor");
	SEL setHidden = sel_registerName("setHidden:");
	SEL respondsToSelector = sel_registerName("respondsToSelector:");
	SEL setEnabled = sel_registerName("setEnabled:");
	SEL retain = sel_registerName("retain");
	SEL release = sel_registerName("release");
	SEL removeFromSuperview = sel_registerName("removeFromSuperview");
	SEL addSubview = sel_registerName("addSubview:");
	SEL addSubviewPositioned = sel_registerName("addSubview:positioned:relativeTo:");
	SEL setNeedsDisplay = sel_registerName("setNeedsDisplay:");
	SEL setNeedsDisplayInRect = sel_registerName("setNeedsDisplayInRect:");
	SEL hitTest = sel_registerName("hitTest:");
	SEL convertPointToView = sel_registerName("convertPoint:toView:");
	SEL firstResponder = sel_registerName("firstResponder");
	SEL makeFirstResponder = sel_registerName("makeFirstResponder:");
	SEL isKeyWindow = sel_registerName("isKeyWindow");
	SEL makeKeyWindow = sel_registerName("makeKeyWindow");
	SEL shouldNotMove = sel_registerName("nrvExtShouldNotMoveWhileResize");
	SEL parentWindow = sel_registerName("parentWindow");
	SEL alphaValue = sel_registerName("alphaValue");
	SEL setAlphaValue = sel_registerName("setAlphaValue:");
	SEL isVisible = sel_registerName("isVisible");
	SEL setTitle = sel_registerName("setTitle:");
	SEL title = sel_registerName("title");
	SEL utf8String = sel_registerName("UTF8String");
	SEL makeKeyAndOrderFront = sel_registerName("makeKeyAndOrderFront:");
	SEL orderFront = sel_registerName("orderFront:");
	SEL orderOut = sel_registerName("orderOut:");
	SEL setLevel = sel_registerName("setLevel:");
	SEL removeChildWindow = sel_registerName("removeChildWindow:");
	SEL close = sel_registerName("close");
	SEL contentRectForFrameRect = sel_registerName("contentRectForFrameRect:");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// Null when the handle is not an NSView. Messages sent to that null go to nil and return nil or
// zero.
id View(NativeViewHandle view)
{
	return static_cast<id>(CastToView(view));
}

id Window(NativeWindowHandle window)
{
	return static_cast<id>(CastToWindow(window));
}

NSRect Frame(id object)
{
	return msg<NSRect>(object, Sel().frame);
}

// A content view is the window's root: the position and parent queries below treat it as having no
// parent.
bool IsContentView(id view)
{
	id window = msg<id>(view, Sel().window);
	return window != nullptr && msg<id>(window, Sel().contentView) == view;
}

// Scoped autorelease pool: objects autoreleased while it lives are released when the scope ends.
class CPool
{
public:
	CPool() { OSXGUIUtils::CreateAutoreleasePool(m_Pool); }
	~CPool() { OSXGUIUtils::ReleaseAutoreleasePool(m_Pool); }
	CPool(const CPool&) = delete;
	CPool& operator=(const CPool&) = delete;

private:
	StandIn::Foundation::CAutoreleasePool* m_Pool = nullptr;
};

// Moves the view above the sibling (nil: above all) within its superview.
void PlaceAbove(id view, id sibling)
{
	// The view is retained before removeFromSuperview, because the superview's reference may be
	// its only one. It is released after being added back at the new place.
	id superview = msg<id>(view, Sel().superview);
	if (superview == nullptr)
		return;
	msg<id>(view, Sel().retain);
	msg<void>(view, Sel().removeFromSuperview);
	msg<void>(superview, Sel().addSubviewPositioned, view, NSInteger{NSWindowAbove}, sibling);
	msg<void>(view, Sel().release);
}
} // namespace

void* CastToView(void* object)
{
	// The class is looked up once. CastToClass gives null for an object of any other class.
	static CSystemClass s_View("NSView");
	return CastToClass(static_cast<id>(object), s_View.Get());
}

void* CastToWindow(void* object)
{
	static CSystemClass s_Window("NSWindow");
	return CastToClass(static_cast<id>(object), s_Window.Get());
}

// ---- views

IWidget* GetWidgetObject(NativeViewHandle view)
{
	id cast = View(view);
	if (cast == nullptr)
		return nullptr;
	// A framework view carries its widget in the instance variable. Otherwise the adapter
	// registered for the view, if there is one, is returned.
	if (IWidget* widget = static_cast<IWidget*>(GetPointerIvar(cast, kWidgetIvar)))
		return widget;
	return CWidgetAdapter::FindAdapter(cast);
}

void SetWidgetObject(NativeViewHandle view, IWidget* widget)
{
	if (id cast = View(view))
		SetPointerIvar(cast, kWidgetIvar, widget);
}

IWidget* AdaptNativeView(NativeViewHandle view)
{
	return CWidgetAdapter::AdaptNativeView(view);
}

int GetSubviewCount(NativeViewHandle view)
{
	id cast = View(view);
	if (cast == nullptr)
		return 0;
	CPool pool;
	const NSUInteger count = msg<NSUInteger>(msg<id>(cast, Sel().subviews), Sel().count);
	// Clamped to INT32_MAX so a large NSUInteger count cannot wrap to a negative int.
	return count > static_cast<NSUInteger>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
}

NativeViewHandle GetSubview(NativeViewHandle view, int index)
{
	id cast = View(view);
	if (cast == nullptr || index < 0)
		return nullptr;
	// The superview keeps the subview alive once the array goes.
	CPool pool;
	id subviews = msg<id>(cast, Sel().subviews);
	if (static_cast<NSUInteger>(index) >= msg<NSUInteger>(subviews, Sel().count))
		return nullptr;
	return msg<id>(subviews, Sel().objectAtIndex, static_cast<NSUInteger>(index));
}

bool HasKeyboardFocus(NativeViewHandle view)
{
	id cast = View(view);
	id window = msg<id>(cast, Sel().window);
	// Focus needs both conditions: the view is the first responder, and its window is key. A first
	// responder in a background window has no focus.
	return window != nullptr && msg<id>(window, Sel().firstResponder) == cast &&
	       msg<BOOL>(window, Sel().isKeyWindow) != NO;
}

void SetKeyboardFocus(NativeViewHandle view)
{
	id cast = View(view);
	id window = msg<id>(cast, Sel().window);
	if (window == nullptr)
		return;
	// The result of makeFirstResponder: is not checked. The window is also made key, so the view
	// receives the keys.
	msg<BOOL>(window, Sel().makeFirstResponder, cast);
	msg<void>(window, Sel().makeKeyWindow);
}

void ReleaseKeyboardFocus(NativeViewHandle view)
{
	id cast = View(view);
	id window = msg<id>(cast, Sel().window);
	// The first responder is cleared only when it is this view; focus elsewhere is left alone.
	if (window != nullptr && msg<id>(window, Sel().firstResponder) == cast)
		msg<BOOL>(window, Sel().makeFirstResponder, static_cast<id>(nullptr));
}

NativeWindowHandle GetViewWindow(NativeViewHandle view)
{
	return msg<id>(View(view), Sel().window);
}

NativeViewHandle GetParentView(NativeViewHandle view)
{
	id cast = View(view);
	// A content view's superview belongs to the window's frame, so a content view reports no
	// parent.
	if (cast == nullptr || IsContentView(cast))
		return nullptr;
	return msg<id>(cast, Sel().superview);
}

bool IsViewOpaque(NativeViewHandle view)
{
	return msg<BOOL>(View(view), Sel().isOpaque) != NO;
}

bool IsViewVisible(NativeViewHandle view)
{
	return msg<BOOL>(View(view), Sel().isHiddenOrHasHiddenAncestor) == NO;
}

void ShowView(NativeViewHandle view, bool show)
{
	msg<void>(View(view), Sel().setHidden, show ? NO : YES);
}

void EnableView(NativeViewHandle view, bool enable)
{
	id cast = View(view);
	// Only views that respond to setEnabled:, such as controls, are changed; other views are left
	// as they are.
	if (cast != nullptr && msg<BOOL>(cast, Sel().respondsToSelector, Sel().setEnabled) != NO)
		msg<void>(cast, Sel().setEnabled, enable ? YES : NO);
}

// A sibling recorded elsewhere (a view of another superview, a stale handle) says nothing about this
// view's place: the view stays where it is.
void PlaceViewAbove(NativeViewHandle view, NativeViewHandle sibling)
{
	id cast = View(view);
	if (cast == nullptr)
		return;
	id other = View(sibling);
	// A null sibling means above all siblings. Example: for views A and B under the same
	// superview, PlaceViewAbove(A, B) moves A above B, while a B under another superview leaves A
	// in place.
	if (sibling != nullptr && (other == nullptr || other == cast ||
	                           msg<id>(other, Sel().superview) != msg<id>(cast, Sel().superview)))
		return;
	PlaceAbove(cast, other);
}

void BringViewToFront(NativeViewHandle view)
{
	if (id cast = View(view))
		PlaceAbove(cast, nullptr);
}

void RemoveView(NativeViewHandle view)
{
	id cast = View(view);
	if (cast == nullptr)
		return;
	CPool pool;
	msg<void>(cast, Sel().removeFromSuperview);
}

void InvalidateView(NativeViewHandle view)
{
	msg<void>(View(view), Sel().setNeedsDisplay, YES);
}

void InvalidateViewRect(NativeViewHandle view, const C2DRectangle& rect)
{
	id cast = View(view);
	// FlipRectInLiveView turns the top-left rectangle into the view's own coordinates before
	// invalidating it.
	if (cast != nullptr)
		msg<void>(cast, Sel().setNeedsDisplayInRect, FlipRectInLiveView(cast, rect));
}

// hitTest: takes a point in the superview's coordinates (the window's for a content view): the view
// point is converted there first, or a view away from its superview's origin would miss its own points.
bool HitTestView(NativeViewHandle view, const C2DPoint& point)
{
	id cast = View(view);
	if (cast == nullptr)
		return false;
	const NSPoint local = FlipPointInView(cast, point);
	const NSPoint outer = msg<NSPoint>(cast, Sel().convertPointToView, local, msg<id>(cast, Sel().superview));
	return msg<id>(cast, Sel().hitTest, outer) != nullptr;
}

C2DPoint GetViewSize(NativeViewHandle view)
{
	id cast = View(view);
	if (cast == nullptr)
		return C2DPoint(0, 0);
	const NSRect frame = Frame(cast);
	// Both sides go through RoundSize, so fractional Cocoa sizes come back as integers.
	return C2DPoint(RoundSize(frame.size.width), RoundSize(frame.size.height));
}

C2DPoint GetViewClientSize(NativeViewHandle view)
{
	return GetViewSize(view);
}

C2DRectangle GetViewBounds(NativeViewHandle view)
{
	const C2DPoint size = GetViewSize(view);
	return C2DRectangle(0, 0, size.x, size.y);
}

C2DPoint GetViewPosition(NativeViewHandle view)
{
	id cast = View(view);
	if (cast == nullptr || IsContentView(cast))
		return C2DPoint(0, 0);
	// The frame is in the superview's coordinates and is flipped there into top-left integers.
	const C2DRectangle rect = FlipRectFromView(msg<id>(cast, Sel().superview), Frame(cast));
	return C2DPoint(rect.x, rect.y);
}

C2DPoint GetViewParentPosition(NativeViewHandle view)
{
	return GetViewPosition(view);
}

C2DPoint GetViewScreenPosition(NativeViewHandle view)
{
	C2DPoint point(0, 0);
	ViewToScreen(view, point);
	return point;
}

void SetViewPosition(NativeViewHandle view, const C2DPoint& position)
{
	id cast = View(view);
	if (cast == nullptr || IsContentView(cast))
		return;
	// The size is kept and only the top-left moves. The frame is rebuilt in the superview's
	// coordinates.
	const C2DPoint size = GetViewSize(cast);
	msg<void>(cast, Sel().setFrame,
	          FlipRectInView(msg<id>(cast, Sel().superview), C2DRectangle(position.x, position.y, size.x, size.y)));
	msg<void>(cast, Sel().setNeedsDisplay, YES);
}

// Down on screen is up in Cocoa unless the superview is flipped: there the offset keeps its sign, or a
// widget in a flipped parent (a scroll pane's content) would move the wrong way.
void OffsetView(NativeViewHandle view, const C2DPoint& offset)
{
	// Example: offset (5, 10) in an unflipped superview moves the origin from (20, 50) to (25,
	// 40). In a flipped superview it moves to (25, 60).
	id cast = View(view);
	if (cast == nullptr || (offset.x == 0 && offset.y == 0))
		return;
	id superview = msg<id>(cast, Sel().superview);
	const bool flippedParent = superview != nullptr && msg<BOOL>(superview, Sel().isFlipped) != NO;
	const NSRect frame = Frame(cast);
	const double dy = flippedParent ? offset.y : -static_cast<double>(offset.y);
	msg<void>(cast, Sel().setFrameOrigin, NSMakePoint(frame.origin.x + offset.x, frame.origin.y + dy));
	msg<void>(cast, Sel().setNeedsDisplay, YES);
}

void SetViewSize(NativeViewHandle view, const C2DPoint& size)
{
	id cast = View(view);
	if (cast == nullptr)
		return;
	const NSRect frame = Frame(cast);
	// Top edges are measured as the last row index, never below 0. Example: heights 200 and 250
	// give 199 and 249.
	const double newTop = std::max(size.y - 1.0, 0.0);
	const double oldTop = std::max(frame.size.height - 1.0, 0.0);
	// Example: a 300×200 content view resized to 350×250 in a 400×322 window makes the window
	// 450×372.
	if (IsContentView(cast))
	{
		// The window grows by as much as its content, its top edge staying where it is.
		id window = msg<id>(cast, Sel().window);
		const C2DPoint windowSize = GetWindowSize(window);
		SetWindowSize(window, C2DPoint(TruncateToInt(windowSize.x + (size.x - frame.size.width)),
		                               TruncateToInt(windowSize.y + (size.y - frame.size.height))));
	}
	else
	{
		const C2DPoint position = GetViewPosition(cast);
		const NSRect rect =
		    FlipRectInView(msg<id>(cast, Sel().superview), C2DRectangle(position.x, position.y, size.x, size.y));
		// A view answering NO to nrvExtShouldNotMoveWhileResize gets the full frame, keeping its
		// top-left. Every other view changes only its size and keeps its Cocoa origin, so in an
		// unflipped superview its bottom edge stays put.
		if (msg<BOOL>(cast, Sel().respondsToSelector, Sel().shouldNotMove) != NO &&
		    msg<BOOL>(cast, Sel().shouldNotMove) == NO)
			msg<void>(cast, Sel().setFrame, rect);
		else
			msg<void>(cast, Sel().setFrameSize, rect.size);
	}
	// A foreign view's subviews keep their distance from its top; framework views move theirs when
	// their frame changes.
	if (msg<BOOL>(cast, Sel().isFlipped) == NO && GetWidgetObject(cast) == nullptr)
	{
		// Example: growing from height 200 to 250 gives 249 - 199 = 50. Each subview's origin.y
		// rises by 50, so its distance from the top stays the same.
		const double delta = TruncateToInt(newTop - oldTop);
		id subviews = msg<id>(cast, Sel().subviews);
		const NSUInteger count = msg<NSUInteger>(subviews, Sel().count);
		for (NSUInteger i = 0; i < count; ++i)
		{
			id sub = msg<id>(subviews, Sel().objectAtIndex, i);
			const NSRect subFrame = Frame(sub);
			msg<void>(sub, Sel().setFrameOrigin, NSMakePoint(subFrame.origin.x, subFrame.origin.y + delta));
			msg<void>(sub, Sel().setNeedsDisplay, YES);
		}
	}
	msg<void>(cast, Sel().setNeedsDisplay, YES);
}

void SetViewParent(NativeViewHandle view, NativeViewHandle parent)
{
	id cast = View(view);
	id newParent = View(parent);
	// Without a live parent view the view would leave its superview for nowhere, and the release below
	// could be its last.
	if (cast == nullptr || newParent == nullptr)
		return;
	// The position is read before the view leaves its old superview, so it keeps its top-left
	// coordinates in the new parent.
	const C2DPoint position = GetViewPosition(cast);
	// When the view is already in that parent, nothing moves and nothing is redrawn.
	if (newParent == msg<id>(cast, Sel().superview))
		return;
	msg<id>(cast, Sel().retain);
	msg<void>(cast, Sel().removeFromSuperview);
	msg<void>(newParent, Sel().addSubview, cast);
	msg<void>(cast, Sel().release);
	SetViewPosition(cast, position);
	msg<void>(cast, Sel().setNeedsDisplay, YES);
	msg<void>(newParent, Sel().setNeedsDisplay, YES);
}

// ---- windows

IWindow* GetWindowObject(NativeWindowHandle window)
{
	id cast = Window(window);
	return cast != nullptr ? static_cast<IWindow*>(GetPointerIvar(cast, kWindowIvar)) : nullptr;
}

void SetWindowObject(NativeWindowHandle window, IWindow* object)
{
	if (id cast = Window(window))
		SetPointerIvar(cast, kWindowIvar, object);
}

bool IsKeyWindow(NativeWindowHandle window)
{
	return msg<BOOL>(Window(window), Sel().isKeyWindow) != NO;
}

NativeWindowHandle GetParentWindow(NativeWindowHandle window)
{
	return msg<id>(Window(window), Sel().parentWindow);
}

bool IsWindowOpaque(NativeWindowHandle window)
{
	id cast = Window(window);
	// A window counts as opaque only at an alpha of exactly 1.0; a null handle is not opaque.
	return cast != nullptr && msg<double>(cast, Sel().alphaValue) == 1.0;
}

bool IsWindowVisible(NativeWindowHandle window)
{
	return msg<BOOL>(Window(window), Sel().isVisible) != NO;
}

void SetWindowTitle(NativeWindowHandle window, const char* title)
{
	id cast = Window(window);
	if (cast == nullptr)
		return;
	CPool pool;
	// The NSString is released once the window has it; the pool bounds anything autoreleased along
	// the way.
	id text = CreateNSString(title);
	msg<void>(cast, Sel().setTitle, text);
	CFRelease(text);
}

void GetWindowTitle(NativeWindowHandle window, Core::CCharString& title)
{
	id cast = Window(window);
	// The title is left unchanged when the handle is not a window.
	if (cast != nullptr)
		title = msg<const char*>(msg<id>(cast, Sel().title), Sel().utf8String);
}

void SetWindowAlpha(NativeWindowHandle window, float alpha)
{
	msg<void>(Window(window), Sel().setAlphaValue, static_cast<double>(alpha));
}

void MakeKeyWindow(NativeWindowHandle window)
{
	msg<void>(Window(window), Sel().makeKeyWindow);
}

void BringWindowToFront(NativeWindowHandle window)
{
	msg<void>(Window(window), Sel().makeKeyAndOrderFront, static_cast<id>(nullptr));
}

void ShowWindow(NativeWindowHandle window, bool show)
{
	// Shown windows are ordered front without being made key; hidden ones are ordered out.
	msg<void>(Window(window), show ? Sel().orderFront : Sel().orderOut, static_cast<id>(nullptr));
}

void ShowWindowTopmost(NativeWindowHandle window)
{
	id cast = Window(window);
	if (cast == nullptr)
		return;
	msg<void>(cast, Sel().setLevel, CGWindowLevelForKey(13));
	msg<void>(cast, Sel().makeKeyAndOrderFront, static_cast<id>(nullptr));
}

void EnableWindow(NativeWindowHandle, bool)
{
}

void CloseWindow(NativeWindowHandle window)
{
	id cast = Window(window);
	if (cast == nullptr)
		return;
	CPool pool;
	// The window is detached from its parent first. A window released when closed may be gone
	// after close, so nothing touches it afterwards.
	if (id parent = msg<id>(cast, Sel().parentWindow))
		msg<void>(parent, Sel().removeChildWindow, cast);
	msg<void>(cast, Sel().close);
}

C2DPoint GetWindowSize(NativeWindowHandle window)
{
	id cast = Window(window);
	if (cast == nullptr)
		return C2DPoint(0, 0);
	const NSRect frame = Frame(cast);
	return C2DPoint(RoundSize(frame.size.width), RoundSize(frame.size.height));
}

void SetWindowSize(NativeWindowHandle window, const C2DPoint& size)
{
	id cast = Window(window);
	if (cast == nullptr)
		return;
	const NSRect frame = Frame(cast);
	// Keeps the top edge fixed in Cocoa's bottom-up coordinates. Example: origin y 100 and height
	// 300, resized to height 400, gives y = 100 + 299 - 399 = 0, and the top stays at 400.
	const double y = frame.origin.y + std::max(frame.size.height - 1.0, 0.0) - std::max(size.y - 1.0, 0.0);
	msg<void>(cast, Sel().setFrameDisplay, NSMakeRect(frame.origin.x, y, size.x, size.y), YES);
}

void OffsetWindow(NativeWindowHandle window, const C2DPoint& offset)
{
	id cast = Window(window);
	if (cast == nullptr)
		return;
	const NSRect frame = Frame(cast);
	// Cocoa's y grows upward, so a positive offset.y, meaning down, lowers origin.y.
	msg<void>(cast, sel_registerName("setFrameOrigin:"),
	          NSMakePoint(frame.origin.x + offset.x, frame.origin.y - offset.y));
}

void SetWindowRect(NativeWindowHandle window, const C2DPoint& position)
{
	id cast = Window(window);
	if (cast == nullptr)
		return;
	// Moves the window to a top-left position on the main screen, keeping its current size.
	const C2DPoint size = GetWindowSize(cast);
	msg<void>(cast, Sel().setFrameDisplay,
	          FlipRectOnScreen(GetMainScreen(), C2DRectangle(position.x, position.y, size.x, size.y)), YES);
}

// The position stays in Cocoa screen coordinates: callers use the size.
C2DRectangle GetWindowClientRect(NativeWindowHandle window)
{
	id cast = Window(window);
	if (cast == nullptr)
		return C2DRectangle(0, 0, 0, 0);
	// The content rectangle comes from the window's current frame, so it leaves out the title bar.
	const NSRect content = msg<NSRect>(cast, Sel().contentRectForFrameRect, Frame(cast));
	return C2DRectangle(TruncateToInt(content.origin.x), TruncateToInt(content.origin.y),
	                    RoundSize(content.size.width), RoundSize(content.size.height));
}

C2DPoint GetWindowClientSize(NativeWindowHandle window)
{
	const C2DRectangle rect = GetWindowClientRect(window);
	return C2DPoint(rect.width, rect.height);
}

C2DPoint GetWindowClientOrigin(NativeWindowHandle window)
{
	C2DPoint point(0, 0);
	WindowToScreen(window, point);
	return point;
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
