#include "Platform/Pellix/GUI/COSXThreadInvoker.h"

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/System/CCriticalSection.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/Foundation/NSThread.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace Pellix
{
namespace GUI
{

using Core::CAutoLock;

class COSXThreadInvoker::CCalls
{
public:
	struct SCall
	{
		uint64_t m_Sequence;
		Core::ICommand* m_Command;
		bool m_Owned;
	};

	~CCalls() { CFRelease(m_Target); }

	// Lock order: the execution lock, then the set lock; both recursive, so a command may cancel or
	// untarget its own invoker.
	System::CCriticalSection m_SetLock;
	System::CCriticalSection m_ExecutionLock;
	// In sequence order; guarded by the set lock, like the target.
	std::deque<SCall> m_Pending;
	uint64_t m_NextSequence = 1;
	id m_Target = nullptr;

	// Under the set lock.
	uint64_t Add(Core::ICommand* command, bool owned)
	{
		const uint64_t sequence = m_NextSequence++;
		m_Pending.push_back({sequence, command, owned});
		return sequence;
	}

	// Under the set lock: takes the call out of the pending ones; false when it is not pending.
	bool Take(uint64_t sequence, SCall& call)
	{
		const auto found = std::lower_bound(m_Pending.begin(), m_Pending.end(), sequence,
		                                    [](const SCall& pending, uint64_t s) { return pending.m_Sequence < s; });
		if (found == m_Pending.end() || found->m_Sequence != sequence)
			return false;
		call = *found;
		m_Pending.erase(found);
		return true;
	}

	// On the target thread.
	void Run(uint64_t sequence)
	{
		CAutoLock execution(m_ExecutionLock);
		SCall call;
		bool pending = false;
		{
			CAutoLock set(m_SetLock);
			pending = Take(sequence, call);
		}
		if (!pending)
			return;
		if (call.m_Command != nullptr)
			call.m_Command->Execute();
		if (call.m_Owned)
			delete call.m_Command;
	}

	// The call will never run.
	void Forget(uint64_t sequence)
	{
		CAutoLock execution(m_ExecutionLock);
		SCall call;
		bool pending = false;
		{
			CAutoLock set(m_SetLock);
			pending = Take(sequence, call);
		}
		if (pending && call.m_Owned)
			delete call.m_Command;
	}

	void CancelAll()
	{
		CAutoLock execution(m_ExecutionLock);
		std::deque<SCall> cancelled;
		{
			CAutoLock set(m_SetLock);
			cancelled.swap(m_Pending);
		}
		for (const SCall& call : cancelled)
		{
			if (call.m_Owned)
				delete call.m_Command;
		}
	}
};

namespace
{
// What a callback object carries: the calls of its invoker and the number of its call. Owned by the
// callback object.
struct SCallbackLink
{
	std::shared_ptr<COSXThreadInvoker::CCalls> m_Calls;
	uint64_t m_Sequence;
};

const char* const kCallbackIvar = "ObjCCallbackClass_callbackData";

Ivar CallbackIvar();

SCallbackLink* TakeLink(id self)
{
	SCallbackLink* link = reinterpret_cast<SCallbackLink*>(object_getIvar(self, CallbackIvar()));
	object_setIvar(self, CallbackIvar(), nullptr);
	return link;
}

// On the target thread, once per callback object.
void OnCallback(id self, SEL)
{
	if (SCallbackLink* link = TakeLink(self))
	{
		link->m_Calls->Run(link->m_Sequence);
		delete link;
	}
}

// A callback object dropped without its OnCallback (its thread ended first) forgets its call, so an
// owned command is deleted once and nothing stays pending for it.
void Dealloc(id self, SEL selector)
{
	if (SCallbackLink* link = TakeLink(self))
	{
		link->m_Calls->Forget(link->m_Sequence);
		delete link;
	}
	const objc_super super = {self, class_getSuperclass(object_getClass(self))};
	msgSuper<void>(&super, selector);
}

void Build(Class cls)
{
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("OnCallback"), reinterpret_cast<IMP>(&OnCallback));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("dealloc"), reinterpret_cast<IMP>(&Dealloc));
	OSXGUIUtils::AddPointerIvar(cls, kCallbackIvar, "^{SCallbackLink=^{CCalls}Q}");
}

Class CallbackClass()
{
	static const Class s_Class = OSXGUIUtils::FindOrBuildClass("COSXThreadInvoker_ObjCCallback", nullptr, false, &Build);
	return s_Class;
}

Ivar CallbackIvar()
{
	static const Ivar s_Ivar = class_getInstanceVariable(CallbackClass(), kCallbackIvar);
	return s_Ivar;
}

bool IsRunningThread(id thread)
{
	static const SEL s_IsFinished = sel_registerName("isFinished");
	return OSXGUIUtils::CastToClass(thread, objc_getClass("NSThread")) != nullptr && msg<BOOL>(thread, s_IsFinished) == NO;
}
} // namespace

COSXThreadInvoker::COSXThreadInvoker(id thread) : m_Calls(std::make_shared<CCalls>())
{
	SetTargetThread(thread);
}

COSXThreadInvoker::~COSXThreadInvoker()
{
	CancelAll();
	SetTargetThread(nullptr);
}

void COSXThreadInvoker::SetTargetThread(id thread)
{
	CFRetain(thread);
	id previous = nullptr;
	{
		CAutoLock set(m_Calls->m_SetLock);
		previous = m_Calls->m_Target;
		m_Calls->m_Target = thread;
	}
	CFRelease(previous);
}

bool COSXThreadInvoker::InvokeAndWait(Core::ICommand* command, bool owned)
{
	return HandOver(command, owned, true);
}

bool COSXThreadInvoker::InvokeAsync(Core::ICommand* command, bool owned)
{
	return HandOver(command, owned, false);
}

void COSXThreadInvoker::CancelAll()
{
	m_Calls->CancelAll();
}

bool COSXThreadInvoker::HandOver(Core::ICommand* command, bool owned, bool wait)
{
	static const SEL s_OnCallback = sel_registerName("OnCallback");
	id thread = nullptr;
	uint64_t sequence = 0;
	{
		CAutoLock set(m_Calls->m_SetLock);
		thread = CFRetain(m_Calls->m_Target);
		sequence = m_Calls->Add(command, owned);
	}
	id callback = IsRunningThread(thread) ? class_createInstance(CallbackClass(), 0) : nullptr;
	bool performed = false;
	if (callback != nullptr)
	{
		object_setIvar(callback, CallbackIvar(), reinterpret_cast<id>(new SCallbackLink{m_Calls, sequence}));
		performed = StandIn::Foundation::PerformSelectorOnThread(callback, s_OnCallback, thread, nullptr, wait);
		// The run loop keeps the callback object until it is performed or dropped.
		CFRelease(callback);
	}
	CFRelease(thread);
	if (!performed)
		m_Calls->Forget(sequence);
	return performed;
}

} // namespace GUI
} // namespace Pellix
