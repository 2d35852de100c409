// The XYZ scratch pad: x and y dragged from where the drag started, Shift without a jump, the wheel
// and the keys stepping one axis each, the resets, the gestures of each edit, and the pixel ranges read
// back as set.

#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "Support/ParamGestureLog.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CParamScratchPad;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace GUI = Pellix::GUI;

// The pad, 100 × 50, sits at (20, 30); its centre is (kX, kY).
const int kX = 70;
const int kY = 55;

class ParamScratchPad : public CWidgetTest
{
protected:
	ParamScratchPad()
	{
		for (CCaptureParam* param : {&x, &y, &z})
			DescribeParam(*param, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.25f);
	}

	CParamScratchPad& AddPad()
	{
		CParamScratchPad& pad = tree.Add(new CParamScratchPad(x, y, z), 20, 30);
		pad.GetGraphics()->SetSize(C2DPoint(100, 50));
		return pad;
	}

	// A press at the centre, drags to each point (relative to the centre), the release at the last one.
	void DragThrough(std::initializer_list<C2DPoint> offsets, unsigned modifiers = 0)
	{
		tree.DragThrough(kX, kY, offsets, modifiers);
	}

	// Outlive the tree, which goes in TearDown.
	CCaptureParam x;
	CCaptureParam y;
	CCaptureParam z;
};

// "S, V0.75, E" for a gesture that ended on the value, "S, E" for one that changed nothing.
std::string Gesture(const CCaptureParam& param, bool moved)
{
	return moved ? "S, V" + FloatText(param.GetValue()) + ", E" : "S, E";
}

TEST_F(ParamScratchPad, ADragMovesXRightwardsAndYUpwardsByItsPixelsOverEachRange)
{
	struct SCase
	{
		const char* name;
		int xRange;
		int yRange;
		unsigned modifiers;
		C2DPoint to;
		float xMoved;
		float yMoved;
	} const cases[] = {
	    {"20 right, 10 up", 40, 40, 0, C2DPoint(20, -10), 0.5f, 0.25f},
	    {"with Shift", 40, 40, kShift, C2DPoint(20, -10), 0.05f, 0.025f},
	    {"8 left, 4 down", 40, 40, 0, C2DPoint(-8, 4), -0.2f, -0.1f},
	    {"y over 80", 40, 80, 0, C2DPoint(20, -10), 0.5f, 0.125f},
	    {"x frozen", 0, 40, 0, C2DPoint(20, -10), 0.0f, 0.25f},
	};
	CParamScratchPad& pad = AddPad();
	CParamGestureLog xLog(x);
	CParamGestureLog yLog(y);
	CParamGestureLog zLog(z);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		x.SetValue(0.5f);
		y.SetValue(0.5f);
		xLog.TakeLog();
		yLog.TakeLog();
		pad.SetXPixelRange(c.xRange);
		pad.SetYPixelRange(c.yRange);
		DragThrough({c.to}, c.modifiers);
		EXPECT_NEAR(x.GetValue(), 0.5f + c.xMoved, 1e-6f);
		EXPECT_NEAR(y.GetValue(), 0.5f + c.yMoved, 1e-6f);
		EXPECT_EQ(xLog.TakeLog(), Gesture(x, c.xMoved != 0.0f));
		EXPECT_EQ(yLog.TakeLog(), Gesture(y, c.yMoved != 0.0f));
	}
	// z takes no part in dragging.
	EXPECT_EQ(zLog.TakeLog(), "");
}

TEST_F(ParamScratchPad, ShiftPressedOrReleasedInTheMiddleOfADragGoesOnFromWhereThePointerIs)
{
	AddPad();
	std::vector<float> values;
	tree.Press(kX, kY);
	// 8 pixels are 0.2; then 20 with Shift are 0.05; then 4 without are 0.1 again.
	const struct
	{
		int dx;
		unsigned modifiers;
	} drags[] = {{8, 0}, {8, kShift}, {28, kShift}, {28, 0}, {32, 0}};
	for (const auto& drag : drags)
	{
		tree.Drag(kX + drag.dx, kY, drag.modifiers);
		values.push_back(x.GetValue());
	}
	tree.Release(kX + 32, kY);
	const float expected[] = {0.7f, 0.7f, 0.75f, 0.75f, 0.85f};
	ASSERT_EQ(values.size(), 5u);
	for (size_t i = 0; i < values.size(); ++i)
		EXPECT_NEAR(values[i], expected[i], 1e-6f) << i;
}

TEST_F(ParamScratchPad, BeyondTheEndTheValueWaitsForThePointerToComeBackWhereTheEndWasReached)
{
	AddPad();
	CParamGestureLog xLog(x);
	CParamGestureLog yLog(y);
	// The end is reached 20 pixels to the right.
	DragThrough({C2DPoint(40, 0), C2DPoint(30, 0), C2DPoint(20, 0), C2DPoint(10, 0)});
	EXPECT_EQ(xLog.TakeLog(), "S, V1, V0.75, E");
	EXPECT_EQ(yLog.TakeLog(), "S, E");
}

TEST_F(ParamScratchPad, TheWheelStepsZAndTheKeysStepTheirAxisByOneStepOrOnePixel)
{
	enum EInput
	{
		kWheel,
		kKey
	};
	struct SCase
	{
		const char* name;
		int steps;
		bool reverse;
		int xRange;
		EInput input;
		int code; // the wheel delta, or the key code
		char character;
		unsigned modifiers;
		float dx, dy, dz; // position moves
	} const cases[] = {
	    {"wheel, 5 steps", 5, false, 40, kWheel, 1, 0, 0, 0, 0, 0.25f},
	    {"wheel down 2, 5 steps", 5, false, 40, kWheel, -2, 0, 0, 0, 0, -0.5f},
	    {"wheel with Shift, 5 steps: 41 fine steps", 5, false, 40, kWheel, 1, 0, kShift, 0, 0, 0.025f},
	    {"wheel, continuous", -1, false, 40, kWheel, 1, 0, 0, 0, 0, 1.0f / 40.0f},
	    {"wheel with Shift, continuous", -1, false, 40, kWheel, 1, 0, kShift, 0, 0, 1.0f / 400.0f},
	    {"wheel, one position", 1, false, 40, kWheel, 1, 0, 0, 0, 0, 0},
	    {"Up, 5 steps", 5, false, 40, kKey, GUI::kKeyUp, 0, 0, 0, 0.25f, 0},
	    {"Down with Shift, 5 steps", 5, false, 40, kKey, GUI::kKeyDown, 0, kShift, 0, -0.025f, 0},
	    {"Up, reversed", 5, true, 40, kKey, GUI::kKeyUp, 0, 0, 0, 0.25f, 0},
	    {"Up, one position", 1, false, 40, kKey, GUI::kKeyUp, 0, 0, 0, 0, 0},
	    {"Right, continuous", -1, false, 40, kKey, GUI::kKeyRight, 0, 0, 1.0f / 40.0f, 0, 0},
	    {"Left with Shift, continuous", -1, false, 40, kKey, GUI::kKeyLeft, 0, kShift, -1.0f / 400.0f, 0, 0},
	    {"Right, x range 0, continuous", -1, false, 0, kKey, GUI::kKeyRight, 0, 0, 0, 0, 0},
	    {"Right, x range 0, 5 steps", 5, false, 0, kKey, GUI::kKeyRight, 0, 0, 0.25f, 0, 0},
	    {"Page Up, continuous", -1, false, 40, kKey, GUI::kKeyPageUp, 0, 0, 0, 5.0f / 40.0f, 0},
	    {"Page Down, 5 steps", 5, false, 40, kKey, GUI::kKeyPageDown, 0, 0, 0, -0.5f, 0},
	    {"+, 5 steps", 5, false, 40, kKey, GUI::kKeyCharacter, '+', 0, 0, 0, 0.25f},
	    {"-, continuous", -1, false, 40, kKey, GUI::kKeyCharacter, '-', 0, 0, 0, -1.0f / 40.0f},
	    {"+, reversed", 5, true, 40, kKey, GUI::kKeyCharacter, '+', 0, 0, 0, -0.25f},
	    {"-, reversed", 5, true, 40, kKey, GUI::kKeyCharacter, '-', 0, 0, 0, 0.25f},
	};
	CParamScratchPad& pad = AddPad();
	tree.Focus(&pad);
	Pellix::DataModel::Controls::CParamControl* const controls[] = {&pad.GetXControl(), &pad.GetYControl(),
	                                                                &pad.GetZControl()};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		pad.SetXPixelRange(c.xRange);
		float before[3];
		for (int axis = 0; axis < 3; ++axis)
		{
			// Fine mode left on by a key-up with Shift would divide the new count when it goes.
			controls[axis]->SetFineMode(false);
			controls[axis]->SetStepsCount(c.steps);
			controls[axis]->SetReverse(c.reverse);
			controls[axis]->GetParam().SetValue(0.5f);
			before[axis] = controls[axis]->GetPosition();
		}
		if (c.input == kWheel)
			tree.Wheel(c.code, c.modifiers);
		else
		{
			EXPECT_TRUE(tree.KeyDown(c.code, c.character, c.modifiers));
			tree.KeyUp(c.code, c.character, c.modifiers);
		}
		EXPECT_NEAR(pad.GetXControl().GetPosition(), before[0] + c.dx, 1e-6f);
		EXPECT_NEAR(pad.GetYControl().GetPosition(), before[1] + c.dy, 1e-6f);
		EXPECT_NEAR(pad.GetZControl().GetPosition(), before[2] + c.dz, 1e-6f);
		// An axis that does not move keeps its value, also where a single position has no step.
		const float moves[] = {c.dx, c.dy, c.dz};
		for (int axis = 0; axis < 3; ++axis)
		{
			if (moves[axis] == 0.0f)
			{
				EXPECT_EQ(controls[axis]->GetParam().GetValue(), 0.5f) << axis;
			}
		}
		for (Pellix::DataModel::Controls::CParamControl* control : controls)
			EXPECT_FALSE(control->IsCapturing());
		// Left only when Shift is still held at the key-up.
		EXPECT_EQ(pad.GetZControl().IsFineMode(), c.input == kKey && c.modifiers == kShift);
	}
}

TEST_F(ParamScratchPad, AKeyGestureLastsUntilTheNextKeyUpThePadTakesWhichEndsAllThree)
{
	CParamScratchPad& pad = AddPad();
	tree.Focus(&pad);
	CParamGestureLog yLog(y);
	CParamGestureLog zLog(z);
	tree.KeyDown(GUI::kKeyUp);
	tree.KeyDown(GUI::kKeyCharacter, '+');
	EXPECT_EQ(yLog.TakeLog(), "S, V" + FloatText(0.5f + 1.0f / 40.0f));
	EXPECT_EQ(zLog.TakeLog(), "S, V" + FloatText(0.5f + 1.0f / 40.0f));

	// Shift alone is not the pad's: neither its press nor its release ends anything.
	EXPECT_FALSE(tree.KeyDown(GUI::kKeyShift, -1, kShift));
	tree.KeyUp(GUI::kKeyShift, -1);
	EXPECT_FALSE(tree.KeyDown(GUI::kKeyCharacter, 'x'));
	tree.KeyUp(GUI::kKeyCharacter, 'x');
	EXPECT_EQ(yLog.TakeLog() + zLog.TakeLog(), "");

	tree.KeyUp(GUI::kKeyCharacter, '-');
	EXPECT_EQ(yLog.TakeLog(), "E");
	EXPECT_EQ(zLog.TakeLog(), "E");
}

TEST_F(ParamScratchPad, ResetsPutAllThreeBackAndZIsEditedWithoutAParameterOfItsOwn)
{
	CParamScratchPad& pad = AddPad();
	// As a pad without "z_param_id" is built: z stays on its placeholder, which still moves.
	pad.SetZEnabled(false);
	pad.GetZControl().SetStepsCount(5);
	tree.Focus(&pad);
	CParamGestureLog xLog(x);
	CParamGestureLog yLog(y);
	CParamGestureLog zLog(z);
	const auto logs = [&] { return xLog.TakeLog() + " | " + yLog.TakeLog() + " | " + zLog.TakeLog(); };

	tree.Wheel(1);
	tree.KeyDown(GUI::kKeyCharacter, '+');
	tree.KeyUp(GUI::kKeyCharacter, '+');
	tree.KeyDown(GUI::kKeyCharacter, '-');
	tree.KeyUp(GUI::kKeyCharacter, '-');
	EXPECT_EQ(logs(), " |  | S, V0.75, E, S, V1, E, S, V0.75, E");

	// "d": the defaults, without a gesture.
	tree.KeyDown(GUI::kKeyCharacter, 'd');
	tree.KeyUp(GUI::kKeyCharacter, 'd');
	EXPECT_EQ(logs(), "V0.25 | V0.25 | V0.25");
	// "e" and a double click would ask for z's dialog, which a pad without z does not offer; the
	// double click's first press is a drag that goes nowhere.
	tree.KeyDown(GUI::kKeyCharacter, 'e');
	tree.KeyUp(GUI::kKeyCharacter, 'e');
	tree.DoubleClick(kX, kY);
	EXPECT_EQ(logs(), "S, E | S, E | ");

	// Option-click: a gesture each, all started before the resets.
	for (CCaptureParam* param : {&x, &y, &z})
		param->SetValue(0.5f);
	logs();
	tree.Press(kX, kY, kAlt);
	EXPECT_EQ(logs(), "S, V0.25, E | S, V0.25, E | S, V0.25, E");
	tree.Release(kX, kY, kAlt);

	// A right click resets at the press and ends the gestures at the release.
	for (CCaptureParam* param : {&x, &y, &z})
		param->SetValue(0.5f);
	logs();
	tree.RightPress(kX, kY);
	EXPECT_EQ(logs(), "S, V0.25 | S, V0.25 | S, V0.25");
	tree.RightRelease(kX, kY);
	EXPECT_EQ(logs(), "E | E | E");
}

// A range of 2147483647, as the published range parameter allows, is kept as the float 2^31, which
// no int holds.
TEST_F(ParamScratchPad, PixelRangesReadBackAsTheyWereSet)
{
	CParamScratchPad& pad = AddPad();
	EXPECT_EQ(pad.GetXPixelRange(), 40);
	for (int range : {0, 1, 333, -5, 16777216, INT_MAX, INT_MIN})
	{
		SCOPED_TRACE(range);
		pad.SetXPixelRange(range);
		pad.SetYPixelRange(range);
		pad.SetZPixelRange(range);
		EXPECT_EQ(pad.GetXPixelRange(), range);
		EXPECT_EQ(pad.GetYPixelRange(), range);
		EXPECT_EQ(pad.GetZPixelRange(), range);
	}
}

} // namespace
} // namespace PellixTest
