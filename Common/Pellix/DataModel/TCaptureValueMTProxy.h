// A parameter or string of a model that lives on another thread, as an ordinary object of a model on
// this one: the proxy shows its own copy of the source's value, hears the source's changes and
// gestures on the source's thread and publishes them on its own thread through posts, and carries
// writes and gestures over to the source's thread, waiting until they ran there.
#pragma once

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/CProxyPoster.h"
#include "Pellix/DataModel/Objects/CParamFloatValueHolder.h"
#include "Pellix/DataModel/Objects/CStringValueHolder.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TICaptureObjectProxy.h"
#include "Pellix/System/IThreadInvoker.h"

#include <atomic>
#include <type_traits>

namespace Pellix
{
namespace DataModel
{

// R is the read-only interface of the kind, T its value type (float or const char*) and Holder the
// holder of such a value. The source and both invokers are not owned and must outlive the proxy.
// Connected when constructed; only the destructor disconnects.
template <class R, class Info, typename T, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<R>
{
	static constexpr bool kText = std::is_same<T, const char*>::value;

public:
	// Waits until the source's thread has connected the proxy and handed it the first value.
	TConstCaptureValueMTProxy(const R* source, System::IThreadInvoker* targetInvoker,
	                          System::IThreadInvoker* sourceInvoker)
	    : m_TargetInvoker(targetInvoker), m_SourceInvoker(sourceInvoker), m_ShownCapture(false),
	      m_SourceCapture(false), m_Source(source), m_Connected(false),
	      m_ValueListener(this, &TConstCaptureValueMTProxy::OnSourceValueChanged),
	      m_CaptureStartedListener(this, &TConstCaptureValueMTProxy::OnSourceCaptureStarted),
	      m_CaptureEndedListener(this, &TConstCaptureValueMTProxy::OnSourceCaptureEnded),
	      m_UpdateCommand(this, &IProxyValueUpdate::UpdateValue),
	      m_CaptureCommand(this, &TConstCaptureValueMTProxy::PublishCaptureState)
	{
		RunOnSource(&TConstCaptureValueMTProxy::ConnectToSource);
		if (m_ShownCapture.load())
			m_CaptureStartedEvent.Notify();
	}
	TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
	TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;

	// Posts still queued on the target's thread find the proxy gone and run nothing.
	~TConstCaptureValueMTProxy() override
	{
		m_Poster.Revoke();
		const bool ran = RunOnSource(&TConstCaptureValueMTProxy::DisconnectFromSource);
		// A source thread that no longer runs anything must not keep listeners of a dead proxy.
		if (!ran && m_Connected.load())
			DisconnectFromSource();
	}

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// A text stays valid until the proxy next takes a value, on the target's thread.
	T GetValue() const override { return m_Displayed.GetValue(); }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Source->GetInfo(); }
	const Info& GetInfo() const override { return m_Source->GetInfo(); }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_ShownCapture.load(); }

	// Target thread: shows the source's latest value, once, when it differs from the shown one.
	void UpdateValue() override
	{
		bool changed = false;
		if constexpr (kText)
		{
			Core::CAutoLock pendingLock(m_Pending.GetLock());
			Core::CCharString copy(m_Pending.GetValue());
			Core::CAutoLock displayedLock(m_Displayed.GetLock());
			if (!m_Displayed.Equals(copy.GetString()))
			{
				m_Displayed.SetValue(copy.GetString());
				changed = true;
			}
		}
		else
		{
			// The source compares a new value with the shown one after storing it; storing the shown
			// value and then reading the pending one again means that a change back to the old value,
			// made while this runs, is either seen here or posted by the source.
			const float before = m_Displayed.GetValue();
			for (;;)
			{
				const float pending = m_Pending.GetValue();
				if (m_Displayed.Equals(pending))
					break;
				m_Displayed.SetValue(pending);
			}
			changed = !m_Displayed.Equals(before);
		}
		if (changed)
			m_ValueChangedEvent.Notify();
	}

protected:
	// Runs a fresh command on the source's thread and waits for it.
	template <class Object, typename Method> bool RunOnSourceAs(Object* object, Method method)
	{
		if (m_SourceInvoker == nullptr)
			return false;
		return m_SourceInvoker->InvokeAndWait(new Core::TCommand<Object>(object, method), true);
	}
	bool RunOnSource(void (TConstCaptureValueMTProxy::*method)()) { return RunOnSourceAs(this, method); }

	// Target thread: the write of the shown value that comes before forwarding a write.
	bool ShowWrittenValue(T value)
	{
		if constexpr (kText)
		{
			Core::CAutoLock displayedLock(m_Displayed.GetLock());
			if (m_Displayed.Equals(value))
				return false;
			m_Displayed.SetValue(value);
			return true;
		}
		else
		{
			if (m_Displayed.Equals(value))
				return false;
			m_Displayed.SetValue(value);
			return true;
		}
	}

	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	System::IThreadInvoker* m_TargetInvoker;
	System::IThreadInvoker* m_SourceInvoker;
	Holder m_Displayed;
	Holder m_Pending;
	std::atomic<bool> m_ShownCapture;
	std::atomic<bool> m_SourceCapture;

private:
	void ConnectToSource()
	{
		m_Source->GetCaptureStartedEvent().AddListener(&m_CaptureStartedListener);
		m_Source->GetCaptureEndedEvent().AddListener(&m_CaptureEndedListener);
		m_Source->GetValueChangedEvent().AddListener(&m_ValueListener);
		m_Connected.store(true);
		const T value = m_Source->GetValue();
		if constexpr (kText)
		{
			Core::CAutoLock pendingLock(m_Pending.GetLock());
			Core::CAutoLock displayedLock(m_Displayed.GetLock());
			m_Displayed.SetValue(value);
			m_Pending.SetValue(value);
		}
		else
		{
			m_Displayed.SetValue(value);
			m_Pending.SetValue(value);
		}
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

	// Source thread: at most one post per change, none for a change back to the shown value.
	void OnSourceValueChanged()
	{
		const T value = m_Source->GetValue();
		bool differs;
		if constexpr (kText)
		{
			Core::CAutoLock pendingLock(m_Pending.GetLock());
			m_Pending.SetValue(value);
			Core::CAutoLock displayedLock(m_Displayed.GetLock());
			differs = !m_Displayed.Equals(value);
		}
		else
		{
			m_Pending.SetValue(value);
			differs = !m_Displayed.Equals(value);
		}
		if (differs)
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

	// Target thread: edges are not queued, the latest gesture state is shown.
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
	Core::TCommand<TConstCaptureValueMTProxy> m_ValueListener;
	Core::TCommand<TConstCaptureValueMTProxy> m_CaptureStartedListener;
	Core::TCommand<TConstCaptureValueMTProxy> m_CaptureEndedListener;
	Core::TCommand<IProxyValueUpdate> m_UpdateCommand;
	Core::TCommand<TConstCaptureValueMTProxy> m_CaptureCommand;
	CProxyPoster m_Poster;
};

// W is the writable interface of the kind; the source is the same object seen through it.
template <class W, class R, class Info, typename T, class Holder>
class TCaptureValueMTProxy : public TConstCaptureValueMTProxy<R, Info, T, Holder>,
                             public virtual TICaptureObjectProxy<R, W>
{
	typedef TConstCaptureValueMTProxy<R, Info, T, Holder> Base;

public:
	TCaptureValueMTProxy(W* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker)
	    : Base(source, targetInvoker, sourceInvoker), m_WritableSource(source)
	{
	}

	// The shown value takes the written one at once and is announced when it changed; the source is
	// always called. A source that keeps another value (a clamped parameter) posts it back, and it is
	// announced when the post runs. A text is passed on as the caller's own pointer: the call waits.
	void SetValue(T value) override
	{
		const bool changed = this->ShowWrittenValue(value);
		if (this->m_SourceInvoker != nullptr)
		{
			typedef Core::TArgCommand<Core::TIValue<T>, T> CSetter;
			Core::TIValue<T>* target = m_WritableSource;
			this->m_SourceInvoker->InvokeAndWait(
			    new Core::TArgCommandWrapper<CSetter>(target, &Core::TIValue<T>::SetValue, value), true);
		}
		if (changed)
			this->m_ValueChangedEvent.Notify();
	}

	// The shown state is set before the source is called, so the source's own edge posts nothing.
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

typedef TConstCaptureValueMTProxy<IConstCaptureParam, Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>
    CConstCaptureParamMTProxy;
typedef TCaptureValueMTProxy<ICaptureParam, IConstCaptureParam, Objects::IConstParamInfo, float,
                             Objects::CParamFloatValueHolder>
    CCaptureParamMTProxy;
typedef TConstCaptureValueMTProxy<IConstCaptureString, Objects::IConstStringInfo, const char*,
                                  Objects::CStringValueHolder>
    CConstCaptureStringMTProxy;
typedef TCaptureValueMTProxy<ICaptureString, IConstCaptureString, Objects::IConstStringInfo, const char*,
                             Objects::CStringValueHolder>
    CCaptureStringMTProxy;

} // namespace DataModel
} // namespace Pellix
