/*
 * Implements each widget report as a plain call of the same method on the inner target, with no
 * check of the pointer.
 */
#include "Pellix/GUI/CWidgetEventsTarget.h"

namespace Pellix
{
namespace GUI
{

void CWidgetEventsTarget::OnSize(const ISizeEvent& event)
{
	m_Inner->OnSize(event);
}

void CWidgetEventsTarget::OnMove(const IPositionEvent& event)
{
	m_Inner->OnMove(event);
}

void CWidgetEventsTarget::OnEnable(const IEnableEvent& event)
{
	m_Inner->OnEnable(event);
}

void CWidgetEventsTarget::OnUnused(const IEvent& event)
{
	m_Inner->OnUnused(event);
}

// The inner target's answer is returned unchanged, so the inner target decides whether the
// creation goes on.
bool CWidgetEventsTarget::OnCreate(const IWindowCreateEvent& event)
{
	return m_Inner->OnCreate(event);
}

void CWidgetEventsTarget::OnDestroy(const IEvent& event)
{
	m_Inner->OnDestroy(event);
}

void CWidgetEventsTarget::OnWindowChanged(const IEvent& event)
{
	m_Inner->OnWindowChanged(event);
}

} // namespace GUI
} // namespace Pellix
