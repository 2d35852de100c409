// The film-strip meter: the frame of the parameter's position, the strip of the enabled state, the
// frame count from the skin held to what images can hold, and the inactive state it follows.

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "DataModel/Objects/ScopedListener.h"
#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/ReportingViewer.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamMeter;
using Pellix::DataModel::GUIWidgets::CGUIImageParamMeterGraphics;
using Pellix::DataModel::GUIWidgets::CInactiveWidgetState;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace InactiveWidget = Pellix::DataModel::GUIWidgets::InactiveWidget;

// "DrawImage((0,90), (0,0), (40,30))": the source corner of a frame of a 40 × 30 meter.
std::string Frame(int x, int y, int width = 40, int height = 30)
{
	// Builds the log line of one DrawImage call: the source corner in the strip, the destination
	// corner (0,0) and the frame size, so Frame(0, 90) is the fourth frame of a vertical strip of
	// 30-pixel frames.
	return "DrawImage((" + std::to_string(x) + "," + std::to_string(y) + "), (0,0), (" +
	       std::to_string(width) + "," + std::to_string(height) + "))";
}

// A real parameter from 0 to 1, shown by a meter at (20, 30).
class ImageParamMeter : public CWidgetTest
{
protected:
	// With a range of 0 to 1, the value and the viewer's position are the same number, which keeps
	// the frame arithmetic of the tests direct.
	ImageParamMeter() { DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 0.0f); }

	// Sets only the count; the meter has no images and no fitted size until a test gives it a
	// strip, so the count must come before FitSizeToImages for the frame size to divide the strip
	// by it.
	CGUIImageParamMeter& AddMeter(int imagesCount)
	{
		CGUIImageParamMeter& meter = tree.Add(new CGUIImageParamMeter(param), 20, 30);
		meter.GetGraphics()->SetImagesCount(imagesCount);
		return meter;
	}
	// What the skin does with "image" alone: the same strip for both states.
	static void SetStrip(CGUIImageParamMeter& meter, const STestImage& strip)
	{
		// Entry 1 is the enabled strip and entry 0 the disabled one; FitSizeToImages then sizes
		// the meter to one frame of the strip.
		meter.GetGraphics()->SetImage(1, strip.Image(), strip.Mask());
		meter.GetGraphics()->SetImage(0, strip.Image(), strip.Mask());
		meter.GetGraphics()->FitSizeToImages();
	}

	CCaptureParam param;
};

TEST_F(ImageParamMeter, AHorizontalStripOfTenFramesShowsTheFrameOfEachPosition)
{
	CGUIImageParamMeter& meter = AddMeter(10);
	// Orientation 0 lays the frames side by side, so the 400 × 30 strip gives ten frames of 40 ×
	// 30 and each frame moves the source x by 40.
	meter.GetGraphics()->SetImageOrientation(0);
	const STestImage strip = MakeTestImage(400, 30);
	SetStrip(meter, strip);
	EXPECT_EQ(meter.GetSize(), C2DPoint(40, 30));
	for (int k = 0; k < 10; ++k)
	{
		SCOPED_TRACE(k);
		// k / 9 over ten frames puts frame k exactly on its position: k = 3 gives 0.333 × 9 = 3,
		// source x 120.
		param.SetValue(k / 9.0f);
		EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(40 * k, 0));
	}
}

TEST_F(ImageParamMeter, TheDefaultTwoFramesHalveAOneFrameImageAtHalfway)
{
	CGUIImageParamMeter& meter = AddMeter(2);
	const STestImage strip = MakeTestImage(40, 60);
	SetStrip(meter, strip);
	EXPECT_EQ(meter.GetSize(), C2DPoint(40, 30));
	// Two frames split the 40 × 60 strip into halves of 30; the position times one frame spacing
	// is rounded, so 0.49 stays on frame 0 while 0.5 already shows frame 1 at y 30.
	struct SCase
	{
		float value;
		int sourceY;
	} const cases[] = {{0.0f, 0}, {0.3f, 0}, {0.49f, 0}, {0.5f, 30}, {0.8f, 30}, {1.0f, 30}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.value);
		param.SetValue(c.value);
		EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, c.sourceY));
	}
}

TEST_F(ImageParamMeter, FewerPositionsThanFramesShowOnlyTheFramesOfThePositions)
{
	CGUIImageParamMeter& meter = AddMeter(9);
	// The skin's "positions_count" comes after "images_count".
	meter.GetViewer().SetStepsCount(5);
	const STestImage strip = MakeTestImage(10, 90);
	SetStrip(meter, strip);
	std::set<int> frames;
	// Drawing straight onto a recording surface logs each of the 101 values; five steps snap the
	// position to quarters, and a quarter of the eight frame spacings is two frames, hence only
	// the even frames.
	for (int i = 0; i <= 100; ++i)
	{
		param.SetValue(i / 100.0f);
		CRecordingDrawSurface surface;
		meter.GetGraphics()->Draw(surface, nullptr);
		for (int frame = 0; frame < 9; ++frame)
			if (surface.GetLog() == Frame(0, 10 * frame, 10, 10))
				frames.insert(frame);
	}
	EXPECT_EQ(frames, (std::set<int>{0, 2, 4, 6, 8}));
}

TEST_F(ImageParamMeter, DisablingShowsTheInactiveStripAtTheSameFrameAndNothingElseChangesIt)
{
	CGUIImageParamMeter& meter = AddMeter(10);
	// The inactive strip is one pixel wider, so that a drawing tells the strips apart.
	const STestImage active = MakeTestImage(40, 300);
	const STestImage inactive = MakeTestImage(41, 300);
	meter.GetGraphics()->SetImage(1, active.Image(), nullptr);
	meter.GetGraphics()->SetImage(0, inactive.Image(), nullptr);
	meter.GetGraphics()->FitSizeToImages();
	// FitSizeToImages takes the wider inactive strip, so the meter is 41 wide while the enabled
	// drawing still uses a 40-wide frame.
	ASSERT_EQ(meter.GetSize(), C2DPoint(41, 30));
	// One third of nine spacings is frame 3, the source y 90 in both strips.
	param.SetValue(1.0f / 3.0f);
	tree.TakeInvalidations();

	meter.Enable(false);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,41,30)");
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 90, 41, 30));
	meter.Enable(true);
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 90, 40, 30));
	tree.TakeInvalidations();

	// Focus and hover: the meter is not mouse sensitive, so the pointer reaches the root.
	tree.Focus(&meter);
	// Hover, click and focus leave the look alone: only enabling changes which strip is drawn, and
	// the input goes through to the root.
	tree.Move(25, 35);
	tree.Click(25, 35);
	tree.Focus(nullptr);
	EXPECT_EQ(tree.TakeInvalidations(), "");
	EXPECT_EQ(tree.TakeRootInput(),
	          "MouseEnter(25,35), LeftButtonDown(25,35), LeftButtonUp(25,35), LeftClick(25,35)");

	// The skin's default, one strip in both entries: switching strips repaints nothing.
	SetStrip(meter, active);
	tree.TakeInvalidations();
	// With the same strip in both entries the enabled flag changes nothing drawn, so no repaint is
	// asked for.
	meter.Enable(false);
	EXPECT_EQ(tree.TakeInvalidations(), "");
}

TEST_F(ImageParamMeter, FrameCountsBelowOneOrBeyondAnImageSideAreHeld)
{
	param.SetValue(1.0f);
	struct SCase
	{
		int requested;
		int held;
		int stripHeight;
		int lastFrameY;
	} const cases[] = {
	    {0, 1, 30, 0},
	    {-3, 1, 30, 0},
	    {std::numeric_limits<int>::max(), 32767, 32767, 32766},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.requested);
		// Each case builds its own meter and destroys it at the end, so the next one is added at
		// the same place with a fresh count.
		CGUIImageParamMeter& meter = AddMeter(c.requested);
		EXPECT_EQ(meter.GetGraphics()->GetImagesCount(), c.held);
		EXPECT_EQ(meter.GetViewer().GetStepsCount(), c.held);
		const STestImage strip = MakeTestImage(1, c.stripHeight);
		SetStrip(meter, strip);
		// Frames are the strip's height divided by the held count: the largest count gives 32767
		// frames one pixel high, and a value of 1 shows the last one at y 32766.
		EXPECT_EQ(meter.GetSize(), C2DPoint(1, c.stripHeight / c.held));
		EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, c.lastFrameY, 1, c.stripHeight / c.held));
		tree.Destroy(meter);
	}
}

TEST_F(ImageParamMeter, PositionsOutsideTheRangeOrNotANumberSelectTheEndFrames)
{
	// The painter runs without a widget, on a viewer whose position the test sets freely and a
	// state held at Active, so positions no parameter can give reach it.
	CReportingViewer viewer(param);
	Pellix::Core::TValue<InactiveWidget::EStateValue> state(InactiveWidget::Active);
	CGUIImageParamMeterGraphics painter(viewer, state);
	painter.SetImagesCount(10);
	const STestImage strip = MakeTestImage(40, 300);
	painter.SetImage(1, strip.Image(), nullptr);
	painter.FitSizeToImages();
	struct SCase
	{
		float position;
		int frame;
	} const cases[] = {
	    {0.5f, 5},  {1.5f, 9},   {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
	    {1e30f, 9}, {-1e30f, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.position);
		// 0.5 times nine spacings is 4.5, which rounds up to frame 5; positions above 1 clamp to
		// frame 9 and those below 0, or NaN, to frame 0.
		viewer.Report(c.position);
		EXPECT_EQ(DrawingOf(painter), Frame(0, 30 * c.frame));
	}
}

TEST_F(ImageParamMeter, SettersOfTheStripInvalidateOnlyWhenTheFrameShownChanges)
{
	CGUIImageParamMeter& meter = AddMeter(2);
	const STestImage strip = MakeTestImage(40, 300);
	SetStrip(meter, strip);
	tree.TakeInvalidations();
	meter.GetGraphics()->SetImagesCount(10);
	meter.GetGraphics()->FitSizeToImages();
	tree.TakeInvalidations();
	// Setting a count or an orientation it already has, or one that leaves the frame drawn
	// unchanged, asks for no repaint.
	meter.GetGraphics()->SetImagesCount(10);
	meter.GetGraphics()->SetImageOrientation(0);
	meter.GetGraphics()->SetImageOrientation(1);
	EXPECT_EQ(tree.TakeInvalidations(), "");

	// A position kept by the viewer selects another frame of the new count.
	param.SetValue(1.0f);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,40,30)");
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 270));
	// Without a new FitSizeToImages the drawn size stays 40 × 30, but five frames split the
	// 300-pixel strip into 60-pixel frames, so the last one starts at y 240.
	meter.GetGraphics()->SetImagesCount(5);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,40,30)");
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 240));
}

TEST_F(ImageParamMeter, TheMeterFollowsThePlaceholderUntilConnectedAndThenOnlyTheNewParameter)
{
	CGUIImageParamMeter& meter = AddMeter(10);
	const STestImage strip = MakeTestImage(40, 300);
	SetStrip(meter, strip);
	CEventRecorder positions;
	CScopedListener moved(meter.GetViewer().GetPositionChangedEvent(),
	                      [&] { positions.Record("P", meter.GetViewer().GetPosition()); });
	tree.TakeInvalidations();

	// The parameter already shown: nothing moves, nothing is repainted.
	meter.GetViewer().Connect(param);
	EXPECT_EQ(positions.TakeLog(), "");
	EXPECT_EQ(tree.TakeInvalidations(), "");

	CCaptureParam model;
	DescribeParam(model, kParamTypeReal, 0.0f, 9.0f, 9.0f);
	// The model at 9 of 0 to 9 gives position 1 and the last frame; afterwards only the model
	// moves the meter, so setting param records no position.
	meter.GetViewer().Connect(model);
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 270));
	param.SetValue(0.5f);
	model.SetValue(3.0f);
	EXPECT_EQ(positions.TakeLog(), "P1, P0.333333343");
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 90));
	// Back on param, its 0.5 gives 4.5 spacings, rounded to frame 5 at y 150.
	meter.GetViewer().Connect(param);
	EXPECT_EQ(DrawingOf(*meter.GetGraphics()), Frame(0, 150));
}

TEST(InactiveWidgetState, FollowsOnlyEnablingOfItsWidget)
{
	CWidgetTree tree;
	Pellix::GUI::LightWidgets::CGraphicsLightWidget& widget = tree.Add(
	    new Pellix::GUI::LightWidgets::CGraphicsLightWidget(new CTestPainter(C2DPoint(20, 20), true), true),
	    20, 30);

	// Disabled before the state exists: 0 from the start, without anyone told.
	widget.Enable(false);
	// A state made for a disabled widget starts Inactive without firing its event.
	CInactiveWidgetState early(widget);
	EXPECT_EQ(early.GetValue(), InactiveWidget::Inactive);

	widget.Enable(true);
	CInactiveWidgetState state(widget);
	EXPECT_EQ(state.GetValue(), InactiveWidget::Active);
	CEventRecorder values;
	CScopedListener listener(state.GetValueChangedEvent(), [&] { values.Record("A", state.GetValue()); });
	// Hover, focus and leaving fire nothing, and a second Enable(false) repeats the value, so only
	// the three real changes are logged.
	tree.Move(25, 35);
	tree.Focus(&widget);
	widget.Enable(false);
	widget.Enable(false);
	tree.Leave();
	tree.Focus(nullptr);
	widget.Enable(true);
	widget.Enable(false);
	EXPECT_EQ(values.TakeLog(), "A0, A1, A0");
}

} // namespace
} // namespace PellixTest
