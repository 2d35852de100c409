// Actions over a member function of some object: the synchronous one calls it at once on the caller's
// thread; the asynchronous one posts the call to a thread invoker and returns. Neither owns its target.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CActionInfo.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/System/IThreadInvoker.h"

#include <memory>
#include <mutex>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// Shared between an owner and the calls it posted: the owner revokes it when it goes, and a posted
// call runs its target only while it holds. The check and the call are made under one lock, so an
// owner going on another thread waits for a call already running.
class CCallLiveness
{
public:
	template <class Call> void RunIfAlive(Call call)
	{
		std::lock_guard<std::recursive_mutex> lock(m_Lock);
		if (m_Alive)
			call();
	}
	void Revoke()
	{
		std::lock_guard<std::recursive_mutex> lock(m_Lock);
		m_Alive = false;
	}

private:
	std::recursive_mutex m_Lock;
	bool m_Alive = true;
};

// A posted call of a member function, skipped once the liveness is revoked.
template <class T> class TPostedMemberCall : public virtual Core::ICommand
{
public:
	typedef void (T::*Method)();
	TPostedMemberCall(std::shared_ptr<CCallLiveness> liveness, T* target, Method method)
	    : m_Liveness(std::move(liveness)), m_Target(target), m_Method(method)
	{
	}
	void Execute() override
	{
		T* target = m_Target;
		Method method = m_Method;
		m_Liveness->RunIfAlive([target, method] { (target->*method)(); });
	}

private:
	std::shared_ptr<CCallLiveness> m_Liveness;
	T* m_Target;
	Method m_Method;
};

// Executes the member at once. Without an enabled query the state is its own flag, true at first.
template <class T> class TActionWrapper : public virtual IAction
{
public:
	typedef void (T::*Method)();
	TActionWrapper(T* target, Method method, const char* name = nullptr)
	    : m_Target(target), m_Method(method), m_Info(name)
	{
	}
	TActionWrapper(const TActionWrapper&) = delete;
	TActionWrapper& operator=(const TActionWrapper&) = delete;

	void Execute() override
	{
		if (m_Target != nullptr && m_Method != nullptr)
			(m_Target->*m_Method)();
	}
	bool IsEnabled() const override { return m_Enabled; }
	void Enable(bool enable) override
	{
		if (enable == m_Enabled)
			return;
		m_Enabled = enable;
		m_EnabledChangedEvent.Notify();
	}
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	const IConstActionInfo& GetInfo() const override { return m_Info; }
	CActionInfo& GetActionInfo() { return m_Info; }

private:
	T* m_Target;
	Method m_Method;
	CActionInfo m_Info;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	bool m_Enabled = true;
};

// Posts the member call through the invoker; the call runs later on the invoker's thread, and not at
// all once the action is gone or retired. Enabled by the query member (true without one), whose answer
// is announced again whenever the target's event fires: at once on the invoker's thread, from any other
// thread through the invoker, so that what shows the action is told on its own thread.
template <class T> class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
	typedef void (T::*Method)();
	typedef bool (T::*Query)() const;
	typedef Core::IEventProvider& (T::*EventGetter)();

	TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* target, Method method, Query query = nullptr,
	                         EventGetter eventGetter = nullptr, const char* name = nullptr)
	    : m_Invoker(invoker), m_Target(target), m_Method(method), m_Query(query), m_Info(name),
	      m_CallLiveness(std::make_shared<CCallLiveness>()), m_QueryLiveness(std::make_shared<CCallLiveness>()),
	      m_Forwarder(this)
	{
		if (m_Target != nullptr && eventGetter != nullptr)
			m_TargetEvent = &(m_Target->*eventGetter)();
		if (m_TargetEvent != nullptr)
			m_TargetEvent->AddListener(&m_Forwarder);
	}
	TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
	TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
	~TConstAsyncActionWrapper() override { Retire(); }

	void Execute() override
	{
		if (m_Invoker == nullptr || m_Target == nullptr || m_Method == nullptr)
			return;
		m_Invoker->InvokeAsync(new TPostedMemberCall<T>(m_CallLiveness, m_Target, m_Method), true);
	}
	// A retired action is disabled: its target may be gone.
	bool IsEnabled() const override
	{
		T* target = m_Target;
		Query query = m_Query;
		bool enabled = false;
		m_QueryLiveness->RunIfAlive([target, query, &enabled]
		                            { enabled = target == nullptr || query == nullptr || (target->*query)(); });
		return enabled;
	}
	// For an owner whose target goes before the action does (a skin may still hold it): from here on
	// posted calls and executions run nothing and the target's event is no longer listened to. Waits
	// for a call that runs on another thread. The target must still exist; any thread, any number of times.
	void Retire()
	{
		m_CallLiveness->Revoke();
		m_QueryLiveness->Revoke();
		if (m_TargetEvent != nullptr)
			m_TargetEvent->RemoveListener(&m_Forwarder);
		m_TargetEvent = nullptr;
	}
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	const IConstActionInfo& GetInfo() const override { return m_Info; }
	CActionInfo& GetActionInfo() { return m_Info; }

private:
	void OnTargetEvent()
	{
		if (m_Invoker == nullptr || m_Invoker->IsInvokerThread())
		{
			m_EnabledChangedEvent.Notify();
			return;
		}
		typedef TConstAsyncActionWrapper<T> Self;
		// Without a thread to post to nothing shows the action there either: told at once.
		if (!m_Invoker->InvokeAsync(new TPostedMemberCall<Self>(m_QueryLiveness, this, &Self::AnnounceEnabled), true))
			AnnounceEnabled();
	}
	void AnnounceEnabled() { m_EnabledChangedEvent.Notify(); }

	System::IThreadInvoker* m_Invoker;
	T* m_Target;
	Method m_Method;
	Query m_Query;
	CActionInfo m_Info;
	// The posted calls and the query hold different livenesses: a posted call may change the target,
	// whose event then asks the query again while the call still runs.
	std::shared_ptr<CCallLiveness> m_CallLiveness;
	std::shared_ptr<CCallLiveness> m_QueryLiveness;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	Core::TMethodCommand<TConstAsyncActionWrapper<T>, &TConstAsyncActionWrapper<T>::OnTargetEvent> m_Forwarder;
	Core::IEventProvider* m_TargetEvent = nullptr;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
