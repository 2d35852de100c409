// The grids: where the lines of each axis fall from its origin in both directions, the order of the
// kinds of lines and their pens, what repaints a grid and moves its extra pixels, and the bounds that
// a step count, a subdivision count or an origin far off the widget cannot push a draw past.

#include "Pellix/DataModel/GUIWidgets/CGUIGrid.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"

#include "DataModel/Objects/ScopedListener.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/SetterRepaints.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::Controls::CParamViewerConfig;
using Pellix::DataModel::GUIWidgets::CGridGraphics;
using Pellix::DataModel::GUIWidgets::CGUICurveGridViewer;
using Pellix::DataModel::GUIWidgets::CGUIGrid;
using Pellix::DataModel::Objects::CCaptureCurve;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::Graphics::CColor;

const int kMaxInt = std::numeric_limits<int>::max();

// The lines of one draw of a grid.
struct SLines
{
	// The groups, each after the pen it is drawn with: "sub x20 x15; main x25; origin x0". Vertical
	// lines read "x" and their column, horizontal ones "y" and their row.
	std::string text;
	// The columns and rows of the lines, in drawing order.
	std::vector<int> columns;
	std::vector<int> rows;
};

// Draws the grid, checks that the draw is framed by a saved state, that every pen is a colour
// followed by a style and that every line runs across the whole grid, and reads the lines. The pens
// are those the Grid fixture gives.
SLines LinesOf(const CGridGraphics& painter)
{
	const C2DPoint size = painter.GetSize();
	CRecordingDrawSurface surface;
	painter.Draw(surface, nullptr);
	const std::vector<std::string>& calls = surface.GetCalls();
	SLines lines;
	if (calls.empty())
		return lines;
	EXPECT_GE(calls.size(), 3u);
	EXPECT_EQ(calls[0], "SaveState");
	EXPECT_EQ(calls[1], "SetTransparentTextBackground(true)");
	EXPECT_EQ(calls.back(), "RestoreState");
	for (size_t i = 2; i + 1 < calls.size(); ++i)
	{
		const std::string& call = calls[i];
		int a = 0, b = 0, c = 0, d = 0;
		if (call.rfind("SetPenColor", 0) == 0 && i + 2 < calls.size())
		{
			const std::string pen = call + " " + calls[++i];
			const char* name = pen == "SetPenColor(1,1,1) SetPenStyle(1)"   ? "main"
			                   : pen == "SetPenColor(2,2,2) SetPenStyle(2)" ? "origin"
			                   : pen == "SetPenColor(3,3,3) SetPenStyle(3)" ? "sub"
			                                                                : nullptr;
			lines.text += (lines.text.empty() ? "" : "; ") + (name != nullptr ? name : "? " + pen);
		}
		else if (std::sscanf(call.c_str(), "DrawLine(%d,%d)(%d,%d)", &a, &b, &c, &d) == 4 && a == c &&
		         b == 0 && d == size.y)
		{
			lines.text += " x" + std::to_string(a);
			lines.columns.push_back(a);
		}
		else if (std::sscanf(call.c_str(), "DrawLine(%d,%d)(%d,%d)", &a, &b, &c, &d) == 4 && b == d &&
		         a == 0 && c == size.x)
		{
			lines.text += " y" + std::to_string(b);
			lines.rows.push_back(b);
		}
		else
			lines.text += " ?" + call;
	}
	return lines;
}

// Two axes whose parameters run from 0 to 1 with their defaults at 0; grids stand at (20, 30) and
// draw main lines with pen 1, origin lines with pen 2 and subdivisions with pen 3.
class Grid : public CWidgetTest
{
protected:
	Grid()
	{
		for (CParamInfo* info : {&xInfo, &yInfo})
		{
			info->SetMax(1.0f);
			info->SetDefault(0.0f);
		}
	}

	CGUIGrid& AddGrid(int width, int height)
	{
		CGUIGrid& grid = tree.Add(new CGUIGrid(xInfo, yInfo), 20, 30);
		grid.SetSize(C2DPoint(width, height));
		SetPens(*grid.GetGraphics());
		tree.TakeInvalidations();
		return grid;
	}
	static void SetPens(CGridGraphics& painter)
	{
		painter.SetColor(CColor(1, 1, 1));
		painter.SetPenStyle(1);
		painter.SetOriginColor(CColor(2, 2, 2));
		painter.SetOriginPenStyle(2);
		painter.SetSubdivColor(CColor(3, 3, 3));
		painter.SetSubdivPenStyle(3);
	}

	CParamInfo xInfo;
	CParamInfo yInfo;
	CCaptureCurve curve;
};

TEST_F(Grid, XLinesStepFromTheOriginToTheRightThenToTheLeftWithTheOriginLast)
{
	// Width 101 and 5 zoomed positions: a step every 25 columns; a subdivision lies
	// px(j × 0.25 / (count + 1) × 100) columns back from the step that closes its interval.
	struct SCase
	{
		const char* name;
		float defaultValue;
		int subdivisions;
		// 9 steps seen through a zoom of 2 is again 5 positions, with the window moved by the zoom
		// position: the origin then lies off the widget and the edges cut intervals.
		float zoomPosition;
		const char* lines;
	} const cases[] = {
	    {"default at the left", 0.0f, 0, -1.0f, "main x25; main x50; main x75; main x100; origin x0"},
	    {"default at the left, 4 subdivisions", 0.0f, 4, -1.0f,
	     "sub x20 x15 x10 x5; main x25; sub x45 x40 x35 x30; main x50; sub x70 x65 x60 x55; main x75; "
	     "sub x95 x90 x85 x80; main x100; origin x0"},
	    {"default in the middle", 0.5f, 0, -1.0f, "main x75; main x100; main x25; main x0; origin x50"},
	    {"default in the middle, 1 subdivision", 0.5f, 1, -1.0f,
	     "sub x62; main x75; sub x87; main x100; sub x38; main x25; sub x13; main x0; origin x50"},
	    // The origin at position −0.2: the subdivision before the first step lies off the widget,
	    // and the one past the right edge is drawn from the first step beyond it (column 105).
	    {"origin left of the widget, 1 subdivision", 0.0f, 1, 0.2f,
	     "main x5; sub x17; main x30; sub x42; main x55; sub x67; main x80; sub x92; origin x-19"},
	    // The origin at position 0.8: nothing but a subdivision right of it, and the step at −0.2
	    // (column −19) has none left on the widget.
	    {"origin near the right, 1 subdivision", 0.5f, 1, 0.2f,
	     "sub x92; sub x68; main x55; sub x43; main x30; sub x18; main x5; origin x80"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		xInfo.SetDefault(c.defaultValue);
		CGUIGrid& grid = AddGrid(101, 51);
		grid.GetGraphics()->SetYLinesVisible(false);
		grid.GetGraphics()->SetXSubdivCount(c.subdivisions);
		if (c.zoomPosition < 0.0f)
			grid.GetXAxisConfig().SetStepsCount(5);
		else
		{
			grid.GetXAxisConfig().SetStepsCount(9);
			grid.GetXAxisConfig().SetZoom(2.0f);
			grid.GetXAxisConfig().SetZoomPosition(c.zoomPosition);
		}
		EXPECT_EQ(LinesOf(*grid.GetGraphics()).text, c.lines);
		tree.Destroy(grid);
	}
}

TEST_F(Grid, YRowsCountFromTheBottomAndTheYOriginComesBeforeItsSteps)
{
	// Height 51 and 3 positions: a step every 25 rows; one subdivision 13 rows back.
	struct SCase
	{
		const char* name;
		float defaultValue;
		bool reversed;
		int subdivisions;
		const char* lines;
	} const cases[] = {
	    {"default at the minimum", 0.0f, false, 0, "origin y50; main y25; main y0"},
	    {"default at the minimum, 1 subdivision", 0.0f, false, 1,
	     "origin y50; sub y38; main y25; sub y13; main y0"},
	    {"default at the maximum, 1 subdivision", 1.0f, false, 1,
	     "origin y0; sub y12; main y25; sub y37; main y50"},
	    {"reversed, default at the minimum", 0.0f, true, 0, "origin y0; main y25; main y50"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		yInfo.SetDefault(c.defaultValue);
		CGUIGrid& grid = AddGrid(21, 51);
		grid.GetGraphics()->SetXLinesVisible(false);
		grid.GetGraphics()->SetYSubdivCount(c.subdivisions);
		grid.GetYAxisConfig().SetStepsCount(3);
		grid.GetYAxisConfig().SetReverse(c.reversed);
		EXPECT_EQ(LinesOf(*grid.GetGraphics()).text, c.lines);
		tree.Destroy(grid);
	}
}

TEST_F(Grid, AxesOfOnePositionContinuousAxesAndHiddenLines)
{
	struct SCase
	{
		const char* name;
		int xSteps;
		int ySteps;
		bool xVisible;
		bool yVisible;
		const char* lines;
	} const cases[] = {
	    // X lines, the Y origin and Y lines, then the X origin over them all.
	    {"3 and 3 positions", 3, 3, true, true, "main x5; main x10; origin y10; main y5; main y0; origin x0"},
	    {"an X axis of one position keeps its origin", 1, 3, true, true,
	     "origin y10; main y5; main y0; origin x0"},
	    {"a Y axis of one position has none", 3, 1, true, true, "main x5; main x10; origin x0"},
	    // Position −0.1 is pixel px(−1) = 0 (0.5 added, truncated toward zero): a step on the origin.
	    {"continuous axes: a line on every pixel", -1, 1, true, true,
	     "main x1; main x2; main x3; main x4; main x5; main x6; main x7; main x8; main x9; main x10; main "
	     "x0; "
	     "origin x0"},
	    {"no X lines, not even the origin", 3, 3, false, true, "origin y10; main y5; main y0"},
	    {"no lines", 3, 3, false, false, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUIGrid& grid = AddGrid(11, 11);
		grid.GetXAxisConfig().SetStepsCount(c.xSteps);
		grid.GetYAxisConfig().SetStepsCount(c.ySteps);
		grid.GetGraphics()->SetXLinesVisible(c.xVisible);
		grid.GetGraphics()->SetYLinesVisible(c.yVisible);
		EXPECT_EQ(LinesOf(*grid.GetGraphics()).text, c.lines);
		tree.Destroy(grid);
	}
	CGUIGrid& empty = AddGrid(0, 11);
	EXPECT_EQ(DrawingOf(*empty.GetGraphics()), "");
}

TEST_F(Grid, SettersRepaintTheWholeGridOnAChangeOnly)
{
	CGUIGrid& grid = AddGrid(100, 50);
	CGridGraphics& painter = *grid.GetGraphics();
	ExpectRepaintsOnChange(tree, "(20,30,100,50)",
	                       {
	                           {"colour", [&] { painter.SetColor(CColor(1, 1, 9)); }},
	                           {"pen style", [&] { painter.SetPenStyle(4); }},
	                           {"origin colour", [&] { painter.SetOriginColor(CColor(2, 9, 2)); }},
	                           {"origin pen style", [&] { painter.SetOriginPenStyle(0); }},
	                           {"subdivision colour", [&] { painter.SetSubdivColor(CColor(9, 3, 3)); }},
	                           {"subdivision pen style", [&] { painter.SetSubdivPenStyle(1); }},
	                           {"X subdivisions", [&] { painter.SetXSubdivCount(2); }},
	                           {"Y subdivisions", [&] { painter.SetYSubdivCount(3); }},
	                           {"X lines", [&] { painter.SetXLinesVisible(false); }},
	                           {"Y lines", [&] { painter.SetYLinesVisible(false); }},
	                           {"X axis", [&] { grid.GetXAxisConfig().SetStepsCount(4); }},
	                           {"Y axis", [&] { grid.GetYAxisConfig().SetReverse(true); }},
	                       });
}

TEST_F(Grid, ZoomsOfEitherAxisAndResizesMoveTheExtraPixels)
{
	CEventRecorder recorder;
	const auto watch = [&recorder](const CGridGraphics& painter)
	{
		return [&recorder, &painter]
		{
			recorder.Record("X", painter.GetXExtraPixels());
			recorder.Record("Y", painter.GetYExtraPixels());
		};
	};
	CGUIGrid& grid = AddGrid(150, 60);
	{
		CScopedListener extra(grid.GetGraphics()->GetExtraPixelsChangedEvent(), watch(*grid.GetGraphics()));
		grid.GetXAxisConfig().SetZoom(2.0f);
		EXPECT_EQ(recorder.TakeLog(), "X150, Y0");
		grid.GetYAxisConfig().SetZoom(3.0f);
		EXPECT_EQ(recorder.TakeLog(), "X150, Y120");
		grid.SetSize(C2DPoint(300, 50));
		EXPECT_EQ(recorder.TakeLog(), "X300, Y100");
		grid.GetXAxisConfig().SetZoom(1.0f);
		grid.GetYAxisConfig().SetZoom(1.0f);
		EXPECT_EQ(recorder.TakeLog(), "X0, Y100, X0, Y0");
	}

	// The curve grid follows its viewer's axes.
	curve.GetInfo().GetXAxisInfo().SetMax(1.0f);
	curve.GetInfo().GetYAxisInfo().SetMax(1.0f);
	CGUICurveGridViewer& curveGrid = tree.Add(new CGUICurveGridViewer(curve), 0, 0);
	curveGrid.SetSize(C2DPoint(101, 51));
	CScopedListener extra(curveGrid.GetGraphics()->GetExtraPixelsChangedEvent(),
	                      watch(*curveGrid.GetGraphics()));
	curveGrid.GetViewer().GetYAxisConfig().SetZoom(2.0f);
	EXPECT_EQ(recorder.TakeLog(), "X0, Y51");
	tree.TakeInvalidations();
	curveGrid.GetViewer().GetXAxisConfig().SetStepsCount(5);
	EXPECT_EQ(tree.TakeInvalidations(), "(0,0,101,51)");
	curveGrid.GetViewer().GetYAxisConfig().SetStepsCount(1);
	SetPens(*curveGrid.GetGraphics());
	EXPECT_EQ(LinesOf(*curveGrid.GetGraphics()).text, "main x25; main x50; main x75; main x100; origin x0");
}

TEST_F(Grid, HugeCountsAndFarOriginsEndAtOnceWithAtMostOneLinePerPixelAndDirection)
{
	struct SCase
	{
		const char* name;
		int steps;
		int subdivisions;
		float zoom;
		// Columns 0 … 599 all get a line, as they would from every step.
		bool everyColumn;
		// At most this many lines per axis.
		size_t most;
	} const cases[] = {
	    // 2^31 − 1 positions on 600 pixels: millions of lines on each pixel.
	    {"2147483647 positions", kMaxInt, 0, 1.0f, true, 2 * 601 + 1},
	    {"2147483647 positions, 2147483647 subdivisions", kMaxInt, kMaxInt, 1.0f, true, 4 * 601 + 1},
	    {"5 positions, 2147483647 subdivisions", 5, kMaxInt, 1.0f, true, 2 * 601 + 1},
	    // Continuous axes zoomed so far that the origin lies a million widths to the left.
	    {"origin far off the widget", -1, 0, 1e6f, false, 2 * 601 + 1},
	    {"origin beyond any pixel", -1, 3, 1e30f, false, 1},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUIGrid& grid = AddGrid(600, 600);
		for (CParamViewerConfig* axis : {&grid.GetXAxisConfig(), &grid.GetYAxisConfig()})
		{
			axis->SetStepsCount(c.steps);
			axis->SetZoom(c.zoom);
			axis->SetZoomPosition(1.0f);
		}
		grid.GetGraphics()->SetXSubdivCount(c.subdivisions);
		grid.GetGraphics()->SetYSubdivCount(c.subdivisions);
		const SLines lines = LinesOf(*grid.GetGraphics());
		EXPECT_EQ(lines.text.find('?'), std::string::npos) << lines.text.substr(0, 200);
		EXPECT_LE(lines.columns.size(), c.most);
		EXPECT_LE(lines.rows.size(), c.most);
		// Apart from the origins, which the surface clips, every line lies on the widget.
		for (size_t i = 0; i + 1 < lines.columns.size(); ++i)
			ASSERT_TRUE(lines.columns[i] >= 0 && lines.columns[i] < 600) << lines.columns[i];
		for (size_t i = 1; i < lines.rows.size(); ++i)
			ASSERT_TRUE(lines.rows[i] >= 0 && lines.rows[i] < 600) << lines.rows[i];
		if (c.everyColumn)
		{
			const std::set<int> columns(lines.columns.begin(), lines.columns.end());
			EXPECT_EQ(columns.size(), 600u);
			EXPECT_EQ(*columns.begin(), 0);
			EXPECT_EQ(*columns.rbegin(), 599);
		}
		if (c.zoom > 1.0f)
		{
			// The origins saturate far off the widget instead of overflowing.
			EXPECT_LT(lines.columns.back(), -1000000);
			EXPECT_GT(lines.rows.front(), 1000000);
		}
		tree.Destroy(grid);
	}
}

TEST_F(Grid, GridsAreShownButLetThePointerThrough)
{
	for (Pellix::GUI::CLightWidget* widget :
	     {static_cast<Pellix::GUI::CLightWidget*>(new CGUIGrid(xInfo, yInfo)),
	      static_cast<Pellix::GUI::CLightWidget*>(new CGUICurveGridViewer(curve))})
	{
		tree.Add(widget, 20, 30);
		widget->SetSize(C2DPoint(100, 50));
		EXPECT_TRUE(widget->GetGraphics()->IsTransparent());
		EXPECT_TRUE(widget->GetGraphics()->HitTest(C2DPoint(3, 4)));
		tree.Click(70, 55);
		EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(70,55), LeftButtonUp(70,55), LeftClick(70,55)");
		tree.Destroy(*widget);
	}
}

} // namespace
} // namespace PellixTest
