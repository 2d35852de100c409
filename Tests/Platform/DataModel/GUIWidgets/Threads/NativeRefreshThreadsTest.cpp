/*
 * Tests that parameter and string controls changed from a worker thread are updated on the GUI
 * thread only. A check box, a drop-down list, a parameter text box and a string edit box are made
 * over one capture parameter and one capture string. Values set on a worker leave the native
 * controls as they were until the test drains the run loop with RunUntilIdle. After that, each
 * control shows the last value. The second test keeps draining while the worker is still changing
 * values, and checks that the final values show once the worker has joined.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{

using Pellix::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Pellix::DataModel::GUIWidgets::CGUISysParamDropDownList;
using Pellix::DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Pellix::DataModel::GUIWidgets::CGUISysStringEditBox;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::CCaptureString;
namespace Testing = StandIn::AppKit::Testing;

class NativeRefreshThreads : public PellixTest::CNativeControlTest
{
protected:
	NativeRefreshThreads() { PellixTest::DescribeParam(m_Param, 2, 0.0f, 1.0f, 0.0f); }

	// Runs the change on a worker thread and waits for it; the windowing stand-in aborts on any call
	// made there.
	static void OnWorker(const std::function<void()>& change)
	{
		// The join means every change is made before the test reads the controls. No windowing
		// call happens on the worker.
		std::thread worker(change);
		worker.join();
	}
	static std::string Shown(const Pellix::GUI::IWidget& box)
	{
		// "<nil>" stands for a control whose stringValue gives no string.
		id text = msg<id>(View(box), PellixTest::Sel("stringValue"));
		return CFAsString(text) != nullptr ? CFStringGetUTF8(CFAsString(text)) : "<nil>";
	}
	int Selected(const Pellix::GUI::IWidget& list)
	{
		return static_cast<int>(msg<NSInteger>(View(list), PellixTest::Sel("indexOfSelectedItem")));
	}

	// The four controls over the parameter and a string.
	struct SControls
	{
		// Each control is bound to its model here but has no native view until Create.
		SControls(CCaptureParam& param, CCaptureString& string)
		    : box(param), list(param), paramBox(param), stringBox(string)
		{
		}
		CGUISysParamCheckBox box;
		CGUISysParamDropDownList list;
		CGUISysParamTextEditBox paramBox;
		CGUISysStringEditBox stringBox;
	};
	// Made in the host, the list with three entries.
	void Create(SControls& controls)
	{
		// An ASSERT inside this void helper returns only from the helper, which is why callers
		// wrap Create in ASSERT_NO_FATAL_FAILURE.
		for (Pellix::GUI::CWidget* widget : std::initializer_list<Pellix::GUI::CWidget*>{
		         &controls.box, &controls.list, &controls.paramBox, &controls.stringBox})
			ASSERT_TRUE(widget->Create(&m_Host));
		// Items are added after creation, because a list that does not exist yet keeps no items.
		for (const char* item : {"a", "b", "c"})
			controls.list.AddItem(item);
	}

	CCaptureParam m_Param;
};

TEST_F(NativeRefreshThreads, ChangesFromAWorkerReachTheNativeControlsWhenTheGUIThreadRuns)
{
	CCaptureString string;
	string.SetValue("old");
	SControls controls(m_Param, string);
	ASSERT_NO_FATAL_FAILURE(Create(controls));
	CGUISysParamCheckBox& box = controls.box;
	CGUISysParamDropDownList& list = controls.list;
	CGUISysParamTextEditBox& paramBox = controls.paramBox;
	CGUISysStringEditBox& stringBox = controls.stringBox;
	// The explicit refresh puts the list on the parameter's current value before the worker runs.
	list.Invalidate();
	ASSERT_EQ(0, Selected(list));

	OnWorker([&] {
		// Two changes in a row: only the last one, 1.0, is expected to show.
		m_Param.SetValue(0.8f);
		m_Param.SetValue(1.0f);
		string.SetValue("new");
	});
	// Right after the join, no native control has changed yet.
	EXPECT_FALSE(box.IsChecked());
	EXPECT_EQ(0, Selected(list));
	// Only the first three characters are compared, so the number of decimals shown does not
	// matter.
	EXPECT_EQ("0.0", Shown(paramBox).substr(0, 3));
	EXPECT_EQ("old", Shown(stringBox));

	// Drains the GUI thread, which runs the refreshes queued by the worker's changes.
	Testing::RunUntilIdle();
	EXPECT_TRUE(box.IsChecked());
	EXPECT_EQ(2, Selected(list));
	EXPECT_EQ("1.0", Shown(paramBox).substr(0, 3));
	EXPECT_EQ("new", Shown(stringBox));
}

TEST_F(NativeRefreshThreads, AWorkerChangingValuesWhileTheGUIThreadRefreshesLeavesItsLastValueShown)
{
	CCaptureString string;
	SControls controls(m_Param, string);
	ASSERT_NO_FATAL_FAILURE(Create(controls));

	// The refreshes run while the worker goes on changing what they show.
	std::atomic<bool> done{false};
	std::thread worker(
	    [&]
	    {
		    for (int i = 0; i < 2000; ++i)
		    {
			    // i % 5 / 4 cycles through 0, 0.25, 0.5, 0.75 and 1.0, so the shown values keep
			    // changing during the refreshes.
			    m_Param.SetValue(static_cast<float>(i % 5) / 4.0f);
			    string.SetValue(i % 2 == 0 ? "even" : "odd");
		    }
		    m_Param.SetValue(1.0f);
		    string.SetValue("last");
		    // Set only after the final values, so the loop below stops once "last" and 1.0 have
		    // been written.
		    done.store(true);
	    });
	while (!done.load())
		Testing::RunUntilIdle();
	worker.join();
	// One more drain after the join, so refreshes queued by the final changes also run.
	Testing::RunUntilIdle();
	EXPECT_TRUE(controls.box.IsChecked());
	EXPECT_EQ(2, Selected(controls.list));
	EXPECT_EQ("1.0", Shown(controls.paramBox).substr(0, 3));
	EXPECT_EQ("last", Shown(controls.stringBox));
}

} // namespace
