// What every timer proxy shares: the flags that its source's listeners raise on any thread, the tick
// that republishes them on the timer's thread as the proxy's own events, the period and the pause.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICapture.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/System/ITimerProvider.h"

#include <atomic>

namespace Pellix
{
namespace DataModel
{

// The source and the timer provider are not owned and must outlive the proxy. The flags are the only
// state that the source's thread touches, hence atomics; everything else belongs to the timer's thread.
class CCaptureTimerProxyBase
{
public:
	CCaptureTimerProxyBase(const CCaptureTimerProxyBase&) = delete;
	CCaptureTimerProxyBase& operator=(const CCaptureTimerProxyBase&) = delete;

	// The timer stays registered while paused; changes that arrive meanwhile are published at the
	// first tick after resuming.
	void SetPaused(bool paused) { m_Enabled.store(!paused); }
	bool IsPaused() const { return !m_Enabled.load(); }

	// Publishes at most a gesture start, one value change and a gesture end, in that order: a gesture
	// that starts and ends between two ticks is not announced, its value change is.
	void OnTimer();

protected:
	static constexpr int kDefaultRefreshTime = 50;

	CCaptureTimerProxyBase(const Core::IConstCapture& sourceCapture,
	                       const Core::IValueChangedEventProvider& sourceValue,
	                       System::ITimerProvider& timerProvider);
	virtual ~CCaptureTimerProxyBase();

	// The derived proxy listens to its source first, then takes what it needs of the source's value,
	// then starts the timer: a change after the listeners are in is flagged, and no tick reaches a
	// half-built proxy. It detaches before its own members go. Attaching also publishes the source's
	// gesture state as it is, without an event.
	void AttachToSource();
	void StartTimer();
	void Detach();

	virtual void UpdateValue() = 0;

	// Periods of 0 or less become 1 ms: some providers would spin. The same command is registered
	// again, never deleted, so a listener may change the period from inside the proxy's own tick.
	void SetTimerPeriod(int milliseconds);
	int GetTimerPeriod() const { return m_RefreshTime; }

	// True when a change was flagged; the flag is cleared before the caller reads the source, so a
	// change flagged meanwhile is taken by the next tick at the latest.
	bool TakePendingChange() { return m_ValuePending.exchange(false); }

	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	// The gesture state the proxy's listeners were last told.
	std::atomic<bool> m_Published;
	// The source's gesture state as its own events last reported it.
	std::atomic<bool> m_SourceCapturing;
	std::atomic<bool> m_ValuePending;

private:
	void OnSourceCaptureStarted() { m_SourceCapturing.store(true); }
	void OnSourceCaptureEnded() { m_SourceCapturing.store(false); }
	void OnSourceValueChanged() { m_ValuePending.store(true); }

	typedef Core::TCommand<CCaptureTimerProxyBase> CCommand;

	const Core::IConstCapture& m_SourceCapture;
	const Core::IValueChangedEventProvider& m_SourceValue;
	System::ITimerProvider& m_TimerProvider;
	CCommand m_ValueListener;
	CCommand m_TimerCommand;
	CCommand m_CaptureStartedListener;
	CCommand m_CaptureEndedListener;
	std::atomic<bool> m_Enabled;
	int m_RefreshTime;
	bool m_Listening;
	bool m_TimerStarted;
};

} // namespace DataModel
} // namespace Pellix
