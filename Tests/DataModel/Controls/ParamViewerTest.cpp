/*
 * Checks CParamViewer and CParamControl bound to a CCaptureParam. The viewer's position is the
 * clamped position of the parameter's value, re-sent whenever the value or the mapping moves it,
 * and Connect moves every listener to another parameter. The control writes positions back as
 * snapped values, ignores edits while disabled, and wraps its own capture gesture around the
 * parameter's, with a mirror gesture that also tracks the parameter. Fine mode multiplies the step
 * count only where the type allows it.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include <limits>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Controls;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Sets the info first and the value last, so the value is read against the new range.
void Describe(CCaptureParam& param, int type, float min, float max, float value, float defaultValue = 0.0f)
{
	CParamInfo& info = param.GetParamInfo();
	info.SetType(type);
	info.SetMin(min);
	info.SetMax(max);
	info.SetDefault(defaultValue);
	param.SetValue(value);
}

TEST(ParamViewer, PositionIsTheClampedPositionOfTheValueAndFollowsTheMapping)
{
	CCaptureParam param;
	Describe(param, kParamTypeReal, 0, 10, 2.5f);
	CParamViewer viewer(param);
	CEventRecorder recorder;
	CScopedListener moved(viewer.GetPositionChangedEvent(),
	                      [&] { recorder.Record("P", viewer.GetPosition()); });
	// 2.5 of 0..10 is 0.25.
	EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.25f);

	param.GetParamInfo().SetMax(5.0f);
	// Only the range changed, yet the position moves to 2.5 / 5 = 0.5 and fires.
	EXPECT_EQ(recorder.TakeLog(), "P0.5");

	viewer.SetReverse(true);
	param.SetValue(1.25f);
	// Past the maximum: a value object keeps its value when the range shrinks.
	param.GetParamInfo().SetMax(1.0f);
	// Reversed, 1.25 of 0..5 is 1 - 0.25 = 0.75. Past a maximum of 1 it would be 1 - 1.25, which
	// clamps to 0.
	EXPECT_EQ(recorder.TakeLog(), "P0.75, P0");
	viewer.SetReverse(false);
	// Unreversed, 1.25 of 0..1 clamps to 1.
	EXPECT_EQ(recorder.TakeLog(), "P1");

	viewer.Update();
	// A name change leaves the mapping as it is, so no position event fires.
	param.GetParamInfo().SetName("unchanged mapping");
	EXPECT_EQ(recorder.TakeLog(), "");
}

TEST(ParamViewer, ConnectMovesEveryListenerToTheNewParameter)
{
	CCaptureParam first;
	CCaptureParam second;
	Describe(first, kParamTypeReal, 0, 10, 5.0f);
	Describe(second, kParamTypeInteger, 0, 4, 1.0f);
	CParamViewer viewer(first);
	CEventRecorder recorder;
	CScopedListener moved(viewer.GetPositionChangedEvent(),
	                      [&] { recorder.Record("P", viewer.GetPosition()); });
	CScopedListener mirrorStarted(viewer.GetParamCapture().GetCaptureStartedEvent(), recorder, "MS");
	CScopedListener mirrorEnded(viewer.GetParamCapture().GetCaptureEndedEvent(), recorder, "ME");

	// The gesture on first is mirrored (MS) before the switch.
	first.StartCapture();
	viewer.Connect(second);
	EXPECT_EQ(&viewer.GetParam(), static_cast<const IConstCaptureParam*>(&second));
	// second is an integer 0..4, so it has 5 steps.
	EXPECT_EQ(viewer.GetStepsCount(), 5);
	// The mirror keeps the gesture of the old parameter; the old one reaches nothing any more.
	first.StopCapture();
	first.SetValue(9.0f);
	first.GetParamInfo().SetMax(20.0f);
	EXPECT_TRUE(viewer.GetParamCapture().IsCapturing());
	// After the switch, only second's value 1 of 0..4 shows, as 0.25.
	EXPECT_EQ(recorder.TakeLog(), "MS, P0.25");

	second.SetValue(3.0f);
	second.StartCapture();
	second.StopCapture();
	// Connecting again ends the mirror's leftover gesture (ME), and only then does second's
	// gesture start it (MS).
	viewer.Connect(second);
	second.StartCapture();
	EXPECT_EQ(recorder.TakeLog(), "P0.75, ME, MS");
	// The mirror follows the parameter, but the control's own capture stays off.
	EXPECT_FALSE(viewer.IsCapturing());
	second.StopCapture();
}

struct ParamControlFixture : testing::Test
{
	ParamControlFixture()
	    : control((Describe(param, kParamTypeReal, 0, 10, 2.5f, 7.5f), param)),
	      value(param.GetValueChangedEvent(), [this] { recorder.Record("V", param.GetValue()); }),
	      moved(control.GetPositionChangedEvent(), [this] { recorder.Record("P", control.GetPosition()); }),
	      started(control.GetCaptureStartedEvent(), recorder, "S"),
	      ended(control.GetCaptureEndedEvent(), recorder, "E"),
	      paramStarted(param.GetCaptureStartedEvent(), recorder, "paramS"),
	      paramEnded(param.GetCaptureEndedEvent(), recorder, "paramE"),
	      mirrorStarted(control.GetParamCapture().GetCaptureStartedEvent(), recorder, "MS"),
	      mirrorEnded(control.GetParamCapture().GetCaptureEndedEvent(), recorder, "ME"),
	      enabled(control.GetEnabledChangedEvent(), recorder, "enabled"),
	      config(control.GetConfigChangedEvent(), recorder, "config")
	{
	}

	CCaptureParam param;
	CParamControl control;
	CEventRecorder recorder;
	CScopedListener value;
	CScopedListener moved;
	CScopedListener started;
	CScopedListener ended;
	CScopedListener paramStarted;
	CScopedListener paramEnded;
	CScopedListener mirrorStarted;
	CScopedListener mirrorEnded;
	CScopedListener enabled;
	CScopedListener config;
};

TEST_F(ParamControlFixture, SetPositionLimitsThePositionAndThePositionFollowsTheValue)
{
	const struct
	{
		float position;
		const char* log;
	} cases[] = {
	    {0.5f, "P0.5, V5"}, {1.7f, "P1, V10"},
	    {-3.0f, "P0, V0"},  {std::numeric_limits<float>::quiet_NaN(), "P1, V10"},
	    {1.0f, ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.position);
		control.SetPosition(c.position);
		EXPECT_EQ(recorder.TakeLog(), c.log);
	}
	control.ResetToDefault();
	// The default 7.5 of 0..10 sits at 0.75; the position event comes before the value event.
	EXPECT_EQ(recorder.TakeLog(), "P0.75, V7.5");
	EXPECT_EQ(control.GetFactor(), 5.0f);
}

TEST_F(ParamControlFixture, SetPositionSnapsAStepsParameter)
{
	Describe(param, kParamTypeInteger, 0, 3, 0.0f);
	recorder.Clear();
	EXPECT_EQ(control.GetStepsCount(), 4);
	// 0..3 has 3 intervals, so 0.5 snaps to trunc(1.5 + 0.5) / 3 = 2/3, which is value 2.
	control.SetPosition(0.5f);
	EXPECT_EQ(param.GetValue(), 2.0f);
	EXPECT_FLOAT_EQ(control.GetPosition(), 2.0f / 3.0f);
}

TEST_F(ParamControlFixture, DisabledControlIgnoresEditsButNotGestures)
{
	control.Enable(false);
	control.Enable(false);
	control.SetPosition(0.75f);
	control.ResetToDefault();
	control.StartCapture();
	control.StartCapture();
	control.StopCapture();
	control.StopCapture();
	// The second Enable(false) and both edits fire nothing, while both gestures run. Each start
	// fires the control, then the mirror, then the parameter, and duplicate starts and stops fire
	// nothing.
	EXPECT_EQ(recorder.TakeLog(), "enabled, S, MS, paramS, E, ME, paramE");
	EXPECT_FALSE(control.IsEnabled());
	EXPECT_EQ(param.GetValue(), 2.5f);

	control.Enable(true);
	control.SetPosition(0.75f);
	EXPECT_EQ(recorder.TakeLog(), "enabled, P0.75, V7.5");
}

TEST_F(ParamControlFixture, TheParametersOwnGestureMovesOnlyTheMirror)
{
	param.StartCapture();
	EXPECT_TRUE(control.GetParamCapture().IsCapturing());
	EXPECT_FALSE(control.IsCapturing());
	param.StopCapture();
	control.StartParamCapture();
	control.StartParamCapture();
	control.StopParamCapture();
	// The parameter's own gesture drives the mirror. StartParamCapture drives only the mirror, so
	// no paramS follows the second MS.
	EXPECT_EQ(recorder.TakeLog(), "MS, paramS, ME, paramE, MS, ME");
	EXPECT_FALSE(control.GetParamCapture().IsCapturing());
}

TEST_F(ParamControlFixture, FineModeMultipliesTheStepsWhereTheTypeAllows)
{
	control.SetStepsCount(11);
	recorder.Clear();
	control.SetFineMode(true);
	EXPECT_TRUE(control.IsFineMode());
	// 11 steps with the default fine factor give (11 - 1) x 10 + 1 = 101.
	EXPECT_EQ(control.GetStepsCount(), 101);
	// 2.5 sat on the step 3 of 10 and now has a step of its own.
	EXPECT_EQ(recorder.TakeLog(), "P0.25, config");
	// Leaving fires nothing: the position is recomputed at the next change.
	control.SetFineMode(false);
	EXPECT_EQ(control.GetStepsCount(), 11);
	EXPECT_EQ(recorder.TakeLog(), "");

	// A factor of 0 is stored as 1.
	control.SetFineFactor(0);
	EXPECT_EQ(control.GetFineFactor(), 1);
	control.SetFineFactor(4);
	control.SetFineMode(true);
	// (11 - 1) x 4 + 1 = 41, and changing the factor while in fine mode applies at once: 101.
	EXPECT_EQ(control.GetStepsCount(), 41);
	control.SetFineFactor(10);
	EXPECT_EQ(control.GetStepsCount(), 101);
	control.SetFineMode(false);

	control.SetStepsCount(-1);
	control.SetFineMode(true);
	EXPECT_TRUE(control.IsFineMode());
	// A continuous count stays -1, but fine mode is still on.
	EXPECT_EQ(control.GetStepsCount(), -1);
}

TEST_F(ParamControlFixture, AnIntegerParameterRefusesFineMode)
{
	const struct
	{
		const char* what;
		float max;
		int steps;
	} cases[] = {
	    {"0 to 10", 10.0f, 11},
	    // (count - 1) x 10 + 1 does not fit an int.
	    {"0 to 1e9", 1.0e9f, 1000000000},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Describe(param, kParamTypeInteger, 0, c.max, 0.0f);
		// The reset takes the new range's count before fine mode is tried. Fine mode then stays
		// off and the count unchanged.
		control.ResetStepsCount();
		control.SetFineMode(true);
		EXPECT_FALSE(control.IsFineMode());
		EXPECT_EQ(control.GetStepsCount(), c.steps);
	}
}

TEST(ParamControl, FineModeOfACountGrowingWithTheZoomKeepsTheStoredCount)
{
	CCaptureParam param;
	Describe(param, kParamTypeReal, 0, 1, 0.0f);
	CParamControl control(param);
	control.SetStepsCount(11);
	control.SetFixedStepsCount(false);
	control.SetZoom(2.0f);
	// (11 - 1) x 2 + 1 = 21.
	EXPECT_EQ(control.GetStepsCount(), 21);
	control.SetFineMode(true);
	// Fine mode scales the stored 11 to 101 and then spreads it over the zoom: (101 - 1) x 2 + 1 =
	// 201. Leaving it gives back 21.
	EXPECT_EQ(control.GetStepsCount(), 201);
	control.SetFineMode(false);
	EXPECT_EQ(control.GetStepsCount(), 21);
}

} // namespace
