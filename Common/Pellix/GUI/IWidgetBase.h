// What every widget of the toolkit, native or light, shows the rest of the system: IObject is what a
// widget shares with a window (enable, visibility, position, focus, opacity), IWidgetBase adds hover,
// hit testing, invalidation and the cursor.
//
// Positions are in the coordinates of the parent (the parent light widget, or the parent native view).
// A setter with an event does nothing when the value is unchanged; a real change fires the event before
// the setter returns. Event getters hand out providers owned by the widget.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Graphics/I2DSize.h"

#include <cstdint>

namespace Pellix
{
namespace GUI
{

class ICursor;
class IEvent;

// Opaque platform handles.
typedef void* NativeWindowHandle;
typedef void* NativeViewHandle;

// The enable setter is IEnable's Enable.
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
	// The platform window the object is shown in; null when there is none.
	virtual NativeWindowHandle GetNativeWindow() const = 0;
	virtual void SetVisible(bool visible) = 0;
	// The object's own flag only.
	virtual bool IsVisible() const = 0;
	// Visible and actually on screen.
	virtual bool IsShown() const = 0;
	virtual Core::IEventProvider& GetVisibilityChangedEvent() const = 0;
	virtual void SetPosition(const Core::C2DPoint& position) = 0;
	virtual void MoveBy(const Core::C2DPoint& offset) = 0;
	virtual Core::C2DPoint GetPosition() const = 0;
	// Top of the parent's stacking order.
	virtual void BringToFront() = 0;
	// Whether what lies beneath shows through.
	virtual bool IsTransparent() const = 0;
	// Take (true) or give up (false) the keyboard focus.
	virtual void SetFocus(bool focus) = 0;
	virtual bool HasFocus() const = 0;
	virtual Core::IEventProvider& GetFocusChangedEvent() const = 0;
	// 0 is invisible, 1 opaque.
	virtual void SetOpacity(float opacity) = 0;
	virtual float GetOpacity() const = 0;
	virtual Core::IEventProvider& GetOpacityChangedEvent() const = 0;
	// Notified with every input event the object receives.
	virtual Core::TIArgEventProvider<const IEvent&>& GetInputEventEvent() const = 0;
};

class IWidgetBase : public virtual IObject
{
public:
	// The look a widget should take; painters pick their images by it.
	enum EWidgetState : int32_t
	{
		// Wins over everything.
		Disabled = 0,
		Normal = 1,
		// Keyboard focus, mouse not over the widget.
		Focused = 2,
		// Wins over the focus.
		MouseOver = 3
	};

	// Take the keyboard focus when the mouse enters.
	virtual void SetAutoFocus(bool autoFocus) = 0;
	virtual bool GetAutoFocus() const = 0;
	virtual bool IsMouseOver() const = 0;
	// The point is in widget coordinates.
	virtual bool HitTest(const Core::C2DPoint& point) const = 0;
	// For light widgets: the position of each hover notification.
	virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetPointEvent() const = 0;
	// Fired when the mouse enters or leaves.
	virtual Core::IEventProvider& GetMouseOverChangedEvent() const = 0;
	// Whether the widget takes part in mouse hit testing.
	virtual void SetMouseSensitive(bool sensitive) = 0;
	virtual bool IsMouseSensitive() const = 0;
	// Asks for this part (widget coordinates) to be drawn again.
	virtual void InvalidateRect(const Core::C2DRectangle& rect) = 0;
	virtual void Invalidate() = 0;
	// The widget keeps its own copy; null clears.
	virtual void SetCursor(const ICursor* cursor) = 0;
	// Null when none.
	virtual ICursor* GetCursor() const = 0;
	// A light widget's position in its host's coordinates; a native widget's in its parent view.
	virtual Core::C2DPoint GetAbsolutePosition() const = 0;
};

} // namespace GUI
} // namespace Pellix
