// The five looks of a pressable widget and the painter that shows one image per look, on a widget
// built as the buttons build theirs: the state follows the light widget, and a press holds the pushed
// flag until the release.

#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/GUI/CMouseTarget.h"

#include "DataModel/Objects/ScopedListener.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using Pellix::DataModel::GUIWidgets::CPushableWidgetState;
namespace PushableWidget = Pellix::DataModel::GUIWidgets::PushableWidget;

class CPushTestWidget : public Pellix::GUI::CLightWidget
{
public:
	CPushTestWidget() : m_State(*this), m_Painter(m_State), m_Control(*this) { ConnectGraphics(); }
	~CPushTestWidget() override { DisconnectGraphics(); }

	CPushableImageWidgetGraphics* GetGraphics() override { return &m_Painter; }
	const CPushableImageWidgetGraphics* GetGraphics() const override { return &m_Painter; }
	Pellix::GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_Control; }

	CPushableWidgetState& State() { return m_State; }
	CPushableImageWidgetGraphics& Painter() { return m_Painter; }
	// The look as its number.
	int Look() const { return m_State.GetValue(); }

private:
	class CPressControl : public Pellix::GUI::CMouseTarget
	{
	public:
		explicit CPressControl(CPushTestWidget& widget)
		    : CMouseTarget(widget.CLightWidget::GetCustomMouseTarget()), m_Widget(widget)
		{
		}
		void OnLeftButtonDown(const Pellix::GUI::IMouseEvent& event) override
		{
			m_Widget.m_State.SetPushed(true);
			CMouseTarget::OnLeftButtonDown(event);
		}
		void OnLeftButtonUp(const Pellix::GUI::IMouseEvent& event) override
		{
			m_Widget.m_State.SetPushed(false);
			CMouseTarget::OnLeftButtonUp(event);
		}

	private:
		CPushTestWidget& m_Widget;
	};

	CPushableWidgetState m_State;
	CPushableImageWidgetGraphics m_Painter;
	CPressControl m_Control;
};

// Slot k holds an opaque image 10 + k wide and 20 high, so a drawing tells which slot it shows.
struct SFiveImages
{
	SFiveImages()
	{
		for (int k = 0; k < 5; ++k)
			images[k] = MakeTestImage(10 + k, 20);
	}
	void Install(CPushableImageWidgetGraphics& painter) const
	{
		for (int k = 0; k < 5; ++k)
			painter.SetNormalImage(k, images[k].Image(), nullptr);
		painter.FitSizeToImages();
	}
	STestImage images[5];
};

// The widget at (20, 30) in its tree, 14 × 20 with five images.
TEST(PushableWidgetState, TheLookIsTheFirstOfDisabledPushedMouseOverAndFocus)
{
	struct SCase
	{
		bool enabled, pushed, over, focus;
		int look;
	} const cases[] = {
	    {false, true, true, true, 0},  {false, false, false, false, 0}, {true, true, true, true, 4},
	    {true, true, false, false, 4}, {true, false, true, true, 3},    {true, false, true, false, 3},
	    {true, false, false, true, 2}, {true, false, false, false, 1},
	};
	const SFiveImages images;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.enabled ? "enabled" : "disabled") + (c.pushed ? " pushed" : "") +
		             (c.over ? " over" : "") + (c.focus ? " focus" : ""));
		CWidgetTree tree;
		CPushTestWidget& widget = tree.Add(new CPushTestWidget, 20, 30);
		images.Install(widget.Painter());
		// A disabled widget is never entered: it is disabled last.
		if (c.over)
			tree.Move(25, 35);
		if (c.focus)
			tree.Focus(&widget);
		widget.State().SetPushed(c.pushed);
		widget.Enable(c.enabled);
		EXPECT_EQ(widget.Look(), c.look);
		EXPECT_EQ(DrawingOf(widget.Painter()),
		          "DrawImage((0,0), (0,0), (" + std::to_string(10 + c.look) + ",20))");
	}
}

TEST_F(CWidgetTest, APressKeepsThePushedLookOffTheWidgetUntilTheRelease)
{
	CPushTestWidget& widget = tree.Add(new CPushTestWidget, 20, 30);
	const SFiveImages images;
	images.Install(widget.Painter());
	CEventRecorder looks;
	CScopedListener listener(widget.State().GetValueChangedEvent(),
	                         [&] { looks.Record("L", widget.Look()); });

	// The press also gives the focus, which the mouse over hides until the pointer leaves.
	tree.Move(25, 35);
	tree.Press(25, 35);
	tree.Drag(150, 80);
	EXPECT_EQ(looks.TakeLog(), "L3, L4");
	tree.Release(150, 80);
	EXPECT_EQ(looks.TakeLog(), "L2");
	EXPECT_TRUE(widget.HasFocus());

	// Without the focus, a release off the widget gives the normal look.
	tree.Move(25, 35);
	tree.Press(25, 35);
	tree.Drag(150, 80);
	tree.Focus(nullptr);
	tree.Release(150, 80);
	EXPECT_EQ(looks.TakeLog(), "L3, L4, L1");
}

TEST_F(CWidgetTest, DisablingAPushedWidgetShowsDisabledAndEnablingShowsPushedAgain)
{
	CPushTestWidget& widget = tree.Add(new CPushTestWidget, 20, 30);
	CEventRecorder looks;
	CScopedListener listener(widget.State().GetValueChangedEvent(),
	                         [&] { looks.Record("L", widget.Look()); });

	widget.State().SetPushed(true);
	widget.Enable(false);
	EXPECT_TRUE(widget.State().IsPushed());
	widget.Enable(true);
	// The flag as it is: nothing recomputed, nothing fired.
	widget.State().SetPushed(true);
	widget.State().SetPushed(false);
	widget.State().SetPushed(false);
	EXPECT_EQ(looks.TakeLog(), "L4, L0, L4, L1");

	// A widget disabled before its state is built starts disabled.
	CPushTestWidget disabled;
	disabled.Enable(false);
	CPushableWidgetState late(disabled);
	EXPECT_EQ(late.GetValue(), PushableWidget::Disabled);
}

TEST_F(CWidgetTest, ThePainterFitsTheLargestImageSidesAndKeepsThemWhenResized)
{
	CPushTestWidget& widget = tree.Add(new CPushTestWidget, 20, 30);
	const STestImage normal = MakeTestImage(40, 20);
	const STestImage pushed = MakeTestImage(44, 18);
	widget.Painter().SetNormalImage(PushableWidget::Normal, normal.Image(), nullptr);
	widget.Painter().SetNormalImage(PushableWidget::Pushed, pushed.Image(), nullptr);
	// Slots that are no look are ignored.
	widget.Painter().SetNormalImage(5, pushed.Image(), nullptr);
	widget.Painter().SetNormalImage(-1, pushed.Image(), nullptr);
	widget.Painter().FitSizeToImages();
	EXPECT_EQ(widget.GetSize(), C2DPoint(44, 20));
	tree.TakeInvalidations();

	// A larger widget: the images keep their own area, which is what a new look repaints.
	widget.SetSize(C2DPoint(100, 60));
	tree.TakeInvalidations();
	widget.State().SetPushed(true);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,44,20)");
	EXPECT_EQ(DrawingOf(widget.Painter()), "DrawImage((0,0), (0,0), (44,18))");
	widget.State().SetPushed(false);
	EXPECT_EQ(DrawingOf(widget.Painter()), "DrawImage((0,0), (0,0), (40,20))");
}

TEST_F(CWidgetTest, OneImageShowsInEveryLookAndNoImageIsNeitherDrawnNorHit)
{
	CPushTestWidget& single = tree.Add(new CPushTestWidget, 20, 30);
	// What the skin does with "image" alone: the same image in every slot.
	const STestImage image = MakeMaskedTestImage(40, 20, [](int x, int) { return x < 30; });
	for (int k = 0; k < 5; ++k)
		single.Painter().SetNormalImage(k, image.Image(), image.Mask());
	single.Painter().FitSizeToImages();
	for (int look = 1; look <= 4; ++look)
	{
		SCOPED_TRACE(look);
		single.Enable(true);
		single.State().SetPushed(look == PushableWidget::Pushed);
		if (look == PushableWidget::Focused)
			tree.Focus(&single);
		if (look == PushableWidget::MouseOver)
			tree.Move(25, 35);
		ASSERT_EQ(single.Look(), look);
		EXPECT_EQ(DrawingOf(single.Painter()), "DrawImage((0,0), (0,0), (40,20))");
		EXPECT_FALSE(single.Painter().IsTransparent());
	}
	tree.Leave();
	single.State().SetPushed(false);
	tree.Focus(nullptr);
	single.Enable(false);
	EXPECT_EQ(DrawingOf(single.Painter()), "DrawImage((0,0), (0,0), (40,20))");
	single.Enable(true);
	// The mask decides the hit: past x = 30 the click reaches the root below.
	tree.Click(55, 35);
	tree.Click(45, 35);
	// Pressing the widget takes the pointer off the root.
	EXPECT_EQ(tree.TakeRootInput(),
	          "LeftButtonDown(55,35), LeftButtonUp(55,35), LeftClick(55,35), MouseLeave");

	CPushTestWidget& bare = tree.Add(new CPushTestWidget, 100, 30);
	bare.Painter().FitSizeToImages();
	bare.SetSize(C2DPoint(20, 20));
	EXPECT_EQ(DrawingOf(bare.Painter()), "");
	EXPECT_TRUE(bare.Painter().IsTransparent());
	EXPECT_FALSE(bare.HitTest(C2DPoint(5, 5)));
	tree.Click(105, 35);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(105,35), LeftButtonUp(105,35), LeftClick(105,35)");
}

TEST(PushableWidgetState, AWidgetDestroyedWhileHoveredFocusedAndPushedLeavesNothingBehind)
{
	const SFiveImages images;
	for (bool wholeTree : {false, true})
	{
		SCOPED_TRACE(wholeTree ? "with its tree" : "alone");
		CWidgetTree tree;
		CPushTestWidget& widget = tree.Add(new CPushTestWidget, 20, 30);
		images.Install(widget.Painter());
		tree.Move(25, 35);
		tree.Press(25, 35);
		ASSERT_TRUE(widget.HasFocus());
		ASSERT_EQ(widget.Look(), PushableWidget::Pushed);
		if (wholeTree)
			tree.DestroyRoot();
		else
			tree.Destroy(widget);
	}
}

} // namespace
} // namespace PellixTest
