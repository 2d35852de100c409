/*
 * Wraps a native NSMenu whose selectable items all target one shared object built around the
 * item-selected command. m_Items runs parallel to the native items, one entry per item: a record
 * for each action or sub-menu, and null for each plain item or separator. A record's index
 * therefore names its native item. Each action record listens to its action's enabled state and
 * keeps the native item in step, and RemoveAllItems unhooks and deletes the records.
 */
#include "Platform/Pellix/GUI/CMenuBase.h"

#include "Pellix/DataModel/Objects/IAction.h"
#include "Platform/Pellix/GUI/CPopupMenu_CMenuItemTarget.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/Foundation/NSTypes.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{

using DataModel::Objects::IConstAction;

namespace
{
// The selectors are registered once, on the first call to Sel(), through a function-local static.
struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL init = sel_registerName("init");
	SEL setAutoenablesItems = sel_registerName("setAutoenablesItems:");
	SEL setTitle = sel_registerName("setTitle:");
	SEL title = sel_registerName("title");
	SEL UTF8String = sel_registerName("UTF8String");
	SEL addItemWithTitle = sel_registerName("addItemWithTitle:action:keyEquivalent:");
	SEL addItem = sel_registerName("addItem:");
	SEL separatorItem = sel_registerName("separatorItem");
	SEL setSubmenuForItem = sel_registerName("setSubmenu:forItem:");
	SEL itemAtIndex = sel_registerName("itemAtIndex:");
	SEL setTarget = sel_registerName("setTarget:");
	SEL setEnabled = sel_registerName("setEnabled:");
	SEL setState = sel_registerName("setState:");
	SEL menuItemSelected = sel_registerName("menuItemSelected:");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

id NativeItem(id menu, int index)
{
	// A negative index gives nil, and an Objective-C message to nil does nothing, so callers need
	// no check of their own.
	return index >= 0 ? msg<id>(menu, Sel().itemAtIndex, NSInteger{index}) : nullptr;
}
} // namespace

// The owned flag decides whether the record's holders own the action and the sub-menu or only
// borrow them.
CMenuBase::CItemData::CItemData(IConstAction* action, IMenu* subMenu, bool owned, int index, CMenuBase* menu)
    : m_Action(action, owned ? 1 : 0), m_SubMenu(subMenu, owned ? 1 : 0),
      m_EnabledListener(this, &CItemData::OnEnabledChanged), m_Index(index), m_Menu(menu)
{
}

void CMenuBase::CItemData::OnEnabledChanged()
{
	if (IConstAction* action = m_Action.Get())
		msg<void>(NativeItem(m_Menu->GetMenu(), m_Index), Sel().setEnabled, action->IsEnabled() ? YES : NO);
}

CMenuBase::CMenuBase(const char* title)
    : m_Menu(msg<id>(msg<id>(objc_getClass("NSMenu"), Sel().alloc), Sel().init)),
      m_ItemSelectedCommand(this, &CMenuBase::OnItemSelected),
      m_ItemTarget(CPopupMenu_CMenuItemTarget::Create(&m_ItemSelectedCommand, nullptr))
{
	// Auto-enabling is turned off so that only setEnabled:, driven by each action's state, decides
	// which items are enabled.
	msg<void>(m_Menu, Sel().setAutoenablesItems, NO);
	CPopupMenu_CMenuItemTarget::SetMenu(m_ItemTarget, m_Menu);
	id text = OSXGUIUtils::CreateNSString(title);
	msg<void>(m_Menu, Sel().setTitle, text);
	// The title string was created here, so it is released once the menu has been given it.
	CFRelease(text);
}

CMenuBase::~CMenuBase()
{
	RemoveAllItems(false);
	CPopupMenu_CMenuItemTarget::Detach(m_ItemTarget, m_Menu);
	CFRelease(m_Menu);
	CFRelease(m_ItemTarget);
}

const char* CMenuBase::GetTitle() const
{
	// A nil title yields a null pointer, which is returned as an empty text.
	const char* text = msg<const char*>(msg<id>(m_Menu, Sel().title), Sel().UTF8String);
	return text != nullptr ? text : "";
}

id CMenuBase::AppendNativeItem(const char* text, bool withAction)
{
	id title = OSXGUIUtils::CreateNSString(text);
	id empty = OSXGUIUtils::CreateNSString("");
	// An empty key equivalent gives the item no shortcut; without an action, as for a sub-menu's
	// item, the item sends nothing.
	id item = msg<id>(m_Menu, Sel().addItemWithTitle, title, withAction ? Sel().menuItemSelected : nullptr, empty);
	CFRelease(empty);
	CFRelease(title);
	return item;
}

void CMenuBase::AddAction(IConstAction* action, bool owned)
{
	if (action == nullptr)
		return;
	// The pool releases the native objects that are autoreleased while the item is built.
	StandIn::Foundation::CAutoreleasePoolScope pool;
	id item = AppendNativeItem(action->GetInfo().GetName(), true);
	msg<void>(item, Sel().setTarget, m_ItemTarget);
	// The index is the record's position in m_Items, which matches the native item's index because
	// every added native item also gets an entry.
	CItemData* record = new CItemData(action, nullptr, owned, static_cast<int>(m_Items.size()), this);
	action->GetEnabledChangedEvent().AddListener(&record->m_EnabledListener);
	m_Items.push_back(record);
	msg<void>(NativeItem(m_Menu, static_cast<int>(m_Items.size()) - 1), Sel().setEnabled,
	          action->IsEnabled() ? YES : NO);
}

void CMenuBase::AddItem(const char* text)
{
	StandIn::Foundation::CAutoreleasePoolScope pool;
	id item = AppendNativeItem(text, true);
	msg<void>(item, Sel().setTarget, m_ItemTarget);
	// A plain item gets a null entry, so selecting it runs no command while later indices stay
	// aligned.
	m_Items.push_back(nullptr);
}

void CMenuBase::AddSeparator()
{
	StandIn::Foundation::CAutoreleasePoolScope pool;
	msg<void>(m_Menu, Sel().addItem, msg<id>(objc_getClass("NSMenuItem"), Sel().separatorItem));
	m_Items.push_back(nullptr);
}

void CMenuBase::AddSubMenu(IMenu* menu, bool owned)
{
	if (menu == nullptr)
		return;
	StandIn::Foundation::CAutoreleasePoolScope pool;
	id item = AppendNativeItem(menu->GetTitle(), false);
	// The sub-menu's own native menu is hung under the new item; the record keeps the sub-menu so
	// a deep removal can reach it.
	msg<void>(m_Menu, Sel().setSubmenuForItem, static_cast<id>(menu->GetNativeMenu()), item);
	m_Items.push_back(new CItemData(nullptr, menu, owned, static_cast<int>(m_Items.size()), this));
}

void CMenuBase::RemoveAllItems(bool deep)
{
	std::vector<CItemData*> items;
	// The list is swapped out first, so m_Items is already empty while the records are torn down.
	items.swap(m_Items);
	for (CItemData* record : items)
	{
		if (record == nullptr)
			continue;
		// A deep removal empties each sub-menu, recursively, before that sub-menu's record is
		// deleted.
		if (deep && record->m_SubMenu.Get() != nullptr)
			record->m_SubMenu->RemoveAllItems(true);
		if (IConstAction* action = record->m_Action.Get())
			action->GetEnabledChangedEvent().RemoveListener(&record->m_EnabledListener);
		delete record;
	}
}

void CMenuBase::CheckItem(int index, bool checked)
{
	// Checked maps to state 1 and unchecked to state 0; a negative index sends to nil and does
	// nothing.
	msg<void>(NativeItem(m_Menu, index), Sel().setState, NSInteger{checked ? 1 : 0});
}

Core::ICommand* CMenuBase::GetItemCommand(int index) const
{
	// Out-of-range indices, plain items and separators give null, and a sub-menu record gives its
	// null action.
	if (index < 0 || static_cast<size_t>(index) >= m_Items.size() || m_Items[static_cast<size_t>(index)] == nullptr)
		return nullptr;
	return m_Items[static_cast<size_t>(index)]->m_Action.Get();
}

} // namespace GUI
} // namespace Pellix
