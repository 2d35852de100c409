// The one-way link whose destination glides to the source's value instead of jumping: every change of
// the source starts an animation that moves the destination in a straight line over a fixed duration,
// one step per tick of a timer.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/DataModel/TCaptureObjectLink.h"
#include "Pellix/System/CPreciseCPUWatch.h"
#include "Pellix/System/ITimerProvider.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{

// Src and Dst as for every one-way link. A derived link says how an animation is prepared and how a
// progress from 0 to 1 is applied. The timer provider is not owned and must outlive the link.
template <class Src, class Dst>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<Src, Dst>, public virtual Core::IRefreshTime
{
public:
	static constexpr int kDefaultDuration = 250;
	static constexpr int kDefaultRefreshTime = 50;

	// The link ticks from now on, whether or not an animation runs. A null clock is the system's.
	TCaptureObjectTimeLink(System::ITimerProvider& timerProvider, Src* source, Dst* destination,
	                       const System::IMonotonicClock* clock = nullptr)
	    : TBaseCaptureObjectLink<Src, Dst>(source, destination), m_Watch(clock), m_Animating(false),
	      m_Applying(false), m_GestureEndPending(false), m_TimerProvider(timerProvider),
	      m_Duration(kDefaultDuration), m_RefreshTime(kDefaultRefreshTime), m_Restarts(0),
	      m_TimerCommand(this, &TCaptureObjectTimeLink::OnTimer)
	{
		m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
	}

	~TCaptureObjectTimeLink() override
	{
		Core::ICommand* command = &m_TimerCommand;
		m_TimerProvider.RemoveTimer(command, false);
	}

	// Periods of 0 or less count as 1 ms. A new period takes effect at once.
	void SetRefreshTime(int milliseconds) override
	{
		if (milliseconds < 1)
			milliseconds = 1;
		if (milliseconds == m_RefreshTime)
			return;
		m_RefreshTime = milliseconds;
		Core::ICommand* command = &m_TimerCommand;
		m_TimerProvider.RemoveTimer(command, false);
		m_TimerProvider.AddTimer(m_RefreshTime, &m_TimerCommand);
	}
	int GetRefreshTime() const override { return m_RefreshTime; }

	// Negative durations count as 0: the destination then takes the target inside the change that
	// asks for it. A running animation takes the new duration at its next tick.
	void SetDuration(int milliseconds)
	{
		const double duration = milliseconds < 0 ? 0.0 : static_cast<double>(milliseconds);
		if (duration != m_Duration)
			m_Duration = duration;
	}
	double GetDuration() const { return m_Duration; }

	bool IsAnimating() const { return m_Animating; }
	// True while a tick applies a step to the destination: the destination's own listeners can tell
	// the link's steps from changes made elsewhere.
	bool IsApplying() const { return m_Applying; }

	// One step of the running animation; the last one ends the gesture the source has ended.
	void OnTimer()
	{
		if (!m_Animating)
			return;
		const double elapsed = static_cast<double>(m_Watch.GetElapsedTicks()) / 1000000.0;
		double progress = m_Duration > 0.0 ? elapsed / m_Duration : 1.0;
		if (progress >= 1.0)
			progress = 1.0;
		else if (progress <= 0.0)
			progress = 0.0;
		const std::uint64_t restarts = m_Restarts;
		m_Applying = true;
		const bool goOn = ApplyProgress(progress);
		m_Applying = false;
		// A change that the step caused (through a loop of links back to the source) started a new
		// animation, which goes on.
		if (restarts != m_Restarts)
			return;
		if (progress != 1.0 && goOn)
			return;
		m_Animating = false;
		if (m_GestureEndPending)
			EndForwardedGesture();
	}

protected:
	// Starts an animation from the destination's present value; a running one is restarted from there.
	void Update() override
	{
		++m_Restarts;
		m_Watch.Start();
		m_Animating = PrepareAnimation();
		if (m_Duration <= 0.0)
			OnTimer();
		// No animation runs to end the gesture that the source has ended.
		if (!m_Animating && m_GestureEndPending)
			EndForwardedGesture();
	}

	void OnSourceCaptureStarted() override
	{
		m_GestureEndPending = false;
		TBaseCaptureObjectLink<Src, Dst>::OnSourceCaptureStarted();
	}

	// The destination's gesture ends with the running animation, so that a host records the whole
	// glide; without an animation it ends at once (a host's gesture would stay open otherwise).
	void OnSourceCaptureEnded() override
	{
		m_GestureEndPending = true;
		if (!m_Animating)
			EndForwardedGesture();
	}

	// Reads the start and the target; false when there is nothing to animate.
	virtual bool PrepareAnimation() = 0;
	// Applies progress p in [0, 1]; false stops the animation early.
	virtual bool ApplyProgress(double progress) = 0;

private:
	void EndForwardedGesture()
	{
		m_GestureEndPending = false;
		if (!this->m_CaptureForwarded)
			return;
		this->m_CaptureForwarded = false;
		if (this->m_Destination != nullptr)
			this->m_Destination->StopCapture();
	}

	System::CPreciseCPUWatch m_Watch;
	bool m_Animating;
	bool m_Applying;
	bool m_GestureEndPending;
	System::ITimerProvider& m_TimerProvider;
	double m_Duration;
	int m_RefreshTime;
	// Counts the animations started, so that a tick sees whether its own step started another.
	std::uint64_t m_Restarts;
	Core::TCommand<TCaptureObjectTimeLink> m_TimerCommand;
};

} // namespace DataModel
} // namespace Pellix
