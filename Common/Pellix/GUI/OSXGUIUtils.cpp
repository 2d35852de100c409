/*
 * Every view and window operation gives the answer the header defines for a handle its cast
 * rejects. Getters return null, false or zero points and rectangles, and setters do nothing. A few
 * derive their answer from another operation instead of repeating it, so they stay in step with
 * it. IsViewVisible is the one exception: the rejected cast makes it answer true.
 */
#include "Pellix/GUI/OSXGUIUtils.h"

namespace Pellix
{
namespace GUI
{
namespace OSXGUIUtils
{

using Core::C2DPoint;
using Core::C2DRectangle;

// No view or window class exists yet, so nothing passes a cast and each operation below gives its
// answer for a handle that is not a view or a window.
void* CastToView(void*)
{
	// Null for every object, which sends each view check into its no-view branch.
	return nullptr;
}

void* CastToWindow(void*)
{
	return nullptr;
}

// ---- views

IWidget* GetWidgetObject(NativeViewHandle)
{
	return nullptr;
}

// False for every handle, so no native view reports holding the keyboard focus.
bool HasKeyboardFocus(NativeViewHandle)
{
	return false;
}

void SetKeyboardFocus(NativeViewHandle)
{
}

void ReleaseKeyboardFocus(NativeViewHandle)
{
}

NativeWindowHandle GetViewWindow(NativeViewHandle)
{
	return nullptr;
}

NativeViewHandle GetParentView(NativeViewHandle)
{
	return nullptr;
}

bool IsViewOpaque(NativeViewHandle)
{
	return false;
}

// The cast answers null for any handle, so this is true for every view, not only a null one.
bool IsViewVisible(NativeViewHandle view)
{
	// Nothing hides what does not exist.
	return CastToView(view) == nullptr;
}

void ShowView(NativeViewHandle, bool)
{
}

void EnableView(NativeViewHandle, bool)
{
}

void PlaceViewAbove(NativeViewHandle, NativeViewHandle)
{
}

void BringViewToFront(NativeViewHandle)
{
}

void RemoveView(NativeViewHandle)
{
}

bool HitTestView(NativeViewHandle, const C2DPoint&)
{
	return false;
}

C2DPoint GetViewSize(NativeViewHandle)
{
	return C2DPoint(0, 0);
}

C2DPoint GetViewClientSize(NativeViewHandle view)
{
	// Delegates to GetViewSize, so both always report the same size, here (0, 0).
	return GetViewSize(view);
}

C2DRectangle GetViewBounds(NativeViewHandle)
{
	// The header's form is (0, 0, width, height); both extents are zero here.
	return C2DRectangle(0, 0, 0, 0);
}

C2DPoint GetViewPosition(NativeViewHandle)
{
	return C2DPoint(0, 0);
}

C2DPoint GetViewParentPosition(NativeViewHandle view)
{
	// Delegates to GetViewPosition, so the position in the parent and the view's position cannot
	// disagree.
	return GetViewPosition(view);
}

C2DPoint GetViewScreenPosition(NativeViewHandle)
{
	return C2DPoint(0, 0);
}

void SetViewPosition(NativeViewHandle, const C2DPoint&)
{
}

void OffsetView(NativeViewHandle, const C2DPoint&)
{
}

void SetViewSize(NativeViewHandle, const C2DPoint&)
{
}

void SetViewParent(NativeViewHandle, NativeViewHandle)
{
}

// ---- windows

IWindow* GetWindowObject(NativeWindowHandle)
{
	return nullptr;
}

bool IsKeyWindow(NativeWindowHandle)
{
	return false;
}

NativeWindowHandle GetParentWindow(NativeWindowHandle)
{
	return nullptr;
}

bool IsWindowOpaque(NativeWindowHandle)
{
	return false;
}

bool IsWindowVisible(NativeWindowHandle)
{
	return false;
}

void SetWindowTitle(NativeWindowHandle, const char*)
{
}

void GetWindowTitle(NativeWindowHandle, Core::CCharString&)
{
}

void SetWindowAlpha(NativeWindowHandle, float)
{
}

void MakeKeyWindow(NativeWindowHandle)
{
}

void BringWindowToFront(NativeWindowHandle)
{
}

void ShowWindow(NativeWindowHandle, bool)
{
}

void ShowWindowTopmost(NativeWindowHandle)
{
}

void CloseWindow(NativeWindowHandle)
{
}

C2DPoint GetWindowSize(NativeWindowHandle)
{
	return C2DPoint(0, 0);
}

void SetWindowSize(NativeWindowHandle, const C2DPoint&)
{
}

void OffsetWindow(NativeWindowHandle, const C2DPoint&)
{
}

void SetWindowRect(NativeWindowHandle, const C2DPoint&)
{
}

C2DRectangle GetWindowClientRect(NativeWindowHandle)
{
	return C2DRectangle(0, 0, 0, 0);
}

C2DPoint GetWindowClientSize(NativeWindowHandle window)
{
	// Only the width and height of the client rect are kept and its origin is dropped; (0, 0, 0,
	// 0) gives (0, 0).
	const C2DRectangle rect = GetWindowClientRect(window);
	return C2DPoint(rect.width, rect.height);
}

C2DPoint GetWindowClientOrigin(NativeWindowHandle)
{
	return C2DPoint(0, 0);
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
