/*
 * Selecting an item runs its action; plain items, separators and sub-menu items give no command
 * and do nothing.
 */
#include "Platform/Pellix/GUI/CMenu.h"

namespace Pellix
{
namespace GUI
{

void CMenu::OnItemSelected(int index)
{
	if (Core::ICommand* command = GetItemCommand(index))
		command->Execute();
}

} // namespace GUI
} // namespace Pellix
