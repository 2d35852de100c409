// The native widget that hosts a tree of light widgets: it draws the tree in its own drawing pass
// (buffered), keeps its native size and enable state and the root's in step both ways, and routes the
// mouse and keyboard input it receives to the light widget under the pointer, the capture or the focus
// through a light-widget router. The skin engine puts one wherever light widgets sit directly in a
// native parent; dialogs and panes use one for their light-widget content.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/GUI/CLightWidgetRouter.h"
#include "Pellix/GUI/CWidgetEventsTarget.h"
#include "Pellix/GUI/LightWidgetHosts.h"
#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{

class ILightWidget;

class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget, public virtual ILightWidgetHost
{
public:
	using CInputManager = CLightWidgetRouter::CInputManager;
	using CMouseTarget = CLightWidgetRouter::CMouseTarget;
	using CKeyboardTarget = CLightWidgetRouter::CKeyboardTarget;

	// The root is attached to this adapter; the adapter takes the root's painter size and enable state.
	CLightWidgetAdapter(ILightWidget* root, bool owned);
	// The focus, the capture and the hovered widget are forgotten without a word and the root is
	// detached from this host, before the root goes (when owned) and before the view is torn down, so
	// that nothing of that teardown (a focus loss, a mouse exit) reaches a light widget.
	~CLightWidgetAdapter() override;

	// The root and the adapter both.
	void SetMouseSensitive(bool sensitive) override;
	// The root's cursor; the adapter shows the cursor of the light widget under the pointer.
	void SetCursor(const ICursor* cursor) override;
	// The hovered light widget's; null (the arrow) when none is hovered.
	ICursor* GetCursor() const override;
	// A plain "CWidget" view in the parent widget's view.
	bool CreateNative(IWidget* parent) override;
	// Mouse sensitive, and a light widget is hit at the point.
	bool HitTest(const Core::C2DPoint& point) const override;
	// The whole tree.
	Graphics::I2DGraphics* GetGraphics() const override;
	IWidgetEventsTarget* GetEventsTarget() override { return this; }
	IMouseTarget* GetMouseTarget() override { return &m_Router.GetMouseTarget(); }
	IKeyboardTarget* GetKeyboardTarget() override { return &m_Router.GetKeyboardTarget(); }
	// While the view resigns the first responder, the tree's request to give the native focus up is
	// met already: asking the window again would resign the view again, without end.
	void OnResignFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
	void SetFocus(bool focus) override;

	ILightWidget* GetRootLightWidget() const override { return m_Root.Get(); }
	CInputManager& GetInputManager() { return m_Router.GetInputManager(); }

	// The view's size goes to the root's painter, its enable state to the root.
	void OnSize(const ISizeEvent& event) override;
	void OnEnable(const IEnableEvent& event) override;

	static ILightWidget* FindWidgetAt(ILightWidget& widget, const Core::C2DPoint& point)
	{
		return CLightWidgetRouter::FindWidgetAt(widget, point);
	}

	// The hosts the skin engine asks for while it builds widget trees; installed with the platform
	// service (EnsureApplicationLoaded).
	class CHostMaker : public ILightWidgetHostMaker
	{
	public:
		ILightWidgetHost* CreateLightWidgetHost(ILightWidget* root, bool owned) override
		{
			return new CLightWidgetAdapter(root, owned);
		}
	};

private:
	void OnRootSizeChanged();
	void OnRootEnabledChanged();

	Core::TOwnership<ILightWidget> m_Root;
	CLightWidgetRouter m_Router;
	Core::TCommand<CLightWidgetAdapter> m_SizeCommand;
	Core::TCommand<CLightWidgetAdapter> m_EnableCommand;
	bool m_Resigning = false;
};

} // namespace GUI
} // namespace Pellix
