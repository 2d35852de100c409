/*
 * Checks when layout options and cells announce changes, and how far a size or visibility change
 * travels up a tree of rows and columns before layout is redone. The fixture builds a root column
 * that holds a row fitting its content and a fixed-size row. Enable switches layout on, places the
 * root and zeroes every cell's compute and arrange counters, so each test counts only the work its
 * own change causes. Further tests cover group setters, which lay out once and only on a real
 * change, and the order in which groups and tables enable themselves and their children.
 */
#include "LayoutTestTrees.h"

#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using Pellix::Core::C2DPoint;
using Pellix::Layout::CLayoutOptions;
using Pellix::Layout::kLayoutColumn;
using Pellix::Layout::kLayoutRow;
using PellixTest::CFunctionCommand;
using PellixTest::Child;
using PellixTest::CTestGroup;
using PellixTest::CTestLeaf;
using PellixTest::CTestTable;

// Each case starts from fresh options with a counting listener, so the expected count is what that
// one change announces. For example, setting the v position to 4 twice notifies once, and a NaN
// width notifies nothing and leaves the width at -1.
TEST(LayoutOptions, DefaultsCentreAndSettersNotifyOnlyRealChanges)
{
	// Fresh options centre both ways (alignment 1), have no position or relative size set, and
	// have flex 0.
	const CLayoutOptions fresh;
	EXPECT_EQ(fresh.GetHAlign(), 1);
	EXPECT_EQ(fresh.GetVAlign(), 1);
	EXPECT_FALSE(fresh.IsHPositionSet());
	EXPECT_FALSE(fresh.IsVPositionSet());
	EXPECT_FALSE(fresh.HasRelativeWidth());
	EXPECT_FALSE(fresh.HasRelativeHeight());
	EXPECT_EQ(fresh.GetFlex(), 0.0f);

	// The setters reject NaN: it neither notifies nor replaces the stored value, as the two NaN
	// cases show.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const struct
	{
		const char* name;
		std::function<void(CLayoutOptions&)> change;
		int notifications;
		std::function<bool(const CLayoutOptions&)> holds;
	} cases[] = {
	    {"h position 0 on fresh options still sets it", [](CLayoutOptions& o) { o.SetHPosition(0); }, 1,
	     [](const CLayoutOptions& o) { return o.IsHPositionSet() && !o.IsVPositionSet(); }},
	    {"v position set twice to one value", [](CLayoutOptions& o) { o.SetVPosition(4), o.SetVPosition(4); },
	     1, [](const CLayoutOptions& o) { return o.IsVPositionSet() && o.GetVPosition() == 4; }},
	    {"unchanged alignment", [](CLayoutOptions& o) { o.SetHAlign(1), o.SetVAlign(1); }, 0,
	     [](const CLayoutOptions& o) { return o.GetHAlign() == 1; }},
	    {"NaN width", [nan](CLayoutOptions& o) { o.SetWidth(nan); }, 0,
	     [](const CLayoutOptions& o) { return o.GetWidth() == -1.0f; }},
	    {"NaN flex after a flex", [nan](CLayoutOptions& o) { o.SetFlex(2.0f), o.SetFlex(nan); }, 1,
	     [](const CLayoutOptions& o) { return o.GetFlex() == 2.0f; }},
	    {"zero width is a relative width", [](CLayoutOptions& o) { o.SetWidth(0.0f); }, 1,
	     [](const CLayoutOptions& o) { return o.HasRelativeWidth(); }},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CLayoutOptions options;
		int notified = 0;
		// The listener is removed at the end of each pass, before count goes out of scope.
		CFunctionCommand count([&notified] { ++notified; });
		options.GetChangedEvent().AddListener(&count);
		c.change(options);
		EXPECT_EQ(notified, c.notifications);
		EXPECT_TRUE(c.holds(options));
		options.GetChangedEvent().RemoveListener(&count);
	}
}

TEST(LayoutCell, SetSizeNotifiesOnlyAChange)
{
	CTestLeaf leaf(10, 10);
	leaf.PlaceAt(C2DPoint(0, 0));
	int notified = 0;
	CFunctionCommand count([&notified] { ++notified; });
	leaf.GetSizeChangedEvent().AddListener(&count);
	// Setting the size the leaf already has, 10 by 10, must not notify.
	leaf.SetSize(C2DPoint(10, 10));
	EXPECT_EQ(notified, 0);
	// An equal size leaves the cell clean: its computed size is not recomputed.
	leaf.SetFixedSize(C2DPoint(50, 50));
	EXPECT_EQ(leaf.GetSize(), C2DPoint(10, 10));
	// Only a size that differs, here a width of 12, fires the event, and it fires once.
	leaf.SetSize(C2DPoint(12, 10));
	EXPECT_EQ(notified, 1);
	leaf.GetSizeChangedEvent().RemoveListener(&count);
}

// root column (fit, at (10, 20))
//   fitRow (fit): a1 10x10, a2 10x10
//   fixedRow (100 x 30, fit off): b1 10x10, b2 10x10
class UpdateRule : public testing::Test
{
protected:
	void SetUp() override
	{
		fitRow = new CTestGroup(0, 0, 0, 0, 0, kLayoutRow);
		fixedRow = new CTestGroup(100, 30, 0, 0, 0, kLayoutRow);
		// With fit off the row keeps its 100 by 30 size whatever its leaves do, and that is what
		// stops changes inside it from reaching the root.
		fixedRow->SetFit(false);
		root.AddCell(fitRow, CLayoutOptions(), 1);
		root.AddCell(fixedRow, CLayoutOptions(), 1);
		a1 = Child(10, 10).AddTo(*fitRow);
		a2 = Child(10, 10).AddTo(*fitRow);
		b1 = Child(10, 10).AddTo(*fixedRow);
		b2 = Child(10, 10).AddTo(*fixedRow);
	}

	// Layout stays off until this call. The counters are reset only after enabling and placing the
	// root at (10, 20), so a test's counts start at zero.
	void Enable()
	{
		root.SetLayoutEnabled(true);
		root.PlaceAt(C2DPoint(10, 20));
		for (CTestGroup* cell :
		     {static_cast<CTestGroup*>(&root), fitRow, fixedRow, static_cast<CTestGroup*>(a1),
		      static_cast<CTestGroup*>(a2), static_cast<CTestGroup*>(b1), static_cast<CTestGroup*>(b2)})
			cell->ResetCounts();
	}

	CTestGroup root{0, 0, 0, 0, 0, kLayoutColumn};
	CTestGroup* fitRow = nullptr;
	CTestGroup* fixedRow = nullptr;
	CTestLeaf* a1 = nullptr;
	CTestLeaf* a2 = nullptr;
	CTestLeaf* b1 = nullptr;
	CTestLeaf* b2 = nullptr;
};

// With a1 grown to 20 by 30, the fit row becomes 30 by 30 and the column becomes max(30, 100) by
// 30 + 30, which is 100 by 60. The root is computed and arranged once.
TEST_F(UpdateRule, AGrowingLeafInAFitRowReachesTheRoot)
{
	Enable();
	a1->SetFixedSize(C2DPoint(20, 30));
	EXPECT_EQ(root.computeCount, 1);
	EXPECT_EQ(root.arrangeCount, 1);
	EXPECT_EQ(root.Position(), C2DPoint(10, 20));
	EXPECT_EQ(root.GetSize(), C2DPoint(100, 60));
	// Everything is placed again: the fixed row moved down by the grown leaf.
	EXPECT_EQ(b1->arrangeCount, 1);
	// fixedRow now starts at y 20 + 30 = 50.
	EXPECT_EQ(fixedRow->Position(), C2DPoint(10, 50));
	// The 30-wide fit row is centred in the 100-wide column at x 10 + 35 = 45, so a2 follows a1 at
	// 45 + 20 = 65. The 10-tall a2 is centred in the 30-tall row at y 20 + 10 = 30.
	EXPECT_EQ(a2->Position(), C2DPoint(65, 30));
}

TEST_F(UpdateRule, AChangeInsideAFixedRowStopsAtThatRow)
{
	Enable();
	const C2DPoint rowPosition = fixedRow->Position();
	// b1 grows inside the 100 by 30 row. b2 moves right by b1's 20 width and stays centred (30 -
	// 10) / 2 = 10 below the row's top.
	b1->SetFixedSize(C2DPoint(20, 20));
	EXPECT_EQ(fixedRow->arrangeCount, 1);
	EXPECT_EQ(fixedRow->Position(), rowPosition);
	EXPECT_EQ(b2->Position(), C2DPoint(rowPosition.x + 20, rowPosition.y + 10));
	// The row's size is fixed, so nothing above or beside it is computed or arranged again.
	EXPECT_EQ(root.computeCount, 0);
	EXPECT_EQ(root.arrangeCount, 0);
	EXPECT_EQ(fitRow->arrangeCount, 0);
}

TEST_F(UpdateRule, ADisabledLayoutOnlyMarksDirtyUntilEnabled)
{
	// Layout is still disabled here, so growing a1 only marks cells dirty, with no compute or
	// arrange.
	root.PlaceAt(C2DPoint(10, 20));
	root.ResetCounts();
	a1->ResetCounts();
	a1->SetFixedSize(C2DPoint(20, 30));
	EXPECT_EQ(a1->computeCount, 0);
	EXPECT_EQ(root.computeCount, 0);
	EXPECT_EQ(root.arrangeCount, 0);

	// Enabling applies the pending change at once and gives the same 100 by 60 result as the
	// enabled case.
	root.SetLayoutEnabled(true);
	EXPECT_EQ(a1->GetSize(), C2DPoint(20, 30));
	EXPECT_EQ(root.arrangeCount, 1);
	EXPECT_EQ(root.GetSize(), C2DPoint(100, 60));
	EXPECT_EQ(fixedRow->Position(), C2DPoint(10, 50));
}

TEST_F(UpdateRule, HidingCellsClimbsToTheParentAndHidesDescendants)
{
	Enable();
	// A hidden leaf moves to (0, 0) and takes no space. The fit row shrinks to a2 alone, 10 wide,
	// centred at x 10 + 45 = 55, and the root is arranged once.
	a1->SetDisplayed(false);
	EXPECT_EQ(a1->Position(), C2DPoint(0, 0));
	EXPECT_EQ(a2->Position(), C2DPoint(55, 20));
	EXPECT_EQ(root.arrangeCount, 1);

	// Hiding a group hides its descendants in effect only: a2 keeps its own displayed flag but is
	// not really displayed. With the fit row taking no space, fixedRow moves up to the root's top
	// at y 20.
	fitRow->SetDisplayed(false);
	EXPECT_FALSE(a2->IsReallyDisplayed());
	EXPECT_TRUE(a2->IsDisplayed());
	EXPECT_TRUE(b1->IsReallyDisplayed());
	EXPECT_EQ(fixedRow->Position(), C2DPoint(10, 20));

	// The root has no parent: it lays its children out again where they are.
	root.ResetCounts();
	root.SetDisplayed(false);
	EXPECT_FALSE(b1->IsReallyDisplayed());
	EXPECT_EQ(root.arrangeCount, 1);
	EXPECT_EQ(root.Position(), C2DPoint(10, 20));
	EXPECT_EQ(fixedRow->Position(), C2DPoint(10, 20));
}

TEST(UpdateRuleSetters, GroupSettersLayOutOnceAndOnlyOnChange)
{
	CTestGroup row(0, 40, 2, 0, 0, kLayoutRow);
	Child(10, 10).AddTo(row);
	row.SetFitHeight(false);
	row.SetLayoutEnabled(true);
	row.PlaceAt(C2DPoint(0, 0));
	row.ResetCounts();

	// Each of these four setters repeats a value the row already has, so none of them lays out.
	row.SetHMargin(2);
	row.SetFitWidth(true);
	row.SetInternalAlign(0, 0);
	row.SetFixedSize(C2DPoint(0, 40));
	EXPECT_EQ(row.computeCount + row.arrangeCount, 0);

	// Turning fit height on is a real change. One compute and one arrange make the row 10 + 2 + 2
	// = 14 wide and as tall as its 10-tall child.
	row.SetFit(true);
	EXPECT_EQ(row.computeCount, 1);
	EXPECT_EQ(row.arrangeCount, 1);
	EXPECT_EQ(row.GetSize(), C2DPoint(14, 10));
}

TEST(UpdateRuleEnabling, GroupsEnableChildrenFirstAndTablesThemselvesFirst)
{
	// parentEnabledFirst records on the child whether its parent was enabled before it: a group
	// enables its children first, and a table enables itself first.
	CTestGroup row(0, 0, 0, 0, 0, kLayoutRow);
	CTestLeaf* inRow = Child(5, 5).AddTo(row);
	row.SetLayoutEnabled(true);
	EXPECT_FALSE(inRow->parentEnabledFirst);
	EXPECT_TRUE(inRow->IsLayoutEnabled());

	CTestTable table(0, 0, 0, 0, 0, 0);
	table.AddRow();
	CTestLeaf* inTable = Child(5, 5).AddTo(table);
	table.SetLayoutEnabled(true);
	EXPECT_TRUE(inTable->parentEnabledFirst);
	EXPECT_TRUE(inTable->IsLayoutEnabled());
}
