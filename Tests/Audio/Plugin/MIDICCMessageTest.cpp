/*
 * Checks a MIDI controller-change message (channel, controller number, value) and the proxy that
 * forwards its changes on a timer instead of at once. A CMIDICCMessage raises its changed event
 * only when a value really differs. CConstMIDICCMessageTimerProxy owns one timer from the
 * provider; on each tick it reads the source's getters and notifies its own listeners when the
 * values differ from those seen at the tick before. CManualTimerProvider advances time only when
 * the test calls Advance, so ticks happen at exact points. CMIDIController bundles the input,
 * output and automation settings together with the last message received.
 */
#include "Pellix/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualTimerProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Pellix::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Pellix::Audio::Plugin::CMIDICCMessage;
using Pellix::Audio::Plugin::CMIDIController;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;
using PellixTest::CManualTimerProvider;

TEST(MIDICCMessage, SettersNotifyOnRealChangesAndSetNotifiesOnceUnlessNothingDiffers)
{
	CMIDICCMessage message;
	CEventRecorder recorder;
	CFunctionCommand listener(recorder.Recorder("C"));
	message.GetChangedEvent().AddListener(listener);

	// Setting the values a new message already holds (0, 0, 0) must raise no event.
	message.SetChannel(0);
	message.SetCC(0);
	message.SetValue(0);
	EXPECT_EQ(recorder.TakeLog(), "");
	message.SetChannel(2);
	message.SetValue(64);
	EXPECT_EQ(recorder.TakeLog(), "C, C");

	CMIDICCMessage other;
	other.SetChannel(3);
	other.SetCC(7);
	other.SetValue(100);
	// With false, Set notifies once for the whole copy even though all three fields change, and
	// not at all when nothing differs.
	message.Set(other, false);
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_EQ(message.GetChannel(), 3);
	EXPECT_EQ(message.GetCC(), 7);
	EXPECT_EQ(message.GetValue(), 100);
	message.Set(other, false);
	EXPECT_EQ(recorder.TakeLog(), "");
	// With true, one notification is expected even though the values are equal.
	message.Set(other, true);
	EXPECT_EQ(recorder.TakeLog(), "C");
	message.GetChangedEvent().RemoveListener(&listener);
}

TEST(MIDICCMessageTimerProxy, TenChangesWithinOnePeriodGiveOneNotificationOnTheNextTick)
{
	CMIDICCMessage message;
	CManualTimerProvider timers;
	CEventRecorder recorder;
	CFunctionCommand listener(recorder.Recorder("C"));
	{
		CConstMIDICCMessageTimerProxy proxy(message, timers);
		// The default refresh period is 50, and constructing the proxy registers exactly one
		// timer.
		EXPECT_EQ(proxy.GetRefreshTime(), 50);
		EXPECT_EQ(timers.GetTimerCount(), 1);
		proxy.GetChangedEvent().AddListener(listener);

		for (int value = 1; value <= 10; ++value)
			message.SetValue(value);
		// At 49 the period is not yet over, so nothing has been delivered; the next unit completes
		// it.
		timers.Advance(49);
		EXPECT_EQ(recorder.GetCount(), 0);
		timers.Advance(1);
		EXPECT_EQ(recorder.TakeLog(), "C");
		EXPECT_EQ(proxy.GetValue(), 10);
		// Four further periods without a change must produce no notification.
		timers.Advance(200);
		EXPECT_EQ(recorder.TakeLog(), "");

		// A new period replaces the timer; the proxy reads the source's values as they are.
		proxy.SetRefreshTime(20);
		EXPECT_EQ(timers.GetTimerCount(), 1);
		// Two fields change within one 20-unit period and still give one notification.
		message.SetChannel(5);
		message.SetCC(9);
		timers.Advance(20);
		EXPECT_EQ(recorder.TakeLog(), "C");
		EXPECT_EQ(proxy.GetChannel(), 5);
		EXPECT_EQ(proxy.GetCC(), 9);
		proxy.GetChangedEvent().RemoveListener(&listener);
	}
	// Gone with its timer and its listener: later changes reach nobody.
	EXPECT_EQ(timers.GetTimerCount(), 0);
	message.SetValue(11);
	timers.Advance(100);
	EXPECT_EQ(recorder.GetCount(), 0);
}

// A message whose event must never be touched: the thread delivering MIDI notifies it without a lock.
class CUntouchableMessage : public Pellix::Audio::Plugin::IConstMIDICCMessage
{
public:
	int GetChannel() const override { return m_Channel; }
	int GetCC() const override { return m_CC; }
	int GetValue() const override { return m_Value; }
	Pellix::Core::IEventProvider& GetChangedEvent() const override
	{
		ADD_FAILURE() << "the proxy reached the source's event";
		return m_Event;
	}
	// The fields are public so the test can change the values without going through any event.
	int m_Channel = 1;
	int m_CC = 2;
	int m_Value = 3;

private:
	mutable Pellix::Core::CEventProvider m_Event;
};

TEST(MIDICCMessageTimerProxy, EachTickNotifiesOnceWhenTheValuesDifferFromThoseOfTheTickBefore)
{
	struct SStep
	{
		int channel, cc, value;
		const char* log;
	};
	const struct
	{
		const char* name;
		std::vector<SStep> steps;
	} cases[] = {
	    {"the values held at construction", {{1, 2, 3, ""}}},
	    {"one field each", {{5, 2, 3, "C"}, {5, 9, 3, "C"}, {5, 9, 64, "C"}, {5, 9, 64, ""}}},
	    {"changed and back within one period", {{1, 2, 3, ""}}},
	    {"the same message again after another", {{4, 4, 4, "C"}, {1, 2, 3, "C"}}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CUntouchableMessage message;
		CManualTimerProvider timers;
		CEventRecorder recorder;
		CFunctionCommand listener(recorder.Recorder("C"));
		// The proxy takes its first snapshot here, so the values {1, 2, 3} held at construction
		// count as unchanged on the first tick.
		CConstMIDICCMessageTimerProxy proxy(message, timers);
		proxy.GetChangedEvent().AddListener(listener);
		for (const SStep& step : c.steps)
		{
			// The passing value 99 is overwritten before any tick, so the proxy must only compare
			// what it sees at tick time.
			message.m_Channel = 99;
			message.m_Channel = step.channel;
			message.m_CC = step.cc;
			message.m_Value = step.value;
			timers.Advance(50);
			// For example, in "one field each" the step {5, 9, 64} follows {5, 9, 3}, so only the
			// value differs, and one "C" is expected.
			EXPECT_EQ(recorder.TakeLog(), step.log);
		}
		proxy.GetChangedEvent().RemoveListener(&listener);
	}
}

TEST(MIDICCMessageTimerProxy, ChangesFromTheMIDIThreadReachTheTimerThreadWithoutRaces)
{
	CMIDICCMessage message;
	CManualTimerProvider timers;
	CConstMIDICCMessageTimerProxy proxy(message, timers);
	std::atomic<int> notifications(0);
	CFunctionCommand listener([&] { ++notifications; });
	proxy.GetChangedEvent().AddListener(listener);

	std::thread midi(
	    [&]
	    {
		    // 2000 writes race with 200 ticks on this thread; the proxy must read the values
		    // safely while they are written.
		    for (int i = 1; i <= 2000; ++i)
			    message.SetValue(i % 128);
	    });
	for (int tick = 0; tick < 200; ++tick)
	{
		timers.Advance(50);
		// The test expects the value read during the race to be one of those written, so never
		// negative.
		EXPECT_GE(proxy.GetValue(), 0);
	}
	midi.join();
	// This tick after the join must see the last write, 2000 % 128 = 80.
	timers.Advance(50);
	EXPECT_GE(notifications.load(), 1);
	EXPECT_EQ(proxy.GetValue(), 2000 % 128);
	proxy.GetChangedEvent().RemoveListener(&listener);
}

TEST(MIDIController, HoldsOneSettingPerParameterAndNoMessageBeforeTheFirst)
{
	// This controller has 5 input settings and 3 output settings; the test expects the automation
	// settings to number the same as the output settings.
	CMIDIController controller(1 + 4, 3);
	EXPECT_EQ(controller.GetInputCCSettings().GetCount(), 5);
	EXPECT_EQ(controller.GetOutputCCSettings().GetCount(), 3);
	EXPECT_EQ(controller.GetAutomationSettings().GetCount(), 3);
	const Pellix::Audio::Plugin::IMIDICCMessage& last = controller.GetLastCCMessage();
	// Before any MIDI arrives, the last message reads as all zeros.
	EXPECT_EQ(last.GetChannel(), 0);
	EXPECT_EQ(last.GetCC(), 0);
	EXPECT_EQ(last.GetValue(), 0);
	// Input settings start disabled and automation settings start enabled.
	EXPECT_FALSE(controller.GetInputCCSettings().GetAt(4).IsEnabled());
	EXPECT_TRUE(controller.GetAutomationSettings().GetAt(2).IsEnabled());

	// Zero counts are accepted and give empty settings.
	const CMIDIController empty(0, 0);
	EXPECT_EQ(empty.GetInputCCSettings().GetCount(), 0);
	EXPECT_EQ(empty.GetAutomationSettings().GetCount(), 0);
}
