/*
 * Types into the native parameter and string edit boxes and hovers over tooltips, checking which
 * values each write sets and what text the field or tooltip shows. Edit makes the box first
 * responder, selects all and injects each key, then Return unless asked not to. The box sets the
 * leading number of the text, clamped to the range, and then shows the parameter's own formatted
 * text. The string box writes each keystroke, and the tooltips read their text when they appear,
 * not when they are created.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTooltip.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "Graphics/TestFonts.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Pellix::DataModel::GUIWidgets::CGUISysParamTooltip;
using Pellix::DataModel::GUIWidgets::CGUISysStringEditBox;
using Pellix::DataModel::GUIWidgets::CGUISysStringTooltip;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::CCaptureString;
using PellixTest::DescribeParam;
namespace Testing = StandIn::AppKit::Testing;

class NativeEditBoxes : public PellixTest::CNativeControlTest
{
protected:
	NativeEditBoxes() : m_Log(m_Param)
	{
		PellixTest::InstallTestFonts();
		m_Param.GetParamInfo().SetUnit("dB");
		// Range -15 to 15 with 12.5, which the box shows as "12.50 dB".
		DescribeParam(m_Param, 2, -15.0f, 15.0f, 12.5f);
		m_Log.TakeLog();
	}

	template <class TBox> void Place(TBox& box)
	{
		box.SetPosition(C2DPoint(10, 10));
		ASSERT_TRUE(box.Create(&m_Host));
	}
	static std::string Shown(const Pellix::GUI::IWidget& box)
	{
		id text = msg<id>(View(box), PellixTest::Sel("stringValue"));
		// Reports "<nil>" when the field's stringValue is not a string.
		return CFAsString(text) != nullptr ? CFStringGetUTF8(CFAsString(text)) : "<nil>";
	}
	// Focuses the box with all its text selected, types the text and, when asked, presses Return.
	void Edit(Pellix::GUI::Widgets::CTextEditBoxBase& box, const char* text, bool commit = true)
	{
		msg<BOOL>(m_Window, PellixTest::Sel("makeFirstResponder:"), View(box));
		// Selecting first makes each edit replace the whole text, so each case starts from an
		// empty field.
		box.SelectAll();
		for (const char* c = text; *c != '\0'; ++c)
		{
			const char key[2] = {*c, '\0'};
			Testing::InjectKey(key, key, 0, true);
			Testing::InjectKey(key, key, 0, false);
		}
		if (commit)
		{
			Testing::InjectKey("\r", "\r", 0, true);
			Testing::InjectKey("\r", "\r", 0, false);
		}
	}

	CCaptureParam m_Param;
	PellixTest::CParamGestureLog m_Log;
};

TEST_F(NativeEditBoxes, TypedTextSetsItsLeadingNumberAndTheBoxShowsTheParametersText)
{
	CGUISysParamTextEditBox box(m_Param);
	Place(box);
	EXPECT_EQ("12.50 dB", Shown(box));
	const struct
	{
		const char* typed;
		const char* log;
		const char* shown;
	} cases[] = {
	    {"13 dB", "S, V13, E", "13.00 dB"},
	    {"12abc", "S, V12, E", "12.00 dB"},
	    {"abc", "S, E", "12.00 dB"},
	    {"nan", "S, E", "12.00 dB"},
	    {"99", "S, V15, E", "15.00 dB"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.typed);
		Edit(box, c.typed);
		EXPECT_EQ(c.log, m_Log.TakeLog());
		EXPECT_EQ(c.shown, Shown(box));
	}
}

TEST_F(NativeEditBoxes, AnEnumeratedParameterTakesNumbersOnly)
{
	Pellix::DataModel::Objects::CParamInfo& info = m_Param.GetParamInfo();
	info.SetUnit("");
	DescribeParam(m_Param, 0, 0.0f, 1.0f, 0.0f);
	info.SetValueToText(new Pellix::DataModel::Objects::CEnumToText("Off;On", 0), true);
	CGUISysParamTextEditBox box(m_Param);
	Place(box);
	// The default template puts the (empty) unit after a space.
	ASSERT_EQ("Off ", Shown(box));
	m_Log.TakeLog();
	// A step's name is not taken: "On" sets nothing and the field keeps "Off ".
	Edit(box, "On");
	EXPECT_EQ("S, E", m_Log.TakeLog());
	EXPECT_EQ("Off ", Shown(box));
	// The number 1 selects the second entry, "On".
	Edit(box, "1");
	EXPECT_EQ("S, V1, E", m_Log.TakeLog());
	EXPECT_EQ("On ", Shown(box));
}

TEST_F(NativeEditBoxes, ChangeOnTypeSetsEachLeadingNumberInOneGesture)
{
	CGUISysParamTextEditBox box(m_Param);
	box.SetChangeOnType(true);
	Place(box);
	Edit(box, "3x5", false);
	// "3" sets 3 and the field shows "3.0 dB" at once; the next keys type after it.
	EXPECT_EQ("S, V3", m_Log.TakeLog());
	Testing::InjectKey("\r", "\r", 0, true);
	// Only a key down is injected, and it is enough to end the gesture.
	EXPECT_EQ("E", m_Log.TakeLog());
}

TEST_F(NativeEditBoxes, AStringBoxWritesEveryKeystrokeAndLeavesTheFieldAlone)
{
	CCaptureString string;
	CGUISysStringEditBox box(string);
	Place(box);
	std::vector<std::string> writes;
	PellixTest::CFunctionCommand started([&] { writes.push_back("S"); });
	PellixTest::CFunctionCommand changed([&] { writes.push_back(string.GetValue()); });
	PellixTest::CFunctionCommand ended([&] { writes.push_back("E"); });
	string.GetCaptureStartedEvent().AddListener(&started);
	string.GetValueChangedEvent().AddListener(&changed);
	string.GetCaptureEndedEvent().AddListener(&ended);
	TakeLog();
	Edit(box, "ab");
	// One gesture with a write per keystroke, and the field keeps the typed text rather than being
	// rewritten.
	EXPECT_EQ((std::vector<std::string>{"S", "a", "ab", "E"}), writes);
	EXPECT_EQ("ab", Shown(box));
	string.GetCaptureStartedEvent().RemoveListener(&started);
	string.GetValueChangedEvent().RemoveListener(&changed);
	string.GetCaptureEndedEvent().RemoveListener(&ended);
}

TEST_F(NativeEditBoxes, TooltipsShowTheTextAtTheMomentTheyShow)
{
	CCaptureString string;
	string.SetValue("first");
	PellixTest::CTestWidget widget;
	widget.SetPosition(C2DPoint(10, 10));
	widget.SetSize(C2DPoint(60, 30));
	ASSERT_TRUE(widget.Create(&m_Host));
	CGUISysParamTooltip paramTip(m_Param, false);
	CGUISysStringTooltip stringTip(string, true);
	const struct
	{
		Pellix::GUI::Widgets::CTooltipBase* tip;
		std::function<void()> change;
		const char* shown;
	} cases[] = {
	    {&paramTip, [&] { m_Param.SetValue(-3.0f); }, "-3.00 dB"},
	    {&stringTip, [&] { string.SetValue("second"); }, "second"},
	};
	// Tooltips shown before this test are counted so only new ones are compared.
	size_t seen = Testing::Tooltips::Shown().size();
	for (const auto& c : cases)
	{
		ASSERT_TRUE(c.tip->Create(&widget));
		// The value changes after the tooltip is created, so the text must be read when it shows.
		c.change();
		Testing::InjectMouse(m_Window, NSMouseMoved, PellixTest::InWindow(widget, C2DPoint(5, 5)));
		Testing::Clock::Advance(1.0);
		const std::vector<std::string> shown = Testing::Tooltips::Shown();
		ASSERT_EQ(seen + 1, shown.size());
		EXPECT_EQ(c.shown, shown.back());
		seen = shown.size();
		c.tip->RemoveTooltip();
		// Moves the pointer off the widget and waits, so the next case's hover starts a fresh
		// tooltip; the count is then taken again so anything shown meanwhile is not counted.
		Testing::InjectMouse(m_Window, NSMouseMoved, PellixTest::InWindow(m_Host, C2DPoint(290, 190)));
		Testing::Clock::Advance(1.0);
		seen = Testing::Tooltips::Shown().size();
	}
}

} // namespace
