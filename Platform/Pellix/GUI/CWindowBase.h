// The Cocoa side of a top-level window: an NSWindow or NSPanel of a class built at run time, timers and
// calls on the GUI thread, observers of resizing and closing, and the window methods that bring keys,
// key-window changes, closing and deallocation back to the framework window. Without a framework
// window (detached, or never attached) the methods behave as the AppKit class does.
#pragma once

#include "Pellix/GUI/CWindowRoot.h"
#include "Platform/Pellix/GUI/COSXThreadInvoker.h"
#include "Platform/Pellix/GUI/COSXTimerProvider.h"
#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"

namespace Pellix
{
namespace GUI
{

class CWindowBase : public CWindowRoot
{
public:
	CWindowBase();
	// Detaches and closes a window still attached; notifies nothing.
	~CWindowBase() override;

	// The framework window behind a native window; null for none.
	static CWindowBase* FromWindow(id window);

	System::ITimerProvider* GetTimerProvider() override { return &m_TimerProvider; }
	System::IThreadInvoker* GetThreadInvoker() override { return &m_ThreadInvoker; }
	// The widget of the window's content view (its adapter for a foreign view).
	IWidget* GetContentWidget() const override;
	// The window takes the widget's view as its content, sized as the view was, and follows the
	// widget's size from then on; it stops following the previous one and deletes it when it owned it.
	// A content widget deleted by somebody else is forgotten as it goes.
	void SetContentWidget(IWidget* widget, int ownership) override;
	// Closes the window; a window something else keeps alive is detached all the same.
	void Destroy() override;
	// The superclass's implementation of the event's method; nothing without a window.
	void DefaultProc(INativeEvent& event) override;

	// Makes the window class: allocates it under the superclass with the window methods; returned
	// unregistered.
	virtual Class InstallWindowMethods(Class superclass, const char* fullName);
	virtual void InstallObservers();
	virtual void RemoveObservers();
	virtual void OnNativeDealloc(Private::COSXNativeEvent& event);
	// keyDown: of the window.
	virtual void OnKeyDownMethod(Private::COSXNativeNSEvent& event);
	// Untargets the thread invoker and cancels its pending calls.
	virtual void DetachThread(INativeEvent& event);
	virtual void OnKeyDown(Private::COSXNativeNSEvent& event);
	virtual void OnSizeChanged() {}
	virtual void OnAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event);
	virtual void OnCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent& event);
	virtual void OnWillClose() {}
	virtual void SetThreadInvokerTarget(id thread);

	// A native window of the module's class for the superclass, at the recorded frame (top-left
	// screen coordinates, title bar included), a child of the parent when it is a window. The
	// recorded title, visibility and opacity go to it. False when there is no window afterwards.
	bool CreateNativeWindow(id parent, Class superclass, const char* baseName, NSUInteger styleMask);
	// The module's window class for the superclass, built and registered the first time; the
	// superclass is recorded as the window's.
	Class GetWindowClass(Class superclass, const char* baseName);
	// The window's size changed: the record follows and the size event fires.
	void OnResized();

protected:
	// Asked once the window exists: false gives the creation up.
	virtual bool FireCreate(const IWindowCreateEvent&) { return true; }
	id GetWindow() const { return static_cast<id>(m_Window); }

private:
	friend struct SWindowBaseMethods;

	void ForgetWindow();
	void OnContentWidgetDeleting();
	// Follows the deleting event of the content widget, when it has one.
	void WatchContentWidget(bool watch);

	Class m_WindowSuperclass = nullptr;
	COSXTimerProvider m_TimerProvider;
	COSXThreadInvoker m_ThreadInvoker;
	bool m_ObserversInstalled = false;
	Core::TCommand<CWindowBase> m_ContentDeletingCommand;
};

} // namespace GUI
} // namespace Pellix
