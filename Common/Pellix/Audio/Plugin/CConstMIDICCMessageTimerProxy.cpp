#include "Pellix/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"

#include "Pellix/Core/ICommand.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
const int kDefaultRefreshTime = 50;
}

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timerProvider)
    : m_Dirty(false), m_Source(source), m_TimerProvider(timerProvider), m_SourceListener(nullptr),
      m_TimerCommand(nullptr), m_RefreshTime(kDefaultRefreshTime)
{
	m_SourceListener = new Core::TCommand<CConstMIDICCMessageTimerProxy>(
	    this, &CConstMIDICCMessageTimerProxy::OnSourceChanged);
	m_Source.GetChangedEvent().AddListener(m_SourceListener);
	m_TimerCommand =
	    new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
	m_TimerProvider.AddTimer(m_RefreshTime, m_TimerCommand);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
	m_Source.GetChangedEvent().RemoveListener(m_SourceListener, true);
	m_TimerProvider.RemoveTimer(m_TimerCommand, true);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
	// A period of 0 would make some providers spin.
	if (milliseconds < 1)
		milliseconds = 1;
	m_RefreshTime = milliseconds;
	m_TimerProvider.RemoveTimer(m_TimerCommand, true);
	m_TimerCommand =
	    new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
	m_TimerProvider.AddTimer(m_RefreshTime, m_TimerCommand);
}

void CConstMIDICCMessageTimerProxy::OnSourceChanged()
{
	m_Dirty.store(true);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
	// A change landing after the exchange sets the flag again and gets a notification of its own.
	if (m_Dirty.exchange(false))
		m_ChangedEvent.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
