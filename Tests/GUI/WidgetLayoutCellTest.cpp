/*
 * Checks the layout cell that wraps a native widget: it gives the widget its size and position,
 * lays its children out in an inner group that fills the widget's client area, sets the widget's
 * visibility, and decides whether a change inside it stays there or reaches the root. CFakeWidget
 * supplies the frame insets, parent widget and native handle that the cell reads. CCell adds the
 * counters the tests use to see which layout passes ran. Child(...).AddTo builds leaves of known
 * size inside a cell or a test group.
 */
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"

#include "Layout/LayoutTestTrees.h"
#include "Support/FakeHostWidget.h"
#include "Support/FunctionCommand.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Layout::CLayoutOptions;
using Pellix::Layout::ILayoutOptions;
using Pellix::Layout::kLayoutColumn;
using Pellix::Layout::kLayoutRow;
using PellixTest::CFunctionCommand;
using PellixTest::Child;
using PellixTest::CTestGroup;
using PellixTest::CTestLeaf;

namespace
{

// Counting wrapper over the cell under test. After ResetCounts, arrangeCount and computeCount show
// whether a change inside the cell arranged it or reached its parent.
typedef PellixTest::TCountingCell<Pellix::GUI::CWidgetLayoutCell> CCell;

// A native widget with a frame: its client area is its size less the insets, unless the test fixes the
// client rectangle. It may name a parent widget and pretend to have a native view.
class CFakeWidget : public PellixTest::CFakeHostWidget
{
public:
	// The four insets form the frame; with all of them zero the client area is the whole widget.
	CFakeWidget(const C2DPoint& size, int left = 0, int top = 0, int right = 0, int bottom = 0)
	    : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom)
	{
		SetSize(size);
	}

	void SetParentWidget(Pellix::GUI::IWidget* parent) { m_Parent = parent; }
	void SetNativeHandle(Pellix::GUI::NativeViewHandle handle) { m_Handle = handle; }
	void FixClientRect(const C2DRectangle& rect)
	{
		m_FixedClient = rect;
		m_ClientFixed = true;
	}

	// Without a fixed rectangle the client area is the size less the insets: 220 × 100 with insets
	// 10, 22, 10, 0 gives (10, 22, 200, 78).
	C2DRectangle GetClientRect() const override
	{
		if (m_ClientFixed)
			return m_FixedClient;
		const C2DPoint size = GetSize();
		return C2DRectangle(m_Left, m_Top, size.x - m_Left - m_Right, size.y - m_Top - m_Bottom);
	}
	// Read from GetClientRect, so a fixed client rectangle fixes the client size as well.
	C2DPoint GetClientSize() const override
	{
		const C2DRectangle client = GetClientRect();
		return C2DPoint(client.width, client.height);
	}
	Pellix::GUI::IWidget* GetParentWidget() const override { return m_Parent; }
	Pellix::GUI::NativeViewHandle GetNativeHandle() const override { return m_Handle; }

private:
	int m_Left;
	int m_Top;
	int m_Right;
	int m_Bottom;
	bool m_ClientFixed = false;
	C2DRectangle m_FixedClient;
	Pellix::GUI::IWidget* m_Parent = nullptr;
	Pellix::GUI::NativeViewHandle m_Handle = nullptr;
};

} // namespace

TEST(WidgetLayoutCell, AFixedCellHasTheWidgetsSizeAndLaysChildrenOutInsideIt)
{
	CFakeWidget widget(C2DPoint(200, 100));
	CCell cell(&widget, 5, 4, 2, kLayoutRow);
	CTestLeaf* first = Child(30, 10).VAlign(0).AddTo(cell);
	CTestLeaf* second = Child(40, 20).VAlign(2).AddTo(cell);
	// Reaches the inner group, which is as large as the client area: 118 free pixels.
	cell.SetInternalAlign(2, 0);
	// Placing moves the widget itself to the point, while the cell keeps the widget's 200 × 100.
	cell.PlaceAt(C2DPoint(50, 60));

	EXPECT_EQ(cell.GetSize(), C2DPoint(200, 100));
	EXPECT_EQ(widget.GetSize(), C2DPoint(200, 100));
	EXPECT_EQ(widget.GetPosition(), C2DPoint(50, 60));
	EXPECT_EQ(cell.Position(), C2DPoint(50, 60));
	// Children are placed in the widget's own coordinates, not at the cell's (50, 60): 123 = 5 +
	// 118, 155 = 123 + 30 + 2, and the bottom-aligned second child sits at 100 − 4 − 20 = 76.
	EXPECT_EQ(first->Position(), C2DPoint(123, 4));
	EXPECT_EQ(second->Position(), C2DPoint(155, 76));
}

TEST(WidgetLayoutCell, FitAxesAreTheContentPlusTheWidgetsFrame)
{
	// 220 x 100 with a client area at (10, 22), 200 x 78.
	CFakeWidget widget(C2DPoint(220, 100), 10, 22, 10, 0);
	CCell cell(&widget, 0, 0, 0, kLayoutRow);
	CTestLeaf* leaf = Child(150, 20).AddTo(cell);
	cell.SetFitWidth(true);
	cell.SetFitHeight(true);
	cell.SetLayoutEnabled(true);
	cell.PlaceAt(C2DPoint(0, 0));

	// 220 − 200 − 10 + (150 + 10) and 100 − 78 − 22 + (20 + 22).
	EXPECT_EQ(cell.GetSize(), C2DPoint(170, 42));
	EXPECT_EQ(widget.GetSize(), C2DPoint(170, 42));
	EXPECT_EQ(leaf->Position(), C2DPoint(10, 22));

	// Computing again, with the widget now at its new size, keeps the size and does not count the frame
	// twice.
	int notified = 0;
	CFunctionCommand count([&notified] { ++notified; });
	cell.GetSizeChangedEvent().AddListener(&count);
	cell.UpdateLayout();
	// A second pass at the same size must also leave it unchanged, which catches a frame added
	// again on each pass.
	cell.UpdateLayout();
	EXPECT_EQ(cell.GetSize(), C2DPoint(170, 42));
	EXPECT_EQ(notified, 0);

	// A grown child grows the cell by as much, and only one size change is reported.
	leaf->SetFixedSize(C2DPoint(180, 20));
	// 200 = 170 + 30, the width the leaf grew by; setting the child's size laid the cell out again
	// with no explicit call.
	EXPECT_EQ(cell.GetSize(), C2DPoint(200, 42));
	EXPECT_EQ(notified, 1);
	cell.GetSizeChangedEvent().RemoveListener(&count);
}

TEST(WidgetLayoutCell, TheWidgetIsPlacedInItsParentsClientAreaAndItsHostsCoordinates)
{
	const struct
	{
		const char* name;
		bool parent;
		bool nativeHandle;
		bool owner;
		C2DPoint expected;
	} cases[] = {
	    {"no parent", false, false, false, {30, 50}},
	    {"parent's client area starts 22 lower", true, false, false, {30, 28}},
	    {"owner light widget of a created widget", false, true, true, {35, 57}},
	    {"owner light widget before creation", false, false, true, {30, 50}},
	    {"both", true, true, true, {35, 35}},
	};
	// Each expected position is the cell's (30, 50), plus the owner's (5, 7) only when the widget
	// has a native handle, less the parent's client offset (0, 22) when there is a parent: "both"
	// gives (30 + 5, 50 + 7 − 22) = (35, 35).
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CFakeWidget parent(C2DPoint(300, 200), 0, 22);
		Pellix::GUI::LightWidgets::CGraphicsLightWidget owner(
		    new PellixTest::CTestPainter(C2DPoint(1, 1), true), true);
		owner.SetPosition(C2DPoint(5, 7));
		CFakeWidget widget(C2DPoint(40, 30));
		// Only the address of handle is used, as a non-null native handle.
		int handle = 0;
		if (c.parent)
			widget.SetParentWidget(&parent);
		if (c.nativeHandle)
			widget.SetNativeHandle(&handle);
		CCell cell(&widget, 0, 0, 0, kLayoutRow);
		if (c.owner)
			cell.SetOwnerLightWidget(&owner);
		cell.PlaceAt(C2DPoint(30, 50));
		EXPECT_EQ(widget.GetPosition(), c.expected);
		EXPECT_EQ(cell.Position(), C2DPoint(30, 50));
	}
}

TEST(WidgetLayoutCell, WidgetVisibilityFollowsItsOwnFlagAtOnceAndTheCellAtTheNextArrangement)
{
	CTestGroup root(0, 0, 0, 0, 0, kLayoutColumn);
	CFakeWidget widget(C2DPoint(40, 30));
	auto* cell = new CCell(&widget, 0, 0, 0, kLayoutRow);
	root.AddCell(cell, CLayoutOptions(), 1);
	root.PlaceAt(C2DPoint(0, 0));
	EXPECT_TRUE(widget.IsVisible());

	// SetWidgetVisible acts on the widget at once, without a layout pass, and a later Relayout
	// keeps it hidden.
	cell->SetWidgetVisible(false);
	EXPECT_FALSE(widget.IsVisible());
	EXPECT_FALSE(cell->IsWidgetVisible());
	root.Relayout();
	EXPECT_FALSE(widget.IsVisible());
	cell->SetWidgetVisible(true);
	EXPECT_TRUE(widget.IsVisible());

	// SetDisplayed only takes effect at the next arrangement, here Relayout.
	cell->SetDisplayed(false);
	EXPECT_TRUE(widget.IsVisible());
	root.Relayout();
	EXPECT_FALSE(widget.IsVisible());
	// While the cell is not displayed, the widget's own flag cannot show it.
	cell->SetWidgetVisible(true);
	EXPECT_FALSE(widget.IsVisible());

	// A widget hidden at construction stays hidden.
	CFakeWidget hiddenWidget(C2DPoint(10, 10));
	hiddenWidget.SetVisible(false);
	CCell hiddenCell(&hiddenWidget, 0, 0, 0, kLayoutRow);
	hiddenCell.PlaceAt(C2DPoint(0, 0));
	EXPECT_FALSE(hiddenWidget.IsVisible());
}

TEST(WidgetLayoutCell, ChildCellsLiveInTheInnerGroup)
{
	CFakeWidget widget(C2DPoint(100, 40));
	CCell cell(&widget, 0, 0, 0, kLayoutRow);
	bool ownedDeleted = false;
	bool borrowedDeleted = false;
	CTestLeaf* owned = Child(10, 10).AddTo(cell);
	owned->deleted = &ownedDeleted;
	CTestLeaf borrowed(20, 10);
	borrowed.deleted = &borrowedDeleted;
	// Ownership 0 leaves borrowed, a local object, undeleted by the cell; the returned options
	// belong to this child.
	ILayoutOptions* options = cell.AddCell(&borrowed, CLayoutOptions(), 0);
	ASSERT_NE(options, nullptr);
	cell.SetLayoutEnabled(true);
	cell.PlaceAt(C2DPoint(0, 0));
	// The inner group takes the client size: its children are centred in 40 pixels.
	EXPECT_EQ(owned->Position(), C2DPoint(0, 15));
	EXPECT_EQ(borrowed.Position(), C2DPoint(10, 15));

	// The options handed out lay the cell out again.
	options->SetHPosition(50);
	// Setting the position through the options lays the cell out at once: x is 50 and y stays
	// centred at 15.
	EXPECT_EQ(borrowed.Position(), C2DPoint(50, 15));

	// The one-argument RemoveCell deletes an owned child; the cell stays in place.
	cell.RemoveCell(owned);
	EXPECT_TRUE(ownedDeleted);
	EXPECT_EQ(borrowed.Position(), C2DPoint(50, 15));
	EXPECT_EQ(cell.GetSize(), C2DPoint(100, 40));

	// Clear empties the inner group only: new children are laid out as before.
	cell.Clear();
	// Clear reaches the borrowed child, as clearCount 1 shows, but with ownership 0 does not
	// delete it.
	EXPECT_EQ(borrowed.clearCount, 1);
	EXPECT_FALSE(borrowedDeleted);
	CTestLeaf* fresh = Child(15, 10).AddTo(cell);
	EXPECT_EQ(fresh->Position(), C2DPoint(0, 15));
	EXPECT_EQ(widget.GetPosition(), C2DPoint(0, 0));
}

TEST(WidgetLayoutCell, AChangeInsideAFixedWidgetCellStopsThereAndAFitOneReachesTheRoot)
{
	for (bool fit : {false, true})
	{
		SCOPED_TRACE(fit ? "fit width" : "fixed");
		CTestGroup root(0, 0, 0, 0, 0, kLayoutRow);
		CFakeWidget widget(C2DPoint(100, 40));
		auto* cell = new CCell(&widget, 0, 0, 2, kLayoutRow);
		root.AddCell(cell, CLayoutOptions(), 1);
		CTestLeaf* after = Child(10, 10).AddTo(root);
		CTestLeaf* first = Child(10, 10).AddTo(*cell);
		CTestLeaf* second = Child(10, 10).AddTo(*cell);
		cell->SetFitWidth(fit);
		root.SetLayoutEnabled(true);
		root.PlaceAt(C2DPoint(10, 20));
		// Counts are reset after the first placement, so only the resize below is counted.
		root.ResetCounts();
		cell->ResetCounts();
		const C2DPoint afterBefore = after->Position();

		first->SetFixedSize(C2DPoint(30, 10));
		// The gap of 2 puts second right after the grown first child: 30 + 2 = 32.
		EXPECT_EQ(second->Position(), C2DPoint(32, 15));
		EXPECT_EQ(widget.GetPosition(), C2DPoint(10, 20));
		if (fit)
		{
			EXPECT_EQ(root.arrangeCount, 1);
			// With fit width the widget grows from 10 + 2 + 10 = 22 to 30 + 2 + 10 = 42, and the
			// sibling after it moves by the difference, 20.
			EXPECT_EQ(widget.GetSize(), C2DPoint(42, 40));
			EXPECT_EQ(after->Position().x, afterBefore.x + 20);
		}
		else
		{
			// With a fixed widget the root neither computes nor arranges; only the cell arranges
			// once, and the sibling stays put.
			EXPECT_EQ(root.computeCount + root.arrangeCount, 0);
			EXPECT_EQ(cell->arrangeCount, 1);
			EXPECT_EQ(widget.GetSize(), C2DPoint(100, 40));
			EXPECT_EQ(after->Position(), afterBefore);
		}
	}
}

TEST(WidgetLayoutCell, HostileSizesAndPositionsSaturate)
{
	// A frame of more than the int range, an owner and a parent offset at the ends of the range.
	CFakeWidget widget(C2DPoint(INT_MAX, INT_MAX));
	widget.FixClientRect(C2DRectangle(INT_MIN, INT_MIN, 0, 0));
	CFakeWidget parent(C2DPoint(10, 10));
	parent.FixClientRect(C2DRectangle(INT_MIN, INT_MIN, 10, 10));
	widget.SetParentWidget(&parent);
	int handle = 0;
	widget.SetNativeHandle(&handle);
	Pellix::GUI::LightWidgets::CGraphicsLightWidget owner(new PellixTest::CTestPainter(C2DPoint(1, 1), true),
	                                                      true);
	owner.SetPosition(C2DPoint(INT_MAX, INT_MAX));

	CCell cell(&widget, 0, 0, 0, kLayoutRow);
	cell.SetOwnerLightWidget(&owner);
	cell.SetFit(true);
	// Each size and position sum here goes past the int range, for example INT_MAX plus the
	// owner's INT_MAX less the parent's INT_MIN offset; the expected values show each sum stopping
	// at INT_MAX instead of wrapping.
	cell.PlaceAt(C2DPoint(INT_MAX, INT_MAX));
	EXPECT_EQ(cell.GetSize(), C2DPoint(INT_MAX, INT_MAX));
	EXPECT_EQ(widget.GetPosition(), C2DPoint(INT_MAX, INT_MAX));
}
