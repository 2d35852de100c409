/*
 * Implements the size, placement and update rules shared by every cell. UpdateLayout always marks
 * the cell dirty and does nothing more while layout is disabled; a later SetLayoutEnabled(true)
 * catches up on that dirty flag.
 */
#include "Pellix/Layout/CLayoutCell.h"

#include "Pellix/Layout/IGroupLayoutCell.h"

namespace Pellix
{
namespace Layout
{

CLayoutCell::CLayoutCell()
{
	// A new cell has never been sized.
	m_Dirty.SetDirty();
}

void CLayoutCell::SetSize(const Core::C2DPoint& size)
{
	if (size == m_Size)
		return;
	m_Size = size;
	m_Dirty.SetDirty();
	m_SizeChangedEvent.Notify();
}

void CLayoutCell::PlaceAt(const Core::C2DPoint& position)
{
	ComputeSize();
	ArrangeChildren(position);
}

void CLayoutCell::Relayout()
{
	// A copy: ArrangeChildren stores its argument into the same field.
	const Core::C2DPoint position = m_Position;
	PlaceAt(position);
}

void CLayoutCell::DetachFromParent()
{
	if (m_Parent == nullptr)
		return;
	// Passing false keeps the parent from deleting this cell even when the parent owns it.
	m_Parent->RemoveCell(this, false);
	m_Parent = nullptr;
}

void CLayoutCell::SetDisplayed(bool displayed)
{
	if (displayed == m_Displayed)
		return;
	m_Displayed = displayed;
	m_DisplayedChanged = true;
	UpdateLayout();
}

bool CLayoutCell::IsReallyDisplayed() const
{
	if (!m_Displayed)
		return false;
	return m_Parent == nullptr || m_Parent->IsReallyDisplayed();
}

void CLayoutCell::SetLayoutEnabled(bool enabled)
{
	m_LayoutEnabled = enabled;
	if (enabled && m_Dirty.IsDirty())
		UpdateLayout();
}

void CLayoutCell::UpdateLayout()
{
	m_Dirty.SetDirty();
	if (!m_LayoutEnabled)
		return;
	const Core::C2DPoint before = m_Size;
	ComputeSize();
	// A changed size or displayed flag goes to the parent, which places this cell again;
	// otherwise, or at the root, the cell rearranges its children where it stands.
	if (m_DisplayedChanged || m_Size != before)
	{
		if (m_Parent != nullptr)
			m_Parent->UpdateLayout();
		else
			ArrangeChildren(Core::C2DPoint(m_Position));
	}
	else
	{
		ArrangeChildren(Core::C2DPoint(m_Position));
	}
	m_DisplayedChanged = false;
}

} // namespace Layout
} // namespace Pellix
