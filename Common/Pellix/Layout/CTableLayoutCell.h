// A table cell: rows of child cells where the n-th displayed cell of each row belongs to column n;
// a column is as wide as its widest cell, a row as tall as its tallest cell unless it has a height of
// its own in pixels or as a fraction of the table. The skin engine builds one per table element, and
// the settings dialogs build their forms with it.
#pragma once

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/ITableLayoutRow.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Pellix
{
namespace Layout
{

class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
	typedef CGroupLayoutCell::CChildEntry CChildEntry;

	// A row's own height: a fixed height in pixels wins over a fraction of the table's height less
	// both v margins; negative values mean none, and a row with neither follows its cells.
	class CRowHeight
	{
	public:
		CRowHeight(float relativeHeight = -1.0f, int fixedHeight = -1)
		    : relativeHeight(relativeHeight), fixedHeight(fixedHeight)
		{
		}

		float relativeHeight;
		int fixedHeight;
	};

	class CRow : public ITableLayoutRow
	{
	public:
		CRow(CTableLayoutCell& table, const CRowHeight& height);
		// Unsubscribes the table from every cell's options and deletes the owned cells.
		~CRow() override;
		CRow(const CRow&) = delete;
		CRow& operator=(const CRow&) = delete;

		void Remove() override;

		bool IsFixed() const { return !(fixedHeight < 0); }
		bool IsRelative() const { return !IsFixed() && !(relativeHeight < 0.0f); }
		// The cells that take a column: hidden ones included, place markers not.
		int GetCellCount() const { return static_cast<int>(cells.size()) - markers; }

		std::vector<std::unique_ptr<CChildEntry>> cells;
		int markers = 0;
		float relativeHeight;
		int fixedHeight;

	private:
		CTableLayoutCell& m_Table;
	};

	// Fit width and fit height start on: the fixed size counts only once a fit flag is turned off.
	CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
	// Disables the layout of the table and of every cell, then clears it.
	~CTableLayoutCell() override;

	void ComputeContentSize(bool recompute) override;
	// Removes and destroys the row when it is in the table; either way the row cursor goes to the
	// end and the cell cursor to the end of the last row.
	virtual void RemoveRow(ITableLayoutRow* row);
	// Null: no current row (the next AddCell adds nothing). Otherwise the row becomes the current row
	// with the cell cursor at its end; a row of another table changes nothing.
	virtual void SetInsertionRow(ITableLayoutRow* row);
	virtual ITableLayoutRow* GetInsertionRow() const;
	// Adds to the current row at the cell cursor; null without a current row.
	ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int ownership) override;
	void RemoveCell(ILayoutCell* cell, bool deleteOwned) override;
	// Null: the front of the current row. A cell found in no row: the end of the last row.
	void SetInsertionCell(ILayoutCell* cell) override;
	ILayoutCell* GetInsertionCell() const override;

	// Inserts a row at the row cursor; it becomes the current row, with the cell cursor at its end.
	ITableLayoutRow* AddRow(const CRowHeight& height = CRowHeight());

	// Destroys every row (owned cells deleted) without clearing the cells themselves.
	void Clear() override;
	void ArrangeChildren(const Core::C2DPoint& position) override;
	// The table first, then every cell row by row.
	void SetLayoutEnabled(bool enabled) override;

	int GetColumnCount() const { return m_ColumnCount; }
	int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

private:
	friend class CRow;

	CRow* GetCurrentRow() const;
	int GetLargestCellCount() const;
	bool ApplyRelativeSizes();

	int m_HSpacing;
	int m_VSpacing;
	int m_ColumnCount = 0;
	Core::TDynamicVector<int32_t> m_ColumnWidths;
	Core::TDynamicVector<int32_t> m_RowHeights;
	std::vector<std::unique_ptr<CRow>> m_Rows;
	// Index in the current row's cells before which AddCell inserts.
	size_t m_CellCursor = 0;
	// Index in the rows before which AddRow inserts; the current row is the one just before it.
	size_t m_RowCursor = 0;
};

} // namespace Layout
} // namespace Pellix
