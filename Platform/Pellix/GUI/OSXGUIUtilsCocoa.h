// The Cocoa half of the platform utilities: conversions between the framework's top-left integer
// coordinates and Cocoa's y-up doubles, the checked casts to events, fonts and cursors, the main
// screen, colours, cursors, message boxes and flipped view classes. Handles are untyped and pass their
// checked cast first; a handle the cast refuses gives the answer a null one gives.
//
// Coordinate rule: for a reference of frame height H (a view, a window, the main screen) a top-left y
// and a Cocoa y convert into each other by y' = max(H - 1, 0) - y; a rectangle of height h by
// y' = max(H - 1, 0) - y - max(h - 1, 0). Values that become integers are truncated toward zero and
// sizes rounded (truncation of v + 0.5), both saturating at the int range, not-a-number giving 0.
// GUI thread only.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/GUI/IWidgetBase.h"
#include "Pellix/Graphics/CColor.h"
#include "StandIn/AppKit/AppKit.h"

namespace Pellix
{
namespace GUI
{
namespace OSXGUIUtils
{

// ---- numbers

// Truncated toward zero, saturating; not-a-number gives 0.
int32_t TruncateToInt(double value);
// Truncation of value + 0.5, saturating; not-a-number gives 0.
int32_t RoundSize(double value);

// ---- conversions

// A top-left point of the view to a Cocoa point of the view; unchanged for a flipped or null view.
NSPoint FlipPointInView(NativeViewHandle view, const Core::C2DPoint& point);
// A Cocoa point of the view to a top-left point; a flipped or null view only truncates.
Core::C2DPoint FlipPointFromView(NativeViewHandle view, const NSPoint& point);
// A top-left rectangle of the view to a Cocoa rectangle; unchanged for a flipped or null view.
NSRect FlipRectInView(NativeViewHandle view, const Core::C2DRectangle& rect);
// The same for a view already known to be a live view (not null): not looked up again.
NSRect FlipRectInLiveView(id view, const Core::C2DRectangle& rect);
// A Cocoa rectangle in the view to a top-left one (position truncated, size rounded); a flipped or
// null view does not flip.
Core::C2DRectangle FlipRectFromView(NativeViewHandle view, const NSRect& rect);
// The rectangle rule against a height.
Core::C2DRectangle FlipRectWithHeight(double height, const NSRect& rect);
// Window points: the top-left corner of the frame (title bar included) is (0, 0).
NSPoint FlipPointInWindow(NativeWindowHandle window, const Core::C2DPoint& point);
Core::C2DPoint FlipPointFromWindow(NativeWindowHandle window, const NSPoint& point);
// Screen points against the screen's frame height.
NSPoint UnflipPointOnScreen(id screen, const Core::C2DPoint& point);
Core::C2DPoint FlipPointOnScreen(id screen, const NSPoint& point);
// A top-left screen rectangle to a Cocoa window frame.
NSRect FlipRectOnScreen(id screen, const Core::C2DRectangle& rect);
// In place, between top-left window, view and screen points; nothing without a window (a view).
void WindowToScreen(NativeWindowHandle window, Core::C2DPoint& point);
void ScreenToWindow(NativeWindowHandle window, Core::C2DPoint& point);
void ViewToScreen(NativeViewHandle view, Core::C2DPoint& point);
void ScreenToView(NativeViewHandle view, Core::C2DPoint& point);

// ---- casts, screen

// The object when it is a live NSEvent, NSFont or NSCursor; otherwise null.
id CastToEvent(void* object);
id CastToFont(void* object);
id CastToCursor(void* object);
// The first of the screens.
id GetMainScreen();
NSRect GetMainScreenFrame();

// ---- colours

// A calibrated colour of the bytes × 0.003921569 (single precision), alpha 1; the caller releases it.
id CreateNSColor(const Graphics::CColor& color);
// 0xBBGGRR of a colour in calibrated, else device RGB, each component × 255 truncated; 0 (black) for
// a colour that converts to neither, and for nil.
uint32_t ColorToRGB(id color);
// Kind 0 the text colour, 1 and 2 the text background colour; black for any other kind.
uint32_t GetSystemColor(int kind);

// ---- the pointer and cursors

// The pointer on the main screen, top-left.
Core::C2DPoint GetMouseScreenPosition();
// The shared system cursor of a cursor id (not retained); the arrow for unknown ids.
id GetCursor(int cursorId);
// GetCursor, retained: the caller releases it.
id CreateCursor(int cursorId);
id GetCurrentCursor();
// Null: the system's default.
id GetDefaultCursor();
// Sets the cursor unless it is the current one already.
void SetCursor(void* cursor);

// ---- message boxes

// An application-modal alert of the style (0 warning, 1 informational, 2 critical) with the title as
// its message and the text as its informative text (null: empty); returns when it is dismissed. The
// owner is not used.
void ShowMessageBox(void* owner, const char* text, const char* title, int style);
void ShowErrorMessage(void* owner, const char* text, const char* title);
void ShowWarningMessage(void* owner, const char* text, const char* title);
void ShowInfoMessage(void* owner, const char* text, const char* title);

// ---- classes

// The module's class "OSXGUIUtils_Flipped_" + the class's name: a subclass whose isFlipped answers YES.
Class GetFlippedClass(Class viewClass);

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
