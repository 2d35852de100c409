// The XY curves graph: the points two curves trace at the same positions, joined or as dots, what
// repaints it and moves its extra pixels, and the bounds on its positions count and on curves
// without values.

#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"

#include "Audio/DSP/AllocationCounter.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/CallableFunctions.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/SetterRepaints.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CXYCurvesGraphics;
using Pellix::DataModel::GUIWidgets::CXYCurvesViewer;
using Pellix::DataModel::GUIWidgets::kMaxXYPositions;
using Pellix::DataModel::Objects::CCaptureCurve;
using Pellix::Graphics::CColor;

// Stands for a curve that has no value at a position; such positions are expected to be left out
// of the drawing.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds the full log that one draw is expected to leave, with the given drawing call wrapped in
// the state the painter saves and sets first. For example, Drawing("DrawPoints(3)") gives
// "SaveState, SetTransparentTextBackground(true), SetPenColor(0,0,0), SetPenStyle(0),
// DrawPoints(3), RestoreState".
std::string Drawing(const char* call)
{
	return std::string(
	           "SaveState, SetTransparentTextBackground(true), SetPenColor(0,0,0), SetPenStyle(0), ") +
	       call + ", RestoreState";
}

// Two curves whose axes run linearly from 0 to 1, both y = x until a test says otherwise; the graph
// stands at (20, 30).
class XYCurvesGraph : public CWidgetTest
{
protected:
	// With 0 to 1 on every axis, a value maps straight onto the graph's extent. On a 101-pixel
	// side, 0 lands on pixel 0 and 1 on pixel 100, and the vertical pixel is flipped, so a y value
	// of 1 lands on row 0.
	XYCurvesGraph()
	{
		for (CCaptureCurve* curve : {&xCurve, &yCurve})
			for (auto* axis : {&curve->GetInfo().GetXAxisInfo(), &curve->GetInfo().GetYAxisInfo()})
			{
				axis->SetMin(0.0f);
				axis->SetMax(1.0f);
			}
	}

	// Graphs from several cases can share the fixture's tree, so callers destroy each graph before
	// adding the next. The invalidations from adding and sizing are taken here so that a test sees
	// only what its own steps repaint.
	CXYCurvesViewer& AddGraph(int width, int height, int positions)
	{
		CXYCurvesViewer& graph = tree.Add(new CXYCurvesViewer(xCurve, yCurve), 20, 30);
		graph.SetSize(C2DPoint(width, height));
		graph.GetGraphics()->SetPositionsCount(positions);
		tree.TakeInvalidations();
		return graph;
	}

	// Its values give each point's horizontal pixel, while those of yCurve give the vertical one.
	CCaptureCurve xCurve;
	CCaptureCurve yCurve;
};

// With 3 positions, t is 0, 0.5 and 1, and y = x gives the values 0, 0.5 and 1. On 101 × 101 these
// become (0,100), (50,50) and (100,0). Only the drawing call changes with the style and the
// anti-aliasing.
TEST_F(XYCurvesGraph, IdentityCurvesPlaceThreePositionsOnTheDiagonalAsDotsOrAJoinedCurve)
{
	struct SCase
	{
		int style;
		bool antiAliased;
		const char* call;
	} const cases[] = {
	    {CXYCurvesGraphics::kDots, false, "DrawPoints(3)"},
	    {CXYCurvesGraphics::kCurve, false, "DrawPolyline(3)"},
	    {CXYCurvesGraphics::kDots, true, "DrawPointsF(3)"},
	    {CXYCurvesGraphics::kCurve, true, "DrawPolylineF(3)"},
	    // Only exactly "curve" joins the points.
	    {2, false, "DrawPoints(3)"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.call);
		CXYCurvesViewer& graph = AddGraph(101, 101, 3);
		// The style goes through an int so that case 2, which names no style, can be passed as
		// well.
		graph.GetGraphics()->SetCurveStyle(static_cast<CXYCurvesGraphics::EGraphStyle>(c.style));
		graph.GetGraphics()->SetAntiAlias(c.antiAliased);
		CRecordingDrawSurface surface;
		graph.GetGraphics()->Draw(surface, nullptr);
		EXPECT_EQ(surface.GetLog(), Drawing(c.call));
		EXPECT_EQ(surface.GetPointsLog(), "(0,100) (50,50) (100,0)");
		// The tree outlives the loop, so each case removes its graph before the next one is added.
		tree.Destroy(graph);
	}
}

TEST_F(XYCurvesGraph, TheCurveJoinsThePointsInTheOrderOfTheirPositions)
{
	// x runs backwards while y bends: t = 0, 0.5, 1 give (1, 0), (0.5, 0.25), (0, 1).
	xCurve.SetValue(CCallableFunction([](float t) { return 1.0f - t; }));
	yCurve.SetValue(CCallableFunction([](float t) { return t * t; }));
	CXYCurvesViewer& graph = AddGraph(101, 101, 3);
	graph.GetGraphics()->SetCurveStyle(CXYCurvesGraphics::kCurve);
	CRecordingDrawSurface surface;
	graph.GetGraphics()->Draw(surface, nullptr);
	// At t = 0.5, x is 1 − 0.5 = 0.5, giving pixel 50, and y is 0.25, giving row 100 − 25 = 75.
	// Sorting the points by x would have put (0,0) first.
	EXPECT_EQ(surface.GetPointsLog(), "(100,100) (50,75) (0,0)");
}

TEST_F(XYCurvesGraph, SettersRepaintTheWholeGraphOnAChangeOnly)
{
	CXYCurvesViewer& graph = AddGraph(100, 50, 1024);
	CXYCurvesGraphics& painter = *graph.GetGraphics();
	// Each setter is expected to invalidate the graph's whole rectangle, given in tree
	// coordinates, since the graph sits at (20, 30) and is 100 × 50.
	ExpectRepaintsOnChange(tree, "(20,30,100,50)",
	                       {
	                           {"colour", [&] { painter.SetColor(CColor(0, 0, 9)); }},
	                           {"pen style", [&] { painter.SetPenStyle(4); }},
	                           {"curve style", [&] { painter.SetCurveStyle(CXYCurvesGraphics::kCurve); }},
	                           {"anti-aliasing", [&] { painter.SetAntiAlias(true); }},
	                           {"positions count", [&] { painter.SetPositionsCount(16); }},
	                       });
	EXPECT_EQ(painter.IsCurveStyle(), CXYCurvesGraphics::kCurve);
	EXPECT_TRUE(painter.IsAntiAliased());
	EXPECT_EQ(painter.GetPositionsCount(), 16);
	// The values set above replace the defaults seen in Drawing. With 16 positions and
	// anti-aliasing on, the curve style gives DrawPolylineF(16).
	EXPECT_EQ(DrawingOf(painter),
	          "SaveState, SetTransparentTextBackground(true), SetPenColor(0,0,9), SetPenStyle(4), "
	          "DrawPolylineF(16), RestoreState");
	// The painter reports a hit and transparency, yet the last test shows that the graph still
	// takes no pointer input unless it is made mouse sensitive.
	EXPECT_TRUE(painter.HitTest(C2DPoint(3, 4)));
	EXPECT_TRUE(painter.IsTransparent());
}

TEST_F(XYCurvesGraph, EitherCurveRepaintsAndTheViewersYZoomsMoveTheExtraPixels)
{
	CXYCurvesViewer& graph = AddGraph(150, 60, 1024);
	CXYCurvesGraphics& painter = *graph.GetGraphics();
	CEventRecorder recorder;
	CScopedListener extra(painter.GetExtraPixelsChangedEvent(),
	                      [&]
	                      {
		                      recorder.Record("X", painter.GetXExtraPixels());
		                      recorder.Record("Y", painter.GetYExtraPixels());
	                      });

	xCurve.SetValue(CCallableFunction([](float t) { return t * t; }));
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,150,60)");
	yCurve.SetValue(CCallableFunction([](float t) { return t * t; }));
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,150,60)");
	// A new curve value only repaints the graph and does not raise the extra-pixels event.
	EXPECT_EQ(recorder.TakeLog(), "");

	// The X viewer's Y axis sets horizontal pixels, because the x curve's values give the
	// horizontal coordinate. The extra pixels follow the size times (zoom − 1), so zoom 2 on width
	// 150 gives 150 × (2 − 1) = 150.
	graph.GetXViewer().GetYAxisConfig().SetZoom(2.0f);
	EXPECT_EQ(recorder.TakeLog(), "X150, Y0");
	// The X viewer's X axis only changes where the curves are sampled.
	graph.GetXViewer().GetXAxisConfig().SetZoom(4.0f);
	EXPECT_EQ(recorder.TakeLog(), "X150, Y0");
	// The same rule holds here: zoom 3 on height 60 gives 60 × (3 − 1) = 120, while X keeps its
	// 150.
	graph.GetYViewer().GetYAxisConfig().SetZoom(3.0f);
	EXPECT_EQ(recorder.TakeLog(), "X150, Y120");
	// Resizing keeps both zooms, giving 50 × (2 − 1) = 50 and 10 × (3 − 1) = 20.
	graph.SetSize(C2DPoint(50, 10));
	EXPECT_EQ(recorder.TakeLog(), "X50, Y20");
}

TEST_F(XYCurvesGraph, FewerThanTwoPositionsOrAOnePixelSideDrawNothing)
{
	struct SCase
	{
		int positions;
		C2DPoint size;
	} const cases[] = {
	    {0, C2DPoint(101, 101)}, {1, C2DPoint(101, 101)}, {-5, C2DPoint(101, 101)},
	    {3, C2DPoint(1, 101)},   {3, C2DPoint(101, 1)},   {3, C2DPoint(0, 0)},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.positions) + " positions on " + std::to_string(c.size.x) + " × " +
		             std::to_string(c.size.y));
		CXYCurvesViewer& graph = AddGraph(c.size.x, c.size.y, c.positions);
		// An empty log means the painter returns before it even saves the surface state.
		EXPECT_EQ(DrawingOf(*graph.GetGraphics()), "");
		tree.Destroy(graph);
	}
}

// The painter keeps the count it is given, while the drawing uses at most kMaxXYPositions of them.
// Without a style set, the graph draws dots.
TEST_F(XYCurvesGraph, AHugePositionsCountIsSampledAtTheLimitWithBoundedMemory)
{
	for (int positions : {1000000000, std::numeric_limits<int>::max()})
		for (bool antiAliased : {false, true})
		{
			SCOPED_TRACE(std::to_string(positions) + (antiAliased ? " anti-aliased" : ""));
			CXYCurvesViewer& graph = AddGraph(200, 100, positions);
			graph.GetGraphics()->SetAntiAlias(antiAliased);
			EXPECT_EQ(graph.GetGraphics()->GetPositionsCount(), positions);
			CRecordingDrawSurface surface;
			// CountAllocatedBytes measures the heap bytes asked for during the draw alone. The
			// bound is 8 MiB (8 << 20).
			const long long bytes = CountAllocatedBytes([&] { graph.GetGraphics()->Draw(surface, nullptr); });
			// The points and the surface's copy of them, where the count would have asked for gigabytes.
			EXPECT_LT(bytes, 8ll << 20);
			EXPECT_EQ(surface.GetLog(), Drawing(((antiAliased ? "DrawPointsF(" : "DrawPoints(") +
			                                     std::to_string(kMaxXYPositions) + ")")
			                                        .c_str()));
			const std::vector<C2DFloatPoint>& points = surface.GetPointLists().at(0);
			EXPECT_EQ(points.front().x, 0.0f);
			// Even when the count is clamped, the positions still span the whole width, from pixel
			// 0 to pixel 199 on a side of 200.
			EXPECT_NEAR(points.back().x, 199.0f, 0.01f);
			tree.Destroy(graph);
		}
}

TEST_F(XYCurvesGraph, APositionWithoutAValueIsLeftOutAndFarValuesAreHeldNearTheWidget)
{
	// Five positions in an 11 × 11 graph: x has no value at t = 0.5, y lies at 1e30 at t = 0.75.
	xCurve.SetValue(CCallableFunction([](float t) { return t == 0.5f ? kNaN : t; }));
	// Five positions give t = 0, 0.25, 0.5, 0.75 and 1, on pixels 0 to 10. At t = 0.25 the point
	// lies at (2.5, 7.5), which becomes (3,7) in integers. At t = 0.5 there is no x value, so that
	// position is dropped. At t = 0.75, the y value of 1e30 comes out near the widget, at row −34
	// or at −44 when anti-aliased, rather than as a huge value. At t = 1 the point is (10,0).
	yCurve.SetValue(CCallableFunction([](float t) { return t == 0.75f ? 1e30f : t; }));
	struct SCase
	{
		int style;
		bool antiAliased;
		const char* call;
		const char* points;
	} const cases[] = {
	    {CXYCurvesGraphics::kDots, false, "DrawPoints(4)", "(0,10) (3,7) (8,-34) (10,0)"},
	    {CXYCurvesGraphics::kCurve, false, "DrawPolyline(2), DrawPolyline(2)",
	     "(0,10) (3,7) | (8,-34) (10,0)"},
	    {CXYCurvesGraphics::kCurve, true, "DrawPolylineF(2), DrawPolylineF(2)",
	     "(0,10) (2.5,7.5) | (7.5,-44) (10,0)"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.call);
		CXYCurvesViewer& graph = AddGraph(11, 11, 5);
		graph.GetGraphics()->SetCurveStyle(static_cast<CXYCurvesGraphics::EGraphStyle>(c.style));
		graph.GetGraphics()->SetAntiAlias(c.antiAliased);
		CRecordingDrawSurface surface;
		graph.GetGraphics()->Draw(surface, nullptr);
		EXPECT_EQ(surface.GetLog(), Drawing(c.call));
		EXPECT_EQ(surface.GetPointsLog(), c.points);
		tree.Destroy(graph);
	}
}

// A viewer the graph knows only through the viewer interface: it then asks GetYPosition position by
// position, where with the viewers' own class it takes the axis mappings a block of positions at a
// time.
class CForwardingViewer : public virtual Pellix::DataModel::Controls::ICurveViewer
{
public:
	// Only a reference is held, so the wrapped viewer must outlive this object.
	explicit CForwardingViewer(Pellix::DataModel::Controls::CCurveViewer& viewer) : m_Viewer(viewer) {}

	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override
	{
		return m_Viewer.GetCaptureStartedEvent();
	}
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override
	{
		return m_Viewer.GetCaptureEndedEvent();
	}
	bool IsCapturing() const override { return m_Viewer.IsCapturing(); }
	void SetVertical(bool vertical) override { m_Viewer.SetVertical(vertical); }
	bool IsVertical() const override { return m_Viewer.IsVertical(); }
	Pellix::DataModel::Controls::IParamViewerConfig& GetXAxisConfig() override
	{
		return m_Viewer.GetXAxisConfig();
	}
	const Pellix::DataModel::Controls::IParamViewerConfig& GetXAxisConfig() const override
	{
		return m_Viewer.GetXAxisConfig();
	}
	Pellix::DataModel::Controls::IParamViewerConfig& GetYAxisConfig() override
	{
		return m_Viewer.GetYAxisConfig();
	}
	const Pellix::DataModel::Controls::IParamViewerConfig& GetYAxisConfig() const override
	{
		return m_Viewer.GetYAxisConfig();
	}
	const Pellix::DataModel::IConstCaptureCurve& GetCurve() const override { return m_Viewer.GetCurve(); }
	float GetYPosition(float xPosition, bool clamp) const override
	{
		return m_Viewer.GetYPosition(xPosition, clamp);
	}
	void ResetStepsCount() override { m_Viewer.ResetStepsCount(); }
	Pellix::Core::IEventProvider& GetChangedEvent() const override { return m_Viewer.GetChangedEvent(); }
	Pellix::Core::IEventProvider& GetConfigChangedEvent() const override
	{
		return m_Viewer.GetConfigChangedEvent();
	}
	Pellix::Core::IEventProvider& GetZoomChangedEvent() const override
	{
		return m_Viewer.GetZoomChangedEvent();
	}

private:
	Pellix::DataModel::Controls::CCurveViewer& m_Viewer;
};

// The same graph is drawn twice, once on the concrete viewers and once on the forwarders. The
// logs, the point lists, bit for bit, and the order in which both curves are evaluated must all
// match.
TEST_F(XYCurvesGraph, TheViewersOwnClassGivesTheDrawingAndEvaluationsThatGetYPositionGives)
{
	// Both curves log their evaluations in one list; x has no value on a stretch of positions.
	std::vector<std::string> evaluations;
	xCurve.SetValue(CCallableFunction(
	    [&evaluations](float t)
	    {
		    evaluations.push_back("x " + std::to_string(t));
		    return t > 0.3f && t < 0.35f ? kNaN : std::sin(6.0f * t);
	    }));
	yCurve.SetValue(CCallableFunction(
	    [&evaluations](float t)
	    {
		    evaluations.push_back("y " + std::to_string(t));
		    return 3.0f * t * t - 1.0f;
	    }));
	// Non-default ranges, a zoom with an offset, a reversed axis and a square response curve make
	// each axis mapping do real work.
	xCurve.GetInfo().GetYAxisInfo().SetMin(-1.0f);
	yCurve.GetInfo().GetYAxisInfo().SetMin(-1.0f);
	yCurve.GetInfo().GetYAxisInfo().SetMax(2.0f);
	Pellix::DataModel::Controls::CCurveViewer xViewer(xCurve);
	Pellix::DataModel::Controls::CCurveViewer yViewer(yCurve);
	xViewer.GetYAxisConfig().SetZoom(1.5f);
	xViewer.GetYAxisConfig().SetZoomPosition(0.25f);
	yViewer.GetXAxisConfig().SetReverse(true);
	yViewer.GetYAxisConfig().SetResponseCurve(Pellix::DataModel::Objects::kParamValueCurveSquare);
	CForwardingViewer xOther(xViewer);
	CForwardingViewer yOther(yViewer);

	for (const int style :
	     {static_cast<int>(CXYCurvesGraphics::kDots), static_cast<int>(CXYCurvesGraphics::kCurve)})
		for (const bool antiAliased : {false, true})
		{
			SCOPED_TRACE(std::to_string(style) + (antiAliased ? " anti-aliased" : ""));
			std::vector<std::string> logs[2];
			std::vector<std::vector<C2DFloatPoint>> points[2];
			std::vector<std::string> evaluated[2];
			for (int way = 0; way < 2; ++way)
			{
				// The casts give both branches of the conditional operator one type. Each painter
				// is drawn on its own, outside the tree.
				CXYCurvesGraphics painter(
				    way == 0 ? static_cast<Pellix::DataModel::Controls::ICurveViewer&>(xViewer) : xOther,
				    way == 0 ? static_cast<Pellix::DataModel::Controls::ICurveViewer&>(yViewer) : yOther);
				painter.SetSize(C2DPoint(150, 90));
				// Past two blocks of positions, and not a multiple of one.
				painter.SetPositionsCount(150);
				painter.SetCurveStyle(static_cast<CXYCurvesGraphics::EGraphStyle>(style));
				painter.SetAntiAlias(antiAliased);
				// Cleared before each draw, so that only the draw's own evaluations are compared.
				evaluations.clear();
				CRecordingDrawSurface surface;
				painter.Draw(surface, nullptr);
				logs[way].push_back(surface.GetLog());
				points[way] = surface.GetPointLists();
				evaluated[way] = evaluations;
			}
			EXPECT_EQ(logs[0], logs[1]);
			EXPECT_EQ(evaluated[0], evaluated[1]);
			ASSERT_EQ(points[0].size(), points[1].size());
			// The anti-aliased curve must come as more than one list, since the stretch without x
			// values splits it. Every other drawing must come as at least one list, so that the
			// comparison never passes on empty output.
			EXPECT_GT(points[0].size(), antiAliased && style == CXYCurvesGraphics::kCurve ? 1u : 0u);
			for (size_t list = 0; list < points[0].size(); ++list)
			{
				ASSERT_EQ(points[0][list].size(), points[1][list].size());
				for (size_t i = 0; i < points[0][list].size(); ++i)
				{
					// The points are compared exactly, not within a tolerance, because both ways
					// must compute the same floats.
					EXPECT_EQ(points[0][list][i].x, points[1][list][i].x) << list << " " << i;
					EXPECT_EQ(points[0][list][i].y, points[1][list][i].y) << list << " " << i;
				}
			}
		}
}

TEST_F(XYCurvesGraph, IsShownButNeverTakesThePointerUnlessMadeMouseSensitive)
{
	AddGraph(100, 50, 3);
	// The point (70,55) lies on the graph, which covers 20 to 120 across and 30 to 80 down. Even
	// so, the root receives the press, the release and the click, because the graph is not made
	// mouse sensitive here.
	tree.Click(70, 55);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(70,55), LeftButtonUp(70,55), LeftClick(70,55)");
}

} // namespace
} // namespace PellixTest
