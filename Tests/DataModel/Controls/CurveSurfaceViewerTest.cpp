/*
 * Tests viewers that map a capture curve or surface onto unit positions and gather the events a
 * graph redraws on. These are value changes, axis configuration and zoom changes, and the gestures
 * of the object shown. Connect rebinds the axis configurations to the new object and drops the
 * subscriptions to the old one.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Controls;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

void SetRange(CParamInfo& axis, float min, float max)
{
	axis.SetMin(min);
	axis.SetMax(max);
}

// Records the viewer's events as C (changed), K (config-changed), Z (zoom-changed), S and E (gesture).
template <class Viewer> struct ViewerEvents
{
	explicit ViewerEvents(Viewer& viewer)
	    : changed(viewer.GetChangedEvent(), recorder, "C"),
	      config(viewer.GetConfigChangedEvent(), recorder, "K"),
	      zoom(viewer.GetZoomChangedEvent(), recorder, "Z"),
	      started(viewer.GetCaptureStartedEvent(), recorder, "S"),
	      ended(viewer.GetCaptureEndedEvent(), recorder, "E")
	{
	}

	CEventRecorder recorder;
	CScopedListener changed;
	CScopedListener config;
	CScopedListener zoom;
	CScopedListener started;
	CScopedListener ended;
};

TEST(CurveViewer, MapsAnXPositionToTheYPositionOfTheCurvesValue)
{
	CCaptureCurve curve;
	SetRange(curve.GetInfo().GetXAxisInfo(), 20, 20000);
	SetRange(curve.GetInfo().GetYAxisInfo(), 20, 20000);
	CCurveViewer viewer(curve);
	viewer.GetXAxisConfig().SetLogScale(true);

	// On a log X axis from 20 to 20000, the middle is sqrt(20 × 20000), about 632.46. The default
	// curve gives back that value, which lies at (632.46 − 20) / 19980, about 0.0307, on the
	// linear Y axis.
	EXPECT_NEAR(viewer.GetYPosition(0.5f, false), (632.4555f - 20.0f) / 19980.0f, 1e-6f);
	EXPECT_NEAR(viewer.GetYPosition(0.0f, false), 0.0f, 1e-6f);
	EXPECT_NEAR(viewer.GetYPosition(1.0f, true), 1.0f, 1e-6f);

	// 50000 is above the Y maximum, so the unclamped position exceeds 1 and the clamped one is
	// exactly 1.
	curve.SetValue(Pellix::Math::CConstantFunction(50000.0f));
	EXPECT_GT(viewer.GetYPosition(0.5f, false), 1.0f);
	EXPECT_EQ(viewer.GetYPosition(0.5f, true), 1.0f);
}

TEST(CurveViewer, GathersTheEventsAGraphRedrawsOn)
{
	CCaptureCurve curve;
	SetRange(curve.GetInfo().GetXAxisInfo(), 0, 1);
	CCurveViewer viewer(curve);
	ViewerEvents<CCurveViewer> events(viewer);

	curve.SetValue(Pellix::Math::CConstantFunction(0.5f));
	EXPECT_EQ(events.recorder.TakeLog(), "C");

	// Each zoom logs Z, then K for the configuration, then the general C.
	viewer.GetXAxisConfig().SetZoom(2.0f);
	viewer.GetYAxisConfig().SetZoom(3.0f);
	EXPECT_EQ(events.recorder.TakeLog(), "Z, K, C, Z, K, C");

	viewer.SetVertical(true);
	// Setting the same orientation again raises nothing.
	viewer.SetVertical(true);
	EXPECT_TRUE(viewer.IsVertical());
	EXPECT_EQ(events.recorder.TakeLog(), "K, C");

	// A change to the curve's axis info counts as a configuration change.
	curve.GetInfo().GetXAxisInfo().SetMax(10.0f);
	EXPECT_EQ(events.recorder.TakeLog(), "K, C");

	curve.StartCapture();
	EXPECT_TRUE(viewer.IsCapturing());
	curve.StopCapture();
	EXPECT_EQ(events.recorder.TakeLog(), "S, E");
}

TEST(CurveViewer, ConnectRebindsBothAxesAndLetsGoOfTheOldCurve)
{
	CCaptureCurve first;
	CCaptureCurve second;
	SetRange(second.GetInfo().GetXAxisInfo(), 0, 4);
	second.GetInfo().GetXAxisInfo().SetType(kParamTypeInteger);
	CCurveViewer viewer(first);
	ViewerEvents<CCurveViewer> events(viewer);

	viewer.Connect(second);
	// The log shows K and C twice and then one more C once the second curve is shown.
	EXPECT_EQ(events.recorder.TakeLog(), "K, C, K, C, C");
	EXPECT_EQ(&viewer.GetCurve(), static_cast<const IConstCaptureCurve*>(&second));
	// An integer X axis from 0 to 4 gives five steps, one for each whole value.
	EXPECT_EQ(viewer.GetXAxisConfig().GetStepsCount(), 5);

	first.SetValue(Pellix::Math::CConstantFunction(1.0f));
	first.StartCapture();
	first.GetInfo().GetYAxisInfo().SetMax(3.0f);
	EXPECT_FALSE(viewer.IsCapturing());
	EXPECT_EQ(events.recorder.TakeLog(), "");

	viewer.GetXAxisConfig().SetStepsCount(2);
	events.recorder.Clear();
	// Resetting takes the count back from the axis info, 5, with one K and one C.
	viewer.ResetStepsCount();
	EXPECT_EQ(viewer.GetXAxisConfig().GetStepsCount(), 5);
	EXPECT_EQ(events.recorder.TakeLog(), "K, C");
}

TEST(SurfaceViewer, ZPositionsWithClampStayInsideTheUnitRange)
{
	CCaptureSurface surface;
	SetRange(surface.GetInfo().GetXAxisInfo(), -10, 10);
	SetRange(surface.GetInfo().GetYAxisInfo(), 0, 30);
	SetRange(surface.GetInfo().GetZAxisInfo(), 0, 1);
	CSurfaceViewer viewer(surface);

	// The average of the two axis values: (0 + 15) / 2 at the middle of X and Y.
	EXPECT_FLOAT_EQ(viewer.GetZPosition(0.5f, 0.5f, false), 7.5f);
	// x and y run from −0.5 to 1.5, beyond the unit square in both directions, and with clamping
	// every Z must still lie in [0, 1].
	for (float x = -0.5f; x <= 1.5f; x += 0.25f)
		for (float y = -0.5f; y <= 1.5f; y += 0.25f)
		{
			const float z = viewer.GetZPosition(x, y, true);
			EXPECT_TRUE(z >= 0.0f && z <= 1.0f) << x << ", " << y << ": " << z;
		}
}

TEST(SurfaceViewer, ConnectRebindsTheThreeAxesAndLetsGoOfTheOldSurface)
{
	CCaptureSurface first;
	CCaptureSurface second;
	CSurfaceViewer viewer(first);
	ViewerEvents<CSurfaceViewer> events(viewer);

	viewer.Connect(second);
	// There is one K and C pair for each of the three axes.
	EXPECT_EQ(events.recorder.TakeLog(), "K, C, K, C, K, C");
	EXPECT_EQ(&viewer.GetSurface(), static_cast<const IConstCaptureSurface*>(&second));

	first.SetValue(Pellix::Math::CConstantBinaryFunction(1.0f));
	first.StartCapture();
	EXPECT_EQ(events.recorder.TakeLog(), "");

	second.SetValue(Pellix::Math::CConstantBinaryFunction(1.0f));
	viewer.GetZAxisConfig().SetZoom(2.0f);
	second.StartCapture();
	EXPECT_TRUE(viewer.IsCapturing());
	// C is for the new value, then Z, K and C for the zoom, then S for the gesture.
	EXPECT_EQ(events.recorder.TakeLog(), "C, Z, K, C, S");
	second.StopCapture();
}

} // namespace
