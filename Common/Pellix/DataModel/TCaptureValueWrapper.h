// Property wrappers: one getter (and setter) of an ordinary object, the target, presented as a
// parameter with an info of its own, so that widgets, links and formulas can show and edit it.
// The target's events, when given, are followed; the target is never owned.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>

namespace Pellix
{
namespace DataModel
{

// Between the wrapper's float and the target's own types. Nothing here may trap: a float beyond
// an integer's range saturates and a NaN gives 0, where a plain cast would be undefined.
namespace CaptureValueConversion
{

template <typename V> float ToFloat(V value)
{
	if constexpr (std::is_same<V, bool>::value)
		return value ? 1.0f : 0.0f;
	else if constexpr (std::is_enum<V>::value)
		// Through the signed type: a negative value written by a link or a formula reads back as itself.
		return static_cast<float>(static_cast<std::make_signed_t<std::underlying_type_t<V>>>(value));
	else if constexpr (std::is_same<V, float>::value)
		return value;
	else if constexpr (std::is_floating_point<V>::value)
	{
		// Beyond float's range a double reads as the infinity it rounds to.
		if (std::isnan(value) || std::fabs(value) <= std::numeric_limits<float>::max())
			return static_cast<float>(value);
		return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
	}
	else
		return static_cast<float>(value);
}

// Cut toward zero, saturated at the type's limits; NaN gives 0.
template <typename I> I TruncateToInteger(float value)
{
	if (std::isnan(value))
		return 0;
	const double wide = value;
	if (wide >= static_cast<double>(std::numeric_limits<I>::max()))
		return std::numeric_limits<I>::max();
	if (wide <= static_cast<double>(std::numeric_limits<I>::lowest()))
		return std::numeric_limits<I>::lowest();
	return static_cast<I>(wide);
}

template <typename P> P FromFloat(float value)
{
	if constexpr (std::is_same<P, bool>::value)
		// Any non-zero number, negative ones included, is true; NaN is false.
		return value < 0.0f || value > 0.0f;
	else if constexpr (std::is_enum<P>::value)
		return static_cast<P>(TruncateToInteger<int>(value));
	else if constexpr (std::is_integral<P>::value)
		return TruncateToInteger<P>(value);
	else
		return static_cast<P>(value);
}

} // namespace CaptureValueConversion

// The member function types of the wrappers' fast calls: R (C::*)(A...) const and R (C::*)(A...) for a
// class C, nullptr_t (never held by a callable) for a target that is not a class.
template <class C, class Signature, bool = std::is_class<C>::value> struct TConstMemberOf
{
	typedef std::nullptr_t Type;
};
template <class C, typename R, typename... A> struct TConstMemberOf<C, R(A...), true>
{
	typedef R (C::*Type)(A...) const;
};
template <class C, class Signature, bool = std::is_class<C>::value> struct TMemberOf
{
	typedef std::nullptr_t Type;
};
template <class C, typename R, typename... A> struct TMemberOf<C, R(A...), true>
{
	typedef R (C::*Type)(A...);
};

// Read-only: Value is what the getter returns (float, double, int, bool, an enumeration, or a
// text with IConstStringInfo and CStringInfo). TargetEvent names the kind of the target's events
// (CEventProvider, or CMTEventProvider for targets notified under a lock) and of the wrapper's own,
// which are notified on the thread that notifies the target: over a target changed on other threads,
// listeners are added and removed on one thread while another notifies.
template <class Target, class IConstInfo, class CInfo, typename Value, class TargetEvent = Core::CEventProvider>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<
          std::conditional_t<std::is_same<Value, const char*>::value, const char*, float>, IConstInfo>
{
public:
	typedef std::conditional_t<std::is_same<Value, const char*>::value, const char*, float> WrappedType;
	// A member function of the target (or of one of its bases, virtual ones included); a virtual
	// getter dispatches on the target's dynamic class.
	typedef std::function<Value(Target&)> Getter;
	// A getter that is a const member function of the target's own class is also kept as it is and
	// called directly, without the indirection of the std::function: a published property is read
	// at every GetValue.
	typedef typename TConstMemberOf<std::remove_const_t<Target>, Value()>::Type GetterMember;

	// Subscribes to the target's events that are given (each may be null); reads nothing and
	// fires nothing. The info starts empty; the creator fills it through GetEditableInfo.
	TConstCaptureValueWrapper(Target* target, Getter getter, Core::IEventProvider* valueChangedEvent,
	                          Core::IEventProvider* captureStartedEvent, Core::IEventProvider* captureEndedEvent)
	    : m_Info(), m_Target(target), m_Getter(std::move(getter)),
	      m_GetterMember(MemberOf<GetterMember>(m_Getter)), m_TargetCaptureStarted(captureStartedEvent),
	      m_TargetCaptureEnded(captureEndedEvent), m_TargetValueChanged(valueChangedEvent),
	      m_ValueForwarder(this, &TConstCaptureValueWrapper::OnTargetValueChanged),
	      m_CaptureStartFollower(this, &TConstCaptureValueWrapper::OnTargetCaptureStarted),
	      m_CaptureEndFollower(this, &TConstCaptureValueWrapper::OnTargetCaptureEnded), m_Capturing(false)
	{
		// An event that fails to take its listener (allocation) must not leave the others holding
		// commands of a wrapper that never came to be.
		try
		{
			if (m_TargetCaptureStarted != nullptr)
				m_TargetCaptureStarted->AddListener(&m_CaptureStartFollower);
			if (m_TargetCaptureEnded != nullptr)
				m_TargetCaptureEnded->AddListener(&m_CaptureEndFollower);
			if (m_TargetValueChanged != nullptr)
				m_TargetValueChanged->AddListener(&m_ValueForwarder);
		}
		catch (...)
		{
			Unsubscribe();
			throw;
		}
	}
	TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
	TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;
	~TConstCaptureValueWrapper() override { Unsubscribe(); }

	// Silent and idempotent; the wrapper cannot be reconnected.
	void Disconnect() override
	{
		Unsubscribe();
		m_Target = nullptr;
		m_TargetCaptureStarted = nullptr;
		m_TargetCaptureEnded = nullptr;
		m_TargetValueChanged = nullptr;
		m_Capturing = false;
	}

	const IConstInfo& GetInfo() const override { return m_Info; }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	CInfo& GetEditableInfo() { return m_Info; }

	// Asks the target on every call; without one (after Disconnect), the info's default. A text
	// is never null.
	WrappedType GetValue() const override
	{
		if constexpr (std::is_same<Value, const char*>::value)
		{
			const char* text = m_Target != nullptr ? Get() : m_Info.GetDefaultValue();
			return text != nullptr ? text : "";
		}
		else
		{
			if (m_Target == nullptr)
				return m_Info.GetDefault();
			return CaptureValueConversion::ToFloat<Value>(Get());
		}
	}

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

protected:
	// The member function the callable holds, when it holds exactly one of type M; null otherwise.
	template <typename M, typename F> static M MemberOf(const F& function)
	{
		if constexpr (std::is_same<M, std::nullptr_t>::value)
			return nullptr;
		else
		{
			const M* member = function.template target<M>();
			return member != nullptr ? *member : nullptr;
		}
	}

	// The target's value through the getter; a target must be set.
	Value Get() const
	{
		if constexpr (std::is_class<Target>::value)
		{
			if (m_GetterMember != nullptr)
				return (m_Target->*m_GetterMember)();
		}
		return m_Getter(*m_Target);
	}

	// The three followers of the target's events. The gesture followers notify also when the flag
	// already had that state: the target's gesture is what counts.
	void OnTargetValueChanged() { m_ValueChangedEvent.Notify(); }
	void OnTargetCaptureStarted()
	{
		m_Capturing = true;
		m_CaptureStartedEvent.Notify();
	}
	void OnTargetCaptureEnded()
	{
		m_Capturing = false;
		m_CaptureEndedEvent.Notify();
	}

	CInfo m_Info;
	Target* m_Target;
	Getter m_Getter;
	GetterMember m_GetterMember;
	Core::IEventProvider* m_TargetCaptureStarted;
	Core::IEventProvider* m_TargetCaptureEnded;
	Core::IEventProvider* m_TargetValueChanged;
	mutable TargetEvent m_ValueChangedEvent;
	mutable TargetEvent m_CaptureStartedEvent;
	mutable TargetEvent m_CaptureEndedEvent;
	Core::TCommand<TConstCaptureValueWrapper> m_ValueForwarder;
	Core::TCommand<TConstCaptureValueWrapper> m_CaptureStartFollower;
	Core::TCommand<TConstCaptureValueWrapper> m_CaptureEndFollower;
	bool m_Capturing;

private:
	void Unsubscribe()
	{
		if (m_TargetCaptureStarted != nullptr)
			m_TargetCaptureStarted->RemoveListener(&m_CaptureStartFollower);
		if (m_TargetCaptureEnded != nullptr)
			m_TargetCaptureEnded->RemoveListener(&m_CaptureEndFollower);
		if (m_TargetValueChanged != nullptr)
			m_TargetValueChanged->RemoveListener(&m_ValueForwarder);
	}
};

// Read/write: Param is what the setter takes (float, double, int or bool; enumerations are set
// through int). The capture members are both given or both null.
template <class Target, class IConstInfo, class CInfo, typename Value, typename Param,
          class TargetEvent = Core::CEventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Target, IConstInfo, CInfo, Value, TargetEvent>,
                             public virtual TICaptureObjectWrapper<float, IConstInfo>
{
	typedef TConstCaptureValueWrapper<Target, IConstInfo, CInfo, Value, TargetEvent> Base;

public:
	typedef typename Base::Getter Getter;
	typedef std::function<void(Target&, Param)> Setter;
	typedef std::function<void(Target&)> CaptureMember;
	// Kept and called directly as the getter is.
	typedef typename TMemberOf<std::remove_const_t<Target>, void(Param)>::Type SetterMember;

	TCaptureValueWrapper(Target* target, Getter getter, Setter setter, CaptureMember startCapture,
	                     CaptureMember stopCapture, Core::IEventProvider* valueChangedEvent,
	                     Core::IEventProvider* captureStartedEvent, Core::IEventProvider* captureEndedEvent)
	    : Base(target, std::move(getter), valueChangedEvent, captureStartedEvent, captureEndedEvent),
	      m_Setter(std::move(setter)), m_SetterMember(Base::template MemberOf<SetterMember>(m_Setter)),
	      m_StartCapture(std::move(startCapture)),
	      m_StopCapture(std::move(stopCapture))
	{
	}

	// No clamping and no comparison: range and change handling are the target's. Without a target
	// value-changed event every call notifies; with one, only the target's notification counts.
	void SetValue(float value) override
	{
		if (this->m_Target != nullptr)
			Set(CaptureValueConversion::FromFloat<Param>(value));
		if (this->m_TargetValueChanged == nullptr)
			this->m_ValueChangedEvent.Notify();
	}

	// With the target's capture members and its gesture event, the gesture is the target's: the
	// flag and the events follow its notifications. Otherwise the wrapper keeps its own.
	void StartCapture() override
	{
		if (m_StartCapture && this->m_Target != nullptr)
			m_StartCapture(*this->m_Target);
		if (m_StartCapture && this->m_TargetCaptureStarted != nullptr)
			return;
		if (this->m_Capturing)
			return;
		this->m_Capturing = true;
		this->m_CaptureStartedEvent.Notify();
	}

	void StopCapture() override
	{
		if (m_StopCapture && this->m_Target != nullptr)
			m_StopCapture(*this->m_Target);
		if (m_StartCapture && this->m_TargetCaptureEnded != nullptr)
			return;
		if (!this->m_Capturing)
			return;
		this->m_Capturing = false;
		this->m_CaptureEndedEvent.Notify();
	}

private:
	// Through the setter; a target must be set.
	void Set(Param value)
	{
		if constexpr (std::is_class<Target>::value)
		{
			if (const SetterMember member = m_SetterMember)
			{
				Target& target = *this->m_Target;
				(target.*member)(value);
				return;
			}
		}
		if (m_Setter)
			m_Setter(*this->m_Target, value);
	}

	Setter m_Setter;
	SetterMember m_SetterMember;
	CaptureMember m_StartCapture;
	CaptureMember m_StopCapture;
};

} // namespace DataModel
} // namespace Pellix
