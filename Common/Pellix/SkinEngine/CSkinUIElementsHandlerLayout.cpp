// The layout elements (rows, columns, cells, layer stacks, tables and their rows), the cells of widget
// elements, and the placement options every inserted cell reads.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/StringFunctions.h"
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/CTableLayoutCell.h"
#include "Pellix/Layout/ILayoutOptions.h"
#include "Pellix/SkinEngine/ISkinUI.h"

#include <algorithm>
#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

namespace
{

// Anything else is centred (1).
const SAttributeKeyword kHAlignments[] = {{"left", 0}, {"right", 2}};
// Like the horizontal table, it leaves the middle value 1 to the default passed to
// ReadKeywordAttribute.
const SAttributeKeyword kVAlignments[] = {{"top", 0}, {"bottom", 2}};

// A size given as a percentage of the parent: the text ends with "%".
bool ReadRelativeSize(const Containers::IConstNamedAttributes& attributes, const char* name, float& size)
{
	const char* text = attributes.GetValue(name);
	// A missing attribute and an empty value both give length 0 and are rejected before the index
	// length - 1 is read.
	const size_t length = text != nullptr ? std::strlen(text) : 0;
	if (length == 0 || text[length - 1] != '%')
		return false;
	double value = 0.0;
	// A value that ParseDouble rejects is not a relative size, and the caller then leaves that
	// dimension unset.
	if (Core::ParseDouble(text, value) == 0)
		return false;
	// The percentage is scaled to a fraction and clamped to ±1e30 before the float cast, so the
	// result stays within float range. For example, "50%" gives 0.5 and "150%" gives 1.5.
	size = static_cast<float>(std::min(std::max(value * 0.01, -1e30), 1e30));
	return true;
}

} // namespace

int CSkinUIElementsHandler::ReadLayoutType(const IAttributes& attributes)
{
	static const SAttributeKeyword kTypes[] = {{"row", Layout::kLayoutRow},
	                                           {"layer_stack", Layout::kLayoutLayerStack}};
	// Only "row" and "layer_stack" are recognised; any other value, or no attribute, gives a
	// column.
	return ReadKeywordAttribute(attributes, "layout_type", kTypes, Layout::kLayoutColumn);
}

void CSkinUIElementsHandler::ReadCellSpacing(const IAttributes& attributes, int& hMargin, int& vMargin,
                                             int& spacing)
{
	// "margin" is only the default for both axis margins. For example, margin="4" with
	// v_margin="2" gives h 4 and v 2. "spacing" does not depend on it and defaults to 0.
	const int margin = ReadPixelDistance(attributes, "margin", 0);
	hMargin = ReadPixelDistance(attributes, "h_margin", margin);
	vMargin = ReadPixelDistance(attributes, "v_margin", margin);
	spacing = ReadPixelDistance(attributes, "spacing", 0);
}

// Cells ------------------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::InsertCell(Layout::IGroupLayoutCell* cell, const IAttributes& attributes)
{
	// With no current cell the new cell is only pushed, and its layout options are never read.
	Layout::IGroupLayoutCell* parent = GetCurrentCell();
	Layout::ILayoutOptions* options =
	    parent != nullptr ? parent->AddCell(cell, Layout::CLayoutOptions(), 1) : nullptr;
	bool ok = true;
	if (options != nullptr)
	{
		// Only direct children of the base state's cell are also registered with the skin UI.
		if (parent == m_BaseState.m_Cell)
			m_SkinUI.AddLayoutCell(cell);
		// The attributes are read only when the parent accepted the cell. A refused cell therefore
		// returns true.
		ok = ReadLayoutOptions(options, attributes);
	}
	else if (parent != nullptr)
	{
		// Refused (a table without a row): nobody else would ever delete it.
		m_SkinUI.AddLayoutCell(cell);
	}
	// The cell is pushed whatever happened above, so the elements nested in it always see it as
	// their current cell.
	PushCell(cell);
	return ok;
}

bool CSkinUIElementsHandler::ReadLayoutOptions(Layout::ILayoutOptions* options, const IAttributes& attributes)
{
	if (options == nullptr)
		return true;
	// Alignment values other than the listed keywords, and absent ones, give 1.
	options->SetHAlign(ReadKeywordAttribute(attributes, "h_align", kHAlignments, 1));
	options->SetVAlign(ReadKeywordAttribute(attributes, "v_align", kVAlignments, 1));
	// Positions are set only when their attribute exists, so an absent one leaves the options'
	// default rather than writing 0.
	if (attributes.GetValue("h_position") != nullptr)
		options->SetHPosition(Containers::GetIntAttribute(attributes, "h_position", 0));
	if (attributes.GetValue("v_position") != nullptr)
		options->SetVPosition(Containers::GetIntAttribute(attributes, "v_position", 0));
	float relative = 0.0f;
	// Only percentage values reach the options. Pixel widths and heights are taken by the cell
	// constructors instead.
	if (ReadRelativeSize(attributes, "width", relative))
		options->SetWidth(relative);
	if (ReadRelativeSize(attributes, "height", relative))
		options->SetHeight(relative);
	options->SetFlex(Containers::GetFloatAttribute(attributes, "flex", 0.0f));
	return PublishLayoutOptions(*options, attributes);
}

bool CSkinUIElementsHandler::ReadGroupCellOptions(Layout::IGroupLayoutCell& cell,
                                                  const IAttributes& attributes)
{
	// Centred unless given, although a new cell starts at the top left.
	cell.SetInternalAlign(ReadKeywordAttribute(attributes, "internal_h_align", kHAlignments, 1),
	                      ReadKeywordAttribute(attributes, "internal_v_align", kVAlignments, 1));
	// The cell is hidden only by the exact value "false". Any other value, or none, displays it.
	cell.SetDisplayed(!Containers::IsAttributeEqual(attributes, "display", "false"));
	return PublishGroupCellOptions(cell, attributes);
}

bool CSkinUIElementsHandler::ReadGroupCellAttributes(Layout::CGroupLayoutCell& cell,
                                                     const IAttributes& attributes)
{
	// The && short-circuits here: when the options fail, the layout publication is not attempted.
	return ReadGroupCellOptions(cell, attributes) && PublishGroupCellLayout(cell, attributes);
}

template <class Cell>
bool CSkinUIElementsHandler::CompleteWidgetCell(Cell& cell, const IAttributes& attributes, bool fitWidth,
                                                bool fitHeight, bool useFixedSize, const Core::C2DPoint& size)
{
	cell.SetFitWidth(fitWidth);
	cell.SetFitHeight(fitHeight);
	// A fixed size is set only if at least one dimension does not fit its content.
	if (useFixedSize && (!fitWidth || !fitHeight))
		cell.SetFixedSize(size);
	// The attributes are read before insertion. InsertCell is on the left of && so it runs even
	// when reading failed, and the visibility publication runs only if both succeeded.
	bool ok = ReadGroupCellAttributes(cell, attributes);
	ok = InsertCell(&cell, attributes) && ok;
	return ok && PublishWidgetVisible(cell, attributes);
}

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::BuildLightWidgetCell(GUI::ILightWidget* widget,
                                                                          const IAttributes& attributes,
                                                                          const Core::C2DPoint& size,
                                                                          bool fitWidth, bool fitHeight,
                                                                          bool useFixedSize)
{
	int hMargin = 0, vMargin = 0, spacing = 0;
	ReadCellSpacing(attributes, hMargin, vMargin, spacing);
	GUI::CLightWidgetLayoutCell* cell =
	    new GUI::CLightWidgetLayoutCell(widget, hMargin, vMargin, spacing, ReadLayoutType(attributes));
	// On failure this returns null, although the cell has already been inserted and pushed by
	// CompleteWidgetCell.
	return CompleteWidgetCell(*cell, attributes, fitWidth, fitHeight, useFixedSize, size) ? cell : nullptr;
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::MakeNativeWidgetCell(GUI::IWidget* widget,
                                                                     const IAttributes& attributes,
                                                                     const Core::C2DPoint& size,
                                                                     bool fitWidth, bool fitHeight,
                                                                     bool useFixedSize, bool& ok)
{
	int hMargin = 0, vMargin = 0, spacing = 0;
	ReadCellSpacing(attributes, hMargin, vMargin, spacing);
	GUI::CWidgetLayoutCell* cell =
	    new GUI::CWidgetLayoutCell(widget, hMargin, vMargin, spacing, ReadLayoutType(attributes));
	// Unlike BuildLightWidgetCell, this gives back the cell even on failure and reports the
	// outcome through ok.
	ok = CompleteWidgetCell(*cell, attributes, fitWidth, fitHeight, useFixedSize, size);
	return cell;
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::BuildNativeWidgetCell(GUI::IWidget* widget,
                                                                      const IAttributes& attributes,
                                                                      const Core::C2DPoint& size,
                                                                      bool fitWidth, bool fitHeight,
                                                                      bool useFixedSize)
{
	bool ok = false;
	GUI::CWidgetLayoutCell* cell =
	    MakeNativeWidgetCell(widget, attributes, size, fitWidth, fitHeight, useFixedSize, ok);
	return ok ? cell : nullptr;
}

// Group elements ---------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginGroupCell(const IAttributes& attributes, int layoutType)
{
	PushStyle(attributes);
	// "width" and "height" are pixels here (50% reads 50) and relative sizes in the layout options.
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	int hMargin = 0, vMargin = 0, spacing = 0;
	ReadCellSpacing(attributes, hMargin, vMargin, spacing);
	Layout::CGroupLayoutCell* cell = new Layout::CGroupLayoutCell(std::max(width, 0), std::max(height, 0),
	                                                              hMargin, vMargin, spacing, layoutType);
	// The attributes are read before the fit flags and the fixed size are set, and the cell is
	// inserted last.
	bool ok = ReadGroupCellAttributes(*cell, attributes);
	cell->SetFitWidth(width == -1);
	cell->SetFitHeight(height == -1);
	cell->SetFixedSize(Core::C2DPoint(width, height));
	// InsertCell comes first in the && so the cell is always inserted and pushed, even when
	// reading the attributes failed.
	return InsertCell(cell, attributes) && ok;
}

bool CSkinUIElementsHandler::BeginColumn(const IAttributes& attributes)
{
	return BeginGroupCell(attributes, Layout::kLayoutColumn);
}

bool CSkinUIElementsHandler::BeginRow(const IAttributes& attributes)
{
	return BeginGroupCell(attributes, Layout::kLayoutRow);
}

bool CSkinUIElementsHandler::BeginCell(const IAttributes& attributes)
{
	// A generic cell takes its layout from "layout_type", which defaults to a column.
	return BeginGroupCell(attributes, ReadLayoutType(attributes));
}

bool CSkinUIElementsHandler::BeginLayerStack(const IAttributes& attributes)
{
	return BeginGroupCell(attributes, Layout::kLayoutLayerStack);
}

bool CSkinUIElementsHandler::EndGroupCell()
{
	// Ending a group cell only pops the style; nothing here pops the cell itself.
	PopStyle();
	return true;
}

bool CSkinUIElementsHandler::EndColumn()
{
	return EndGroupCell();
}

bool CSkinUIElementsHandler::EndRow()
{
	return EndGroupCell();
}

bool CSkinUIElementsHandler::EndCell()
{
	return EndGroupCell();
}

bool CSkinUIElementsHandler::EndLayerStack()
{
	return EndGroupCell();
}

// Tables -----------------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginTable(const IAttributes& attributes)
{
	PushStyle(attributes);
	int hMargin = 0, vMargin = 0, spacing = 0;
	ReadCellSpacing(attributes, hMargin, vMargin, spacing);
	// Only the value of an absent attribute, -1, falls back on "spacing".
	int hSpacing = ReadPixelDistance(attributes, "h_spacing", -1);
	int vSpacing = ReadPixelDistance(attributes, "v_spacing", -1);
	// For example, spacing="3" with h_spacing absent and v_spacing="0" gives 3 horizontally and 0
	// vertically.
	hSpacing = hSpacing == -1 ? spacing : hSpacing;
	vSpacing = vSpacing == -1 ? spacing : vSpacing;
	Layout::CTableLayoutCell* table =
	    new Layout::CTableLayoutCell(0, 0, hMargin, vMargin, hSpacing, vSpacing);
	// The table is pushed before it is inserted, so GetCurrentTable returns it to the TABLE_ROW
	// elements nested inside.
	PushTable(table);
	// A table whose parameters are refused is built all the same.
	ReadGroupCellOptions(*table, attributes);
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	table->SetFitWidth(width == -1);
	table->SetFitHeight(height == -1);
	table->SetFixedSize(Core::C2DPoint(width, height));
	// Only the insertion decides the result.
	return InsertCell(table, attributes);
}

bool CSkinUIElementsHandler::BeginTableRow(const IAttributes& attributes)
{
	// The style is pushed before the check, so the error path also leaves a style entry pushed.
	PushStyle(attributes);
	Layout::CTableLayoutCell* table = GetCurrentTable();
	if (table == nullptr)
	{
		AddMessage(0, "Cannot TABLE_ROW element outside a TABLE element.");
		return false;
	}
	// Both members at -1 mean the row is given neither a relative nor a fixed height.
	Layout::CTableLayoutCell::CRowHeight rowHeight(-1.0f, -1);
	if (const char* height = attributes.GetValue("height"))
	{
		float relative = 0.0f;
		int32_t fixed = 0;
		// The percentage form is tried first. For example, "25%" sets relativeHeight 0.25, while
		// "25" falls through and sets fixedHeight 25.
		if (ReadRelativeSize(attributes, "height", relative))
			rowHeight.relativeHeight = relative;
		else if (Core::ParseInt(height, fixed, 10) != 0)
			rowHeight.fixedHeight = std::min(std::max(fixed, -1), static_cast<int32_t>(kMaxPixelSize));
	}
	Layout::ITableLayoutRow* row = table->AddRow(rowHeight);
	// A collection item's row in the enclosing skin's table goes with the item.
	if (table == m_BaseState.m_Table && row != nullptr)
		m_SkinUI.AddTopLevelObject(row);
	return true;
}

bool CSkinUIElementsHandler::EndTable()
{
	// The table is popped before the style, the reverse of the order BeginTable pushed them.
	PopTable();
	PopStyle();
	return true;
}

void CSkinUIElementsHandler::PopFontAndColor()
{
	// Each stack is checked on its own, so popping is skipped when one of them is already empty.
	if (!m_Fonts.empty())
		m_Fonts.pop_back();
	if (!m_TextColors.empty())
		m_TextColors.pop_back();
}

bool CSkinUIElementsHandler::EndTableRow()
{
	// A row's end drops the last font and text colour through PopFontAndColor rather than calling
	// PopStyle.
	PopFontAndColor();
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
