// A group cell: an ordered list of child cells, each with its own options, arranged as a row, a
// column or a layer stack, with margins, spacing, alignment or explicit positions, relative sizes
// and flex shares. The skin engine makes one per row, column and layer stack element.
#pragma once

#include "Pellix/Layout/CBaseGroupLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/ELayoutType.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Pellix
{
namespace Layout
{

class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
	// One child of a group or of a table row; its options live and die with it.
	class CChildEntry
	{
	public:
		CChildEntry(ILayoutCell* cell, const CLayoutOptions& options, int ownership)
		    : cell(cell), options(options), ownership(ownership)
		{
		}

		bool IsOwned() const { return ownership == 1; }

		ILayoutCell* cell;
		CLayoutOptions options;
		int ownership;
	};

	// Fit width and fit height start on: the fixed size counts only once a fit flag is turned off.
	CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing, int layoutType);
	// Deletes owned children; borrowed children are neither cleared nor told (their owner removes
	// them first or lets them die with it).
	~CGroupLayoutCell() override;

	void ComputeContentSize(bool recompute) override;
	// Inserts at the insertion point and leaves the insertion point after the new entry.
	ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int ownership) override;
	// The child's parent pointer is left alone (DetachFromParent clears it). The insertion point goes
	// back to the end, also when the cell is not a child.
	void RemoveCell(ILayoutCell* cell, bool deleteOwned) override;
	void SetInsertionCell(ILayoutCell* cell) override;
	ILayoutCell* GetInsertionCell() const override;

	// Clears every child (owned or not) and deletes the owned ones.
	void Clear() override;
	void ArrangeChildren(const Core::C2DPoint& position) override;
	// Children first, then the group: a child's size change while the group is still disabled only
	// marks the group dirty.
	void SetLayoutEnabled(bool enabled) override;

	void SetSpacing(int spacing);
	int GetSpacing() const { return m_Spacing; }
	// An ELayoutType value; any other value places nothing.
	void SetLayoutType(int layoutType);
	int GetLayoutType() const { return m_LayoutType; }

private:
	void ComputeLineContentSize(bool recompute, bool vertical);
	void ComputeLayerContentSize(bool recompute);
	bool ApplyRelativeSizes(float& flexSum);
	bool ApplyFlex(float flexSum, bool vertical);
	void ArrangeLine(const Core::C2DPoint& position, bool vertical);
	void ArrangeLayers(const Core::C2DPoint& position);

	std::vector<std::unique_ptr<CChildEntry>> m_Children;
	// Index of the entry that AddCell inserts before; the size of the list means the end.
	size_t m_InsertionPoint = 0;
	int m_Spacing;
	int m_LayoutType;
};

} // namespace Layout
} // namespace Pellix
