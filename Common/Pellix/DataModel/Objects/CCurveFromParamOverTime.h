// The recent history of a parameter as a curve: y = the parameter's value x seconds before the newest
// entry, x from minus the duration to 0, sampled on every tick of a timer (a scrolling trace).
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"
#include "Pellix/Math/CSweptValues.h"
#include "Pellix/System/CPreciseCPUWatch.h"
#include "Pellix/System/ITimerProvider.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// The source is followed, not owned, and must outlive the object or be disconnected first; so must
// the timer provider. Ticks, notifications and reads run on the timer provider's thread.
class CCurveFromParamOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
      public virtual Core::IRefreshTime
{
public:
	static constexpr int kDefaultRefreshTime = 50;
	static constexpr int kDefaultDuration = 10000;

	// Samples every 50 ms over the last 10 s; the time origin is the moment of construction. A null
	// clock is the system's.
	CCurveFromParamOverTime(const IConstCaptureParam* source, System::ITimerProvider& timerProvider,
	                        const System::IMonotonicClock* clock = nullptr);
	CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
	CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;
	~CCurveFromParamOverTime() override;

	// Keeps the entries recorded so far; the Y axis becomes a copy of the new source's info and the
	// history's default its default. Notifies nothing.
	void SetSource(const IConstCaptureParam* source);
	// Ticks add nothing afterwards; the history stays and answers 0 where it does not reach.
	void Disconnect() override;

	// Periods below 2 ms count as 1 ms. The history keeps its newest entries.
	void SetRefreshTime(int milliseconds) override;
	int GetRefreshTime() const override { return m_RefreshTime; }
	// Negative durations count as 0. Sets the X axis and the history's span and capacity.
	void SetDuration(int milliseconds);
	// While paused the ticks add nothing; time runs on, so the pause shows as a straight line.
	void SetPaused(bool paused) { m_Running = !paused; }
	bool IsPaused() const { return !m_Running; }

	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const CCurveInfo& GetInfo() const override { return m_Info; }
	// For the creator, who sets the name and the comment.
	CCurveInfo& GetInfo() { return m_Info; }
	// The history itself.
	const Math::IFunction& GetValue() const override { return m_History; }
	const Math::CSweptValues& GetHistory() const { return m_History; }
	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// A history has no gesture: neither event ever fires.
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return false; }

	// Adds the source's present value at the present time and notifies.
	void OnTimer();

private:
	const IConstCaptureParam* m_Source;
	System::ITimerProvider& m_TimerProvider;
	// Registered again, never deleted, when the period changes: a listener may change the period from
	// inside the object's own tick.
	Core::TCommand<CCurveFromParamOverTime> m_TimerCommand;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	Math::CSweptValues m_History;
	CCurveInfo m_Info;
	int m_RefreshTime;
	int m_Duration;
	bool m_Running;
	System::CPreciseCPUWatch m_Watch;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
