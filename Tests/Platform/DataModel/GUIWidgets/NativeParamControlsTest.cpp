/*
 * Checks how the native check box and drop-down list map the parameter's 0 to 1 value to their
 * state, and what a user's click writes. CWriteLog records every value-set event, even one that
 * leaves the value unchanged, between the start and end of a gesture. That shows a click on the
 * box writing the present position before the new one. The list spreads its entries evenly over 0
 * to 1 and writes the position of the picked entry.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamCheckBox.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Pellix::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Pellix::DataModel::GUIWidgets::CGUISysParamDropDownList;
using Pellix::DataModel::Objects::CCaptureParam;
using PellixTest::DescribeParam;
using PellixTest::FloatText;
namespace Testing = StandIn::AppKit::Testing;

// Every write to the parameter, also one that leaves the value as it is: "S, V0.5, V1, E".
class CWriteLog
{
public:
	// The three commands capture this, so they stay valid only while the log lives; the destructor
	// removes them from the parameter first.
	explicit CWriteLog(CCaptureParam& param)
	    : m_Param(param), m_Started([this] { Add("S"); }), m_Set([this] { Add("V" + FloatText(m_Param.GetValue())); }),
	      m_Ended([this] { Add("E"); })
	{
		param.GetCaptureStartedEvent().AddListener(&m_Started);
		param.GetValueSetEvent().AddListener(&m_Set);
		param.GetCaptureEndedEvent().AddListener(&m_Ended);
	}
	~CWriteLog()
	{
		m_Param.GetCaptureStartedEvent().RemoveListener(&m_Started);
		m_Param.GetValueSetEvent().RemoveListener(&m_Set);
		m_Param.GetCaptureEndedEvent().RemoveListener(&m_Ended);
	}
	std::string Take()
	{
		std::string log;
		// Swapping empties the log, so each Take returns only what came after the previous one.
		log.swap(m_Log);
		return log;
	}

private:
	void Add(const std::string& entry) { m_Log += (m_Log.empty() ? "" : ", ") + entry; }
	CCaptureParam& m_Param;
	std::string m_Log;
	PellixTest::CFunctionCommand m_Started;
	PellixTest::CFunctionCommand m_Set;
	PellixTest::CFunctionCommand m_Ended;
};

class NativeParamControls : public PellixTest::CNativeControlTest
{
protected:
	NativeParamControls() { DescribeParam(m_Param, 2, 0.0f, 1.0f, 0.5f); }

	int Selected(const Pellix::GUI::IWidget& list)
	{
		return static_cast<int>(msg<NSInteger>(View(list), PellixTest::Sel("indexOfSelectedItem")));
	}
	void Fill(CGUISysParamDropDownList& list, int count)
	{
		ASSERT_TRUE(list.Create(&m_Host));
		for (int i = 0; i < count; ++i)
			list.AddItem(std::to_string(i).c_str());
	}

	CCaptureParam m_Param;
};

TEST_F(NativeParamControls, TheBoxIsCheckedStrictlyAboveOneHalf)
{
	CGUISysParamCheckBox box(m_Param);
	ASSERT_TRUE(box.Create(&m_Host));
	const struct
	{
		float value;
		bool checked;
	} cases[] = {{0.5f, false}, {0.51f, true}, {1.0f, true}, {0.0f, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		m_Param.SetValue(c.value);
		EXPECT_EQ(c.checked, box.IsChecked());
	}
}

TEST_F(NativeParamControls, AClickWritesThePresentPositionThenTheEndInOneGesture)
{
	CGUISysParamCheckBox box(m_Param);
	ASSERT_TRUE(box.Create(&m_Host));
	box.Invalidate();
	CWriteLog log(m_Param);
	UserClick(box);
	// The first write repeats the present 0.5 and the second sets 1, all in one gesture.
	EXPECT_EQ("S, V0.5, V1, E", log.Take());
	EXPECT_TRUE(box.IsChecked());
	// Spaces the clicks apart so the second is not taken as a double click.
	Testing::Clock::Advance(1.0);
	UserClick(box);
	EXPECT_EQ("S, V1, V0, E", log.Take());
	EXPECT_FALSE(box.IsChecked());
}

TEST_F(NativeParamControls, TheListSelectsTheEntryOfThePositionAndPickingWritesItsPosition)
{
	CGUISysParamDropDownList list(m_Param);
	Fill(list, 13);
	list.Invalidate();
	const struct
	{
		float value;
		int selected;
	} positions[] = {{0.0f, 0}, {1.0f, 12}, {0.5f, 6}, {0.04f, 0}, {0.05f, 1}};
	for (const auto& c : positions)
	{
		SCOPED_TRACE(c.value);
		m_Param.SetValue(c.value);
		EXPECT_EQ(c.selected, Selected(list));
	}
	CWriteLog log(m_Param);
	Testing::Menus::ChooseNext({3});
	UserClick(list);
	// Entry 3 of 13 writes 3 / 12 = 0.25.
	EXPECT_EQ("S, V0.25, E", log.Take());
	EXPECT_EQ(3, Selected(list));
}

TEST_F(NativeParamControls, ASingleEntryWritesPositionOneAndAnEmptyListNothing)
{
	m_Param.SetValue(0.0f);
	CGUISysParamDropDownList list(m_Param);
	Fill(list, 1);
	CWriteLog log(m_Param);
	Testing::Menus::ChooseNext({0});
	UserClick(list);
	// A single entry writes position 1, not 0.
	EXPECT_EQ("S, V1, E", log.Take());

	CGUISysParamDropDownList empty(m_Param);
	ASSERT_TRUE(empty.Create(&m_Host));
	empty.GetEventsHandler()->OnSelectionStarted();
	empty.GetEventsHandler()->OnSelectionChanged(0);
	// Driven through the handler because an empty list has nothing to click; the selection of 0
	// writes no value.
	empty.GetEventsHandler()->OnSelectionEnded();
	EXPECT_EQ("S, E", log.Take());
	m_Param.SetValue(0.5f);
	empty.Invalidate();
	// -1 means no entry is selected.
	EXPECT_EQ(-1, Selected(empty));
}

TEST_F(NativeParamControls, AListFilledAfterConstructionShowsNoSelectionUntilInvalidated)
{
	m_Param.SetValue(1.0f);
	CGUISysParamDropDownList list(m_Param);
	Fill(list, 3);
	// Items added after Create do not move the selection until Invalidate.
	EXPECT_NE(2, Selected(list));
	list.Invalidate();
	EXPECT_EQ(2, Selected(list));
}

} // namespace
