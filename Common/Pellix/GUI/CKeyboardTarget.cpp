/*
 * Each key and focus notification is passed unchanged to the inner target when one is set, and
 * dropped otherwise. AcceptsKey returns the inner target's answer, so only the inner target
 * decides whether a key is taken.
 */
#include "Pellix/GUI/CKeyboardTarget.h"

namespace Pellix
{
namespace GUI
{

void CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
	if (m_Inner != nullptr)
		m_Inner->OnKeyDown(event);
}

void CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
	if (m_Inner != nullptr)
		m_Inner->OnKeyUp(event);
}

void CKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
	if (m_Inner != nullptr)
		m_Inner->OnKeyChar(event);
}

bool CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
	return m_Inner != nullptr && m_Inner->AcceptsKey(event);
}

void CKeyboardTarget::OnFocusGained(const IEvent& event)
{
	if (m_Inner != nullptr)
		m_Inner->OnFocusGained(event);
}

void CKeyboardTarget::OnFocusLost(const IEvent& event)
{
	if (m_Inner != nullptr)
		m_Inner->OnFocusLost(event);
}

} // namespace GUI
} // namespace Pellix
