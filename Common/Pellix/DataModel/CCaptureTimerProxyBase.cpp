/*
 * Carries a source's value and gesture events over to the timer's thread: the source's listeners
 * only set atomic flags, and each tick of the registered timer command republishes those flags as
 * the proxy's own events through UpdateValue. Attaching and starting the timer may each be called
 * again without effect, and Detach undoes whichever of them happened, also when called from the
 * destructor.
 */
#include "Pellix/DataModel/CCaptureTimerProxyBase.h"

namespace Pellix
{
namespace DataModel
{

CCaptureTimerProxyBase::CCaptureTimerProxyBase(const Core::IConstCapture& sourceCapture,
                                               const Core::IValueChangedEventProvider& sourceValue,
                                               System::ITimerProvider& timerProvider)
    : m_Published(false), m_SourceCapturing(false), m_ValuePending(false), m_SourceCapture(sourceCapture),
      m_SourceValue(sourceValue), m_TimerProvider(timerProvider),
      m_ValueListener(this, &CCaptureTimerProxyBase::OnSourceValueChanged),
      m_TimerCommand(this, &CCaptureTimerProxyBase::OnTimer),
      m_CaptureStartedListener(this, &CCaptureTimerProxyBase::OnSourceCaptureStarted),
      m_CaptureEndedListener(this, &CCaptureTimerProxyBase::OnSourceCaptureEnded), m_Enabled(true),
      m_RefreshTime(kDefaultRefreshTime), m_Listening(false), m_TimerStarted(false)
{
}

CCaptureTimerProxyBase::~CCaptureTimerProxyBase()
{
	Detach();
}

void CCaptureTimerProxyBase::AttachToSource()
{
	if (m_Listening)
		return;
	m_Listening = true;
	m_SourceCapture.GetCaptureStartedEvent().AddListener(&m_CaptureStartedListener);
	m_SourceCapture.GetCaptureEndedEvent().AddListener(&m_CaptureEndedListener);
	m_SourceValue.GetValueChangedEvent().AddListener(&m_ValueListener);
	const bool capturing = m_SourceCapture.IsCapturing();
	m_SourceCapturing.store(capturing);
	// With both flags equal, the first tick sees no transition and fires no gesture event for the
	// state found here.
	m_Published.store(capturing);
}

void CCaptureTimerProxyBase::StartTimer()
{
	// Guarded so that a second call never registers the command twice.
	if (m_TimerStarted)
		return;
	m_TimerStarted = true;
	m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
}

void CCaptureTimerProxyBase::Detach()
{
	if (m_Listening)
	{
		m_Listening = false;
		m_SourceCapture.GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
		m_SourceCapture.GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
		m_SourceValue.GetValueChangedEvent().RemoveListener(&m_ValueListener);
	}
	if (m_TimerStarted)
	{
		m_TimerStarted = false;
		Core::ICommand* command = &m_TimerCommand;
		m_TimerProvider.RemoveTimer(command, false);
	}
}

void CCaptureTimerProxyBase::SetTimerPeriod(int milliseconds)
{
	m_RefreshTime = milliseconds < 1 ? 1 : milliseconds;
	if (!m_TimerStarted)
		return;
	Core::ICommand* command = &m_TimerCommand;
	// Removing and adding the command again is how a running timer takes the new period; a timer
	// not yet started picks the period up in StartTimer.
	m_TimerProvider.RemoveTimer(command, false);
	m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
}

void CCaptureTimerProxyBase::OnTimer()
{
	if (!m_Enabled.load())
		return;
	const bool capturing = m_SourceCapturing.load();
	// exchange records the source state as published and returns what listeners were last told, in
	// one step.
	const bool previous = m_Published.exchange(capturing);
	// No transition, for example published false and the source still false: only the value is
	// refreshed.
	if (capturing == previous)
	{
		UpdateValue();
		return;
	}
	if (capturing)
		m_CaptureStartedEvent.Notify();
	UpdateValue();
	// A listener that ended the gesture through a write-through has announced the end itself.
	if (!capturing && !m_Published.load())
		m_CaptureEndedEvent.Notify();
}

} // namespace DataModel
} // namespace Pellix
