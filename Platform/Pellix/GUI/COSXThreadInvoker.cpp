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
#include <new>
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
		// Calls mostly run in the order they were made.
		if (!m_Pending.empty() && m_Pending.front().m_Sequence == sequence)
		{
			call = m_Pending.front();
			m_Pending.pop_front();
			return true;
		}
		const auto found =
		    std::lower_bound(m_Pending.begin(), m_Pending.end(), sequence,
		                     [](const SCall& pending, uint64_t s) { return pending.m_Sequence < s; });
		if (found == m_Pending.end() || found->m_Sequence != sequence)
			return false;
		call = *found;
		m_Pending.erase(found);
		return true;
	}

	// Ends the call: runs its command (on the target thread) when asked and it is still pending; an
	// owned command is deleted either way. Nothing for a call that is no longer pending.
	void Finish(uint64_t sequence, bool run)
	{
		CAutoLock execution(m_ExecutionLock);
		SCall call;
		{
			CAutoLock set(m_SetLock);
			if (!Take(sequence, call))
				return;
		}
		if (run && call.m_Command != nullptr)
			call.m_Command->Execute();
		if (call.m_Owned)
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
// What a callback object carries: the calls of its invoker and the number of its call. It lives in the
// callback object's extra bytes; the instance variable points at it until the call is run or forgotten.
struct SCallbackLink
{
	std::shared_ptr<COSXThreadInvoker::CCalls> m_Calls;
	uint64_t m_Sequence;
};

const char* const kCallbackIvar = "ObjCCallbackClass_callbackData";

Ivar CallbackIvar();

// Clears the instance variable; the caller destroys the link.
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
		link->m_Calls->Finish(link->m_Sequence, true);
		link->~SCallbackLink();
	}
}

// A callback object dropped without its OnCallback (its thread ended first, or the hand-over failed)
// forgets its call, so an owned command is deleted once and nothing stays pending for it.
void Dealloc(id self, SEL selector)
{
	if (SCallbackLink* link = TakeLink(self))
	{
		link->m_Calls->Finish(link->m_Sequence, false);
		link->~SCallbackLink();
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
	static const Class s_Class =
	    OSXGUIUtils::FindOrBuildClass("COSXThreadInvoker_ObjCCallback", nullptr, false, &Build);
	return s_Class;
}

Ivar CallbackIvar()
{
	static const Ivar s_Ivar = class_getInstanceVariable(CallbackClass(), kCallbackIvar);
	return s_Ivar;
}

// A new callback object for the call, nil when the class cannot be made.
id NewCallback(const std::shared_ptr<COSXThreadInvoker::CCalls>& calls, uint64_t sequence)
{
	id callback = class_createInstance(CallbackClass(), sizeof(SCallbackLink));
	if (callback != nullptr)
		object_setIvar(
		    callback, CallbackIvar(),
		    reinterpret_cast<id>(new (object_getIndexedIvars(callback)) SCallbackLink{calls, sequence}));
	return callback;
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
	// Only a thread is kept: calls to anything else fail as calls without a target do.
	static const Class s_Thread = objc_getClass("NSThread");
	if (OSXGUIUtils::CastToClass(thread, s_Thread) == nullptr)
		thread = nullptr;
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
	id callback = nullptr;
	id thread = nullptr;
	uint64_t sequence = 0;
	bool performed = false;
	{
		CAutoLock set(m_Calls->m_SetLock);
		sequence = m_Calls->Add(command, owned);
		if (m_Calls->m_Target != nullptr)
			callback = NewCallback(m_Calls, sequence);
		// Queueing does not wait, so the set lock stays held: the target cannot go meanwhile, and
		// calls from several threads are queued in the order of their numbers.
		if (callback != nullptr && !wait)
			performed = StandIn::Foundation::PerformSelectorOnThread(callback, s_OnCallback,
			                                                         m_Calls->m_Target, nullptr, false);
		else if (callback != nullptr)
			thread = CFRetain(m_Calls->m_Target);
	}
	// No invoker lock is held while a caller waits.
	if (thread != nullptr)
	{
		performed =
		    StandIn::Foundation::PerformSelectorOnThread(callback, s_OnCallback, thread, nullptr, true);
		CFRelease(thread);
	}
	// The run loop keeps the callback object until it is performed or dropped; a callback object that
	// was never queued forgets its call as it goes.
	CFRelease(callback);
	if (!performed)
		m_Calls->Finish(sequence, false);
	return performed;
}

} // namespace GUI
} // namespace Pellix
