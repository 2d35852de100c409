// The momentary switches, with and without images: the parameter sits at its position-1 end exactly
// while the switch is held by the left button or a switch key, each hold one gesture, and goes back
// whenever the hold ends: release, pointer gone, focus gone or switch taken down.

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "DataModel/GUIWidgets/TwinWidgets.h"
#include "Support/ParamGestureLog.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CBaseParamToggleSwitch;
using Pellix::DataModel::GUIWidgets::CGUIImageParamToggleSwitch;
using Pellix::DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace GUI = Pellix::GUI;

class ToggleSwitch : public CWidgetTest, public ::testing::WithParamInterface<ETwin>
{
protected:
	// From 2 to 8: the released switch holds 2, the pushed one 8.
	ToggleSwitch() { DescribeParam(param, kParamTypeReal, 2.0f, 8.0f, 2.0f, 5.0f); }
	void TearDown() override
	{
		tree.DestroyRoot();
		image = STestImage();
		CWidgetTest::TearDown();
	}

	// Of the fixture's kind: the image switch shows one 20 × 20 image in every look; the invisible one is
	// given that size by the layout.
	CBaseParamToggleSwitch& AddSwitch()
	{
		CBaseParamToggleSwitch* added = nullptr;
		if (GetParam() == kImage)
		{
			auto* withImages = new CGUIImageParamToggleSwitch(param);
			image = MakeTestImage(20, 20);
			for (int slot = 0; slot < 5; ++slot)
				withImages->GetGraphics()->SetNormalImage(slot, image.Image(), nullptr);
			withImages->GetGraphics()->FitSizeToImages();
			added = withImages;
		}
		else
		{
			added = new CGUIInvisibleParamToggleSwitch(param);
			added->SetSize(C2DPoint(20, 20));
		}
		tree.Add(added, 20, 30);
		EXPECT_EQ(added->GetSize(), C2DPoint(20, 20));
		EXPECT_EQ(added->GetControl().GetStepsCount(), 2);
		return *added;
	}

	// Outlives the tree, which goes in TearDown.
	CCaptureParam param;
	STestImage image;
};

INSTANTIATE_TEST_SUITE_P(Kinds, ToggleSwitch, ::testing::Values(kImage, kInvisible), TwinName);

TEST_P(ToggleSwitch, TheParameterIsAtItsMaximumExactlyWhileTheSwitchIsHeld)
{
	struct SCase
	{
		const char* name;
		std::function<void(CWidgetTree&)> act;
		const char* gestures;
	};
	const auto returnHeld = [](CWidgetTree& t)
	{
		for (int i = 0; i < 3; ++i)
			EXPECT_TRUE(t.KeyDown(GUI::kKeyReturn));
	};
	const SCase cases[] = {
	    {"click", [](CWidgetTree& t) { t.Click(kX, kY); }, "S, V8, V2, E"},
	    {"pressed, off, back, released",
	     [](CWidgetTree& t)
	     {
		     t.Press(kX, kY);
		     t.Drag(kOffX, kOffY);
		     t.Drag(kX, kY);
		     t.Release(kX, kY);
	     },
	     "S, V8, V2, E, S, V8, V2, E"},
	    {"released off the switch",
	     [](CWidgetTree& t)
	     {
		     t.Press(kX, kY);
		     t.Drag(kOffX, kOffY);
		     t.Release(kOffX, kOffY);
		     t.Move(kX, kY);
	     },
	     "S, V8, V2, E"},
	    {"double click", [](CWidgetTree& t) { t.DoubleClick(kX, kY); }, "S, V8, V2, E, S, V8, V2, E"},
	    {"Return held, repeating", returnHeld, "S, V8"},
	    {"Return held, then released",
	     [returnHeld](CWidgetTree& t)
	     {
		     returnHeld(t);
		     t.KeyUp(GUI::kKeyReturn);
	     },
	     "S, V8, V2, E"},
	    {"Return held while the pointer passes over",
	     [this](CWidgetTree& t)
	     {
		     t.Move(kOffX, kOffY);
		     t.KeyDown(GUI::kKeyReturn);
		     t.Move(kX, kY);
		     EXPECT_EQ(param.GetValue(), 8.0f);
		     t.KeyUp(GUI::kKeyReturn);
	     },
	     "S, V8, V2, E"},
	    {"Up held, focus gone",
	     [](CWidgetTree& t)
	     {
		     t.KeyDown(GUI::kKeyUp);
		     t.Focus(nullptr);
		     t.KeyUp(GUI::kKeyUp);
	     },
	     "S, V8, V2, E"},
	    {"Page Down held, window left",
	     [](CWidgetTree& t)
	     {
		     t.KeyDown(GUI::kKeyPageDown);
		     t.HostLosesFocus();
	     },
	     "S, V8, V2, E"},
	};
	CBaseParamToggleSwitch& toggle = AddSwitch();
	CParamGestureLog gestures(param);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		tree.Move(kX, kY);
		tree.Focus(&toggle);
		c.act(tree);
		EXPECT_EQ(gestures.TakeLog(), c.gestures);
		EXPECT_EQ(toggle.GetState().IsPushed(), param.GetValue() == 8.0f);
		EXPECT_EQ(toggle.GetState().GetValue() == 4, param.GetValue() == 8.0f);
		// Whatever the case left held is let go.
		tree.Focus(nullptr);
		gestures.TakeLog();
	}
}

TEST_P(ToggleSwitch, ReturnTheArrowsAndThePageKeysAreTheSwitchKeys)
{
	CBaseParamToggleSwitch& toggle = AddSwitch();
	tree.Focus(&toggle);
	CParamGestureLog gestures(param);
	// Bit n of the mask: code n holds the switch.
	const unsigned switchKeys = 0x1F82u;
	for (int code = 0; code < 16; ++code)
	{
		SCOPED_TRACE(code);
		const bool switchKey = ((switchKeys >> code) & 1u) != 0;
		EXPECT_EQ(tree.KeyDown(code), switchKey);
		EXPECT_EQ(gestures.TakeLog(), switchKey ? "S, V8" : "");
		tree.KeyUp(code);
		EXPECT_EQ(gestures.TakeLog(), switchKey ? "V2, E" : "");
	}
	EXPECT_FALSE(tree.KeyDown(GUI::kKeySpace));
	EXPECT_FALSE(tree.KeyDown(GUI::kKeyEscape));
}

TEST_P(ToggleSwitch, EqualEndsReversedControlsAndDisabledSwitches)
{
	CBaseParamToggleSwitch& toggle = AddSwitch();
	tree.Focus(&toggle);
	CParamGestureLog gestures(param);

	// Reversed: position 1 is the minimum, so the pushed switch holds 2 and the released one 8.
	toggle.GetControl().SetReverse(true);
	tree.KeyDown(GUI::kKeyReturn);
	EXPECT_EQ(param.GetValue(), 2.0f);
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(gestures.TakeLog(), "S, V8, E");
	toggle.GetControl().SetReverse(false);

	DescribeParam(param, kParamTypeReal, 5.0f, 5.0f, 5.0f, 5.0f);
	gestures.TakeLog();
	tree.KeyDown(GUI::kKeyReturn);
	EXPECT_EQ(param.GetValue(), 5.0f);
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(gestures.TakeLog(), "S, E");
	EXPECT_EQ(param.GetValue(), 5.0f);

	// Keys still reach a disabled switch that keeps the focus: it does not move.
	DescribeParam(param, kParamTypeReal, 2.0f, 8.0f, 2.0f, 5.0f);
	gestures.TakeLog();
	toggle.Enable(false);
	EXPECT_TRUE(tree.KeyDown(GUI::kKeyReturn));
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(gestures.TakeLog(), "");

	// Disabled while held: released as usual.
	toggle.Enable(true);
	tree.KeyDown(GUI::kKeyReturn);
	toggle.Enable(false);
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(gestures.TakeLog(), "S, V8, V2, E");
	toggle.Enable(true);
	EXPECT_FALSE(toggle.GetState().IsPushed());
}

TEST_P(ToggleSwitch, ASwitchTakenDownWhileHeldLetsItsParameterGo)
{
	for (bool byKey : {false, true})
	{
		SCOPED_TRACE(byKey ? "Return" : "mouse");
		CBaseParamToggleSwitch& toggle = AddSwitch();
		tree.Focus(&toggle);
		CParamGestureLog gestures(param);
		if (byKey)
			tree.KeyDown(GUI::kKeyReturn);
		else
			tree.Press(kX, kY);
		tree.Destroy(toggle);
		EXPECT_EQ(gestures.TakeLog(), "S, V8, V2, E");
	}
}

} // namespace
} // namespace PellixTest
