/*
 * Samples the followed parameter on each timer tick into a swept history keyed by seconds on the
 * watch, and notifies listeners after each sample. The history's capacity is computed from both
 * the duration and the refresh period, so both setters recompute it and either order of changes
 * keeps it consistent. Disconnect stops sampling and leaves the recorded entries in place; the
 * destructor disconnects and also unregisters the tick.
 */
#include "Pellix/DataModel/Objects/CCurveFromParamOverTime.h"

#include "Pellix/DataModel/Objects/OverTimeHistory.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCurveFromParamOverTime::CCurveFromParamOverTime(const IConstCaptureParam* source,
                                                 System::ITimerProvider& timerProvider,
                                                 const System::IMonotonicClock* clock)
    : m_Source(nullptr), m_TimerProvider(timerProvider),
      m_TimerCommand(this, &CCurveFromParamOverTime::OnTimer), m_RefreshTime(kDefaultRefreshTime),
      m_Duration(0), m_Running(true), m_Watch(clock)
{
	// The watch is zeroed here but started only after the source, timer and duration are set up.
	m_Watch.Zero();
	SetSource(source);
	m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
	// Called after m_RefreshTime is set in the initializer list, because the capacity depends on
	// both values.
	SetDuration(kDefaultDuration);
	m_Watch.Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
	Disconnect();
	Core::ICommand* command = &m_TimerCommand;
	m_TimerProvider.RemoveTimer(command, false);
}

void CCurveFromParamOverTime::SetSource(const IConstCaptureParam* source)
{
	m_Source = source;
	// Reset before the null check, so a null source leaves the history answering 0 where it holds
	// no entries.
	m_History.SetDefaultValue(0.0f);
	if (m_Source == nullptr)
		return;
	m_History.SetDefaultValue(m_Source->GetInfo().GetDefault());
	m_Info.SetYAxisInfo(m_Source->GetInfo());
}

void CCurveFromParamOverTime::Disconnect()
{
	m_Source = nullptr;
	m_History.SetDefaultValue(0.0f);
}

void CCurveFromParamOverTime::SetRefreshTime(int milliseconds)
{
	// Example: 0 or 1 ms gives 1 ms, and 50 ms stays 50.
	m_RefreshTime = milliseconds < 2 ? 1 : milliseconds;
	Core::ICommand* command = &m_TimerCommand;
	// The same command object is removed and added again, so the timer keeps one entry and runs at
	// the new period.
	m_TimerProvider.RemoveTimer(command, false);
	m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
	OverTimeHistory::SetCapacityKeepingNewest(m_History,
	                                          OverTimeHistory::GetCapacity(m_Duration, m_RefreshTime));
}

void CCurveFromParamOverTime::SetDuration(int milliseconds)
{
	m_Duration = milliseconds < 0 ? 0 : milliseconds;
	// Converted to seconds, the unit of OnTimer's entries: 10000 ms gives a span of 10 s.
	m_History.SetTimeSpan(static_cast<float>(m_Duration / 1000.0));
	OverTimeHistory::SetCapacityKeepingNewest(m_History,
	                                          OverTimeHistory::GetCapacity(m_Duration, m_RefreshTime));
	CParamInfo axis;
	OverTimeHistory::SetTimeAxis(axis, m_Duration);
	m_Info.SetXAxisInfo(axis);
}

void CCurveFromParamOverTime::OnTimer()
{
	if (!m_Running || m_Source == nullptr)
		return;
	// Elapsed milliseconds times 0.001: 2500 ms becomes x = 2.5 s.
	const float seconds = static_cast<float>(m_Watch.GetElapsedMilliseconds() * 0.001);
	// An entry not later than the newest one (the clock's resolution) is refused by the history.
	m_History.AddValue(seconds, m_Source->GetValue());
	m_ValueChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
