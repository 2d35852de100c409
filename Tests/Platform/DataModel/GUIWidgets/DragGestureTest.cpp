// The edit gesture of a knob-like widget's drag over the windowing stand-in, with Shift pressed and let go
// in its middle as the platform reports it: flags-changed events, which reach the focused widget as key
// events of their own besides the modifier bits of the mouse events.

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Graphics/TestFonts.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamKnob;
using Pellix::DataModel::GUIWidgets::CGUIParamTextControl;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::GUI::CLightWidget;
namespace Testing = StandIn::AppKit::Testing;

class DragGesture : public PellixTest::CNativeControlTest
{
protected:
	DragGesture() { PellixTest::DescribeParam(m_Param, 2, 0.0f, 1.0f, 0.5f); }

	const bool m_Fonts = PellixTest::InstallTestFonts();
	// A two-frame strip for the knob's five looks: without an image a knob is never hit.
	PellixTest::STestImage m_Strip = PellixTest::MakeTestImage(20, 40);
	CCaptureParam m_Param;
};

// The host sees one gesture from the press to the release, so its undo point and automation take the
// drag's last value; the Shift key-up ends no gesture the keys did not start.
TEST_F(DragGesture, ShiftLetGoInTheMiddleOfADragLeavesTheDragOneGesture)
{
	struct SCase
	{
		const char* name;
		std::function<CLightWidget*()> make;
	};
	const SCase cases[] = {
	    {"knob",
	     [this]
	     {
		     CGUIImageParamKnob* knob = new CGUIImageParamKnob(m_Param);
		     for (int look = 0; look < 5; ++look)
			     knob->GetGraphics()->SetImage(look, m_Strip.Image(), nullptr);
		     knob->GetGraphics()->FitSizeToImages();
		     knob->GetControl().SetStepsCount(-1);
		     return knob;
	     }},
	    {"parameter text control",
	     [this]
	     {
		     CGUIParamTextControl* text = new CGUIParamTextControl(m_Param, true);
		     text->GetGraphics()->GetDrawer().SetAutoWidthAndHeight(false);
		     text->GetGraphics()->SetSize(C2DPoint(20, 20));
		     return text;
	     }},
	};
	// Six pixels of the default 60 for the whole range move 0.1, and 0.01 in fine mode.
	const float first = 0.5f + 6.0f / 60.0f;
	const float fine = first + 6.0f * 0.1f / 60.0f;
	const std::string expected = "S, V" + PellixTest::FloatText(first) + ", V" + PellixTest::FloatText(fine) +
	                             ", V" + PellixTest::FloatText(fine + 6.0f / 60.0f) + ", V" +
	                             PellixTest::FloatText(fine + 12.0f / 60.0f) + ", E";
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Param.SetValue(0.5f);
		std::unique_ptr<CLightWidget> widget(c.make());
		Pellix::GUI::CLightWidgetAdapter host(widget.get(), false);
		host.SetPosition(C2DPoint(20, 30));
		ASSERT_TRUE(host.Create(&m_Host));
		PellixTest::CParamGestureLog gestures(m_Param);
		// Up by the pixels from the middle of the widget.
		const auto up = [&host](int pixels) { return PellixTest::InWindow(host, C2DPoint(10, 10 - pixels)); };

		// Long enough after the last press for a click of its own.
		Testing::Clock::Advance(1.0);
		Testing::InjectMouse(m_Window, NSLeftMouseDown, up(0));
		Testing::InjectMouse(m_Window, NSLeftMouseDragged, up(6));
		Testing::InjectFlags(NSShiftKeyMask);
		Testing::InjectMouse(m_Window, NSLeftMouseDragged, up(12), NSShiftKeyMask);
		Testing::InjectFlags(0);
		Testing::InjectMouse(m_Window, NSLeftMouseDragged, up(18));
		Testing::InjectMouse(m_Window, NSLeftMouseDragged, up(24));
		Testing::InjectMouse(m_Window, NSLeftMouseUp, up(24));
		Testing::RunUntilIdle();
		EXPECT_EQ(gestures.TakeLog(), expected);

		// A key step during the drag joins the drag's gesture: its key-up ends nothing either.
		m_Param.SetValue(0.5f);
		gestures.TakeLog();
		Testing::Clock::Advance(1.0);
		Testing::InjectMouse(m_Window, NSLeftMouseDown, up(0));
		Testing::InjectKey("+", "+", 0, true);
		Testing::InjectKey("+", "+", 0, false);
		Testing::InjectMouse(m_Window, NSLeftMouseDragged, up(6));
		Testing::InjectMouse(m_Window, NSLeftMouseUp, up(6));
		Testing::RunUntilIdle();
		EXPECT_EQ(gestures.TakeLog(), "S, V" + PellixTest::FloatText(0.5f + 1.0f / 60.0f) + ", V" +
		                                  PellixTest::FloatText(first) + ", E");
	}
}

} // namespace
