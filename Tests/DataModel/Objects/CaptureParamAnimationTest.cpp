/*
 * Tests a parameter animation placed in front of a target parameter. A write shows on the
 * animation at once, while the target glides to it on timer ticks over a duration. A manual clock
 * and timer provider drive the ticks, and GlideSteps builds the expected "T" steps from the start,
 * the end, the duration and the elapsed times. The fixture logs the target's values and gestures
 * and the animation's values in one order. The table test builds fresh objects for each case, so
 * no clock or glide carries over between cases.
 */
#include "DataModel/Objects/GlideSteps.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualClock.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CManualClock;
using PellixTest::CManualTimerProvider;
using PellixTest::CScopedListener;

// A target in [0, 100] at 0 behind an animated parameter on a manual timer and clock. The target is
// recorded as "T<value>", "S" and "E", the animated parameter as "A<value>".
struct AnimationFixture : testing::Test
{
	// target is declared before animation, so Init gives it the range [0, 100] and the name "gain"
	// before the animation is built on it.
	AnimationFixture()
	    : animation(timer, &Init(target), &clock),
	      targetChanged(target.GetValueChangedEvent(), [this] { recorder.Record("T", target.GetValue()); }),
	      targetStarted(target.GetCaptureStartedEvent(), recorder, "S"),
	      targetEnded(target.GetCaptureEndedEvent(), recorder, "E"),
	      animationChanged(animation.GetValueChangedEvent(),
	                       [this] { recorder.Record("A", animation.GetValue()); })
	{
	}
	static CCaptureParam& Init(CCaptureParam& param)
	{
		param.GetParamInfo().SetMax(100.0f);
		param.GetParamInfo().SetName("gain");
		return param;
	}

	CManualClock clock;
	CManualTimerProvider timer{&clock};
	CCaptureParam target;
	CCaptureParamAnimation animation;
	CEventRecorder recorder;
	CScopedListener targetChanged;
	CScopedListener targetStarted;
	CScopedListener targetEnded;
	CScopedListener animationChanged;
};

TEST_F(AnimationFixture, AValueIsShownAtOnceAndReachedByTheTargetOverTheDuration)
{
	struct SCase
	{
		const char* name;
		std::function<void(CCaptureParamAnimation&)> setup;
		float value;
		std::string atOnce;
		std::string glide;
	};
	const auto glide = [](float target, double duration, std::initializer_list<int> elapsed)
	{ return PellixTest::GlideSteps("T", 0.0f, target, duration, elapsed); };
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// Each case starts from 0. The default 250 ms glide writes the target at 50, 100, 150, 200 and
	// 250 ms, and a 100 ms duration gives the two steps T25 and T50. A write of 150 is limited to
	// the maximum 100 on both sides. A disabled animation writes the target directly and then
	// mirrors it, while a paused one only shows the value. Writing the present value or NaN
	// changes nothing.
	const SCase cases[] = {
	    {"a glide", [](auto&) {}, 50.0f, "A50", glide(50.0f, 250.0, {50, 100, 150, 200, 250})},
	    {"beyond the range: limited", [](auto&) {}, 150.0f, "A100",
	     glide(100.0f, 250.0, {50, 100, 150, 200, 250})},
	    {"a shorter duration", [](auto& a) { a.SetDuration(100); }, 50.0f, "A50", "T25, T50"},
	    {"disabled: at once", [](auto& a) { a.Enable(false); }, 20.0f, "T20, A20", ""},
	    {"paused: no glide", [](auto& a) { a.Pause(true); }, 20.0f, "A20", ""},
	    {"the present value: nothing", [](auto&) {}, 0.0f, "", ""},
	    {"NaN: nothing", [](auto&) {}, nan, "", ""},
	};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(item.name);
		CManualClock caseClock;
		CManualTimerProvider caseTimer(&caseClock);
		CCaptureParam caseTarget;
		Init(caseTarget);
		CCaptureParamAnimation caseAnimation(caseTimer, &caseTarget, &caseClock);
		CEventRecorder log;
		CScopedListener targetLog(caseTarget.GetValueChangedEvent(),
		                          [&] { log.Record("T", caseTarget.GetValue()); });
		CScopedListener animationLog(caseAnimation.GetValueChangedEvent(),
		                             [&] { log.Record("A", caseAnimation.GetValue()); });
		// The setup runs before the write, so a duration, enable or pause state is in force when
		// the value arrives.
		item.setup(caseAnimation);
		caseAnimation.SetValue(item.value);
		EXPECT_EQ(log.TakeLog(), item.atOnce);
		// Advancing 1000 ms, well past every duration, lets each glide finish.
		caseTimer.Advance(1000);
		EXPECT_EQ(log.TakeLog(), item.glide);
	}
}

TEST_F(AnimationFixture, ATargetChangedElsewhereIsTakenOverWithoutAGlide)
{
	EXPECT_EQ(animation.GetInfo().GetMax(), 100.0f);
	EXPECT_STREQ(animation.GetInfo().GetName(), "gain");
	animation.SetValue(50.0f);
	timer.Advance(100);
	target.SetValue(70.0f);
	timer.Advance(1000);
	// After 100 ms the glide has reached 20. The target is then set to 70 elsewhere, the animation
	// takes 70 with no glide, and the rest of the advance writes nothing.
	EXPECT_EQ(recorder.TakeLog(), "A50, T10, T20, A70, T70");
	EXPECT_EQ(animation.GetValue(), 70.0f);

	// The target's range is followed too.
	target.GetParamInfo().SetMax(200.0f);
	// The animation reads the range from the target, so widening the target shows through at once.
	EXPECT_EQ(animation.GetInfo().GetMax(), 200.0f);
}

TEST_F(AnimationFixture, TheTargetsGestureStartsAtOnceAndEndsWithTheGlide)
{
	animation.StartCapture();
	animation.StartCapture();
	animation.SetValue(50.0f);
	animation.StopCapture();
	// The second StartCapture adds nothing. The target's gesture starts at once, but the stop does
	// not end it while the glide still runs.
	EXPECT_EQ(recorder.TakeLog(), "S, A50");
	timer.Advance(250);
	// The target's gesture end comes right after the last glide step.
	EXPECT_EQ(recorder.TakeLog(),
	          PellixTest::GlideSteps("T", 0.0f, 50.0f, 250.0, {50, 100, 150, 200, 250}) + ", E");

	// Without a glide under way, the target's gesture ends with the animated parameter's.
	animation.StartCapture();
	animation.StopCapture();
	animation.StopCapture();
	// The repeated StopCapture ends the gesture only once.
	EXPECT_EQ(recorder.TakeLog(), "S, E");
	EXPECT_FALSE(target.IsCapturing());
}

TEST_F(AnimationFixture, ResumingGlidesToThePresentValueAndDisconnectingLetsGo)
{
	animation.Pause(true);
	animation.SetValue(40.0f);
	timer.Advance(500);
	// While paused only the animation shows 40, and the target stays at 0 through 500 ms.
	EXPECT_EQ(recorder.TakeLog(), "A40");
	animation.Pause(false);
	timer.Advance(250);
	// Resuming starts a full 250 ms glide from 0 to the value held during the pause.
	EXPECT_EQ(recorder.TakeLog(), PellixTest::GlideSteps("T", 0.0f, 40.0f, 250.0, {50, 100, 150, 200, 250}));

	animation.SetRefreshTime(0);
	// A refresh time of 0 is raised to 1.
	EXPECT_EQ(animation.GetRefreshTime(), 1);

	animation.Disconnect();
	animation.SetValue(60.0f);
	target.SetValue(10.0f);
	timer.Advance(500);
	// After Disconnect, neither side follows the other: each keeps its own write.
	EXPECT_EQ(recorder.TakeLog(), "A60, T10");
	EXPECT_EQ(target.GetValue(), 10.0f);
	EXPECT_EQ(animation.GetValue(), 60.0f);

	// Connecting again takes the target's value without a glide.
	animation.Connect(target);
	timer.Advance(500);
	// Connecting takes the target's 10 as the animation's value, and no glide follows because the
	// target is already there.
	EXPECT_EQ(recorder.TakeLog(), "A10");
}

} // namespace
