/*
 * Queues asynchronous commands under a queue lock and drains them on the ticks of a timer
 * provider, where this object registers itself as the timer command. Synchronous calls bypass the
 * queue and go straight to the target. Start registers the tick once and Stop clears the running
 * flag and unregisters it. Execute pops one command at a time, so other threads can keep posting
 * while a command runs.
 */
#include "Pellix/System/CThreadInvokerSerializer.h"

#include "Pellix/Core/CAutoLock.h"

namespace Pellix
{
namespace System
{

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider,
                                                   int refreshMs)
    : m_TimerProvider(timerProvider), m_Target(target), m_RefreshMs(refreshMs)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
	// A tick must not reach a destroyed object.
	if (m_Running)
		Stop();
	ClearPending();
}

bool CThreadInvokerSerializer::InvokeAndWait(Core::ICommand* command, bool owned)
{
	if (m_Target == nullptr || command == nullptr)
		return false;
	// A null target makes both invoke paths refuse: here false is returned and the command is left
	// alone.
	return m_Target->InvokeAndWait(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand* command, bool owned)
{
	if (command == nullptr)
		return false;
	Core::CAutoLock lock(m_QueueLock);
	m_Queue.emplace_back(command, owned ? Core::TOwnership<Core::ICommand>::kOwned
	                                    : Core::TOwnership<Core::ICommand>::kBorrowed);
	return true;
}

void CThreadInvokerSerializer::Start()
{
	// Registering twice would make some providers tick twice.
	if (m_Running)
		return;
	m_Running = true;
	if (m_TimerProvider != nullptr)
		m_TimerProvider->AddTimer(m_RefreshMs, this);
}

void CThreadInvokerSerializer::Stop()
{
	m_Running = false;
	if (m_TimerProvider != nullptr)
	{
		Core::ICommand* tick = this;
		m_TimerProvider->RemoveTimer(tick, false);
	}
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds)
{
	if (milliseconds == m_RefreshMs)
		return;
	m_RefreshMs = milliseconds;
	if (m_Running)
	{
		// Stop then Start registers the tick again with the new period; Start alone would return
		// early while running.
		Stop();
		Start();
	}
}

void CThreadInvokerSerializer::ClearPending()
{
	std::list<Core::TOwnership<Core::ICommand>> dropped;
	{
		// Taking the run lock first waits for a running batch to end and keeps the run-then-queue
		// lock order.
		Core::CAutoLock runLock(m_RunLock);
		Core::CAutoLock queueLock(m_QueueLock);
		dropped.swap(m_Queue);
	}
	// Owned commands are deleted here, outside the locks: their destructors may post again.
}

void CThreadInvokerSerializer::Execute()
{
	Core::CAutoLock runLock(m_RunLock);
	// The flag is checked before each command, so Stop ends the batch after the current one.
	while (m_Running)
	{
		std::list<Core::TOwnership<Core::ICommand>> popped;
		{
			Core::CAutoLock queueLock(m_QueueLock);
			if (m_Queue.empty())
				return;
			// Moving the first node out lets the queue lock drop before the command runs; the
			// popped entry is destroyed at the end of the iteration.
			popped.splice(popped.begin(), m_Queue, m_Queue.begin());
		}
		// Commands posted while this one runs join the queue and still run in this batch.
		popped.front()->Execute();
	}
}

} // namespace System
} // namespace Pellix
