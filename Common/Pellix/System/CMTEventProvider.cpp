/*
 * Wraps each listener operation of the base event provider in one recursive lock, so adding,
 * removing and notifying from different threads never overlap.
 */
#include "Pellix/System/CMTEventProvider.h"

#include "Pellix/Core/CAutoLock.h"

namespace Pellix
{
namespace System
{

void CMTEventProvider::AddListener(Core::ICommand* command)
{
	Core::CAutoLock lock(m_Lock);
	Core::CEventProvider::AddListener(command);
}

void CMTEventProvider::AddListener(Core::ICommand& command)
{
	Core::CAutoLock lock(m_Lock);
	Core::CEventProvider::AddListener(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand*& command, bool destroy)
{
	Core::CAutoLock lock(m_Lock);
	Core::CEventProvider::RemoveListener(command, destroy);
}

void CMTEventProvider::RemoveListener(const Core::ICommand* command)
{
	Core::CAutoLock lock(m_Lock);
	Core::CEventProvider::RemoveListener(command);
}

void CMTEventProvider::Notify()
{
	// Held through the whole pass, so a listener removed from another thread is not destroyed
	// while it runs.
	Core::CAutoLock lock(m_Lock);
	Core::CEventProvider::Notify();
}

} // namespace System
} // namespace Pellix
