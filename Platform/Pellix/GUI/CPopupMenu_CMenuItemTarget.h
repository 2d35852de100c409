// The target of native menu items: its menuItemSelected: finds the chosen item's index in its menu
// and runs a command with it. Menus and the drop-down list point their items at one.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "StandIn/ObjC/ObjCRuntime.h"

namespace Pellix
{
namespace GUI
{

class CPopupMenu_CMenuItemTarget
{
public:
	// The module's class "CPopupMenu_CMenuItemTarget", built on first use.
	static Class GetClass();
	// A new target (the caller releases it) that runs the command, which stays the caller's, for the
	// items of the menu (not retained; nil: none yet). Nil when the class cannot be built.
	static id Create(Core::TIArgCommand<int>* command, id menu);
	// The menu whose items it serves (not retained); nil: it ignores every item.
	static void SetMenu(id target, id menu);
	// Before the target goes: no item of the menu points at it any more (a native menu kept elsewhere
	// then runs nothing), and it serves no menu.
	static void Detach(id target, id menu);
};

} // namespace GUI
} // namespace Pellix
