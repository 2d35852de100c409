#include "Pellix/DataModel/Objects/CCaptureParamAnimation.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider& timerProvider, ICaptureParam* target,
                                               const System::IMonotonicClock* clock)
    : m_Value(0.0f), m_Capturing(false), m_Enabled(true), m_Duration(kDefaultDuration),
      m_Link(timerProvider, nullptr, nullptr, clock), m_Info(kParamTypeReal),
      m_TargetValueListener(this, &CCaptureParamAnimation::OnTargetValueChanged),
      m_TargetInfoListener(this, &CCaptureParamAnimation::OnTargetInfoChanged), m_Writing(false)
{
	m_Link.SetDuration(m_Duration);
	m_Link.Enable(true);
	if (target != nullptr)
		Connect(*target);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
	Disconnect();
}

void CCaptureParamAnimation::Connect(ICaptureParam& target)
{
	Disconnect();
	m_Info.CopyFrom(target.GetInfo());
	// No source yet, so attaching the destination animates nothing.
	m_Link.SetDestination(&target);
	SetValue(target.GetValue());
	// The link finds the target already at this object's value.
	m_Link.SetSource(this);
	target.GetValueChangedEvent().AddListener(&m_TargetValueListener);
	target.GetInfo().GetChangedEvent().AddListener(&m_TargetInfoListener);
}

void CCaptureParamAnimation::Disconnect()
{
	if (ICaptureParam* target = m_Link.GetDestination())
	{
		target->GetValueChangedEvent().RemoveListener(&m_TargetValueListener);
		target->GetInfo().GetChangedEvent().RemoveListener(&m_TargetInfoListener);
	}
	m_Link.SetDestination(nullptr);
	m_Link.SetSource(nullptr);
}

void CCaptureParamAnimation::SetValue(float value)
{
	if (!(value < m_Value || value > m_Value))
		return;
	// Saved and restored, so that a write from inside a listener does not end the outer one's guard.
	const bool wasWriting = m_Writing;
	m_Writing = true;
	m_Value = value;
	if (value > m_Info.GetMax())
		m_Value = m_Info.GetMax();
	else if (m_Value < m_Info.GetMin())
		m_Value = m_Info.GetMin();
	// The link, a listener of this event, starts the target's glide.
	m_ValueChangedEvent.Notify();
	m_Writing = wasWriting;
}

void CCaptureParamAnimation::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCaptureParamAnimation::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

void CCaptureParamAnimation::Enable(bool enable)
{
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	m_Link.SetDuration(m_Enabled ? m_Duration : 0);
	m_EnabledChangedEvent.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds)
{
	m_Duration = milliseconds < 0 ? 0 : milliseconds;
	if (m_Enabled)
		m_Link.SetDuration(m_Duration);
}

void CCaptureParamAnimation::OnTargetValueChanged()
{
	// The link's own steps are not changes from elsewhere.
	ICaptureParam* target = m_Link.GetDestination();
	if (target == nullptr || m_Writing || m_Link.IsApplying())
		return;
	SetValue(target->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged()
{
	if (ICaptureParam* target = m_Link.GetDestination())
		m_Info.CopyFrom(target->GetInfo());
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
