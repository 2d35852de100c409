// The film-strip knob: the frames and steps its counts give, the drag, Shift, reset, wheel and key
// edits as whole gesture logs of the parameter, its looks, and its parameter being switched in the
// middle of a drag.

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "DataModel/Objects/ScopedListener.h"
#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamKnob;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeInteger;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace GUI = Pellix::GUI;

// Frames of 20 × 20; the knob sits at (20, 30), its centre at (30, 40).
const int kFrame = 20;
const int kX = 30;
const int kY = 40;

// The source corner of the frame the knob draws: "DrawImage((0,40), (0,0), (20,20))" is frame 2.
std::string Frame(int frame)
{
	return "DrawImage((0," + std::to_string(frame * kFrame) + "), (0,0), (20,20))";
}

class ImageParamKnob : public CWidgetTest
{
protected:
	ImageParamKnob() { DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.25f); }
	// The strip goes with the knobs, before the fixture counts what is left alive.
	void TearDown() override
	{
		tree.DestroyRoot();
		strip = STestImage();
		CWidgetTest::TearDown();
	}

	// A knob whose five looks show one strip of the frame count; 0 keeps the knob's own two frames.
	CGUIImageParamKnob& AddKnob(int imagesCount, CCaptureParam& edited)
	{
		CGUIImageParamKnob& knob = tree.Add(new CGUIImageParamKnob(edited), 20, 30);
		const int frames = imagesCount > 0 ? imagesCount : 2;
		if (imagesCount > 0)
			knob.GetGraphics()->SetImagesCount(imagesCount);
		strip = MakeTestImage(kFrame, kFrame * frames);
		for (int look = 0; look < 5; ++look)
			knob.GetGraphics()->SetImage(look, strip.Image(), nullptr);
		knob.GetGraphics()->FitSizeToImages();
		tree.TakeInvalidations();
		return knob;
	}
	CGUIImageParamKnob& AddKnob(int imagesCount) { return AddKnob(imagesCount, param); }

	// A press at the centre, drags to each point (relative to the centre), the release at the last one.
	void DragThrough(std::initializer_list<C2DPoint> offsets, unsigned modifiers = 0)
	{
		tree.DragThrough(kX, kY, offsets, modifiers);
	}

	// Both outlive the tree, which goes in TearDown.
	CCaptureParam param;
	CCaptureParam other;
	STestImage strip;
};

TEST_F(ImageParamKnob, WithoutCountsTheKnobHasTwoPositionsAndEveryEditLandsOnAnEnd)
{
	param.SetValue(0.0f);
	CGUIImageParamKnob& knob = AddKnob(0);
	EXPECT_EQ(knob.GetSize(), C2DPoint(kFrame, kFrame));
	EXPECT_EQ(knob.GetControl().GetStepsCount(), 2);
	CParamGestureLog gestures(param);

	DragThrough({C2DPoint(0, -10), C2DPoint(0, -40), C2DPoint(0, 10)});
	EXPECT_EQ(gestures.TakeLog(), "S, V1, V0, E");
	EXPECT_EQ(DrawingOf(*knob.GetGraphics()), Frame(0));
	tree.Wheel(1);
	EXPECT_EQ(gestures.TakeLog(), "S, V1, E");
	EXPECT_EQ(DrawingOf(*knob.GetGraphics()), Frame(1));
	tree.KeyDown(GUI::kKeyDown);
	tree.KeyUp(GUI::kKeyDown);
	EXPECT_EQ(gestures.TakeLog(), "S, V0, E");
}

TEST_F(ImageParamKnob, SixtyFourImagesCrossSixtyThreeStepsInSixtyPixels)
{
	param.SetValue(0.0f);
	CGUIImageParamKnob& knob = AddKnob(64);
	tree.Press(kX, kY);
	for (int pixel = 1; pixel <= 60; ++pixel)
	{
		tree.Drag(kX, kY - pixel);
		const float steps = param.GetValue() * 63.0f;
		ASSERT_NEAR(steps, std::round(steps), 1e-3f) << pixel;
		ASSERT_EQ(DrawingOf(*knob.GetGraphics()), Frame(static_cast<int>(std::round(steps)))) << pixel;
		ASSERT_EQ(param.GetValue() == 1.0f, pixel == 60) << pixel;
	}
	tree.Release(kX, kY - 60);
}

TEST_F(ImageParamKnob, FivePositionsOverNineFramesStepByFiveWhileTheFrameFollowsThePosition)
{
	param.SetValue(0.0f);
	CGUIImageParamKnob& knob = AddKnob(9);
	// The skin's "positions_count" comes after "images_count".
	knob.GetControl().SetStepsCount(5);
	std::set<float> values;
	std::set<std::string> frames;
	tree.Press(kX, kY);
	for (int pixel = 0; pixel <= 60; ++pixel)
	{
		tree.Drag(kX, kY - pixel);
		values.insert(param.GetValue());
		frames.insert(DrawingOf(*knob.GetGraphics()));
	}
	tree.Release(kX, kY - 60);
	EXPECT_EQ(values, (std::set<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
	EXPECT_EQ(frames, (std::set<std::string>{Frame(0), Frame(2), Frame(4), Frame(6), Frame(8)}));
}

TEST_F(ImageParamKnob, TheFrameIsRightFromConstructionAndFollowsEveryNewCount)
{
	param.SetValue(1.0f);
	CGUIImageParamKnob& knob = AddKnob(0);
	EXPECT_EQ(DrawingOf(*knob.GetGraphics()), Frame(1));
	strip = MakeTestImage(kFrame, kFrame * 5);
	knob.GetGraphics()->SetImage(1, strip.Image(), nullptr);
	knob.GetGraphics()->SetImagesCount(5);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,20,20)");
	EXPECT_EQ(DrawingOf(*knob.GetGraphics()), Frame(4));

	// Counts from the skin are held to what a strip can hold; the steps follow the held count.
	struct SCase
	{
		int requested;
		int held;
	} const cases[] = {{0, 1}, {-7, 1}, {std::numeric_limits<int>::max(), 32767}, {12, 12}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.requested);
		knob.GetGraphics()->SetImagesCount(c.requested);
		EXPECT_EQ(knob.GetGraphics()->GetImagesCount(), c.held);
		EXPECT_EQ(knob.GetControl().GetStepsCount(), c.held);
	}
}

TEST_F(ImageParamKnob, ADragMovesByItsPixelsOverThePixelRangeAlongTheOrientation)
{
	struct SCase
	{
		const char* name;
		bool horizontal;
		int pixelRange;
		C2DPoint to;
		const char* log;
	} const cases[] = {
	    {"up half the range", false, 60, C2DPoint(0, -30), "S, V1, E"},
	    {"down a quarter", false, 60, C2DPoint(0, 15), "S, V0.25, E"},
	    {"up beyond the end", false, 60, C2DPoint(0, -90), "S, V1, E"},
	    {"sideways", false, 60, C2DPoint(40, 0), "S, E"},
	    {"a range of 120", false, 120, C2DPoint(0, 60), "S, V0, E"},
	    {"a range of 0", false, 0, C2DPoint(0, -30), "S, E"},
	    {"horizontal, right", true, 60, C2DPoint(30, 0), "S, V1, E"},
	    {"horizontal, left", true, 60, C2DPoint(-15, 0), "S, V0.25, E"},
	    {"horizontal, up", true, 60, C2DPoint(0, -30), "S, E"},
	};
	CGUIImageParamKnob& knob = AddKnob(0);
	knob.GetControl().SetStepsCount(-1);
	CParamGestureLog gestures(param);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		param.SetValue(0.5f);
		gestures.TakeLog();
		knob.SetHorizontal(c.horizontal);
		knob.SetPixelRange(c.pixelRange);
		DragThrough({c.to});
		EXPECT_EQ(gestures.TakeLog(), c.log);
	}
}

TEST_F(ImageParamKnob, BeyondTheEndTheValueWaitsForThePointerToComeBackWhereTheEndWasReached)
{
	CGUIImageParamKnob& knob = AddKnob(0);
	knob.GetControl().SetStepsCount(-1);
	CParamGestureLog gestures(param);
	// The end is reached 30 pixels down.
	DragThrough({C2DPoint(0, 60), C2DPoint(0, 31), C2DPoint(0, 30), C2DPoint(0, 15)});
	EXPECT_EQ(gestures.TakeLog(), "S, V0, V0.25, E");
}

TEST_F(ImageParamKnob, APressThatDoesNotMoveKeepsAValueThatNoPositionGivesBackExactly)
{
	// Drags that stay on the pressed row change nothing; a drag that comes back to it sets the
	// value of the position it started from.
	struct SCase
	{
		const char* name;
		bool logScale;
		int steps;
		float min;
		float max;
		float value;
	} const cases[] = {
	    {"a logarithmic frequency", true, -1, 20.0f, 20000.0f, 200.0f},
	    {"a logarithmic bandwidth", true, -1, 0.01f, 5.0f, 1.0f},
	    {"a value between two of 64 positions", false, 64, 20.0f, 20000.0f, 200.0f},
	};
	CGUIImageParamKnob& knob = AddKnob(0);
	knob.SetPixelRange(270);
	CParamGestureLog gestures(param);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		DescribeParam(param, kParamTypeReal, c.min, c.max, c.value);
		knob.GetControl().SetLogScale(c.logScale);
		knob.GetControl().SetStepsCount(c.steps);
		gestures.TakeLog();
		DragThrough({C2DPoint(0, 0), C2DPoint(5, 0), C2DPoint(0, 0)});
		EXPECT_EQ(gestures.TakeLog(), "S, E");
		EXPECT_EQ(param.GetValue(), c.value);

		DragThrough({C2DPoint(0, -10), C2DPoint(0, 0)});
		EXPECT_NEAR(param.GetValue(), c.value, c.steps > 0 ? (c.max - c.min) / 126.0f : c.value * 1e-5f);
	}
}

TEST_F(ImageParamKnob, ShiftInTheMiddleOfADragMakesItTenTimesSlowerWithoutAJump)
{
	CGUIImageParamKnob& knob = AddKnob(0);
	knob.GetControl().SetStepsCount(-1);
	CParamGestureLog gestures(param);
	tree.Press(kX, kY);
	tree.Drag(kX, kY - 6);
	// Shift where the pointer is: nothing moves; then 24 pixels are 0.04.
	tree.Drag(kX, kY - 6, kShift);
	tree.Drag(kX, kY - 30, kShift);
	// Shift released: on from there at the full speed.
	tree.Drag(kX, kY - 30);
	tree.Drag(kX, kY - 36);
	tree.Release(kX, kY - 36);
	EXPECT_EQ(gestures.TakeLog(), "S, V" + FloatText(0.6f) + ", V" + FloatText(0.6f + 0.04f) + ", V" +
	                                  FloatText(0.6f + 0.04f + 0.1f) + ", E");
	EXPECT_FALSE(knob.GetControl().IsFineMode());
}

TEST_F(ImageParamKnob, OptionClickAndRightClickResetToTheDefault)
{
	CGUIImageParamKnob& knob = AddKnob(0);
	knob.GetControl().SetStepsCount(-1);
	CParamGestureLog gestures(param);
	CEventRecorder looks;
	CScopedListener look(knob.GetState().GetValueChangedEvent(),
	                     [&] { looks.Record("L", knob.GetState().GetValue()); });

	// Option-click: one gesture at once, never pushed, and the motion that follows does not drag.
	tree.Press(kX, kY, kAlt);
	EXPECT_EQ(gestures.TakeLog(), "S, V0.25, E");
	tree.Drag(kX, kY - 30);
	tree.Release(kX, kY - 30);
	EXPECT_EQ(gestures.TakeLog(), "");
	EXPECT_EQ(looks.TakeLog().find("L4"), std::string::npos);

	param.SetValue(0.75f);
	gestures.TakeLog();
	tree.RightPress(kX, kY);
	EXPECT_EQ(gestures.TakeLog(), "S, V0.25");
	tree.RightRelease(kX, kY);
	EXPECT_EQ(gestures.TakeLog(), "E");

	// A double click: the gesture of its first press only.
	tree.DoubleClick(kX, kY);
	EXPECT_EQ(gestures.TakeLog(), "S, E");
	EXPECT_FALSE(knob.GetControl().IsCapturing());
}

TEST_F(ImageParamKnob, EachWheelEventIsOneGestureOfOneStepOrOnePixel)
{
	struct SCase
	{
		const char* name;
		int steps;
		int delta;
		unsigned modifiers;
		float moved;
	} const cases[] = {
	    {"11 steps, up", 11, 1, 0, 0.1f},
	    {"11 steps, down 2", 11, -2, 0, -0.2f},
	    {"11 steps with Shift: fine steps", 11, 1, kShift, 0.01f},
	    {"continuous", -1, 1, 0, 1.0f / 60.0f},
	    {"continuous with Shift", -1, 1, kShift, 1.0f / 600.0f},
	    {"continuous, down 3", -1, -3, 0, -3.0f / 60.0f},
	};
	CGUIImageParamKnob& knob = AddKnob(0);
	tree.Focus(&knob);
	CParamGestureLog gestures(param);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		knob.GetControl().SetStepsCount(c.steps);
		param.SetValue(0.5f);
		gestures.TakeLog();
		tree.Wheel(c.delta, c.modifiers);
		EXPECT_NEAR(param.GetValue(), 0.5f + c.moved, 1e-6f);
		EXPECT_EQ(gestures.TakeLog(), "S, V" + FloatText(param.GetValue()) + ", E");
		EXPECT_FALSE(knob.GetControl().IsFineMode());
		EXPECT_EQ(knob.GetControl().GetStepsCount(), c.steps);
	}
}

TEST_F(ImageParamKnob, KeysStepAlongTheParameterArrowsAlongThePositionAndDResetsWithoutAGesture)
{
	struct SCase
	{
		const char* name;
		bool reverse;
		int code;
		char character;
		const char* log;
	} const cases[] = {
	    {"+", false, GUI::kKeyCharacter, '+', "S, V4, E"},
	    {"-", false, GUI::kKeyCharacter, '-', "S, V2, E"},
	    {"+ reversed", true, GUI::kKeyCharacter, '+', "S, V4, E"},
	    {"- reversed", true, GUI::kKeyCharacter, '-', "S, V2, E"},
	    {"Up", false, GUI::kKeyUp, 0, "S, V4, E"},
	    {"Up reversed", true, GUI::kKeyUp, 0, "S, V2, E"},
	    {"Right", false, GUI::kKeyRight, 0, "S, V4, E"},
	    {"Down", false, GUI::kKeyDown, 0, "S, V2, E"},
	    {"Left reversed", true, GUI::kKeyLeft, 0, "S, V4, E"},
	    {"Page Up", false, GUI::kKeyPageUp, 0, "S, V8, E"},
	    {"Page Down", false, GUI::kKeyPageDown, 0, "S, V0, E"},
	    {"d", false, GUI::kKeyCharacter, 'd', "V5"},
	    {"D reversed", true, GUI::kKeyCharacter, 'D', "V5"},
	    // The fine-edit dialog is not a gesture of the knob.
	    {"e", false, GUI::kKeyCharacter, 'e', ""},
	    {"E", false, GUI::kKeyCharacter, 'E', ""},
	};
	// 11 positions, 0 to 10.
	CCaptureParam& steps = other;
	DescribeParam(steps, kParamTypeInteger, 0.0f, 10.0f, 3.0f, 5.0f);
	CGUIImageParamKnob& knob = AddKnob(11, steps);
	tree.Focus(&knob);
	CParamGestureLog gestures(steps);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		knob.GetControl().SetReverse(c.reverse);
		steps.SetValue(3.0f);
		gestures.TakeLog();
		EXPECT_TRUE(tree.KeyDown(c.code, c.character));
		tree.KeyUp(c.code, c.character);
		EXPECT_EQ(gestures.TakeLog(), c.log);
	}

	// Only a key the knob takes ends the gesture of a key.
	knob.GetControl().SetReverse(false);
	steps.SetValue(4.0f);
	gestures.TakeLog();
	tree.KeyDown(GUI::kKeyUp);
	EXPECT_FALSE(tree.KeyDown(GUI::kKeyCharacter, 'x'));
	tree.KeyUp(GUI::kKeyCharacter, 'x');
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(gestures.TakeLog(), "S, V5");
	tree.KeyUp(GUI::kKeyUp);
	EXPECT_EQ(gestures.TakeLog(), "E");
}

TEST_F(ImageParamKnob, ShiftAloneSwitchesFineModeOfAFocusedKnobAndItsReleaseEndsTheKeyGesture)
{
	param.SetValue(0.3f);
	CGUIImageParamKnob& knob = AddKnob(11);
	tree.Focus(&knob);
	CParamGestureLog gestures(param);

	EXPECT_TRUE(tree.KeyDown(GUI::kKeyShift, -1, kShift));
	EXPECT_TRUE(knob.GetControl().IsFineMode());
	EXPECT_EQ(knob.GetControl().GetStepsCount(), 101);
	tree.KeyDown(GUI::kKeyUp, 0, kShift);
	EXPECT_EQ(gestures.TakeLog(), "S, V0.31");
	tree.KeyUp(GUI::kKeyShift, -1);
	EXPECT_EQ(gestures.TakeLog(), "E");
	EXPECT_FALSE(knob.GetControl().IsFineMode());
	EXPECT_EQ(knob.GetControl().GetStepsCount(), 11);
	tree.KeyUp(GUI::kKeyUp);
	EXPECT_EQ(gestures.TakeLog(), "");

	// Shift still held when the focus leaves: fine mode goes with the focus.
	tree.KeyDown(GUI::kKeyShift, -1, kShift);
	tree.Focus(nullptr);
	EXPECT_FALSE(knob.GetControl().IsFineMode());
	EXPECT_EQ(knob.GetControl().GetStepsCount(), 11);
}

TEST_F(ImageParamKnob, AParameterWithOnePositionKeepsItsValueUnderTheWheelAndTheKeys)
{
	CGUIImageParamKnob& knob = AddKnob(0);
	// As "positions_count" 1 gives.
	knob.GetControl().SetStepsCount(1);
	tree.Focus(&knob);
	CParamGestureLog gestures(param);
	for (int delta : {1, -1})
	{
		tree.Wheel(delta);
		tree.Wheel(delta, kShift);
	}
	const int codes[] = {GUI::kKeyUp,    GUI::kKeyDown,   GUI::kKeyLeft,
	                     GUI::kKeyRight, GUI::kKeyPageUp, GUI::kKeyPageDown};
	for (int code : codes)
	{
		tree.KeyDown(code);
		tree.KeyUp(code);
	}
	for (char character : {'+', '-'})
	{
		tree.KeyDown(GUI::kKeyCharacter, character);
		tree.KeyUp(GUI::kKeyCharacter, character);
	}
	EXPECT_EQ(param.GetValue(), 0.5f);
	std::string expected;
	for (int gesture = 0; gesture < 12; ++gesture)
		expected += gesture == 0 ? "S, E" : ", S, E";
	EXPECT_EQ(gestures.TakeLog(), expected);
}

TEST_F(ImageParamKnob, TheKnobLooksPushedFromPressToReleaseAndRepaintsOnlyForAnotherImage)
{
	CGUIImageParamKnob& knob = AddKnob(0);
	CEventRecorder looks;
	CScopedListener look(knob.GetState().GetValueChangedEvent(),
	                     [&] { looks.Record("L", knob.GetState().GetValue()); });
	// Every look shows the same strip: entering repaints nothing.
	tree.Move(kX, kY);
	EXPECT_EQ(tree.TakeInvalidations(), "");
	tree.Press(kX, kY);
	tree.Drag(150, 90);
	tree.Drag(160, 95);
	tree.Release(160, 95);
	EXPECT_EQ(looks.TakeLog(), "L3, L4, L2");
	tree.Focus(nullptr);
	looks.TakeLog();

	// A hover strip of its own: entering repaints the knob.
	const STestImage hover = MakeTestImage(kFrame, 2 * kFrame);
	knob.GetGraphics()->SetImage(3, hover.Image(), nullptr);
	tree.TakeInvalidations();
	tree.Move(kX, kY);
	EXPECT_EQ(looks.TakeLog(), "L3");
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,20,20)");
}

TEST_F(ImageParamKnob, ConnectingAnotherParameterInTheMiddleOfADragEndsTheGestureOfTheFirstOnly)
{
	CGUIImageParamKnob& knob = AddKnob(0);
	knob.GetControl().SetStepsCount(-1);
	DescribeParam(other, kParamTypeReal, 0.0f, 1.0f, 0.5f);
	CParamGestureLog first(param);
	CParamGestureLog second(other);

	tree.Press(kX, kY);
	tree.Drag(kX, kY - 15);
	// "param_id" rebound, or the skin taken down: the placeholder comes in the same way.
	knob.GetControl().Connect(other);
	tree.Release(kX, kY - 15);
	EXPECT_EQ(first.TakeLog(), "S, V0.75, E");
	EXPECT_EQ(second.TakeLog(), "");
	EXPECT_FALSE(knob.GetControl().IsCapturing());

	// The parameter already edited: the gesture goes on.
	tree.Press(kX, kY);
	knob.GetControl().Connect(other);
	tree.Drag(kX, kY - 15);
	tree.Release(kX, kY - 15);
	EXPECT_EQ(second.TakeLog(), "S, V0.75, E");
	EXPECT_EQ(first.TakeLog(), "");
}

} // namespace
} // namespace PellixTest
