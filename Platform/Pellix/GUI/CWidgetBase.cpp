/*
 * Builds the Cocoa side of framework widgets. Widget view classes are made at run time as
 * subclasses of an AppKit class. Each added method finds the widget through FromView, wraps the
 * call in a native event and hands it to a virtual operation. The base operation calls the
 * recorded superclass through DefaultProc. Pointer tracking goes through a separate tracker
 * object: the tracking area reports to the tracker, and the tracker forwards to OnTrackingEvent
 * through its own back-pointer. Teardown (Destroy, the view's dealloc, the destructor) notifies,
 * untargets the thread invoker, removes observers, clears the view's link variables and then
 * forgets the view, so later messages to the view find no widget.
 */
#include "Platform/Pellix/GUI/CWidgetBase.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/GUI/ICursor.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/GUI/Private/CEvent.h"
#include "Platform/Pellix/GUI/COSXPlatformServices.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Private::COSXNativeBoolEvent;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeHitTestEvent;
using Private::COSXNativeNSEvent;

namespace
{
// The first variable holds the widget pointer in every widget view and is cleared by
// ClearViewLinks; the second is the tracker's pointer back to its widget; the third names the
// method the frame-change notification calls.
const char* const kWidgetIvar = "m_GUIWidgetBaseMember";
const char* const kTrackerIvar = "m_GUIWidgetBaseDataMember";
const char* const kFrameChanged = "CWidgetBase_OnFrameChanged:";
// Mouse entered and exited, mouse moved, active in the active application, in the visible
// rectangle, enabled during a drag.
const NSUInteger kTrackingOptions = 0x643;

// Each selector is registered once, when Sel() first builds its function-local static.
struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL superview = sel_registerName("superview");
	SEL subviews = sel_registerName("subviews");
	SEL count = sel_registerName("count");
	SEL objectAtIndex = sel_registerName("objectAtIndex:");
	SEL frame = sel_registerName("frame");
	SEL bounds = sel_registerName("bounds");
	SEL setFrameOrigin = sel_registerName("setFrameOrigin:");
	SEL isFlipped = sel_registerName("isFlipped");
	SEL isHidden = sel_registerName("isHidden");
	SEL hitTest = sel_registerName("hitTest:");
	SEL type = sel_registerName("type");
	SEL locationInWindow = sel_registerName("locationInWindow");
	SEL canBecomeKeyView = sel_registerName("canBecomeKeyView");
	SEL setAlphaValue = sel_registerName("setAlphaValue:");
	SEL displayIfNeeded = sel_registerName("displayIfNeeded");
	SEL defaultCenter = sel_registerName("defaultCenter");
	SEL addObserver = sel_registerName("addObserver:selector:name:object:");
	SEL removeObserver = sel_registerName("removeObserver:name:object:");
	SEL frameChanged = sel_registerName(kFrameChanged);
	SEL setPostsFrameChanged = sel_registerName("setPostsFrameChangedNotifications:");
	SEL initTrackingArea = sel_registerName("initWithRect:options:owner:userInfo:");
	SEL addTrackingArea = sel_registerName("addTrackingArea:");
	SEL removeTrackingArea = sel_registerName("removeTrackingArea:");
	SEL currentThread = sel_registerName("currentThread");
	SEL currentRunLoop = sel_registerName("currentRunLoop");
	SEL getCFRunLoop = sel_registerName("getCFRunLoop");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// Declared ahead because TrackerClass hands it over before SWidgetBaseMethods, whose methods it
// adds, is defined.
void BuildTracker(Class cls);

Class TrackerClass()
{
	// The tracker class is looked up by name and built with BuildTracker only when it does not
	// exist yet.
	return OSXGUIUtils::FindOrBuildClass("CWidgetBase_ObjCAreaTrackerClass", nullptr, false, &BuildTracker);
}

} // namespace

// The methods of the view classes and of the tracker.
struct SWidgetBaseMethods
{
	// Shared by the mouse, key, modifier and wheel messages of widget views. When the view has no
	// widget, or the event argument yields no event, the message is ignored.
	static void NSEventMethod(id self, SEL cmd, id argument)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		if (widget == nullptr)
			return;
		COSXNativeNSEvent event(self, cmd, argument);
		if (event.GetEvent() == nullptr)
			return;
		widget->OnNativeEvent(event);
		// A handler may have destroyed the widget (a dialog closing on a key).
		if (CWidgetBase::FromView(self) == widget)
			widget->NotifyNativeEventListeners(event);
	}

	// Without a widget, the class above the one using this implementation answers, so a view that
	// lost its widget keeps its ordinary hit testing.
	static id OnHitTestMethod(id self, SEL cmd, NSPoint point)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		COSXNativeHitTestEvent event(self, cmd, point);
		if (widget != nullptr)
			widget->OnHitTest(event);
		else
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &OnHitTestMethod));
		return event.GetResult();
	}

	// A view whose widget has gone refuses to become first responder.
	static BOOL AcceptsFirstResponder(id self, SEL cmd)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		if (widget == nullptr)
			return NO;
		COSXNativeBoolReturnEvent event(self, cmd);
		widget->OnAcceptsFirstResponder(event);
		return event.GetAnswer();
	}

	static BOOL BecomeFirstResponder(id self, SEL cmd) { return ChangeFocus(self, cmd, true); }

	static BOOL ResignFirstResponder(id self, SEL cmd) { return ChangeFocus(self, cmd, false); }

	// Shared by becoming and resigning first responder. Without a widget it answers YES so
	// AppKit's focus change goes through. m_HasFocus changes and m_FocusChangedEvent fires only
	// when three things hold: the handler agreed, the state really flips, and the widget still
	// owns the view after the handler ran. For example, resigning while m_HasFocus is already
	// false notifies nothing.
	static BOOL ChangeFocus(id self, SEL cmd, bool gain)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		if (widget == nullptr)
			return YES;
		COSXNativeBoolReturnEvent event(self, cmd);
		if (gain)
			widget->OnBecomeFirstResponder(event);
		else
			widget->OnResignFirstResponder(event);
		if (event.GetAnswer() != NO && widget->m_HasFocus != gain && CWidgetBase::FromView(self) == widget)
		{
			widget->m_HasFocus = gain;
			widget->m_FocusChangedEvent.Notify();
		}
		return event.GetAnswer();
	}

	// Parsed as (no widget || m_TabStop) ? YES : NO, so a view without a widget can always become
	// a key view.
	static BOOL CanBecomeKeyView(id self, SEL)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		return widget == nullptr || widget->m_TabStop ? YES : NO;
	}

	// With a widget, the base OnNativeDealloc runs the superclass's dealloc through DefaultProc;
	// without one, it is called here directly.
	static void OnDeallocMethod(id self, SEL cmd)
	{
		COSXNativeEvent event(self, cmd);
		if (CWidgetBase* widget = CWidgetBase::FromView(self))
			widget->OnNativeDealloc(event);
		else
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &OnDeallocMethod));
	}

	// Called through the NSViewFrameDidChangeNotification observer that InstallObservers
	// registers.
	static void OnFrameChangedMethod(id self, SEL, id)
	{
		if (CWidgetBase* widget = CWidgetBase::FromView(self))
			widget->OnFrameChanged();
	}

	// Handles both viewDidHide and viewDidUnhide: the state is read back from isHidden instead of
	// from the selector. With a widget, the superclass's implementation is not called here.
	static void OnShowHideMethod(id self, SEL cmd)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		if (widget == nullptr)
		{
			COSXNativeEvent event(self, cmd);
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &OnShowHideMethod));
			return;
		}
		widget->UpdateVisibleFromView(msg<BOOL>(self, Sel().isHidden) == NO);
	}

	// The superclass applies the state first through DefaultProc, then OnSetEnabled runs. The
	// widget's enabled record is updated only if the handler left the widget owning the view.
	static void OnSetEnabledMethod(id self, SEL cmd, bool enabled)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		COSXNativeBoolEvent event(self, cmd, enabled ? YES : NO);
		if (widget == nullptr)
		{
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &OnSetEnabledMethod));
			return;
		}
		widget->DefaultProc(event);
		widget->OnSetEnabled(event);
		if (CWidgetBase::FromView(self) == widget)
			widget->UpdateEnabledFromView(enabled);
	}

	// The argument is not consulted: the flag only ever turns on.
	static void SetShouldNotMoveWhileResize(id self, SEL, BOOL)
	{
		if (CWidgetBase* widget = CWidgetBase::FromView(self))
			widget->m_KeepOriginOnResize = true;
	}

	// Answers YES for a view without a widget, otherwise the flag that SetShouldNotMoveWhileResize
	// turned on.
	static BOOL ShouldNotMoveWhileResize(id self, SEL)
	{
		CWidgetBase* widget = CWidgetBase::FromView(self);
		return widget == nullptr || widget->m_KeepOriginOnResize ? YES : NO;
	}

	// The widget comes from the tracker's own variable, which the widget's destructor clears, so a
	// tracker outliving its widget drops the message. The event is rebuilt with the widget's view
	// as receiver, so handlers never see the tracker.
	static void OnTrackerMethod(id self, SEL cmd, id argument)
	{
		CWidgetBase* widget = static_cast<CWidgetBase*>(OSXGUIUtils::GetPointerIvar(self, kTrackerIvar));
		if (widget == nullptr)
			return;
		COSXNativeNSEvent event(widget->GetView(), cmd, argument);
		widget->OnTrackingEvent(event);
	}
};

namespace
{
// The tracker only answers pointer messages and carries the back-pointer variable read by
// OnTrackerMethod.
void BuildTracker(Class cls)
{
	for (const char* name : {"mouseMoved:", "mouseEntered:", "mouseExited:", "cursorUpdate:"})
		OSXGUIUtils::AddEventMethod(cls, sel_registerName(name),
		                            reinterpret_cast<IMP>(&SWidgetBaseMethods::OnTrackerMethod));
	OSXGUIUtils::AddPointerIvar(cls, kTrackerIvar, "^{CWidgetBase=^^?}");
}
} // namespace

// The comma expression loads the application before the current run loop is fetched, so the timer
// provider is bound to the constructing thread's run loop.
CWidgetBase::CWidgetBase()
    : m_TimerProvider((EnsureApplicationLoaded(), OSXGUIUtils::GetCurrentRunLoop())),
      m_RefreshCommand(this, &CWidgetBase::Refresh)
{
	// Each widget gets its own tracker instance, made without init. The destructor releases it
	// with CFRelease after clearing its back-pointer.
	m_Tracker = class_createInstance(TrackerClass(), 0);
	OSXGUIUtils::SetPointerIvar(m_Tracker, kTrackerIvar, this);
}

// The links are cleared and m_View is nulled before RemoveView: if removal deallocates the view,
// its dealloc then finds no widget and goes straight to the superclass.
CWidgetBase::~CWidgetBase()
{
	if (id view = GetView())
	{
		ClearViewLinks(view);
		RemoveObservers();
		m_View = nullptr;
		m_ViewSuperclass = nullptr;
		OSXGUIUtils::RemoveView(view);
	}
	CFRelease(m_TrackingArea);
	m_TrackingArea = nullptr;
	// The tracker may outlive the widget in a tracking area somebody else holds: it forgets it first.
	OSXGUIUtils::SetPointerIvar(m_Tracker, kTrackerIvar, nullptr);
	CFRelease(m_Tracker);
}

// GetWidgetObject may return any IWidget; the dynamic_cast keeps only framework widgets.
CWidgetBase* CWidgetBase::FromView(id view)
{
	IWidget* widget = OSXGUIUtils::GetWidgetObject(view);
	return widget != nullptr ? dynamic_cast<CWidgetBase*>(widget) : nullptr;
}

// Clamped first, so the view's alpha and the stored opacity agree.
void CWidgetBase::SetOpacity(float opacity)
{
	opacity = ClampOpacity(opacity);
	msg<void>(static_cast<id>(OSXGUIUtils::CastToView(m_View)), Sel().setAlphaValue,
	          static_cast<double>(opacity));
	CWidgetRoot::SetOpacity(opacity);
}

// Marks the whole view for display; with async refresh on, a displayIfNeeded is also queued.
void CWidgetBase::Invalidate()
{
	OSXGUIUtils::InvalidateView(m_View);
	QueueRefresh();
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rect)
{
	OSXGUIUtils::InvalidateViewRect(m_View, rect);
	QueueRefresh();
}

// Asks the view rather than m_TabStop, so a view class that overrides canBecomeKeyView is
// honoured.
bool CWidgetBase::IsTabStop() const
{
	id view = static_cast<id>(OSXGUIUtils::CastToView(m_View));
	return view != nullptr && msg<BOOL>(view, Sel().canBecomeKeyView) != NO;
}

void CWidgetBase::Destroy()
{
	id view = GetView();
	if (view == nullptr)
		return;
	// The superview usually holds the only reference: the view's dealloc then detaches the widget.
	OSXGUIUtils::RemoveView(view);
	// OnNativeDealloc ends with ForgetView, so a null m_View here means the view's dealloc has
	// already done the teardown.
	if (m_View == nullptr)
		return;
	// Something else keeps the view alive: it is detached here and stays harmless.
	m_DestroyEvent.Notify();
	// No native call is in progress, so DetachThread gets an empty event; the CWindow override
	// passes it on to OnDestroy.
	Private::CDummyNativeEvent empty;
	DetachThread(empty);
	ClearViewLinks(view);
	RemoveObservers();
	ForgetView();
}

// Both must be set: ForgetView clears both, so a widget that let its view go never forwards to a
// class it no longer owns.
void CWidgetBase::DefaultProc(INativeEvent& event)
{
	if (m_View != nullptr && m_ViewSuperclass != nullptr)
		event.CallSuper(m_ViewSuperclass);
}

// A null from AllocateClass is returned as is. Otherwise every added method goes through
// SWidgetBaseMethods and reaches the widget through FromView.
Class CWidgetBase::InstallViewMethods(Class superclass, const char* fullName)
{
	const Class cls = OSXGUIUtils::AllocateClass(fullName, class_getName(superclass));
	if (cls == nullptr)
		return nullptr;
	const auto event = [cls](const char* name)
	{
		OSXGUIUtils::AddEventMethod(cls, sel_registerName(name),
		                            reinterpret_cast<IMP>(&SWidgetBaseMethods::NSEventMethod));
	};
	for (const char* name :
	     {"mouseDown:", "mouseDragged:", "mouseUp:", "rightMouseDown:", "rightMouseDragged:", "rightMouseUp:",
	      "otherMouseDown:", "otherMouseDragged:", "otherMouseUp:"})
		event(name);
	OSXGUIUtils::AddPointMethod(cls, sel_registerName("hitTest:"),
	                            reinterpret_cast<IMP>(&SWidgetBaseMethods::OnHitTestMethod));
	OSXGUIUtils::AddMethod(cls, sel_registerName("acceptsFirstResponder"),
	                       reinterpret_cast<IMP>(&SWidgetBaseMethods::AcceptsFirstResponder));
	OSXGUIUtils::AddMethod(cls, sel_registerName("becomeFirstResponder"),
	                       reinterpret_cast<IMP>(&SWidgetBaseMethods::BecomeFirstResponder));
	OSXGUIUtils::AddMethod(cls, sel_registerName("resignFirstResponder"),
	                       reinterpret_cast<IMP>(&SWidgetBaseMethods::ResignFirstResponder));
	OSXGUIUtils::AddMethod(cls, sel_registerName("canBecomeKeyView"),
	                       reinterpret_cast<IMP>(&SWidgetBaseMethods::CanBecomeKeyView));
	for (const char* name : {"keyDown:", "keyUp:", "flagsChanged:", "scrollWheel:"})
		event(name);
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("dealloc"),
	                           reinterpret_cast<IMP>(&SWidgetBaseMethods::OnDeallocMethod));
	OSXGUIUtils::AddEventMethod(cls, Sel().frameChanged,
	                            reinterpret_cast<IMP>(&SWidgetBaseMethods::OnFrameChangedMethod));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("viewDidHide"),
	                           reinterpret_cast<IMP>(&SWidgetBaseMethods::OnShowHideMethod));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("viewDidUnhide"),
	                           reinterpret_cast<IMP>(&SWidgetBaseMethods::OnShowHideMethod));
	OSXGUIUtils::AddBooleanSetterMethod(cls, sel_registerName("setEnabled:"),
	                                    reinterpret_cast<IMP>(&SWidgetBaseMethods::OnSetEnabledMethod));
	OSXGUIUtils::AddBoolSetterMethod(cls, sel_registerName("nrvExtSetShouldNotMoveWhileResize:"),
	                                 reinterpret_cast<IMP>(&SWidgetBaseMethods::SetShouldNotMoveWhileResize));
	OSXGUIUtils::AddMethod(cls, sel_registerName("nrvExtShouldNotMoveWhileResize"),
	                       reinterpret_cast<IMP>(&SWidgetBaseMethods::ShouldNotMoveWhileResize));
	return cls;
}

// The observer is registered before frame posting is turned on, so the first posted change is
// heard. The tracking area's owner is the tracker, not the view, so its messages go to
// OnTrackerMethod. The alloc/init gives an owned area that a later CFRelease balances.
void CWidgetBase::InstallObservers()
{
	id view = GetView();
	if (view == nullptr)
		return;
	// Installed twice, the view would hear of each frame change twice.
	if (m_ObserversInstalled)
		RemoveObservers();
	msg<void>(OSXGUIUtils::GetDefaultNotificationCenter(), Sel().addObserver, view, Sel().frameChanged,
	          NSViewFrameDidChangeNotification, view);
	msg<void>(view, Sel().setPostsFrameChanged, YES);
	CFRelease(m_TrackingArea);
	// The area follows the visible rectangle by its options: it is not updated when the view moves.
	m_TrackingArea =
	    msg<id>(msg<id>(objc_getClass("NSTrackingArea"), Sel().alloc), Sel().initTrackingArea,
	            msg<NSRect>(view, Sel().bounds), kTrackingOptions, m_Tracker, static_cast<id>(nullptr));
	msg<void>(view, Sel().addTrackingArea, m_TrackingArea);
	m_ObserversInstalled = true;
}

// The notification center and the view are only touched when observers were installed on an
// existing view. The area is released and the flag cleared in every case, so a second call finds
// nothing installed.
void CWidgetBase::RemoveObservers()
{
	id view = GetView();
	if (m_ObserversInstalled && view != nullptr)
	{
		msg<void>(OSXGUIUtils::GetDefaultNotificationCenter(), Sel().removeObserver, view,
		          NSViewFrameDidChangeNotification, view);
		msg<void>(view, Sel().removeTrackingArea, m_TrackingArea);
	}
	CFRelease(m_TrackingArea);
	m_TrackingArea = nullptr;
	m_ObserversInstalled = false;
}

// The order matters here. Listeners hear of the destruction first. Queued calls are cancelled so
// none reaches a dying view. Observers go while the view still answers. Links are cleared before
// the superclass's dealloc can message the view. ForgetView comes last because DefaultProc needs
// m_View and m_ViewSuperclass.
void CWidgetBase::OnNativeDealloc(COSXNativeEvent& event)
{
	id view = GetView();
	m_DestroyEvent.Notify();
	DetachThread(event);
	RemoveObservers();
	m_InputEventEvent.Notify(event);
	// The superclass's dealloc may still send the view messages (its subviews go with it).
	ClearViewLinks(view);
	DefaultProc(event);
	ForgetView();
}

void CWidgetBase::OnNativeEvent(COSXNativeNSEvent& event)
{
	DefaultProc(event);
}

void CWidgetBase::OnMouseTracking(COSXNativeNSEvent&) {}

// Clearing m_RefreshPending lets a later QueueRefresh queue again after the pending call was
// cancelled.
void CWidgetBase::DetachThread(INativeEvent&)
{
	m_ThreadInvoker.SetTargetThread(nullptr);
	m_ThreadInvoker.CancelAll();
	m_RefreshPending = false;
}

void CWidgetBase::OnHitTest(COSXNativeHitTestEvent& event)
{
	DefaultProc(event);
}

void CWidgetBase::OnAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
	DefaultProc(event);
}

void CWidgetBase::OnBecomeFirstResponder(COSXNativeBoolReturnEvent& event)
{
	DefaultProc(event);
}

void CWidgetBase::OnResignFirstResponder(COSXNativeBoolReturnEvent& event)
{
	DefaultProc(event);
}

// The superclass is recorded before the lookup, so DefaultProc forwards to it. The class is built
// through the virtual InstallViewMethods, so a subclass adds its own methods.
Class CWidgetBase::GetViewClass(Class superclass, const char* baseName)
{
	m_ViewSuperclass = superclass;
	return OSXGUIUtils::FindOrInstallClass(baseName, superclass,
	                                       [this](Class above, const char* name)
	                                       { return InstallViewMethods(above, name); });
}

void CWidgetBase::SetThreadInvokerTarget(id thread)
{
	m_ThreadInvoker.SetTargetThread(thread);
}

// Example: an unflipped view grows from 100 to 150 in height. oldTop is 99 and newTop is 149, so
// each subview's origin.y rises by 50 and keeps its distance from the top. Flipped views measure
// from the top and need no shift. OnSizeChanged and the listeners run on every call;
// m_SizeChangedEvent fires only when the size really differs.
void CWidgetBase::OnFrameChanged()
{
	Private::CDummyEvent dummy;
	const C2DPoint size = GetSize();
	const bool changed = !(size == m_LastSize);
	const int newTop = std::max(size.y - 1, 0);
	const int oldTop = std::max(m_LastSize.y - 1, 0);
	id view = static_cast<id>(OSXGUIUtils::CastToView(m_View));
	if (newTop != oldTop && view != nullptr && msg<BOOL>(view, Sel().isFlipped) == NO)
	{
		// The subviews array is fetched inside its own autorelease pool, which is drained after
		// the loop.
		StandIn::Foundation::CAutoreleasePool* pool = nullptr;
		OSXGUIUtils::CreateAutoreleasePool(pool);
		id subviews = msg<id>(view, Sel().subviews);
		const NSUInteger count = msg<NSUInteger>(subviews, Sel().count);
		for (NSUInteger i = 0; i < count; ++i)
		{
			id sub = msg<id>(subviews, Sel().objectAtIndex, i);
			const NSRect frame = msg<NSRect>(sub, Sel().frame);
			msg<void>(sub, Sel().setFrameOrigin,
			          NSMakePoint(frame.origin.x, frame.origin.y + static_cast<double>(newTop - oldTop)));
		}
		OSXGUIUtils::ReleaseAutoreleasePool(pool);
	}
	m_LastSize = size;
	OnSizeChanged();
	if (changed)
		m_SizeChangedEvent.Notify();
	m_InputEventEvent.Notify(dummy);
}

// For moves and entering, the outermost ancestor hit-tests the pointer. If another view is hit, a
// move while the pointer was over the widget clears m_MouseOver once and notifies; nothing else
// happens. Exits and cursor updates skip the hit test.
void CWidgetBase::OnTrackingEvent(COSXNativeNSEvent& event)
{
	id view = GetView();
	id ev = event.GetEvent();
	const NSEventType type = msg<NSEventType>(ev, Sel().type);
	if (view != nullptr && (type == NSMouseMoved || type == NSMouseEntered))
	{
		// The outermost ancestor takes the point in its superview's coordinates, which for a view
		// without one are the window's.
		id top = view;
		for (id up = msg<id>(top, Sel().superview); up != nullptr; up = msg<id>(up, Sel().superview))
			top = up;
		const id hit = msg<id>(top, Sel().hitTest, msg<NSPoint>(ev, Sel().locationInWindow));
		if (hit != view)
		{
			// The pointer is over a view in front (a child, or what a transparent part lets through).
			if (type == NSMouseMoved && IsMouseOver())
			{
				OnMouseTracking(event);
				if (m_MouseOver)
				{
					m_MouseOver = false;
					m_MouseOverChangedEvent.Notify();
				}
			}
			return;
		}
	}
	if (ev == nullptr)
		return;
	OnMouseTracking(event);
	// After the move is handled: a widget whose cursor depends on what lies under the pointer (a
	// light-widget host) knows it only then.
	if (type == NSMouseMoved || type == NSMouseEntered)
	{
		// The cursor is set only after OnMouseTracking. Without a native cursor, the one made by
		// CreateCursor(0) is set and then released.
		ICursor* cursor = GetCursor();
		if (cursor != nullptr && cursor->GetNativeCursor() != nullptr)
			OSXGUIUtils::SetCursor(cursor->GetNativeCursor());
		else
		{
			id arrow = OSXGUIUtils::CreateCursor(0);
			OSXGUIUtils::SetCursor(arrow);
			CFRelease(arrow);
		}
	}
	m_InputEventEvent.Notify(event);
}

// Listeners get a fresh event built from the same receiver, selector and event, not the object the
// view's handlers worked on.
void CWidgetBase::NotifyNativeEventListeners(COSXNativeNSEvent& event)
{
	COSXNativeNSEvent copy(event.GetReceiverObject(), event.GetSelectorValue(), event.GetEvent());
	m_InputEventEvent.Notify(copy);
}

// Duplicates are found by comparing pointers, not string contents; a null name is ignored.
void CWidgetBase::AddViewLink(const char* ivarName)
{
	if (ivarName != nullptr &&
	    std::find(m_ViewLinks.begin(), m_ViewLinks.end(), ivarName) == m_ViewLinks.end())
		m_ViewLinks.push_back(ivarName);
}

void CWidgetBase::ClearViewLinks(id view)
{
	if (view == nullptr)
		return;
	// The widget variable is cleared on every view, including views whose class registered no
	// links of its own.
	OSXGUIUtils::SetPointerIvar(view, kWidgetIvar, nullptr);
	for (const char* name : m_ViewLinks)
		OSXGUIUtils::SetPointerIvar(view, name, nullptr);
}

void CWidgetBase::AttachView(id view, Class superclass)
{
	m_View = view;
	m_ViewSuperclass = superclass;
}

// The links are left alone; every caller clears them with ClearViewLinks before forgetting.
void CWidgetBase::ForgetView()
{
	m_View = nullptr;
	m_ViewSuperclass = nullptr;
	m_KeepOriginOnResize = false;
	m_HasFocus = false;
}

// The flag is cleared before displaying, so an invalidation during the display can queue another
// refresh.
void CWidgetBase::Refresh()
{
	m_RefreshPending = false;
	msg<void>(static_cast<id>(OSXGUIUtils::CastToView(m_View)), Sel().displayIfNeeded);
}

// The flag takes InvokeAsync's result: a call that fails to queue leaves it false, so the next
// invalidation tries again. Two invalidations before the call runs queue only one.
void CWidgetBase::QueueRefresh()
{
	if (!m_RefreshPending && m_AsyncRefresh)
		m_RefreshPending = m_ThreadInvoker.InvokeAsync(&m_RefreshCommand, false);
}

} // namespace GUI
} // namespace Pellix
