// A curve or surface of a model that lives on another thread, as an ordinary object of a model on
// this one. The source's thread clones each new function into a single pending slot and posts at most
// one update while the slot is full; the proxy's thread takes the finished clone over and shows it.
#pragma once

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/CProxyPoster.h"
#include "Pellix/DataModel/TICaptureObjectProxy.h"
#include "Pellix/DataModel/TProxyValueFallback.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/IThreadInvoker.h"

#include <atomic>

namespace Pellix
{
namespace DataModel
{

// R is the read-only interface of the kind (its value a const F&). The source and both invokers are
// not owned and must outlive the proxy. Connected when constructed; only the destructor disconnects.
template <class R, class Info, class F> class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<R>
{
public:
	// Waits until the source's thread has connected the proxy and cloned the first value.
	TConstObjectMTProxy(const R* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker)
	    : m_TargetInvoker(targetInvoker), m_SourceInvoker(sourceInvoker), m_Displayed(nullptr), m_Pending(nullptr),
	      m_ShownCapture(false), m_SourceCapture(false), m_Source(source), m_Connected(false),
	      m_ValueListener(this, &TConstObjectMTProxy::OnSourceValueChanged),
	      m_CaptureStartedListener(this, &TConstObjectMTProxy::OnSourceCaptureStarted),
	      m_CaptureEndedListener(this, &TConstObjectMTProxy::OnSourceCaptureEnded),
	      m_UpdateCommand(this, &IProxyValueUpdate::UpdateValue),
	      m_CaptureCommand(this, &TConstObjectMTProxy::PublishCaptureState)
	{
		RunOnSource(&TConstObjectMTProxy::ConnectToSource);
		// A source thread that never connected, or a source that gave no clone: readers still get a
		// function.
		if (m_Displayed == nullptr)
			m_Displayed = TProxyValueFallback<const F&, Info>::Create(m_Source->GetInfo());
		if (m_ShownCapture.load())
			m_CaptureStartedEvent.Notify();
	}
	TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
	TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;

	// Posts still queued on the target's thread find the proxy gone and run nothing.
	~TConstObjectMTProxy() override
	{
		m_Poster.Revoke();
		const bool ran = RunOnSource(&TConstObjectMTProxy::DisconnectFromSource);
		if (!ran && m_Connected.load())
			DisconnectFromSource();
		delete m_Displayed;
		Core::CAutoLock lock(m_Lock);
		delete m_Pending;
		m_Pending = nullptr;
	}

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// The shown clone, valid until the proxy next takes a value, on the target's thread.
	const F& GetValue() const override { return *m_Displayed; }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Source->GetInfo(); }
	const Info& GetInfo() const override { return m_Source->GetInfo(); }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_ShownCapture.load(); }

	// Target thread: takes the waiting clone over, when there is one, and announces it.
	void UpdateValue() override
	{
		F* taken;
		{
			Core::CAutoLock lock(m_Lock);
			taken = m_Pending;
			m_Pending = nullptr;
		}
		if (taken == nullptr)
			return;
		delete m_Displayed;
		m_Displayed = taken;
		m_ValueChangedEvent.Notify();
	}

protected:
	template <class Object, typename Method> bool RunOnSourceAs(Object* object, Method method)
	{
		if (m_SourceInvoker == nullptr)
			return false;
		return m_SourceInvoker->InvokeAndWait(new Core::TCommand<Object>(object, method), true);
	}
	bool RunOnSource(void (TConstObjectMTProxy::*method)()) { return RunOnSourceAs(this, method); }

	// Target thread: a write shows a clone of the written function at once.
	void ShowWrittenValue(const F& value)
	{
		F* clone = value.Clone();
		if (clone == nullptr)
			return;
		delete m_Displayed;
		m_Displayed = clone;
	}

	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	System::IThreadInvoker* m_TargetInvoker;
	System::IThreadInvoker* m_SourceInvoker;
	// Guards the pending slot only; never held while posting or notifying.
	System::CCriticalSection m_Lock;
	F* m_Displayed;
	F* m_Pending;
	std::atomic<bool> m_ShownCapture;
	std::atomic<bool> m_SourceCapture;

private:
	void ConnectToSource()
	{
		m_Source->GetCaptureStartedEvent().AddListener(&m_CaptureStartedListener);
		m_Source->GetCaptureEndedEvent().AddListener(&m_CaptureEndedListener);
		m_Source->GetValueChangedEvent().AddListener(&m_ValueListener);
		m_Connected.store(true);
		m_Displayed = m_Source->GetValue().Clone();
		m_ShownCapture.store(m_Source->IsCapturing());
		m_SourceCapture.store(m_Source->IsCapturing());
	}

	void DisconnectFromSource()
	{
		if (!m_Connected.exchange(false))
			return;
		m_Source->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
		m_Source->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
		m_Source->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	}

	// Source thread: one clone per change, but one post only while a clone waits; a superseded clone
	// is deleted unseen.
	void OnSourceValueChanged()
	{
		F* clone = m_Source->GetValue().Clone();
		if (clone == nullptr)
			return;
		F* previous;
		{
			Core::CAutoLock lock(m_Lock);
			previous = m_Pending;
			m_Pending = clone;
		}
		delete previous;
		if (previous == nullptr)
			m_Poster.Post(m_TargetInvoker, m_UpdateCommand);
	}

	void OnSourceCaptureStarted()
	{
		m_SourceCapture.store(true);
		if (!m_ShownCapture.load())
			m_Poster.Post(m_TargetInvoker, m_CaptureCommand);
	}

	void OnSourceCaptureEnded()
	{
		m_SourceCapture.store(false);
		if (m_ShownCapture.load())
			m_Poster.Post(m_TargetInvoker, m_CaptureCommand);
	}

	void PublishCaptureState()
	{
		// The source's state is read again after the shown one is stored, so an edge that comes
		// meanwhile is either seen here or posted again. A start and an end that both came before
		// this ran show nothing. Nothing is touched after the notification: a listener may destroy
		// the proxy.
		const bool before = m_ShownCapture.load();
		for (;;)
		{
			const bool source = m_SourceCapture.load();
			if (m_ShownCapture.load() == source)
				break;
			m_ShownCapture.store(source);
		}
		const bool after = m_ShownCapture.load();
		if (after != before)
			(after ? m_CaptureStartedEvent : m_CaptureEndedEvent).Notify();
	}

	const R* m_Source;
	std::atomic<bool> m_Connected;
	Core::TCommand<TConstObjectMTProxy> m_ValueListener;
	Core::TCommand<TConstObjectMTProxy> m_CaptureStartedListener;
	Core::TCommand<TConstObjectMTProxy> m_CaptureEndedListener;
	Core::TCommand<IProxyValueUpdate> m_UpdateCommand;
	Core::TCommand<TConstObjectMTProxy> m_CaptureCommand;
	CProxyPoster m_Poster;
};

// W is the writable interface of the kind; the source is the same object seen through it.
template <class W, class R, class Info, class F>
class TObjectMTProxy : public TConstObjectMTProxy<R, Info, F>, public virtual TICaptureObjectProxy<R, W>
{
	typedef TConstObjectMTProxy<R, Info, F> Base;

public:
	TObjectMTProxy(W* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker)
	    : Base(source, targetInvoker, sourceInvoker), m_WritableSource(source)
	{
	}

	// Shows a clone of the function at once, without a notification; the source's change comes back
	// through its own event and is announced when that update runs. The function is passed by
	// reference: the call waits.
	void SetValue(const F& value) override
	{
		this->ShowWrittenValue(value);
		if (this->m_SourceInvoker == nullptr)
			return;
		typedef Core::TArgCommand<Core::TIValue<const F&>, const F&> CSetter;
		Core::TIValue<const F&>* target = m_WritableSource;
		this->m_SourceInvoker->InvokeAndWait(
		    new Core::TArgCommandWrapper<CSetter>(target, &Core::TIValue<const F&>::SetValue, value), true);
	}

	void StartCapture() override
	{
		const bool was = this->m_ShownCapture.exchange(true);
		this->RunOnSourceAs(static_cast<Core::ICapture*>(m_WritableSource), &Core::ICapture::StartCapture);
		if (!was)
			this->m_CaptureStartedEvent.Notify();
	}

	void StopCapture() override
	{
		const bool was = this->m_ShownCapture.exchange(false);
		this->RunOnSourceAs(static_cast<Core::ICapture*>(m_WritableSource), &Core::ICapture::StopCapture);
		if (was)
			this->m_CaptureEndedEvent.Notify();
	}

private:
	W* m_WritableSource;
};

typedef TConstObjectMTProxy<IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction> CConstCaptureCurveMTProxy;
typedef TObjectMTProxy<ICaptureCurve, IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>
    CCaptureCurveMTProxy;
typedef TConstObjectMTProxy<IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>
    CConstCaptureSurfaceMTProxy;
typedef TObjectMTProxy<ICaptureSurface, IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>
    CCaptureSurfaceMTProxy;

} // namespace DataModel
} // namespace Pellix
