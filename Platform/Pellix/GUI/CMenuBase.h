// The native side of every menu: an NSMenu whose items run the framework's actions through one item
// target, and a record per native item (null for plain items and separators) that holds the item's
// action or sub-menu and keeps the item's enabled state in step with the action.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/GUI/IMenu.h"
#include "StandIn/ObjC/ObjCRuntime.h"

#include <vector>

namespace Pellix
{
namespace GUI
{

class CMenuBase : public virtual IMenu
{
public:
	explicit CMenuBase(const char* title);
	CMenuBase(const CMenuBase&) = delete;
	CMenuBase& operator=(const CMenuBase&) = delete;
	// Tears the records down (RemoveAllItems(false)), points no native item at the item target any
	// more (a native menu kept elsewhere then runs nothing), releases the native menu and the target.
	~CMenuBase() override;

	const char* GetTitle() const override;
	void AddAction(DataModel::Objects::IConstAction* action, bool owned) override;
	void AddItem(const char* text) override;
	void AddSeparator() override;
	void AddSubMenu(IMenu* menu, bool owned) override;
	void RemoveAllItems(bool deep) override;
	void CheckItem(int index, bool checked) override;
	void* GetNativeMenu() const override { return m_Menu; }

	// An item of this menu was chosen.
	virtual void OnItemSelected(int index) = 0;

	// The command of the item's action; null out of range, for plain items, separators and sub-menus.
	Core::ICommand* GetItemCommand(int index) const;

	class CItemData
	{
	public:
		CItemData(DataModel::Objects::IConstAction* action, IMenu* subMenu, bool owned, int index, CMenuBase* menu);
		CItemData(const CItemData&) = delete;
		CItemData& operator=(const CItemData&) = delete;

		// The enabled listener: the native item follows the action's enabled state.
		void OnEnabledChanged();

		Core::TOwnership<DataModel::Objects::IConstAction> m_Action;
		Core::TOwnership<IMenu> m_SubMenu;
		Core::TCommand<CItemData> m_EnabledListener;
		int m_Index;
		CMenuBase* m_Menu;
	};

protected:
	id GetMenu() const { return m_Menu; }

private:
	// Appends a native item titled with the text (nil action: none) and returns it.
	id AppendNativeItem(const char* text, bool withAction);

	id m_Menu;
	Core::TArgCommand<CMenuBase, int> m_ItemSelectedCommand;
	id m_ItemTarget;
	std::vector<CItemData*> m_Items;
};

} // namespace GUI
} // namespace Pellix
