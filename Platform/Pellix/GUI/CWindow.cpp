/*
 * Creates windows and panels: parents come from a light widget's host, a window's handle or an
 * object's native window, and both window kinds go through CreateNativeWindow with their own style
 * masks. RunModal sets m_Modal around an application modal loop, and OnWillClose uses that flag to
 * stop the loop. Escape destroys a window whose option has a non-zero low byte. A thread detach
 * tells the events target of the destruction before the base cancels pending calls.
 */
#include "Platform/Pellix/GUI/CWindow.h"

#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/Private/CEvent.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/Private/COSXInputEvent.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{

namespace
{
const NSUInteger kWindowStyle = NSTitledWindowMask | NSClosableWindowMask;
const NSUInteger kPanelStyle = NSTitledWindowMask | NSUtilityWindowMask;

struct SSelectors
{
	SEL standardWindowButton = sel_registerName("standardWindowButton:");
	SEL setHidden = sel_registerName("setHidden:");
	SEL setParentWindow = sel_registerName("setParentWindow:");
	SEL runModalForWindow = sel_registerName("runModalForWindow:");
	SEL stopModal = sel_registerName("stopModal");
	SEL type = sel_registerName("type");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}
} // namespace

CWindow::CWindow() : m_EventsHandler(*this), m_KeyboardTarget(*this) {}

// A light widget has no native view of its own, so the window is moved by the widget's absolute
// position and created on its host widget. Creation fails when there is no parent or no host.
bool CWindow::OnCreateInLightWidget(ILightWidget* parent)
{
	IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
	if (host == nullptr)
		return false;
	MoveBy(parent->GetAbsolutePosition());
	return OnCreate(host);
}

bool CWindow::OnCreateInWindow(IWindow* parent)
{
	return CreateInNativeWindow(parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr);
}

bool CWindow::OnCreate(IObject* parent)
{
	return CreateInNativeWindow(parent != nullptr ? static_cast<id>(parent->GetNativeWindow()) : nullptr);
}

bool CWindow::CreateWindow(id parent)
{
	return CreateNativeWindow(parent, objc_getClass("NSWindow"), "CWindow", kWindowStyle);
}

// After creation, the zoom and miniaturize buttons are hidden and the panel is given no parent
// window.
bool CWindow::CreatePanel(id parent)
{
	if (!CreateNativeWindow(parent, objc_getClass("NSPanel"), "CWindow", kPanelStyle))
		return false;
	id panel = GetWindow();
	msg<void>(msg<id>(panel, Sel().standardWindowButton, NSUInteger{NSWindowZoomButton}), Sel().setHidden,
	          YES);
	msg<void>(msg<id>(panel, Sel().standardWindowButton, NSUInteger{NSWindowMiniaturizeButton}),
	          Sel().setHidden, YES);
	msg<void>(panel, Sel().setParentWindow, static_cast<id>(nullptr));
	return true;
}

// m_Modal is true only while the loop runs; it is how OnWillClose knows to send stopModal.
void CWindow::RunModal()
{
	StandIn::Foundation::CAutoreleasePool* pool = nullptr;
	OSXGUIUtils::CreateAutoreleasePool(pool);
	if (id window = GetWindow())
	{
		m_Modal = true;
		// Closing releases the window; the loop still needs it until it returns.
		CFRetain(window);
		msg<NSInteger>(NSApp, Sel().runModalForWindow, window);
		m_Modal = false;
		CFRelease(window);
	}
	OSXGUIUtils::ReleaseAutoreleasePool(pool);
}

// A null class from the base is returned without the back-pointer variable being added.
Class CWindow::InstallWindowMethods(Class superclass, const char* fullName)
{
	const Class cls = CWindowBase::InstallWindowMethods(superclass, fullName);
	if (cls != nullptr)
		OSXGUIUtils::AddPointerIvar(cls, "m_GUIWindowBaseMember", "^{CWindowBase=^^?}");
	return cls;
}

// The events target hears of the destruction before the base untargets the invoker and cancels
// pending calls.
void CWindow::DetachThread(INativeEvent& event)
{
	GetEventsTarget()->OnDestroy(Private::CEvent(event));
	CWindowBase::DetachThread(event);
}

void CWindow::OnKeyDown(Private::COSXNativeNSEvent& event)
{
	id ev = event.GetEvent();
	// The option's low byte counts (the settings dialog sets 1).
	if (msg<NSEventType>(ev, Sel().type) == NSKeyDown && Private::TranslateKeyCode(ev) == kKeyEscape &&
	    (m_WindowOption & 0xFF) != 0)
		Destroy();
	else
		DefaultProc(event);
}

// Answers YES without asking the superclass.
void CWindow::OnCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent& event)
{
	event.SetAnswer(YES);
}

void CWindow::OnWillClose()
{
	if (m_Modal)
		msg<void>(NSApp, Sel().stopModal);
}

} // namespace GUI
} // namespace Pellix
