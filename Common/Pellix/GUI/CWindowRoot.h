// The platform-independent half of a top-level window: its state (title, position, size, visibility,
// enable, opacity), its events, its content widget, its default-button manager, and the native window
// handle, null until the platform half has created the window. Before that, setters only record their
// value and getters answer from the record, except the size, which reads (0, 0) without a window.
//
// The platform half supplies the operations left abstract here (the content widget among them: it sets
// the content holder and subscribes the content size command), sets and clears the handle and notifies
// the destroy, size, focus and input events.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/GUI/CDefaultButtonManager.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/GUI/IWidget.h"

namespace Pellix
{
namespace GUI
{

class CWindowRoot : public virtual IWindow, public virtual IWindowProc
{
public:
	CWindowRoot();
	CWindowRoot(const CWindowRoot&) = delete;
	CWindowRoot& operator=(const CWindowRoot&) = delete;
	// Notifies the deleting event first, then lets go of the content widget (deleting it when owned)
	// and the default-button manager. Does not close the window (the platform half does that).
	~CWindowRoot() override;

	// IEnable
	bool IsEnabled() const override { return m_Enabled; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	void Enable(bool enable) override;

	// I2DSize: the frame size; (0, 0) without a window, whatever was set.
	Core::C2DPoint GetSize() const override;
	Core::IEventProvider& GetSizeChangedEvent() const override { return m_SizeChangedEvent; }
	void SetSize(const Core::C2DPoint& size) override;

	// IObject
	// The window this one is attached to.
	NativeWindowHandle GetNativeWindow() const override;
	void SetVisible(bool visible) override;
	bool IsVisible() const override { return m_Visible; }
	// False without a window.
	bool IsShown() const override;
	Core::IEventProvider& GetVisibilityChangedEvent() const override { return m_VisibilityChangedEvent; }
	// The top-left of the client area on the screen.
	void SetPosition(const Core::C2DPoint& position) override;
	void MoveBy(const Core::C2DPoint& offset) override;
	Core::C2DPoint GetPosition() const override;
	void BringToFront() override;
	bool IsTransparent() const override;
	// True makes the window the key window; false does nothing (the window stays key until another
	// takes the focus).
	void SetFocus(bool focus) override;
	bool HasFocus() const override;
	Core::IEventProvider& GetFocusChangedEvent() const override { return m_FocusChangedEvent; }
	// Limited to [0, 1] before it is compared; NaN counts as 1.
	void SetOpacity(float opacity) override;
	float GetOpacity() const override { return m_Opacity; }
	Core::IEventProvider& GetOpacityChangedEvent() const override { return m_OpacityChangedEvent; }
	Core::TIArgEventProvider<const IEvent&>& GetInputEventEvent() const override { return m_InputEventEvent; }

	// ISystemObject
	// Closes the window.
	void Destroy() override;
	Core::IEventProvider& GetDestroyEvent() const override { return m_DestroyEvent; }
	bool IsCreated() const override { return m_Window != nullptr; }
	Core::C2DPoint GetClientSize() const override;
	Core::C2DRectangle GetClientRect() const override;

	// IWindow
	NativeWindowHandle GetNativeHandle() const override { return m_Window; }
	void ShowTopmost() override;
	void SetTitle(const char* title) override;
	const char* GetTitle() const override;
	CDefaultButtonManager* GetDefaultButtonManager() override { return &m_DefaultButtonManager; }
	void SetWindowOption(int option) override { m_WindowOption = option; }

	// Notified first thing in the destructor.
	Core::IEventProvider& GetDeletingEvent() const { return m_DeletingEvent; }

protected:
	// The records of the frame, whatever the window says: what a new window is made with.
	const Core::C2DPoint& GetRecordedPosition() const { return m_Position; }
	const Core::C2DPoint& GetRecordedSize() const { return m_Size; }
	// Run when the content widget's size changes: the window takes the size that makes its client area
	// equal to the content widget's size.
	void OnContentWidgetSizeChanged();

	NativeWindowHandle m_Window = nullptr;
	mutable Core::CEventProvider m_DestroyEvent;
	mutable Core::CEventProvider m_SizeChangedEvent;
	mutable Core::CEventProvider m_FocusChangedEvent;
	mutable Core::TArgEventProvider<const IEvent&> m_InputEventEvent;
	Core::TOwnership<IWidget> m_ContentWidget;
	// Listens to the content widget's size-changed event.
	Core::TCommand<CWindowRoot> m_ContentSizeCommand;
	int m_WindowOption = 0;

private:
	mutable Core::CEventProvider m_DeletingEvent;
	mutable Core::CEventProvider m_OpacityChangedEvent;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	mutable Core::CEventProvider m_VisibilityChangedEvent;
	mutable Core::CCharString m_Title;
	bool m_Enabled = true;
	mutable Core::C2DPoint m_Size;
	bool m_Visible = true;
	mutable Core::C2DPoint m_Position;
	float m_Opacity = 1.0f;
	// Declared after the content widget, so it goes first: its destructor reaches the buttons, which
	// usually live in the content widget.
	CDefaultButtonManager m_DefaultButtonManager;
};

// The framework window attached to the native window; null when there is none.
IWindow* GetWindowFromNativeWindow(NativeWindowHandle window);

} // namespace GUI
} // namespace Pellix
