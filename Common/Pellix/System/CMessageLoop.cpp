#include "Pellix/System/CMessageLoop.h"

#include "Pellix/Core/CAutoLock.h"

#include <cassert>
#include <limits>

namespace Pellix
{
namespace System
{

// Lives on the stack of a caller of InvokeAndWait until its job ran or was dropped.
struct CMessageLoop::SWaiter
{
	CEvent done;
	bool ran = false;
};

CMessageLoop::CMessageLoop()
    : m_Thread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::Run),
               Core::TOwnership<Core::ICommand>::kOwned, false),
      m_TimerSerializer(this)
{
}

CMessageLoop::~CMessageLoop()
{
	// Joining from the loop thread is impossible: the loop would go on running on a destroyed object.
	assert(!m_Thread.IsCurrentThread());
	Stop();
	JoinEndedThread();
	ClearAll();
}

bool CMessageLoop::Start()
{
	if (m_Thread.IsCurrentThread())
	{
		// A job that stopped its own loop starts it again: the loop simply goes on.
		m_KeepRunning = true;
		return true;
	}
	if (m_ThreadRunning && m_KeepRunning)
		return true;
	// A loop stopped from its own thread ends by itself; it is joined before a new thread starts.
	JoinEndedThread();
	m_KeepRunning = true;
	if (m_Thread.Start() != 0)
	{
		m_KeepRunning = false;
		return false;
	}
	m_StartedEvent.Wait(-1);
	// Jobs left queued by a Stop may have consumed their wake-up already.
	m_WakeEvent.Set();
	return true;
}

void CMessageLoop::Stop()
{
	if (!m_ThreadRunning)
		return;
	m_KeepRunning = false;
	m_WakeEvent.Set();
	if (!m_Thread.IsCurrentThread())
		m_Thread.Wait(-1);
}

void CMessageLoop::JoinEndedThread()
{
	if (m_Thread.IsStarted() && !m_Thread.IsCurrentThread())
		m_Thread.Wait(-1);
}

bool CMessageLoop::InvokeAsync(Core::ICommand* command, bool owned)
{
	if (command == nullptr)
		return false;
	{
		Core::CAutoLock lock(m_QueueLock);
		m_Queue.push_back(SQueueEntry{
		    Core::TOwnership<Core::ICommand>(command, owned ? Core::TOwnership<Core::ICommand>::kOwned
		                                                    : Core::TOwnership<Core::ICommand>::kBorrowed),
		    nullptr});
	}
	m_WakeEvent.Set();
	return true;
}

bool CMessageLoop::InvokeAndWait(Core::ICommand* command, bool owned)
{
	if (command == nullptr)
		return false;
	if (m_Thread.IsCurrentThread())
	{
		// Queuing it would deadlock: the loop thread is the one that would have to run it.
		command->Execute();
		if (owned)
			delete command;
		return true;
	}
	SWaiter waiter;
	{
		Core::CAutoLock lock(m_QueueLock);
		m_Queue.push_front(SQueueEntry{
		    Core::TOwnership<Core::ICommand>(command, owned ? Core::TOwnership<Core::ICommand>::kOwned
		                                                    : Core::TOwnership<Core::ICommand>::kBorrowed),
		    &waiter});
	}
	m_WakeEvent.Set();
	waiter.done.Wait(-1);
	return waiter.ran;
}

int CMessageLoop::GetPendingCount()
{
	Core::CAutoLock lock(m_QueueLock);
	return static_cast<int>(m_Queue.size());
}

void CMessageLoop::AddTimer(int periodMs, Core::ICommand* command)
{
	if (command == nullptr)
		return;
	// A period below 1 ms counts as 1 ms: a zero period would keep the loop busy without rest.
	{
		Core::CAutoLock lock(m_TimerLock);
		auto found = m_Timers.find(command);
		if (found != m_Timers.end())
		{
			STimerEntry& entry = *found->second;
			entry.periodTicks = CPreciseCPUWatch::MillisecondsToTicks(periodMs < 1 ? 1 : periodMs);
			entry.watch.Start();
			if (entry.due)
			{
				m_DueList.remove(&entry);
				entry.due = false;
			}
		}
		else
		{
			std::unique_ptr<STimerEntry> entry(new STimerEntry);
			entry->periodTicks = CPreciseCPUWatch::MillisecondsToTicks(periodMs < 1 ? 1 : periodMs);
			entry->command = command;
			entry->watch.Start();
			m_Timers.emplace(command, std::move(entry));
		}
	}
	// The loop recomputes its time-out.
	m_WakeEvent.Set();
}

void CMessageLoop::RemoveTimer(Core::ICommand*& command, bool destroy)
{
	const bool onLoopThread = m_Thread.IsCurrentThread();
	std::shared_ptr<CEvent> tickEnded;
	{
		Core::CAutoLock lock(m_TimerLock);
		auto found = m_Timers.find(command);
		if (found != m_Timers.end())
		{
			std::unique_ptr<STimerEntry> entry = std::move(found->second);
			m_Timers.erase(found);
			if (entry->due)
				m_DueList.remove(entry.get());
			tickEnded = Discard(std::move(entry), onLoopThread);
		}
	}
	// Outside the timer lock: the running tick may need it before it ends.
	if (tickEnded)
		tickEnded->Wait(-1);
	if (destroy)
	{
		delete command;
		command = nullptr;
	}
}

std::shared_ptr<CEvent> CMessageLoop::Discard(std::unique_ptr<STimerEntry> entry, bool onLoopThread)
{
	if (entry.get() != m_RunningEntry)
		return nullptr;
	m_RunningEntryRemoved = true;
	STimerEntry* running = entry.release();
	// Removed from inside its own tick: nothing to wait for, the loop frees it when the tick returns.
	if (onLoopThread)
		return nullptr;
	if (!running->tickEnded)
		running->tickEnded = std::make_shared<CEvent>();
	return running->tickEnded;
}

void CMessageLoop::ClearAll()
{
	std::list<SQueueEntry> dropped;
	{
		Core::CAutoLock lock(m_QueueLock);
		dropped.swap(m_Queue);
	}
	for (SQueueEntry& entry : dropped)
		if (entry.waiter != nullptr)
			entry.waiter->done.Set();
	dropped.clear();

	const bool onLoopThread = m_Thread.IsCurrentThread();
	std::shared_ptr<CEvent> tickEnded;
	{
		Core::CAutoLock lock(m_TimerLock);
		m_DueList.clear();
		for (auto& timer : m_Timers)
		{
			std::shared_ptr<CEvent> ended = Discard(std::move(timer.second), onLoopThread);
			if (ended)
				tickEnded = ended;
		}
		m_Timers.clear();
	}
	if (tickEnded)
		tickEnded->Wait(-1);
}

void CMessageLoop::Run()
{
	m_ThreadRunning = true;
	m_StartedEvent.Set();
	while (m_KeepRunning)
	{
		m_WakeEvent.Wait(m_WaitTimeout);
		WorkPass();
		if (!m_KeepRunning)
			break;
		m_WaitTimeout = ComputeTimeout();
	}
	m_StartedEvent.Reset();
	m_ThreadRunning = false;
}

void CMessageLoop::WorkPass()
{
	while (m_KeepRunning)
	{
		const bool ranJob = RunOneJob();
		if (!m_KeepRunning)
			return;
		const bool ranTimer = RunOneDueTimer();
		if (!ranJob && !ranTimer)
			return;
	}
}

bool CMessageLoop::RunOneJob()
{
	std::list<SQueueEntry> popped;
	{
		Core::CAutoLock lock(m_QueueLock);
		if (m_Queue.empty())
			return false;
		popped.splice(popped.begin(), m_Queue, m_Queue.begin());
	}
	// Never under the queue lock: the command may post more work.
	SQueueEntry& entry = popped.front();
	entry.command->Execute();
	if (entry.waiter != nullptr)
	{
		// The waiter may return and drop its stack at once: nothing touches it after Set.
		SWaiter* waiter = entry.waiter;
		entry.waiter = nullptr;
		waiter->ran = true;
		waiter->done.Set();
	}
	return true;
}

bool CMessageLoop::RunOneDueTimer()
{
	STimerEntry* entry;
	{
		Core::CAutoLock lock(m_TimerLock);
		if (m_DueList.empty())
			return false;
		entry = m_DueList.front();
		m_DueList.pop_front();
		entry->due = false;
		entry->watch.Start();
		m_RunningEntry = entry;
		m_RunningEntryRemoved = false;
	}
	entry->command->Execute();
	std::shared_ptr<CEvent> tickEnded;
	{
		Core::CAutoLock lock(m_TimerLock);
		m_RunningEntry = nullptr;
		if (m_RunningEntryRemoved)
		{
			m_RunningEntryRemoved = false;
			tickEnded = std::move(entry->tickEnded);
			delete entry;
		}
	}
	if (tickEnded)
		tickEnded->Set();
	return true;
}

int CMessageLoop::ComputeTimeout()
{
	CPreciseCPUWatch scan;
	scan.Start();
	Core::CAutoLock lock(m_TimerLock);
	if (m_Timers.empty())
		return -1;
	std::uint64_t nearest = std::numeric_limits<std::uint64_t>::max();
	for (auto& timer : m_Timers)
	{
		STimerEntry& entry = *timer.second;
		const std::uint64_t elapsed = entry.watch.GetElapsedTicks();
		std::uint64_t remaining = 0;
		if (entry.due)
			remaining = 0;
		else if (elapsed >= entry.periodTicks)
		{
			// A zeroed watch has a whole period remaining, so the entry is not found due again
			// before its tick has run.
			entry.watch.Zero();
			entry.due = true;
			m_DueList.push_back(&entry);
		}
		else
			remaining = entry.periodTicks - elapsed;
		const std::uint64_t fromScanStart = remaining + scan.GetElapsedTicks();
		if (fromScanStart < nearest)
			nearest = fromScanStart;
	}
	if (!m_DueList.empty())
		return 0;
	const std::uint64_t spent = scan.GetElapsedTicks();
	// Rounded up: a time-out cut to whole milliseconds would wake the loop before the timer is due
	// and make it spin on 0 ms waits.
	return CPreciseCPUWatch::TicksToMillisecondsRoundedUp(nearest > spent ? nearest - spent : 0);
}

} // namespace System
} // namespace Pellix
