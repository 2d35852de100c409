/*
 * Checks parameters whose value is a curve evaluated at one capture parameter, or a surface
 * evaluated at two. Each source change gives one value notification, with the result evaluated
 * again. When any source is missing, the value is the default of the curve's Y axis or the
 * surface's Z axis, and the parameter's info mirrors that axis's range and unit. Capture gestures
 * from several sources merge into one start and one end, and Disconnect stops all listening.
 */
#include "DataModel/Objects/ParamRange.h"
#include "DataModel/Objects/ScopedListener.h"
#include "DataModel/Objects/TestFunctions.h"

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureCurveValueParam.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/DataModel/Objects/CCaptureSurfaceValueParam.h"
#include "Pellix/Math/TBinaryFunction.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

using PellixTest::SetRange;

// y = 2x over X in [0, 10] at 3; the curve's Y axis is [-12, 12] dB with default 1.
struct CurveValueParamFixture : testing::Test
{
	CurveValueParamFixture()
	{
		// MakeDouble returns a pointer, and SetValue takes the function by reference.
		curve.SetValue(*PellixTest::MakeDouble());
		CParamInfo yAxis(kParamTypeReal, "Gain", "dB", nullptr, nullptr, -12.0f, 12.0f, 1.0f);
		// The value parameter's info copies this axis: range [-12, 12], unit "dB" and default 1.
		curve.GetInfo().SetYAxisInfo(yAxis);
		// X spans [0, 10] and holds 3, so the curve gives 2 * 3 = 6.
		SetRange(x, 0.0f, 10.0f, 3.0f);
	}

	CCaptureCurve curve;
	CCaptureParam x;
	CEventRecorder recorder;
};

TEST_F(CurveValueParamFixture, WithoutBothSourcesTheValueIsTheInfoDefault)
{
	CCaptureCurveValueParam empty(nullptr, nullptr);
	// Without a curve the info keeps its own real type with min and max 0, and the value is 0.
	EXPECT_EQ(empty.GetValue(), 0.0f);
	EXPECT_FALSE(empty.IsCapturing());
	EXPECT_EQ(empty.GetInfo().GetType(), kParamTypeReal);
	EXPECT_EQ(empty.GetInfo().GetMin(), 0.0f);
	EXPECT_EQ(empty.GetInfo().GetMax(), 0.0f);

	// A curve without its variable gives the curve's Y default instead of reading through null.
	CCaptureCurveValueParam noX(&curve, nullptr);
	// The 1 is the Y axis default set in the fixture.
	EXPECT_EQ(noX.GetValue(), 1.0f);
}

TEST_F(CurveValueParamFixture, EachSourceChangeGivesOneNotificationAndTheValueIsEvaluatedAnew)
{
	CCaptureCurveValueParam param(&curve, &x);
	CScopedListener changed(param.GetValueChangedEvent(), [&] { recorder.Record("V", param.GetValue()); });
	EXPECT_EQ(param.GetValue(), 6.0f);

	x.SetValue(4.0f);
	curve.SetValue(*PellixTest::MakeShift(1.0f));
	// Beyond the Y axis: nothing is clamped.
	x.SetValue(10.0f);
	curve.SetValue(*PellixTest::MakeDouble());
	// Traced: x = 4 gives 2 * 4 = 8; the shift by 1 at x = 4 gives 5; x = 10 gives 11; doubling
	// again gives 20, above the Y max of 12.
	EXPECT_EQ(recorder.GetLog(), "V8, V5, V11, V20");
}

TEST_F(CurveValueParamFixture, TheInfoFollowsTheCurvesYAxisWithoutAValueNotification)
{
	CCaptureCurveValueParam param(nullptr, &x);
	CScopedListener changed(param.GetValueChangedEvent(), recorder, "V");
	CScopedListener info(param.GetInfo().GetChangedEvent(), recorder, "I");

	param.SetCurve(&curve);
	EXPECT_EQ(param.GetInfo().GetMin(), -12.0f);
	EXPECT_EQ(param.GetInfo().GetMax(), 12.0f);
	EXPECT_STREQ(param.GetInfo().GetUnit(), "dB");
	// Attaching the curve copies its Y axis into the info, which logs one "I" and no "V".
	EXPECT_EQ(recorder.TakeLog(), "I");

	curve.GetInfo().GetYAxisInfo().SetMax(24.0f);
	EXPECT_EQ(param.GetInfo().GetMax(), 24.0f);
	// A later Y axis change reaches the info as one more "I".
	EXPECT_EQ(recorder.TakeLog(), "I");
}

TEST_F(CurveValueParamFixture, GesturesOfBothSourcesMergeIntoOne)
{
	CCaptureCurveValueParam param(&curve, &x);
	CScopedListener started(param.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(param.GetCaptureEndedEvent(), recorder, "E");

	x.StartCapture();
	curve.StartCapture();
	x.StopCapture();
	EXPECT_TRUE(param.IsCapturing());
	curve.StopCapture();
	EXPECT_FALSE(param.IsCapturing());
	// x starts first and the curve ends last, so the pair logs one "S" and one "E". The parameter
	// stays capturing while either source is.
	EXPECT_EQ(recorder.TakeLog(), "S, E");

}

TEST_F(CurveValueParamFixture, AnEndWithoutAStartSeenFiresNothing)
{
	x.StartCapture();
	CCaptureCurveValueParam param(&curve, &x);
	CScopedListener started(param.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(param.GetCaptureEndedEvent(), recorder, "E");

	// The gesture began before the parameter listened, so its end is not passed on.
	x.StopCapture();
	EXPECT_EQ(recorder.GetLog(), "");
}

TEST_F(CurveValueParamFixture, AfterDisconnectTheFormerSourcesAreSilentAndTheLastYDefaultRemains)
{
	CCaptureCurveValueParam param(&curve, &x);
	CScopedListener changed(param.GetValueChangedEvent(), recorder, "V");
	CScopedListener started(param.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener info(param.GetInfo().GetChangedEvent(), recorder, "I");

	param.Disconnect();
	x.SetValue(5.0f);
	x.StartCapture();
	curve.SetValue(*PellixTest::MakeShift(2.0f));
	curve.GetInfo().GetYAxisInfo().SetDefault(3.0f);
	EXPECT_EQ(recorder.GetLog(), "");
	// After Disconnect, neither the new curve, nor x, nor the new Y default of 3 reaches the
	// parameter. Its value stays at the Y default of 1 it had taken before.
	EXPECT_EQ(param.GetValue(), 1.0f);
}

TEST(SurfaceValueParam, TheSurfaceIsEvaluatedAtBothParametersAndNeedsAllThreeSources)
{
	CCaptureSurface surface;
	// The product function makes the value x * y.
	surface.SetValue(*Pellix::Math::GetProductFunction());
	CParamInfo zAxis(kParamTypeReal, "Level", nullptr, nullptr, nullptr, 0.0f, 100.0f, 7.0f);
	// The Z axis [0, 100] with default 7 becomes the parameter's info and its fallback value.
	surface.GetInfo().GetZAxisInfo().CopyFrom(zAxis);
	CCaptureParam x;
	CCaptureParam y;
	SetRange(x, 0.0f, 10.0f, 2.0f);
	SetRange(y, 0.0f, 10.0f, 5.0f);
	CEventRecorder recorder;

	CCaptureSurfaceValueParam param(&surface, &x, &y);
	CScopedListener changed(param.GetValueChangedEvent(), [&] { recorder.Record("V", param.GetValue()); });
	// 2 * 5 = 10.
	EXPECT_EQ(param.GetValue(), 10.0f);
	EXPECT_EQ(param.GetInfo().GetMax(), 100.0f);

	x.SetValue(3.0f);
	y.SetValue(4.0f);
	// x = 3 gives 3 * 5 = 15, then y = 4 gives 3 * 4 = 12.
	EXPECT_EQ(recorder.TakeLog(), "V15, V12");

	param.SetYParam(nullptr);
	EXPECT_EQ(param.GetValue(), 7.0f);
	param.SetSurface(nullptr);
	param.SetYParam(&y);
	EXPECT_EQ(param.GetValue(), 7.0f);
	// Removing or restoring sources while one is missing gives the Z default of 7 and logs no
	// value change.
	EXPECT_EQ(recorder.TakeLog(), "");

	x.StartCapture();
	y.StartCapture();
	x.StopCapture();
	EXPECT_TRUE(param.IsCapturing());
	y.StopCapture();
	// As with the curve, the merged gesture ends only after both x and y stop.
	EXPECT_FALSE(param.IsCapturing());
}

} // namespace
