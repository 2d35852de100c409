/*
 * Checks that layout cells built over light widgets move, size and show their widgets as test
 * groups arrange them. The fixture makes each widget with a test painter and keeps it in a vector
 * of unique pointers. Add hands each new cell to the given group and keeps a raw copy in cells for
 * checks. Positions are read from both the widget and its cell, and sizes from the widget's
 * painter, so each test sees whether the layout reached the widget. Groups are locals that end
 * with their test or loop pass, before the widgets are cleared.
 */
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"

#include "Layout/LayoutTestTrees.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Pellix::Core::C2DPoint;
using Pellix::GUI::LightWidgets::CGraphicsLightWidget;
using Pellix::Layout::CLayoutOptions;
using Pellix::Layout::IGroupLayoutCell;
using Pellix::Layout::kLayoutColumn;
using Pellix::Layout::kLayoutLayerStack;
using Pellix::Layout::kLayoutRow;
using PellixTest::Child;
using PellixTest::CTestGroup;
using PellixTest::CTestPainter;

namespace
{

typedef PellixTest::TCountingCell<Pellix::GUI::CLightWidgetLayoutCell> CCell;

// Marks a case's size as fitted to its content: the group then gets 0 for that size and the fit
// flag.
const int kFit = -1;

// Light widgets with test painters, and cells over them; the widgets outlive every cell.
class LightWidgetCell : public testing::Test
{
protected:
	// Heap widgets keep their address when the vector grows, so the returned pointer stays valid
	// until the vector is cleared.
	CGraphicsLightWidget* MakeWidget(int width, int height)
	{
		widgets.push_back(
		    std::make_unique<CGraphicsLightWidget>(new CTestPainter(C2DPoint(width, height), true), true));
		return widgets.back().get();
	}
	// A new owned cell over a new widget of the child's size, with the child's options.
	CCell* Add(IGroupLayoutCell& group, const Child& child, int type = kLayoutRow, int hMargin = 0,
	           int vMargin = 0)
	{
		CGraphicsLightWidget* widget = MakeWidget(child.width, child.height);
		auto* cell = new CCell(widget, hMargin, vMargin, 0, type);
		group.AddCell(cell, child.MakeOptions(), 1);
		// Hidden after it is added, so the group holds it but leaves it out of the arrangement.
		if (child.hidden)
			cell->SetDisplayed(false);
		cells.push_back(cell);
		return cell;
	}
	// Indices follow creation order across both Add and MakeWidget.
	CGraphicsLightWidget& Widget(size_t index) { return *widgets[index]; }
	C2DPoint PainterSize(size_t index) { return widgets[index]->GetGraphics()->GetSize(); }

	std::vector<std::unique_ptr<CGraphicsLightWidget>> widgets;
	std::vector<CCell*> cells;
};

} // namespace

// First case worked: width 5 + 30 + 2 + 40 + 5 = 82, height 3 + 20 + 3 = 26. The first child sits
// at x 100 + 5 and y 200 + 3 + (20 - 10) / 2 = 208, the second at x 105 + 30 + 2 = 137. The hidden
// child is never placed, so it keeps (0, 0), its 50 × 50 painter and stays invisible.
TEST_F(LightWidgetCell, GroupsPlaceShowAndSizeTheirWidgets)
{
	// clang-format off
	const struct
	{
		const char* name;
		int type;
		int hMargin;
		int vMargin;
		int spacing;
		int fixedWidth;
		int fixedHeight;
		C2DPoint at;
		// In the flex case the 100 pixels left of 200 are split evenly between the two flex
		// children, 20 + 50 = 70 and 30 + 50 = 80. The relative case gives 0.5 × (200 - 2 × 10) =
		// 90.
		std::vector<Child> children;
		C2DPoint size;
		// In the column case alignment 0 puts x at the margin 2, alignment 2 at 2 + 30 - 20 = 12
		// and alignment 1 at 2 + (30 - 10) / 2 = 12; each row goes down by the previous height
		// plus spacing 3: 4, 17, 35.
		std::vector<C2DPoint> positions;
		std::vector<C2DPoint> painterSizes;
		std::vector<bool> visible;
	} cases[] = {
	    {"row with margins, spacing and a hidden child", kLayoutRow, 5, 3, 2, kFit, kFit, {100, 200},
	     {Child(30, 10), Child(40, 20), Child(50, 50).Hidden()}, {82, 26}, {{105, 208}, {137, 203}, {0, 0}},
	     {{30, 10}, {40, 20}, {50, 50}}, {true, true, false}},
	    {"flex shares resize the painters", kLayoutRow, 0, 0, 0, 200, 100, {0, 0},
	     {Child(20, 10).Flex(1), Child(30, 10).Flex(1), Child(50, 10)}, {200, 100}, {{0, 45}, {70, 45}, {150, 45}},
	     {{70, 10}, {80, 10}, {50, 10}}, {true, true, true}},
	    {"relative width", kLayoutRow, 10, 0, 0, 200, kFit, {0, 0}, {Child(30, 12).Width(0.5f), Child(40, 20)},
	     {200, 20}, {{10, 4}, {100, 0}}, {{90, 12}, {40, 20}}, {true, true}},
	    {"column with alignments", kLayoutColumn, 2, 4, 3, kFit, kFit, {0, 0},
	     {Child(30, 10).HAlign(0), Child(20, 15).HAlign(2), Child(10, 5).HAlign(1)}, {34, 44},
	     {{2, 4}, {12, 17}, {12, 35}}, {{30, 10}, {20, 15}, {10, 5}}, {true, true, true}},
	};
	// clang-format on
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Cleared only now, after the previous pass's group and its cells are gone, so no cell
		// outlives its widget.
		widgets.clear();
		cells.clear();
		CTestGroup group(c.fixedWidth == kFit ? 0 : c.fixedWidth, c.fixedHeight == kFit ? 0 : c.fixedHeight,
		                 c.hMargin, c.vMargin, c.spacing, c.type);
		group.SetFitWidth(c.fixedWidth == kFit);
		group.SetFitHeight(c.fixedHeight == kFit);
		for (const Child& child : c.children)
			Add(group, child);
		group.PlaceAt(c.at);
		EXPECT_EQ(group.GetSize(), c.size);
		for (size_t i = 0; i < c.children.size(); ++i)
		{
			SCOPED_TRACE(i);
			EXPECT_EQ(Widget(i).GetPosition(), c.positions[i]);
			// The cell reports the same position it gave its widget.
			EXPECT_EQ(cells[i]->Position(), c.positions[i]);
			EXPECT_EQ(PainterSize(i), c.painterSizes[i]);
			EXPECT_EQ(Widget(i).IsVisible(), c.visible[i]);
		}
	}
}

TEST_F(LightWidgetCell, ChildrenAreLaidOutInTheWidgetsOwnCoordinates)
{
	// A layer stack over a 200 x 100 widget, hm 3, vm 2.
	CTestGroup root(0, 0, 0, 0, 0, kLayoutRow);
	CCell* stack = Add(root, Child(200, 100), kLayoutLayerStack, 3, 2);
	Add(*stack, Child(10, 10).HPos(7).VPos(9));
	Add(*stack, Child(20, 5).HAlign(2).VAlign(2));
	Add(*stack, Child(8, 8).HAlign(0).VAlign(0).Hidden());
	root.PlaceAt(C2DPoint(50, 60));

	// The second pass checks that laying the stack out again where it already is gives the same
	// positions.
	for (int pass = 0; pass < 2; ++pass)
	{
		SCOPED_TRACE(pass == 0 ? "placed" : "laid out again where it is");
		EXPECT_EQ(Widget(0).GetPosition(), C2DPoint(50, 60));
		EXPECT_EQ(stack->Position(), C2DPoint(50, 60));
		EXPECT_EQ(Widget(1).GetPosition(), C2DPoint(7, 9));
		// Placed relative to the stack's widget, not the root: 200 - 3 - 20 = 177 and 100 - 2 - 5
		// = 93, although the stack sits at (50, 60).
		EXPECT_EQ(Widget(2).GetPosition(), C2DPoint(177, 93));
		// A layer stack places its hidden children too.
		EXPECT_EQ(Widget(3).GetPosition(), C2DPoint(3, 2));
		EXPECT_FALSE(Widget(3).IsVisible());
		stack->Relayout();
	}
}

TEST_F(LightWidgetCell, ThePainterSizeIsAdoptedOnceAtTheFirstComputation)
{
	for (bool enabled : {false, true})
	{
		SCOPED_TRACE(enabled ? "layout enabled" : "layout disabled");
		widgets.clear();
		CTestGroup row(0, 0, 0, 0, 0, kLayoutRow);
		CCell* adopted = Add(row, Child(30, 10));
		CCell* resizedBefore = Add(row, Child(30, 10));
		CCell* setBefore = Add(row, Child(30, 10));
		// Before the first computation: the painter's new size is adopted, an explicit fixed size wins.
		Widget(1).GetGraphics()->SetSize(C2DPoint(44, 12));
		setBefore->SetFixedSize(C2DPoint(40, 40));
		row.SetLayoutEnabled(enabled);
		// Worked: the row is 30 + 44 + 40 = 114 wide and 40 high, and the third widget sits at 30
		// + 44 = 74; the results are the same whether layout is enabled or not.
		row.PlaceAt(C2DPoint(0, 0));
		EXPECT_EQ(adopted->GetSize(), C2DPoint(30, 10));
		EXPECT_EQ(resizedBefore->GetSize(), C2DPoint(44, 12));
		EXPECT_EQ(setBefore->GetSize(), C2DPoint(40, 40));
		EXPECT_EQ(PainterSize(2), C2DPoint(40, 40));
		EXPECT_EQ(Widget(2).GetPosition(), C2DPoint(74, 0));
		EXPECT_EQ(row.GetSize(), C2DPoint(114, 40));

		// Afterwards the cell's size wins: the next arrangement gives the painter its size back.
		Widget(0).GetGraphics()->SetSize(C2DPoint(50, 50));
		adopted->SetLayoutEnabled(true);
		// Updating the cell's layout gives the painter the cell's 30 × 10 in place of the 50 × 50
		// set on it.
		adopted->UpdateLayout();
		EXPECT_EQ(adopted->GetSize(), C2DPoint(30, 10));
		EXPECT_EQ(PainterSize(0), C2DPoint(30, 10));
	}
}

TEST_F(LightWidgetCell, WidgetVisibilityFollowsItsOwnFlagAtOnceAndTheCellAtTheNextArrangement)
{
	CTestGroup root(0, 0, 0, 0, 0, kLayoutColumn);
	CCell* row = Add(root, Child(100, 50), kLayoutRow);
	CCell* leaf = Add(*row, Child(10, 10));
	CCell* other = Add(root, Child(10, 10));
	// Widget 0 is the row's, 1 the leaf's, 2 the other cell's and 3 this one, made outside Add.
	CGraphicsLightWidget* hiddenWidget = MakeWidget(10, 10);
	hiddenWidget->SetVisible(false);
	auto* startsHidden = new CCell(hiddenWidget, 0, 0, 0, kLayoutRow);
	root.AddCell(startsHidden, CLayoutOptions(), 1);
	root.PlaceAt(C2DPoint(0, 0));
	EXPECT_TRUE(Widget(1).IsVisible());
	// The widget's wish at construction is kept.
	EXPECT_FALSE(startsHidden->IsWidgetVisible());
	EXPECT_FALSE(hiddenWidget->IsVisible());

	// The cell's own wish reaches the widget at once, and a later arrangement keeps it.
	leaf->SetWidgetVisible(false);
	EXPECT_FALSE(Widget(1).IsVisible());
	root.Relayout();
	EXPECT_FALSE(Widget(1).IsVisible());
	leaf->SetWidgetVisible(true);
	EXPECT_TRUE(Widget(1).IsVisible());

	// Layout disabled: hiding the cell waits for the next arrangement.
	other->SetDisplayed(false);
	EXPECT_TRUE(Widget(2).IsVisible());
	root.Relayout();
	EXPECT_FALSE(Widget(2).IsVisible());
	// The widget of the cell no longer displayed is left at (0, 0).
	EXPECT_EQ(Widget(2).GetPosition(), C2DPoint(0, 0));

	// A hidden ancestor keeps the widget hidden whatever its own wish.
	row->SetDisplayed(false);
	root.Relayout();
	EXPECT_FALSE(Widget(1).IsVisible());
	leaf->SetWidgetVisible(true);
	// The leaf's wish is already true, yet the hidden row keeps its widget hidden until the row is
	// displayed and arranged again.
	EXPECT_FALSE(Widget(1).IsVisible());
	row->SetDisplayed(true);
	root.Relayout();
	EXPECT_TRUE(Widget(1).IsVisible());
}

TEST_F(LightWidgetCell, AGrowingCellInAFitRowMovesTheWidgetsAfterIt)
{
	CTestGroup root(0, 0, 0, 0, 0, kLayoutColumn);
	auto* row = new CTestGroup(0, 0, 0, 0, 2, kLayoutRow);
	root.AddCell(row, CLayoutOptions(), 1);
	CCell* first = Add(*row, Child(30, 10));
	Add(*row, Child(20, 10));
	root.SetLayoutEnabled(true);
	root.PlaceAt(C2DPoint(10, 20));
	EXPECT_EQ(Widget(1).GetPosition(), C2DPoint(42, 20));
	// Counts start from here, so the check below sees only what the size change causes.
	root.ResetCounts();

	first->SetFixedSize(C2DPoint(50, 10));
	// Growing the first widget from 30 to 50 takes one arrangement of the enabled root and moves
	// the second from 10 + 30 + 2 = 42 to 10 + 50 + 2 = 62.
	EXPECT_EQ(root.arrangeCount, 1);
	EXPECT_EQ(PainterSize(0), C2DPoint(50, 10));
	EXPECT_EQ(Widget(0).GetPosition(), C2DPoint(10, 20));
	EXPECT_EQ(Widget(1).GetPosition(), C2DPoint(62, 20));
}

TEST_F(LightWidgetCell, ACellHiddenSinceItWasBuiltKeepsThePainterSizeUntilItIsShown)
{
	CTestGroup row(0, 0, 0, 0, 2, kLayoutRow);
	Add(row, Child(10, 10));
	CCell* hidden = Add(row, Child(50, 40).Hidden());
	row.SetLayoutEnabled(true);
	row.PlaceAt(C2DPoint(0, 0));
	EXPECT_EQ(PainterSize(1), C2DPoint(50, 40));

	hidden->SetDisplayed(true);
	EXPECT_EQ(hidden->GetSize(), C2DPoint(50, 40));
	EXPECT_EQ(PainterSize(1), C2DPoint(50, 40));
	EXPECT_TRUE(Widget(1).IsVisible());
	// Once shown, the second widget follows the first at 10 + 2 = 12, and the row becomes 10 + 2 +
	// 50 = 62 by 40.
	EXPECT_EQ(Widget(1).GetPosition(), C2DPoint(12, 0));
	EXPECT_EQ(row.GetSize(), C2DPoint(62, 40));
}
