// The native-view and native-window operations that widgets and windows use to reach their platform
// objects. Every operation passes its handle through a class-checking cast first; a handle the cast
// does not accept (null included) makes the operation do nothing and answer null, false or zeros,
// unless a comment says otherwise. So the roots and everything above them run without a platform.
//
// Without the platform layer's view and window classes the casts accept nothing, and every operation
// gives that answer; the platform layer fills in the view and window cases of these same functions.
// GUI thread only.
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

// The framework widget attached to the view.
IWidget* GetWidgetObject(NativeViewHandle view);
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
void PlaceViewAbove(NativeViewHandle view, NativeViewHandle sibling);
void BringViewToFront(NativeViewHandle view);
void RemoveView(NativeViewHandle view);
// The point is in view coordinates.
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
