/*
 * Checks objects that record values over time. CCurveFromParamOverTime samples a CCaptureParam on
 * each timer tick into a history and shows it as a curve whose time axis ends at 0 for the newest
 * entry. CCaptureSurfaceFromCurveOverTime does the same for a curve and builds a surface.
 * CManualTimerProvider and CManualClock let each Advance drive ticks and time deterministically.
 * The tests cover the axis and capacity derived from duration and refresh time, pauses, source
 * swaps, disconnection and retiming from inside a tick.
 */
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualClock.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Pellix/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/SweptRing.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Math::CConstantFunction;
using PellixTest::CEventRecorder;
using PellixTest::CManualClock;
using PellixTest::CManualTimerProvider;
using PellixTest::CScopedListener;

// A parameter in [0, 100] with default 3, recorded by a curve over time on a manual timer and clock.
struct CurveOverTimeFixture : testing::Test
{
	// Members are built in declaration order, so param already exists when Init configures it for
	// the curve. The curve therefore reads its final range and name.
	CurveOverTimeFixture() : curve(&Init(param), timer, &clock) {}
	static CCaptureParam& Init(CCaptureParam& param)
	{
		param.GetParamInfo().SetMax(100.0f);
		param.GetParamInfo().SetDefault(3.0f);
		param.GetParamInfo().SetName("level");
		param.SetValue(3.0f);
		return param;
	}
	// The time and the value of the entry age places before the newest one.
	float EntryTime(int age)
	{
		float time = 0.0f;
		float value = 0.0f;
		EXPECT_TRUE(curve.GetHistory().GetEntry(age, time, value));
		return time;
	}
	float EntryValue(int age)
	{
		float time = 0.0f;
		float value = 0.0f;
		EXPECT_TRUE(curve.GetHistory().GetEntry(age, time, value));
		return value;
	}

	CManualClock clock;
	CManualTimerProvider timer{&clock};
	CCaptureParam param;
	CCurveFromParamOverTime curve;
};

TEST(ValuesOverTime, TheTimeAxisAndTheCapacityFollowDurationAndRefreshTime)
{
	struct SCase
	{
		const char* name;
		bool surface;
		std::function<void(CCurveFromParamOverTime&, CCaptureSurfaceFromCurveOverTime&)> change;
		// The axis minimum is minus the duration in seconds, so 2000 ms gives -2.
		float minimum;
		// The capacity is the smallest power of two that holds duration divided by refresh time,
		// and 1 when that is 0. For example, 200 gives 256, 10000 gives 16384, and 40 gives 64.
		int capacity;
		// Refresh times below 1 ms are raised to 1 ms.
		int refreshTime;
	};
	const SCase cases[] = {
	    {"a new curve: 200 entries", false, [](auto&, auto&) {}, -10.0f, 256, 50},
	    {"a new surface: 100 entries", true, [](auto&, auto&) {}, -10.0f, 128, 100},
	    {"2 s at 50 ms: 40 entries", false, [](auto& c, auto&) { c.SetDuration(2000); }, -2.0f, 64, 50},
	    {"a refresh time of 0 is 1 ms", false, [](auto& c, auto&) { c.SetRefreshTime(0); }, -10.0f, 16384, 1},
	    {"a negative refresh time is 1 ms", true, [](auto&, auto& s) { s.SetRefreshTime(-20); }, -10.0f,
	     16384, 1},
	    {"a negative duration is 0", true, [](auto&, auto& s) { s.SetDuration(-1); }, 0.0f, 1, 100},
	    {"the capacity is capped", false,
	     [](auto& c, auto&)
	     {
		     c.SetRefreshTime(1);
		     // These settings would need INT_MAX entries, so the capacity stops at kMaxCapacity.
		     // The axis still spans INT_MAX/1000 seconds.
		     c.SetDuration(INT_MAX);
	     },
	     static_cast<float>(-(INT_MAX / 1000.0)), static_cast<int>(Pellix::Math::SweptRing::kMaxCapacity), 1},
	};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(item.name);
		CManualTimerProvider timer;
		CCurveFromParamOverTime curve(nullptr, timer);
		CCaptureSurfaceFromCurveOverTime surface(nullptr, timer);
		item.change(curve, surface);
		const IConstParamInfo& axis =
		    item.surface ? surface.GetInfo().GetXAxisInfo() : curve.GetInfo().GetXAxisInfo();
		EXPECT_STREQ(axis.GetName(), "time");
		EXPECT_STREQ(axis.GetUnit(), "s");
		EXPECT_EQ(axis.GetMin(), item.minimum);
		EXPECT_EQ(axis.GetMax(), 0.0f);
		EXPECT_EQ(axis.GetDefault(), 0.0f);
		EXPECT_EQ(item.surface ? surface.GetHistory().GetCapacity() : curve.GetHistory().GetCapacity(),
		          item.capacity);
		EXPECT_EQ(item.surface ? surface.GetRefreshTime() : curve.GetRefreshTime(), item.refreshTime);
	}
}

TEST_F(CurveOverTimeFixture, EachTickRecordsTheParameterAndPausesLeaveAGap)
{
	for (float x : {0.0f, -1.0f, -10.0f})
		EXPECT_EQ(curve.GetValue().Evaluate(x), 3.0f) << "the default before the first tick";
	EXPECT_EQ(curve.GetInfo().GetYAxisInfo().GetMax(), 100.0f);

	CEventRecorder recorder;
	CScopedListener changed(curve.GetValueChangedEvent(), recorder, "V");
	param.SetValue(10.0f);
	timer.Advance(50);
	param.SetValue(20.0f);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "V, V");
	EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 20.0f);
	// The entries of 10 and 20 are 50 ms apart, so -0.025 s lies halfway between them and gives
	// 15.
	EXPECT_EQ(curve.GetValue().Evaluate(-0.025f), 15.0f);

	curve.SetPaused(true);
	EXPECT_TRUE(curve.IsPaused());
	timer.Advance(3000);
	EXPECT_EQ(recorder.TakeLog(), "");
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 2);
	curve.SetPaused(false);
	timer.Advance(50);
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 3);
	// Paused ticks record nothing. The first entry after resuming lies 3000 + 50 ms after the
	// previous one, so the pause shows as a gap in time.
	EXPECT_FLOAT_EQ(EntryTime(0) - EntryTime(1), 3.05f);
}

TEST_F(CurveOverTimeFixture, CapacityChangesKeepTheNewestEntries)
{
	for (int k = 1; k <= 10; ++k)
	{
		param.SetValue(static_cast<float>(k));
		timer.Advance(50);
	}
	// Ten ticks have run, and a 2 s duration at 50 ms needs 40 entries, so all 10 are kept. The
	// oldest entry, value 1, sits at -0.45 s, so -0.425 s falls halfway to 2.
	curve.SetDuration(2000);
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 10);
	EXPECT_EQ(EntryValue(9), 1.0f);
	EXPECT_FLOAT_EQ(curve.GetValue().Evaluate(-0.425f), 1.5f);
	EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 10.0f);

	// 2 s at 500 ms: 4 entries, the newest ones.
	curve.SetRefreshTime(500);
	EXPECT_EQ(curve.GetHistory().GetCapacity(), 4);
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 4);
	EXPECT_FLOAT_EQ(EntryTime(3), 0.35f);
	EXPECT_EQ(EntryValue(3), 7.0f);
	EXPECT_FLOAT_EQ(curve.GetValue().Evaluate(-0.125f), 7.5f);
}

TEST_F(CurveOverTimeFixture, ANewSourceKeepsTheEntriesAndADisconnectedCurveRecordsNothing)
{
	param.SetValue(10.0f);
	timer.Advance(50);
	CCaptureParam other;
	other.GetParamInfo().SetMax(1.0f);
	other.GetParamInfo().SetName("other");
	other.SetValue(0.5f);
	// The new source replaces the Y axis info, but the entry of 10 recorded from param stays in
	// the history.
	curve.SetSource(&other);
	EXPECT_STREQ(curve.GetInfo().GetYAxisInfo().GetName(), "other");
	timer.Advance(50);
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 2);
	EXPECT_EQ(EntryValue(1), 10.0f);
	EXPECT_EQ(EntryValue(0), 0.5f);

	curve.Disconnect();
	timer.Advance(500);
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 2);
}

TEST_F(CurveOverTimeFixture, TheRefreshTimeCanBeChangedFromInsideTheTick)
{
	// Retiming from inside the tick keeps a single timer. The capacity becomes 10000 / 100 = 100
	// entries, rounded up to 128.
	CScopedListener retime(curve.GetValueChangedEvent(), [this] { curve.SetRefreshTime(100); });
	timer.Advance(50);
	EXPECT_EQ(curve.GetRefreshTime(), 100);
	EXPECT_EQ(timer.GetTimerCount(), 1);
	timer.Advance(100);
	EXPECT_EQ(curve.GetHistory().GetPointsCount(), 2);
	EXPECT_EQ(curve.GetHistory().GetCapacity(), 128);
}

TEST(ValuesOverTime, TheSurfaceRecordsClonesOfTheCurveWithItsAxes)
{
	CManualClock clock;
	CManualTimerProvider timer(&clock);
	CCaptureCurve source;
	source.GetInfo().SetXAxisInfo(
	    CParamInfo(kParamTypeReal, "frequency", "Hz", nullptr, nullptr, 20.0f, 20000.0f));
	source.GetInfo().SetYAxisInfo(
	    CParamInfo(kParamTypeReal, "gain", "dB", nullptr, nullptr, -12.0f, 12.0f, -6.0f));
	CCaptureSurfaceFromCurveOverTime surface(&source, timer, &clock);
	CEventRecorder recorder;
	CScopedListener changed(surface.GetValueChangedEvent(), recorder, "V");

	// The surface's Y axis is the curve's X axis and its Z axis is the curve's Y axis. Before any
	// tick, the surface yields the Y default of -6.
	EXPECT_STREQ(surface.GetInfo().GetYAxisInfo().GetName(), "frequency");
	EXPECT_STREQ(surface.GetInfo().GetZAxisInfo().GetName(), "gain");
	EXPECT_EQ(surface.GetValue().Evaluate(-1.0f, 100.0f), -6.0f) << "the Y default before the first tick";

	source.SetValue(CConstantFunction(1.0f));
	timer.Advance(100);
	source.SetValue(CConstantFunction(3.0f));
	timer.Advance(100);
	EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 100.0f), 3.0f);
	// Each tick clones the source's current value. The entries of 1 and 3 are 100 ms apart, so
	// -0.05 s gives 2, and SetDuration fires the third V.
	EXPECT_EQ(surface.GetValue().Evaluate(-0.05f, 100.0f), 2.0f);
	surface.SetDuration(1000);
	EXPECT_EQ(recorder.TakeLog(), "V, V, V");
	EXPECT_EQ(surface.GetHistory().GetPointsCount(), 2);

	surface.Disconnect();
	timer.Advance(300);
	// One V follows Disconnect and 300 ms of ticks, yet the history keeps its two entries, so no
	// new clone is recorded.
	EXPECT_EQ(recorder.TakeLog(), "V");
	EXPECT_EQ(surface.GetHistory().GetPointsCount(), 2);
}

} // namespace
