// The parameter text control: the colour of each look, the platform's colours until the skin's, the
// painter and its drawer keeping one size, the clicks it takes, and the knob's edits on its text.

#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/Graphics/CTextDrawer.h"

#include "DataModel/Objects/ScopedListener.h"
#include "Graphics/TestFonts.h"
#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIParamTextControl;
using Pellix::DataModel::GUIWidgets::CTextControlGraphics;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
using Pellix::Graphics::CColor;

std::string ColorText(const CColor& color)
{
	return CRecordingDrawSurface::Text(color);
}

// The text as the widget draws it: "DrawTextInBox(0.5 )".
std::string DrawnText(const Pellix::GUI::ILightWidget& widget)
{
	const std::string log = DrawingOf(*widget.GetGraphics());
	const std::string::size_type at = log.find("DrawTextInBox(");
	return at == std::string::npos ? "" : log.substr(at, log.find(')', at) + 1 - at);
}

// The colours of the five looks, in the order of their indexes, each told apart by its red byte.
const CColor kDisabled(100, 0, 0);
const CColor kNormal(101, 0, 0);
const CColor kFocus(102, 0, 0);
const CColor kHover(103, 0, 0);
const CColor kPushed(104, 0, 0);

class ParamTextControl : public CWidgetTest
{
protected:
	// The first text made keeps the default font and its measuring objects for the whole process: that
	// happens here, before any test counts the objects alive.
	static void SetUpTestSuite()
	{
		ASSERT_TRUE(InstallTestFonts());
		Pellix::DataModel::Objects::CCaptureString text;
		text.SetValue("warm");
		Pellix::Graphics::CTextDrawer first(text);
	}

	ParamTextControl()
	{
		// 0xBBGGRR: the text (1, 2, 3) on (17, 34, 51).
		tree.services.SetSystemColor(0, 0x030201);
		tree.services.SetSystemColor(2, 0x332211);
		DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.25f);
	}

	// At (20, 30), 60 × 20 whatever its text, so that the pointer can be off the text but on the control.
	CGUIParamTextControl& AddControl(bool transparent = true)
	{
		CGUIParamTextControl& control = tree.Add(new CGUIParamTextControl(param, transparent), 20, 30);
		control.GetGraphics()->GetDrawer().SetAutoWidthAndHeight(false);
		control.GetGraphics()->SetSize(C2DPoint(60, 20));
		tree.TakeInvalidations();
		return control;
	}
	static void SetColors(CTextControlGraphics& painter, const CColor (&colors)[5])
	{
		for (int look = 0; look < 5; ++look)
			painter.SetStateTextColor(look, colors[look]);
	}
	static std::string TextColor(CGUIParamTextControl& control)
	{
		return ColorText(control.GetGraphics()->GetDrawer().GetTextColor());
	}

	// Outlives the tree, which goes in TearDown.
	CCaptureParam param;
	CCaptureParam other;
};

TEST_F(ParamTextControl, TheTextTakesTheColourOfEachLookThePushedOneFromPressToRelease)
{
	CGUIParamTextControl& control = AddControl();
	SetColors(*control.GetGraphics(), {kDisabled, kNormal, kFocus, kHover, kPushed});
	struct SStep
	{
		const char* name;
		std::function<void()> action;
		CColor color;
	} const steps[] = {
	    {"placed", [] {}, kNormal},
	    {"pointer over it", [&] { tree.Move(25, 35); }, kHover},
	    {"pressed", [&] { tree.Press(25, 35); }, kPushed},
	    {"dragged off", [&] { tree.Drag(150, 90); }, kPushed},
	    {"released off", [&] { tree.Release(150, 90); }, kFocus},
	    {"focus gone", [&] { tree.Focus(nullptr); }, kNormal},
	    {"disabled", [&] { control.Enable(false); }, kDisabled},
	    {"disabled under the pointer", [&] { tree.Move(25, 35); }, kDisabled},
	    {"disabled with the focus", [&] { tree.Focus(&control); }, kDisabled},
	};
	for (const SStep& step : steps)
	{
		SCOPED_TRACE(step.name);
		step.action();
		EXPECT_EQ(TextColor(control), ColorText(step.color));
	}
}

TEST_F(ParamTextControl, AHoverColourAloneServesFocusAndPushedButNotDisabled)
{
	CGUIParamTextControl& control = AddControl();
	// What the skin does with "text_color" and "text_color_hover" alone: disabled takes the normal
	// colour, focus the hover colour, pushed the focus colour.
	SetColors(*control.GetGraphics(), {kNormal, kNormal, kHover, kHover, kHover});
	EXPECT_EQ(TextColor(control), ColorText(kNormal));
	tree.Focus(&control);
	EXPECT_EQ(TextColor(control), ColorText(kHover));
	tree.Press(25, 35);
	EXPECT_EQ(TextColor(control), ColorText(kHover));
	tree.Release(25, 35);
	control.Enable(false);
	EXPECT_EQ(TextColor(control), ColorText(kNormal));
}

TEST_F(ParamTextControl, ThePlatformColourShowsUntilTheFirstNewColourAndColoursChangeOnlyWhatTheyShow)
{
	CGUIParamTextControl& control = AddControl();
	CTextControlGraphics& painter = *control.GetGraphics();
	EXPECT_EQ(TextColor(control), "(1,2,3)");

	// The colour already stored (black), and indexes outside the five looks: nothing at all.
	painter.SetStateTextColor(1, CColor(0, 0, 0));
	painter.SetStateTextColor(-1, kHover);
	painter.SetStateTextColor(5, kHover);
	EXPECT_EQ(tree.TakeInvalidations(), "");
	EXPECT_EQ(TextColor(control), "(1,2,3)");

	painter.SetStateTextColor(1, kNormal);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,60,20)");
	EXPECT_EQ(TextColor(control), ColorText(kNormal));
	// Another look's colour waits for that look.
	painter.SetStateTextColor(3, kHover);
	EXPECT_EQ(tree.TakeInvalidations(), "");
	tree.Move(25, 35);
	EXPECT_EQ(TextColor(control), ColorText(kHover));
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,60,20)");
}

TEST_F(ParamTextControl, ThePainterAndItsDrawerKeepOneSizeEachFiringOncePerChange)
{
	CGUIParamTextControl& control = AddControl();
	CTextControlGraphics& painter = *control.GetGraphics();
	CEventRecorder sizes;
	CScopedListener painterSize(painter.GetSizeChangedEvent(), sizes, "P");
	CScopedListener drawerSize(painter.GetDrawer().GetSizeChangedEvent(), sizes, "D");

	painter.SetSize(C2DPoint(-5, 20));
	painter.SetSize(C2DPoint(-5, 20));
	painter.SetSize(C2DPoint(0, 20));
	// The painter's own event fires from within the drawer's.
	EXPECT_EQ(sizes.TakeLog(), "P, D");
	EXPECT_EQ(painter.GetSize(), C2DPoint(0, 20));
	EXPECT_EQ(painter.GetDrawer().GetSize(), C2DPoint(0, 20));

	// The drawer sizing itself to a longer text: the painter and the widget follow, once each.
	painter.GetDrawer().SetAutoWidthAndHeight(true);
	const C2DPoint shortText = painter.GetSize();
	sizes.TakeLog();
	param.GetParamInfo().SetUnit("decibels");
	EXPECT_EQ(sizes.TakeLog(), "P, D");
	EXPECT_NE(painter.GetSize(), shortText);
	EXPECT_EQ(painter.GetSize(), painter.GetDrawer().GetSize());
	EXPECT_EQ(control.GetSize(), painter.GetSize());
}

TEST_F(ParamTextControl, ItTakesClicksAllOverItsRectangleAndFillsItsBackgroundUnlessTransparent)
{
	CGUIParamTextControl& transparent = AddControl(true);
	CParamGestureLog gestures(param);
	// The far corner, away from the text.
	tree.Click(79, 49);
	EXPECT_EQ(gestures.TakeLog(), "S, E");
	EXPECT_EQ(tree.TakeRootInput(), "");
	EXPECT_TRUE(transparent.IsTransparent());
	EXPECT_EQ(DrawingOf(*transparent.GetGraphics()).find("SetFillColor"), std::string::npos);
	tree.Destroy(transparent);

	CGUIParamTextControl& opaque = AddControl(false);
	EXPECT_FALSE(opaque.IsTransparent());
	const std::string drawing = DrawingOf(*opaque.GetGraphics());
	const std::string::size_type fill = drawing.find("SetFillColor(17,34,51)");
	ASSERT_NE(fill, std::string::npos) << drawing;
	EXPECT_LT(fill, drawing.find("DrawTextInBox")) << drawing;
}

TEST_F(ParamTextControl, ItEditsItsParameterLikeAKnobAndFollowsTheOneItIsConnectedTo)
{
	CGUIParamTextControl& control = AddControl();
	CParamGestureLog gestures(param);
	tree.Press(25, 35);
	tree.Drag(25, 20);
	tree.Release(25, 20);
	EXPECT_EQ(gestures.TakeLog(), "S, V0.75, E");
	EXPECT_EQ(DrawnText(control), "DrawTextInBox(0.75 )");
	tree.KeyDown(Pellix::GUI::kKeyCharacter, 'd');
	EXPECT_EQ(gestures.TakeLog(), "V0.25");

	// The connect commands bind the viewer and the control to one parameter.
	DescribeParam(other, kParamTypeReal, -12.0f, 12.0f, 0.0f);
	other.GetParamInfo().SetUnit("dB");
	control.GetViewer().Connect(other);
	control.GetControl().Connect(other);
	EXPECT_EQ(DrawnText(control), "DrawTextInBox(0.00 dB)");
	CParamGestureLog edited(other);
	tree.Wheel(-3);
	EXPECT_EQ(edited.TakeLog(), "S, V" + FloatText(other.GetValue()) + ", E");
	EXPECT_NEAR(other.GetValue(), -1.2f, 1e-5f);
	EXPECT_EQ(gestures.TakeLog(), "");
}

} // namespace
} // namespace PellixTest
