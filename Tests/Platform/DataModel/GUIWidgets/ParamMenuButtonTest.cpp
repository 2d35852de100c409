#include "Platform/Pellix/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Platform/Pellix/GUI/CPopupMenu.h"
#include "StandIn/AppKit/Testing.h"
#include "Graphics/TestFonts.h"
#include "Support/GUIEvents.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamDropDownList;
using Pellix::DataModel::GUIWidgets::CGUIInvisibleParamDropDownList;
using Pellix::DataModel::Objects::CCaptureParam;
using PellixTest::DescribeParam;
namespace Menus = StandIn::AppKit::Testing::Menus;
using Lines = std::vector<std::string>;

// An invisible menu button of 40 × 20 hosted at (20, 30) of the test window's parent widget.
class ParamMenuButton : public PellixTest::CNativeControlTest
{
protected:
	ParamMenuButton() : m_Button(m_Param), m_Adapter(&m_Button, false), m_Log(m_Param)
	{
		m_Button.GetGraphics()->SetSize(C2DPoint(40, 20));
		m_Adapter.SetPosition(C2DPoint(20, 30));
		EXPECT_TRUE(m_Adapter.Create(&m_Host));
	}

	// Three steps named by their texts, at the value.
	void ThreeNamedSteps(float value)
	{
		m_Param.GetParamInfo().SetValueToText(new Pellix::DataModel::Objects::CEnumToText("Low;Mid;High", 0), true);
		DescribeParam(m_Param, 1, 0.0f, 2.0f, value, 2.0f);
		// The parameter changed its type after the control took its count of steps.
		Control().ResetStepsCount();
		// "{text_value}" shows each step by its name, so the entries read "Low", "Mid" and "High".
		m_Button.GetMenuAction().GetEntryText().GetValueToText().SetTemplate("{text_value}");
		m_Log.TakeLog();
	}
	void Click()
	{
		UserClick(m_Adapter);
		// Apart, so that the next click is no double click.
		StandIn::AppKit::Testing::Clock::Advance(1.0);
	}
	// The titles of the last menu, "*" before the checked one; empty when none opened since the last call.
	Lines LastMenu()
	{
		const std::vector<Menus::SRecord> log = Menus::Log();
		Lines titles;
		// An empty result means no menu opened since the previous call.
		if (log.size() > m_MenusSeen)
			for (const auto& item : log.back().m_Items)
				titles.push_back((item.m_Checked ? "*" : "") + item.m_Title);
		m_MenusSeen = log.size();
		return titles;
	}
	Pellix::DataModel::Controls::CParamControl& Control() { return m_Button.GetMenuAction().GetControl(); }

	const bool m_Fonts = PellixTest::InstallTestFonts();
	CCaptureParam m_Param;
	CGUIInvisibleParamDropDownList m_Button;
	Pellix::GUI::CLightWidgetAdapter m_Adapter;
	PellixTest::CParamGestureLog m_Log;
	// Starts from the menus already logged, so menus from earlier tests are never read as this
	// one's.
	size_t m_MenusSeen = Menus::Log().size();
};

TEST_F(ParamMenuButton, EntriesAreTheStepsTextsWithTheCurrentOneCheckedAndAChoiceSetsItsPosition)
{
	struct SCase
	{
		const char* name;
		bool reverse;
		std::vector<int> choice;
		Lines menu;
		const char* log;
	} cases[] = {
	    {"chosen", false, {1}, {"*Low", "Mid", "High"}, "S, V1, E"},
	    {"reversed", true, {2}, {"*High", "Mid", "Low"}, "S, V0, E"},
	    {"dismissed", false, {}, {"*Low", "Mid", "High"}, "S, E"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		ThreeNamedSteps(c.reverse ? 2.0f : 0.0f);
		Control().SetReverse(c.reverse);
		if (c.choice.empty())
			Menus::DismissNext();
		else
			Menus::ChooseNext(c.choice);
		Click();
		EXPECT_EQ(c.menu, LastMenu());
		EXPECT_EQ(c.log, m_Log.TakeLog());
	}
}

TEST_F(ParamMenuButton, PositionsCountSpreadsTheEntriesOverTheRangeInTheValueFormat)
{
	DescribeParam(m_Param, 2, 0.0f, 100.0f, 50.0f);
	Control().SetStepsCount(5);
	m_Button.GetMenuAction().GetEntryText().GetValueToText().SetTemplate("{value}");
	m_Button.GetMenuAction().GetEntryText().GetValueToText().SetFormat("%.0f");
	m_Log.TakeLog();
	Menus::ChooseNext({3});
	Click();
	// Five steps over 0 to 100 are 25 apart; entry 3 writes 75.
	EXPECT_EQ((Lines{"0", "25", "*50", "75", "100"}), LastMenu());
	EXPECT_EQ("S, V75, E", m_Log.TakeLog());
}

TEST_F(ParamMenuButton, OneStepChoosesItsOnlyEntryAtPositionZero)
{
	DescribeParam(m_Param, 2, 0.0f, 100.0f, 50.0f);
	Control().SetStepsCount(1);
	m_Log.TakeLog();
	Menus::ChooseNext({0});
	Click();
	// With one step the only entry is position 0, which writes the minimum 0.
	EXPECT_EQ(1u, LastMenu().size());
	EXPECT_EQ("S, V0, E", m_Log.TakeLog());
}

TEST_F(ParamMenuButton, NoStepsTooManyStepsOrNoHostShowNoMenuAndStartNoGesture)
{
	DescribeParam(m_Param, 2, 0.0f, 100.0f, 50.0f);
	m_Log.TakeLog();
	Click();
	// A parameter given no steps count shows no menu.
	EXPECT_EQ(Lines{}, LastMenu()) << "continuous";
	Control().SetStepsCount(INT_MAX);
	Click();
	// A count this large also shows no menu, and neither click starts a gesture.
	EXPECT_EQ(Lines{}, LastMenu()) << "2147483647 steps";
	EXPECT_EQ("", m_Log.TakeLog());

	CCaptureParam other;
	DescribeParam(other, 1, 0.0f, 2.0f, 0.0f);
	CGUIImageParamDropDownList unhosted(other);
	PellixTest::CParamGestureLog otherLog(other);
	// A button that was never hosted shows no menu and starts no gesture.
	unhosted.GetMenuAction().Execute();
	EXPECT_EQ(Lines{}, LastMenu());
	EXPECT_EQ("", otherLog.TakeLog());
}

TEST_F(ParamMenuButton, ARightClickOrDResetsAndReturnOpensLikeAClick)
{
	ThreeNamedSteps(0.0f);
	PellixTest::CTestMouseEvent at(5, 5);
	m_Button.GetCustomMouseTarget()->OnRightClick(at);
	// A right click writes 2 inside its own gesture.
	EXPECT_EQ("S, V2, E", m_Log.TakeLog());
	// Goes back to 0 and clears the log so the "d" key has a change to make.
	m_Param.SetValue(0.0f);
	m_Log.TakeLog();
	const PellixTest::CTestKeyEvent d(Pellix::GUI::kKeyCharacter, 'd');
	EXPECT_TRUE(m_Button.GetCustomKeyboardTarget()->AcceptsKey(d));
	m_Button.GetCustomKeyboardTarget()->OnKeyDown(d);
	// "d" writes the same 2 with no gesture around it.
	EXPECT_EQ("V2", m_Log.TakeLog());

	const PellixTest::CTestKeyEvent ret(Pellix::GUI::kKeyReturn);
	EXPECT_TRUE(m_Button.GetCustomKeyboardTarget()->AcceptsKey(ret));
	Menus::ChooseNext({0});
	m_Button.GetCustomKeyboardTarget()->OnKeyDown(ret);
	m_Button.GetCustomKeyboardTarget()->OnKeyUp(ret);
	// The value 2 from "d" is checked; choosing entry 0 writes 0.
	EXPECT_EQ((Lines{"Low", "Mid", "*High"}), LastMenu());
	EXPECT_EQ("S, V0, E", m_Log.TakeLog());
}

TEST_F(ParamMenuButton, TheMenuOpensAtTheTopRightCornerConvertedThroughTheHost)
{
	ThreeNamedSteps(0.0f);
	Menus::DismissNext();
	Click();
	// The same point handed to a menu directly: the button is the root of its host, 40 wide.
	C2DPoint corner(40, 0);
	Pellix::GUI::ConvertWidgetPointToScreen(m_Adapter, corner);
	Pellix::GUI::CPopupMenu reference;
	reference.AddItem("x");
	Menus::DismissNext();
	reference.Popup(&m_Adapter, corner);
	const std::vector<Menus::SRecord> log = Menus::Log();
	ASSERT_GE(log.size(), 2u);
	// The button's menu is the record before the reference's, which is the last one logged.
	const Menus::SRecord& button = log[log.size() - 2];
	EXPECT_EQ(log.back().m_View, button.m_View);
	EXPECT_EQ(log.back().m_Frame.origin.x, button.m_Frame.origin.x);
	EXPECT_EQ(log.back().m_Frame.origin.y, button.m_Frame.origin.y);
}

} // namespace
