/*
 * Checks the tab widget against the native tab view it makes inside the test window. The fixture
 * creates the widget at (10, 10) of the host and adds children of 50 × 40 that it keeps in order,
 * so an index into m_Children matches a tab index. Tests read both the widget's stored selected
 * index and the native tab view that TabView reaches through View. The order matters: Create comes
 * before AddTabs so each child is made inside a live tab view, while a selection made before
 * creation is only stored and read back.
 */
#include "Platform/Pellix/GUI/Widgets/CTabWidget.h"

#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::Widgets::CTabWidget;
using PellixTest::CTestWidget;
using PellixTest::Sel;
namespace Testing = StandIn::AppKit::Testing;

// The tab widget at (10, 10) of the parent, with its children.
class TabWidget : public PellixTest::CNativeControlTest
{
protected:
	// The position is set before Create. ASSERT_TRUE in a void helper ends only this helper on
	// failure, and the calling test goes on.
	void Create(CTabWidget& tabs)
	{
		tabs.SetPosition(C2DPoint(10, 10));
		ASSERT_TRUE(tabs.Create(&m_Host));
	}

	void AddTabs(CTabWidget& tabs, int count)
	{
		for (int i = 0; i < count; ++i)
		{
			// The fixture owns the children. Its vector is destroyed after the test body's own tab
			// widgets, so each child outlives the widget that shows it.
			m_Children.emplace_back(new CTestWidget());
			m_Children.back()->SetSize(C2DPoint(50, 40));
			// Every tab gets the same label, and the child's size is set before AddTab.
			tabs.AddTab(m_Children.back().get(), "tab");
		}
	}

	// The static wrapper lets the tests ask the native tab view for its delegate, items and
	// selection.
	static id TabView(const CTabWidget& tabs) { return View(tabs); }

	std::vector<std::unique_ptr<CTestWidget>> m_Children;
};

TEST_F(TabWidget, TheFirstTabIsSelectedAndLaterOnesDoNotChangeIt)
{
	CTabWidget tabs;
	// An uncreated widget already reports a size of 200 × 200.
	EXPECT_EQ(C2DPoint(200, 200), tabs.GetSize());
	Create(tabs);
	EXPECT_TRUE(tabs.IsTabStop());
	AddTabs(tabs, 1);
	// Adding the first tab selects index 0, and adding two more leaves the selection there.
	EXPECT_EQ(0, tabs.GetSelectedTab());
	AddTabs(tabs, 2);
	EXPECT_EQ(0, tabs.GetSelectedTab());
	// Each child was made inside the tab widget and placed at its top-left corner.
	for (const auto& child : m_Children)
	{
		EXPECT_TRUE(child->IsCreated());
		EXPECT_EQ(C2DPoint(0, 0), child->GetPosition());
	}
	// The first child's native superview is the tab view itself, not some other view.
	EXPECT_EQ(TabView(tabs), msg<id>(View(*m_Children[0]), Sel("superview")));
}

TEST_F(TabWidget, ASelectionBeforeCreationIsRememberedAndAppliedWhenItFits)
{
	// A case with m_Selected of -1 makes no SelectTab call, so -1 is what an untouched widget
	// reports. Indexes 2 and 5 are stored as given even though there are no tabs and no native
	// view yet.
	const struct
	{
		int m_Selected;
		int m_Expected;
	} cases[] = {{-1, -1}, {2, 2}, {5, 5}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Selected);
		CTabWidget tabs;
		if (c.m_Selected >= 0)
			tabs.SelectTab(c.m_Selected);
		EXPECT_EQ(c.m_Expected, tabs.GetSelectedTab());
	}
	// Created over a tab view that has the tabs already: the remembered index is selected.
	CTabWidget tabs;
	Create(tabs);
	AddTabs(tabs, 3);
	tabs.SelectTab(1);
	EXPECT_EQ(1, tabs.GetSelectedTab());
	// An index of 7 with only three tabs leaves the stored index at 1.
	tabs.SelectTab(7);
	EXPECT_EQ(1, tabs.GetSelectedTab());
	tabs.SelectTab(2);
	// The native view's selected item has index 2, so SelectTab reaches the tab view once the tabs
	// exist.
	EXPECT_EQ(2, msg<NSInteger>(TabView(tabs), Sel("indexOfTabViewItem:"),
	                            msg<id>(TabView(tabs), Sel("selectedTabViewItem"))));
}

TEST_F(TabWidget, RemovingAllTabsReportsNothingAndKeepsTheIndex)
{
	CTabWidget tabs;
	Create(tabs);
	AddTabs(tabs, 3);
	tabs.SelectTab(2);
	// The native view is emptied, but the stored index still reads 2.
	tabs.RemoveAllTabs();
	EXPECT_EQ(0, msg<NSInteger>(TabView(tabs), Sel("numberOfTabViewItems")));
	EXPECT_EQ(2, tabs.GetSelectedTab());
}

TEST_F(TabWidget, AClickOnATabReportsItsIndex)
{
	CTabWidget tabs;
	Create(tabs);
	AddTabs(tabs, 3);
	// The rectangle of the third tab's label is in tab view coordinates. A point 5 in from its
	// origin is converted to window coordinates by passing nil to convertPoint:toView:.
	const NSRect label = Testing::Tabs::LabelRect(TabView(tabs), 2);
	const NSPoint at = msg<NSPoint>(TabView(tabs), Sel("convertPoint:toView:"),
	                                NSMakePoint(label.origin.x + 5, label.origin.y + 5), static_cast<id>(nullptr));
	// A down followed by an up at the same point makes one click.
	Testing::InjectMouse(m_Window, NSLeftMouseDown, at);
	Testing::InjectMouse(m_Window, NSLeftMouseUp, at);
	// Asked of the stored index only: the native selection is taken off first.
	msg<void>(TabView(tabs), Sel("setDelegate:"), static_cast<id>(nullptr));
	tabs.RemoveAllTabs();
	// The click reached the widget through the delegate and set the stored index to 2.
	EXPECT_EQ(2, tabs.GetSelectedTab());
}

TEST_F(TabWidget, ATabViewThatOutlivesItsWidgetReportsToNobody)
{
	std::unique_ptr<CTabWidget> tabs(new CTabWidget());
	Create(*tabs);
	AddTabs(*tabs, 2);
	// CFRetain keeps the native view alive after the widget is destroyed on the next line.
	id tabView = CFRetain(TabView(*tabs));
	tabs.reset();
	// Destroying the widget cleared the tab view's delegate.
	EXPECT_EQ(nullptr, msg<id>(tabView, Sel("delegate")));
	// A selection change after that has no widget to report to, and the test passes if this call
	// returns normally.
	msg<void>(tabView, Sel("selectTabViewItemAtIndex:"), NSInteger{1});
	CFRelease(tabView);
}

} // namespace
