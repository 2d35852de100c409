// The action buttons, with and without images: a click released over the button, or Return, runs the
// action once when the press ends; the button is enabled exactly while the action it points at is, and
// a press that the look stopped showing never runs it.

#include "Pellix/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Pellix/DataModel/Objects/CAction.h"

#include "DataModel/GUIWidgets/TwinWidgets.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/FunctionCommand.h"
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
using Pellix::DataModel::GUIWidgets::CBaseActionButton;
using Pellix::DataModel::GUIWidgets::CGUIImageActionButton;
using Pellix::DataModel::GUIWidgets::CGUIInvisibleActionButton;
using Pellix::DataModel::Objects::CAction;
namespace GUI = Pellix::GUI;

class ActionButton : public CWidgetTest, public ::testing::WithParamInterface<ETwin>
{
protected:
	// Runs, looks and enabling of the button in one log: "X" for a run of the first action, "Y" of the
	// second, "L" and the look for every change of the look.
	ActionButton()
	    : action(new CFunctionCommand([this] { log.Record("X"); })),
	      second(new CFunctionCommand([this] { log.Record("Y"); }))
	{
	}
	void TearDown() override
	{
		look.reset();
		tree.DestroyRoot();
		image = STestImage();
		CWidgetTest::TearDown();
	}

	// Of the fixture's kind: the image button shows one 20 × 20 image in every look; the invisible one is
	// given that size by the layout.
	CBaseActionButton& AddButton()
	{
		CBaseActionButton* button = nullptr;
		if (GetParam() == kImage)
		{
			auto* withImages = new CGUIImageActionButton(action);
			image = MakeTestImage(20, 20);
			for (int slot = 0; slot < 5; ++slot)
				withImages->GetGraphics()->SetNormalImage(slot, image.Image(), nullptr);
			withImages->GetGraphics()->FitSizeToImages();
			button = withImages;
		}
		else
		{
			button = new CGUIInvisibleActionButton(action);
			button->SetSize(C2DPoint(20, 20));
		}
		tree.Add(button, 20, 30);
		EXPECT_EQ(button->GetSize(), C2DPoint(20, 20));
		look.reset(new CScopedListener(button->GetState().GetValueChangedEvent(),
		                               [this, button] { log.Record("L", button->GetState().GetValue()); }));
		return *button;
	}

	// Both outlive the tree, which goes in TearDown.
	CEventRecorder log;
	CAction action;
	CAction second;
	std::unique_ptr<CScopedListener> look;
	STestImage image;
};

INSTANTIATE_TEST_SUITE_P(Kinds, ActionButton, ::testing::Values(kImage, kInvisible), TwinName);

TEST_P(ActionButton, ARunFollowsEveryPressReleasedOverTheButtonOrByReturn)
{
	struct SCase
	{
		const char* name;
		std::function<void(CWidgetTree&)> act;
		const char* log;
	} const cases[] = {
	    {"click", [](CWidgetTree& t) { t.Click(kX, kY); }, "L4, L3, X"},
	    {"dragged off and released there",
	     [](CWidgetTree& t)
	     {
		     t.Press(kX, kY);
		     t.Drag(kOffX, kOffY);
		     t.Release(kOffX, kOffY);
	     },
	     "L4, L2"},
	    {"dragged off and back",
	     [](CWidgetTree& t)
	     {
		     t.Press(kX, kY);
		     t.Drag(kOffX, kOffY);
		     t.Drag(kX, kY);
		     t.Release(kX, kY);
	     },
	     "L4, L2, L3, L4, L3, X"},
	    {"double click", [](CWidgetTree& t) { t.DoubleClick(kX, kY); }, "L4, L3, X, L4, L3, X"},
	    {"Return held, repeating",
	     [](CWidgetTree& t)
	     {
		     for (int i = 0; i < 3; ++i)
			     EXPECT_TRUE(t.KeyDown(GUI::kKeyReturn));
		     t.KeyUp(GUI::kKeyReturn);
	     },
	     "L4, L3, X"},
	    {"right click",
	     [](CWidgetTree& t)
	     {
		     t.RightPress(kX, kY);
		     t.RightRelease(kX, kY);
	     },
	     ""},
	    {"Space", [](CWidgetTree& t) { EXPECT_FALSE(t.KeyDown(GUI::kKeySpace)); }, ""},
	    {"Escape", [](CWidgetTree& t) { EXPECT_FALSE(t.KeyDown(GUI::kKeyEscape)); }, ""},
	    {"Up", [](CWidgetTree& t) { EXPECT_FALSE(t.KeyDown(GUI::kKeyUp)); }, ""},
	};
	CBaseActionButton& button = AddButton();
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The pointer rests over the button, which has the focus.
		tree.Move(kX, kY);
		tree.Focus(&button);
		log.TakeLog();
		c.act(tree);
		EXPECT_EQ(log.TakeLog(), c.log);
		EXPECT_FALSE(button.GetState().IsPushed());
	}
}

TEST_P(ActionButton, TheButtonFollowsTheEnabledStateOfTheActionItPointsAt)
{
	action.Enable(false);
	CBaseActionButton& button = AddButton();
	EXPECT_FALSE(button.IsEnabled());
	EXPECT_EQ(button.GetState().GetValue(), 0);

	// A disabled button is neither entered nor pressed by the pointer.
	tree.Move(kX, kY);
	tree.Click(kX, kY);
	EXPECT_EQ(log.TakeLog(), "");
	action.Enable(true);
	EXPECT_EQ(log.TakeLog(), "L1");
	action.Enable(false);
	EXPECT_EQ(log.TakeLog(), "L0");

	// Connected to an enabled second action: the first one no longer matters.
	second.Enable(true);
	button.GetAction().Connect(second);
	EXPECT_EQ(log.TakeLog(), "L1");
	action.Enable(true);
	action.Enable(false);
	EXPECT_EQ(log.TakeLog(), "");
	tree.Click(kX, kY);
	EXPECT_EQ(log.TakeLog(), "L3, L4, L3, Y");
	second.Enable(false);
	EXPECT_EQ(log.TakeLog(), "L0");
	EXPECT_FALSE(button.IsEnabled());

	// Connected again to the same action: still followed.
	button.GetAction().Connect(second);
	second.Enable(true);
	EXPECT_EQ(log.TakeLog(), "L3");
	button.GetAction().Connect(action);
	EXPECT_EQ(log.TakeLog(), "L0");
}

TEST_P(ActionButton, APressThatTheLookStoppedShowingNeverRunsTheActionNorStaysPushed)
{
	CBaseActionButton& button = AddButton();
	tree.Focus(&button);
	log.TakeLog();

	// The action disabled while Return is held.
	tree.KeyDown(GUI::kKeyReturn);
	action.Enable(false);
	tree.KeyUp(GUI::kKeyReturn);
	action.Enable(true);
	EXPECT_EQ(log.TakeLog(), "L4, L0, L2");

	// Return reaches the disabled button that keeps the focus: no press.
	action.Enable(false);
	EXPECT_TRUE(tree.KeyDown(GUI::kKeyReturn));
	tree.KeyUp(GUI::kKeyReturn);
	action.Enable(true);
	EXPECT_EQ(log.TakeLog(), "L0, L2");

	// Disabled while the mouse holds it and released over it: no run. Enabled again before the release,
	// the press shows again and runs.
	tree.Move(kX, kY);
	tree.Press(kX, kY);
	action.Enable(false);
	tree.Release(kX, kY);
	action.Enable(true);
	tree.Press(kX, kY);
	action.Enable(false);
	action.Enable(true);
	tree.Release(kX, kY);
	EXPECT_EQ(log.TakeLog(), "L3, L4, L0, L3, L4, L0, L4, L3, X");
	EXPECT_FALSE(button.GetState().IsPushed());

	// Return held while the focus goes: released without a run.
	tree.KeyDown(GUI::kKeyReturn);
	tree.Focus(nullptr);
	tree.KeyUp(GUI::kKeyReturn);
	EXPECT_EQ(log.TakeLog(), "L4, L3");
}

} // namespace
} // namespace PellixTest
