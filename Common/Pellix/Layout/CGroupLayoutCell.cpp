/*
 * Lays out an ordered list of child entries as a row, a column or a layer stack, chosen by the
 * stored layout type. ComputeContentSize measures what the displayed children need, with margins
 * and spacing. ArrangeChildren then applies relative sizes and, in rows and columns, flex shares
 * of the free space, measuring again whenever a child's size changed, before it places each child.
 * AddCell, RemoveCell and SetInsertionCell share one insertion index into the list. While an entry
 * is listed, the group's update command listens to its options' changed event.
 */
#include "Pellix/Layout/CGroupLayoutCell.h"

#include "Pellix/Layout/LayoutArithmetic.h"

#include <algorithm>

namespace Pellix
{
namespace Layout
{

namespace
{

// Rows run along x, columns along y; these pick one axis of a point or of a child's options so that
// rows and columns share one algorithm.
int32_t Along(const Core::C2DPoint& point, bool vertical)
{
	return vertical ? point.y : point.x;
}

int32_t& Along(Core::C2DPoint& point, bool vertical)
{
	return vertical ? point.y : point.x;
}

bool IsPositionSet(const CLayoutOptions& options, bool vertical)
{
	return vertical ? options.IsVPositionSet() : options.IsHPositionSet();
}

int GetOptionPosition(const CLayoutOptions& options, bool vertical)
{
	return vertical ? options.GetVPosition() : options.GetHPosition();
}

int GetAlign(const CLayoutOptions& options, bool vertical)
{
	return vertical ? options.GetVAlign() : options.GetHAlign();
}

// The size a child counts with in its group's content: relative sizes count 0, since they follow
// the group instead of shaping it.
Core::C2DPoint GetCountedSize(const CGroupLayoutCell::CChildEntry& entry)
{
	Core::C2DPoint size = entry.cell->GetSize();
	if (entry.options.HasRelativeWidth())
		size.x = 0;
	if (entry.options.HasRelativeHeight())
		size.y = 0;
	return size;
}

// A displayed child's place on one axis: its explicit position from the group's origin, or its
// alignment inside the whole group (centring ignores the margins; start and end keep them).
int64_t PlaceOnAxis(const CLayoutOptions& options, bool vertical, int64_t origin, int margin, int32_t extent,
                    int32_t size)
{
	// Example with extent 100, a child 30 long and margin 5: an explicit position 12 gives origin
	// + 12; otherwise kHAlignCenter gives origin + 35, kHAlignRight gives origin + 65 and any
	// other value gives origin + 5.
	if (IsPositionSet(options, vertical))
		return origin + GetOptionPosition(options, vertical);
	switch (GetAlign(options, vertical))
	{
	case Core::Align::kHAlignCenter:
		return origin + (int64_t{extent} - size) / 2;
	case Core::Align::kHAlignRight:
		return origin + extent - size - margin;
	default:
		return origin + margin;
	}
}

Core::C2DPoint MakePoint(int64_t x, int64_t y)
{
	return Core::C2DPoint(SaturateToInt(x), SaturateToInt(y));
}

} // namespace

CGroupLayoutCell::CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing,
                                   int layoutType)
    : CBaseGroupLayoutCell(Core::C2DPoint(fixedWidth, fixedHeight), hMargin, vMargin), m_Spacing(spacing),
      m_LayoutType(layoutType)
{
}

CGroupLayoutCell::~CGroupLayoutCell()
{
	for (auto& entry : m_Children)
	{
		entry->options.GetChangedEvent().RemoveListener(&GetUpdateCommand());
		if (entry->IsOwned())
			delete entry->cell;
	}
}

void CGroupLayoutCell::ComputeContentSize(bool recompute)
{
	switch (m_LayoutType)
	{
	case kLayoutRow:
		ComputeLineContentSize(recompute, false);
		break;
	case kLayoutColumn:
		ComputeLineContentSize(recompute, true);
		break;
	case kLayoutLayerStack:
		ComputeLayerContentSize(recompute);
		break;
	default:
		// Any other layout type measures one horizontal and one vertical margin, and
		// ArrangeChildren places nothing.
		SetContentSize(Core::C2DPoint(GetHMargin(), GetVMargin()));
		break;
	}
}

// Along the main axis the content sums the counted sizes of displayed children, the spacing
// between them and a margin at each end; across, it keeps the largest need. Example with margin 4,
// spacing 2 and children 10 and 20 long: running goes 4, 16, 38, drops the trailing spacing to 36
// and adds the end margin for 40.
void CGroupLayoutCell::ComputeLineContentSize(bool recompute, bool vertical)
{
	const int mainMargin = vertical ? GetVMargin() : GetHMargin();
	const int crossMargin = vertical ? GetHMargin() : GetVMargin();
	int64_t running = mainMargin;
	int64_t cross = 0;
	bool counted = false;
	for (const auto& entry : m_Children)
	{
		if (entry->cell == nullptr || !entry->cell->IsDisplayed())
			continue;
		if (recompute)
			entry->cell->ComputeSize();
		const Core::C2DPoint size = GetCountedSize(*entry);
		const CLayoutOptions& options = entry->options;
		// An explicit position restarts the running total at that value, and later children
		// continue from the positioned child's end.
		if (IsPositionSet(options, vertical))
			running = GetOptionPosition(options, vertical);
		running += int64_t{Along(size, vertical)} + m_Spacing;
		const int64_t candidate =
		    IsPositionSet(options, !vertical)
		        ? int64_t{GetOptionPosition(options, !vertical)} + Along(size, !vertical) + crossMargin
		        : int64_t{Along(size, !vertical)} + 2 * int64_t{crossMargin};
		cross = std::max(cross, candidate);
		counted = true;
	}
	// With no counted child there is no trailing spacing to take back, and the content is two
	// main-axis margins along the line and 0 across.
	if (counted)
		running -= m_Spacing;
	running += mainMargin;
	Core::C2DPoint content;
	Along(content, vertical) = SaturateToInt(running);
	Along(content, !vertical) = SaturateToInt(cross);
	SetContentSize(content);
}

// Each axis keeps the largest need of any displayed child: either its explicit position, one
// margin and its size, or its size and two margins. With no displayed child the content is (0, 0).
void CGroupLayoutCell::ComputeLayerContentSize(bool recompute)
{
	int64_t extent[2] = {0, 0};
	for (const auto& entry : m_Children)
	{
		if (entry->cell == nullptr || !entry->cell->IsDisplayed())
			continue;
		if (recompute)
			entry->cell->ComputeSize();
		const Core::C2DPoint size = GetCountedSize(*entry);
		for (int axis = 0; axis < 2; ++axis)
		{
			const bool vertical = axis == 1;
			const int64_t margin = vertical ? GetVMargin() : GetHMargin();
			const int64_t candidate =
			    IsPositionSet(entry->options, vertical)
			        ? GetOptionPosition(entry->options, vertical) + margin + Along(size, vertical)
			        : Along(size, vertical) + 2 * margin;
			extent[axis] = std::max(extent[axis], candidate);
		}
	}
	SetContentSize(MakePoint(extent[0], extent[1]));
}

ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, int ownership)
{
	if (cell == nullptr)
		return nullptr;
	m_InsertionPoint = std::min(m_InsertionPoint, m_Children.size());
	auto inserted = m_Children.insert(m_Children.begin() + static_cast<std::ptrdiff_t>(m_InsertionPoint),
	                                  std::make_unique<CChildEntry>(cell, options, ownership));
	CChildEntry* entry = inserted->get();
	// Moving past the new entry keeps consecutive adds in order: adding A, then B, before C gives
	// A, B, C.
	++m_InsertionPoint;
	cell->SetParent(this);
	UpdateLayout();
	entry->options.GetChangedEvent().AddListener(&GetUpdateCommand());
	// The options live in the heap-allocated entry, so this pointer stays valid while the vector
	// grows or shifts, until the entry is removed.
	return &entry->options;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
	auto found =
	    std::find_if(m_Children.begin(), m_Children.end(),
	                 [cell](const std::unique_ptr<CChildEntry>& entry) { return entry->cell == cell; });
	// A null cell, or one not listed, only sends the insertion point to the end.
	if (cell == nullptr || found == m_Children.end())
	{
		m_InsertionPoint = m_Children.size();
		return;
	}
	// The entry leaves the list before the cell can be deleted, so the layout run at the end sees
	// only the remaining children.
	std::unique_ptr<CChildEntry> entry = std::move(*found);
	m_Children.erase(found);
	entry->options.GetChangedEvent().RemoveListener(&GetUpdateCommand());
	if (entry->IsOwned() && deleteOwned)
		delete entry->cell;
	entry.reset();
	m_InsertionPoint = m_Children.size();
	UpdateLayout();
}

void CGroupLayoutCell::SetInsertionCell(ILayoutCell* cell)
{
	if (cell == GetInsertionCell())
		return;
	if (cell == nullptr)
	{
		m_InsertionPoint = 0;
		return;
	}
	auto found =
	    std::find_if(m_Children.begin(), m_Children.end(),
	                 [cell](const std::unique_ptr<CChildEntry>& entry) { return entry->cell == cell; });
	// Example: with children A, B and C, naming B gives index 2, so the next AddCell goes between
	// B and C; an unknown cell means the end.
	m_InsertionPoint =
	    found == m_Children.end() ? m_Children.size() : static_cast<size_t>(found - m_Children.begin()) + 1;
}

ILayoutCell* CGroupLayoutCell::GetInsertionCell() const
{
	// The clamp keeps a stale index from reading past the list; index 0 means the front, with no
	// cell before it.
	const size_t point = std::min(m_InsertionPoint, m_Children.size());
	return point == 0 ? nullptr : m_Children[point - 1]->cell;
}

void CGroupLayoutCell::Clear()
{
	// The entries leave the list before any child is cleared: a child's Clear can lay this group out
	// again, which must not reach a child deleted a moment earlier.
	std::vector<std::unique_ptr<CChildEntry>> entries;
	entries.swap(m_Children);
	m_InsertionPoint = 0;
	for (auto& entry : entries)
	{
		entry->options.GetChangedEvent().RemoveListener(&GetUpdateCommand());
		// Every child is cleared, borrowed ones too; none is null, since AddCell refuses null
		// cells.
		entry->cell->Clear();
		if (entry->IsOwned())
			delete entry->cell;
	}
	entries.clear();
	UpdateLayout();
}

void CGroupLayoutCell::SetLayoutEnabled(bool enabled)
{
	for (auto& entry : m_Children)
		entry->cell->SetLayoutEnabled(enabled);
	CBaseGroupLayoutCell::SetLayoutEnabled(enabled);
}

void CGroupLayoutCell::SetSpacing(int spacing)
{
	if (spacing == m_Spacing)
		return;
	m_Spacing = spacing;
	UpdateLayout();
}

void CGroupLayoutCell::SetLayoutType(int layoutType)
{
	if (layoutType == m_LayoutType)
		return;
	m_LayoutType = layoutType;
	UpdateLayout();
}

void CGroupLayoutCell::ArrangeChildren(const Core::C2DPoint& position)
{
	// A copy: the argument may be this cell's own stored position, which SetPosition overwrites.
	const Core::C2DPoint origin = position;
	SetPosition(origin);

	float flexSum = 0.0f;
	// ApplyRelativeSizes also sums the flex of all displayed children. Remeasuring with recompute
	// false keeps the sizes it just set.
	if (ApplyRelativeSizes(flexSum))
		ComputeContentSize(false);

	const bool line = m_LayoutType == kLayoutRow || m_LayoutType == kLayoutColumn;
	if (line && flexSum != 0.0f && ApplyFlex(flexSum, m_LayoutType == kLayoutColumn))
		ComputeContentSize(false);

	switch (m_LayoutType)
	{
	case kLayoutRow:
		ArrangeLine(origin, false);
		break;
	case kLayoutColumn:
		ArrangeLine(origin, true);
		break;
	case kLayoutLayerStack:
		ArrangeLayers(origin);
		break;
	default:
		break;
	}
}

// Relative sizes scale the inner size, which is the group's size less a margin on each side.
// flexSum is added to, not reset.
bool CGroupLayoutCell::ApplyRelativeSizes(float& flexSum)
{
	const Core::C2DPoint size = GetSize();
	const int64_t innerWidth = int64_t{size.x} - 2 * int64_t{GetHMargin()};
	const int64_t innerHeight = int64_t{size.y} - 2 * int64_t{GetVMargin()};
	bool changed = false;
	for (const auto& entry : m_Children)
	{
		if (entry->cell == nullptr || !entry->cell->IsDisplayed())
			continue;
		const CLayoutOptions& options = entry->options;
		flexSum += options.GetFlex();
		// Flex of children without a relative size still counts, so the sum comes before this
		// skip.
		if (!options.HasRelativeWidth() && !options.HasRelativeHeight())
			continue;
		const Core::C2DPoint current = entry->cell->GetSize();
		Core::C2DPoint wanted = current;
		if (options.HasRelativeWidth())
			wanted.x = ScaleExtent(innerWidth, options.GetWidth());
		if (options.HasRelativeHeight())
			wanted.y = ScaleExtent(innerHeight, options.GetHeight());
		if (wanted != current)
		{
			entry->cell->SetSize(wanted);
			changed = true;
		}
	}
	return changed;
}

bool CGroupLayoutCell::ApplyFlex(float flexSum, bool vertical)
{
	const int32_t extent = Along(GetSize(), vertical);
	const int32_t content = Along(GetContentSize(), vertical);
	// Equal size and content leave no space to share. A content larger than the group makes the
	// free space negative.
	if (extent == content)
		return false;
	// Example: free space 9 and flex 1 and 2 give 3 per unit, so the exact shares are 3 and 6
	// before RoundShare.
	const float perUnit = static_cast<float>(int64_t{extent} - content) / flexSum;
	// The rounding error carried from child to child keeps the shares summing to the free space.
	float remainder = 0.0f;
	bool changed = false;
	for (const auto& entry : m_Children)
	{
		if (entry->cell == nullptr || !entry->cell->IsDisplayed())
			continue;
		const float flex = entry->options.GetFlex();
		if (flex == 0.0f)
			continue;
		const float exact = perUnit * flex + remainder;
		const int32_t share = RoundShare(exact);
		remainder = exact - static_cast<float>(share);
		const Core::C2DPoint current = entry->cell->GetSize();
		Core::C2DPoint wanted = current;
		Along(wanted, vertical) = SaturateToInt(int64_t{Along(current, vertical)} + share);
		if (wanted != current)
		{
			entry->cell->SetSize(wanted);
			changed = true;
		}
	}
	return changed;
}

void CGroupLayoutCell::ArrangeLine(const Core::C2DPoint& position, bool vertical)
{
	const Core::C2DPoint size = GetSize();
	const int mainMargin = vertical ? GetVMargin() : GetHMargin();
	const int crossMargin = vertical ? GetHMargin() : GetVMargin();
	const int mainAlign = vertical ? GetInternalVAlign() : GetInternalHAlign();
	const int64_t mainOrigin = Along(position, vertical);
	const int64_t crossOrigin = Along(position, !vertical);
	// AlignBlock gives the start of the content block along the main axis from the internal
	// alignment; children then follow one another from there.
	int64_t running = AlignBlock(mainOrigin, mainMargin, mainAlign, Along(size, vertical),
	                             Along(GetContentSize(), vertical));
	for (const auto& entry : m_Children)
	{
		ILayoutCell* cell = entry->cell;
		if (cell == nullptr)
			continue;
		// A hidden child is still arranged, at (0, 0), but takes no room and no spacing.
		if (!cell->IsDisplayed())
		{
			cell->ArrangeChildren(Core::C2DPoint(0, 0));
			continue;
		}
		const Core::C2DPoint childSize = cell->GetSize();
		const CLayoutOptions& options = entry->options;
		// An explicit main-axis position counts from the group's origin, not from the previous
		// child.
		const int64_t main =
		    IsPositionSet(options, vertical) ? mainOrigin + GetOptionPosition(options, vertical) : running;
		const int64_t cross = PlaceOnAxis(options, !vertical, crossOrigin, crossMargin,
		                                  Along(size, !vertical), Along(childSize, !vertical));
		cell->ArrangeChildren(vertical ? MakePoint(cross, main) : MakePoint(main, cross));
		running = main + Along(childSize, vertical) + m_Spacing;
	}
}

// Each non-null child is placed on both axes by its own options, so layers overlap; displayed and
// hidden children are placed alike.
void CGroupLayoutCell::ArrangeLayers(const Core::C2DPoint& position)
{
	const Core::C2DPoint size = GetSize();
	for (const auto& entry : m_Children)
	{
		ILayoutCell* cell = entry->cell;
		if (cell == nullptr)
			continue;
		const Core::C2DPoint childSize = cell->GetSize();
		const int64_t x = PlaceOnAxis(entry->options, false, position.x, GetHMargin(), size.x, childSize.x);
		const int64_t y = PlaceOnAxis(entry->options, true, position.y, GetVMargin(), size.y, childSize.y);
		cell->ArrangeChildren(MakePoint(x, y));
	}
}

} // namespace Layout
} // namespace Pellix
