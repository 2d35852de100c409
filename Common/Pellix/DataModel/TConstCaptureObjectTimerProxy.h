// An output of another thread that is not a plain number (a curve, a surface, a text) as a read-only
// object of a skin model: the proxy keeps its own copy of the value, taken from the source's factory
// only on the ticks of the model's timer that follow a change, and publishes it there.
#pragma once

#include "Pellix/DataModel/CCaptureTimerProxyBase.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/Objects/IConstSurfaceInfo.h"
#include "Pellix/DataModel/TICaptureObjectFactory.h"
#include "Pellix/DataModel/TICaptureObjectTimerProxy.h"
#include "Pellix/DataModel/TProxyValueFallback.h"

namespace Pellix
{
namespace DataModel
{

// The source and the timer provider are not owned and must outlive the proxy.
template <typename T, typename Info>
class TConstCaptureObjectTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>>,
      public CCaptureTimerProxyBase
{
public:
	typedef TIConstCaptureObjectFactory<T, Info> Source;

	// GetValue is valid at once: the first copy is taken here, without a notification.
	TConstCaptureObjectTimerProxy(const Source& source, System::ITimerProvider& timerProvider)
	    : CCaptureTimerProxyBase(source, source, timerProvider), m_Source(source)
	{
		AttachToSource();
		TakeCopy();
		StartTimer();
	}
	TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
	TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;
	~TConstCaptureObjectTimerProxy() override { Detach(); }

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	// The proxy's own copy, valid until the next tick that takes over a change.
	T GetValue() const override { return m_Value.GetValue(); }
	// Never copied: the source's info at the moment of the call.
	const IConstObjectInfo& GetObjectInfo() const override { return m_Source.GetInfo(); }
	const Info& GetInfo() const override { return m_Source.GetInfo(); }
	bool IsCapturing() const override { return m_Published.load(); }

	// Values are never compared: every flagged change costs one copy and one notification, also a
	// text equal to the held one.
	void UpdateValue() override
	{
		if (!TakePendingChange())
			return;
		TakeCopy();
		m_ValueChangedEvent.Notify();
	}

	// Periods of 0 or less count as 1 ms.
	void SetRefreshTime(int milliseconds) override { SetTimerPeriod(milliseconds); }
	int GetRefreshTime() const override { return GetTimerPeriod(); }

private:
	// The source makes the copy under its own lock; the proxy adopts it without copying again.
	void TakeCopy()
	{
		typename Core::TValueTraits<T>::Created copy = m_Source.CreateValue();
		if (copy == nullptr)
			copy = TProxyValueFallback<T, Info>::Create(m_Source.GetInfo());
		m_Value.AdoptValue(copy);
	}

	const Source& m_Source;
	Core::TValue<T, Core::CEventProvider> m_Value;
};

} // namespace DataModel
} // namespace Pellix
