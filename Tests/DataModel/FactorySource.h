// A source that hands out copies of its value, like the plug-in's output factories: copies are made
// under a lock, every SetValue notifies (an equal text too), and the copies handed out are counted.
// With CMTEventProvider it may be changed on one thread and read on another.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/TICaptureObjectFactory.h"

#include <atomic>
#include <mutex>

namespace PellixTest
{
template <typename T, typename Info, typename InfoImpl, typename P = Pellix::Core::CEventProvider>
class TFactorySource : public virtual Pellix::DataModel::TICaptureObjectFactory<T, Info>
{
public:
	typedef Pellix::Core::TValueTraits<T> Traits;

	TFactorySource() : m_Value(), m_Capturing(false), m_Copies(0) {}
	TFactorySource(const TFactorySource&) = delete;
	TFactorySource& operator=(const TFactorySource&) = delete;
	~TFactorySource() override { Traits::Free(m_Value); }

	Pellix::Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Null while nothing was set.
	typename Traits::Created CreateValue() const override
	{
		std::lock_guard<std::mutex> guard(m_Lock);
		++m_Copies;
		return Traits::Create(m_Value);
	}
	void SetValue(T value) override
	{
		{
			std::lock_guard<std::mutex> guard(m_Lock);
			typename Traits::Stored copy = Traits::Store(value);
			Traits::Free(m_Value);
			m_Value = copy;
		}
		m_ValueChangedEvent.Notify();
	}

	const Pellix::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const Info& GetInfo() const override { return m_Info; }
	InfoImpl& GetInfo() { return m_Info; }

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
	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }

	int GetCopyCount() const { return m_Copies.load(); }

private:
	mutable std::mutex m_Lock;
	typename Traits::Stored m_Value;
	InfoImpl m_Info;
	mutable P m_ValueChangedEvent;
	mutable P m_CaptureStartedEvent;
	mutable P m_CaptureEndedEvent;
	std::atomic<bool> m_Capturing;
	mutable std::atomic<int> m_Copies;
};
} // namespace PellixTest
