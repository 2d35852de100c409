/*
 * Tests a proxy that batches a source parameter's changes and gestures and republishes them on
 * timer ticks. Between ticks the proxy is silent. At a tick it compares the source with what it
 * last published and emits at most a start, one value change and an end, in that order. Writes and
 * gestures made through the proxy go to the source and are announced at once. OnSource scripts
 * actions on the source, and the fixture records the proxy's events in one log.
 */
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamTimerProxy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CManualTimerProvider;
using PellixTest::CScopedListener;

// A source in [0, 10] at 0 behind a writable proxy on a manual timer; the proxy's events are recorded
// as "S", "V<value read through the proxy>" and "E".
struct ParamTimerProxyFixture : testing::Test
{
	// proxy is declared after source, so Range sets [0, 10] before the proxy is built on it.
	ParamTimerProxyFixture()
	    : proxy(Range(source), timer),
	      changed(proxy.GetValueChangedEvent(), [this] { recorder.Record("V", proxy.GetValue()); }),
	      started(proxy.GetCaptureStartedEvent(), recorder, "S"),
	      ended(proxy.GetCaptureEndedEvent(), recorder, "E")
	{
	}

	static CCaptureParam& Range(CCaptureParam& param)
	{
		param.GetParamInfo().SetMin(0.0f);
		param.GetParamInfo().SetMax(10.0f);
		return param;
	}

	// Runs "S" (gesture start), "E" (gesture end) and "V<x>" (a value) on the source, in order.
	void OnSource(const std::string& actions)
	{
		std::istringstream words(actions);
		std::string word;
		while (words >> word)
		{
			if (word == "S")
				source.StartCapture();
			else if (word == "E")
				source.StopCapture();
			else
				source.SetValue(std::stof(word.substr(1)));
		}
	}

	CManualTimerProvider timer;
	CCaptureParam source;
	// Declared after timer and source, the proxy is destroyed before both.
	CCaptureParamTimerProxy proxy;
	CEventRecorder recorder;
	CScopedListener changed;
	CScopedListener started;
	CScopedListener ended;
};

TEST_F(ParamTimerProxyFixture, EachTickPublishesAtMostAStartOneChangeAndAnEndInThatOrder)
{
	struct SCase
	{
		const char* name;
		const char* before;  // run and published by a tick before the case
		const char* between; // run between two ticks
		const char* published;
	};
	// Two writes that end where they began still publish the value. A gesture that starts and ends
	// between two ticks publishes only the value, and an end followed by a new start publishes
	// nothing. In the last case, V1 was already published by the earlier tick.
	const SCase cases[] = {
	    {"two changes", "", "V1 V2", "V2"},
	    {"a change and back counts as a change", "", "V3 V0", "V0"},
	    {"start and change", "", "S V3", "S, V3"},
	    {"end and change", "S", "V4 E", "V4, E"},
	    {"start, change and end", "", "S V5 E", "V5"},
	    {"end and start again", "S", "E S", ""},
	    {"nothing", "V1", "", ""},
	};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(item.name);
		// Ending any gesture, writing 0 and ticking gives each case the same published start.
		OnSource("E V0");
		timer.Advance(50);
		OnSource(item.before);
		timer.Advance(50);
		recorder.Clear();
		OnSource(item.between);
		EXPECT_EQ(recorder.GetLog(), "") << "nothing before the tick";
		timer.Advance(50);
		EXPECT_EQ(recorder.TakeLog(), item.published);
		// After the tick, the proxy's gesture flag matches the source's.
		EXPECT_EQ(proxy.IsCapturing(), source.IsCapturing());
		timer.Advance(50);
		EXPECT_EQ(recorder.TakeLog(), "") << "a tick without news";
	}
}

TEST_F(ParamTimerProxyFixture, ChangesWhilePausedArePublishedAtTheFirstTickAfterResuming)
{
	proxy.SetPaused(true);
	EXPECT_TRUE(proxy.IsPaused());
	OnSource("V1 S V2");
	timer.Advance(500);
	EXPECT_EQ(recorder.GetLog(), "");
	// While paused, ticks publish nothing and the proxy does not take over the source's gesture.
	EXPECT_FALSE(proxy.IsCapturing());
	proxy.SetPaused(false);
	timer.Advance(50);
	// The first tick after resuming publishes the start and the latest value, 2.
	EXPECT_EQ(recorder.TakeLog(), "S, V2");

	proxy.SetPaused(true);
	OnSource("V3 E S E");
	timer.Advance(100);
	proxy.SetPaused(false);
	timer.Advance(50);
	// Across the pause the value changed and the gesture ended in the end, so only V3 and E are
	// published.
	EXPECT_EQ(recorder.TakeLog(), "V3, E");
}

TEST_F(ParamTimerProxyFixture, WritesAndGesturesPassThroughAndAreAnnouncedOnceAtOnce)
{
	proxy.SetPaused(true);
	proxy.StartCapture();
	proxy.StartCapture();
	proxy.SetValue(7.0f);
	proxy.SetValue(7.0f);
	// Limited by the source, but asked as a different value.
	proxy.SetValue(20.0f);
	proxy.StopCapture();
	proxy.StopCapture();
	// The second start and the repeated 7 add nothing. 20 is limited to 10 by the source, but 10
	// still differs from 7 and is announced. All of this happens while paused.
	EXPECT_EQ(recorder.TakeLog(), "S, V7, V10, E");
	EXPECT_EQ(source.GetValue(), 10.0f);
	EXPECT_FALSE(source.IsCapturing());
	proxy.SetPaused(false);
	timer.Advance(100);
	// The announcements made at once count as published, so the ticks find nothing new.
	EXPECT_EQ(recorder.TakeLog(), "") << "the ticks announce nothing again";

	// A change waiting from elsewhere is announced by a write of the same value.
	OnSource("V3");
	proxy.SetValue(3.0f);
	EXPECT_EQ(recorder.TakeLog(), "V3");
	timer.Advance(50);
	// The next tick does not repeat the value.
	EXPECT_EQ(recorder.TakeLog(), "");
}

TEST_F(ParamTimerProxyFixture, AGestureEndedByAListenerDuringTheTickIsAnnouncedOnce)
{
	CScopedListener stop(proxy.GetValueChangedEvent(), [this] { proxy.StopCapture(); });
	OnSource("S V3");
	timer.Advance(50);
	// The listener ends the gesture inside the tick's V3. The end is announced once, and the
	// source's gesture ends too.
	EXPECT_EQ(recorder.TakeLog(), "S, V3, E");
	EXPECT_FALSE(source.IsCapturing());
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "");
}

TEST_F(ParamTimerProxyFixture, TheRefreshTimeSetsTheTickPeriodAlsoFromInsideATick)
{
	EXPECT_EQ(proxy.GetRefreshTime(), 50);
	proxy.SetRefreshTime(200);
	EXPECT_EQ(proxy.GetRefreshTime(), 200);
	OnSource("V1");
	timer.Advance(199);
	EXPECT_EQ(recorder.TakeLog(), "");
	timer.Advance(1);
	// With a 200 ms period, nothing comes at 199 ms, and the change is published at 200 ms.
	EXPECT_EQ(recorder.TakeLog(), "V1");

	proxy.SetRefreshTime(0);
	EXPECT_EQ(proxy.GetRefreshTime(), 1);
	proxy.SetRefreshTime(-5);
	// Zero and negative refresh times are raised to 1.
	EXPECT_EQ(proxy.GetRefreshTime(), 1);

	// A listener changes the period from inside the proxy's own tick; the timer goes on with it.
	CScopedListener retime(proxy.GetValueChangedEvent(), [this] { proxy.SetRefreshTime(30); });
	OnSource("V2");
	timer.Advance(1);
	EXPECT_EQ(recorder.TakeLog(), "V2");
	// Changing the period inside the tick still leaves a single timer.
	EXPECT_EQ(timer.GetTimerCount(), 1);
	OnSource("V3");
	timer.Advance(29);
	EXPECT_EQ(recorder.TakeLog(), "");
	timer.Advance(1);
	// The new 30 ms period applies: nothing at 29 ms, and the change at 30 ms.
	EXPECT_EQ(recorder.TakeLog(), "V3");
}

TEST(ParamTimerProxy, StartsWithTheSourcesStateAndLeavesSourceAndTimerAlone)
{
	CManualTimerProvider timer;
	CCaptureParam source;
	source.GetParamInfo().SetMax(10.0f);
	source.GetParamInfo().SetName("Gain");
	source.SetValue(4.0f);
	source.StartCapture();
	{
		// The const proxy takes over the source's running gesture and value 4 and shares its info
		// objects.
		CConstCaptureParamTimerProxy proxy(source, timer);
		CEventRecorder recorder;
		CScopedListener started(proxy.GetCaptureStartedEvent(), recorder, "S");
		EXPECT_TRUE(proxy.IsCapturing());
		EXPECT_EQ(proxy.GetValue(), 4.0f);
		EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());
		EXPECT_EQ(&proxy.GetObjectInfo(), &source.GetObjectInfo());
		timer.Advance(100);
		// The source has not changed since the proxy was built, so the ticks publish no start.
		EXPECT_EQ(recorder.GetLog(), "");
		EXPECT_EQ(timer.GetTimerCount(), 1);
	}
	// Destroying the proxy removes its timer.
	EXPECT_EQ(timer.GetTimerCount(), 0);
	// The proxy's listeners are gone: the source notifies nobody that is dead.
	source.SetValue(5.0f);
	source.StopCapture();
}

} // namespace
