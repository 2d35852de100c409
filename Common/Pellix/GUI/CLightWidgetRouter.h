// The input of a light-widget tree inside one native host widget: which light widget has the keyboard
// focus and which holds the mouse capture, the mouse router (hit search from the topmost widget,
// capture, hover enter and leave, its own clicks) and the keyboard router (everything to the focus).
// Platform-free: the host is seen as an IWidget, of which the router uses the native focus and the
// mouse sensitivity. The host widget that draws the tree holds one router and hands out its targets.
//
// The router refers to widgets of the tree without owning them. A widget that leaves the tree (taken
// out of its parent, moved elsewhere, or destroyed alone or with an ancestor) tells the input manager,
// and the router forgets it as the focus, the capture, the hovered widget or the root without telling
// it anything.
#pragma once

#include "Pellix/GUI/IInputManager.h"
#include "Pellix/GUI/IInputTargets.h"

namespace Pellix
{
namespace GUI
{

class ICursor;
class ILightWidget;
class IWidget;

class CLightWidgetRouter
{
public:
	class CInputManager : public virtual IInputManager
	{
	public:
		CInputManager(IWidget& host, CLightWidgetRouter& router) : m_Host(&host), m_Router(&router) {}

		// The previous focus loses it (unless it is the new one too); when the host already has the
		// native focus the new one gains it, also when it had it; otherwise the host takes or gives up
		// the native focus, and its focus notification reaches the tree through the keyboard router.
		ILightWidget* SetFocus(ILightWidget* widget) override;
		ILightWidget* GetFocus() const override { return m_Focus; }
		ILightWidget* SetCapture(ILightWidget* widget) override;
		ILightWidget* GetCapture() const override { return m_Capture; }
		bool IsCapturing(const ILightWidget* widget) const override { return widget == m_Capture; }
		// Also the hovered widget and the root.
		void ForgetWidget(const ILightWidget& widget) override;

	private:
		friend class CLightWidgetRouter;

		ILightWidget* m_Focus = nullptr;
		ILightWidget* m_Capture = nullptr;
		IWidget* m_Host;
		CLightWidgetRouter* m_Router;
	};

	// Points arrive in host coordinates; every notification passed to a light widget carries its
	// position in that widget's coordinates, except leaves and wheel turns, which have none.
	class CMouseTarget : public virtual IMouseTarget
	{
	public:
		CMouseTarget(ILightWidget* root, CInputManager& manager) : m_Root(root), m_Manager(&manager) {}

		// A press captures the widget it reaches (nothing when nothing is hit); the release goes to the
		// capture, which then gets the click wherever the pointer is, and the last button up releases
		// the capture.
		void OnLeftButtonDown(const IMouseEvent& event) override;
		void OnLeftButtonUp(const IMouseEvent& event) override;
		// Ignored: the router makes its own clicks on release.
		void OnLeftClick(const IMouseEvent& event) override;
		void OnLeftDoubleClick(const IMouseEvent& event) override;
		void OnRightButtonDown(const IMouseEvent& event) override;
		void OnRightButtonUp(const IMouseEvent& event) override;
		void OnRightClick(const IMouseEvent& event) override;
		void OnRightDoubleClick(const IMouseEvent& event) override;
		void OnMouseEnter(const IMouseEvent& event) override;
		// The first move over a widget gives it an enter, not a move; the widget left gets a leave.
		void OnMouseMove(const IMouseEvent& event) override;
		void OnMouseHover(const IMouseEvent& event) override;
		void OnMouseLeave(const IEvent& event) override;
		// Only the capture is dragged; it gets a leave when dragged out of its painter and an enter when
		// dragged back in.
		void OnMouseDrag(const IMouseEvent& event) override;
		// To the focus, unchanged.
		void OnMouseWheel(const IMouseWheelEvent& event) override;

		// The widget under the pointer as far as the router knows: the one that last got an enter or a
		// press and no leave since; null when none.
		ILightWidget* GetHoveredWidget() const { return m_Hovered; }

	private:
		friend class CLightWidgetRouter;

		void Press(const IMouseEvent& event, void (IMouseTarget::*notification)(const IMouseEvent&));
		void Release(const IMouseEvent& event, void (IMouseTarget::*notification)(const IMouseEvent&),
		             void (IMouseTarget::*click)(const IMouseEvent&));
		// The capture, else the widget hit at the event's position.
		ILightWidget* GetPressedTarget(const IMouseEvent& event) const;
		ILightWidget* FindAt(const IMouseEvent& event) const;

		ILightWidget* m_Root;
		ILightWidget* m_Hovered = nullptr;
		CInputManager* m_Manager;
	};

	class CKeyboardTarget : public virtual IKeyboardTarget
	{
	public:
		explicit CKeyboardTarget(CInputManager& manager) : m_Manager(&manager) {}

		void OnKeyDown(const IKeyEvent& event) override;
		void OnKeyUp(const IKeyEvent& event) override;
		void OnKeyChar(const IKeyEvent& event) override;
		// Declined without a focus, so that the platform handles the key.
		bool AcceptsKey(const IKeyEvent& event) override;
		void OnFocusGained(const IEvent& event) override;
		// The host lost the native focus: so does the tree.
		void OnFocusLost(const IEvent& event) override;

	private:
		CInputManager* m_Manager;
	};

	// The root is not owned; it is attached to the host and this input manager here, and detached when
	// the router goes.
	CLightWidgetRouter(IWidget& host, ILightWidget* root);
	CLightWidgetRouter(const CLightWidgetRouter&) = delete;
	CLightWidgetRouter& operator=(const CLightWidgetRouter&) = delete;
	~CLightWidgetRouter();

	// Before the host lets its tree go: the focus, the capture and the hovered widget are forgotten
	// without telling anyone, and the root is detached from the host and this input manager, so that no
	// notification of the host's own teardown (a focus loss, a mouse exit) reaches the tree. Afterwards the
	// router routes nothing.
	void DetachRoot();

	CInputManager& GetInputManager() { return m_InputManager; }
	CMouseTarget& GetMouseTarget() { return m_MouseRouter; }
	CKeyboardTarget& GetKeyboardTarget() { return m_KeyboardRouter; }

	// The host's hit test: the host is mouse sensitive and a light widget is hit at the point (host
	// coordinates).
	bool HitTest(const Core::C2DPoint& point) const;
	// The host's cursor: the hovered light widget's, null when none is hovered.
	ICursor* GetCursor() const;

	// The deepest, topmost light widget under the point (in w's coordinates) whose painter is hit. A
	// hidden widget hides its subtree; a disabled or mouse-insensitive widget is never found itself,
	// but its children can be.
	static ILightWidget* FindWidgetAt(ILightWidget& widget, const Core::C2DPoint& point);

private:
	// FindWidgetAt below a widget already known to be shown.
	static ILightWidget* FindShownWidgetAt(ILightWidget& widget, const Core::C2DPoint& point);
	void Forget(const ILightWidget& widget);

	IWidget* m_Host;
	CInputManager m_InputManager;
	CMouseTarget m_MouseRouter;
	CKeyboardTarget m_KeyboardRouter;
};

} // namespace GUI
} // namespace Pellix
