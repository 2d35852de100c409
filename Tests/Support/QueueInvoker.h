// A thread invoker whose jobs run only when the test pumps it: the test thread plays the target
// thread (the editor's main thread, a model thread) and decides when posted work arrives.
#pragma once

#include "Pellix/System/IThreadInvoker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace PellixTest
{
// The thread that creates it is the pumping thread. Posting is allowed from any thread.
class CQueueInvoker : public virtual Pellix::System::IThreadInvoker
{
public:
	CQueueInvoker();
	CQueueInvoker(const CQueueInvoker&) = delete;
	CQueueInvoker& operator=(const CQueueInvoker&) = delete;
	// Destroys pending jobs without running them; their waiting callers return false.
	~CQueueInvoker() override;

	// On the pumping thread the command runs at once. From another thread it is put in front of the
	// queue and the caller blocks until the test pumps it.
	bool InvokeAndWait(Pellix::Core::ICommand* command, bool owned) override;
	bool InvokeAsync(Pellix::Core::ICommand* command, bool owned) override;
	// The pumping thread.
	bool IsInvokerThread() const override { return std::this_thread::get_id() == m_PumpThread; }

	// Runs queued jobs, those posted meanwhile included, until the queue is empty; returns how many ran.
	int RunPending();
	// Runs the first queued job; false when there was none.
	bool RunOne();
	int GetPendingCount() const;
	// Blocks until at least count jobs are queued or the time-out passed; true when they are.
	bool WaitForPending(int count, int timeoutMs);
	void ClearPending();

private:
	struct SJob
	{
		Pellix::Core::ICommand* command;
		bool owned;
		// For InvokeAndWait from another thread: set under the lock when the job ran or was dropped.
		int* state;
	};

	static void Destroy(SJob& job);

	mutable std::mutex m_Lock;
	std::condition_variable m_Changed;
	std::deque<SJob> m_Jobs;
	std::thread::id m_PumpThread;
};
} // namespace PellixTest
