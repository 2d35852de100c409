// Every widget of the library taken down while the pointer is over it and it has the focus, alone
// and with its whole tree: members go in reverse order after the painter is disconnected, so nothing
// reaches a part already gone.

#include "Pellix/DataModel/GUIWidgets/CGUIColorScaleViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIGrid.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CGUIRuler.h"
#include "Pellix/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include "DataModel/GUIWidgets/CourseTestSupport.h"
#include "Graphics/TestFonts.h"
#include "Support/ParamGestureLog.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::GUI::CLightWidget;
namespace Widgets = Pellix::DataModel::GUIWidgets;

// How an edit in progress is cut short.
enum EEnd
{
	kFocusLost,
	kHostFocusLost,
	kWidgetDestroyed,
	kTreeDestroyed
};

void EndEdit(CWidgetTree& tree, CLightWidget& widget, EEnd end)
{
	switch (end)
	{
	case kFocusLost:
		tree.Focus(nullptr);
		break;
	case kHostFocusLost:
		tree.HostLosesFocus();
		break;
	case kWidgetDestroyed:
		tree.Destroy(widget);
		break;
	case kTreeDestroyed:
		tree.DestroyRoot();
		break;
	}
}

TEST(GUIWidgets, AWidgetDestroyedWhileHoveredAndFocusedLeavesNothingBehind)
{
	EXPECT_TRUE(InstallTestFonts());
	Pellix::DataModel::Objects::CCaptureParam param;
	DescribeParam(param, Pellix::DataModel::Objects::kParamTypeReal, 0.0f, 1.0f, 0.5f);
	Pellix::DataModel::Objects::CCaptureString text;
	text.SetValue("Level");
	Pellix::DataModel::Objects::CAction action;
	Pellix::DataModel::Objects::CCaptureCurve curve;
	curve.GetInfo().GetXAxisInfo().SetMax(1.0f);
	curve.GetInfo().GetYAxisInfo().SetMax(1.0f);
	Pellix::DataModel::Objects::CCaptureSurface surface;
	const STestImage image = MakeTestImage(20, 40);
	// Given the size the layout gives an invisible widget.
	const auto sized = [](CLightWidget* widget)
	{
		widget->SetSize(C2DPoint(20, 20));
		return widget;
	};
	// A vertical course of 20 × 21 with a thumb of one row, in the middle at 0.5.
	TCourseImages<4> course;
	const STestImage thumb = MakeTestImage(100, 100);

	struct SCase
	{
		const char* name;
		std::function<CLightWidget*()> make;
	} const cases[] = {
	    {"meter",
	     [&]
	     {
		     auto* meter = new Widgets::CGUIImageParamMeter(param);
		     meter->GetGraphics()->SetImagesCount(2);
		     meter->GetGraphics()->SetImage(1, image.Image(), nullptr);
		     meter->GetGraphics()->SetImage(0, image.Image(), nullptr);
		     meter->GetGraphics()->FitSizeToImages();
		     return meter;
	     }},
	    {"group box",
	     [&]
	     {
		     auto* box = new Widgets::CGUIImageGroupBox;
		     for (int part = 0; part < 9; ++part)
			     box->GetGraphics()->SetImage(part, image.Image(), nullptr);
		     box->GetGraphics()->SetSize(C2DPoint(50, 50));
		     return box;
	     }},
	    {"parameter text", [&] { return new Widgets::CGUIParamTextWidget(param); }},
	    {"string text", [&] { return new Widgets::CGUIStringViewer(text, false); }},
	    {"knob",
	     [&]
	     {
		     auto* knob = new Widgets::CGUIImageParamKnob(param);
		     for (int look = 0; look < 5; ++look)
			     knob->GetGraphics()->SetImage(look, image.Image(), nullptr);
		     knob->GetGraphics()->FitSizeToImages();
		     return knob;
	     }},
	    {"parameter text control", [&] { return new Widgets::CGUIParamTextControl(param, true); }},
	    {"parameter button",
	     [&]
	     {
		     auto* button = new Widgets::CGUIImageParamButton(param);
		     button->GetGraphics()->SetImagesCount(2);
		     for (int look = 0; look < 5; ++look)
			     button->GetGraphics()->SetImage(look, image.Image(), nullptr);
		     button->GetGraphics()->FitSizeToImages();
		     return button;
	     }},
	    {"action button",
	     [&]
	     {
		     auto* button = new Widgets::CGUIImageActionButton(action);
		     for (int look = 0; look < 5; ++look)
			     button->GetGraphics()->SetNormalImage(look, image.Image(), nullptr);
		     button->GetGraphics()->FitSizeToImages();
		     return button;
	     }},
	    {"toggle switch",
	     [&]
	     {
		     auto* toggle = new Widgets::CGUIImageParamToggleSwitch(param);
		     for (int look = 0; look < 5; ++look)
			     toggle->GetGraphics()->SetNormalImage(look, image.Image(), nullptr);
		     toggle->GetGraphics()->FitSizeToImages();
		     return toggle;
	     }},
	    {"invisible parameter button", [&] { return sized(new Widgets::CGUIInvisibleParamButton(param)); }},
	    {"invisible action button", [&] { return sized(new Widgets::CGUIInvisibleActionButton(action)); }},
	    {"invisible toggle switch",
	     [&] { return sized(new Widgets::CGUIInvisibleParamToggleSwitch(param)); }},
	    {"curve graph",
	     [&]
	     {
		     // Through the point the pointer rests on, so that the graph is hovered.
		     curve.SetValue(Pellix::Math::CConstantFunction(0.96f));
		     return new Widgets::CGUICurveViewer(curve);
	     }},
	    {"XY curves graph", [&] { return new Widgets::CXYCurvesViewer(curve, curve); }},
	    {"surface colour map", [&] { return new Widgets::CGUISurfaceColorMap(surface); }},
	    {"grid", [&] { return new Widgets::CGUIGrid(param.GetInfo(), param.GetInfo()); }},
	    {"curve grid", [&] { return new Widgets::CGUICurveGridViewer(curve); }},
	    {"colour scale", [&] { return new Widgets::CGUIColorScaleViewer(param.GetInfo()); }},
	    {"ruler", [&] { return new Widgets::CGUIRuler(param.GetInfo()); }},
	    {"X curve ruler", [&] { return new Widgets::CGUIXCurveRuler(curve); }},
	    {"Y curve ruler", [&] { return new Widgets::CGUIYCurveRuler(curve); }},
	    {"linear meter",
	     [&]
	     {
		     auto* meter = new Widgets::CGUIImageParamLinearMeter(param);
		     course.SetUp(*meter->GetGraphics(), C2DPoint(20, 21), C2DPoint(20, 1));
		     return meter;
	     }},
	    {"slider",
	     [&]
	     {
		     auto* slider = new Widgets::CSkinLinearParamSlider(param);
		     course.SetUp(*slider->GetGraphics(), C2DPoint(20, 21), C2DPoint(20, 1));
		     return slider;
	     }},
	    {"XY pad", [&] { return sized(new Widgets::CGUIParamMouseCoordinates(param, param)); }},
	    {"XY zoom selector",
	     [&] { return sized(new Widgets::CGUIXYZoomSelector(param, param, param, param, param, param)); }},
	    {"scratch pad", [&] { return sized(new Widgets::CParamScratchPad(param, param, param)); }},
	    {"joystick",
	     [&]
	     {
		     // Its thumb, the only part that is hit, covers it wherever the parameter puts it.
		     auto* joystick = new Widgets::CGUIImageParamJoystick(param, param, param);
		     for (int look = 0; look < 5; ++look)
			     joystick->GetGraphics()->SetImage(look, thumb.Image(), nullptr);
		     joystick->SetSize(C2DPoint(20, 20));
		     return joystick;
	     }},
	};
	for (const SCase& c : cases)
		for (bool wholeTree : {false, true})
		{
			SCOPED_TRACE(std::string(c.name) + (wholeTree ? " with its tree" : " alone"));
			CWidgetTree tree;
			CLightWidget& widget = tree.Add(c.make(), 20, 30);
			if (widget.GetSize() == C2DPoint(0, 0))
				widget.SetSize(C2DPoint(50, 50));
			// As with "mouse_sensitive" "true" in the skin.
			widget.SetMouseSensitive(true);
			tree.Move(22, 32);
			tree.Focus(&widget);
			ASSERT_TRUE(widget.IsMouseOver());
			ASSERT_TRUE(widget.HasFocus());
			if (wholeTree)
				tree.DestroyRoot();
			else
				tree.Destroy(widget);
			// The model objects outlive the widget and no longer reach it.
			param.SetValue(wholeTree ? 0.25f : 0.75f);
			param.GetParamInfo().SetUnit(wholeTree ? "dB" : "Hz");
			text.SetValue(wholeTree ? "Gain" : "Level");
			curve.SetValue(Pellix::Math::CConstantFunction(wholeTree ? 0.25f : 0.75f));
			surface.SetValue(Pellix::Math::CConstantBinaryFunction(wholeTree ? 0.25f : 0.75f));
		}
}

// A key held while the focus leaves gets its key-up elsewhere, and a widget taken down in the middle
// of an edit (a skin reloaded) gets no release at all: the parameter, and the host's automation with
// it, must not stay in the gesture.
TEST(GUIWidgets, AnEditOfAKnobLikeWidgetEndsItsGestureWhenTheFocusLeavesOrTheWidgetGoes)
{
	EXPECT_TRUE(InstallTestFonts());
	Pellix::DataModel::Objects::CCaptureParam param;
	const STestImage image = MakeTestImage(20, 40);
	// A vertical course of 20 × 21 with a thumb of one row, in the middle at 0.5.
	TCourseImages<4> course;

	struct SWidget
	{
		const char* name;
		std::function<CLightWidget*()> make;
	} const widgets[] = {
	    {"knob",
	     [&]
	     {
		     auto* knob = new Widgets::CGUIImageParamKnob(param);
		     knob->GetControl().SetStepsCount(-1);
		     for (int look = 0; look < 5; ++look)
			     knob->GetGraphics()->SetImage(look, image.Image(), nullptr);
		     knob->GetGraphics()->FitSizeToImages();
		     return knob;
	     }},
	    {"parameter text control",
	     [&]
	     {
		     auto* control = new Widgets::CGUIParamTextControl(param, true);
		     control->GetGraphics()->GetDrawer().SetAutoWidthAndHeight(false);
		     control->GetGraphics()->SetSize(C2DPoint(20, 20));
		     return control;
	     }},
	    // Pressed on its thumb, at the middle of the course.
	    {"slider",
	     [&]
	     {
		     auto* slider = new Widgets::CSkinLinearParamSlider(param);
		     course.SetUp(*slider->GetGraphics(), C2DPoint(20, 21), C2DPoint(20, 1));
		     slider->SetPixelRange(60);
		     return slider;
	     }},
	};
	struct SCase
	{
		const char* name;
		std::function<void(CWidgetTree&)> edit;
		EEnd end;
		std::string log;
	};
	// A key steps a continuous parameter by one pixel of drag.
	const std::string up = "S, V" + FloatText(0.5f + 1.0f / 60.0f) + ", E";
	const std::string down = "S, V" + FloatText(0.5f - 1.0f / 60.0f) + ", E";
	const SCase cases[] = {
	    {"key held, focus moved", [](CWidgetTree& tree) { tree.KeyDown(Pellix::GUI::kKeyUp); }, kFocusLost,
	     up},
	    {"key held, window left", [](CWidgetTree& tree) { tree.KeyDown(Pellix::GUI::kKeyDown); },
	     kHostFocusLost, down},
	    {"key held, widget gone", [](CWidgetTree& tree) { tree.KeyDown(Pellix::GUI::kKeyUp); },
	     kWidgetDestroyed, up},
	    {"drag, widget gone",
	     [](CWidgetTree& tree)
	     {
		     tree.Press(30, 40);
		     tree.Drag(30, 25);
	     },
	     kWidgetDestroyed, "S, V0.75, E"},
	    {"drag, tree gone",
	     [](CWidgetTree& tree)
	     {
		     tree.Press(30, 40);
		     tree.Drag(30, 55);
	     },
	     kTreeDestroyed, "S, V0.25, E"},
	    {"right press, widget gone", [](CWidgetTree& tree) { tree.RightPress(30, 40); }, kWidgetDestroyed,
	     "S, V0, E"},
	};
	for (const SWidget& w : widgets)
		for (const SCase& c : cases)
		{
			SCOPED_TRACE(std::string(w.name) + ", " + c.name);
			DescribeParam(param, Pellix::DataModel::Objects::kParamTypeReal, 0.0f, 1.0f, 0.5f);
			CWidgetTree tree;
			CLightWidget& widget = tree.Add(w.make(), 20, 30);
			tree.Focus(&widget);
			CParamGestureLog gestures(param);
			c.edit(tree);
			EndEdit(tree, widget, c.end);
			EXPECT_EQ(gestures.TakeLog(), c.log);
			if (c.end == kFocusLost || c.end == kHostFocusLost)
			{
				// Nothing left for the key-up that comes later.
				tree.KeyUp(Pellix::GUI::kKeyUp);
				EXPECT_EQ(gestures.TakeLog(), "");
			}
		}
}

// A key held while the focus leaves gets its key-up elsewhere, and a widget taken down in the middle
// of an edit (a skin reloaded) gets no release at all: the parameters, and the host's automation with
// them, must not stay in their gestures. The same for the joystick, whose input is the pad's.
TEST(GUIWidgets, AnEditOfAnXYZWidgetEndsTheGesturesOfItsAxesWhenTheFocusLeavesOrTheWidgetGoes)
{
	CCaptureParam x;
	CCaptureParam y;
	CCaptureParam z;
	const STestImage thumb = MakeTestImage(20, 20);
	// Both at (20, 30); (50, 60) is on the pad and on the joystick's thumb.
	struct SWidget
	{
		const char* name;
		std::function<CLightWidget*()> make;
	} const widgets[] = {
	    {"pad",
	     [&]
	     {
		     auto* pad = new Widgets::CParamScratchPad(x, y, z);
		     pad->SetSize(C2DPoint(100, 50));
		     return pad;
	     }},
	    {"joystick",
	     [&]
	     {
		     auto* joystick = new Widgets::CGUIImageParamJoystick(x, y, z);
		     for (int look = 0; look < 5; ++look)
			     joystick->GetGraphics()->SetImage(look, thumb.Image(), nullptr);
		     joystick->SetSize(C2DPoint(60, 60));
		     return joystick;
	     }},
	};
	struct SCase
	{
		const char* name;
		std::function<void(CWidgetTree&)> edit;
		EEnd end;
		bool x, y, z; // the parameters the edit moves
	};
	const SCase cases[] = {
	    {"key held, focus moved", [](CWidgetTree& tree) { tree.KeyDown(Pellix::GUI::kKeyUp); }, kFocusLost,
	     false, true, false},
	    {"keys held, window left",
	     [](CWidgetTree& tree)
	     {
		     tree.KeyDown(Pellix::GUI::kKeyLeft);
		     tree.KeyDown(Pellix::GUI::kKeyCharacter, '+');
	     },
	     kHostFocusLost, true, false, true},
	    {"key held, widget gone", [](CWidgetTree& tree) { tree.KeyDown(Pellix::GUI::kKeyPageDown); },
	     kWidgetDestroyed, false, true, false},
	    {"drag, widget gone",
	     [](CWidgetTree& tree)
	     {
		     tree.Press(50, 60);
		     tree.Drag(55, 50);
	     },
	     kWidgetDestroyed, true, true, false},
	    {"drag, tree gone",
	     [](CWidgetTree& tree)
	     {
		     tree.Press(50, 60);
		     tree.Drag(45, 70);
	     },
	     kTreeDestroyed, true, true, false},
	    {"right press, widget gone", [](CWidgetTree& tree) { tree.RightPress(50, 60); }, kWidgetDestroyed,
	     true, true, true},
	};
	for (const SWidget& w : widgets)
		for (const SCase& c : cases)
		{
			SCOPED_TRACE(std::string(w.name) + ", " + c.name);
			for (CCaptureParam* param : {&x, &y, &z})
				DescribeParam(*param, Pellix::DataModel::Objects::kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.25f);
			CWidgetTree tree;
			CLightWidget& widget = tree.Add(w.make(), 20, 30);
			tree.Focus(&widget);
			CParamGestureLog xLog(x);
			CParamGestureLog yLog(y);
			CParamGestureLog zLog(z);
			c.edit(tree);
			EndEdit(tree, widget, c.end);
			// A gesture with its moves and its end, or nothing at all.
			const ::testing::Matcher<std::string> closed = ::testing::MatchesRegex("S(, V[^,]+)+, E");
			EXPECT_THAT(xLog.TakeLog(), c.x ? closed : ::testing::Eq(""));
			EXPECT_THAT(yLog.TakeLog(), c.y ? closed : ::testing::Eq(""));
			EXPECT_THAT(zLog.TakeLog(), c.z ? closed : ::testing::Eq(""));
			if (c.end == kFocusLost || c.end == kHostFocusLost)
			{
				// Nothing left for the key-up that comes later.
				tree.KeyUp(Pellix::GUI::kKeyUp);
				EXPECT_EQ(xLog.TakeLog() + yLog.TakeLog() + zLog.TakeLog(), "");
			}
		}
}

} // namespace
} // namespace PellixTest
