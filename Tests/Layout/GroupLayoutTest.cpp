/*
 * Checks how group layout cells size themselves and place their children in rows, columns and
 * layer stacks. The main test is table-driven: Build turns a GroupCase into a group of owned
 * CTestLeaf children through Child::AddTo and places it. The loop then compares the group's size
 * and position, each child's absolute position and width, and the content width against the row.
 * The other tests cover nested groups, rounding of flex shares, saturation of huge and infinite
 * values, the insertion point, ownership on removal and clear, and layout after a child's options
 * change.
 */
#include "LayoutTestTrees.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Pellix::Core::C2DPoint;
using Pellix::Layout::CLayoutOptions;
using Pellix::Layout::ILayoutOptions;
using Pellix::Layout::kLayoutColumn;
using Pellix::Layout::kLayoutLayerStack;
using Pellix::Layout::kLayoutRow;
using PellixTest::Child;
using PellixTest::CTestGroup;
using PellixTest::CTestLeaf;

namespace
{

// A sentinel shared by the size and content-width fields of GroupCase; no case uses -1 as a real
// value.
const int kFit = -1;

// One row of the case table: the group's settings, where it is placed, its children, and the
// expected results in absolute coordinates.
struct GroupCase
{
	const char* name;
	// kLayoutRow, kLayoutColumn or kLayoutLayerStack, or 7 to check a type the group does not
	// know.
	int type;
	int hMargin;
	int vMargin;
	int spacing;
	// kFit keeps the axis fitting its content.
	int fixedWidth;
	int fixedHeight;
	// Moves the whole run inside a wider fixed row: 0 start, 1 centre, 2 end in the cases.
	int internalHAlign;
	C2DPoint at;
	std::vector<Child> children;
	C2DPoint size;
	// One expected position per child, hidden ones included; a hidden row child is expected to
	// stay at (0, 0).
	std::vector<C2DPoint> positions;
	// Widths of the children after arranging; empty: not checked.
	std::vector<int> widths;
	// kFit: not checked.
	int contentWidth;
};

// The group owns its leaves, so the raw pointers stay valid only while the group lives.
struct Built
{
	std::unique_ptr<CTestGroup> group;
	std::vector<CTestLeaf*> leaves;
};

Built Build(const GroupCase& c)
{
	Built built;
	built.group = std::make_unique<CTestGroup>(0, 0, c.hMargin, c.vMargin, c.spacing, c.type);
	CTestGroup& group = *built.group;
	// A fitting axis gets a fixed size of 0 here and has its fit flag set just below.
	group.SetFixedSize(
	    C2DPoint(c.fixedWidth == kFit ? 0 : c.fixedWidth, c.fixedHeight == kFit ? 0 : c.fixedHeight));
	group.SetFitWidth(c.fixedWidth == kFit);
	group.SetFitHeight(c.fixedHeight == kFit);
	group.SetInternalHAlign(c.internalHAlign);
	for (const Child& child : c.children)
		built.leaves.push_back(child.AddTo(group));
	// Placing comes last, after every child has been added with its options.
	group.PlaceAt(c.at);
	return built;
}

} // namespace

// Cases that set no alignment expect centring across the row axis, and a fixed size leaves free
// space that flex shares or internal alignment moves the run into; centring 17 free pixels
// truncates 17 / 2 to 8, giving 5 + 8 = 13.
TEST(GroupLayout, RowsColumnsAndLayerStacksPlaceTheirChildren)
{
	// clang-format off
	const GroupCase cases[] = {
	    {"row with margins, spacing and a hidden child", kLayoutRow, 5, 3, 2, kFit, kFit, 0, {100, 200},
	     {Child(30, 10), Child(40, 20), Child(50, 50).Hidden()}, {82, 26}, {{105, 208}, {137, 203}, {0, 0}}, {},
	     kFit},
	    {"fixed row shares its free space by flex", kLayoutRow, 0, 0, 0, 200, 100, 0, {0, 0},
	     {Child(20, 10).Flex(1), Child(30, 10).Flex(1), Child(50, 10)}, {200, 100}, {{0, 45}, {70, 45}, {150, 45}},
	     {70, 80, 50}, 200},
	    {"flex grows a child into 18 free pixels", kLayoutRow, 5, 0, 2, 100, kFit, 0, {0, 0},
	     {Child(30, 10), Child(40, 20).Flex(1)}, {100, 20}, {{5, 5}, {37, 0}}, {30, 58}, 100},
	    {"flex shrinks a child by 12 missing pixels", kLayoutRow, 5, 0, 2, 70, kFit, 0, {0, 0},
	     {Child(30, 10), Child(40, 20).Flex(1)}, {70, 20}, {{5, 5}, {37, 0}}, {30, 28}, 70},
	    {"internal centring of 18 free pixels", kLayoutRow, 5, 0, 2, 100, kFit, 1, {0, 0},
	     {Child(30, 10), Child(40, 20)}, {100, 20}, {{14, 5}, {46, 0}}, {}, 82},
	    {"internal centring of 17 free pixels truncates", kLayoutRow, 5, 0, 2, 99, kFit, 1, {0, 0},
	     {Child(30, 10), Child(40, 20)}, {99, 20}, {{13, 5}, {45, 0}}, {}, 82},
	    {"internal end alignment", kLayoutRow, 5, 0, 2, 100, kFit, 2, {0, 0}, {Child(30, 10), Child(40, 20)},
	     {100, 20}, {{23, 5}, {55, 0}}, {}, 82},
	    {"relative width counts 0 in the content", kLayoutRow, 10, 0, 0, 200, kFit, 0, {0, 0},
	     {Child(30, 12).Width(0.5f), Child(40, 20)}, {200, 20}, {{10, 4}, {100, 0}}, {90, 40}, 60},
	    {"relative width of zero", kLayoutRow, 10, 0, 0, 200, kFit, 0, {0, 0},
	     {Child(30, 12).Width(0.0f), Child(40, 20)}, {200, 20}, {{10, 4}, {10, 0}}, {0, 40}, 60},
	    {"explicit position restarts the run", kLayoutRow, 5, 0, 2, kFit, kFit, 0, {100, 0},
	     {Child(30, 10).HPos(20), Child(40, 10)}, {97, 10}, {{120, 0}, {152, 0}}, {}, 97},
	    {"column aligns each child across", kLayoutColumn, 2, 4, 3, kFit, kFit, 0, {0, 0},
	     {Child(30, 10).HAlign(0), Child(20, 15).HAlign(2), Child(10, 5).HAlign(1)}, {34, 44},
	     {{2, 4}, {12, 17}, {12, 35}}, {}, 34},
	    {"layer stack places hidden children too", kLayoutLayerStack, 3, 2, 0, kFit, kFit, 0, {50, 60},
	     {Child(10, 10).HPos(7).VPos(9), Child(20, 5).HAlign(2).VAlign(2), Child(8, 8).HAlign(0).VAlign(0).Hidden()},
	     {26, 21}, {{57, 69}, {53, 74}, {53, 62}}, {}, 26},
	    {"empty row", kLayoutRow, 4, 6, 3, kFit, kFit, 0, {0, 0}, {}, {8, 0}, {}, {}, 8},
	    {"empty column", kLayoutColumn, 4, 6, 3, kFit, kFit, 0, {0, 0}, {}, {0, 12}, {}, {}, 0},
	    {"empty layer stack", kLayoutLayerStack, 4, 6, 3, kFit, kFit, 0, {0, 0}, {}, {0, 0}, {}, {}, 0},
	    {"unknown layout type places nothing", 7, 4, 6, 3, kFit, kFit, 0, {5, 5}, {Child(10, 10)}, {4, 6},
	     {{0, 0}}, {}, 4},
	};
	// clang-format on
	for (const GroupCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		const Built built = Build(c);
		// First case: 5 + 30 + 2 + 40 + 5 = 82 wide and 3 + 20 + 3 = 26 high, the hidden 50 by 50
		// child adding nothing. An empty row is only its margins, 8 wide and 0 high, and type 7
		// also gives only its margins, 4 by 6.
		EXPECT_EQ(built.group->GetSize(), c.size);
		EXPECT_EQ(built.group->Position(), c.at);
		for (size_t i = 0; i < c.positions.size(); ++i)
		{
			SCOPED_TRACE(testing::Message() << "child " << i);
			// Positions are absolute. At (100, 200) the first child of the first case sits at 100
			// + 5 and at 200 + 3 + (20 - 10) / 2 = 208. An explicit HPos(20) counts from the
			// group's edge, giving 120, and the next child follows at 120 + 30 + 2 = 152.
			EXPECT_EQ(built.leaves[i]->Position(), c.positions[i]);
		}
		for (size_t i = 0; i < c.widths.size(); ++i)
		{
			// A fixed 200 row with 20 + 30 + 50 = 100 of content leaves 100, which two flex-1
			// children share, growing to 70 and 80. In a 70 wide row the content is 82, so the
			// flex child shrinks by 12, from 40 to 28.
			EXPECT_EQ(built.leaves[i]->GetSize().x, c.widths[i]) << "child " << i;
		}
		if (c.contentWidth != kFit)
		{
			// A relative width takes its fraction of the inner width, 0.5 of 200 - 20 = 90, but
			// counts 0 in the content: 10 + 0 + 40 + 10 = 60.
			EXPECT_EQ(built.group->GetContentSize().x, c.contentWidth);
		}
	}
}

TEST(GroupLayout, NestedGroupsPlaceGrandchildrenFromTheirParentsPosition)
{
	// The fixed layer stack centres the row: (300 - 120) / 2 = 90 and (200 - 30) / 2 = 85.
	CTestGroup layer(300, 200, 0, 0, 0, kLayoutLayerStack);
	layer.SetFit(false);
	auto* row = new CTestGroup(0, 0, 5, 0, 10, kLayoutRow);
	layer.AddCell(row, CLayoutOptions(), 1);
	CTestLeaf* first = Child(40, 20).AddTo(*row);
	CTestLeaf* second = Child(60, 30).AddTo(*row);
	layer.PlaceAt(C2DPoint(0, 0));
	// 5 + 40 + 10 + 60 + 5 = 120 wide, and as tall as the taller child.
	EXPECT_EQ(row->GetSize(), C2DPoint(120, 30));
	EXPECT_EQ(row->Position(), C2DPoint(90, 85));
	// Grandchildren are placed from the row's position: 90 + 5 = 95, and 85 + (30 - 20) / 2 = 90
	// for the shorter child.
	EXPECT_EQ(first->Position(), C2DPoint(95, 90));
	EXPECT_EQ(second->Position(), C2DPoint(145, 85));
}

TEST(GroupLayout, FlexRemaindersCarrySoSharesSumToTheFreeSpace)
{
	const struct
	{
		int childWidth;
		int groupWidth;
		int count;
		std::vector<int> widths;
	} cases[] = {
	    {0, 10, 3, {3, 4, 3}},
	    {0, 1, 3, {0, 1, 0}},
	    {10, 13, 2, {6, 7}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.groupWidth << " over " << c.count);
		CTestGroup row(c.groupWidth, 10, 0, 0, 0, kLayoutRow);
		row.SetFit(false);
		std::vector<CTestLeaf*> leaves;
		for (int i = 0; i < c.count; ++i)
			leaves.push_back(Child(c.childWidth, 5).Flex(1).AddTo(row));
		// The expected widths sum exactly to the free space: 10 over three flexes gives 3, 4, 3
		// and 1 gives 0, 1, 0; two 10-wide children in 13 lack 7 and shrink by 4 and 3, to 6 and
		// 7.
		row.PlaceAt(C2DPoint(0, 0));
		for (int i = 0; i < c.count; ++i)
		{
			EXPECT_EQ(leaves[i]->GetSize().x, c.widths[i]) << "child " << i;
		}
	}
}

// Skins may give any number: conversions must saturate (UBSan would stop the run otherwise).
TEST(GroupLayout, HugeAndInfiniteValuesSaturateInsteadOfOverflowing)
{
	const float inf = std::numeric_limits<float>::infinity();
	{
		SCOPED_TRACE("relative width 1e30 and inf");
		CTestGroup row(200, 50, 0, 0, 0, kLayoutRow);
		row.SetFit(false);
		CTestLeaf* huge = Child(10, 10).Width(1e30f).AddTo(row);
		CTestLeaf* infinite = Child(10, 10).Width(inf).Height(inf).AddTo(row);
		CTestLeaf* after = Child(10, 10).AddTo(row);
		row.PlaceAt(C2DPoint(0, 0));
		// 1e30 of the 200 width does not fit in an int and saturates at INT_MAX, as do the
		// infinite width and height.
		EXPECT_EQ(huge->GetSize().x, INT_MAX);
		EXPECT_EQ(infinite->GetSize(), C2DPoint(INT_MAX, INT_MAX));
		EXPECT_EQ(infinite->Position().x, INT_MAX);
		// The running x of the row saturates too, so the child after them is placed at INT_MAX.
		EXPECT_EQ(after->Position().x, INT_MAX);
	}
	{
		SCOPED_TRACE("flex +inf, and +inf beside -inf");
		const struct
		{
			float flex[2];
			int widths[2];
		} flexes[] = {{{inf, 0.0f}, {10, 10}}, {{inf, -inf}, {10, 10}}, {{1e30f, 1e30f}, {50, 50}}};
		// An infinite weight, alone or beside -inf, hands out none of the 80 free pixels and both
		// children stay 10; two huge finite weights share them evenly, 10 + 40 each.
		for (const auto& c : flexes)
		{
			CTestGroup row(100, 10, 0, 0, 0, kLayoutRow);
			row.SetFit(false);
			CTestLeaf* a = Child(10, 10).Flex(c.flex[0]).AddTo(row);
			CTestLeaf* b = Child(10, 10).Flex(c.flex[1]).AddTo(row);
			row.PlaceAt(C2DPoint(0, 0));
			EXPECT_EQ(a->GetSize().x, c.widths[0]);
			EXPECT_EQ(b->GetSize().x, c.widths[1]);
		}
	}
	{
		SCOPED_TRACE("positions and sizes near the int range");
		CTestGroup row(0, 0, 5, 5, 2, kLayoutRow);
		CTestLeaf* near = Child(30, 10).HPos(INT_MAX - 5).VPos(INT_MAX - 5).AddTo(row);
		CTestLeaf* next = Child(INT_MAX, INT_MAX).AddTo(row);
		// HPos INT_MAX - 5 counted from x 100 goes past the int range and is held at INT_MAX, and
		// the row's size saturates on both axes.
		row.PlaceAt(C2DPoint(100, 100));
		EXPECT_EQ(near->Position(), C2DPoint(INT_MAX, INT_MAX));
		EXPECT_EQ(next->Position().x, INT_MAX);
		EXPECT_EQ(row.GetSize(), C2DPoint(INT_MAX, INT_MAX));

		CTestGroup column(0, 0, INT_MAX, INT_MAX, INT_MAX, kLayoutColumn);
		Child(INT_MAX, INT_MAX).AddTo(column);
		Child(INT_MAX, INT_MAX).VPos(INT_MIN + 1).AddTo(column);
		// Margins and spacing of INT_MAX, a child VPos near INT_MIN and placement at INT_MIN must
		// all saturate, giving INT_MAX on both axes.
		column.PlaceAt(C2DPoint(INT_MIN, INT_MIN));
		EXPECT_EQ(column.GetSize(), C2DPoint(INT_MAX, INT_MAX));

		CTestGroup layer(0, 0, INT_MAX, INT_MAX, 0, kLayoutLayerStack);
		Child(INT_MAX, 10).HPos(INT_MAX).AddTo(layer);
		layer.PlaceAt(C2DPoint(INT_MAX, INT_MAX));
		EXPECT_EQ(layer.GetSize().x, INT_MAX);
	}
}

TEST(GroupLayout, AddCellInsertsAtTheInsertionPoint)
{
	CTestGroup row(0, 0, 0, 0, 0, kLayoutRow);
	// Adding a null cell returns no options.
	EXPECT_EQ(row.AddCell(nullptr, CLayoutOptions(), 1), nullptr);
	CTestLeaf* a = Child(1, 1).AddTo(row);
	CTestLeaf* b = Child(2, 1).AddTo(row);
	// After each add the insertion point is the cell just added, so the next cell goes after it.
	EXPECT_EQ(row.GetInsertionCell(), b);

	row.SetInsertionCell(a);
	CTestLeaf* c = Child(4, 1).AddTo(row);
	CTestLeaf* d = Child(8, 1).AddTo(row);
	// A null insertion cell makes the next add go first in the row.
	row.SetInsertionCell(nullptr);
	EXPECT_EQ(row.GetInsertionCell(), nullptr);
	CTestLeaf* e = Child(16, 1).AddTo(row);
	row.PlaceAt(C2DPoint(0, 0));
	// Order e a c d b: each x is the sum of the widths before it.
	EXPECT_EQ(e->Position().x, 0);
	EXPECT_EQ(a->Position().x, 16);
	EXPECT_EQ(c->Position().x, 17);
	EXPECT_EQ(d->Position().x, 21);
	EXPECT_EQ(b->Position().x, 29);

	// Removing a cell that is not a child only sends the insertion point back to the end.
	CTestLeaf stranger(1, 1);
	row.SetInsertionCell(a);
	row.RemoveCell(&stranger, true);
	EXPECT_EQ(row.GetInsertionCell(), b);

	// Clear empties the row, and the cells added next start again from x 0.
	row.Clear();
	CTestLeaf* fresh = Child(3, 1).AddTo(row);
	CTestLeaf* last = Child(5, 1).AddTo(row);
	row.PlaceAt(C2DPoint(0, 0));
	EXPECT_EQ(fresh->Position().x, 0);
	EXPECT_EQ(last->Position().x, 3);
}

TEST(GroupLayout, OwnedChildrenDieWithTheirEntryAndBorrowedOnesSurvive)
{
	bool ownedDeleted = false;
	bool keptDeleted = false;
	bool borrowedDeleted = false;
	CTestLeaf borrowed(5, 5);
	borrowed.deleted = &borrowedDeleted;
	{
		CTestGroup row(0, 0, 0, 0, 0, kLayoutRow);
		auto* owned = new CTestLeaf(1, 1);
		owned->deleted = &ownedDeleted;
		auto* kept = new CTestLeaf(2, 2);
		kept->deleted = &keptDeleted;
		row.AddCell(owned, CLayoutOptions(), 1);
		row.AddCell(kept, CLayoutOptions(), 1);
		// The last argument decides ownership: with 1 the group deletes the cell when removing it,
		// with 0 the cell stays the caller's.
		row.AddCell(&borrowed, CLayoutOptions(), 0);
		EXPECT_TRUE(borrowed.HasParent());

		row.RemoveCell(owned, true);
		EXPECT_TRUE(ownedDeleted);
		// Without the delete flag an owned child is handed back to the caller.
		row.RemoveCell(kept, false);
		EXPECT_FALSE(keptDeleted);
		delete kept;

		row.Clear();
		// The group's Clear calls Clear once on the borrowed child and leaves it alive.
		EXPECT_EQ(borrowed.clearCount, 1);
		EXPECT_FALSE(borrowedDeleted);
		row.AddCell(&borrowed, CLayoutOptions(), 0);
		// Detaching from the child's side takes it out of the group, which then measures empty.
		borrowed.DetachFromParent();
		EXPECT_FALSE(borrowed.HasParent());
		row.PlaceAt(C2DPoint(0, 0));
		EXPECT_EQ(row.GetSize(), C2DPoint(0, 0));

		auto* dying = new CTestLeaf(1, 1);
		dying->deleted = &ownedDeleted;
		ownedDeleted = false;
		// Left in the row, this owned child is deleted with the group at the end of the scope.
		row.AddCell(dying, CLayoutOptions(), 1);
	}
	EXPECT_TRUE(ownedDeleted);
	EXPECT_FALSE(borrowedDeleted);
}

// Clearing a child lays the (enabled) group out again; the group must not reach a sibling it has
// just deleted. ASan reports the use after free otherwise.
TEST(GroupLayout, ClearingAnEnabledTreeTouchesNoDeletedChild)
{
	CTestGroup column(0, 0, 0, 0, 0, kLayoutColumn);
	for (int i = 0; i < 3; ++i)
	{
		auto* row = new CTestGroup(0, 0, 0, 0, 0, kLayoutRow);
		column.AddCell(row, CLayoutOptions(), 1);
		Child(10 + i, 10).AddTo(*row);
	}
	column.SetLayoutEnabled(true);
	column.PlaceAt(C2DPoint(0, 0));
	// The widest row is 10 + 2 = 12 wide, and three rows of 10 give 30.
	EXPECT_EQ(column.GetSize(), C2DPoint(12, 30));
	column.Clear();
	// Clear with the layout enabled lays the group out again with no children: 0 by 0.
	EXPECT_EQ(column.GetSize(), C2DPoint(0, 0));
}

TEST(GroupLayout, ChangedOptionsLayTheGroupOutAgain)
{
	CTestGroup row(100, 40, 0, 0, 0, kLayoutRow);
	row.SetFit(false);
	CTestLeaf* leaf = new CTestLeaf(10, 10);
	ILayoutOptions* options = row.AddCell(leaf, CLayoutOptions(), 1);
	ASSERT_NE(options, nullptr);
	row.SetLayoutEnabled(true);
	row.PlaceAt(C2DPoint(0, 0));
	// The 10 high leaf is centred in the fixed 40: (40 - 10) / 2 = 15.
	EXPECT_EQ(leaf->Position(), C2DPoint(0, 15));

	const struct
	{
		const char* name;
		void (*change)(ILayoutOptions&);
		C2DPoint position;
		C2DPoint size;
	} steps[] = {
	    {"v align bottom", [](ILayoutOptions& o) { o.SetVAlign(2); }, {0, 30}, {10, 10}},
	    {"h position", [](ILayoutOptions& o) { o.SetHPosition(7); }, {7, 30}, {10, 10}},
	    {"relative height", [](ILayoutOptions& o) { o.SetHeight(0.5f); }, {7, 20}, {10, 20}},
	    // The content is 17 wide (explicit position 7 + 10), so flex adds 83.
	    {"flex", [](ILayoutOptions& o) { o.SetFlex(1.0f); }, {7, 20}, {93, 20}},
	};
	// Each change lays the row out again without PlaceAt: bottom alignment gives 40 - 10 = 30, and
	// a relative height of 0.5 makes the leaf 20 high at 40 - 20 = 20.
	for (const auto& step : steps)
	{
		SCOPED_TRACE(step.name);
		step.change(*options);
		EXPECT_EQ(leaf->Position(), step.position);
		EXPECT_EQ(leaf->GetSize(), step.size);
	}

	// Once the entry goes, the group no longer listens to options it destroyed.
	row.RemoveCell(leaf, true);
	// The fixed size stays 100 by 40 once the last child is gone.
	EXPECT_EQ(row.GetSize(), C2DPoint(100, 40));
}
