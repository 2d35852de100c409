// The native-view and native-window operations that widgets and windows use to reach their platform
// objects; the platform layer implements them. Every operation passes its handle through a
// class-checking cast first; a handle the cast does not accept (null, a stale handle, anything that is
// not a live view or window) makes the operation do nothing and answer null, false or zeros, unless a
// comment says otherwise. So the roots and everything above them run without platform objects.
// Points and rectangles are in top-left integer coordinates. GUI thread only.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/GUI/IWidgetBase.h"

namespace Pellix
{
namespace Core
{
class CCharString;
}

namespace GUI
{

class IWidget;
class IWindow;

namespace OSXGUIUtils
{

// The object when it is a view (a window), else null.
void* CastToView(void* object);
void* CastToWindow(void* object);

// ---- views

// The framework widget attached to the view, or the adapter that adopted it.
IWidget* GetWidgetObject(NativeViewHandle view);
// Attaches the widget to a view whose class carries the link (null detaches).
void SetWidgetObject(NativeViewHandle view, IWidget* widget);
// The widget of the view: its own, or else an adapter that adopts the view (made once per view, and
// gone with the view); null without a view.
IWidget* AdaptNativeView(NativeViewHandle view);
// The view's subviews, back to front: their count, and the one at the index (null outside them).
int GetSubviewCount(NativeViewHandle view);
NativeViewHandle GetSubview(NativeViewHandle view, int index);
bool HasKeyboardFocus(NativeViewHandle view);
// The view becomes its window's first responder and the window the key window.
void SetKeyboardFocus(NativeViewHandle view);
// The view's window is left without a first responder.
void ReleaseKeyboardFocus(NativeViewHandle view);
NativeWindowHandle GetViewWindow(NativeViewHandle view);
// Null for a window's content view.
NativeViewHandle GetParentView(NativeViewHandle view);
bool IsViewOpaque(NativeViewHandle view);
// Neither the view nor an ancestor is hidden; true for a null view.
bool IsViewVisible(NativeViewHandle view);
void ShowView(NativeViewHandle view, bool show);
void EnableView(NativeViewHandle view, bool enable);
// Nothing when the sibling is not a subview of the view's superview; a null sibling brings the view
// to the front.
void PlaceViewAbove(NativeViewHandle view, NativeViewHandle sibling);
void BringViewToFront(NativeViewHandle view);
void RemoveView(NativeViewHandle view);
// Marks the view, or a rectangle of it, for drawing.
void InvalidateView(NativeViewHandle view);
void InvalidateViewRect(NativeViewHandle view, const Core::C2DRectangle& rect);
// Whether a point of the view (view coordinates) hits it or one of its subviews.
bool HitTestView(NativeViewHandle view, const Core::C2DPoint& point);
Core::C2DPoint GetViewSize(NativeViewHandle view);
Core::C2DPoint GetViewClientSize(NativeViewHandle view);
// (0, 0, width, height).
Core::C2DRectangle GetViewBounds(NativeViewHandle view);
Core::C2DPoint GetViewPosition(NativeViewHandle view);
Core::C2DPoint GetViewParentPosition(NativeViewHandle view);
Core::C2DPoint GetViewScreenPosition(NativeViewHandle view);
void SetViewPosition(NativeViewHandle view, const Core::C2DPoint& position);
void OffsetView(NativeViewHandle view, const Core::C2DPoint& offset);
void SetViewSize(NativeViewHandle view, const Core::C2DPoint& size);
// Moves the view into the parent, keeping its top-left position.
void SetViewParent(NativeViewHandle view, NativeViewHandle parent);

// ---- windows

// The framework window attached to the window.
IWindow* GetWindowObject(NativeWindowHandle window);
// Attaches the framework window to a window whose class carries the link (null detaches).
void SetWindowObject(NativeWindowHandle window, IWindow* object);
bool IsKeyWindow(NativeWindowHandle window);
NativeWindowHandle GetParentWindow(NativeWindowHandle window);
// Opaque when its alpha is exactly 1.
bool IsWindowOpaque(NativeWindowHandle window);
bool IsWindowVisible(NativeWindowHandle window);
void SetWindowTitle(NativeWindowHandle window, const char* title);
// Leaves the string unchanged without a window.
void GetWindowTitle(NativeWindowHandle window, Core::CCharString& title);
void SetWindowAlpha(NativeWindowHandle window, float alpha);
void MakeKeyWindow(NativeWindowHandle window);
void BringWindowToFront(NativeWindowHandle window);
void ShowWindow(NativeWindowHandle window, bool show);
void ShowWindowTopmost(NativeWindowHandle window);
// Does nothing: a window is not disabled natively.
void EnableWindow(NativeWindowHandle window, bool enable);
void CloseWindow(NativeWindowHandle window);
Core::C2DPoint GetWindowSize(NativeWindowHandle window);
// The top edge stays where it is.
void SetWindowSize(NativeWindowHandle window, const Core::C2DPoint& size);
void OffsetWindow(NativeWindowHandle window, const Core::C2DPoint& offset);
// Moves the window's top-left corner to the screen point, keeping its size.
void SetWindowRect(NativeWindowHandle window, const Core::C2DPoint& position);
Core::C2DRectangle GetWindowClientRect(NativeWindowHandle window);
Core::C2DPoint GetWindowClientSize(NativeWindowHandle window);
// The top-left screen position of the window.
Core::C2DPoint GetWindowClientOrigin(NativeWindowHandle window);

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
