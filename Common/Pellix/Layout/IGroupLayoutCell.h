// A layout cell that holds child cells, each with its own copy of layout options: rows, columns,
// layer stacks, tables and the widget cells.
#pragma once

#include "Pellix/Layout/ILayoutCell.h"

namespace Pellix
{
namespace Layout
{

class CLayoutOptions;
class ILayoutOptions;

class IGroupLayoutCell : public virtual ILayoutCell
{
public:
	// Ownership 1: the group deletes the cell when it removes it, clears or dies; any other value
	// borrows it. Returns the group's own copy of the options, valid until the entry goes, or null
	// when nothing was added.
	virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int ownership) = 0;
	// With deleteOwned false an owned cell is only unlinked; the caller takes it over.
	virtual void RemoveCell(ILayoutCell* cell, bool deleteOwned) = 0;
	// AddCell inserts right after this cell; null inserts at the front.
	virtual void SetInsertionCell(ILayoutCell* cell) = 0;
	virtual ILayoutCell* GetInsertionCell() const = 0;

	// With a fit flag off, the fixed size gives that axis.
	virtual void SetFitWidth(bool fit) = 0;
	virtual void SetFitHeight(bool fit) = 0;
	virtual void SetFixedSize(const Core::C2DPoint& size) = 0;
	// Core::Align values; they shift the whole block of children when the group's size differs from
	// its content size.
	virtual void SetInternalAlign(int hAlign, int vAlign) = 0;
	virtual void SetInternalHAlign(int align) = 0;
	virtual int GetInternalHAlign() const = 0;
	virtual void SetInternalVAlign(int align) = 0;
	virtual int GetInternalVAlign() const = 0;
	virtual void SetHMargin(int margin) = 0;
	virtual int GetHMargin() const = 0;
	virtual void SetVMargin(int margin) = 0;
	virtual int GetVMargin() const = 0;
};

} // namespace Layout
} // namespace Pellix
