// The curve graph: where it samples the curve, the eight ways it draws the samples, what repaints it
// and what moves its extra pixels, its hit bands, and the bounds a skin's rate or step count and a
// curve's wild values cannot push it past.

#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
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
#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CCurveGraphics;
using Pellix::DataModel::GUIWidgets::CGUICurveViewer;
using Pellix::DataModel::GUIWidgets::kMaxCurvePoints;
using Pellix::DataModel::Objects::CCaptureCurve;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::Graphics::CColor;

// Used three ways below: as a sample rate that must count as no change, as one sample's value that
// breaks the line or drops its bar, and as a curve value everywhere that hits nowhere.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Every drawing log starts with these three calls, so in GetCalls a graph's own drawing begins at
// index 3, as the tests below read it.
const char* const kPen = "SetTransparentTextBackground(true), SetPenColor(0,0,0), SetPenStyle(0)";

// A curve whose axes both run linearly from 0 to 1, so that its Y position at X position p is f(p);
// the Y default is 0.1. Graphs stand at (20, 30).
class CurveGraph : public CWidgetTest
{
protected:
	// With both axes from 0 to 1, a value v in a graph h pixels high lies at row h − 1 − v × (h −
	// 1); the Y default 0.1 puts the bars' base at row 9 of 11 rows (10 − 1) and at row 90 of 101.
	CurveGraph()
	{
		Describe(curve.GetInfo().GetXAxisInfo(), 0.0f);
		Describe(curve.GetInfo().GetYAxisInfo(), 0.1f);
		SetFunction([](float x) { return x; });
	}

	// Taking the invalidations here empties the tree's record, so a test sees only the repaints
	// its own calls cause.
	CGUICurveViewer& AddGraph(int width, int height)
	{
		CGUICurveViewer& graph = tree.Add(new CGUICurveViewer(curve), 20, 30);
		graph.SetSize(C2DPoint(width, height));
		tree.TakeInvalidations();
		return graph;
	}
	// A graph drawing in one of the eight modes.
	struct SMode
	{
		bool bars;
		bool antiAliased;
		bool vertical;

		std::string Name() const
		{
			return std::string(bars ? "bars" : "line") + (antiAliased ? " anti-aliased" : " whole pixels") +
			       (vertical ? " vertical" : " horizontal");
		}
	};
	// Bars and anti-aliasing belong to the painter, while the orientation belongs to the viewer.
	CGUICurveViewer& AddGraph(int width, int height, const SMode& mode)
	{
		CGUICurveViewer& graph = AddGraph(width, height);
		graph.GetGraphics()->SetBarGraph(mode.bars);
		graph.GetGraphics()->SetAntiAlias(mode.antiAliased);
		graph.GetViewer().SetVertical(mode.vertical);
		return graph;
	}
	// The curve's value from now on; its evaluations are recorded from here.
	const CCallableFunction& SetFunction(std::function<float(float)> f)
	{
		// The record is cleared after SetValue, so any evaluations made while the curve takes the
		// new function are not counted.
		function = std::make_unique<CCallableFunction>(std::move(f));
		curve.SetValue(*function);
		function->ClearArguments();
		return *function;
	}
	// Both axes get the same range, 0 to 1, and differ only in the default.
	static void Describe(CParamInfo& axis, float defaultValue)
	{
		axis.SetMin(0.0f);
		axis.SetMax(1.0f);
		axis.SetDefault(defaultValue);
	}

	CCaptureCurve curve;
	std::unique_ptr<CCallableFunction> function;
};

TEST_F(CurveGraph, SamplesSpreadOverTheWidthAtTheRateOrLieOnTheStepsOfTheXAxis)
{
	struct SCase
	{
		const char* name;
		int width;
		float rate;
		bool stepped;
		// The number of points in the single polyline.
		int count;
		// The pixel distance between neighbouring points, so point i lies at x = i × spacing.
		int spacing;
		// What follows the polyline: with rate 0.5 over 200 pixels the last sample lands at 198,
		// and a closing segment is drawn from there to the last pixel, 199.
		const char* closing;
	} const cases[] = {
	    {"rate 1", 200, 1.0f, false, 200, 1, ""},
	    {"rate 0.5", 200, 0.5f, false, 100, 2, ", DrawLine(198,1)(199,0)"},
	    {"5 zoomed steps at rate 1", 101, 1.0f, true, 5, 25, ""},
	    {"5 zoomed steps at rate 0.5", 101, 0.5f, true, 5, 25, ""},
	    {"5 zoomed steps at rate 7", 101, 7.0f, true, 5, 25, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUICurveViewer& graph = AddGraph(c.width, 101);
		graph.GetGraphics()->SetSampleRate(c.rate);
		if (c.stepped)
		{
			// 9 steps seen through a zoom of 2: (9 − 1) / 2 + 1 = 5 in the window.
			graph.GetViewer().GetXAxisConfig().SetStepsCount(9);
			graph.GetViewer().GetXAxisConfig().SetZoom(2.0f);
		}
		// Clearing here drops the evaluations caused by the size, rate and axis changes above, so
		// only those of the draw remain.
		function->ClearArguments();

		CRecordingDrawSurface surface;
		graph.GetGraphics()->Draw(surface, nullptr);
		EXPECT_EQ(surface.GetLog(),
		          std::string(kPen) + ", DrawPolyline(" + std::to_string(c.count) + ")" + c.closing);
		// Only the polyline records points, so this single list holds every sample.
		ASSERT_EQ(surface.GetPointLists().size(), 1u);
		const std::vector<C2DFloatPoint>& points = surface.GetPointLists()[0];
		ASSERT_EQ(points.size(), static_cast<size_t>(c.count));
		for (int i = 0; i < c.count; ++i)
			EXPECT_EQ(points[i].x, static_cast<float>(i * c.spacing)) << i;
		if (!c.stepped)
		{
			// One evaluation per sample at its own position, and one more at 1 for a closing segment.
			const std::vector<float>& arguments = function->GetArguments();
			// *c.closing != 0 tests for a non-empty closing text, which adds one extra evaluation.
			ASSERT_EQ(arguments.size(), static_cast<size_t>(c.count) + (*c.closing != 0 ? 1 : 0));
			for (int i = 0; i < c.count; ++i)
				EXPECT_EQ(arguments[i], static_cast<float>(i * c.spacing) / static_cast<float>(c.width - 1))
				    << i;
			if (*c.closing != 0)
			{
				EXPECT_EQ(arguments.back(), 1.0f);
			}
		}
		tree.Destroy(graph);
	}
}

TEST_F(CurveGraph, EightModesPlaceTheFirstSampleFromTheValueAndTheYDefault)
{
	// v = 0.25 at the first sample, the default 0.1, in an 11 × 11 graph: the line's row is
	// 11 − 0.25 × 10 − 1 = 7.5 (whole pixels: 10 − px(2.5) = 7), the bars' base row 9; vertically the
	// column is 2.5 (3) and the base column 1.
	SetFunction([](float x) { return 0.25f + 0.5f * x; });
	struct SCase
	{
		SMode mode;
		const char* first;
	} const cases[] = {
	    {{false, true, false}, "DrawPolylineF(11) (0,7.5)"},
	    {{false, false, false}, "DrawPolyline(11) (0,7)"},
	    {{true, true, false}, "DrawLineF(0,9)(0,7.5)"},
	    {{true, false, false}, "DrawLine(0,9)(0,7)"},
	    {{false, true, true}, "DrawPolylineF(11) (2.5,0)"},
	    {{false, false, true}, "DrawPolyline(11) (3,0)"},
	    {{true, true, true}, "DrawLineF(1,0)(2.5,0)"},
	    {{true, false, true}, "DrawLine(1,0)(3,0)"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.mode.Name());
		CGUICurveViewer& graph = AddGraph(11, 11, c.mode);
		CRecordingDrawSurface surface;
		graph.GetGraphics()->Draw(surface, nullptr);
		const std::vector<std::string>& calls = surface.GetCalls();
		// At least four calls must exist, because calls[3] is read next.
		ASSERT_GE(calls.size(), 4u);
		// calls[3] is the first call after the three pen calls.
		std::string first = calls[3];
		// The polyline call names only its count, so in line modes the first point is taken from
		// the recorded point list.
		if (!c.mode.bars)
			first += " " + CRecordingDrawSurface::Text(surface.GetPointLists().at(0).at(0));
		EXPECT_EQ(first, c.first);
		// Bars: one per column or row, the line: nothing after the polyline.
		EXPECT_EQ(calls.size(), c.mode.bars ? 3u + 11u : 4u);
		tree.Destroy(graph);
	}
}

TEST_F(CurveGraph, ABarAtTheYDefaultIsAPointNotAZeroLengthLine)
{
	// Over three pixels the samples lie at 0, 0.5 and 1. The first, 0.1, equals the Y default, so
	// its bar has no length and becomes a point at row 9. The other two, 0.6, reach row 10 − 6 =
	// 4.
	SetFunction([](float x) { return x < 0.5f ? 0.1f : 0.6f; });
	CGUICurveViewer& graph = AddGraph(3, 11);
	graph.GetGraphics()->SetBarGraph(true);
	EXPECT_EQ(DrawingOf(*graph.GetGraphics()),
	          std::string(kPen) + ", DrawPoint(0,9), DrawLine(1,9)(1,4), DrawLine(2,9)(2,4)");
	graph.GetGraphics()->SetAntiAlias(true);
	EXPECT_EQ(DrawingOf(*graph.GetGraphics()),
	          std::string(kPen) + ", DrawPointF(0,9), DrawLineF(1,9)(1,4), DrawLineF(2,9)(2,4)");
}

TEST_F(CurveGraph, WholePixelBarsEvaluateTheRoundedColumnAndLinesTheExactPosition)
{
	// Rate 0.4 over 11 pixels: a sample every 2.5 columns.
	const CCallableFunction& f = SetFunction([](float x) { return x; });
	CGUICurveViewer& graph = AddGraph(11, 11);
	graph.GetGraphics()->SetSampleRate(0.4f);
	// Each recorded argument is turned back into its column, argument × 10 rounded to hundredths,
	// and the record is then cleared so that each draw is read on its own.
	const auto positions = [&f]
	{
		std::vector<float> tenths;
		for (float x : f.GetArguments())
			tenths.push_back(std::round(x * 1000.0f) / 100.0f);
		f.ClearArguments();
		return tenths;
	};

	graph.GetGraphics()->SetBarGraph(true);
	DrawingOf(*graph.GetGraphics());
	// Whole-pixel bars move the samples at 2.5 and 7.5 onto columns 3 and 8 before evaluating.
	EXPECT_EQ(positions(), (std::vector<float>{0.0f, 3.0f, 5.0f, 8.0f, 10.0f}));

	graph.GetGraphics()->SetBarGraph(false);
	DrawingOf(*graph.GetGraphics());
	// 4 samples (11 × 0.4 + 0.5), then the closing segment at the end of the axis.
	EXPECT_EQ(positions(), (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));

	// Anti-aliased bars stand where they are sampled.
	graph.GetGraphics()->SetBarGraph(true);
	graph.GetGraphics()->SetAntiAlias(true);
	DrawingOf(*graph.GetGraphics());
	EXPECT_EQ(positions(), (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
}

TEST_F(CurveGraph, SettersRepaintTheWholeGraphOnAChangeOnlyAndANaNRateIsNoChange)
{
	CGUICurveViewer& graph = AddGraph(100, 50);
	CCurveGraphics& painter = *graph.GetGraphics();
	ExpectRepaintsOnChange(tree, "(20,30,100,50)",
	                       {
	                           {"colour", [&] { painter.SetColor(CColor(1, 2, 3)); }},
	                           {"colour differing in blue only", [&] { painter.SetColor(CColor(1, 2, 4)); }},
	                           {"pen style", [&] { painter.SetPenStyle(2); }},
	                           {"bars", [&] { painter.SetBarGraph(true); }},
	                           {"anti-aliasing", [&] { painter.SetAntiAlias(true); }},
	                           {"sample rate", [&] { painter.SetSampleRate(0.5f); }},
	                       });
	// The setters in the list leave their values in place, so anti-aliasing and bars stay on for
	// the draw below.
	EXPECT_TRUE(painter.IsAntiAliased());

	// The NaN rate is ignored: the rate stays 0.5 and nothing is repainted.
	painter.SetSampleRate(kNaN);
	EXPECT_EQ(tree.TakeInvalidations(), "");
	// Still 0.5: 50 bars.
	CRecordingDrawSurface surface;
	painter.Draw(surface, nullptr);
	// With bars on, three pen calls come first, then one bar for each of the 50 samples of 100
	// columns at rate 0.5.
	EXPECT_EQ(surface.GetCalls().size(), 3u + 50u);
	// The colour set last in the list, differing only in blue, is the one drawn.
	EXPECT_EQ(surface.GetCalls()[1], "SetPenColor(1,2,4)");
	EXPECT_EQ(surface.GetCalls()[2], "SetPenStyle(2)");
}

TEST_F(CurveGraph, ACurveChangeRepaintsAndZoomsOrResizesMoveTheExtraPixels)
{
	CGUICurveViewer& graph = AddGraph(150, 60);
	CCurveGraphics& painter = *graph.GetGraphics();
	CEventRecorder recorder;
	CScopedListener extra(painter.GetExtraPixelsChangedEvent(),
	                      [&]
	                      {
		                      recorder.Record("X", painter.GetXExtraPixels());
		                      recorder.Record("Y", painter.GetYExtraPixels());
	                      });
	EXPECT_EQ(painter.GetXExtraPixels(), 0.0f);
	EXPECT_EQ(painter.GetYExtraPixels(), 0.0f);

	// A new curve value repaints the whole graph but leaves the extra pixels unchanged, so no
	// event is recorded.
	SetFunction([](float x) { return x * x; });
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,150,60)");
	EXPECT_EQ(recorder.TakeLog(), "");

	graph.GetViewer().GetXAxisConfig().SetZoom(2.0f);
	// The extra pixels are size × (zoom − 1): 150 × (2 − 1) = 150 across. Later, 60 × (3 − 1) =
	// 120 down; after the resize, 300 × 1 and 50 × 2.
	EXPECT_EQ(recorder.TakeLog(), "X150, Y0");
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,150,60)");
	graph.GetViewer().GetYAxisConfig().SetZoom(3.0f);
	EXPECT_EQ(recorder.TakeLog(), "X150, Y120");
	graph.SetSize(C2DPoint(300, 50));
	EXPECT_EQ(recorder.TakeLog(), "X300, Y100");
	graph.GetViewer().GetXAxisConfig().SetZoom(1.0f);
	graph.GetViewer().GetYAxisConfig().SetZoom(1.0f);
	// Each zoom reset fires its own event, each reporting both values: first X drops to 0, then Y
	// does.
	EXPECT_EQ(recorder.TakeLog(), "X0, Y100, X0, Y0");
}

TEST_F(CurveGraph, HitBandsFollowTheLineOrFillTheBarsInTheHorizontalLayout)
{
	// At every column the curve's row is 50 (0.5 of 100 rows) or 95 (0.05); the default's row is 90.
	CGUICurveViewer& graph = AddGraph(101, 101);
	CCurveGraphics& painter = *graph.GetGraphics();
	struct SCase
	{
		float value;
		bool bars;
		int y;
		bool hit;
	} const cases[] = {
	    {0.5f, false, 47, false}, {0.5f, false, 48, true}, {0.5f, false, 51, true}, {0.5f, false, 52, false},
	    {0.5f, true, 49, false},  {0.5f, true, 50, true},  {0.5f, true, 89, true},  {0.5f, true, 95, false},
	    {0.05f, true, 80, false}, {0.05f, true, 92, true}, {0.05f, true, 95, true}, {0.05f, true, 96, false},
	};
	// The same point and the same expectations are checked again with the viewer set vertical.
	for (bool vertical : {false, true})
		for (const SCase& c : cases)
		{
			SCOPED_TRACE(std::to_string(c.value) + (c.bars ? " bars" : " line") + " y " +
			             std::to_string(c.y) + (vertical ? " vertical" : ""));
			const float value = c.value;
			SetFunction([value](float) { return value; });
			graph.GetViewer().SetVertical(vertical);
			painter.SetBarGraph(c.bars);
			EXPECT_EQ(painter.HitTest(C2DPoint(30, c.y)), c.hit);
		}
	// A curve with no value anywhere hits nowhere, even at the row where a line of 0.5 would lie.
	SetFunction([](float) { return kNaN; });
	EXPECT_FALSE(painter.HitTest(C2DPoint(30, 50)));
}

TEST_F(CurveGraph, IsShownButNeverTakesThePointerUnlessMadeMouseSensitive)
{
	CGUICurveViewer& graph = AddGraph(100, 50);
	EXPECT_TRUE(graph.GetGraphics()->IsTransparent());
	// The click goes through to the root, which records all three events of it.
	tree.Click(70, 55);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(70,55), LeftButtonUp(70,55), LeftClick(70,55)");
}

TEST_F(CurveGraph, AHugeRateOrStepCountDrawsAtMostTheLimitOfPointsAcrossTheWholeWidth)
{
	struct SCase
	{
		const char* name;
		float rate;
		int steps;
	} const cases[] = {
	    {"rate 1e9", 1e9f, -1},
	    {"rate 2147483647", 2147483647.0f, -1},
	    {"infinite rate", std::numeric_limits<float>::infinity(), -1},
	    {"2147483647 steps", 1.0f, std::numeric_limits<int>::max()},
	};
	for (const SCase& c : cases)
		for (bool antiAliased : {false, true})
		{
			SCOPED_TRACE(std::string(c.name) + (antiAliased ? " anti-aliased" : ""));
			CGUICurveViewer& graph = AddGraph(200, 100);
			graph.GetGraphics()->SetSampleRate(c.rate);
			graph.GetGraphics()->SetAntiAlias(antiAliased);
			graph.GetViewer().GetXAxisConfig().SetStepsCount(c.steps);
			CRecordingDrawSurface surface;
			// Draw's allocations are counted, which shows the point count is held down before any
			// buffer is sized.
			const long long bytes = CountAllocatedBytes([&] { graph.GetGraphics()->Draw(surface, nullptr); });
			// The points of the draw, the surface's copy of them and the curve's record of its
			// arguments: a few megabytes, where the rate would have asked for terabytes.
			EXPECT_LT(bytes, 16ll << 20);
			ASSERT_GE(surface.GetCalls().size(), 4u);
			// Each huge rate, including infinity, and the largest step count all come down to
			// exactly kMaxCurvePoints points in one polyline.
			EXPECT_EQ(surface.GetCalls()[3], std::string(antiAliased ? "DrawPolylineF(" : "DrawPolyline(") +
			                                     std::to_string(kMaxCurvePoints) + ")");
			const std::vector<C2DFloatPoint>& points = surface.GetPointLists().at(0);
			// The samples still run from the first pixel to the last (at most a rounding beyond it).
			EXPECT_EQ(points.front().x, 0.0f);
			EXPECT_GE(points.back().x, 198.0f);
			EXPECT_LE(points.back().x, 200.0f);
			tree.Destroy(graph);
		}
}

TEST_F(CurveGraph, BarsAtAVanishingStepStillEndAfterTheLimitOfBars)
{
	for (bool antiAliased : {false, true})
	{
		SCOPED_TRACE(antiAliased ? "anti-aliased" : "whole pixels");
		CGUICurveViewer& graph = AddGraph(200, 100);
		graph.GetGraphics()->SetBarGraph(true);
		graph.GetGraphics()->SetAntiAlias(antiAliased);
		// A rate of 1e30 over 200 pixels makes the step between samples vanish next to the
		// positions, yet the bars still stop at the limit: three pen calls plus kMaxCurvePoints
		// bars.
		graph.GetGraphics()->SetSampleRate(1e30f);
		CRecordingDrawSurface surface;
		graph.GetGraphics()->Draw(surface, nullptr);
		EXPECT_EQ(surface.GetCalls().size(), 3u + static_cast<size_t>(kMaxCurvePoints));
		tree.Destroy(graph);
	}
}

TEST_F(CurveGraph, ANaNSampleBreaksTheLineOrDropsItsBarAndFarValuesAreHeldNearTheWidget)
{
	// In an 11 × 11 graph sample 3 has no value, sample 7 lies at 1e30 and sample 9 at −1e30: their
	// rows are held to ±4 heights (whole pixels: 10 − 44 and 10 + 44).
	SetFunction(
	    [](float x)
	    {
		    // The argument is turned back into its sample index (x × 10 over 11 pixels), so that
		    // samples 3, 7 and 9 can be singled out.
		    const long sample = std::lround(x * 10.0f);
		    return sample == 3 ? kNaN : sample == 7 ? 1e30f : sample == 9 ? -1e30f : x;
	    });
	struct SCase
	{
		SMode mode;
		const char* drawing;
		const char* points;
	} const cases[] = {
	    {{false, false, false},
	     "DrawPolyline(3), DrawPolyline(7)",
	     "(0,10) (1,9) (2,8) | (4,6) (5,5) (6,4) (7,-34) (8,2) (9,54) (10,0)"},
	    {{false, true, false},
	     "DrawPolylineF(3), DrawPolylineF(7)",
	     "(0,10) (1,9) (2,8) | (4,6) (5,5) (6,4) (7,-44) (8,2) (9,44) (10,0)"},
	    {{false, false, true},
	     "DrawPolyline(3), DrawPolyline(7)",
	     "(0,0) (1,1) (2,2) | (4,4) (5,5) (6,6) (44,7) (8,8) (-44,9) (10,10)"},
	    {{true, false, false},
	     "DrawLine(0,9)(0,10), DrawPoint(1,9), DrawLine(2,9)(2,8), DrawLine(4,9)(4,6), DrawLine(5,9)(5,5), "
	     "DrawLine(6,9)(6,4), DrawLine(7,9)(7,-34), DrawLine(8,9)(8,2), DrawLine(9,9)(9,54), "
	     "DrawLine(10,9)(10,0)",
	     ""},
	    {{true, true, false},
	     "DrawLineF(0,9)(0,10), DrawPointF(1,9), DrawLineF(2,9)(2,8), DrawLineF(4,9)(4,6), "
	     "DrawLineF(5,9)(5,5), DrawLineF(6,9)(6,4), DrawLineF(7,9)(7,-44), DrawLineF(8,9)(8,2), "
	     "DrawLineF(9,9)(9,44), DrawLineF(10,9)(10,0)",
	     ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.mode.Name());
		CGUICurveViewer& graph = AddGraph(11, 11, c.mode);
		CRecordingDrawSurface surface;
		graph.GetGraphics()->Draw(surface, nullptr);
		EXPECT_EQ(surface.GetLog(), std::string(kPen) + ", " + c.drawing);
		EXPECT_EQ(surface.GetPointsLog(), c.points);
		tree.Destroy(graph);
	}
}

TEST_F(CurveGraph, AGraphWithoutRoomOrRateForTwoSamplesDrawsNothing)
{
	struct SCase
	{
		const char* name;
		C2DPoint size;
		bool vertical;
		float rate;
		int steps;
	} const cases[] = {
	    {"one pixel wide at rate 2", C2DPoint(1, 50), false, 2.0f, -1},
	    {"vertical, one pixel high at rate 2", C2DPoint(50, 1), true, 2.0f, -1},
	    {"stepped, one pixel high", C2DPoint(50, 1), false, 1.0f, 5},
	    {"stepped, one step", C2DPoint(50, 50), false, 1.0f, 1},
	    {"no size", C2DPoint(0, 0), false, 1.0f, -1},
	    {"rate 0", C2DPoint(50, 50), false, 0.0f, -1},
	    {"negative rate", C2DPoint(50, 50), false, -1.0f, -1},
	    {"rate too low for two samples", C2DPoint(50, 50), false, 0.02f, -1},
	};
	for (const SCase& c : cases)
		for (bool bars : {false, true})
		{
			SCOPED_TRACE(std::string(c.name) + (bars ? " bars" : " line"));
			CGUICurveViewer& graph = AddGraph(c.size.x, c.size.y);
			graph.GetViewer().SetVertical(c.vertical);
			graph.GetViewer().GetXAxisConfig().SetStepsCount(c.steps);
			graph.GetGraphics()->SetSampleRate(c.rate);
			graph.GetGraphics()->SetBarGraph(bars);
			// The record is cleared after the setup, so the check below sees that the draw
			// evaluated the curve not even once.
			function->ClearArguments();
			EXPECT_EQ(DrawingOf(*graph.GetGraphics()), "");
			EXPECT_TRUE(function->GetArguments().empty());
			tree.Destroy(graph);
		}
}

} // namespace
} // namespace PellixTest
