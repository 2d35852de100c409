// The cross-thread source of one output curve, surface or string of the filter: a private copy of
// the latest value, guarded by the plug-in core's lock, handed out as fresh copies to readers on
// other threads; and the fixed-size collection of these sources for one kind of output.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/TICaptureObjectFactory.h"
#include "Pellix/System/CMTEventProvider.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Holds a text as an owned character array (null is a value of its own) or a function as an owned
// clone. Readers only ever get copies made under the lock, so a value is never seen half replaced.
template <typename T, typename Info>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, Info>,
                                public virtual Core::ILock
{
public:
	typedef Core::TValueTraits<T> Traits;
	typedef typename Traits::Created Created;

	TMTCaptureObjectFactory() : m_Value(), m_ExternalLock(nullptr), m_Info(nullptr), m_Capturing(false) {}
	// Copies take the value, the lock and the info; never the listeners or the gesture state.
	TMTCaptureObjectFactory(const TMTCaptureObjectFactory& other) : TMTCaptureObjectFactory()
	{
		*this = other;
	}
	TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory& other)
	{
		if (this != &other)
		{
			if (other.m_Value == nullptr)
				Traits::Free(m_Value);
			else
				StoreValue(Traits::Get(other.m_Value));
			m_ExternalLock = other.m_ExternalLock;
			m_Info = other.m_Info;
		}
		return *this;
	}
	// Takes no lock and removes no listener: readers are gone before the factories are destroyed.
	~TMTCaptureObjectFactory() override { Traits::Free(m_Value); }

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }

	// A new copy owned by the caller: a text (delete[]) or null, or a clone of the function (delete).
	Created CreateValue() const override
	{
		Core::CAutoLock lock(m_ExternalLock);
		return Traits::Create(m_Value);
	}

	// Valid once the collection has configured the factory.
	const DataModel::IConstObjectInfo& GetObjectInfo() const override { return *m_Info; }
	const Info& GetInfo() const override { return *m_Info; }

	// Forward to the plug-in core's lock; nothing happens before it is assigned.
	void Lock() override
	{
		if (m_ExternalLock != nullptr)
			m_ExternalLock->Lock();
	}
	void Unlock() override
	{
		if (m_ExternalLock != nullptr)
			m_ExternalLock->Unlock();
	}

	// Stores a copy under the lock, then fires the value-changed event outside it. A text equal to
	// the held one stores nothing but still fires; a function is always replaced.
	void SetValue(T value) override
	{
		{
			Core::CAutoLock lock(m_ExternalLock);
			StoreValue(value);
		}
		m_ValueChangedEvent.Notify();
	}

	void StartCapture() override
	{
		if (!m_Capturing.exchange(true))
			m_CaptureStartedEvent.Notify();
	}
	void StopCapture() override
	{
		if (m_Capturing.exchange(false))
			m_CaptureEndedEvent.Notify();
	}
	bool IsCapturing() const override { return m_Capturing.load(); }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }

	// For the publication of the plug-in core, which holds the lock around a whole pass, stores every
	// changed value first and fires the events after: stores a copy without locking or notifying and
	// tells whether the held value changed (a function always does).
	bool StoreValue(T value)
	{
		if (Traits::Equals(m_Value, value))
			return false;
		// Copy before freeing: the argument may be the held value itself.
		typename Traits::Stored copy = Traits::Store(value);
		Traits::Free(m_Value);
		m_Value = copy;
		return true;
	}
	void NotifyValueChanged() { m_ValueChangedEvent.Notify(); }

	void SetInfo(const Info* info) { m_Info = info; }
	void SetExternalLock(Core::ILock* lock) { m_ExternalLock = lock; }

private:
	typename Traits::Stored m_Value;
	Core::ILock* m_ExternalLock;
	const Info* m_Info;
	mutable System::CMTEventProvider m_ValueChangedEvent;
	mutable System::CMTEventProvider m_CaptureStartedEvent;
	mutable System::CMTEventProvider m_CaptureEndedEvent;
	std::atomic<bool> m_Capturing;
};

// One factory per output of a kind, index i for output i; the count is fixed at construction.
template <typename T, typename Info>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<TMTCaptureObjectFactory<T, Info>,
                                               DataModel::TIConstCaptureObjectFactory<T, Info>>
{
public:
	typedef TMTCaptureObjectFactory<T, Info> Factory;

	// Each factory takes its info and its first value, and only then the lock: the first values are
	// stored before any reader exists.
	TConstMTCaptureObjectFactories(const Containers::IConstVector<Info>& infos,
	                               const Containers::IConstValueVector<T>& values, Core::ILock* lock)
	{
		const int count = infos.GetCount();
		this->SetSize(count > 0 ? count : 0);
		for (int i = 0; i < count; ++i)
		{
			Factory& factory = (*this)[i];
			factory.SetInfo(&infos.GetAt(i));
			factory.SetValue(values.GetValue(i));
			factory.SetExternalLock(lock);
		}
	}
	TConstMTCaptureObjectFactories(const TConstMTCaptureObjectFactories&) = delete;
	TConstMTCaptureObjectFactories& operator=(const TConstMTCaptureObjectFactories&) = delete;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
