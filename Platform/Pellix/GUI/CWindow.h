// The creatable window: made in a widget's window, in a light widget's host or in another window, as a
// titled closable window or a titled utility panel (a dialog chooses in CreateNative). It can run
// modally and, when its window option is set, closes on Escape. The system's dialogs derive from it.
#pragma once

#include "Pellix/GUI/CNativeMouseTarget.h"
#include "Platform/Pellix/GUI/CWindowBase.h"

namespace Pellix
{
namespace GUI
{

class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
	CWindow();

	// IChildCreate
	bool CreateInLightWidget(ILightWidget* parent) override { return OnCreateInLightWidget(parent); }
	bool CreateInWindow(IWindow* parent) override { return OnCreateInWindow(parent); }
	bool Create(IWidget* parent) override { return Create(static_cast<IObject*>(parent)); }

	// In the window of the object.
	virtual bool Create(IObject* parent) { return OnCreate(parent); }
	virtual bool CreateInNativeWindow(id parent) { return CreateNative(parent); }
	// In the light widget's host, moved by the light widget's position; false without a host.
	virtual bool OnCreateInLightWidget(ILightWidget* parent);
	virtual bool OnCreateInWindow(IWindow* parent);
	virtual bool OnCreate(IObject* parent);
	// Makes the native window: CreateWindow or CreatePanel.
	virtual bool CreateNative(id parent) = 0;
	virtual IWidgetEventsTarget* GetEventsTarget() { return &m_EventsHandler; }
	virtual IKeyboardTarget* GetKeyboardTarget() { return &m_KeyboardTarget; }

	// Titled and closable.
	bool CreateWindow(id parent);
	// Titled utility panel without zoom and miniaturise buttons, attached to no window.
	bool CreatePanel(id parent);
	// Runs the application's modal loop for the window until it is stopped (closing the window stops
	// it); nothing without a window.
	void RunModal();

	Class InstallWindowMethods(Class superclass, const char* fullName) override;
	void DetachThread(INativeEvent& event) override;
	// Escape closes the window when the window option is set; every other key goes to AppKit.
	void OnKeyDown(Private::COSXNativeNSEvent& event) override;
	// Always YES.
	void OnCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent& event) override;
	void OnWillClose() override;

protected:
	bool FireCreate(const IWindowCreateEvent& event) override { return GetEventsTarget()->OnCreate(event); }

private:
	CNativeWidgetEventsHandler m_EventsHandler;
	CNativeKeyboardTarget m_KeyboardTarget;
	bool m_Modal = false;
};

} // namespace GUI
} // namespace Pellix
