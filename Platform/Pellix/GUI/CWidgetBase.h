// The Cocoa side of every native widget: the NSView as native handle, the AppKit class its run-time
// class derives from, timers and calls on the GUI thread, the tracking area that reports the pointer,
// the frame-change observer, and the NSView methods every widget view class gets. Each method finds
// the widget of its view, wraps the call in a native event and hands it to a virtual operation here;
// the base operations give the call back to the AppKit superclass, so a view behaves as a plain
// AppKit view for whatever a subclass does not take over.
//
// A view keeps raw pointers to its widget in instance variables. Every path on which the widget lets
// go of its view (Destroy, the view's dealloc, the widget's destructor) clears all of them through
// ClearViewLinks, so that a view outliving its widget reaches nothing: a class that adds a variable of
// its own registers it with AddViewLink in its constructor.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/CWidgetRoot.h"
#include "Platform/Pellix/GUI/COSXThreadInvoker.h"
#include "Platform/Pellix/GUI/COSXTimerProvider.h"
#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"

#include <vector>

namespace Pellix
{
namespace GUI
{

class CWidgetBase : public CWidgetRoot
{
public:
	CWidgetBase();
	// Detaches a view still attached (clearing its links first, so its later dealloc finds no
	// widget) and removes it from its superview; notifies nothing.
	~CWidgetBase() override;

	// The framework widget behind a view (its link, else the adapter of an adopted view); null for
	// none.
	static CWidgetBase* FromView(id view);

	// IObject, IWidgetBase, IWidget, ISystemObject
	bool HasFocus() const override { return m_HasFocus; }
	// Limited to [0, 1], then given to the view's alpha and to the record.
	void SetOpacity(float opacity) override;
	void Invalidate() override;
	void InvalidateRect(const Core::C2DRectangle& rect) override;
	void AdjustParentSize(const Core::C2DPoint&) override {}
	// The view's answer to canBecomeKeyView; false without a view.
	bool IsTabStop() const override;
	// What the view answers to canBecomeKeyView.
	void SetTabStop(bool tabStop) override { m_TabStop = tabStop; }
	// Every invalidation then also queues one displayIfNeeded on the widget's thread, at most one at a
	// time.
	void SetAsyncRefresh(bool async) override { m_AsyncRefresh = async; }
	void Destroy() override;
	System::ITimerProvider* GetTimerProvider() override { return &m_TimerProvider; }
	System::IThreadInvoker* GetThreadInvoker() override { return &m_ThreadInvoker; }
	// The superclass's implementation of the event's method, with its arguments; nothing without a
	// view.
	void DefaultProc(INativeEvent& event) override;

	// Makes the view class: allocates it under the superclass and adds the widget view methods;
	// returned unregistered.
	virtual Class InstallViewMethods(Class superclass, const char* fullName);
	// The frame-change observer and the tracking area of the view; nothing without a view.
	virtual void InstallObservers();
	virtual void RemoveObservers();
	// The view is being deallocated.
	virtual void OnNativeDealloc(Private::COSXNativeEvent& event);
	// A mouse, key, modifier or wheel message of the view.
	virtual void OnNativeEvent(Private::COSXNativeNSEvent& event);
	// The pointer moved over, entered or left the view.
	virtual void OnMouseTracking(Private::COSXNativeNSEvent& event);
	// Untargets the thread invoker and cancels its pending calls.
	virtual void DetachThread(INativeEvent& event);
	virtual void OnSizeChanged() {}
	virtual void OnHitTest(Private::COSXNativeHitTestEvent& event);
	virtual void OnAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event);
	virtual void OnBecomeFirstResponder(Private::COSXNativeBoolReturnEvent& event);
	virtual void OnResignFirstResponder(Private::COSXNativeBoolReturnEvent& event);
	virtual void OnSetEnabled(Private::COSXNativeBoolEvent&) {}

	// The module's view class for the superclass (base name + "_" + the superclass's name), built and
	// registered the first time; the superclass is recorded as the view's.
	Class GetViewClass(Class superclass, const char* baseName);
	// Nil untargets.
	void SetThreadInvokerTarget(id thread);
	// Keeps the subviews of an unflipped view at their distance from its top when its height changes,
	// then reports the new size.
	void OnFrameChanged();
	// The tracker's handling of the pointer: moves, entering, leaving and cursor updates.
	void OnTrackingEvent(Private::COSXNativeNSEvent& event);
	// A copy of the event to every input-event listener that is not running already.
	void NotifyNativeEventListeners(Private::COSXNativeNSEvent& event);

protected:
	// The view's own link variables (besides "m_GUIWidgetBaseMember") to clear whenever the view is let
	// go of; the name must stay valid for the widget's life (a literal).
	void AddViewLink(const char* ivarName);
	// Clears every link variable of the view.
	void ClearViewLinks(id view);
	id GetView() const { return static_cast<id>(m_View); }
	Class GetViewSuperclass() const { return m_ViewSuperclass; }
	// Sets the view and its superclass record (an adopted view's previous class).
	void AttachView(id view, Class superclass);
	// Forgets the view: its handle, superclass record, origin flag and focus; links stay as they are.
	void ForgetView();
	bool m_TabStop = false;
	// The size the last frame change saw.
	Core::C2DPoint m_LastSize;

private:
	friend struct SWidgetBaseMethods;

	void Refresh();
	void QueueRefresh();

	Class m_ViewSuperclass = nullptr;
	COSXTimerProvider m_TimerProvider;
	COSXThreadInvoker m_ThreadInvoker;
	id m_TrackingArea = nullptr;
	id m_Tracker = nullptr;
	bool m_HasFocus = false;
	bool m_ObserversInstalled = false;
	bool m_KeepOriginOnResize = false;
	bool m_RefreshPending = false;
	bool m_AsyncRefresh = false;
	Core::TCommand<CWidgetBase> m_RefreshCommand;
	std::vector<const char*> m_ViewLinks;
};

} // namespace GUI
} // namespace Pellix
