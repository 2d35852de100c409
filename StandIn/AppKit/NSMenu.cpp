// Menus and their items: titled items with a target and an action, separators, sub-menus, enabled and
// check states. A menu session (the pop-up cells run one) never tracks a pointer: it records the menu,
// takes the answer a test scripted (Testing.h) and sends the chosen item's action before it returns.
#include "StandIn/AppKit/ControlsState.h"
#include "StandIn/AppKit/Testing.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"

#include <algorithm>
#include <deque>

namespace StandIn
{
namespace AppKit
{

namespace
{
// One record per menu. The menu holds a reference to each item, and each item points back through
// m_Menu, which AddItem uses to keep an item in a single menu.
struct CMenuState
{
	// Retained NSString, or nil (an empty title).
	id m_Title = nullptr;
	// Retained, in order.
	std::vector<id> m_Items;
	bool m_AutoenablesItems = true;
};

struct CMenuItemState
{
	// A retained NSString, or nil (the empty title); released in ItemDealloc.
	id m_Title = nullptr;
	// Not retained, as on the platform: whoever sets a target clears it before the target goes.
	id m_Target = nullptr;
	SEL m_Action = nullptr;
	// Separators start disabled, and SetItemEnabled keeps them so.
	bool m_Enabled = true;
	bool m_Separator = false;
	// Only off, on and mixed are stored; SetItemState maps any other value to mixed.
	NSInteger m_State = NSOffState;
	// Retained.
	id m_Submenu = nullptr;
	// Not retained: the menu that holds the item.
	id m_Menu = nullptr;
};

// Sub-menus may be given an ancestor: the description of a session stops this deep.
constexpr int kMaxDescribedDepth = 16;

size_t s_MenuOffset = 0;
size_t s_ItemOffset = 0;

CMenuState& Menu(id menu)
{
	return RecordOf<CMenuState>(menu, s_MenuOffset);
}

CMenuItemState& Item(id item)
{
	return RecordOf<CMenuItemState>(item, s_ItemOffset);
}

bool IsMenu(id object)
{
	return IsKindOf(object, ControlClasses().m_Menu);
}

bool IsItem(id object)
{
	return IsKindOf(object, ControlClasses().m_MenuItem);
}

id StringOrNil(id value)
{
	return CFAsString(value) != nullptr ? value : nullptr;
}

// ---- sessions

struct SAnswer
{
	// A dismissal (false) has an empty path; a choice lists item indices from the top menu down.
	bool m_Choose;
	std::vector<int> m_Path;
};

// Shared by all sessions until ResetMenuSessions: answers wait in order, the hook sees each
// session first, and the log keeps every session.
struct SSessions
{
	std::deque<SAnswer> m_Answers;
	std::function<void(const Testing::Menus::SRecord&)> m_Hook;
	std::vector<Testing::Menus::SRecord> m_Log;
};

SSessions& Sessions()
{
	static SSessions s_Sessions;
	return s_Sessions;
}

std::vector<Testing::Menus::SItem> Describe(id menu, int depth)
{
	std::vector<Testing::Menus::SItem> items;
	for (id item : Menu(menu).m_Items)
	{
		const CMenuItemState& state = Item(item);
		// Only NSOnState counts as checked, so a mixed item is described as unchecked.
		Testing::Menus::SItem described{StringText(state.m_Title), state.m_Enabled, state.m_State == NSOnState,
		                                state.m_Separator, state.m_Submenu != nullptr, {}};
		// Past kMaxDescribedDepth an item still reports a sub-menu but its items are left empty,
		// so describing a menu that contains itself comes to an end.
		if (state.m_Submenu != nullptr && depth < kMaxDescribedDepth)
			described.m_Submenu = Describe(state.m_Submenu, depth + 1);
		items.push_back(std::move(described));
	}
	return items;
}

// The item at the end of the path when every step names an enabled item that is no separator, the
// steps before the last lead into sub-menus and the last has none; nil otherwise.
id Resolve(id menu, const std::vector<int>& path)
{
	// Example: path {2, 0} needs item 2 of the menu to be enabled and have a sub-menu, then item 0
	// of that sub-menu to be enabled and have none. An empty path answers nil, because the top
	// menu is left unresolved.
	id item = nullptr;
	for (size_t step = 0; step < path.size(); ++step)
	{
		if (menu == nullptr)
			return nullptr;
		const std::vector<id>& items = Menu(menu).m_Items;
		if (path[step] < 0 || static_cast<size_t>(path[step]) >= items.size())
			return nullptr;
		item = items[static_cast<size_t>(path[step])];
		const CMenuItemState& state = Item(item);
		if (state.m_Separator || !state.m_Enabled)
			return nullptr;
		menu = state.m_Submenu;
	}
	// A path that ends on an item with a sub-menu only opens that sub-menu and chooses nothing, so
	// it answers nil.
	return menu == nullptr ? item : nullptr;
}

// ---- menus

id MenuInit(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	Menu(self);
	return self;
}

id MenuInitWithTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	ReplaceRetained(Menu(self).m_Title, StringOrNil(title));
	return self;
}

void MenuDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (CMenuState* state = static_cast<CMenuState*>(ReadPointer(self, s_MenuOffset)))
	{
		for (id item : state->m_Items)
		{
			// Each item loses its back-link before the menu's reference to it goes, so an item
			// kept elsewhere can be added to another menu.
			Item(item).m_Menu = nullptr;
			CFRelease(item);
		}
		CFRelease(state->m_Title);
	}
	DeleteRecord<CMenuState>(self, s_MenuOffset);
	object_dispose(self);
}

id MenuTitle(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id title = Menu(self).m_Title;
	return title != nullptr ? title : Foundation::Autorelease(CFStringCreateWithCString(""));
}

void SetMenuTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	ReplaceRetained(Menu(self).m_Title, StringOrNil(title));
}

BOOL AutoenablesItems(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Menu(self).m_AutoenablesItems ? YES : NO;
}

void SetAutoenablesItems(id self, SEL cmd, BOOL on)
{
	CheckGUIThread(cmd);
	Menu(self).m_AutoenablesItems = on != NO;
}

// An item already in a menu stays where it is.
void AddItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	// Items already in any menu, this one included, are refused, so an item never appears twice.
	if (!IsItem(item) || Item(item).m_Menu != nullptr)
		return;
	// The menu retains the item; removal and the menu's dealloc release it.
	Menu(self).m_Items.push_back(CFRetain(item));
	Item(item).m_Menu = self;
}

id AddItemWithTitle(id self, SEL cmd, id title, SEL action, id)
{
	CheckGUIThread(cmd);
	// The item is not sent init; apart from title, action and menu, the record's defaults apply.
	// The creation reference becomes the menu's, so the item is returned without autorelease and
	// lives as long as the menu keeps it.
	id item = class_createInstance(ControlClasses().m_MenuItem, 0);
	CMenuItemState& state = Item(item);
	ReplaceRetained(state.m_Title, StringOrNil(title));
	state.m_Action = action;
	state.m_Menu = self;
	Menu(self).m_Items.push_back(item);
	return item;
}

id ItemAtIndex(id self, SEL cmd, NSInteger index)
{
	CheckGUIThread(cmd);
	const std::vector<id>& items = Menu(self).m_Items;
	// Out-of-range indices answer nil.
	return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : nullptr;
}

NSInteger IndexOfItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	const std::vector<id>& items = Menu(self).m_Items;
	const auto found = std::find(items.begin(), items.end(), item);
	// An item that is not in this menu gives -1.
	return found != items.end() ? static_cast<NSInteger>(found - items.begin()) : -1;
}

NSInteger NumberOfItems(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return static_cast<NSInteger>(Menu(self).m_Items.size());
}

id ItemArray(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return NewAutoreleasedArray(Menu(self).m_Items);
}

void RemoveItemAtIndex(id self, SEL cmd, NSInteger index)
{
	CheckGUIThread(cmd);
	std::vector<id>& items = Menu(self).m_Items;
	if (index < 0 || static_cast<size_t>(index) >= items.size())
		return;
	id item = items[static_cast<size_t>(index)];
	// The item leaves the list before it is released, so the list never holds a freed item.
	items.erase(items.begin() + index);
	Item(item).m_Menu = nullptr;
	CFRelease(item);
}

void RemoveAllItems(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	std::vector<id> items;
	// The list is emptied first, so the menu already counts no items while each one is released.
	items.swap(Menu(self).m_Items);
	for (id item : items)
	{
		Item(item).m_Menu = nullptr;
		CFRelease(item);
	}
}

void SetSubmenuForItem(id self, SEL cmd, id submenu, id item)
{
	CheckGUIThread(cmd);
	// Only items of this menu are changed, and the change goes through setSubmenu:, so the same
	// non-menu filter applies.
	if (IsItem(item) && Item(item).m_Menu == self)
		msg<void>(item, sel_registerName("setSubmenu:"), submenu);
}

// ---- items

id ItemInitWithTitle(id self, SEL cmd, id title, SEL action, id)
{
	CheckGUIThread(cmd);
	CMenuItemState& state = Item(self);
	ReplaceRetained(state.m_Title, StringOrNil(title));
	state.m_Action = action;
	return self;
}

id SeparatorItem(id, SEL cmd)
{
	CheckGUIThread(cmd);
	id item = class_createInstance(ControlClasses().m_MenuItem, 0);
	CMenuItemState& state = Item(item);
	state.m_Separator = true;
	state.m_Enabled = false;
	return Foundation::Autorelease(item);
}

void ItemDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (CMenuItemState* state = static_cast<CMenuItemState*>(ReadPointer(self, s_ItemOffset)))
	{
		CFRelease(state->m_Title);
		CFRelease(state->m_Submenu);
	}
	DeleteRecord<CMenuItemState>(self, s_ItemOffset);
	object_dispose(self);
}

id ItemTitle(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id title = Item(self).m_Title;
	return title != nullptr ? title : Foundation::Autorelease(CFStringCreateWithCString(""));
}

void SetItemTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	ReplaceRetained(Item(self).m_Title, StringOrNil(title));
}

id ItemTarget(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_Target;
}

void SetItemTarget(id self, SEL cmd, id target)
{
	CheckGUIThread(cmd);
	Item(self).m_Target = target;
}

SEL ItemAction(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_Action;
}

void SetItemAction(id self, SEL cmd, SEL action)
{
	CheckGUIThread(cmd);
	Item(self).m_Action = action;
}

BOOL ItemIsEnabled(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_Enabled ? YES : NO;
}

// A separator is never enabled.
void SetItemEnabled(id self, SEL cmd, BOOL enabled)
{
	CheckGUIThread(cmd);
	CMenuItemState& state = Item(self);
	// Example: setEnabled: YES on a separator leaves it disabled.
	state.m_Enabled = enabled != NO && !state.m_Separator;
}

NSInteger ItemState(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_State;
}

void SetItemState(id self, SEL cmd, NSInteger value)
{
	CheckGUIThread(cmd);
	// Example: setState: 5 stores NSMixedState (-1); unlike cells, items take the mixed state
	// without any permission.
	Item(self).m_State = value == NSOffState || value == NSOnState ? value : NSMixedState;
}

id ItemSubmenu(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_Submenu;
}

void SetItemSubmenu(id self, SEL cmd, id submenu)
{
	CheckGUIThread(cmd);
	// Anything that is not a menu clears the sub-menu; nothing stops a menu from becoming its own
	// descendant.
	ReplaceRetained(Item(self).m_Submenu, IsMenu(submenu) ? submenu : nullptr);
}

BOOL HasSubmenu(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_Submenu != nullptr ? YES : NO;
}

BOOL IsSeparatorItem(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Item(self).m_Separator ? YES : NO;
}

id ItemMenu(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Not retained: this is nil once the item is removed or its menu goes.
	return Item(self).m_Menu;
}
} // namespace

id RunMenuSession(id menu, id view, const NSRect& frame)
{
	if (!IsMenu(menu))
		return nullptr;
	SSessions& sessions = Sessions();
	// The described tree, view and frame are filled now; the chosen path and the two flags are
	// filled below.
	Testing::Menus::SRecord record{Describe(menu, 0), view, frame, {}, false, false};
	// The hook is copied before it runs, so it may replace itself through OnSession. It runs
	// before the answer is taken, so an answer it queues applies to this very session.
	if (const std::function<void(const Testing::Menus::SRecord&)> hook = sessions.m_Hook)
		hook(record);
	SAnswer answer{false, {}};
	// With no scripted answer the session is dismissed by default and flagged as such.
	if (sessions.m_Answers.empty())
		record.m_ByDefault = true;
	else
	{
		answer = sessions.m_Answers.front();
		sessions.m_Answers.pop_front();
	}
	id chosen = answer.m_Choose ? Resolve(menu, answer.m_Path) : nullptr;
	record.m_Chosen = answer.m_Path;
	// Refused means a choice was scripted but its path did not reach a choosable item; nothing is
	// sent in that case.
	record.m_Refused = answer.m_Choose && chosen == nullptr;
	// The session is logged before the action runs, so the action already finds it in the log.
	sessions.m_Log.push_back(std::move(record));
	if (chosen == nullptr)
		return nullptr;
	// The item, and the menus above it, may go while the action runs.
	CFRetain(chosen);
	const CMenuItemState& state = Item(chosen);
	id target = state.m_Target;
	// The item is the sender. A missing target or action, or a target that does not answer the
	// action, sends nothing, yet the item is still returned.
	if (target != nullptr && state.m_Action != nullptr &&
	    msg<BOOL>(target, Sel().respondsToSelector, state.m_Action) != NO)
		msg<void>(target, state.m_Action, chosen);
	// The autorelease balances the retain above, so the item outlives its action until the pool
	// drains.
	return Foundation::Autorelease(chosen);
}

void ResetMenuSessions()
{
	// Drops the queued answers, the hook and the log alike.
	Sessions() = SSessions();
}

void InstallMenuClasses(const SControlClasses& classes)
{
	s_MenuOffset = GetStateOffset(classes.m_Menu, "_menuState");
	s_ItemOffset = GetStateOffset(classes.m_MenuItem, "_menuItemState");
	const Class menu = classes.m_Menu;
	AddMethod(menu, "init", reinterpret_cast<IMP>(&MenuInit), "@@:");
	AddMethod(menu, "initWithTitle:", reinterpret_cast<IMP>(&MenuInitWithTitle), "@@:@");
	AddMethod(menu, "dealloc", reinterpret_cast<IMP>(&MenuDealloc), "v@:");
	AddMethod(menu, "title", reinterpret_cast<IMP>(&MenuTitle), "@@:");
	AddMethod(menu, "setTitle:", reinterpret_cast<IMP>(&SetMenuTitle), "v@:@");
	AddMethod(menu, "autoenablesItems", reinterpret_cast<IMP>(&AutoenablesItems), "c@:");
	AddMethod(menu, "setAutoenablesItems:", reinterpret_cast<IMP>(&SetAutoenablesItems), "v@:c");
	AddMethod(menu, "addItem:", reinterpret_cast<IMP>(&AddItem), "v@:@");
	AddMethod(menu, "addItemWithTitle:action:keyEquivalent:", reinterpret_cast<IMP>(&AddItemWithTitle), "@@:@:@");
	AddMethod(menu, "itemAtIndex:", reinterpret_cast<IMP>(&ItemAtIndex), "@@:q");
	AddMethod(menu, "indexOfItem:", reinterpret_cast<IMP>(&IndexOfItem), "q@:@");
	AddMethod(menu, "numberOfItems", reinterpret_cast<IMP>(&NumberOfItems), "q@:");
	AddMethod(menu, "itemArray", reinterpret_cast<IMP>(&ItemArray), "@@:");
	AddMethod(menu, "removeItemAtIndex:", reinterpret_cast<IMP>(&RemoveItemAtIndex), "v@:q");
	AddMethod(menu, "removeAllItems", reinterpret_cast<IMP>(&RemoveAllItems), "v@:");
	AddMethod(menu, "setSubmenu:forItem:", reinterpret_cast<IMP>(&SetSubmenuForItem), "v@:@@");

	const Class item = classes.m_MenuItem;
	AddClassMethod(item, "separatorItem", reinterpret_cast<IMP>(&SeparatorItem), "@@:");
	AddMethod(item, "initWithTitle:action:keyEquivalent:", reinterpret_cast<IMP>(&ItemInitWithTitle), "@@:@:@");
	AddMethod(item, "dealloc", reinterpret_cast<IMP>(&ItemDealloc), "v@:");
	AddMethod(item, "title", reinterpret_cast<IMP>(&ItemTitle), "@@:");
	AddMethod(item, "setTitle:", reinterpret_cast<IMP>(&SetItemTitle), "v@:@");
	AddMethod(item, "target", reinterpret_cast<IMP>(&ItemTarget), "@@:");
	AddMethod(item, "setTarget:", reinterpret_cast<IMP>(&SetItemTarget), "v@:@");
	AddMethod(item, "action", reinterpret_cast<IMP>(&ItemAction), ":@:");
	AddMethod(item, "setAction:", reinterpret_cast<IMP>(&SetItemAction), "v@::");
	AddMethod(item, "isEnabled", reinterpret_cast<IMP>(&ItemIsEnabled), "c@:");
	AddMethod(item, "setEnabled:", reinterpret_cast<IMP>(&SetItemEnabled), "v@:c");
	AddMethod(item, "state", reinterpret_cast<IMP>(&ItemState), "q@:");
	AddMethod(item, "setState:", reinterpret_cast<IMP>(&SetItemState), "v@:q");
	AddMethod(item, "submenu", reinterpret_cast<IMP>(&ItemSubmenu), "@@:");
	AddMethod(item, "setSubmenu:", reinterpret_cast<IMP>(&SetItemSubmenu), "v@:@");
	AddMethod(item, "hasSubmenu", reinterpret_cast<IMP>(&HasSubmenu), "c@:");
	AddMethod(item, "isSeparatorItem", reinterpret_cast<IMP>(&IsSeparatorItem), "c@:");
	AddMethod(item, "menu", reinterpret_cast<IMP>(&ItemMenu), "@@:");
}

namespace Testing
{
namespace Menus
{

std::vector<SRecord> Log()
{
	CheckGUIThread(sel_registerName("Menus::Log"));
	// Returns a copy, so later sessions do not change what the caller holds.
	return Sessions().m_Log;
}

void ChooseNext(const std::vector<int>& path)
{
	CheckGUIThread(sel_registerName("Menus::ChooseNext"));
	// Answers are used first in, first out, one per session.
	Sessions().m_Answers.push_back(SAnswer{true, path});
}

void DismissNext()
{
	CheckGUIThread(sel_registerName("Menus::DismissNext"));
	Sessions().m_Answers.push_back(SAnswer{false, {}});
}

void OnSession(std::function<void(const SRecord&)> hook)
{
	CheckGUIThread(sel_registerName("Menus::OnSession"));
	Sessions().m_Hook = std::move(hook);
}

} // namespace Menus
} // namespace Testing

} // namespace AppKit
} // namespace StandIn
