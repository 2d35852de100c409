// A parameter standing in front of another, its target, that makes the target glide: a value written
// here is shown at once and reached by the target in a straight line over the duration, while a
// change of the target from elsewhere is taken over here without a glide.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/IDisconnectAndPause.h"
#include "Pellix/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// The target is not owned; it must outlive this object or be disconnected first. So must the timer
// provider. Runs on the timer provider's thread.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime
{
public:
	static constexpr int kDefaultDuration = 250;

	// Enabled, gliding over 250 ms in steps of 50 ms. A null target connects nothing; a null clock is
	// the system's.
	CCaptureParamAnimation(System::ITimerProvider& timerProvider, ICaptureParam* target,
	                       const System::IMonotonicClock* clock = nullptr);
	CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
	CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;
	~CCaptureParamAnimation() override;

	// Takes the target's info and value (without a glide) and follows it from then on.
	void Connect(ICaptureParam& target) override;
	// Later writes change only this object.
	void Disconnect() override;

	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const IConstParamInfo& GetInfo() const override { return m_Info; }
	float GetValue() const override { return m_Value; }
	// Limited to the target's range (0 to 0 before a target was connected). A value equal to the
	// present one (a NaN counts as equal) does nothing; any other notifies, also when the limit
	// makes it equal, and starts the target's glide.
	void SetValue(float value) override;
	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }

	// The target's gesture starts at once and ends with the glide that follows the end.
	void StartCapture() override;
	void StopCapture() override;
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

	// Disabled, the target takes every value at once, inside SetValue.
	void Enable(bool enable) override;
	bool IsEnabled() const override { return m_Enabled; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

	// Periods of 0 or less count as 1 ms.
	void SetRefreshTime(int milliseconds) override { m_Link.SetRefreshTime(milliseconds); }
	int GetRefreshTime() const override { return m_Link.GetRefreshTime(); }
	// Paused, values are still taken and notified but no new glide starts; a running one completes.
	// Resuming glides the target to the present value.
	void Pause(bool pause) override { m_Link.Pause(pause); }
	// Negative durations count as 0.
	void SetDuration(int milliseconds);

private:
	void OnTargetValueChanged();
	void OnTargetInfoChanged();

	float m_Value;
	bool m_Capturing;
	bool m_Enabled;
	int m_Duration;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	// Its source is this object and its destination the target: the only place that holds the target.
	CCaptureParamTimeLink m_Link;
	CParamInfo m_Info;
	Core::TCommand<CCaptureParamAnimation> m_TargetValueListener;
	Core::TCommand<CCaptureParamAnimation> m_TargetInfoListener;
	// Set while SetValue runs: the target's notifications of its own steps are not changes from elsewhere.
	bool m_Writing;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
