// A menu: items that run actions, plain items, separators and sub-menus, in the order added. Indices
// count every item, separators and plain items included.
#pragma once

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
class IConstAction;
}
} // namespace DataModel

namespace GUI
{

class IMenu
{
public:
	// UTF-8; valid while the menu lives and its title is unchanged.
	virtual const char* GetTitle() const = 0;
	// An item titled with the action's name, enabled while the action is, that runs the action; the
	// menu deletes an owned action with itself. A null action adds nothing.
	virtual void AddAction(DataModel::Objects::IConstAction* action, bool owned) = 0;
	// An item that runs nothing; a pop-up menu still reports its index.
	virtual void AddItem(const char* text) = 0;
	virtual void AddSeparator() = 0;
	// An item titled with the menu's title that opens it; an owned sub-menu is deleted with this menu.
	// A null menu adds nothing.
	virtual void AddSubMenu(IMenu* menu, bool owned) = 0;
	// Lets go of the actions and sub-menus (deleting the owned ones; deep: emptying the sub-menus
	// first). The native items stay: a menu is torn down this way, not filled again.
	virtual void RemoveAllItems(bool deep) = 0;
	// Nothing for an index with no item.
	virtual void CheckItem(int index, bool checked) = 0;
	// The platform's menu.
	virtual void* GetNativeMenu() const = 0;
	virtual ~IMenu() = default;
};

} // namespace GUI
} // namespace Pellix
