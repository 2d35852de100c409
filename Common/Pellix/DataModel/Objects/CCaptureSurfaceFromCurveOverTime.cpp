/*
 * Turns a curve changing over time into a surface. Each timer tick stores the source curve's
 * current value in a history, stamped with the stopwatch's seconds. The surface's x axis is time,
 * its y axis is the curve's x axis, and its z axis is the curve's y axis. The refresh period and
 * the duration together set how many entries the history keeps. The constructor zeroes the watch,
 * attaches the source, registers the timer and sizes the history before starting the watch, so the
 * first tick's time counts from construction.
 */
#include "Pellix/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"

#include "Pellix/DataModel/Objects/OverTimeHistory.h"
#include "Pellix/Math/CConstantFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve* source,
                                                                   System::ITimerProvider& timerProvider,
                                                                   const System::IMonotonicClock* clock)
    : m_Source(nullptr), m_TimerProvider(timerProvider),
      m_TimerCommand(this, &CCaptureSurfaceFromCurveOverTime::OnTimer), m_RefreshTime(kDefaultRefreshTime),
      m_Duration(0), m_Running(true), m_Watch(clock)
{
	m_Watch.Zero();
	// SetSource begins with Disconnect, so listeners get one notification even here.
	SetSource(source);
	m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
	SetDuration(kDefaultDuration);
	m_Watch.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
	Disconnect();
	// The timer is removed after Disconnect so that OnTimer cannot run on a destroyed object.
	Core::ICommand* command = &m_TimerCommand;
	m_TimerProvider.RemoveTimer(command, false);
}

void CCaptureSurfaceFromCurveOverTime::SetSource(const IConstCaptureCurve* source)
{
	Disconnect();
	m_Source = source;
	if (m_Source == nullptr)
		return;
	const IConstCurveInfo& info = m_Source->GetInfo();
	// The history's default becomes a constant at the curve's y default, and the curve's axes
	// shift up one place into the surface's y and z axes.
	m_History.SetDefaultFunction(Math::CConstantFunction(info.GetYAxisInfo().GetDefault()));
	m_Info.SetYAxisInfo(info.GetXAxisInfo());
	m_Info.SetZAxisInfo(info.GetYAxisInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
	m_Source = nullptr;
	// With no source, the default falls back to the constant 0, and listeners are told at once.
	m_History.SetDefaultFunction(Math::CConstantFunction(0.0f));
	m_ValueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int milliseconds)
{
	// Periods below 2 become 1: 0 or -5 gives 1, while 5 stays 5. The timer is re-registered with
	// the new period, and the capacity is recomputed, keeping the newest entries.
	m_RefreshTime = milliseconds < 2 ? 1 : milliseconds;
	Core::ICommand* command = &m_TimerCommand;
	m_TimerProvider.RemoveTimer(command, false);
	m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
	OverTimeHistory::SetCapacityKeepingNewest(m_History,
	                                          OverTimeHistory::GetCapacity(m_Duration, m_RefreshTime));
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int milliseconds)
{
	// Negative durations become 0. The span is in seconds, so 2500 ms gives 2.5.
	m_Duration = milliseconds < 0 ? 0 : milliseconds;
	m_History.SetTimeSpan(static_cast<float>(m_Duration / 1000.0));
	OverTimeHistory::SetCapacityKeepingNewest(m_History,
	                                          OverTimeHistory::GetCapacity(m_Duration, m_RefreshTime));
	CParamInfo axis;
	OverTimeHistory::SetTimeAxis(axis, m_Duration);
	m_Info.SetXAxisInfo(axis);
	m_ValueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
	// While stopped or without a source, a tick records and notifies nothing.
	if (!m_Running || m_Source == nullptr)
		return;
	// Elapsed milliseconds are scaled in double before narrowing, so 1500 ms gives 1.5 s.
	const float seconds = static_cast<float>(m_Watch.GetElapsedMilliseconds() * 0.001);
	// The history keeps a clone; an entry not later than the newest one is refused.
	m_History.AddCurve(seconds, m_Source->GetValue());
	m_ValueChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
