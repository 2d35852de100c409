/*
 * Polls the source through a timer command bound to OnTimer. When channel, CC or value differ from
 * the last values seen, it notifies its own event on the timer's thread. SetRefreshTime swaps the
 * registered command for a new one with the new period, and the destructor removes the current
 * one.
 */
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
// 50 ms allows at most twenty notifications a second.
const int kDefaultRefreshTime = 50;
}

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timerProvider)
    : m_Source(source), m_TimerProvider(timerProvider), m_TimerCommand(nullptr),
      m_SeenChannel(source.GetChannel()), m_SeenCC(source.GetCC()), m_SeenValue(source.GetValue()),
      m_RefreshTime(kDefaultRefreshTime)
{
	// The same pointer handed to AddTimer is the one RemoveTimer is given later.
	m_TimerCommand =
	    new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
	m_TimerProvider.AddTimer(m_RefreshTime, m_TimerCommand);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
	m_TimerProvider.RemoveTimer(m_TimerCommand, true);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
	// A period of 0 would make some providers spin.
	if (milliseconds < 1)
		milliseconds = 1;
	m_RefreshTime = milliseconds;
	// The period is given only when adding a timer, so a new period needs the old command removed
	// and a fresh one added.
	m_TimerProvider.RemoveTimer(m_TimerCommand, true);
	m_TimerCommand =
	    new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
	m_TimerProvider.AddTimer(m_RefreshTime, m_TimerCommand);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
	// A message set while the three are read differs at the next tick again and is notified then.
	const int channel = m_Source.GetChannel();
	const int cc = m_Source.GetCC();
	const int value = m_Source.GetValue();
	// Example: seen value 64, the source goes 64 → 70 → 65 between ticks. The tick sees 65 and
	// notifies once. If it went back to 64, nothing is notified.
	if (channel == m_SeenChannel && cc == m_SeenCC && value == m_SeenValue)
		return;
	m_SeenChannel = channel;
	m_SeenCC = cc;
	m_SeenValue = value;
	m_ChangedEvent.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
