// A thread invoker that collects posted commands and runs them in batches on the ticks of a timer, so
// that bursts of small jobs reach a busy thread together.
#pragma once

#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/IThreadInvoker.h"
#include "Pellix/System/ITimerProvider.h"

#include <atomic>
#include <list>

namespace Pellix
{
namespace System
{

// InvokeAsync may be called from any thread; the batches run on the timer provider's thread. Lock
// order: run lock, then queue lock; commands never run under the queue lock.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 private virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
	// Neither the target nor the timer provider is owned; both must outlive this object.
	CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider, int refreshMs);
	CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
	CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;
	// Stops the tick when the owner has not, then destroys the pending commands without running them.
	~CThreadInvokerSerializer() override;

	// Goes straight to the target, overtaking the queued commands.
	bool InvokeAndWait(Core::ICommand* command, bool owned) override;
	// Runs at the next tick.
	bool InvokeAsync(Core::ICommand* command, bool owned) override;

	void SetRefreshTime(int milliseconds) override;
	int GetRefreshTime() const override { return m_RefreshMs; }

	void Start();
	// The running batch ends after its current command.
	void Stop();
	// Destroys every queued command without running it (owned ones are deleted).
	void ClearPending();

private:
	// The tick: runs every queued command, those posted meanwhile included.
	void Execute() override;

	std::list<Core::TOwnership<Core::ICommand>> m_Queue;
	ITimerProvider* m_TimerProvider;
	IThreadInvoker* m_Target;
	CCriticalSection m_QueueLock;
	CCriticalSection m_RunLock;
	int m_RefreshMs;
	std::atomic<bool> m_Running{false};
};

} // namespace System
} // namespace Pellix
