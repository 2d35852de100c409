/*
 * Checks where the knob and the scratch pad open the platform's fine-edit panel and that opening
 * starts a gesture on the right parameter. OpenedAt hosts a widget, records the key window and
 * runs the input. It treats a changed key window as the opened panel and reads that window's
 * screen position, comparing it with a point the input works out from the widget. All three
 * parameters share range 0 to 10 and value 5; the scratch pad takes all three while only Z is
 * edited in the panel.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Graphics/TestFonts.h"
#include "Support/GUIEvents.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamKnob;
using Pellix::DataModel::GUIWidgets::CParamScratchPad;
using Pellix::DataModel::Objects::CCaptureParam;

// The knob-like widgets open the platform's fine-edit panel through the maker it installs. Each widget
// is the root of a host at (20, 30) of the test window's parent widget.
class FineEditOpening : public PellixTest::CNativeControlTest
{
protected:
	FineEditOpening()
	{
		for (CCaptureParam* param : {&m_X, &m_Y, &m_Z})
			PellixTest::DescribeParam(*param, 2, 0.0f, 10.0f, 5.0f);
	}

	// Hosts the widget, runs the input and answers where the key window that opened stands, with the
	// gesture log of the parameter; "(none)" when no panel opened.
	std::string OpenedAt(Pellix::GUI::CLightWidget& widget, CCaptureParam& param,
	                     const std::function<void()>& input, C2DPoint& position)
	{
		Pellix::GUI::CLightWidgetAdapter host(&widget, false);
		host.SetPosition(C2DPoint(20, 30));
		EXPECT_TRUE(host.Create(&m_Host));
		PellixTest::CParamGestureLog log(param);
		// An unchanged key window after the input is read as "no panel opened".
		id before = msg<id>(NSApp, PellixTest::Sel("keyWindow"));
		input();
		id key = msg<id>(NSApp, PellixTest::Sel("keyWindow"));
		if (key == before)
			return "(none)";
		Pellix::GUI::IWindow* window = Pellix::GUI::OSXGUIUtils::GetWindowObject(key);
		// (-1, -1) marks a key window with no window object behind it, which differs from every
		// expected point.
		position = window != nullptr ? window->GetPosition() : C2DPoint(-1, -1);
		// The log is read while the panel is still open, so a started gesture shows as "S" with no
		// end.
		return log.GetLog();
	}

	const bool m_Fonts = PellixTest::InstallTestFonts();
	CCaptureParam m_X, m_Y, m_Z;
};

TEST_F(FineEditOpening, TheKnobOpensAtThePointerOnADoubleClickAndAtItsCornerOnE)
{
	struct SCase
	{
		const char* name;
		std::function<C2DPoint(CGUIImageParamKnob&)> input;
	} cases[] = {
	    {"double click", [](CGUIImageParamKnob& knob) {
		     knob.GetCustomMouseTarget()->OnLeftDoubleClick(PellixTest::CTestMouseEvent(7, 9));
		     // The click point (7, 9) in knob coordinates, converted the same way, is where the
		     // panel should appear.
		     C2DPoint pointer(7, 9);
		     knob.ConvertToScreen(pointer);
		     return pointer;
	     }},
	    {"e", [](CGUIImageParamKnob& knob) {
		     knob.GetCustomKeyboardTarget()->OnKeyDown(PellixTest::CTestKeyEvent(Pellix::GUI::kKeyCharacter, 'e'));
		     return knob.GetScreenPosition();
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUIImageParamKnob knob(m_Z);
		// Sets the knob's size before hosting, which OpenedAt leaves to the widget.
		knob.GetGraphics()->SetSize(C2DPoint(40, 40));
		// Starts at (-2, -2) so a case whose input never sets it cannot match the (-1, -1) of a
		// missing window object.
		C2DPoint expected(-2, -2);
		C2DPoint at;
		EXPECT_EQ("S", OpenedAt(knob, m_Z, [&] { expected = c.input(knob); }, at));
		EXPECT_EQ(expected, at);
	}
}

TEST_F(FineEditOpening, TheScratchPadOpensForZAtItsCentreAndWithoutZNothing)
{
	const PellixTest::CTestKeyEvent e(Pellix::GUI::kKeyCharacter, 'e');
	C2DPoint at;
	C2DPoint centre(-2, -2);
	{
		CParamScratchPad pad(m_X, m_Y, m_Z);
		pad.GetGraphics()->SetSize(C2DPoint(40, 30));
		pad.SetZEnabled(true);
		EXPECT_EQ("S", OpenedAt(pad, m_Z, [&] {
			          pad.GetCustomKeyboardTarget()->OnKeyDown(e);
			          centre = pad.GetScreenPosition();
			          // Half the 40 by 30 size: the centre lies 20 right and 15 down from the
			          // pad's screen corner.
			          centre.x += 20;
			          centre.y += 15;
		          }, at));
		EXPECT_EQ(centre, at);
	}
	CParamScratchPad flat(m_X, m_Y, m_Z);
	flat.GetGraphics()->SetSize(C2DPoint(40, 30));
	flat.SetZEnabled(false);
	EXPECT_EQ("(none)", OpenedAt(flat, m_Z, [&] {
		          flat.GetCustomKeyboardTarget()->OnKeyDown(e);
		          // With Z off, neither the "e" key nor a double click opens a panel, so the key
		          // window stays as it was.
		          flat.GetCustomMouseTarget()->OnLeftDoubleClick(PellixTest::CTestMouseEvent(3, 3));
	          }, at));
}

} // namespace
