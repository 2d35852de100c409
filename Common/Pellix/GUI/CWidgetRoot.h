// The platform-independent half of a native widget: it keeps the widget's state (position, size,
// visibility, enable, opacity, cursor, focus flags) and all its events, and the native view handle,
// null until the platform half has created the view. Before that, setters only record their value and
// getters answer from the record; afterwards setters also push each change to the view and some getters
// read the view back. So a widget can be configured first and created later: the platform half copies
// the record into the new view.
//
// The platform half supplies the operations left abstract here, sets and clears the handle, keeps the
// mouse-over flag and notifies the destroy, size, focus, mouse-over, point and input events.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/GUI/IWidget.h"

namespace Pellix
{
namespace GUI
{

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc
{
public:
	CWidgetRoot() = default;
	CWidgetRoot(const CWidgetRoot&) = delete;
	CWidgetRoot& operator=(const CWidgetRoot&) = delete;
	// Notifies the deleting event first; does not destroy the view (the platform half does that).
	~CWidgetRoot() override;

	// IEnable
	bool IsEnabled() const override { return m_Enabled; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	void Enable(bool enable) override;

	// I2DSize: the view's size once there is a view.
	Core::C2DPoint GetSize() const override;
	Core::IEventProvider& GetSizeChangedEvent() const override { return m_SizeChangedEvent; }
	void SetSize(const Core::C2DPoint& size) override;

	// IObject
	NativeWindowHandle GetNativeWindow() const override;
	void SetVisible(bool visible) override;
	bool IsVisible() const override { return m_Visible; }
	// Neither the view nor an ancestor is hidden; true without a view.
	bool IsShown() const override;
	Core::IEventProvider& GetVisibilityChangedEvent() const override { return m_VisibilityChangedEvent; }
	void SetPosition(const Core::C2DPoint& position) override;
	void MoveBy(const Core::C2DPoint& offset) override;
	Core::C2DPoint GetPosition() const override;
	void BringToFront() override;
	// True without a view.
	bool IsTransparent() const override;
	void SetFocus(bool focus) override;
	bool HasFocus() const override;
	Core::IEventProvider& GetFocusChangedEvent() const override { return m_FocusChangedEvent; }
	// Limited to [0, 1] before it is compared; NaN counts as 1.
	void SetOpacity(float opacity) override;
	float GetOpacity() const override { return m_Opacity; }
	Core::IEventProvider& GetOpacityChangedEvent() const override { return m_OpacityChangedEvent; }
	Core::TIArgEventProvider<const IEvent&>& GetInputEventEvent() const override { return m_InputEventEvent; }

	// IWidgetBase
	void SetAutoFocus(bool autoFocus) override { m_AutoFocus = autoFocus; }
	bool GetAutoFocus() const override { return m_AutoFocus; }
	bool IsMouseOver() const override { return m_MouseOver; }
	bool HitTest(const Core::C2DPoint& point) const override;
	Core::TIArgEventProvider<const Core::C2DPoint&>& GetPointEvent() const override { return m_PointEvent; }
	Core::IEventProvider& GetMouseOverChangedEvent() const override { return m_MouseOverChangedEvent; }
	void SetMouseSensitive(bool sensitive) override { m_MouseSensitive = sensitive; }
	bool IsMouseSensitive() const override { return m_MouseSensitive; }
	void Invalidate() override;
	// Keeps a clone of the cursor (null: none); the caller's cursor stays the caller's.
	void SetCursor(const ICursor* cursor) override;
	ICursor* GetCursor() const override { return m_Cursor; }
	Core::C2DPoint GetAbsolutePosition() const override { return GetPositionInParent(); }

	// ISystemObject
	// Removes the view from its parent and forgets it.
	void Destroy() override;
	Core::IEventProvider& GetDestroyEvent() const override { return m_DestroyEvent; }
	bool IsCreated() const override { return m_View != nullptr; }
	Core::C2DPoint GetClientSize() const override;
	Core::C2DRectangle GetClientRect() const override;

	// IWidget
	NativeViewHandle GetNativeHandle() const override { return m_View; }
	// Null without a view, and for a window's content view.
	IWidget* GetParentWidget() const override;
	// Only with a view.
	void AddChildWidget(IWidget* child) override;
	Containers::IIterator<IWidget>* CreateChildIterator() override;
	void PlaceAbove(IWidget* sibling) override;
	Core::C2DPoint GetPositionInParent() const override;
	Core::C2DPoint GetScreenPosition() const override;

	// Notified first thing in the destructor.
	Core::IEventProvider& GetDeletingEvent() const { return m_DeletingEvent; }

protected:
	// The view changed the state by itself: the record takes the value and, when it differs, the event
	// fires; nothing is sent back to the view.
	void UpdateVisibleFromView(bool visible);
	void UpdateEnabledFromView(bool enabled);

	NativeViewHandle m_View = nullptr;
	bool m_MouseOver = false;
	mutable Core::CEventProvider m_MouseOverChangedEvent;
	mutable Core::CEventProvider m_DestroyEvent;
	mutable Core::CEventProvider m_SizeChangedEvent;
	mutable Core::CEventProvider m_FocusChangedEvent;
	mutable Core::TArgEventProvider<const Core::C2DPoint&> m_PointEvent;
	mutable Core::TArgEventProvider<const IEvent&> m_InputEventEvent;

private:
	ICursor* m_Cursor = nullptr;
	mutable Core::CEventProvider m_DeletingEvent;
	mutable Core::CEventProvider m_OpacityChangedEvent;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	mutable Core::CEventProvider m_VisibilityChangedEvent;
	bool m_Enabled = true;
	// The size and position records follow the view while there is one.
	mutable Core::C2DPoint m_Size;
	bool m_Visible = true;
	mutable Core::C2DPoint m_Position;
	float m_Opacity = 1.0f;
	bool m_MouseSensitive = true;
	bool m_AutoFocus = false;
};

// The framework widget attached to the native view; null when there is none.
IWidget* GetWidgetFromNativeView(NativeViewHandle view);

// Clamps an opacity to [0, 1]; NaN gives 1.
float ClampOpacity(float opacity);

} // namespace GUI
} // namespace Pellix
