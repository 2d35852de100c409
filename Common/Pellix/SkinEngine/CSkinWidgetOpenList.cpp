/*
 * Keeps pending open commands keyed by the child-create object they serve, owning each command
 * until it runs or its entry is removed.
 */
#include "Pellix/SkinEngine/CSkinWidgetOpenList.h"

#include <algorithm>

namespace Pellix
{
namespace SkinEngine
{

void CSkinWidgetOpenList::AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command)
{
	m_Commands.emplace_back(key, std::unique_ptr<Core::ICommand>(command));
}

void CSkinWidgetOpenList::RemoveOpenCommand(GUI::IChildCreate* key)
{
	// Only the first entry with this key goes, and its command is deleted unrun; a key not in the
	// list is ignored.
	auto entry = std::find_if(m_Commands.begin(), m_Commands.end(),
	                          [key](const auto& pending) { return pending.first == key; });
	if (entry != m_Commands.end())
		m_Commands.erase(entry);
}

void CSkinWidgetOpenList::RunCommands()
{
	while (!m_Commands.empty())
	{
		std::unique_ptr<Core::ICommand> command = std::move(m_Commands.front().second);
		m_Commands.pop_front();
		if (command != nullptr)
			command->Execute();
	}
}

} // namespace SkinEngine
} // namespace Pellix
