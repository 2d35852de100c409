// The XY zoom selector: the rubber band of a left drag, the zoom factors and offsets its release
// writes (capped by the zoom parameters' ranges), the resets, the four zoom gestures from press to
// release, and what a huge zoom or a selector taken down in the middle of a drag leaves behind.

#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/WidgetTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::GUIWidgets::CGUIXYZoomSelector;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;

class XYZoomSelector : public CWidgetTest
{
protected:
	XYZoomSelector()
	{
		DescribeParam(x, kParamTypeReal, 0.0f, 1.0f, 0.5f);
		DescribeParam(y, kParamTypeReal, 0.0f, 1.0f, 0.5f);
		// Zoomed out at first: the resets show.
		DescribeParam(xZoom, kParamTypeReal, 1.0f, 100.0f, 1.0f, 1.0f);
		DescribeParam(yZoom, kParamTypeReal, 1.0f, 100.0f, 1.0f, 1.0f);
		DescribeParam(xOffset, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.0f);
		DescribeParam(yOffset, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.0f);
	}

	// At the root's corner, so that host and widget coordinates are the same. 201 × 101 unless given.
	// Cases that take a selector down and go on get a tree each: the router of a tree keeps no watch
	// on the widgets taken out of it.
	CGUIXYZoomSelector& AddSelector(CWidgetTree& stage, const C2DPoint& size = C2DPoint(201, 101))
	{
		CGUIXYZoomSelector& selector =
		    stage.Add(new CGUIXYZoomSelector(x, y, xZoom, yZoom, xOffset, yOffset), 0, 0);
		selector.GetGraphics()->SetSize(size);
		stage.TakeInvalidations();
		return selector;
	}
	CGUIXYZoomSelector& AddSelector() { return AddSelector(tree); }

	static void Select(CWidgetTree& stage, const C2DPoint& from, const C2DPoint& to)
	{
		stage.Press(from.x, from.y);
		stage.Drag(to.x, to.y);
		stage.Release(to.x, to.y);
	}

	// Outlive the tree, which goes in TearDown.
	CCaptureParam x;
	CCaptureParam y;
	CCaptureParam xZoom;
	CCaptureParam yZoom;
	CCaptureParam xOffset;
	CCaptureParam yOffset;
};

// The four gesture logs in the order the selector handles the parameters.
class CZoomLogs
{
public:
	CZoomLogs(CCaptureParam& xZoom, CCaptureParam& yZoom, CCaptureParam& xOffset, CCaptureParam& yOffset)
	    : m_XZoom(xZoom), m_YZoom(yZoom), m_XOffset(xOffset), m_YOffset(yOffset)
	{
	}
	// "xz: S, E | yz: S, E | xo: S, E | yo: S, E".
	std::string Take()
	{
		return "xz: " + m_XZoom.TakeLog() + " | yz: " + m_YZoom.TakeLog() + " | xo: " + m_XOffset.TakeLog() +
		       " | yo: " + m_YOffset.TakeLog();
	}

private:
	CParamGestureLog m_XZoom;
	CParamGestureLog m_YZoom;
	CParamGestureLog m_XOffset;
	CParamGestureLog m_YOffset;
};

TEST_F(XYZoomSelector, AReleaseZoomsTheViewToTheBandAndCentresItThere)
{
	struct SCase
	{
		const char* name;
		// The view when the band is drawn, as the x control's configuration sees it.
		float viewZoom;
		float viewOffset;
		float xZoomMax;
		C2DPoint from;
		C2DPoint to;
		float xZoom;
		float xOffset;
		float yZoom;
		float yOffset;
	} const cases[] = {
	    // A band 50 wide of 201 pixels: 201 / 50; its centre 75 / 200 = 0.375 becomes the view's.
	    {"x from 50 to 99", 1.0f, 0.0f, 100.0f, C2DPoint(50, 30), C2DPoint(99, 30), 4.02f,
	     (0.375f * 4.02f - 0.5f) / 3.02f, 1.0f, 0.5f},
	    {"x from 99 back to 50", 1.0f, 0.0f, 100.0f, C2DPoint(99, 30), C2DPoint(50, 30), 4.02f,
	     (0.375f * 4.02f - 0.5f) / 3.02f, 1.0f, 0.5f},
	    // 101 / 20; the centre 30 pixels down is 0.7 of the range up.
	    {"y from 20 to 39", 1.0f, 0.0f, 100.0f, C2DPoint(10, 20), C2DPoint(10, 39), 1.0f, 0.5f, 5.05f,
	     (0.7f * 5.05f - 0.5f) / 4.05f},
	    {"y from 39 up to 20", 1.0f, 0.0f, 100.0f, C2DPoint(10, 39), C2DPoint(10, 20), 1.0f, 0.5f, 5.05f,
	     (0.7f * 5.05f - 0.5f) / 4.05f},
	    // The factors are written back as they were; the view zoomed twice recentres on the pixel:
	    // ((2 - 1) 0.5 + 100.5 / 200) / 2 is the whole-range centre.
	    {"release on the anchor", 2.0f, 0.5f, 100.0f, C2DPoint(100, 30), C2DPoint(100, 30), 2.0f, 0.5025f,
	     1.0f, 0.5f},
	    {"a zoom capped at 2", 1.0f, 0.0f, 2.0f, C2DPoint(50, 30), C2DPoint(99, 30), 2.0f, 0.25f, 1.0f, 0.5f},
	    {"a zoom capped at 1 keeps the offset", 1.0f, 0.0f, 1.0f, C2DPoint(50, 30), C2DPoint(99, 30), 1.0f,
	     0.5f, 1.0f, 0.5f},
	    // Held to the last pixel of the range: a band of 51 from 150, centred beyond the last offset.
	    {"beyond the right edge", 1.0f, 0.0f, 100.0f, C2DPoint(150, 30), C2DPoint(260, 30), 201.0f / 51.0f,
	     1.0f, 1.0f, 0.5f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		xZoom.GetParamInfo().SetMax(c.xZoomMax);
		xZoom.SetValue(c.viewZoom);
		yZoom.SetValue(1.0f);
		xOffset.SetValue(0.5f);
		yOffset.SetValue(0.5f);
		CWidgetTree stage;
		CGUIXYZoomSelector& selector = AddSelector(stage);
		selector.GetXControl().SetZoom(c.viewZoom);
		selector.GetXControl().SetZoomPosition(c.viewOffset);
		Select(stage, c.from, c.to);
		EXPECT_FLOAT_EQ(xZoom.GetValue(), c.xZoom);
		EXPECT_NEAR(xOffset.GetValue(), c.xOffset, 1e-6f);
		EXPECT_FLOAT_EQ(yZoom.GetValue(), c.yZoom);
		EXPECT_NEAR(yOffset.GetValue(), c.yOffset, 1e-6f);
		EXPECT_FALSE(selector.GetXZoomControl().IsCapturing());
	}
}

TEST_F(XYZoomSelector, TheBandGrowsFromTheAnchorPixelEitherWayAndVanishesAtTheReleasePoint)
{
	CGUIXYZoomSelector& selector = AddSelector();
	tree.Press(50, 30);
	EXPECT_EQ(selector.GetGraphics()->GetRectangle(), C2DRectangle(50, 30, 1, 1));
	tree.TakeInvalidations();

	// Where the band was is repainted before where it now is.
	tree.Drag(60, 35);
	EXPECT_EQ(tree.TakeInvalidations(), "(50,30,1,1), (50,30,11,6)");
	EXPECT_EQ(
	    DrawingOf(*selector.GetGraphics()),
	    "SaveState, TranslateOrigin(50,30), SetTransparentTextBackground(true), SetPenColor(255,255,255), "
	    "SetPenStyle(0), DrawRectangle(0,0,11,6), RestoreState");
	tree.Drag(40, 25);
	EXPECT_EQ(tree.TakeInvalidations(), "(50,30,11,6), (40,25,11,6)");
	tree.Drag(40, 25);
	EXPECT_EQ(tree.TakeInvalidations(), "");

	tree.Release(40, 25);
	EXPECT_EQ(selector.GetGraphics()->GetRectangle(), C2DRectangle(40, 25, 0, 0));
	EXPECT_EQ(DrawingOf(*selector.GetGraphics()), "SaveState, TranslateOrigin(40,25), RestoreState");
}

TEST_F(XYZoomSelector, TheFourZoomGesturesLastFromPressToReleaseAndResetsAreGesturesOfTheirOwn)
{
	xZoom.SetValue(3.0f);
	yZoom.SetValue(3.0f);
	CGUIXYZoomSelector& selector = AddSelector();
	CZoomLogs logs(xZoom, yZoom, xOffset, yOffset);

	// Always x zoom, y zoom, x offset, y offset, each in a gesture of its own.
	tree.Press(50, 30);
	EXPECT_EQ(logs.Take(), "xz: S | yz: S | xo: S | yo: S");
	tree.Drag(99, 30);
	EXPECT_EQ(logs.Take(), "xz:  | yz:  | xo:  | yo: ");
	tree.Release(99, 30);
	EXPECT_EQ(logs.Take(),
	          "xz: V4.02, E | yz: V1, E | xo: V" + FloatText(xOffset.GetValue()) + ", E | yo: E");

	// Option-click: back to the defaults at once, with no band.
	tree.TakeInvalidations();
	tree.Press(50, 30, kAlt);
	EXPECT_EQ(logs.Take(), "xz: S, V1, E | yz: S, E | xo: S, V0, E | yo: S, V0, E");
	EXPECT_EQ(tree.TakeInvalidations(), "");
	tree.Release(50, 30, kAlt);
	EXPECT_EQ(logs.Take(), "xz:  | yz:  | xo:  | yo: ");

	// A right click resets when the button comes up.
	xZoom.SetValue(2.0f);
	logs.Take();
	tree.RightPress(50, 30);
	EXPECT_EQ(logs.Take(), "xz: S | yz: S | xo: S | yo: S");
	tree.RightRelease(50, 30);
	EXPECT_EQ(logs.Take(), "xz: V1, E | yz: E | xo: E | yo: E");
	EXPECT_EQ(tree.TakeInvalidations(), "");
	EXPECT_EQ(selector.GetGraphics()->GetRectangle(), C2DRectangle(99, 30, 0, 0));

	// A release that no press on the selector began.
	tree.Release(70, 40);
	EXPECT_EQ(logs.Take(), "xz:  | yz:  | xo:  | yo: ");
	EXPECT_EQ(tree.TakeInvalidations(), "");
}

TEST_F(XYZoomSelector, ASelectorOfOnePixelOpensAndClosesTheGesturesAndChangesNothing)
{
	for (const C2DPoint& size : {C2DPoint(1, 101), C2DPoint(201, 1)})
	{
		SCOPED_TRACE(CRecordingDrawSurface::Text(size));
		CWidgetTree stage;
		AddSelector(stage, size);
		CZoomLogs logs(xZoom, yZoom, xOffset, yOffset);
		Select(stage, C2DPoint(0, 0), C2DPoint(0, 0));
		EXPECT_EQ(logs.Take(), "xz: S, E | yz: S, E | xo: S, E | yo: S, E");
	}
}

// A skin's "max_zoom" lets a zoom reach 1e30 or more: the pixel bounds of the range are then far beyond
// any int. They are held to the int range, so the band is not cut at a wrapped bound, and the release
// still closes what the press opened.
TEST_F(XYZoomSelector, HugeZoomsGiveBoundedPixelsAndTheReleaseStillClosesTheGestures)
{
	struct SCase
	{
		float zoom;
		float offset;
		float xZoom;
	} const cases[] = {
	    {1e30f, 0.0f, 1e30f * 4.02f},
	    {1e30f, 0.5f, 1e30f * 4.02f},
	    {FLT_MAX, 0.5f, FLT_MAX},
	};
	xZoom.GetParamInfo().SetMax(FLT_MAX);
	yZoom.GetParamInfo().SetMax(FLT_MAX);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(FloatText(c.zoom) + " at " + FloatText(c.offset));
		xZoom.SetValue(1.0f);
		CWidgetTree stage;
		CGUIXYZoomSelector& selector = AddSelector(stage);
		for (Pellix::DataModel::Controls::CParamControl* control :
		     {&selector.GetXControl(), &selector.GetYControl()})
		{
			control->SetZoom(c.zoom);
			control->SetZoomPosition(c.offset);
		}
		CZoomLogs logs(xZoom, yZoom, xOffset, yOffset);
		Select(stage, C2DPoint(50, 20), C2DPoint(99, 39));
		// Each parameter: its gesture, at most one value, and its end.
		EXPECT_THAT(logs.Take(), ::testing::MatchesRegex("xz: S(, V[^,]+)?, E \\| yz: S(, V[^,]+)?, E \\| "
		                                                 "xo: S(, V[^,]+)?, E \\| yo: S(, V[^,]+)?, E"));
		// The band of 50 from 50 to 99 is 201 / 50 of the view.
		EXPECT_FLOAT_EQ(xZoom.GetValue(), c.xZoom);
		EXPECT_FALSE(selector.GetYOffsetControl().IsCapturing());
	}
}

TEST_F(XYZoomSelector, ASelectorTakenDownInTheMiddleOfADragEndsTheZoomGestures)
{
	CZoomLogs logs(xZoom, yZoom, xOffset, yOffset);
	CGUIXYZoomSelector& selector = AddSelector();
	tree.Press(50, 30);
	tree.Drag(80, 40);
	tree.Destroy(selector);
	EXPECT_EQ(logs.Take(), "xz: S, E | yz: S, E | xo: S, E | yo: S, E");

	CWidgetTree stage;
	AddSelector(stage);
	stage.RightPress(50, 30);
	stage.DestroyRoot();
	EXPECT_EQ(logs.Take(), "xz: S, E | yz: S, E | xo: S, E | yo: S, E");
}

} // namespace
} // namespace PellixTest
