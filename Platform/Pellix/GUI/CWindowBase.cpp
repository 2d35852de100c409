/*
 * Builds and drives the Cocoa side of a framework window. CreateNativeWindow records the
 * superclass and finds or installs a run-time subclass whose methods (SWindowBaseMethods) look up
 * the framework window through a pointer stored on the native window, forwarding keys, key-window
 * changes, resize and close notifications and dealloc to it. Once the native window exists,
 * FireCreate is asked; on success the observers are installed and the recorded title, visibility
 * and opacity are applied. Teardown runs through Destroy, the native dealloc or the destructor,
 * and each clears that stored pointer so later native messages no longer reach this object.
 */
#include "Platform/Pellix/GUI/CWindowBase.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/GUI/CWidgetRoot.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/GUI/Private/CEvent.h"
#include "Platform/Pellix/GUI/COSXPlatformServices.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/Private/COSXWidgetEvent.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeNSEvent;

namespace
{
// Each name is registered once, on the first call to Sel(). sel_registerName returns the same SEL
// for the same name, so these compare equal to selectors registered elsewhere.
struct SSelectors
{
	SEL currentThread = sel_registerName("currentThread");
	SEL currentRunLoop = sel_registerName("currentRunLoop");
	SEL getCFRunLoop = sel_registerName("getCFRunLoop");
	SEL defaultCenter = sel_registerName("defaultCenter");
	SEL addObserver = sel_registerName("addObserver:selector:name:object:");
	SEL removeObserver = sel_registerName("removeObserver:name:object:");
	// These two names are installed as methods on the window class by InstallWindowMethods.
	// InstallObservers uses them as notification targets, so the notification center calls back
	// into SWindowBaseMethods.
	SEL onResized = sel_registerName("CWindowBase_OnResized:");
	SEL onWillClose = sel_registerName("CWindowBase_OnWillClose:");
	SEL contentRectForFrameRect = sel_registerName("contentRectForFrameRect:styleMask:");
	SEL initWithContentRect = sel_registerName("initWithContentRect:styleMask:backing:defer:");
	SEL setAutorecalculatesKeyViewLoop = sel_registerName("setAutorecalculatesKeyViewLoop:");
	SEL recalculateKeyViewLoop = sel_registerName("recalculateKeyViewLoop");
	SEL addChildWindow = sel_registerName("addChildWindow:ordered:");
	SEL removeChildWindow = sel_registerName("removeChildWindow:");
	SEL parentWindow = sel_registerName("parentWindow");
	SEL level = sel_registerName("level");
	SEL setLevel = sel_registerName("setLevel:");
	SEL setReleasedWhenClosed = sel_registerName("setReleasedWhenClosed:");
	SEL contentView = sel_registerName("contentView");
	SEL setContentView = sel_registerName("setContentView:");
	SEL setContentSize = sel_registerName("setContentSize:");
	SEL frame = sel_registerName("frame");
};

// A function-local static is built on the first call, and C++11 makes its initialisation
// thread-safe.
const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

} // namespace

// The methods of the window classes.
struct SWindowBaseMethods
{
	// Forwards to OnKeyDownMethod, which drops a null NSEvent. OnKeyDown then decides whether the
	// superclass sees the key, through DefaultProc. Without a framework window nothing is
	// forwarded.
	static void KeyDown(id self, SEL cmd, id argument)
	{
		if (CWindowBase* window = CWindowBase::FromWindow(self))
		{
			COSXNativeNSEvent event(self, cmd, argument);
			window->OnKeyDownMethod(event);
		}
	}

	// The answer is whatever the handler leaves in the event. The base handler runs the
	// superclass's method through DefaultProc. Without a framework window the answer is NO.
	static BOOL AcceptsFirstResponder(id self, SEL cmd)
	{
		CWindowBase* window = CWindowBase::FromWindow(self);
		if (window == nullptr)
			return NO;
		COSXNativeBoolReturnEvent event(self, cmd);
		window->OnAcceptsFirstResponder(event);
		return event.GetAnswer();
	}

	// CWindow's override answers YES. The base handler asks the superclass through DefaultProc.
	static BOOL CanBecomeKeyWindow(id self, SEL cmd)
	{
		CWindowBase* window = CWindowBase::FromWindow(self);
		if (window == nullptr)
			return NO;
		COSXNativeBoolReturnEvent event(self, cmd);
		window->OnCanBecomeKeyWindow(event);
		return event.GetAnswer();
	}

	// Installed for both becomeKeyWindow and resignKeyWindow. The superclass's implementation runs
	// first, so the window's key status has already changed when the focus event's listeners look
	// at it.
	static void KeyStatusChanged(id self, SEL cmd)
	{
		COSXNativeEvent event(self, cmd);
		event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &KeyStatusChanged));
		if (CWindowBase* window = CWindowBase::FromWindow(self))
			window->m_FocusChangedEvent.Notify();
	}

	// Reached through NSWindowWillCloseNotification. The framework hook runs before the window is
	// taken out of its parent window.
	static void OnWillClose(id self, SEL, id)
	{
		if (CWindowBase* window = CWindowBase::FromWindow(self))
		{
			window->OnWillClose();
			if (id parent = msg<id>(self, Sel().parentWindow))
				msg<void>(parent, Sel().removeChildWindow, self);
		}
	}

	// With a framework window, OnNativeDealloc does the teardown and runs the superclass's dealloc
	// itself through DefaultProc. Otherwise the superclass's dealloc is called directly.
	static void Dealloc(id self, SEL cmd)
	{
		COSXNativeEvent event(self, cmd);
		if (CWindowBase* window = CWindowBase::FromWindow(self))
			window->OnNativeDealloc(event);
		else
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &Dealloc));
	}

	// Reached through NSWindowDidResizeNotification, whose observer InstallObservers sets up.
	static void OnResized(id self, SEL, id)
	{
		if (CWindowBase* window = CWindowBase::FromWindow(self))
			window->OnResized();
	}
};

// The comma expression loads the application before the current run loop is fetched for the timer
// provider. Timers and the thread invoker bind to the run loop and thread that construct the
// window.
CWindowBase::CWindowBase()
    : m_TimerProvider((EnsureApplicationLoaded(), OSXGUIUtils::GetCurrentRunLoop())),
      m_ThreadInvoker(OSXGUIUtils::GetCurrentThread()),
      m_ContentDeletingCommand(this, &CWindowBase::OnContentWidgetDeleting)
{
}

// The content widget is unwatched first, so its deleting event cannot call back into an object
// that is being destroyed.
CWindowBase::~CWindowBase()
{
	WatchContentWidget(false);
	// The stored pointer is cleared before the close. A dealloc that the close triggers then takes
	// the superclass path instead of OnNativeDealloc, which is why no destroy event is sent from
	// here.
	if (id window = GetWindow())
	{
		// Its closing and dealloc then find no framework window.
		OSXGUIUtils::SetWindowObject(window, nullptr);
		RemoveObservers();
		ForgetWindow();
		OSXGUIUtils::CloseWindow(window);
	}
}

// The stored pointer is an IWindow*. The dynamic_cast gives null for an IWindow that is not a
// CWindowBase.
CWindowBase* CWindowBase::FromWindow(id window)
{
	IWindow* object = OSXGUIUtils::GetWindowObject(window);
	return object != nullptr ? dynamic_cast<CWindowBase*>(object) : nullptr;
}

// Reads the view from the native window rather than from m_ContentWidget, so a content view set
// directly on the NSWindow is adapted too. Null when m_Window is not an NSWindow.
IWidget* CWindowBase::GetContentWidget() const
{
	id window = static_cast<id>(OSXGUIUtils::CastToWindow(m_Window));
	return window != nullptr ? OSXGUIUtils::AdaptNativeView(msg<id>(window, Sel().contentView)) : nullptr;
}

// The old widget's size listener and deleting watch are removed before Set replaces it, and the
// new ones are added after. Example: a 300×200 view becomes the content view and the window's
// content size is set to 300×200. With no native window yet, only the record and the listeners
// change.
void CWindowBase::SetContentWidget(IWidget* widget, int ownership)
{
	if (IWidget* old = m_ContentWidget.Get())
		old->GetSizeChangedEvent().RemoveListener(&m_ContentSizeCommand);
	WatchContentWidget(false);
	// The widget held already is kept, whatever the ownership says now.
	m_ContentWidget.Set(widget, ownership);
	WatchContentWidget(true);
	id window = static_cast<id>(OSXGUIUtils::CastToWindow(m_Window));
	id view =
	    widget != nullptr ? static_cast<id>(OSXGUIUtils::CastToView(widget->GetNativeHandle())) : nullptr;
	if (window != nullptr && view != nullptr)
	{
		const NSRect frame = msg<NSRect>(view, Sel().frame);
		msg<void>(window, Sel().setContentView, view);
		msg<void>(window, Sel().setContentSize, frame.size);
	}
	if (widget != nullptr)
		widget->GetSizeChangedEvent().AddListener(&m_ContentSizeCommand);
}

// Close is sent first. Windows are released when closed, so the dealloc may already have run
// OnNativeDealloc, which notifies, detaches and clears m_Window. The second check then returns
// early. Otherwise the same steps run here with an empty event.
void CWindowBase::Destroy()
{
	id window = GetWindow();
	if (window == nullptr)
		return;
	// The window is released when closed: its dealloc usually detaches the framework window here.
	OSXGUIUtils::CloseWindow(window);
	// A null m_Window here means the dealloc path has already done the teardown.
	if (m_Window == nullptr)
		return;
	m_DestroyEvent.Notify();
	Private::CDummyNativeEvent empty;
	DetachThread(empty);
	OSXGUIUtils::SetWindowObject(window, nullptr);
	RemoveObservers();
	ForgetWindow();
}

// m_WindowSuperclass is the class given to GetWindowClass, so the call skips the run-time
// subclass's own methods.
void CWindowBase::DefaultProc(INativeEvent& event)
{
	if (m_Window != nullptr && m_WindowSuperclass != nullptr)
		event.CallSuper(m_WindowSuperclass);
}

// Null when the class cannot be allocated. The class comes back unregistered; the caller,
// FindOrInstallClass, is handed it.
Class CWindowBase::InstallWindowMethods(Class superclass, const char* fullName)
{
	const Class cls = OSXGUIUtils::AllocateClass(fullName, class_getName(superclass));
	if (cls == nullptr)
		return nullptr;
	OSXGUIUtils::AddEventMethod(cls, sel_registerName("keyDown:"),
	                            reinterpret_cast<IMP>(&SWindowBaseMethods::KeyDown));
	OSXGUIUtils::AddMethod(cls, sel_registerName("acceptsFirstResponder"),
	                       reinterpret_cast<IMP>(&SWindowBaseMethods::AcceptsFirstResponder));
	OSXGUIUtils::AddMethod(cls, sel_registerName("canBecomeKeyWindow"),
	                       reinterpret_cast<IMP>(&SWindowBaseMethods::CanBecomeKeyWindow));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("becomeKeyWindow"),
	                           reinterpret_cast<IMP>(&SWindowBaseMethods::KeyStatusChanged));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("resignKeyWindow"),
	                           reinterpret_cast<IMP>(&SWindowBaseMethods::KeyStatusChanged));
	OSXGUIUtils::AddEventMethod(cls, Sel().onWillClose,
	                            reinterpret_cast<IMP>(&SWindowBaseMethods::OnWillClose));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("dealloc"),
	                           reinterpret_cast<IMP>(&SWindowBaseMethods::Dealloc));
	OSXGUIUtils::AddEventMethod(cls, Sel().onResized, reinterpret_cast<IMP>(&SWindowBaseMethods::OnResized));
	return cls;
}

// Observers already present are removed and added again, so the window never gets a notification
// twice. Observer and object are both the window, so only its own resize and close notifications
// arrive, at the methods installed by InstallWindowMethods.
void CWindowBase::InstallObservers()
{
	id window = GetWindow();
	if (window == nullptr)
		return;
	if (m_ObserversInstalled)
		RemoveObservers();
	msg<void>(OSXGUIUtils::GetDefaultNotificationCenter(), Sel().addObserver, window, Sel().onResized,
	          NSWindowDidResizeNotification, window);
	msg<void>(OSXGUIUtils::GetDefaultNotificationCenter(), Sel().addObserver, window, Sel().onWillClose,
	          NSWindowWillCloseNotification, window);
	m_ObserversInstalled = true;
}

// The flag is cleared even without a window, so the next InstallObservers starts fresh.
void CWindowBase::RemoveObservers()
{
	id window = GetWindow();
	if (m_ObserversInstalled && window != nullptr)
	{
		msg<void>(OSXGUIUtils::GetDefaultNotificationCenter(), Sel().removeObserver, window,
		          NSWindowDidResizeNotification, window);
		msg<void>(OSXGUIUtils::GetDefaultNotificationCenter(), Sel().removeObserver, window,
		          NSWindowWillCloseNotification, window);
	}
	m_ObserversInstalled = false;
}

// Listeners hear of the destruction while the native window is still whole. The stored pointer is
// then cleared before the superclass's dealloc runs. DefaultProc needs both m_Window and
// m_WindowSuperclass, so ForgetWindow comes last.
void CWindowBase::OnNativeDealloc(COSXNativeEvent& event)
{
	id window = GetWindow();
	m_DestroyEvent.Notify();
	DetachThread(event);
	RemoveObservers();
	m_InputEventEvent.Notify(event);
	// What the superclass's dealloc sends on the way finds no framework window.
	OSXGUIUtils::SetWindowObject(window, nullptr);
	DefaultProc(event);
	ForgetWindow();
}

void CWindowBase::OnKeyDownMethod(COSXNativeNSEvent& event)
{
	if (event.GetEvent() != nullptr)
		OnKeyDown(event);
}

void CWindowBase::DetachThread(INativeEvent&)
{
	m_ThreadInvoker.SetTargetThread(nullptr);
	m_ThreadInvoker.CancelAll();
}

// By default every key goes to the superclass through DefaultProc. CWindow overrides this for
// Escape.
void CWindowBase::OnKeyDown(COSXNativeNSEvent& event)
{
	DefaultProc(event);
}

void CWindowBase::OnAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
	DefaultProc(event);
}

void CWindowBase::OnCanBecomeKeyWindow(COSXNativeBoolReturnEvent& event)
{
	DefaultProc(event);
}

void CWindowBase::SetThreadInvokerTarget(id thread)
{
	m_ThreadInvoker.SetTargetThread(thread);
}

bool CWindowBase::CreateNativeWindow(id parent, Class superclass, const char* baseName, NSUInteger styleMask)
{
	// Any existing window goes first, so a second call replaces the native window rather than
	// adding one.
	Destroy();
	// Read before the window exists: afterwards the title is read from it.
	const Core::CCharString title(GetTitle());
	const C2DPoint position = GetRecordedPosition();
	const C2DPoint size = GetRecordedSize();
	const C2DRectangle rect(position.x, position.y, size.x, size.y);
	const Class cls = GetWindowClass(superclass, baseName);
	// The recorded rectangle is the whole frame, title bar included.
	const NSRect frame = OSXGUIUtils::FlipRectOnScreen(OSXGUIUtils::GetMainScreen(), rect);
	// The recorded top-left frame is flipped into Cocoa screen coordinates on the main screen,
	// then reduced to the content rectangle for the style, because initWithContentRect takes the
	// content. Example: a 400×300 frame with a 22-point title bar gives 400×278 content with the
	// same bottom edge.
	const NSRect content =
	    msg<NSRect>(objc_getClass("NSWindow"), Sel().contentRectForFrameRect, frame, styleMask);
	// The instance is created directly of the run-time subclass and then initialised, instead of
	// through alloc on NSWindow.
	id window = class_createInstance(cls, 0);
	window = msg<id>(window, Sel().initWithContentRect, content, styleMask,
	                 NSUInteger{NSBackingStoreBuffered}, YES);
	// The stored pointer is set before any further message, so subclass methods called from here
	// on already find this object.
	OSXGUIUtils::SetWindowObject(window, static_cast<IWindow*>(this));
	msg<void>(window, Sel().setAutorecalculatesKeyViewLoop, YES);
	id parentWindow = static_cast<id>(OSXGUIUtils::CastToWindow(parent));
	// A child window is raised to at least its parent's level so it does not sit below it.
	if (window != nullptr && parentWindow != nullptr)
	{
		msg<void>(parentWindow, Sel().addChildWindow, window, NSInteger{NSWindowAbove});
		const NSInteger parentLevel = msg<NSInteger>(parentWindow, Sel().level);
		if (msg<NSInteger>(window, Sel().level) < parentLevel)
			msg<void>(window, Sel().setLevel, parentLevel);
	}
	m_Window = window;
	SetThreadInvokerTarget(OSXGUIUtils::GetCurrentThread());
	const Private::COSXOpenEvent event(rect);
	// When the creation event refuses, Destroy closes the window and ForgetWindow clears the
	// record, so the method returns false.
	if (!FireCreate(event))
	{
		Destroy();
		ForgetWindow();
	}
	else if (window != nullptr)
	{
		InstallObservers();
		// Released when closed: a later close frees the window, and its dealloc reaches
		// OnNativeDealloc.
		msg<void>(window, Sel().setReleasedWhenClosed, YES);
		msg<void>(window, Sel().recalculateKeyViewLoop);
		CDefaultButtonManager* buttons = GetDefaultButtonManager();
		// The current default button is set again so that it is applied to the new native window.
		buttons->SetDefaultButton(buttons->GetDefaultButton());
		OSXGUIUtils::ShowWindow(window, IsVisible());
		OSXGUIUtils::SetWindowTitle(window, title);
		OSXGUIUtils::SetWindowAlpha(window, GetOpacity());
	}
	return m_Window != nullptr;
}

// The superclass recorded here is the one DefaultProc calls into. The lambda builds the class only
// when FindOrInstallClass has none yet.
Class CWindowBase::GetWindowClass(Class superclass, const char* baseName)
{
	m_WindowSuperclass = superclass;
	return OSXGUIUtils::FindOrInstallClass(baseName, superclass,
	                                       [this](Class above, const char* name)
	                                       { return InstallWindowMethods(above, name); });
}

// GetSize refreshes the recorded size from the native window before OnSizeChanged and the
// listeners read it.
void CWindowBase::OnResized()
{
	Private::CDummyEvent dummy;
	GetSize();
	OnSizeChanged();
	m_SizeChangedEvent.Notify();
	m_InputEventEvent.Notify(dummy);
}

// A widget that made itself the window's content (not owned) is often a member of the dialog that
// derives from the window: it goes first, and the window must not reach it afterwards.
void CWindowBase::OnContentWidgetDeleting()
{
	m_ContentWidget.Detach();
}

// Only a CWidgetRoot has a deleting event; any other content widget is not watched.
void CWindowBase::WatchContentWidget(bool watch)
{
	CWidgetRoot* content = dynamic_cast<CWidgetRoot*>(m_ContentWidget.Get());
	if (content == nullptr)
		return;
	if (watch)
		content->GetDeletingEvent().AddListener(&m_ContentDeletingCommand);
	else
		content->GetDeletingEvent().RemoveListener(&m_ContentDeletingCommand);
}

// Both are cleared together, so DefaultProc does nothing from then on.
void CWindowBase::ForgetWindow()
{
	m_Window = nullptr;
	m_WindowSuperclass = nullptr;
}

} // namespace GUI
} // namespace Pellix
