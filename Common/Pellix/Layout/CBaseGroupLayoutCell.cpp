/*
 * Setters compare each layout option with the stored one and, only on a change, store it and call
 * UpdateLayout. m_UpdateCommand calls that same method when a child's options change. ComputeSize
 * takes its result from ComputeContentSize and only runs while the dirty flag is set. AlignBlock
 * gives the start position of the children's block on one axis.
 */
#include "Pellix/Layout/CBaseGroupLayoutCell.h"

namespace Pellix
{
namespace Layout
{

// The command is bound to this cell's UpdateLayout, so firing it from a child's event lays this
// group out again.
CBaseGroupLayoutCell::CBaseGroupLayoutCell(const Core::C2DPoint& fixedSize, int hMargin, int vMargin)
    : m_UpdateCommand(this, &CBaseGroupLayoutCell::UpdateLayout), m_HMargin(hMargin), m_VMargin(vMargin),
      m_FixedSize(fixedSize)
{
}

void CBaseGroupLayoutCell::SetInternalAlign(int hAlign, int vAlign)
{
	if (hAlign == m_InternalHAlign && vAlign == m_InternalVAlign)
		return;
	m_InternalHAlign = hAlign;
	m_InternalVAlign = vAlign;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int align)
{
	if (align == m_InternalHAlign)
		return;
	m_InternalHAlign = align;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetInternalVAlign(int align)
{
	if (align == m_InternalVAlign)
		return;
	m_InternalVAlign = align;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetFitWidth(bool fit)
{
	if (fit == m_FitWidth)
		return;
	m_FitWidth = fit;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetFit(bool fit)
{
	// Width fit on and height fit off, then SetFit(true): the values differ, so both are set and
	// the layout runs.
	if (fit == m_FitWidth && fit == m_FitHeight)
		return;
	m_FitWidth = fit;
	m_FitHeight = fit;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetFitHeight(bool fit)
{
	if (fit == m_FitHeight)
		return;
	m_FitHeight = fit;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetFixedSize(const Core::C2DPoint& size)
{
	if (size == m_FixedSize)
		return;
	m_FixedSize = size;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
	if (margin == m_HMargin)
		return;
	m_HMargin = margin;
	UpdateLayout();
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
	if (margin == m_VMargin)
		return;
	m_VMargin = margin;
	UpdateLayout();
}

void CBaseGroupLayoutCell::ComputeSize()
{
	// When clean, the size set last time stays.
	if (!m_Dirty.IsDirty())
		return;
	ComputeContentSize(true);
	Core::C2DPoint size = m_ContentSize;
	// Content (120, 40), fixed (100, 30), fit width off: the size is (100, 40).
	if (!m_FitWidth)
		size.x = m_FixedSize.x;
	if (!m_FitHeight)
		size.y = m_FixedSize.y;
	SetSize(size);
	// Cleared only after SetSize, so a later call recomputes only after new dirt.
	m_Dirty.Clear();
}

// Example: origin 10, margin 5, extent 100, content 60: centre gives 15 + 20 = 35, right gives 55,
// any other value stays at 15.
int64_t CBaseGroupLayoutCell::AlignBlock(int64_t origin, int margin, int align, int32_t extent,
                                         int32_t content)
{
	int64_t start = origin + margin;
	if (content != extent)
	{
		// Content larger than the extent makes free negative and moves the block before the
		// margin; halving truncates toward zero, so -5 gives -2.
		const int64_t free = int64_t{extent} - content;
		if (align == Core::Align::kHAlignCenter)
			start += free / 2;
		else if (align == Core::Align::kHAlignRight)
			start += free;
	}
	return start;
}

} // namespace Layout
} // namespace Pellix
