// A timer provider with a thread of its own that counts the periods and delivers the ticks to a target
// thread: the refresh timer of a skin window that asks for threaded refresh.
#pragma once

#include "Pellix/Core/IEnable.h"
#include "Pellix/System/CMTEventProvider.h"
#include "Pellix/System/CMessageLoop.h"
#include "Pellix/System/CTimerWithThreadSynchronization.h"

#include <atomic>

namespace Pellix
{
namespace System
{

// Periods are rounded up to multiples of 10 ms. AddTimer, RemoveTimer, Enable and the clients belong
// to the target thread; the enabled-changed event may be watched from any thread.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
	// The target is not owned and must outlive the timer.
	CThreadedTimer(IThreadInvoker* target, bool enabled);
	CThreadedTimer(const CThreadedTimer&) = delete;
	CThreadedTimer& operator=(const CThreadedTimer&) = delete;
	// Stops the timer thread before anything it ticks is destroyed.
	~CThreadedTimer() override;

	void AddTimer(int periodMs, Core::ICommand* client) override;
	void RemoveTimer(Core::ICommand*& client, bool destroy) override;

	// Disabled, the timer thread is stopped and joined; the timers are kept.
	void Enable(bool enable) override;
	bool IsEnabled() const override { return m_Enabled.load(); }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

private:
	class CTimerCall;

	// The client list of the timer thread is not locked: while the thread runs, changes are made on it.
	void RunOnTimerThread(Core::ICommand& call);

	CMessageLoop m_Loop;
	CTimerWithThreadSynchronization m_Synchronized;
	std::atomic<bool> m_Enabled;
	mutable CMTEventProvider m_EnabledChangedEvent;
};

} // namespace System
} // namespace Pellix
