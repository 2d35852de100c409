// The application: its event queue, the delivery of events to windows (keys to the key window, after
// its views were offered them as key equivalents), actions sent along the responder chain, and modal
// sessions. A session never waits for a user: it runs what its script does and what the queue holds,
// and once nothing is left it ends with its default answer (the stand-in records it).
#include "StandIn/AppKit/AppKitState.h"

#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/Foundation/Testing.h"

#include <cstdio>

id NSApp = nullptr;

namespace StandIn
{
namespace AppKit
{

namespace
{
// A queue whose calls keep queueing more is cut off here instead of hanging the caller.
constexpr int kMaxIdleRounds = 100000;

id s_Shared = nullptr;

bool IsStopped(size_t depth)
{
	const std::vector<SModalSession>& sessions = App().m_Sessions;
	return depth > 0 && sessions.size() >= depth && sessions[depth - 1].m_Stopped;
}

// While a session runs, only its window and the window's children take events.
bool IsAllowed(id event)
{
	const std::vector<SModalSession>& sessions = App().m_Sessions;
	if (sessions.empty())
		return true;
	id modal = sessions.back().m_Window;
	const CEventState& fields = EventState(event);
	id target = fields.m_Window;
	if (fields.m_Type == NSKeyDown || fields.m_Type == NSKeyUp || fields.m_Type == NSFlagsChanged)
		target = App().m_KeyWindow;
	for (id window = target; window != nullptr; window = WindowState(window).m_ParentWindow)
	{
		if (window == modal)
			return true;
	}
	return false;
}

void StopInnermost(NSInteger code)
{
	std::vector<SModalSession>& sessions = App().m_Sessions;
	if (sessions.empty())
		return;
	sessions.back().m_Stopped = true;
	sessions.back().m_Code = code;
}

// ---- methods

id SharedApplication(id, SEL cmd)
{
	CheckGUIThread(cmd);
	NSApplicationLoad();
	return NSApp;
}

void SendEvent(id, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	if (!IsKindOf(event, Classes().m_Event))
		return;
	Foundation::CAutoreleasePoolScope pool;
	CFRetain(event);
	const CEventState& fields = EventState(event);
	const SSelectors& s = Sel();
	if (fields.m_Type == NSKeyDown || fields.m_Type == NSKeyUp || fields.m_Type == NSFlagsChanged)
	{
		id key = App().m_KeyWindow;
		if (key != nullptr)
		{
			CFRetain(key);
			if (fields.m_Type != NSKeyDown || msg<BOOL>(key, s.performKeyEquivalent, event) == NO)
				msg<void>(key, s.sendEvent, event);
			CFRelease(key);
		}
	}
	else if (id window = fields.m_Window)
	{
		if (!WindowState(window).m_Closed)
			msg<void>(window, s.sendEvent, event);
	}
	CFRelease(event);
}

void PostEvent(id, SEL cmd, id event, BOOL atStart)
{
	CheckGUIThread(cmd);
	if (!IsKindOf(event, Classes().m_Event))
		return;
	CFRetain(event);
	if (atStart != NO)
		App().m_Events.push_front(event);
	else
		App().m_Events.push_back(event);
}

BOOL Responds(id object, SEL action)
{
	return msg<BOOL>(object, Sel().respondsToSelector, action);
}

// Without a target the action goes to the first object along the key window's responder chain that
// answers it, then to the application.
BOOL SendAction(id self, SEL cmd, SEL action, id target, id sender)
{
	CheckGUIThread(cmd);
	if (action == nullptr)
		return NO;
	if (target != nullptr)
	{
		if (Responds(target, action) == NO)
			return NO;
		msg<void>(target, action, sender);
		return YES;
	}
	if (id key = App().m_KeyWindow)
	{
		for (id responder = msg<id>(key, sel_registerName("firstResponder")); responder != nullptr;
		     responder = msg<id>(responder, Sel().nextResponder))
		{
			if (Responds(responder, action) != NO)
			{
				msg<void>(responder, action, sender);
				return YES;
			}
		}
	}
	if (Responds(self, action) != NO)
	{
		msg<void>(self, action, sender);
		return YES;
	}
	return NO;
}

NSInteger RunModalForWindow(id, SEL cmd, id window)
{
	CheckGUIThread(cmd);
	if (!IsWindow(window))
		return NSModalResponseAbort;
	CFRetain(window);
	msg<void>(window, Sel().makeKeyAndOrderFront, static_cast<id>(nullptr));
	std::function<void(id)> script;
	SApplication& app = App();
	if (!app.m_ModalScripts.empty())
	{
		script = std::move(app.m_ModalScripts.front());
		app.m_ModalScripts.pop_front();
	}
	else
		script = app.m_ModalHook;
	bool byDefault = false;
	const NSInteger code = RunSession(window, script, NSModalResponseAbort, byDefault);
	App().m_ModalLog.Add(SModalRecord{StringText(msg<id>(window, sel_registerName("title"))), code, byDefault});
	CFRelease(window);
	return code;
}

void StopModal(id, SEL cmd)
{
	CheckGUIThread(cmd);
	StopInnermost(NSModalResponseStop);
}

void StopModalWithCode(id, SEL cmd, NSInteger code)
{
	CheckGUIThread(cmd);
	StopInnermost(code);
}

void AbortModal(id, SEL cmd)
{
	CheckGUIThread(cmd);
	StopInnermost(NSModalResponseAbort);
}

id ModalWindow(id, SEL cmd)
{
	CheckGUIThread(cmd);
	const std::vector<SModalSession>& sessions = App().m_Sessions;
	return sessions.empty() ? nullptr : sessions.back().m_Window;
}

id KeyWindow(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return App().m_KeyWindow;
}

id Windows(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return NewAutoreleasedArray(App().m_Windows);
}
} // namespace

SApplication& App()
{
	// Never destroyed: windows may go in exit-time destructors of any module.
	static SApplication* s_App = new SApplication();
	return *s_App;
}

NSInteger RunSession(id window, const std::function<void(id)>& script, NSInteger defaultCode, bool& endedByDefault)
{
	SApplication& app = App();
	app.m_Sessions.push_back(SModalSession{window, false, 0});
	const size_t depth = app.m_Sessions.size();
	if (script)
		script(window);
	if (!IsStopped(depth))
		RunUntilIdle();
	// Sessions end innermost first: a session started inside this one has ended already.
	const SModalSession session = app.m_Sessions[depth - 1];
	app.m_Sessions.resize(depth - 1);
	endedByDefault = !session.m_Stopped;
	return session.m_Stopped ? session.m_Code : defaultCode;
}

void RunUntilIdle()
{
	SApplication& app = App();
	const size_t depth = app.m_Sessions.size();
	const CFRunLoopMode mode = depth == 0 ? kCFRunLoopDefaultMode : kCFRunLoopModalPanelMode;
	for (int round = 0; round < kMaxIdleRounds; ++round)
	{
		bool busy = false;
		while (!app.m_Events.empty())
		{
			if (IsStopped(depth))
				return;
			id event = app.m_Events.front();
			app.m_Events.pop_front();
			if (IsAllowed(event))
				msg<void>(NSApp, Sel().sendEvent, event);
			CFRelease(event);
			busy = true;
		}
		if (IsStopped(depth))
			return;
		if (CFRunLoopRunInMode(mode, 0.0, true) == kCFRunLoopRunHandledSource)
			busy = true;
		if (!app.m_Events.empty() || Foundation::Testing::GetPendingPerformCount(CFRunLoopGetCurrent()) > 0)
			busy = true;
		if (!busy)
			return;
	}
	std::fprintf(stderr, "RunUntilIdle: the queue is still busy after %d rounds; left as it is\n", kMaxIdleRounds);
}

void InstallApplication(Class application)
{
	s_Shared = class_createInstance(application, 0);
	AddClassMethod(application, "sharedApplication", reinterpret_cast<IMP>(&SharedApplication), "@@:");
	AddMethod(application, "sendEvent:", reinterpret_cast<IMP>(&SendEvent), "v@:@");
	AddMethod(application, "postEvent:atStart:", reinterpret_cast<IMP>(&PostEvent), "v@:@c");
	AddMethod(application, "sendAction:to:from:", reinterpret_cast<IMP>(&SendAction), "c@::@@");
	AddMethod(application, "runModalForWindow:", reinterpret_cast<IMP>(&RunModalForWindow), "q@:@");
	AddMethod(application, "stopModal", reinterpret_cast<IMP>(&StopModal), "v@:");
	AddMethod(application, "stopModalWithCode:", reinterpret_cast<IMP>(&StopModalWithCode), "v@:q");
	AddMethod(application, "abortModal", reinterpret_cast<IMP>(&AbortModal), "v@:");
	AddMethod(application, "modalWindow", reinterpret_cast<IMP>(&ModalWindow), "@@:");
	AddMethod(application, "keyWindow", reinterpret_cast<IMP>(&KeyWindow), "@@:");
	AddMethod(application, "mainWindow", reinterpret_cast<IMP>(&KeyWindow), "@@:");
	AddMethod(application, "windows", reinterpret_cast<IMP>(&Windows), "@@:");
}

id SharedApplicationInstance()
{
	return s_Shared;
}

} // namespace AppKit
} // namespace StandIn

BOOL NSApplicationLoad()
{
	StandIn::AppKit::EnsureAppKitClasses();
	static const bool s_Loaded = (NSApp = StandIn::AppKit::SharedApplicationInstance(), true);
	(void)s_Loaded;
	return YES;
}
