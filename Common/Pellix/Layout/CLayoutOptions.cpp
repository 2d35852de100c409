/*
 * Holds one child's alignments, explicit positions, relative width and height, and flex. Every
 * setter notifies the changed event only on a real change, and a group listens to that event to
 * lay itself out again.
 */
#include "Pellix/Layout/CLayoutOptions.h"

#include <cmath>

namespace Pellix
{
namespace Layout
{

// The changed event is left out of the copy, so listeners on the original never hear changes made
// to the copy.
CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : m_HAlign(other.m_HAlign), m_VAlign(other.m_VAlign), m_HPosition(other.m_HPosition),
      m_VPosition(other.m_VPosition), m_HPositionSet(other.m_HPositionSet),
      m_VPositionSet(other.m_VPositionSet), m_Width(other.m_Width), m_Height(other.m_Height),
      m_Flex(other.m_Flex)
{
}

void CLayoutOptions::SetVAlign(int align)
{
	if (align == m_VAlign)
		return;
	m_VAlign = align;
	m_ChangedEvent.Notify();
}

void CLayoutOptions::SetHAlign(int align)
{
	if (align == m_HAlign)
		return;
	m_HAlign = align;
	m_ChangedEvent.Notify();
}

void CLayoutOptions::SetHPosition(int position)
{
	if (position == m_HPosition && m_HPositionSet)
		return;
	m_HPosition = position;
	m_HPositionSet = true;
	m_ChangedEvent.Notify();
}

void CLayoutOptions::SetVPosition(int position)
{
	if (position == m_VPosition && m_VPositionSet)
		return;
	m_VPosition = position;
	m_VPositionSet = true;
	m_ChangedEvent.Notify();
}

void CLayoutOptions::SetWidth(float width)
{
	// Width, height and flex all go through SetFloat, so the NaN guard and the change test apply
	// to all three.
	SetFloat(m_Width, width);
}

void CLayoutOptions::SetHeight(float height)
{
	SetFloat(m_Height, height);
}

void CLayoutOptions::SetFlex(float flex)
{
	SetFloat(m_Flex, flex);
}

void CLayoutOptions::SetFloat(float& field, float value)
{
	// A NaN would compare unequal to everything, itself included, and so notify on every set.
	if (std::isnan(value) || value == field)
		return;
	field = value;
	m_ChangedEvent.Notify();
}

} // namespace Layout
} // namespace Pellix
