// The few platform operations the toolkit needs without a platform layer of its own: system cursors,
// point conversion to the screen, the key window, centring a window and system colours. The free
// functions forward to one service; the platform layer installs its own, and until then the defaults
// answer: no cursor, the point unchanged, not key, nothing moved, black. Used on the GUI thread only.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Graphics/CColor.h"
#include "StandIn/CoreFoundation/CFObject.h"

#include <cstdint>

namespace Pellix
{
namespace GUI
{

class IObject;
class IWidget;
class IWindow;

class IPlatformServices
{
public:
	// A platform cursor for a system cursor id, owned by the caller; null when there is none.
	virtual CFTypeHandle CreateSystemCursor(int id) = 0;
	// The system default cursor (null: none), owned by the caller like a system cursor.
	virtual CFTypeHandle GetDefaultCursor() = 0;
	// Gives back a cursor made by CreateSystemCursor; null is ignored.
	virtual void ReleaseCursor(CFTypeHandle cursor) = 0;
	// From the widget's view to top-left screen coordinates, in place.
	virtual void ConvertWidgetPointToScreen(const IWidget& widget, Core::C2DPoint& point) = 0;
	// Whether the object's native window is the key window.
	virtual bool IsInKeyWindow(const IObject& object) = 0;
	// Moves the window to the centre of the screen.
	virtual void CenterWindow(IWindow& window) = 0;
	// 0xBBGGRR: kind 0 the text colour, 1 and 2 the text background colour.
	virtual uint32_t GetSystemColor(int kind) = 0;
	virtual ~IPlatformServices() = default;
};

// Installs the service (not owned; null restores the defaults) and returns the one it replaces
// (null for the defaults).
IPlatformServices* SetPlatformServices(IPlatformServices* services);

CFTypeHandle CreateSystemCursor(int id);
CFTypeHandle GetDefaultCursor();
void ReleaseCursor(CFTypeHandle cursor);
void ConvertWidgetPointToScreen(const IWidget& widget, Core::C2DPoint& point);
bool IsInKeyWindow(const IObject& object);
void CenterWindow(IWindow& window);
// Masked to 24 bits.
uint32_t GetSystemColor(int kind);
// GetSystemColor unpacked into the drawing code's colour.
Graphics::CColor GetSystemColorRGB(int kind);

// Implemented by the platform layer itself, not through the service.
// The pointer on the main screen, top-left.
Core::C2DPoint GetMouseScreenPosition();
// Sets the platform cursor unless it is the current one (null, or a handle that is not a cursor, does
// nothing).
void SetCurrentCursor(CFTypeHandle cursor);
// The current platform cursor (not owned).
CFTypeHandle GetCurrentCursor();
// From top-left screen coordinates to the view's, in place; nothing without a view in a window.
void ConvertScreenToView(void* view, Core::C2DPoint& point);
// A native window's opacity: through its framework window when it has one (not IsTransparent,
// SetOpacity), else the window's own alpha.
bool IsWindowOpaque(void* window);
void SetWindowAlpha(void* window, float alpha);
// Moves the view into the parent view, keeping its top-left position: as the parent widget's
// AddChildWidget when both views belong to widgets.
void SetNativeParent(void* view, void* parent);

} // namespace GUI
} // namespace Pellix
