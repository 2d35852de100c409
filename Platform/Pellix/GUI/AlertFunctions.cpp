// Alerts are recorded at once, on any thread, and shown as message boxes on the GUI thread: from another
// thread (a model loading on the message loop) the box is posted there without waiting. The record keeps
// only the latest alerts, so that a skin reloaded over and over costs no memory; it writes nothing: what
// the user sees is the box (and what a host prints of it).
#include "Pellix/GUI/AlertFunctions.h"

#include "Pellix/GUI/IWidget.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <deque>
#include <mutex>
#include <string>

namespace Pellix
{
namespace GUI
{

namespace
{
// Skins load on the GUI thread and models on the message-loop thread: both may alert at once.
std::mutex& GetRecordLock()
{
	static std::mutex lock;
	return lock;
}

std::deque<CRecordedAlert>& GetRecord()
{
	static std::deque<CRecordedAlert> record;
	return record;
}

void Record(EAlertKind kind, void* parent, const char* text, const char* title)
{
	std::lock_guard<std::mutex> guard(GetRecordLock());
	std::deque<CRecordedAlert>& record = GetRecord();
	if (record.size() >= kMaxRecordedAlerts)
		record.pop_front();
	record.push_back(CRecordedAlert{kind, parent, Core::CCharString(text), Core::CCharString(title)});
}

// The box of an alert made on another thread, waiting for the GUI thread.
struct SPostedAlert
{
	std::string m_Text;
	std::string m_Title;
	int m_Style;
};

void ShowPosted(CFRunLoopTimerRef, void* info)
{
	const SPostedAlert* alert = static_cast<const SPostedAlert*>(info);
	OSXGUIUtils::ShowMessageBox(nullptr, alert->m_Text.c_str(), alert->m_Title.c_str(), alert->m_Style);
}

void DeletePosted(const void* info)
{
	delete static_cast<const SPostedAlert*>(info);
}

int StyleOf(EAlertKind kind)
{
	return kind == kAlertError ? NSCriticalAlertStyle : kind == kAlertWarning ? NSWarningAlertStyle
	                                                                          : NSInformationalAlertStyle;
}

void Show(EAlertKind kind, void* parent, const char* text, const char* title)
{
	static const SEL s_IsMainThread = sel_registerName("isMainThread");
	Record(kind, parent, text, title);
	if (msg<BOOL>(objc_getClass("NSThread"), s_IsMainThread) != NO)
	{
		OSXGUIUtils::ShowMessageBox(parent, text, title, StyleOf(kind));
		return;
	}
	// A timer that fires once, in every common mode, is the run loop's way to hand the GUI thread a
	// call without an object of its own; the parent view belongs to the GUI thread and is not passed.
	CFRunLoopTimerContext context{0, new SPostedAlert{text != nullptr ? text : "", title != nullptr ? title : "",
	                                                  StyleOf(kind)},
	                              nullptr, &DeletePosted};
	CFRunLoopTimerRef timer =
	    CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent(), 0.0, 0, 0, &ShowPosted, &context);
	CFRunLoopAddTimer(CFRunLoopGetMain(), timer, kCFRunLoopCommonModes);
	CFRelease(timer);
}
} // namespace

void ShowErrorMessage(void* parent, const char* text, const char* title)
{
	Show(kAlertError, parent, text, title);
}

void ShowWarningMessage(void* parent, const char* text, const char* title)
{
	Show(kAlertWarning, parent, text, title);
}

void ShowInfoMessage(void* parent, const char* text, const char* title)
{
	Show(kAlertInfo, parent, text, title);
}

void* GetAlertParentHandle(IWidget* widget)
{
	return widget != nullptr ? widget->GetNativeHandle() : nullptr;
}

std::vector<CRecordedAlert> GetRecordedAlerts()
{
	std::lock_guard<std::mutex> guard(GetRecordLock());
	return std::vector<CRecordedAlert>(GetRecord().begin(), GetRecord().end());
}

void ClearRecordedAlerts()
{
	std::lock_guard<std::mutex> guard(GetRecordLock());
	GetRecord().clear();
}

} // namespace GUI
} // namespace Pellix
