/*
 * Checks table layout cells. AddRow opens a row, Child::AddTo puts cells into the current
 * insertion row, and PlaceAt sizes each column to its widest cell and each row to its tallest,
 * with margins and spacings around them. The other tests cover row heights given as a fraction of
 * the table or as fixed pixels, relative cell sizes, saturation, the row and cell insertion
 * cursors, the column count as cells and rows come and go, ownership on Clear, and layout after
 * changed options.
 */
#include "LayoutTestTrees.h"

#include "Pellix/Layout/CPlaceMarkerCell.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <vector>

using Pellix::Core::C2DPoint;
using Pellix::Layout::CLayoutOptions;
using Pellix::Layout::CTableLayoutCell;
using Pellix::Layout::ITableLayoutRow;
using PellixTest::Child;
using PellixTest::CTestLeaf;
using PellixTest::CTestTable;

namespace
{

// One table row: how its height is set, and its cells in order.
struct Row
{
	// Default-constructed, the row fits its tallest cell; the cases also use a fraction of the
	// table's inner height, or -1 with a pixel height for a fixed row.
	CTableLayoutCell::CRowHeight height;
	std::vector<Child> cells;
};

struct TableCase
{
	const char* name;
	int hMargin;
	int vMargin;
	int hSpacing;
	int vSpacing;
	// Negative: the height fits the content.
	int fixedHeight;
	std::vector<Row> rows;
	C2DPoint size;
	// Every cell, row by row.
	std::vector<C2DPoint> positions;
};

} // namespace

TEST(TableLayout, ColumnsTakeTheWidestCellAndRowsTheTallest)
{
	// clang-format off
	const TableCase cases[] = {
	    {"margins and spacings", 2, 1, 4, 3, -1,
	     {{{}, {Child(10, 8), Child(20, 12)}}, {{}, {Child(30, 6), Child(5, 6)}}}, {58, 23},
	     {{12, 3}, {36, 1}, {2, 16}, {43, 16}}},
	    {"relative and fixed rows", 0, 5, 0, 0, 100,
	     {{{0.5f}, {Child(10, 10).VAlign(2)}}, {{-1.0f, 25}, {Child(10, 10)}}}, {10, 100}, {{0, 40}, {0, 57}}},
	    {"a hidden cell takes no column", 0, 0, 4, 0, -1,
	     {{{}, {Child(10, 10).Hidden(), Child(20, 10).HAlign(0)}}, {{}, {Child(15, 10).HAlign(0), Child(7, 10).HAlign(0)}}},
	     {31, 20}, {{0, 0}, {0, 0}, {0, 10}, {24, 10}}},
	    {"end alignment is flush with the box", 3, 3, 0, 0, -1,
	     {{{}, {Child(10, 10).HAlign(2).VAlign(2), Child(4, 30)}}, {{}, {Child(20, 5)}}}, {30, 41},
	     {{13, 23}, {23, 3}, {3, 33}}},
	    {"fixed row height wins over a relative one", 0, 0, 0, 0, 100,
	     {{{0.5f, 25}, {Child(10, 10).VAlign(0)}}, {{}, {Child(10, 10)}}}, {10, 100}, {{0, 0}, {0, 25}}},
	};
	// clang-format on
	for (const TableCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The width starts at 0 and fits the content, as the first case's 58 shows; only the
		// height fit depends on the case.
		CTestTable table(0, c.fixedHeight < 0 ? 0 : c.fixedHeight, c.hMargin, c.vMargin, c.hSpacing,
		                 c.vSpacing);
		table.SetFitHeight(c.fixedHeight < 0);
		std::vector<CTestLeaf*> leaves;
		for (const Row& row : c.rows)
		{
			// Cells added after AddRow go into that row.
			table.AddRow(row.height);
			for (const Child& child : row.cells)
				leaves.push_back(child.AddTo(table));
		}
		table.PlaceAt(C2DPoint(0, 0));
		// First case: columns 30 and 20 give 2 + 30 + 4 + 20 + 2 = 58, and rows 12 and 6 give 1 +
		// 12 + 3 + 6 + 1 = 23. In the second case, 0.5 of the 90 inner height is 45, and the fixed
		// row is 25.
		EXPECT_EQ(table.GetSize(), c.size);
		ASSERT_EQ(leaves.size(), c.positions.size());
		for (size_t i = 0; i < leaves.size(); ++i)
		{
			// Unaligned cells are centred in their column and row, so the 10 by 8 cell sits at 2 +
			// (30 - 10) / 2 = 12 and 1 + (12 - 8) / 2 = 3; end alignment is flush, 3 + 20 - 10 =
			// 13 in the fourth case.
			EXPECT_EQ(leaves[i]->Position(), c.positions[i]) << "cell " << i;
		}
	}
}

TEST(TableLayout, RelativeSizesFollowTheTableAndCountZeroWhenRecomputed)
{
	CTestTable table(200, 100, 10, 5, 0, 0);
	table.SetFit(false);
	table.AddRow(CTableLayoutCell::CRowHeight(0.5f));
	CTestLeaf* wide = Child(10, 10).Width(0.25f).Height(0.5f).AddTo(table);
	table.AddRow(CTableLayoutCell::CRowHeight(-1.0f, 25));
	Child(30, 10).AddTo(table);
	table.PlaceAt(C2DPoint(0, 0));
	// Row 45 high; the cell takes a quarter of 180 and half of its row.
	EXPECT_EQ(wide->GetSize(), C2DPoint(45, 22));
	// Content counts the relative cell as 0: 10 + 30 + 10 = 50 wide, and 5 + 45 + 25 + 5 = 80
	// high.
	EXPECT_EQ(table.GetContentSize(), C2DPoint(50, 80));
	table.ComputeContentSize(true);
	// Recomputed on its own, the relative row counts 0 too: 5 + 0 + 25 + 5 = 35.
	EXPECT_EQ(table.GetContentSize(), C2DPoint(50, 35));
}

TEST(TableLayout, HugeRelativeSizesSaturate)
{
	const float inf = std::numeric_limits<float>::infinity();
	CTestTable table(200, 100, 0, 0, 0, 0);
	table.SetFit(false);
	table.AddRow(CTableLayoutCell::CRowHeight(1e30f));
	CTestLeaf* cell = Child(10, 10).Width(inf).Height(1e30f).AddTo(table);
	CTestLeaf* next = Child(10, 10).AddTo(table);
	table.AddRow(CTableLayoutCell::CRowHeight(inf));
	CTestLeaf* below = Child(10, 10).AddTo(table);
	table.PlaceAt(C2DPoint(0, 0));
	// The infinite width and the 1e30 height saturate at INT_MAX, as does the 1e30 row in the
	// content height.
	EXPECT_EQ(cell->GetSize(), C2DPoint(INT_MAX, INT_MAX));
	EXPECT_EQ(table.GetContentSize().y, INT_MAX);
	// Column 0 is as wide as the cell below (the relative one counts 0).
	EXPECT_EQ(next->Position().x, 10);
	EXPECT_EQ(below->Position().y, INT_MAX);
}

TEST(TableLayout, CellsNeedARowAndCursorsFollowRowsAndCells)
{
	CTestTable table(0, 0, 0, 0, 0, 0);
	CTestLeaf orphan(1, 1);
	// With no row yet the cell is refused and no options come back.
	EXPECT_EQ(table.AddCell(&orphan, CLayoutOptions(), 0), nullptr);
	// Without rows there is no last row to move to.
	table.SetInsertionCell(&orphan);
	EXPECT_EQ(table.GetInsertionRow(), nullptr);

	ITableLayoutRow* first = table.AddRow();
	CTestLeaf* a = Child(1, 1).HAlign(0).AddTo(table);
	CTestLeaf* b = Child(2, 1).AddTo(table);
	ITableLayoutRow* second = table.AddRow();
	CTestLeaf* c = Child(4, 1).AddTo(table);
	EXPECT_EQ(table.GetInsertionRow(), second);
	// The cursors follow the last row and the last cell added.
	EXPECT_EQ(table.GetInsertionCell(), c);

	// Back into the first row, right after a.
	table.SetInsertionCell(a);
	EXPECT_EQ(table.GetInsertionRow(), first);
	CTestLeaf* d = Child(8, 1).AddTo(table);
	table.PlaceAt(C2DPoint(0, 0));
	EXPECT_EQ(a->Position().x, 0);
	// Column 0 is 4 wide because of c, so d goes at 4 and b after d's 8, at 12; the first row now
	// has three cells.
	EXPECT_EQ(d->Position().x, 4);
	EXPECT_EQ(b->Position().x, 12);
	EXPECT_EQ(table.GetColumnCount(), 3);

	// An unknown cell: the end of the last row.
	table.SetInsertionCell(&orphan);
	EXPECT_EQ(table.GetInsertionRow(), second);
	EXPECT_EQ(table.GetInsertionCell(), c);
	table.SetInsertionCell(nullptr);
	EXPECT_EQ(table.GetInsertionCell(), nullptr);

	// No current row: nothing is added.
	table.SetInsertionRow(nullptr);
	EXPECT_EQ(table.AddCell(&orphan, CLayoutOptions(), 0), nullptr);
	table.SetInsertionRow(first);
	// Choosing a row moves the cell cursor to that row's last cell.
	EXPECT_EQ(table.GetInsertionCell(), b);
}

TEST(TableLayout, RemovingCellsAndRowsLowersTheColumnCount)
{
	// Horizontal spacing 10, with rows of 2, 3 and 1 cells below.
	CTestTable table(0, 0, 0, 0, 10, 0);
	table.AddRow();
	Child(5, 5).AddTo(table);
	Child(5, 5).AddTo(table);
	ITableLayoutRow* wide = table.AddRow();
	Child(5, 5).AddTo(table);
	Child(5, 5).AddTo(table);
	CTestLeaf* third = Child(5, 5).AddTo(table);
	table.AddRow();
	Child(5, 5).AddTo(table);
	EXPECT_EQ(table.GetColumnCount(), 3);

	table.RemoveCell(third, true);
	// The column count is the longest row's, so dropping the only third column lowers it; the
	// width becomes 5 + 10 + 5.
	EXPECT_EQ(table.GetColumnCount(), 2);
	table.PlaceAt(C2DPoint(0, 0));
	EXPECT_EQ(table.GetSize().x, 20);

	// A cell found in no row changes nothing.
	CTestLeaf stranger(1, 1);
	table.RemoveCell(&stranger, true);
	EXPECT_EQ(table.GetColumnCount(), 2);

	Child(5, 5).AddTo(table);
	Child(5, 5).AddTo(table);
	EXPECT_EQ(table.GetColumnCount(), 3);
	table.SetInsertionRow(wide);
	Child(5, 5).AddTo(table);
	Child(5, 5).AddTo(table);
	// The middle row now has four cells.
	EXPECT_EQ(table.GetColumnCount(), 4);
	wide->Remove();
	EXPECT_EQ(table.GetRowCount(), 2);
	// With the four-cell row gone, the last row's 3 cells set the count.
	EXPECT_EQ(table.GetColumnCount(), 3);
	// The cursors went to the end of the last row.
	CTestLeaf* appended = Child(5, 5).AddTo(table);
	table.PlaceAt(C2DPoint(0, 0));
	// The fourth cell of the last row: x = 3 * (5 + 10) = 45, and y is under the 5 high first row
	// with no vertical spacing.
	EXPECT_EQ(appended->Position(), C2DPoint(45, 5));
}

TEST(TableLayout, ClearStartsAFreshTableAndOwnedCellsDieWithTheirRow)
{
	bool ownedDeleted = false;
	bool borrowedDeleted = false;
	CTestLeaf borrowed(3, 3);
	borrowed.deleted = &borrowedDeleted;
	{
		CTestTable table(0, 0, 0, 0, 0, 0);
		table.AddRow();
		auto* owned = new CTestLeaf(10, 10);
		owned->deleted = &ownedDeleted;
		table.AddCell(owned, CLayoutOptions(), 1);
		table.AddCell(&borrowed, CLayoutOptions(), 0);
		table.AddRow();
		Child(10, 10).AddTo(table);
		table.PlaceAt(C2DPoint(0, 0));
		// Columns 10 and 3, rows 10 and 10.
		EXPECT_EQ(table.GetSize(), C2DPoint(13, 20));

		table.Clear();
		EXPECT_TRUE(ownedDeleted);
		// Unlike the group's Clear, the table's Clear does not call Clear on its cells.
		EXPECT_EQ(borrowed.clearCount, 0);
		EXPECT_EQ(table.GetRowCount(), 0);
		EXPECT_EQ(table.GetColumnCount(), 0);
		// Nothing to measure: the table keeps its last content size.
		table.PlaceAt(C2DPoint(0, 0));
		EXPECT_EQ(table.GetSize(), C2DPoint(13, 20));

		table.AddRow();
		CTestLeaf* fresh = Child(7, 4).AddTo(table);
		table.AddCell(&borrowed, CLayoutOptions(), 0);
		table.PlaceAt(C2DPoint(1, 1));
		// 7 + 3 wide and 4 high; the placement point becomes the first cell's position.
		EXPECT_EQ(table.GetSize(), C2DPoint(10, 4));
		EXPECT_EQ(fresh->Position(), C2DPoint(1, 1));
		table.SetLayoutEnabled(true);
	}
	EXPECT_FALSE(borrowedDeleted);
	// The dying table disabled the layout of the cells it leaves behind.
	EXPECT_FALSE(borrowed.IsLayoutEnabled());
}

TEST(TableLayout, ChangedCellOptionsLayTheTableOutAgain)
{
	CTestTable table(0, 0, 0, 0, 0, 0);
	table.AddRow();
	auto* small = new CTestLeaf(4, 4);
	Pellix::Layout::ILayoutOptions* options = table.AddCell(small, CLayoutOptions(), 1);
	ASSERT_NE(options, nullptr);
	table.AddRow();
	Child(10, 10).AddTo(table);
	table.SetLayoutEnabled(true);
	table.PlaceAt(C2DPoint(0, 0));
	// Centred in the 10 wide column: (10 - 4) / 2 = 3.
	EXPECT_EQ(small->Position(), C2DPoint(3, 0));
	options->SetHAlign(2);
	// End alignment gives 10 - 4 = 6, laid out again without a PlaceAt call.
	EXPECT_EQ(small->Position(), C2DPoint(6, 0));
	options->SetWidth(0.5f);
	EXPECT_EQ(small->GetSize(), C2DPoint(5, 4));
	// Half of the 10 is 5 wide, end-aligned at 10 - 5 = 5.
	EXPECT_EQ(small->Position(), C2DPoint(5, 0));
}

// A place marker only keeps a place among its row's cells: it takes no column and so no spacing,
// where a hidden cell still takes one (width 0, one spacing), whether it came before or goes.
TEST(TableLayout, APlaceMarkerTakesNoColumnWhereAHiddenCellTakesOne)
{
	const struct
	{
		const char* name;
		bool marker;
		int columns;
		int width;
	} cases[] = {
	    {"place marker", true, 2, 30},
	    {"hidden cell", false, 3, 40},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CTestTable table(0, 0, 0, 0, 10, 0);
		table.AddRow();
		Child(10, 10).AddTo(table);
		Pellix::Layout::ILayoutCell* odd = nullptr;
		if (c.marker)
		{
			odd = new Pellix::Layout::CPlaceMarkerCell();
			table.AddCell(odd, CLayoutOptions(), 1);
		}
		else
			odd = Child(10, 10).Hidden().AddTo(table);
		Child(10, 10).AddTo(table);
		table.AddRow();
		Child(5, 5).AddTo(table);
		Child(5, 5).AddTo(table);
		EXPECT_EQ(table.GetColumnCount(), c.columns);
		table.PlaceAt(C2DPoint(0, 0));
		// Marker: 10 + 10 + 10 = 30 for two columns; hidden cell: 10 + 10 + 0 + 10 + 10 = 40 for
		// three.
		EXPECT_EQ(table.GetSize().x, c.width);

		table.RemoveCell(odd, true);
		// With the odd cell gone, every row has 2 cells, giving 2 columns and 30.
		EXPECT_EQ(table.GetColumnCount(), 2);
		table.PlaceAt(C2DPoint(0, 0));
		EXPECT_EQ(table.GetSize().x, 30);
	}
}
