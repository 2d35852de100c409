/*
 * Loads single layout elements into a fresh recording base cell and checks what the reader set,
 * both on the inserted cell and on the options its parent keeps for it. LoadCell resets the skin
 * UI and the handler, installs a new CRecordingCell as the base, reads the element wrapped in SKIN
 * and returns the one cell recorded. Options reads the stored options of that same first
 * insertion, so it only makes sense after LoadCell. Table-driven cases run in loops, with
 * SCOPED_TRACE naming the element.
 */
#include <gtest/gtest.h>

#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/CTableLayoutCell.h"

#include "SkinEngine/SkinUI/LightRootFragment.h"
#include "SkinEngine/SkinUI/SkinDocumentTrace.h"

#include <cmath>
#include <string>

using namespace Pellix;

namespace
{

class LayoutElements : public PellixTest::LightRootFragment
{
protected:
	// Reads one element into a fresh base cell and hands out the cell it inserted there.
	Layout::ILayoutCell& LoadCell(const std::string& element)
	{
		// Clearing registered widgets first, then the handler, and then building a new recording
		// cell makes each call independent: the returned cell is always the first insertion of
		// this read, never one from an earlier case.
		m_SkinUI.ClearUI();
		Clear();
		m_Cell = new PellixTest::CRecordingCell();
		m_SkinUI.AddLayoutCell(m_Cell);
		// UseBase has to come after the new cell is made, because the handler state it restores
		// points at m_Cell.
		UseBase(true, true);
		EXPECT_TRUE(Load("<SKIN>" + element + "</SKIN>")) << Problems();
		// One insertion is expected because the SKIN holds one top-level element; elements nested
		// in it go into that element's cell, not into the base.
		EXPECT_EQ(m_Cell->inserted.size(), 1u);
		return *m_Cell->inserted.front().cell;
	}
	const Layout::CLayoutOptions& Options() const
	{
		// The options checked are the parent's stored copy, not the ones passed in; the reference
		// cast throws std::bad_cast if the stored options are of another type.
		return dynamic_cast<const Layout::CLayoutOptions&>(*m_Cell->inserted.front().options);
	}
};

TEST_F(LayoutElements, GroupsReadTheirTypeSizeMarginsSpacingAndInternalAlignment)
{
	// The cases show the codes: layout type 0 row, 1 column, 2 layer stack; alignment 0 left or
	// top, 1 centre, 2 right or bottom. Words match only in lower case, so layout_type 'Row' stays
	// a column and internal_h_align 'Left' stays centred.
	const struct
	{
		const char* element;
		int layoutType;
		bool fitWidth;
		bool fitHeight;
		Core::C2DPoint fixed;
		int hMargin;
		int vMargin;
		int spacing;
		int hAlign;
		int vAlign;
	} cases[] = {
	    // Internal alignment is centred unless given, although a new cell starts at the top left.
	    {"<COLUMN/>", 1, true, true, {-1, -1}, 0, 0, 0, 1, 1},
	    {"<ROW width='120'/>", 0, false, true, {120, -1}, 0, 0, 0, 1, 1},
	    {"<LAYER_STACK margin='3' v_margin='5' spacing='2'/>", 2, true, true, {-1, -1}, 3, 5, 2, 1, 1},
	    {"<CELL layout_type='row'/>", 0, true, true, {-1, -1}, 0, 0, 0, 1, 1},
	    {"<CELL layout_type='layer_stack'/>", 2, true, true, {-1, -1}, 0, 0, 0, 1, 1},
	    {"<CELL layout_type='Row'/>", 1, true, true, {-1, -1}, 0, 0, 0, 1, 1},
	    {"<CELL internal_h_align='left' internal_v_align='bottom'/>", 1, true, true, {-1, -1}, 0, 0, 0, 0, 2},
	    {"<CELL internal_h_align='Left' internal_v_align='top'/>", 1, true, true, {-1, -1}, 0, 0, 0, 1, 0},
	    // Pixel sizes and distances are bounded; a size below -1 counts as 0.
	    {"<ROW width='100000' height='-9' margin='-70000' spacing='99999'/>",
	     0,
	     false,
	     false,
	     {16384, 0},
	     -16384,
	     -16384,
	     16384,
	     1,
	     1},
	};
	// The last case traces the bounds: width 100000 becomes 16384 and clears fitWidth, height -9
	// becomes 0 and also clears fitHeight, margin -70000 gives -16384 for both margins, and
	// spacing 99999 gives 16384.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		auto& cell = dynamic_cast<Layout::CGroupLayoutCell&>(LoadCell(c.element));
		EXPECT_EQ(cell.GetLayoutType(), c.layoutType);
		EXPECT_EQ(cell.IsFitWidth(), c.fitWidth);
		EXPECT_EQ(cell.IsFitHeight(), c.fitHeight);
		EXPECT_EQ(cell.GetFixedSize(), c.fixed);
		EXPECT_EQ(cell.GetHMargin(), c.hMargin);
		EXPECT_EQ(cell.GetVMargin(), c.vMargin);
		EXPECT_EQ(cell.GetSpacing(), c.spacing);
		EXPECT_EQ(cell.GetInternalHAlign(), c.hAlign);
		EXPECT_EQ(cell.GetInternalVAlign(), c.vAlign);
	}
}

// The options every inserted cell reads, on the copy its parent keeps. A group reads "width" and
// "height" twice: pixels from their leading integer, a relative size when they end with "%".
TEST_F(LayoutElements, PlacementOptionsAreReadOnTheParentsCopy)
{
	// Third case traced: '50% ' ends with a space rather than '%', so the relative width stays -1,
	// yet its leading integer still gives a fixed width of 50; '12.5%' gives 0.125. An unreadable
	// h_position such as 'q' still counts as set, with position 0.
	const struct
	{
		const char* element;
		int hAlign;
		int vAlign;
		bool hSet;
		int hPosition;
		float width;
		float height;
		float flex;
		int fixedWidth;
	} cases[] = {
	    {"<ROW/>", 1, 1, false, 0, -1.0f, -1.0f, 0.0f, -1},
	    {"<ROW width='50%'/>", 1, 1, false, 0, 0.5f, -1.0f, 0.0f, 50},
	    {"<ROW width='50% ' height='12.5%'/>", 1, 1, false, 0, -1.0f, 0.125f, 0.0f, 50},
	    {"<ROW h_align='left' v_align='bottom' flex='2.5'/>", 0, 2, false, 0, -1.0f, -1.0f, 2.5f, -1},
	    {"<ROW h_align='right' v_align='Top'/>", 2, 1, false, 0, -1.0f, -1.0f, 0.0f, -1},
	    {"<ROW h_position='q'/>", 1, 1, true, 0, -1.0f, -1.0f, 0.0f, -1},
	    {"<ROW h_position='12px'/>", 1, 1, true, 12, -1.0f, -1.0f, 0.0f, -1},
	    {"<IMAGE width='50%'/>", 1, 1, false, 0, 0.5f, -1.0f, 0.0f, 50},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		Layout::ILayoutCell& cell = LoadCell(c.element);
		const Layout::CLayoutOptions& options = Options();
		EXPECT_EQ(options.GetHAlign(), c.hAlign);
		EXPECT_EQ(options.GetVAlign(), c.vAlign);
		EXPECT_EQ(options.IsHPositionSet(), c.hSet);
		EXPECT_EQ(options.GetHPosition(), c.hPosition);
		EXPECT_FALSE(options.IsVPositionSet());
		EXPECT_FLOAT_EQ(options.GetWidth(), c.width);
		EXPECT_FLOAT_EQ(options.GetHeight(), c.height);
		EXPECT_FLOAT_EQ(options.GetFlex(), c.flex);
		EXPECT_EQ(dynamic_cast<Layout::CGroupLayoutCell&>(cell).GetFixedSize().x, c.fixedWidth);
	}
}

TEST_F(LayoutElements, ARowOfATableHasAFixedOrARelativeHeightOrNeither)
{
	// Only a number followed by '%' makes a relative height. A leading integer, with or without
	// 'px', makes a fixed one, capped at 16384. Text, a bad percentage or a negative value leave
	// both at -1.
	const struct
	{
		const char* height;
		float relative;
		int fixed;
	} cases[] = {{"", -1.0f, -1},
	             {"height='25%'", 0.25f, -1},
	             {"height='30'", -1.0f, 30},
	             {"height='x'", -1.0f, -1},
	             {"height='30px'", -1.0f, 30},
	             {"height='x%'", -1.0f, -1},
	             {"height='100000'", -1.0f, 16384},
	             {"height='-5'", -1.0f, -1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.height);
		auto& table = dynamic_cast<Layout::CTableLayoutCell&>(
		    LoadCell(std::string("<TABLE><TABLE_ROW ") + c.height + "/></TABLE>"));
		// The insertion row is the TABLE_ROW just read; the cast is checked, so a table without a
		// row fails the case instead of dereferencing null.
		const auto* row = dynamic_cast<const Layout::CTableLayoutCell::CRow*>(table.GetInsertionRow());
		ASSERT_NE(row, nullptr);
		EXPECT_FLOAT_EQ(row->relativeHeight, c.relative);
		EXPECT_EQ(row->fixedHeight, c.fixed);
	}
}

TEST_F(LayoutElements, ACellThatIsNotDisplayedHidesItsWidgetAndOnlyFalseSaysSo)
{
	for (const char* display : {"false", "False", "0", ""})
	{
		SCOPED_TRACE(display);
		Layout::ILayoutCell& cell =
		    LoadCell(std::string("<ROW display='") + display + "'><IMAGE image='10x10.png'/></ROW>");
		// Only the exact lower-case 'false' hides the cell: 'False', '0' and an empty value all
		// leave the cell displayed and the image, the root's first light child, visible.
		const bool displayed = std::string(display) != "false";
		EXPECT_EQ(cell.IsDisplayed(), displayed);
		EXPECT_EQ(Children(*m_LightRoot).front()->IsVisible(), displayed);
	}
}

TEST_F(LayoutElements, ARowOutsideATableFailsAndLeavesTheStacksBalanced)
{
	// TABLE_ROW needs an enclosing TABLE. The load fails here, yet the handler has no open
	// elements left, so each element pushed was still popped.
	EXPECT_FALSE(Load("<SKIN><ROW><TABLE_ROW height='3'/><IMAGE image='10x10.png'/></ROW></SKIN>"));
	EXPECT_EQ(Problems(), "E Cannot TABLE_ROW element outside a TABLE element.");
	EXPECT_FALSE(m_Handler.HasOpenElements());
	// The image went into the row all the same.
	EXPECT_EQ(m_Cell->inserted.size(), 1u);
	// The root holds exactly one light child, the image read after the refused element.
	EXPECT_EQ(Children(*m_LightRoot).size(), 1u);
}

class LayoutParameters : public PellixTest::SkinDocumentTrace
{
};

// Published placement options act on the parent's copy: writing them moves the cell at once.
TEST_F(LayoutParameters, APublishedAlignmentMovesTheCellInItsParent)
{
	// The image is 10 pixels wide in a 50-pixel column. Centred, it sits at (50 - 10) / 2 = 20;
	// h_align 2 (right) moves it to 50 - 10 = 40 without a reload.
	ASSERT_TRUE(Load("<SKIN><COLUMN width='50'><IMAGE image='10x10.png' id='i'/></COLUMN>"
	                 "<EXPOSED_OBJECTS object_ids='i.h_align;i.visible'/></SKIN>"))
	    << m_Trace.Problems();
	GUI::ILightWidget& image = *Entry("IMAGE").light;
	EXPECT_EQ(image.GetPosition().x, 20);
	DataModel::ICaptureParam* hAlign = Param("i.h_align");
	ASSERT_NE(hAlign, nullptr);
	EXPECT_EQ(hAlign->GetValue(), 1.0f);
	hAlign->SetValue(2.0f);
	EXPECT_EQ(image.GetPosition().x, 40);
	DataModel::ICaptureParam* visible = Param("i.visible");
	ASSERT_NE(visible, nullptr);
	visible->SetValue(0.0f);
	EXPECT_FALSE(image.IsVisible());
}

} // namespace

// Plots, scales and pads hand their "width" and "height" to the cell as fixed sizes, and fit what
// they are not given; a percentage is pixels for the widget and a relative size for the cell. A
// ruler keeps the thickness of its labels as its height and never fits it.
TEST_F(LayoutElements, PlotsScalesAndPadsFitWhatTheirSizeDoesNotGive)
{
	// Unlike groups, a plot with no size keeps a fixed size of 0 rather than -1. Width '100%'
	// becomes 100 fixed pixels and also a relative width of 1.0 in the parent's options.
	const struct
	{
		const char* element;
		bool fitWidth;
		bool fitHeight;
		Core::C2DPoint fixed;
		float relativeWidth;
	} cases[] = {
	    {"<CURVE_GRAPH/>", true, true, {0, 0}, -1.0f},
	    {"<CURVE_GRAPH width='100%'/>", false, true, {100, 0}, 1.0f},
	    {"<XY_CURVES_GRAPH height='30'/>", true, false, {0, 30}, -1.0f},
	    {"<SURFACE_COLORMAP_2DPLOT/>", true, true, {0, 0}, -1.0f},
	    {"<GRID width='50' height='20'/>", false, false, {50, 20}, -1.0f},
	    {"<COLOR_SCALE/>", true, true, {0, 0}, -1.0f},
	    {"<XY_PARAM_PAD width='120'/>", false, true, {120, 0}, -1.0f},
	    {"<XY_ZOOM_SELECT_PAD width='120'/>", false, true, {120, 0}, -1.0f},
	    {"<XYZ_IMAGE_PARAM_JOYSTICK width='120'/>", false, true, {120, 0}, -1.0f},
	    {"<XYZ_PARAM_SCRATCH_PAD width='120'/>", false, true, {120, 0}, -1.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		auto& cell = dynamic_cast<Layout::CGroupLayoutCell&>(LoadCell(c.element));
		EXPECT_EQ(cell.IsFitWidth(), c.fitWidth);
		EXPECT_EQ(cell.IsFitHeight(), c.fitHeight);
		EXPECT_EQ(cell.GetFixedSize(), c.fixed);
		EXPECT_FLOAT_EQ(Options().GetWidth(), c.relativeWidth);
	}
	// The ruler's height is only checked to be positive, whatever the orientation or width; with
	// an explicit height of 12 and width of 80, neither dimension fits.
	for (const char* element : {"<RULER/>", "<RULER orientation='vertical' width='9'/>"})
	{
		SCOPED_TRACE(element);
		auto& cell = dynamic_cast<Layout::CGroupLayoutCell&>(LoadCell(element));
		EXPECT_FALSE(cell.IsFitHeight());
		EXPECT_GT(cell.GetFixedSize().y, 0);
	}
	auto& ruler = dynamic_cast<Layout::CGroupLayoutCell&>(LoadCell("<RULER width='80' height='12'/>"));
	EXPECT_FALSE(ruler.IsFitWidth());
	EXPECT_FALSE(ruler.IsFitHeight());
	EXPECT_EQ(ruler.GetFixedSize(), Core::C2DPoint(80, 12));
}
