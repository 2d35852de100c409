// The native widget: a widget that creates its own NSView inside a parent, paints it through the
// drawing surface with an optional painter, and turns the mouse, keyboard, focus, enable and size
// messages of its view into calls on a mouse target, a keyboard target and an events target. By
// default the targets give every event back to the view's AppKit handling, so a bare widget behaves as
// a plain view; subclasses plug in their own targets and painter (the light-widget host, the native
// controls) and choose the view's class in CreateNative.
#pragma once

#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CNativeMouseTarget.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/IWidgetEventsTarget.h"
#include "Platform/Pellix/GUI/CWidgetBase.h"

#include <memory>

namespace Pellix
{
namespace Graphics
{
class CSimple2DRegion;
class I2DGraphics;
class IBitmap;
} // namespace Graphics

namespace GUI
{

class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
	// Holds an arrow cursor of its own.
	CWidget();
	~CWidget() override;

	// IChildCreate
	bool CreateInLightWidget(ILightWidget* parent) override { return OnCreateInLightWidget(parent); }
	bool Create(IWidget* parent) override { return CreateNative(parent); }
	bool CreateInWindow(IWindow* parent) override { return OnCreateInWindow(parent); }

	// In the light widget's host, at the cached position taken relative to the light widget; false
	// without a host.
	virtual bool OnCreateInLightWidget(ILightWidget* parent);
	// In the window's content view, then the window's content widget (not owned), whether the
	// creation worked or not; false without a content view.
	virtual bool OnCreateInWindow(IWindow* parent);
	// Makes the view (CreateInWidget, CreateInView or CreateNativeView).
	virtual bool CreateNative(IWidget* parent) = 0;
	// Widget coordinates; the bounds are not consulted.
	bool HitTest(const Core::C2DPoint& point) const override;
	// The events target's answer: false gives the creation up.
	virtual bool FireCreate(const IWindowCreateEvent& event);
	// The view's drawing pass: the painter draws the rectangles being drawn.
	virtual void OnDraw(Private::COSXNativeDrawEvent& event);
	virtual void OnWindowChanged(Private::COSXNativeEvent& event);
	// The painter; none by default (the view draws as AppKit does).
	virtual Graphics::I2DGraphics* GetGraphics() const { return nullptr; }
	// Never null; the widget's own forwarding targets by default.
	virtual IWidgetEventsTarget* GetEventsTarget() { return &m_EventsHandler; }
	virtual IMouseTarget* GetMouseTarget() { return &m_MouseTarget; }
	virtual IKeyboardTarget* GetKeyboardTarget() { return &m_KeyboardTarget; }

	// The view in a parent view (anything else: no view), of the module's class for the superclass
	// and base name. Any earlier view is destroyed first; the cached state goes to the new view.
	bool CreateNativeView(id parent, Class superclass, const char* baseName);
	// A plain "CWidget" view in the parent view.
	bool CreateInView(id parent);
	bool CreateInWidget(IWidget* parent);

	// 2 draws through a 24-bit bitmap of the widget's size, kept between passes; any other value
	// draws directly and lets the bitmap go.
	void SetBufferingMode(int mode) override;
	// Without a view the painter takes the size too.
	void SetSize(const Core::C2DPoint& size) override;
	// Below full opacity, or as the painter says, or as the view's class says.
	bool IsTransparent() const override;
	// The buffer of the current size, made when missing; none for a size without area or one the
	// drawing caches have no room for.
	Graphics::IBitmap* GetBufferBitmap();
	void ReleaseBufferBitmap();

	Class InstallViewMethods(Class superclass, const char* fullName) override;
	void OnNativeEvent(Private::COSXNativeNSEvent& event) override;
	void OnMouseTracking(Private::COSXNativeNSEvent& event) override;
	void DetachThread(INativeEvent& event) override;
	void OnSizeChanged() override;
	void OnHitTest(Private::COSXNativeHitTestEvent& event) override;
	void OnAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
	void OnBecomeFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
	void OnResignFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
	void OnSetEnabled(Private::COSXNativeBoolEvent& event) override;

	// The widget behind a view made by this class; null for any other view, and once the widget has
	// let go of it.
	static CWidget* FromWidgetView(id view);

private:
	// A target is custom when a subclass hands out another than the widget's own.
	bool HasCustomTarget();
	void MouseEvent(Private::COSXNativeNSEvent& event, NSEventType type, NSInteger clickCount);

	CNativeWidgetEventsHandler m_EventsHandler;
	CNativeMouseTarget m_MouseTarget;
	CNativeKeyboardTarget m_KeyboardTarget;
	bool m_RightButtonDown = false;
	bool m_LeftButtonDown = false;
	// No message sets it: every mouse event reads the third button as up.
	bool m_MiddleButtonDown = false;
	NSUInteger m_ModifierFlags = 0;
	std::unique_ptr<Graphics::IBitmap> m_BufferBitmap;
	// What the buffer holds of the drawing caches' budget.
	size_t m_BufferBytes = 0;
	int m_BufferingMode = 1;
	// The region of the last drawing pass, reset for the next one; a pass that starts inside another
	// takes a region of its own.
	std::unique_ptr<Graphics::CSimple2DRegion> m_SpareRegion;
};

} // namespace GUI
} // namespace Pellix
