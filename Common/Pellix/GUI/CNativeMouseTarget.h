// The default targets of native widgets and windows: what they receive goes back to the platform's
// default handling through the owner's native-event procedure. A widget whose targets are replaced
// (a light-widget host, a dialog) gets the framework's behaviour instead.
#pragma once

#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/GUI/IWidgetEventsTarget.h"

namespace Pellix
{
namespace GUI
{

// Right click, enter, move and leave are dropped; everything else goes to the platform.
class CNativeMouseTarget : public virtual IMouseTarget
{
public:
	// The procedure is the owner's, not owned.
	explicit CNativeMouseTarget(IWindowProc& owner) : m_Owner(&owner) {}

	void OnLeftButtonDown(const IMouseEvent& event) override;
	void OnLeftButtonUp(const IMouseEvent& event) override;
	void OnLeftClick(const IMouseEvent& event) override;
	void OnLeftDoubleClick(const IMouseEvent& event) override;
	void OnRightButtonDown(const IMouseEvent& event) override;
	void OnRightButtonUp(const IMouseEvent& event) override;
	void OnRightClick(const IMouseEvent& event) override;
	void OnRightDoubleClick(const IMouseEvent& event) override;
	void OnMouseEnter(const IMouseEvent& event) override;
	void OnMouseMove(const IMouseEvent& event) override;
	void OnMouseHover(const IMouseEvent& event) override;
	void OnMouseLeave(const IEvent& event) override;
	void OnMouseDrag(const IMouseEvent& event) override;
	void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
	void ToPlatform(const IEvent& event);

	IWindowProc* m_Owner;
};

// Accepts no key, so the platform layer gives keys straight to its default handling; notifications
// that still arrive go to the platform.
class CNativeKeyboardTarget : public virtual IKeyboardTarget
{
public:
	explicit CNativeKeyboardTarget(IWindowProc& owner) : m_Owner(&owner) {}

	void OnKeyDown(const IKeyEvent& event) override;
	void OnKeyUp(const IKeyEvent& event) override;
	void OnKeyChar(const IKeyEvent& event) override;
	bool AcceptsKey(const IKeyEvent& event) override;
	void OnFocusGained(const IEvent& event) override;
	void OnFocusLost(const IEvent& event) override;

private:
	IWindowProc* m_Owner;
};

// Lets every creation go on and hands only a change of window to the platform.
class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget
{
public:
	explicit CNativeWidgetEventsHandler(IWindowProc& owner) : m_Owner(&owner) {}

	void OnSize(const ISizeEvent& event) override;
	void OnMove(const IPositionEvent& event) override;
	void OnEnable(const IEnableEvent& event) override;
	void OnUnused(const IEvent& event) override;
	bool OnCreate(const IWindowCreateEvent& event) override;
	void OnDestroy(const IEvent& event) override;
	void OnWindowChanged(const IEvent& event) override;

private:
	IWindowProc* m_Owner;
};

} // namespace GUI
} // namespace Pellix
