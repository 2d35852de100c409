// A pointer to an object that others connect by id, with an event before and one after every change, so
// that its holder can move its subscriptions from the old object to the new one.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TIConnect.h"

namespace Pellix
{
namespace Core
{

template <typename T> class TConnectablePointer : public virtual TIConnect<T>
{
public:
	// The object is not owned and must outlive the pointer or be replaced before it goes.
	explicit TConnectablePointer(T& object) : m_Object(&object) {}
	TConnectablePointer(const TConnectablePointer&) = delete;
	TConnectablePointer& operator=(const TConnectablePointer&) = delete;

	// Both events fire also when the object is the one already held, so that listeners always see a
	// before and an after.
	void Connect(T& object) override
	{
		m_BeforeChangeEvent.Notify();
		m_Object = &object;
		m_AfterChangeEvent.Notify();
	}

	T& Get() const { return *m_Object; }
	T* operator->() const { return m_Object; }

	// While it runs, Get is still the old object.
	IEventProvider& GetBeforeChangeEvent() const { return m_BeforeChangeEvent; }
	// While it runs, Get is already the new object.
	IEventProvider& GetAfterChangeEvent() const { return m_AfterChangeEvent; }

private:
	T* m_Object;
	mutable CEventProvider m_BeforeChangeEvent;
	mutable CEventProvider m_AfterChangeEvent;
};

} // namespace Core
} // namespace Pellix
