/*
 * Tests the bus that carries parameter-change and gesture events from plug-in instances to
 * subscribed listeners. Each listener is a function plus a context pointer. RecordEvent turns an
 * event into a short tag such as "B4" through Describe and appends it to a CEventRecorder, so each
 * test compares the delivery order as a text log. The tests cover routing through
 * AUEventListenerNotify to the process bus or to the bus named on the instance, subscribing and
 * unsubscribing from inside a delivery, and concurrent notification while listeners come and go.
 */
#include "TestPlugin.h"

#include "StandIn/AudioUnit/AUEventBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

using PellixTest::CEventRecorder;
using StandIn::AudioUnit::CAUEventBus;

std::string Describe(const AudioUnitEvent& event)
{
	// Only event types 0 to 2 may reach this table. The table order maps value change to V, begin
	// gesture to B and end gesture to E, as the log of the first test confirms.
	const char* kinds[] = {"V", "B", "E"};
	return std::string(kinds[event.m_EventType]) + std::to_string(event.m_Parameter.m_ParameterId);
}

// The context comes first, so one function serves whichever recorder was passed to Subscribe.
void RecordEvent(void* recorder, const AudioUnitEvent& event)
{
	static_cast<CEventRecorder*>(recorder)->Record(Describe(event));
}

// Builds a global-scope event on element 0. The unit may be null for an event that has no
// instance.
AudioUnitEvent MakeEvent(uint32_t type, AUComponentInstance* unit, uint32_t id)
{
	return AudioUnitEvent{type, AudioUnitParameter{unit, id, kScopeGlobal, 0}};
}

TEST(AUEventBus, AGestureFromAnOpenedInstanceReachesTheHostsSubscribersInOrder)
{
	AUComponentInstance* unit = nullptr;
	// The instance comes from the test plug-in's own entry. Events naming it are routed as for a
	// unit a host opened, and here they land on the process bus the test subscribes to.
	ASSERT_EQ(AudioUnitOpen(&StandInTest::TestPluginEntry, &unit), kStatusNoError);
	CEventRecorder recorder;
	CAUEventBus& bus = CAUEventBus::GetProcessBus();
	const uint64_t token = bus.Subscribe(&RecordEvent, &recorder);
	// A zero token means the subscription was refused, as the null-callback case at the end of the
	// reentrancy test shows.
	ASSERT_NE(token, 0u);

	// Begin, value and end are sent in that order and must arrive in that same order.
	for (uint32_t type : {kAUEventBeginParameterChangeGesture, kAUEventParameterValueChange,
	                      kAUEventEndParameterChangeGesture})
	{
		const AudioUnitEvent event = MakeEvent(type, unit, 4);
		EXPECT_EQ(AUEventListenerNotify(nullptr, nullptr, &event), kStatusNoError);
	}
	EXPECT_EQ(recorder.TakeLog(), "B4, V4, E4");

	// Type 3 is none of the three known kinds, so it is refused before any listener, and
	// Describe's table, sees it. A null event is refused as well.
	const AudioUnitEvent unknown = MakeEvent(3, unit, 4);
	EXPECT_EQ(AUEventListenerNotify(nullptr, nullptr, &unknown), kStatusBadArgument);
	EXPECT_EQ(AUEventListenerNotify(nullptr, nullptr, nullptr), kStatusBadArgument);
	bus.Unsubscribe(token);
	const AudioUnitEvent after = MakeEvent(kAUEventParameterValueChange, unit, 4);
	// The log must stay empty after Unsubscribe. This proves that neither the refused events nor
	// this valid one were delivered to the recorder.
	AUEventListenerNotify(nullptr, nullptr, &after);
	EXPECT_EQ(recorder.GetLog(), "");
	EXPECT_EQ(AudioUnitClose(unit), kStatusNoError);
}

TEST(AUEventBus, AnInstanceDeliversToTheBusOfTheHostThatOpenedIt)
{
	// A host in another module has its own bus; the instance record carries it to the plug-in.
	CAUEventBus hostBus;
	CEventRecorder hostRecorder;
	CEventRecorder processRecorder;
	hostBus.Subscribe(&RecordEvent, &hostRecorder);
	const uint64_t token = CAUEventBus::GetProcessBus().Subscribe(&RecordEvent, &processRecorder);
	// A zero-initialised record with only the sink fields set stands in for an instance opened by
	// another module's host. Deliver, given the bus as context, forwards events to that bus.
	AUComponentInstance unit{};
	unit.m_EventSink = &CAUEventBus::Deliver;
	unit.m_EventSinkContext = &hostBus;
	const AudioUnitEvent event = MakeEvent(kAUEventParameterValueChange, &unit, 2);
	AUEventListenerNotify(nullptr, nullptr, &event);
	// Without an instance the process bus of the caller's module receives it.
	const AudioUnitEvent orphan = MakeEvent(kAUEventParameterValueChange, nullptr, 3);
	AUEventListenerNotify(nullptr, nullptr, &orphan);
	// Each recorder holds exactly one tag: the instance event went only to hostBus, and the orphan
	// only to the process bus.
	EXPECT_EQ(hostRecorder.GetLog(), "V2");
	EXPECT_EQ(processRecorder.GetLog(), "V3");
	CAUEventBus::GetProcessBus().Unsubscribe(token);
}

// State for a listener that, when called, removes the other listener and itself, then adds a plain
// recorder listener. The fields self and other are tokens, and added stays 0 until that new
// subscription exists.
struct SReentrant
{
	CAUEventBus* bus;
	CEventRecorder* recorder;
	uint64_t self;
	uint64_t other;
	uint64_t added;
	std::string name;
};

void UnsubscribeOthers(void* context, const AudioUnitEvent& event)
{
	auto* state = static_cast<SReentrant*>(context);
	state->recorder->Record(state->name + Describe(event));
	// The other listener is removed before it is called in this same delivery, and the test
	// expects it then not to run at all.
	state->bus->Unsubscribe(state->other);
	state->bus->Unsubscribe(state->self);
	// The guard keeps a later call from subscribing twice; added keeps the token the test later
	// removes.
	if (state->added == 0)
		state->added = state->bus->Subscribe(&RecordEvent, state->recorder);
}

TEST(AUEventBus, ListenersMaySubscribeAndUnsubscribeFromInsideADelivery)
{
	CAUEventBus bus;
	CEventRecorder recorder;
	SReentrant first{&bus, &recorder, 0, 0, 0, "first:"};
	first.self = bus.Subscribe(&UnsubscribeOthers, &first);
	const uint64_t second = bus.Subscribe(&RecordEvent, &recorder);
	first.other = second;

	// Listeners run in subscription order. Because first runs before second, second is already
	// removed when its turn would come, which is why the log holds only "first:B1".
	bus.Notify(MakeEvent(kAUEventBeginParameterChangeGesture, nullptr, 1));
	// The removed listener is not called; the one added during the delivery waits for the next event.
	EXPECT_EQ(recorder.TakeLog(), "first:B1");
	bus.Notify(MakeEvent(kAUEventEndParameterChangeGesture, nullptr, 1));
	// Only the listener added during the previous delivery answers now, because first has removed
	// itself.
	EXPECT_EQ(recorder.TakeLog(), "E1");
	bus.Unsubscribe(first.added);
	// An unknown token is ignored, and a null callback gets token 0 instead of a subscription.
	bus.Unsubscribe(12345);
	EXPECT_EQ(bus.Subscribe(nullptr, nullptr), 0u);
}

// The counter is atomic, so increments from concurrent Notify calls are not lost.
void CountEvent(void* counter, const AudioUnitEvent&)
{
	static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

TEST(AUEventBus, NotifyingFromSeveralThreadsWhileListenersComeAndGoLosesNothing)
{
	CAUEventBus bus;
	std::atomic<int> steady{0};
	std::atomic<int> churn{0};
	bus.Subscribe(&CountEvent, &steady);
	constexpr int kThreads = 4;
	constexpr int kEvents = 2000;
	std::atomic<bool> done{false};
	// This thread keeps subscribing and unsubscribing the churn listener for as long as the
	// notifiers run, so the listener list changes during deliveries.
	std::thread subscriber(
	    [&]
	    {
		    while (!done.load())
		    {
			    const uint64_t token = bus.Subscribe(&CountEvent, &churn);
			    bus.Unsubscribe(token);
		    }
	    });
	std::vector<std::thread> notifiers;
	for (int t = 0; t < kThreads; ++t)
	{
		notifiers.emplace_back(
		    [&bus, t]
		    {
			    for (int i = 0; i < kEvents; ++i)
				    bus.Notify(MakeEvent(kAUEventParameterValueChange, nullptr, static_cast<uint32_t>(t)));
		    });
	}
	for (auto& thread : notifiers)
		thread.join();
	done.store(true);
	subscriber.join();
	// The steady listener must see every event: 4 threads times 2000 events is 8000.
	EXPECT_EQ(steady.load(), kThreads * kEvents);
	// After its Unsubscribe returned the churning listener got nothing more.
	const int seen = churn.load();
	bus.Notify(MakeEvent(kAUEventParameterValueChange, nullptr, 0));
	EXPECT_EQ(churn.load(), seen);
}

} // namespace
