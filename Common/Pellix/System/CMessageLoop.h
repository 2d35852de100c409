// A worker thread of its own that runs commands posted from any thread and periodic timers, one at a
// time: the process-wide model thread and every threaded timer run on one.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/CEvent.h"
#include "Pellix/System/CPreciseCPUWatch.h"
#include "Pellix/System/CThread.h"
#include "Pellix/System/CTimerSerializer.h"
#include "Pellix/System/IThreadInvoker.h"
#include "Pellix/System/ITimerProvider.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace Pellix
{
namespace System
{

// Jobs run in posting order, except that InvokeAndWait jobs are put in front of the queue (two
// waiting callers are therefore served in reverse order). Queued jobs and due timers alternate. A
// timer's next period starts when its command starts, so a slow command delays the next tick instead
// of causing catch-up ticks.
//
// The loop must never be destroyed, nor Stop and Start raced, from several threads at once; never
// destroy it from its own thread.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
	CMessageLoop();
	CMessageLoop(const CMessageLoop&) = delete;
	CMessageLoop& operator=(const CMessageLoop&) = delete;
	// Stops and joins the thread, then destroys queued jobs without running them and frees the timers.
	~CMessageLoop() override;

	// On the loop thread the command runs at once. Elsewhere it is put in front of the queue and the
	// caller waits until it has run: false when it was destroyed unrun (ClearAll). Only wait on a loop
	// that runs.
	bool InvokeAndWait(Core::ICommand* command, bool owned) override;
	bool InvokeAsync(Core::ICommand* command, bool owned) override;

	// A command that already has a timer keeps it with the new period, counted from now.
	void AddTimer(int periodMs, Core::ICommand* command) override;
	// Waits for a running tick of that timer to end, unless called from that tick itself.
	void RemoveTimer(Core::ICommand*& command, bool destroy) override;

	// Starts the thread and returns once it runs; jobs still queued run after the start.
	bool Start();
	// Ends the loop after its current job and joins the thread. On the loop thread it only asks the
	// loop to end after the current job.
	void Stop();
	bool IsRunning() const { return m_ThreadRunning.load(); }
	bool IsLoopThread() { return m_Thread.IsCurrentThread(); }
	// Jobs posted and not yet taken by the loop.
	int GetPendingCount();

	// The timers of this loop's thread multiplexed onto one timer of the loop. Used on the loop thread
	// (by jobs and ticks) or while the loop is stopped.
	CTimerSerializer* GetTimerProvider() { return &m_TimerSerializer; }

	// Destroys queued jobs without running them (their waiting callers return false) and frees every
	// timer; timer commands are not deleted.
	void ClearAll();

private:
	struct SWaiter;
	struct SQueueEntry
	{
		Core::TOwnership<Core::ICommand> command;
		SWaiter* waiter;
	};
	struct STimerEntry
	{
		CPreciseCPUWatch watch;
		std::uint64_t periodTicks;
		Core::ICommand* command;
		bool due = false;
		// Set by a remover on another thread that waits for the running tick of this entry to end.
		std::shared_ptr<CEvent> tickEnded;
	};

	void Run();
	void WorkPass();
	bool RunOneJob();
	bool RunOneDueTimer();
	int ComputeTimeout();
	// Under the timer lock, for an entry already out of the map and the due list. An idle entry is
	// freed at once. The running tick's entry is freed by the loop when the tick ends; the returned
	// event, when not null, is set then (the caller waits on it outside the lock).
	std::shared_ptr<CEvent> Discard(std::unique_ptr<STimerEntry> entry, bool onLoopThread);
	void JoinEndedThread();

	CCriticalSection m_QueueLock;
	std::list<SQueueEntry> m_Queue;
	std::unordered_map<Core::ICommand*, std::unique_ptr<STimerEntry>> m_Timers;
	std::list<STimerEntry*> m_DueList;
	CCriticalSection m_TimerLock;
	std::atomic<bool> m_KeepRunning{false};
	std::atomic<bool> m_ThreadRunning{false};
	CWaitableEvent m_WakeEvent;
	CEvent m_StartedEvent;
	CCommandThread m_Thread;
	// Loop thread only.
	int m_WaitTimeout = -1;
	CTimerSerializer m_TimerSerializer;
	// Under the timer lock: the entry whose tick runs, and whether it was removed meanwhile.
	STimerEntry* m_RunningEntry = nullptr;
	bool m_RunningEntryRemoved = false;
};

// The process-wide model thread of the plug-in: a message loop held by a reference-counted singleton.
class CMessageLoopThread : public CMessageLoop
{
};

} // namespace System
} // namespace Pellix
