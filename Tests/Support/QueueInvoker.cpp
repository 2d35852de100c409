/*
 * Implements an invoker that queues jobs in a deque guarded by m_Lock until the pumping thread
 * runs them. When InvokeAndWait is called from another thread, it queues the job at the front with
 * a pointer to a state on its own stack, then sleeps on m_Changed. RunOne sets that state to kRan,
 * and ClearPending sets it to kDropped, each under the lock. Async jobs carry no state.
 */
#include "Support/QueueInvoker.h"

#include <chrono>

namespace PellixTest
{
namespace
{
// The outcome seen by a waiting InvokeAndWait caller.
enum
{
	kWaiting,
	kRan,
	kDropped
};
} // namespace

CQueueInvoker::CQueueInvoker() : m_PumpThread(std::this_thread::get_id()) {}

CQueueInvoker::~CQueueInvoker()
{
	ClearPending();
}

void CQueueInvoker::Destroy(SJob& job)
{
	if (job.owned)
		delete job.command;
	job.command = nullptr;
}

bool CQueueInvoker::InvokeAndWait(Pellix::Core::ICommand* command, bool owned)
{
	if (command == nullptr)
		return false;
	// The pumping thread would otherwise wait on itself, so it runs the command directly.
	if (std::this_thread::get_id() == m_PumpThread)
	{
		command->Execute();
		if (owned)
			delete command;
		return true;
	}
	int state = kWaiting;
	std::unique_lock<std::mutex> lock(m_Lock);
	// Putting the job at the front lets it run before async jobs queued earlier.
	m_Jobs.push_front(SJob{command, owned, &state});
	m_Changed.notify_all();
	m_Changed.wait(lock, [&state] { return state != kWaiting; });
	return state == kRan;
}

bool CQueueInvoker::InvokeAsync(Pellix::Core::ICommand* command, bool owned)
{
	if (command == nullptr)
		return false;
	std::lock_guard<std::mutex> lock(m_Lock);
	m_Jobs.push_back(SJob{command, owned, nullptr});
	m_Changed.notify_all();
	return true;
}

bool CQueueInvoker::RunOne()
{
	SJob job;
	{
		std::lock_guard<std::mutex> lock(m_Lock);
		if (m_Jobs.empty())
			return false;
		job = m_Jobs.front();
		m_Jobs.pop_front();
	}
	// Runs outside the lock, so the command may post further jobs without deadlocking.
	job.command->Execute();
	Destroy(job);
	if (job.state != nullptr)
	{
		std::lock_guard<std::mutex> lock(m_Lock);
		*job.state = kRan;
		m_Changed.notify_all();
	}
	return true;
}

int CQueueInvoker::RunPending()
{
	int count = 0;
	while (RunOne())
		++count;
	return count;
}

int CQueueInvoker::GetPendingCount() const
{
	std::lock_guard<std::mutex> lock(m_Lock);
	return static_cast<int>(m_Jobs.size());
}

bool CQueueInvoker::WaitForPending(int count, int timeoutMs)
{
	std::unique_lock<std::mutex> lock(m_Lock);
	return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
	                          [this, count] { return static_cast<int>(m_Jobs.size()) >= count; });
}

void CQueueInvoker::ClearPending()
{
	std::deque<SJob> dropped;
	{
		std::lock_guard<std::mutex> lock(m_Lock);
		// Takes the jobs under the lock, but destroys them only after releasing it.
		dropped.swap(m_Jobs);
		for (SJob& job : dropped)
			if (job.state != nullptr)
				*job.state = kDropped;
		m_Changed.notify_all();
	}
	for (SJob& job : dropped)
		Destroy(job);
}
} // namespace PellixTest
