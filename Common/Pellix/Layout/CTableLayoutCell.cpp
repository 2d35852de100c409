/*
 * Lays out rows of child entries as a table. Each column is as wide as its widest displayed cell.
 * Each row takes a fixed height, a height relative to the table's inner height, or the height of
 * its tallest displayed cell. A row cursor, one past the current row, and a cell cursor within
 * that row choose where AddRow and AddCell insert, and AddCell needs a current row.
 * ComputeContentSize must size the column-width and row-height arrays before ArrangeChildren
 * places anything.
 */
#include "Pellix/Layout/CTableLayoutCell.h"

#include "Pellix/Layout/CPlaceMarkerCell.h"
#include "Pellix/Layout/LayoutArithmetic.h"

#include <algorithm>

namespace Pellix
{
namespace Layout
{

namespace
{

// A cell's place inside its column-by-row box: end alignment sits flush with the box.
int64_t PlaceInBox(int64_t start, int align, int32_t box, int32_t size)
{
	// Example: a 50-wide box starting at 10 and a 20-wide cell give 25 for kHAlignCenter, 40 for
	// kHAlignRight and 10 otherwise.
	switch (align)
	{
	case Core::Align::kHAlignCenter:
		return start + (int64_t{box} - size) / 2;
	case Core::Align::kHAlignRight:
		return start + box - size;
	default:
		return start;
	}
}

bool IsPlaceMarker(const ILayoutCell* cell)
{
	return dynamic_cast<const CPlaceMarkerCell*>(cell) != nullptr;
}

} // namespace

CTableLayoutCell::CRow::CRow(CTableLayoutCell& table, const CRowHeight& height)
    : relativeHeight(height.relativeHeight), fixedHeight(height.fixedHeight), m_Table(table)
{
}

CTableLayoutCell::CRow::~CRow()
{
	// The row's entries stop notifying the table and its owned cells are deleted; borrowed cells
	// are left untouched.
	for (auto& entry : cells)
	{
		entry->options.GetChangedEvent().RemoveListener(&m_Table.GetUpdateCommand());
		if (entry->IsOwned())
			delete entry->cell;
	}
}

void CTableLayoutCell::CRow::Remove()
{
	// Destroys this row: nothing may touch a member afterwards.
	m_Table.RemoveRow(this);
}

CTableLayoutCell::CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(Core::C2DPoint(fixedWidth, fixedHeight), hMargin, vMargin), m_HSpacing(hSpacing),
      m_VSpacing(vSpacing)
{
}

CTableLayoutCell::~CTableLayoutCell()
{
	// With layout off on the table and on its cells, the UpdateLayout that ends Clear finds layout
	// disabled.
	CLayoutCell::SetLayoutEnabled(false);
	for (auto& row : m_Rows)
		for (auto& entry : row->cells)
			entry->cell->SetLayoutEnabled(false);
	CTableLayoutCell::Clear();
}

CTableLayoutCell::CRow* CTableLayoutCell::GetCurrentRow() const
{
	// Example: cursor 2 names m_Rows[1]. Cursor 0 means no current row, and a cursor past the end
	// after removals also gives none.
	if (m_RowCursor == 0 || m_RowCursor > m_Rows.size())
		return nullptr;
	return m_Rows[m_RowCursor - 1].get();
}

int CTableLayoutCell::GetLargestCellCount() const
{
	int largest = 0;
	for (const auto& row : m_Rows)
		largest = std::max(largest, row->GetCellCount());
	return largest;
}

ITableLayoutRow* CTableLayoutCell::AddRow(const CRowHeight& height)
{
	// The new row goes right after the current row, or at the front when there is none, and
	// becomes current with the cell cursor at its start. Example: rows A and B with A current put
	// the new row between them.
	m_RowCursor = std::min(m_RowCursor, m_Rows.size());
	auto inserted = m_Rows.insert(m_Rows.begin() + static_cast<std::ptrdiff_t>(m_RowCursor),
	                              std::make_unique<CRow>(*this, height));
	CRow* row = inserted->get();
	++m_RowCursor;
	m_CellCursor = 0;
	UpdateLayout();
	return row;
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
	auto found = std::find_if(m_Rows.begin(), m_Rows.end(),
	                          [row](const std::unique_ptr<CRow>& each) { return each.get() == row; });
	if (found != m_Rows.end())
	{
		std::unique_ptr<CRow> removed = std::move(*found);
		m_Rows.erase(found);
		// The column count is taken again from the remaining rows before the removed row is
		// destroyed, which deletes its owned cells.
		m_ColumnCount = GetLargestCellCount();
		removed.reset();
		UpdateLayout();
	}
	// Found or not, both cursors end up after the last cell of the last row.
	m_RowCursor = m_Rows.size();
	m_CellCursor = m_Rows.empty() ? 0 : m_Rows.back()->cells.size();
}

void CTableLayoutCell::SetInsertionRow(ITableLayoutRow* row)
{
	if (row == GetInsertionRow())
		return;
	// A null row clears the current row: AddCell then refuses cells and the next AddRow inserts at
	// the front.
	if (row == nullptr)
	{
		m_RowCursor = 0;
		return;
	}
	auto found = std::find_if(m_Rows.begin(), m_Rows.end(),
	                          [row](const std::unique_ptr<CRow>& each) { return each.get() == row; });
	// An unknown row leaves both cursors as they were; a known one becomes current with the cell
	// cursor at its end.
	if (found == m_Rows.end())
		return;
	m_RowCursor = static_cast<size_t>(found - m_Rows.begin()) + 1;
	m_CellCursor = (*found)->cells.size();
}

ITableLayoutRow* CTableLayoutCell::GetInsertionRow() const
{
	return GetCurrentRow();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, int ownership)
{
	CRow* row = GetCurrentRow();
	if (cell == nullptr || row == nullptr)
		return nullptr;
	m_CellCursor = std::min(m_CellCursor, row->cells.size());
	auto inserted = row->cells.insert(row->cells.begin() + static_cast<std::ptrdiff_t>(m_CellCursor),
	                                  std::make_unique<CChildEntry>(cell, options, ownership));
	CChildEntry* entry = inserted->get();
	++m_CellCursor;
	if (IsPlaceMarker(cell))
		++row->markers;
	cell->SetParent(this);
	// Adding can only widen the table, so the count just takes the larger value; removals recount
	// every row.
	m_ColumnCount = std::max(m_ColumnCount, row->GetCellCount());
	UpdateLayout();
	entry->options.GetChangedEvent().AddListener(&GetUpdateCommand());
	return &entry->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
	if (cell == nullptr)
		return;
	for (auto& row : m_Rows)
	{
		auto found =
		    std::find_if(row->cells.begin(), row->cells.end(),
		                 [cell](const std::unique_ptr<CChildEntry>& entry) { return entry->cell == cell; });
		if (found == row->cells.end())
			continue;
		std::unique_ptr<CChildEntry> entry = std::move(*found);
		row->cells.erase(found);
		if (IsPlaceMarker(cell))
			--row->markers;
		entry->options.GetChangedEvent().RemoveListener(&GetUpdateCommand());
		if (entry->IsOwned() && deleteOwned)
			delete entry->cell;
		entry.reset();
		m_ColumnCount = GetLargestCellCount();
		// The cell cursor moves to the end of its row only when the cell left the current row.
		if (row.get() == GetCurrentRow())
			m_CellCursor = row->cells.size();
		UpdateLayout();
		return;
	}
}

void CTableLayoutCell::SetInsertionCell(ILayoutCell* cell)
{
	if (cell == GetInsertionCell())
		return;
	if (cell == nullptr)
	{
		// A null cell puts the cell cursor at the start of the current row and leaves the row
		// cursor alone.
		m_CellCursor = 0;
		return;
	}
	// Rows are searched in order. The first match makes its row current with the cell cursor just
	// after the cell, so the next AddCell lands behind it.
	for (size_t r = 0; r < m_Rows.size(); ++r)
	{
		const auto& cells = m_Rows[r]->cells;
		for (size_t c = 0; c < cells.size(); ++c)
		{
			if (cells[c]->cell == cell)
			{
				m_RowCursor = r + 1;
				m_CellCursor = c + 1;
				return;
			}
		}
	}
	// Not in the table: the end of the last row, when there is one.
	if (!m_Rows.empty())
	{
		m_RowCursor = m_Rows.size();
		m_CellCursor = m_Rows.back()->cells.size();
	}
}

ILayoutCell* CTableLayoutCell::GetInsertionCell() const
{
	const CRow* row = GetCurrentRow();
	if (row == nullptr)
		return nullptr;
	const size_t cursor = std::min(m_CellCursor, row->cells.size());
	return cursor == 0 ? nullptr : row->cells[cursor - 1]->cell;
}

void CTableLayoutCell::Clear()
{
	// The rows leave the table before they die, so nothing reached while they go sees half of them.
	std::vector<std::unique_ptr<CRow>> rows;
	rows.swap(m_Rows);
	m_ColumnCount = 0;
	m_ColumnWidths.SetSize(0);
	m_RowHeights.SetSize(0);
	m_RowCursor = 0;
	m_CellCursor = 0;
	// Destroying the rows deletes their owned cells; no child's Clear is called.
	rows.clear();
	UpdateLayout();
}

void CTableLayoutCell::SetLayoutEnabled(bool enabled)
{
	CLayoutCell::SetLayoutEnabled(enabled);
	for (auto& row : m_Rows)
		for (auto& entry : row->cells)
			entry->cell->SetLayoutEnabled(enabled);
}

void CTableLayoutCell::ComputeContentSize(bool recompute)
{
	// With no columns, the previous content size, widths and heights stay as they are.
	if (m_ColumnCount == 0)
		return;
	const int32_t rowCount = static_cast<int32_t>(m_Rows.size());
	m_ColumnWidths.SetSize(m_ColumnCount);
	for (int32_t c = 0; c < m_ColumnCount; ++c)
		m_ColumnWidths[c] = 0;
	const int32_t oldRowCount = m_RowHeights.GetSize();
	// Heights of rows that already existed are kept, so a relative row keeps the height
	// ApplyRelativeSizes gave it when content is measured again with recompute false; only new
	// rows start at 0.
	m_RowHeights.SetSize(rowCount);
	for (int32_t r = oldRowCount; r < rowCount; ++r)
		m_RowHeights[r] = 0;

	// Spacing between rows and both margins come first. Example: 3 rows, vertical spacing 4 and
	// margin 2 start at 8 + 4 = 12, and each counted row height is added on top.
	int64_t height = (int64_t{rowCount} - 1) * m_VSpacing + 2 * int64_t{GetVMargin()};
	for (int32_t r = 0; r < rowCount; ++r)
	{
		const CRow& row = *m_Rows[static_cast<size_t>(r)];
		const bool automatic = !row.IsFixed() && !row.IsRelative();
		if (automatic)
			m_RowHeights[r] = 0;
		int32_t column = 0;
		for (const auto& entry : row.cells)
		{
			ILayoutCell* cell = entry->cell;
			// A hidden cell takes no column, so the cells after it shift left by one.
			if (!cell->IsDisplayed())
				continue;
			if (recompute)
				cell->ComputeSize();
			Core::C2DPoint size = cell->GetSize();
			if (entry->options.HasRelativeWidth())
				size.x = 0;
			if (entry->options.HasRelativeHeight())
				size.y = 0;
			if (column < m_ColumnCount)
				m_ColumnWidths[column] = std::max(m_ColumnWidths[column], size.x);
			if (automatic)
				m_RowHeights[r] = std::max(m_RowHeights[r], size.y);
			++column;
		}
		// Fixed rows take their fixed height over what their cells measured; relative rows are
		// zeroed while children are recomputed.
		if (row.IsFixed())
			m_RowHeights[r] = row.fixedHeight;
		else if (row.IsRelative() && recompute)
			m_RowHeights[r] = 0;
		// A relative row counts only once arranging has given it its height.
		if (!(row.IsRelative() && recompute))
			height += m_RowHeights[r];
	}

	// Example: two columns 30 and 50 wide, horizontal spacing 5 and margin 3 give 5 + 6 + 80 = 91.
	int64_t width = (int64_t{m_ColumnCount} - 1) * m_HSpacing + 2 * int64_t{GetHMargin()};
	for (int32_t c = 0; c < m_ColumnCount; ++c)
		width += m_ColumnWidths[c];
	SetContentSize(Core::C2DPoint(SaturateToInt(width), SaturateToInt(height)));
}

// Sizes relative rows from the inner height, then sizes each displayed cell. A relative width
// scales the table's inner width, and a relative height scales the height of the cell's own row,
// taken after that row was resized above. Returns whether anything changed, so the caller measures
// the content again.
bool CTableLayoutCell::ApplyRelativeSizes()
{
	const Core::C2DPoint size = GetSize();
	const int64_t innerWidth = int64_t{size.x} - 2 * int64_t{GetHMargin()};
	const int64_t innerHeight = int64_t{size.y} - 2 * int64_t{GetVMargin()};
	bool changed = false;
	for (size_t r = 0; r < m_Rows.size(); ++r)
	{
		const CRow& row = *m_Rows[r];
		int32_t& rowHeight = m_RowHeights[static_cast<int32_t>(r)];
		if (row.IsRelative())
		{
			const int32_t wanted = ScaleExtent(innerHeight, row.relativeHeight);
			if (wanted != rowHeight)
			{
				rowHeight = wanted;
				changed = true;
			}
		}
		for (const auto& entry : row.cells)
		{
			const CLayoutOptions& options = entry->options;
			if (!entry->cell->IsDisplayed() || (!options.HasRelativeWidth() && !options.HasRelativeHeight()))
				continue;
			const Core::C2DPoint current = entry->cell->GetSize();
			Core::C2DPoint wanted = current;
			if (options.HasRelativeWidth())
				wanted.x = ScaleExtent(innerWidth, options.GetWidth());
			if (options.HasRelativeHeight())
				wanted.y = ScaleExtent(rowHeight, options.GetHeight());
			if (wanted != current)
			{
				entry->cell->SetSize(wanted);
				changed = true;
			}
		}
	}
	return changed;
}

void CTableLayoutCell::ArrangeChildren(const Core::C2DPoint& position)
{
	const Core::C2DPoint origin = position;
	SetPosition(origin);
	// Sizes not computed since the last change: nothing to place yet.
	if (m_ColumnCount != m_ColumnWidths.GetSize() ||
	    static_cast<int32_t>(m_Rows.size()) != m_RowHeights.GetSize())
		return;

	if (ApplyRelativeSizes())
		ComputeContentSize(false);

	const Core::C2DPoint size = GetSize();
	const Core::C2DPoint& content = GetContentSize();
	// Rows stack downward from the y that AlignBlock gives, and each row's cells run rightward
	// from x0.
	int64_t y = AlignBlock(origin.y, GetVMargin(), GetInternalVAlign(), size.y, content.y);
	const int64_t x0 = AlignBlock(origin.x, GetHMargin(), GetInternalHAlign(), size.x, content.x);
	for (size_t r = 0; r < m_Rows.size(); ++r)
	{
		const int32_t rowHeight = m_RowHeights[static_cast<int32_t>(r)];
		int64_t x = x0;
		int32_t column = 0;
		for (const auto& entry : m_Rows[r]->cells)
		{
			ILayoutCell* cell = entry->cell;
			if (!cell->IsDisplayed())
			{
				cell->ArrangeChildren(Core::C2DPoint(0, 0));
				continue;
			}
			const int32_t columnWidth = column < m_ColumnCount ? m_ColumnWidths[column] : 0;
			const Core::C2DPoint cellSize = cell->GetSize();
			// Only the cell's alignments place it inside its column-by-row box; explicit positions
			// take no part here.
			const int64_t cellX = PlaceInBox(x, entry->options.GetHAlign(), columnWidth, cellSize.x);
			const int64_t cellY = PlaceInBox(y, entry->options.GetVAlign(), rowHeight, cellSize.y);
			cell->ArrangeChildren(Core::C2DPoint(SaturateToInt(cellX), SaturateToInt(cellY)));
			x += int64_t{columnWidth} + m_HSpacing;
			++column;
		}
		y += int64_t{rowHeight} + m_VSpacing;
	}
}

} // namespace Layout
} // namespace Pellix
