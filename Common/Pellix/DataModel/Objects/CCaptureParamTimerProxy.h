// A parameter of another thread (the plug-in's inputs and outputs) as a parameter of a skin model:
// the value is read through from the source, while the source's changes and gestures reach the proxy's
// listeners only on the ticks of the model's timer. The writable form passes writes and gestures
// through to the source and announces them at once.
#pragma once

#include "Pellix/DataModel/CCaptureTimerProxyBase.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TICaptureObjectTimerProxy.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// The source and the timer provider are not owned and must outlive the proxy.
class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam>,
                                     public CCaptureTimerProxyBase
{
public:
	// The proxy starts with the source's gesture state, ticking every 50 ms.
	CConstCaptureParamTimerProxy(const IConstCaptureParam& source, System::ITimerProvider& timerProvider);
	~CConstCaptureParamTimerProxy() override;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	// Read from the source on the caller's thread.
	float GetValue() const override { return m_Source.GetValue(); }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Source.GetInfo(); }
	const IConstParamInfo& GetInfo() const override { return m_Source.GetInfo(); }
	// The published gesture state.
	bool IsCapturing() const override { return m_Published.load(); }

	// Announces a flagged change of the source.
	void UpdateValue() override;

	// Periods of 0 or less count as 1 ms.
	void SetRefreshTime(int milliseconds) override { SetTimerPeriod(milliseconds); }
	int GetRefreshTime() const override { return GetTimerPeriod(); }

private:
	const IConstCaptureParam& m_Source;
};

class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>
{
public:
	CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider);

	// The write is announced once, at once, when the value asked for differs from the source's (an
	// ordered comparison) or a change was waiting; the next tick does not announce it again.
	void SetValue(float value) override;
	// Both act at once, also while paused, and announce only a change of the published state.
	void StartCapture() override;
	void StopCapture() override;

private:
	ICaptureParam& m_WritableSource;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
