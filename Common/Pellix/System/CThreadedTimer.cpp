#include "Pellix/System/CThreadedTimer.h"

namespace Pellix
{
namespace System
{

// One AddTimer or RemoveTimer call, run on the timer thread.
class CThreadedTimer::CTimerCall : public virtual Core::ICommand
{
public:
	CTimerCall(CTimerWithThreadSynchronization& provider, int periodMs, Core::ICommand*& client, bool add,
	           bool destroy)
	    : m_Provider(provider), m_PeriodMs(periodMs), m_Client(client), m_Add(add), m_Destroy(destroy)
	{
	}

	void Execute() override
	{
		if (m_Add)
			m_Provider.AddTimer(m_PeriodMs, m_Client);
		else
			m_Provider.RemoveTimer(m_Client, m_Destroy);
	}

private:
	CTimerWithThreadSynchronization& m_Provider;
	int m_PeriodMs;
	Core::ICommand*& m_Client;
	bool m_Add;
	bool m_Destroy;
};

CThreadedTimer::CThreadedTimer(IThreadInvoker* target, bool enabled)
    : m_Synchronized(m_Loop.GetTimerProvider(), target), m_Enabled(enabled)
{
	if (enabled)
		m_Loop.Start();
}

CThreadedTimer::~CThreadedTimer()
{
	// The members would go in the order event, synchronizing provider, loop: the loop must not tick
	// adapters that are being freed, so its thread ends first.
	m_Loop.Stop();
}

void CThreadedTimer::RunOnTimerThread(Core::ICommand& call)
{
	if (m_Loop.IsRunning() && !m_Loop.IsLoopThread())
		m_Loop.InvokeAndWait(&call, false);
	else
		call.Execute();
}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* client)
{
	CTimerCall call(m_Synchronized, periodMs, client, true, false);
	RunOnTimerThread(call);
}

void CThreadedTimer::RemoveTimer(Core::ICommand*& client, bool destroy)
{
	CTimerCall call(m_Synchronized, 0, client, false, destroy);
	RunOnTimerThread(call);
}

void CThreadedTimer::Enable(bool enable)
{
	if (enable == m_Enabled.load())
		return;
	m_Enabled = enable;
	if (!enable)
		m_Loop.Stop();
	else if (!m_Loop.IsRunning())
		m_Loop.Start();
	m_EnabledChangedEvent.Notify();
}

} // namespace System
} // namespace Pellix
