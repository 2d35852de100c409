/*
 * Enables, disables and runs an action's wrapped command.
 */
#include "Pellix/DataModel/Objects/CAction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CAction::CAction(Core::ICommand* command, int ownership) : m_Command(command, ownership), m_Enabled(true) {}

void CAction::Enable(bool enable)
{
	// An unchanged state returns early, so listeners hear only real changes.
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	m_EnabledChangedEvent.Notify();
}

void CAction::Execute()
{
	// A disabled action, or one without a command, does nothing.
	if (m_Enabled && m_Command.Get() != nullptr)
		m_Command->Execute();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
