// Parameter events from plug-ins to hosts (value changes and edit gestures): the process-wide bus a
// host subscribes to and the notify call a plug-in makes.
#pragma once

#include "StandIn/AudioUnit/AUComponent.h"

#include <cstdint>
#include <mutex>
#include <vector>

enum : uint32_t
{
	kAUEventParameterValueChange = 0,
	kAUEventBeginParameterChangeGesture = 1,
	kAUEventEndParameterChangeGesture = 2
};

// One parameter of one instance.
struct AudioUnitParameter
{
	AUComponentInstance* m_Unit;
	uint32_t m_ParameterId;
	uint32_t m_Scope;
	uint32_t m_Element;
};

struct AudioUnitEvent
{
	uint32_t m_EventType;
	AudioUnitParameter m_Parameter;
};

// Delivers an event to the bus of the host that opened the event's instance (the process bus when the
// instance has no sink). The sending listener and object are not used: every subscriber receives it.
// kStatusBadArgument for a null event or an unknown event type.
OSStatus AUEventListenerNotify(void* sendingListener, void* sendingObject, const AudioUnitEvent* event);

namespace StandIn
{
namespace AudioUnit
{

using AUEventListenerProc = void (*)(void* context, const AudioUnitEvent& event);

// Subscribers are called on the notifying thread, in subscription order, while the bus's recursive
// lock is held: a listener may subscribe or unsubscribe (itself included) from inside a call, and once
// Unsubscribe has returned on another thread the listener is never called again. A listener must not
// wait for another thread that notifies.
class CAUEventBus
{
public:
	CAUEventBus() = default;
	CAUEventBus(const CAUEventBus&) = delete;
	CAUEventBus& operator=(const CAUEventBus&) = delete;

	// The bus of this module; hosts opened with AudioUnitOpen deliver here.
	static CAUEventBus& GetProcessBus();
	// The sink AudioUnitOpen puts into each instance (context: the bus).
	static void Deliver(void* context, const AudioUnitEvent* event);

	// A token for Unsubscribe, never 0; 0 for a null listener.
	uint64_t Subscribe(AUEventListenerProc listener, void* context);
	// Unknown tokens are ignored.
	void Unsubscribe(uint64_t token);
	void Notify(const AudioUnitEvent& event);

private:
	struct SSubscriber
	{
		uint64_t m_Token;
		AUEventListenerProc m_Listener;
		void* m_Context;
	};

	std::recursive_mutex m_Lock;
	std::vector<SSubscriber> m_Subscribers;
	uint64_t m_NextToken = 1;
	int m_Delivering = 0;
	bool m_HasRemoved = false;
};

} // namespace AudioUnit
} // namespace StandIn
