#include "Pellix/DataModel/Objects/CCaptureParamTimerProxy.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(const IConstCaptureParam& source,
                                                           System::ITimerProvider& timerProvider)
    : CCaptureTimerProxyBase(source, source, timerProvider), m_Source(source)
{
	AttachToSource();
	StartTimer();
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
	Detach();
}

void CConstCaptureParamTimerProxy::UpdateValue()
{
	// Listeners read the value through GetValue; any number of changes makes one notification.
	if (TakePendingChange())
		m_ValueChangedEvent.Notify();
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), m_WritableSource(source)
{
}

void CCaptureParamTimerProxy::SetValue(float value)
{
	const float old = m_WritableSource.GetValue();
	// A change waiting from elsewhere is announced by this write: listeners read the latest value.
	const bool hadPending = TakePendingChange();
	m_WritableSource.SetValue(value);
	// The source's own notification of this write flagged it again.
	TakePendingChange();
	if (old < value || old > value || hadPending)
		m_ValueChangedEvent.Notify();
}

void CCaptureParamTimerProxy::StartCapture()
{
	const bool was = m_Published.exchange(true);
	m_WritableSource.StartCapture();
	if (!was)
		m_CaptureStartedEvent.Notify();
}

void CCaptureParamTimerProxy::StopCapture()
{
	const bool was = m_Published.exchange(false);
	m_WritableSource.StopCapture();
	if (was)
		m_CaptureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
