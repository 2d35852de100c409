// The parameter buttons, with and without images: clicks and push keys step the parameter, each press
// one gesture of its own; Option-click, a right click and "d" reset it. Every press ends in a release
// that steps only when the press was visible to its end, whether the pointer, the focus, the enabled
// state or the widget itself goes away in between.

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "DataModel/GUIWidgets/TwinWidgets.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CBaseParamButton;
using Pellix::DataModel::GUIWidgets::CGUIImageParamButton;
using Pellix::DataModel::GUIWidgets::CGUIInvisibleParamButton;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace GUI = Pellix::GUI;

// Each test runs once for the image button and once for the invisible one. Option-click, a right
// click and "d" take the parameter to 0.5.
class ParamButton : public CWidgetTest, public ::testing::WithParamInterface<ETwin>
{
protected:
	ParamButton() { DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 0.0f, 0.5f); }
	void TearDown() override
	{
		// The look listener's lambda holds a raw pointer to the button, so it is removed before
		// the tree destroys that button.
		look.reset();
		tree.DestroyRoot();
		// The strip is released only once the tree that shows it is gone.
		strip = STestImage();
		CWidgetTest::TearDown();
	}

	// Of the fixture's kind: the image button shows a strip of three 20 × 20 frames in every look and is
	// as large as one frame; the invisible one is given that size by the layout. The positions are the
	// skin's "positions_count" (-1: continuous).
	CBaseParamButton& AddButton(int positions)
	{
		CBaseParamButton* button = nullptr;
		if (GetParam() == kImage)
		{
			auto* image = new CGUIImageParamButton(param);
			// The frame count is set before the fit, so the button takes the size of one 20 × 20
			// frame of the 20 × 60 strip rather than the whole image.
			image->GetGraphics()->SetImagesCount(3);
			strip = MakeTestImage(20, 60);
			for (int slot = 0; slot < 5; ++slot)
				image->GetGraphics()->SetImage(slot, strip.Image(), nullptr);
			image->GetGraphics()->FitSizeToImages();
			button = image;
		}
		else
		{
			button = new CGUIInvisibleParamButton(param);
			button->SetSize(C2DPoint(20, 20));
		}
		tree.Add(button, 20, 30);
		EXPECT_EQ(button->GetSize(), C2DPoint(20, 20));
		// The step count is set after the button is added; tests change it again per case through
		// GetControl.
		button->GetControl().SetStepsCount(positions);
		// Each change of the button's state is logged as "L" with its value, so the looks log
		// shows each press, release or disable as it is shown.
		look.reset(new CScopedListener(button->GetState().GetValueChangedEvent(),
		                               [this, button] { looks.Record("L", button->GetState().GetValue()); }));
		return *button;
	}

	CCaptureParam param;
	CEventRecorder looks;
	std::unique_ptr<CScopedListener> look;
	STestImage strip;
};

// TwinName gives each instance its name.
INSTANTIATE_TEST_SUITE_P(Kinds, ParamButton, ::testing::Values(kImage, kInvisible), TwinName);

TEST_P(ParamButton, ClicksAndPushKeysStepOncePerPressAndResetsGoToTheDefault)
{
	struct SCase
	{
		const char* name;
		float start;
		int positions;
		bool loop;
		std::function<void(CWidgetTree&)> act;
		const char* gestures;
		const char* looks;
		float end;
	};
	// A click here is a press and a release over the button, both at (kX, kY).
	const auto click = [](CWidgetTree& t) { t.Click(kX, kY); };
	const auto clickThrice = [](CWidgetTree& t)
	{
		for (int i = 0; i < 3; ++i)
			t.Click(kX, kY);
	};
	// With three positions and looping, a press steps 0 → 0.5 → 1 → 0. Without looping, the third
	// press at 1 makes a gesture with no value. A continuous or single-position button makes
	// gestures but never steps.
	const SCase cases[] = {
	    {"three clicks", 0.0f, 3, true, clickThrice, "S, V0.5, E, S, V1, E, S, V0, E",
	     "L4, L3, L4, L3, L4, L3", 0.0f},
	    {"three clicks, no loop", 0.0f, 3, false, clickThrice, "S, V0.5, E, S, V1, E, S, E",
	     "L4, L3, L4, L3, L4, L3", 1.0f},
	    // The nearer position of 0.3 is 0.5, whose next is 1.
	    {"between positions", 0.3f, 3, true, click, "S, V1, E", "L4, L3", 1.0f},
	    {"double click", 0.0f, 3, true, [](CWidgetTree& t) { t.DoubleClick(kX, kY); }, "S, V0.5, E, S, V1, E",
	     "L4, L3, L4, L3", 1.0f},
	    {"dragged off and released there", 0.0f, 3, true,
	     [](CWidgetTree& t)
	     {
		     t.Press(kX, kY);
		     t.Drag(kOffX, kOffY);
		     t.Release(kOffX, kOffY);
	     },
	     "S, E", "L4, L2", 0.0f},
	    {"dragged off and back", 0.0f, 3, true,
	     [](CWidgetTree& t)
	     {
		     t.Press(kX, kY);
		     t.Drag(kOffX, kOffY);
		     t.Drag(kX, kY);
		     t.Release(kX, kY);
	     },
	     "S, E, S, V0.5, E", "L4, L2, L3, L4, L3", 0.5f},
	    {"Option-click", 0.0f, 3, true, [](CWidgetTree& t) { t.Click(kX, kY, kAlt); }, "S, V0.5, E", "",
	     0.5f},
	    {"Shift-click: a fine step", 0.0f, 3, true, [](CWidgetTree& t) { t.Click(kX, kY, kShift); },
	     "S, V0.05, E", "L4, L3", 0.05f},
	    {"right click", 1.0f, 3, true,
	     [](CWidgetTree& t)
	     {
		     t.RightPress(kX, kY);
		     t.RightRelease(kX, kY);
	     },
	     "S, V0.5, E", "", 0.5f},
	    {"Return", 0.0f, 3, true,
	     [](CWidgetTree& t)
	     {
		     EXPECT_TRUE(t.KeyDown(GUI::kKeyReturn));
		     t.KeyUp(GUI::kKeyReturn);
	     },
	     "S, V0.5, E", "L4, L3", 0.5f},
	    {"Return held, repeating", 0.5f, 3, true,
	     [](CWidgetTree& t)
	     {
		     for (int i = 0; i < 3; ++i)
			     t.KeyDown(GUI::kKeyReturn);
		     t.KeyUp(GUI::kKeyReturn);
	     },
	     "S, V1, E", "L4, L3", 1.0f},
	    {"d", 1.0f, 3, true, [](CWidgetTree& t) { EXPECT_TRUE(t.KeyDown(GUI::kKeyCharacter, 'd')); }, "V0.5",
	     "", 0.5f},
	    {"D", 1.0f, 3, true, [](CWidgetTree& t) { EXPECT_FALSE(t.KeyDown(GUI::kKeyCharacter, 'D')); }, "", "",
	     1.0f},
	    {"Space", 0.0f, 3, true, [](CWidgetTree& t) { EXPECT_FALSE(t.KeyDown(GUI::kKeySpace)); }, "", "",
	     0.0f},
	    {"continuous", 0.3f, -1, true, clickThrice, "S, E, S, E, S, E", "L4, L3, L4, L3, L4, L3", 0.3f},
	    {"one position", 0.3f, 1, true, click, "S, E", "L4, L3", 0.3f},
	};
	// The button is made once; each case sets its own positions and looping on it.
	CBaseParamButton& button = AddButton(3);
	CParamGestureLog gestures(param);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		button.GetControl().SetStepsCount(c.positions);
		button.SetLoop(c.loop);
		param.SetValue(c.start);
		// The pointer rests over the button, which has taken the focus.
		tree.Move(kX, kY);
		// Clearing both logs after this setup leaves in each case's expectations only what its
		// action caused.
		tree.Focus(&button);
		gestures.TakeLog();
		looks.TakeLog();
		c.act(tree);
		EXPECT_EQ(gestures.TakeLog(), c.gestures);
		EXPECT_EQ(looks.TakeLog(), c.looks);
		EXPECT_EQ(param.GetValue(), c.end);
		// No case may leave the control capturing the pointer.
		EXPECT_FALSE(button.GetControl().IsCapturing());
		// Fine mode is switched off after every case, so the Shift-click's fine step does not
		// carry into the cases after it.
		button.GetControl().SetFineMode(false);
	}
}

TEST_P(ParamButton, ReturnTheArrowsAndThePageKeysStepForwardAndNoOtherCode)
{
	CBaseParamButton& button = AddButton(5);
	tree.Focus(&button);
	CParamGestureLog gestures(param);
	for (int code = 0; code < 16; ++code)
	{
		SCOPED_TRACE(code);
		// Codes 1 and 7 to 12 are push keys; KeyDown reports whether the button took the code.
		const bool pushKey = code == 1 || (code >= 7 && code <= 12);
		param.SetValue(0.5f);
		gestures.TakeLog();
		EXPECT_EQ(tree.KeyDown(code), pushKey);
		tree.KeyUp(code);
		// With five positions the step is 0.25, so each push key takes 0.5 to 0.75 in one gesture.
		EXPECT_EQ(gestures.TakeLog(), pushKey ? "S, V0.75, E" : "");
	}
}

TEST_P(ParamButton, APressThatTheLookDoesNotShowNeverStepsAndNeverStaysPushed)
{
	CBaseParamButton& button = AddButton(3);
	tree.Focus(&button);
	CParamGestureLog gestures(param);
	looks.TakeLog();

	// Disabled while Return is held.
	tree.KeyDown(GUI::kKeyReturn);
	// Disabling the button while a key holds it ends the press with no step, and the look is not
	// left pushed.
	button.Enable(false);
	tree.KeyUp(GUI::kKeyReturn);
	button.Enable(true);
	EXPECT_EQ(gestures.TakeLog(), "S, E");
	EXPECT_EQ(looks.TakeLog(), "L4, L0, L2");

	// Keys reach a disabled button that keeps the focus: no press, no reset.
	button.Enable(false);
	// A disabled button that has the focus still takes the Return key, but it neither starts a
	// gesture nor resets on "d".
	EXPECT_TRUE(tree.KeyDown(GUI::kKeyReturn));
	tree.KeyUp(GUI::kKeyReturn);
	tree.KeyDown(GUI::kKeyCharacter, 'd');
	button.Enable(true);
	EXPECT_EQ(gestures.TakeLog(), "");
	EXPECT_EQ(looks.TakeLog(), "L0, L2");

	// Disabled while the mouse holds it, released over it.
	tree.Move(kX, kY);
	// A mouse press on a button that is disabled before the release also ends without a step.
	tree.Press(kX, kY);
	button.Enable(false);
	tree.Release(kX, kY);
	button.Enable(true);
	EXPECT_EQ(gestures.TakeLog(), "S, E");
	EXPECT_EQ(looks.TakeLog(), "L3, L4, L0, L3");
	EXPECT_EQ(param.GetValue(), 0.0f);
	EXPECT_FALSE(button.GetState().IsPushed());
}

TEST_P(ParamButton, AKeyPressEndsWithoutAStepWhenTheFocusLeavesAndOnlyThePointerItselfResumesAPress)
{
	CBaseParamButton& button = AddButton(3);
	CParamGestureLog gestures(param);
	struct SCase
	{
		const char* name;
		int code;
		std::function<void(CWidgetTree&)> loseFocus;
	} const cases[] = {
	    {"Return, focus moved", GUI::kKeyReturn, [](CWidgetTree& t) { t.Focus(nullptr); }},
	    {"Up, window left", GUI::kKeyUp, [](CWidgetTree& t) { t.HostLosesFocus(); }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		tree.Focus(&button);
		tree.KeyDown(c.code);
		c.loseFocus(tree);
		tree.KeyUp(c.code);
		EXPECT_EQ(gestures.TakeLog(), "S, E");
		EXPECT_FALSE(button.GetState().IsPushed());
	}
	EXPECT_EQ(param.GetValue(), 0.0f);

	// The pointer passing over a held key leaves its press alone.
	tree.Focus(&button);
	// Moving the pointer onto the button while a key holds it keeps the key's press, and the
	// release still steps.
	tree.KeyDown(GUI::kKeyReturn);
	tree.Move(kX, kY);
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(gestures.TakeLog(), "S, V0.5, E");

	// A key press the pointer took away does not come back with the pointer after the key is up.
	tree.KeyDown(GUI::kKeyReturn);
	// Moving the pointer off cancels the key's press; the pointer coming back after the key is up
	// does not start it again.
	tree.Move(kOffX, kOffY);
	tree.KeyUp(GUI::kKeyReturn);
	tree.Move(kX, kY);
	EXPECT_EQ(gestures.TakeLog(), "S, E");
	EXPECT_FALSE(button.GetState().IsPushed());
}

TEST_P(ParamButton, AButtonTakenDownWhileHeldEndsItsGestureWithoutAStep)
{
	for (bool rightButton : {false, true})
	{
		SCOPED_TRACE(rightButton ? "right button" : "Return");
		param.SetValue(0.0f);
		// Each round adds a fresh button; the parameter is set back to 0 first, so both rounds
		// start from 0.
		CBaseParamButton& button = AddButton(3);
		tree.Focus(&button);
		CParamGestureLog gestures(param);
		if (rightButton)
			tree.RightPress(kX, kY);
		else
			tree.KeyDown(GUI::kKeyReturn);
		// The listener goes first because its lambda points at the button that is about to be
		// destroyed.
		look.reset();
		tree.Destroy(button);
		// The right button resets as soon as it is pressed, so that gesture already holds the
		// value; the Return press ends empty.
		EXPECT_EQ(gestures.TakeLog(), rightButton ? "S, V0.5, E" : "S, E");
	}
}

TEST_P(ParamButton, WithoutASizeTheButtonTakesNoClicksAndANegativeSideCountsAsZero)
{
	CBaseParamButton& button = AddButton(3);
	CParamGestureLog gestures(param);
	for (const C2DPoint& size : {C2DPoint(0, 0), C2DPoint(-20, 20), C2DPoint(20, -1)})
	{
		SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
		// A negative side counts as 0, and a button with no area takes no hits.
		button.GetGraphics()->SetSize(size);
		EXPECT_EQ(button.GetSize(), C2DPoint(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y));
		tree.TakeRootInput();
		// The click lands on the button's corner at (20, 30), where it was added, and reaches the
		// root instead.
		tree.Click(kX - 10, kY - 10);
		EXPECT_EQ(gestures.TakeLog(), "");
		EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(20,30), LeftButtonUp(20,30), LeftClick(20,30)");
	}
}

TEST(ParamButtonLoop, OnlyTheExactTextFalseTurnsLoopingOff)
{
	struct SCase
	{
		const char* value;
		bool loop;
	} const cases[] = {{nullptr, true}, {"false", false}, {"False", true}, {"FALSE", true},
	                   {"no", true},    {"0", true},      {"", true},      {"true", true}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.value != nullptr ? c.value : "absent");
		// Only the exact text "false" turns looping off; a missing attribute, any other case or
		// any other text keeps it on.
		EXPECT_EQ(Pellix::DataModel::GUIWidgets::ReadLoopAttribute(c.value), c.loop);
	}
}

class ImageParamButton : public CWidgetTest
{
protected:
	void TearDown() override
	{
		tree.DestroyRoot();
		strip = STestImage();
		CWidgetTest::TearDown();
	}

	CCaptureParam param;
	STestImage strip;
};

TEST_F(ImageParamButton, ShowsFrameZeroUntilItIsGivenACountThenTheFrameOfItsPosition)
{
	DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 1.0f);
	CGUIImageParamButton& button = tree.Add(new CGUIImageParamButton(param), 20, 30);
	strip = MakeTestImage(20, 60);
	for (int slot = 0; slot < 5; ++slot)
		button.GetGraphics()->SetImage(slot, strip.Image(), nullptr);
	button.GetGraphics()->FitSizeToImages();
	// Until a count is set the image count is 1, so the whole strip is one frame.
	EXPECT_EQ(button.GetGraphics()->GetImagesCount(), 1);
	EXPECT_EQ(DrawingOf(*button.GetGraphics()), "DrawImage((0,0), (0,0), (20,60))");

	button.GetGraphics()->SetImagesCount(3);
	button.GetGraphics()->FitSizeToImages();
	// With three frames the value 1 shows the last frame, whose source starts 40 pixels down.
	EXPECT_EQ(DrawingOf(*button.GetGraphics()), "DrawImage((0,40), (0,0), (20,20))");
	tree.Focus(&button);
	// Down is a push key and steps forward; with looping on by default, 1 wraps to 0 and the first
	// frame is shown.
	tree.KeyDown(GUI::kKeyDown);
	tree.KeyUp(GUI::kKeyDown);
	EXPECT_EQ(param.GetValue(), 0.0f);
	EXPECT_EQ(DrawingOf(*button.GetGraphics()), "DrawImage((0,0), (0,0), (20,20))");
}

} // namespace
} // namespace PellixTest
