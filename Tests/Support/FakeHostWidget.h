// A native widget standing in for the host of a light-widget tree: it logs every InvalidateRect as
// "(x,y,w,h)", is shown or hidden at the test's word, answers a fixed screen position, native view
// and native window, and echoes its native focus to a keyboard target. Everything else is inert.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/IWidget.h"

#include "Support/GUIEvents.h"

#include <string>

namespace PellixTest
{

// Defaults to shown, enabled, unfocused and 200 by 100, with null native handles. Its setters for
// size, position and visibility only store values, and no event provider of this class is ever
// notified.
class CFakeHostWidget : public virtual Pellix::GUI::IWidget
{
public:
	typedef Pellix::Core::C2DPoint C2DPoint;
	typedef Pellix::Core::C2DRectangle C2DRectangle;

	explicit CFakeHostWidget(bool shown = true) : m_Shown(shown) {}

	// Test controls.
	void SetShown(bool shown) { m_Shown = shown; }
	// Feeds only GetScreenPosition; GetAbsolutePosition and GetPositionInParent return the
	// position set by SetPosition or MoveBy instead.
	void SetScreenPosition(const C2DPoint& position) { m_ScreenPosition = position; }
	void SetNativeWindow(Pellix::GUI::NativeWindowHandle window) { m_Window = window; }
	void SetNativeHandle(Pellix::GUI::NativeViewHandle view) { m_View = view; }
	// Receives OnFocusGained and OnFocusLost when the host's own focus changes.
	void SetFocusTarget(Pellix::GUI::IKeyboardTarget* target) { m_FocusTarget = target; }
	// The invalidated rectangles, joined with ", ".
	const std::string& GetInvalidateLog() const { return m_InvalidateLog; }
	// Returns the log and empties it, so a test sees only what a later step invalidates. The next
	// entry then starts without a leading ", " because InvalidateRect checks for an empty log.
	std::string TakeInvalidateLog()
	{
		std::string log = m_InvalidateLog;
		m_InvalidateLog.clear();
		return log;
	}
	// Writes the fields in x, y, width, height order, each through std::to_string, with no spaces.
	static std::string Text(const C2DRectangle& rect)
	{
		return "(" + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
		       std::to_string(rect.width) + "," + std::to_string(rect.height) + ")";
	}

	// IEnable
	bool IsEnabled() const override { return m_Enabled; }
	// Every plain event getter hands out this one shared m_Event, so listeners added through any
	// of them land in the same list.
	Pellix::Core::IEventProvider& GetEnabledChangedEvent() const override { return m_Event; }
	void Enable(bool enable) override { m_Enabled = enable; }
	// I2DSize
	C2DPoint GetSize() const override { return m_Size; }
	Pellix::Core::IEventProvider& GetSizeChangedEvent() const override { return m_Event; }
	void SetSize(const C2DPoint& size) override { m_Size = size; }
	// IObject
	Pellix::GUI::NativeWindowHandle GetNativeWindow() const override { return m_Window; }
	// SetVisible, IsVisible and IsShown share m_Shown, so IsShown never depends on a parent, and
	// SetShown and SetVisible are interchangeable.
	void SetVisible(bool visible) override { m_Shown = visible; }
	bool IsVisible() const override { return m_Shown; }
	bool IsShown() const override { return m_Shown; }
	Pellix::Core::IEventProvider& GetVisibilityChangedEvent() const override { return m_Event; }
	void SetPosition(const C2DPoint& position) override { m_Position = position; }
	void MoveBy(const C2DPoint& offset) override { m_Position += offset; }
	C2DPoint GetPosition() const override { return m_Position; }
	void BringToFront() override {}
	bool IsTransparent() const override { return false; }
	// A request for the focus already held does nothing, so the target gets one call per change.
	// m_Focus is updated first, so a target calling HasFocus sees the new state, and without a
	// target the change is still recorded. The native name "native focus" tells these calls apart
	// from the "focus" events of CFakeInputManager.
	void SetFocus(bool focus) override
	{
		if (focus == m_Focus)
			return;
		m_Focus = focus;
		if (m_FocusTarget == nullptr)
			return;
		CTestEvent event("native focus");
		if (focus)
			m_FocusTarget->OnFocusGained(event);
		else
			m_FocusTarget->OnFocusLost(event);
	}
	bool HasFocus() const override { return m_Focus; }
	Pellix::Core::IEventProvider& GetFocusChangedEvent() const override { return m_Event; }
	void SetOpacity(float) override {}
	float GetOpacity() const override { return 1.0f; }
	Pellix::Core::IEventProvider& GetOpacityChangedEvent() const override { return m_Event; }
	Pellix::Core::TIArgEventProvider<const Pellix::GUI::IEvent&>& GetInputEventEvent() const override
	{
		return m_InputEvent;
	}
	// IWidgetBase
	void SetAutoFocus(bool) override {}
	bool GetAutoFocus() const override { return false; }
	bool IsMouseOver() const override { return false; }
	// Every point hits, whatever the size.
	bool HitTest(const C2DPoint&) const override { return true; }
	Pellix::Core::TIArgEventProvider<const C2DPoint&>& GetPointEvent() const override { return m_PointEvent; }
	Pellix::Core::IEventProvider& GetMouseOverChangedEvent() const override { return m_Event; }
	void SetMouseSensitive(bool) override {}
	bool IsMouseSensitive() const override { return true; }
	// Appends each rectangle as given: nothing is merged or clipped, so the same rectangle twice
	// is logged twice.
	void InvalidateRect(const C2DRectangle& rect) override
	{
		if (!m_InvalidateLog.empty())
			m_InvalidateLog += ", ";
		m_InvalidateLog += Text(rect);
	}
	// Logs the whole client rectangle at the current size, as GetClientRect reports it.
	void Invalidate() override { InvalidateRect(C2DRectangle(0, 0, m_Size.x, m_Size.y)); }
	void SetCursor(const Pellix::GUI::ICursor*) override {}
	Pellix::GUI::ICursor* GetCursor() const override { return nullptr; }
	C2DPoint GetAbsolutePosition() const override { return m_Position; }
	// ISystemObject
	void Destroy() override {}
	Pellix::Core::IEventProvider& GetDestroyEvent() const override { return m_Event; }
	bool IsCreated() const override { return true; }
	C2DPoint GetClientSize() const override { return m_Size; }
	C2DRectangle GetClientRect() const override { return C2DRectangle(0, 0, m_Size.x, m_Size.y); }
	Pellix::System::ITimerProvider* GetTimerProvider() override { return nullptr; }
	Pellix::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
	// IWidget
	Pellix::GUI::NativeViewHandle GetNativeHandle() const override { return m_View; }
	void AdjustParentSize(const C2DPoint&) override {}
	// There is no parent and there are no children: AddChildWidget ignores its argument and
	// CreateChildIterator returns nullptr, so a caller must check before iterating.
	Pellix::GUI::IWidget* GetParentWidget() const override { return nullptr; }
	void AddChildWidget(Pellix::GUI::IWidget*) override {}
	Pellix::Containers::IIterator<Pellix::GUI::IWidget>* CreateChildIterator() override { return nullptr; }
	void PlaceAbove(Pellix::GUI::IWidget*) override {}
	bool IsTabStop() const override { return false; }
	void SetTabStop(bool) override {}
	C2DPoint GetPositionInParent() const override { return m_Position; }
	C2DPoint GetScreenPosition() const override { return m_ScreenPosition; }
	void SetBufferingMode(int) override {}
	void SetAsyncRefresh(bool) override {}

private:
	// Set only by the constructor, SetShown and SetVisible; read by IsVisible and IsShown.
	bool m_Shown;
	bool m_Enabled = true;
	bool m_Focus = false;
	C2DPoint m_Size{200, 100};
	C2DPoint m_Position;
	C2DPoint m_ScreenPosition;
	Pellix::GUI::NativeWindowHandle m_Window = nullptr;
	Pellix::GUI::NativeViewHandle m_View = nullptr;
	// Not owned; SetFocus calls it while it is set.
	Pellix::GUI::IKeyboardTarget* m_FocusTarget = nullptr;
	std::string m_InvalidateLog;
	// Mutable because the const getters return non-const references to these providers.
	mutable Pellix::Core::CEventProvider m_Event;
	mutable Pellix::Core::TArgEventProvider<const Pellix::GUI::IEvent&> m_InputEvent;
	mutable Pellix::Core::TArgEventProvider<const C2DPoint&> m_PointEvent;
};

} // namespace PellixTest
