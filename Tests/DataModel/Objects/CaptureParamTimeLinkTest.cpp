#include "DataModel/Objects/GlideSteps.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualClock.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamTimeLink.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CManualClock;
using PellixTest::CManualTimerProvider;
using PellixTest::CScopedListener;

void SetRange(CCaptureParam& param, float min, float max)
{
	param.GetParamInfo().SetMin(min);
	param.GetParamInfo().SetMax(max);
}

// Source in [0, 20], destination in [0, 10], both at 0, linked by an enabled time link that ticks
// every 50 ms on a manual timer whose clock the link reads. The destination is recorded as "D<value>",
// "S" and "E".
struct TimeLinkFixture : testing::Test
{
	TimeLinkFixture()
	    : destinationChanged(destination.GetValueChangedEvent(),
	                         [this] { recorder.Record("D", destination.GetValue()); }),
	      destinationStarted(destination.GetCaptureStartedEvent(), recorder, "S"),
	      destinationEnded(destination.GetCaptureEndedEvent(), recorder, "E")
	{
		SetRange(source, 0.0f, 20.0f);
		SetRange(destination, 0.0f, 10.0f);
		link.Enable(true);
		link.SetSource(&source);
		link.SetDestination(&destination);
	}

	CManualClock clock;
	CManualTimerProvider timer{&clock};
	CCaptureParam source;
	CCaptureParam destination;
	CCaptureParamTimeLink link{timer, nullptr, nullptr, &clock};
	CEventRecorder recorder;
	CScopedListener destinationChanged;
	CScopedListener destinationStarted;
	CScopedListener destinationEnded;
};

std::string Glide(float start, float target, double duration, std::initializer_list<int> elapsed)
{
	return PellixTest::GlideSteps("D", start, target, duration, elapsed);
}

TEST_F(TimeLinkFixture, TheDestinationGlidesInAStraightLineAndTheLastTickLandsOnTheTarget)
{
	struct SCase
	{
		const char* name;
		int startAt; // ms on the link's 50 ms tick grid when the source changes
		int duration;
		float sourceValue;
		std::string atOnce;
		std::string glide;
	};
	const SCase cases[] = {
	    {"on the tick grid", 0, 250, 10.0f, "", "D2, D4, D6, D8, D10"},
	    {"between ticks: the first tick at or after the duration", 20, 250, 10.0f, "",
	     Glide(0.0f, 10.0f, 250.0, {30, 80, 130, 180, 230, 280})},
	    {"beyond the range: to the maximum", 0, 250, 20.0f, "", "D2, D4, D6, D8, D10"},
	    {"duration 0: at once", 0, 0, 10.0f, "D10", ""},
	    {"negative duration: at once", 0, -40, 10.0f, "D10", ""},
	    {"to the value it has: nothing", 0, 250, 0.0f, "", ""},
	};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(item.name);
		link.SetDuration(item.duration);
		timer.Advance(item.startAt);
		source.SetValue(item.sourceValue);
		EXPECT_EQ(recorder.TakeLog(), item.atOnce);
		timer.Advance(1000 - item.startAt);
		EXPECT_EQ(recorder.TakeLog(), item.glide);
		EXPECT_FALSE(link.IsAnimating());
		// Back to 0 at once, for the next case.
		link.SetDuration(0);
		source.SetValue(0.0f);
		recorder.Clear();
	}
}

TEST_F(TimeLinkFixture, AChangeDuringAGlideRestartsItFromThePresentValue)
{
	source.SetValue(10.0f);
	timer.Advance(100);
	source.SetValue(0.0f);
	timer.Advance(300);
	EXPECT_EQ(recorder.TakeLog(), "D2, D4, " + Glide(4.0f, 0.0f, 250.0, {50, 100, 150, 200, 250}));
}

TEST_F(TimeLinkFixture, TheLastStepLandsOnTheTargetWhereTheLineWouldMissIt)
{
	link.SetDuration(0);
	source.SetValue(3.3f);
	link.SetDuration(250);
	// In float, (0.3 - 3.3) + 3.3 is not 0.3.
	source.SetValue(0.3f);
	timer.Advance(250);
	EXPECT_EQ(destination.GetValue(), 0.3f);
}

TEST_F(TimeLinkFixture, AGlideStartedByTheLastStepOfAnotherRunsToItsEnd)
{
	// A loop back to the source: reaching 10 asks for 4.
	CScopedListener loop(destination.GetValueChangedEvent(),
	                     [this]
	                     {
		                     if (destination.GetValue() == 10.0f)
			                     source.SetValue(4.0f);
	                     });
	source.SetValue(10.0f);
	timer.Advance(250);
	EXPECT_TRUE(link.IsAnimating());
	timer.Advance(250);
	EXPECT_EQ(destination.GetValue(), 4.0f);
}

TEST_F(TimeLinkFixture, TheDestinationsGestureStartsAtOnceAndEndsWithTheGlide)
{
	source.StartCapture();
	source.SetValue(5.0f);
	source.StopCapture();
	EXPECT_EQ(recorder.TakeLog(), "S");
	timer.Advance(250);
	EXPECT_EQ(recorder.TakeLog(), "D1, D2, D3, D4, D5, E");

	// A gesture that ends while nothing glides ends the destination's at once.
	source.StartCapture();
	source.StopCapture();
	EXPECT_EQ(recorder.TakeLog(), "S, E");

	// A glide cut short by a change back to where the destination stands ends the gesture with it.
	source.StartCapture();
	source.SetValue(10.0f);
	timer.Advance(50);
	source.StopCapture();
	source.SetValue(destination.GetValue());
	EXPECT_EQ(recorder.TakeLog(), "S, D6, E");
	EXPECT_FALSE(destination.IsCapturing());
}

TEST_F(TimeLinkFixture, TheRefreshTimeChangesTheTickRateAtOnce)
{
	const int adds = timer.GetAddCount();
	link.SetRefreshTime(50);
	EXPECT_EQ(timer.GetAddCount(), adds);
	link.SetRefreshTime(125);
	EXPECT_EQ(link.GetRefreshTime(), 125);
	source.SetValue(10.0f);
	timer.Advance(250);
	EXPECT_EQ(recorder.TakeLog(), "D5, D10");
	link.SetRefreshTime(0);
	EXPECT_EQ(link.GetRefreshTime(), 1);
	EXPECT_EQ(timer.GetTimerCount(), 1);
}

} // namespace
