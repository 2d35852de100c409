/*
 * Keeps a listener list under a recursive lock, with a count of deliveries in progress. Notify
 * calls the listeners present when it starts. While any delivery runs, Unsubscribe only nulls the
 * entry, and whichever call brings the count back to zero compacts the list. AUEventListenerNotify
 * sends an event to its instance's sink, or to the process bus when there is none.
 */
#include "StandIn/AudioUnit/AUEventBus.h"

#include <algorithm>

namespace StandIn
{
namespace AudioUnit
{

CAUEventBus& CAUEventBus::GetProcessBus()
{
	// A function-local static, so it is constructed once, on first use, even when several threads
	// ask at the same time.
	static CAUEventBus bus;
	return bus;
}

void CAUEventBus::Deliver(void* context, const AudioUnitEvent* event)
{
	if (context != nullptr && event != nullptr)
		static_cast<CAUEventBus*>(context)->Notify(*event);
}

uint64_t CAUEventBus::Subscribe(AUEventListenerProc listener, void* context)
{
	if (listener == nullptr)
		return 0;
	std::lock_guard<std::recursive_mutex> lock(m_Lock);
	// Tokens start at 1, so 0 stays free to mean a refused listener.
	const uint64_t token = m_NextToken++;
	m_Subscribers.push_back({token, listener, context});
	return token;
}

void CAUEventBus::Unsubscribe(uint64_t token)
{
	std::lock_guard<std::recursive_mutex> lock(m_Lock);
	for (auto& subscriber : m_Subscribers)
	{
		if (subscriber.m_Token == token && subscriber.m_Listener != nullptr)
		{
			// A delivery may be walking the list on this thread: mark now, compact when it ends.
			subscriber.m_Listener = nullptr;
			m_HasRemoved = true;
			break;
		}
	}
	if (m_Delivering == 0 && m_HasRemoved)
	{
		m_Subscribers.erase(std::remove_if(m_Subscribers.begin(), m_Subscribers.end(),
		                                   [](const SSubscriber& s) { return s.m_Listener == nullptr; }),
		                    m_Subscribers.end());
		m_HasRemoved = false;
	}
}

void CAUEventBus::Notify(const AudioUnitEvent& event)
{
	std::lock_guard<std::recursive_mutex> lock(m_Lock);
	++m_Delivering;
	// Subscribers added during this delivery wait for the next event.
	const size_t count = m_Subscribers.size();
	for (size_t i = 0; i < count; ++i)
	{
		// Copied by value, because a nested Subscribe may grow the vector and move its storage.
		const SSubscriber subscriber = m_Subscribers[i];
		if (subscriber.m_Listener != nullptr)
			subscriber.m_Listener(subscriber.m_Context, event);
	}
	--m_Delivering;
	// Only the outermost delivery compacts; a nested one leaves the entries in place for the loop
	// still running outside it.
	if (m_Delivering == 0 && m_HasRemoved)
	{
		m_Subscribers.erase(std::remove_if(m_Subscribers.begin(), m_Subscribers.end(),
		                                   [](const SSubscriber& s) { return s.m_Listener == nullptr; }),
		                    m_Subscribers.end());
		m_HasRemoved = false;
	}
}

} // namespace AudioUnit
} // namespace StandIn

OSStatus AUEventListenerNotify(void* /*sendingListener*/, void* /*sendingObject*/,
                               const AudioUnitEvent* event)
{
	if (event == nullptr || event->m_EventType > kAUEventEndParameterChangeGesture)
		return kStatusBadArgument;
	AUComponentInstance* unit = event->m_Parameter.m_Unit;
	if (unit != nullptr && unit->m_EventSink != nullptr)
		unit->m_EventSink(unit->m_EventSinkContext, event);
	else
		StandIn::AudioUnit::CAUEventBus::GetProcessBus().Notify(*event);
	return kStatusNoError;
}
