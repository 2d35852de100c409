/*
 * Builds, at run time, an Objective-C class whose instances serve as targets of native menu items.
 * Two pointer ivars hold the int command and the menu; Create and SetMenu fill them in. The
 * menuItemSelected: action looks up the sender's index in that menu and runs the command with it.
 * Detach clears every item's target that points at this instance, then drops the menu link, so any
 * later action does nothing.
 */
#include "Platform/Pellix/GUI/CPopupMenu_CMenuItemTarget.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/Foundation/NSTypes.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{

namespace
{
// These are the ivar names that Build adds and that the getters and setters read; they must match.
const char* const kCallbackIvar = "m_callbackMember";
const char* const kMenuIvar = "m_hMenuMember";

// An item that is not in the menu (any more) runs nothing.
void MenuItemSelected(id self, SEL, id sender)
{
	id menu = static_cast<id>(OSXGUIUtils::GetPointerIvar(self, kMenuIvar));
	auto* command = static_cast<Core::TIArgCommand<int>*>(OSXGUIUtils::GetPointerIvar(self, kCallbackIvar));
	// A target with no menu or no command, such as one that has been detached, ignores the action.
	if (menu == nullptr || command == nullptr)
		return;
	static const SEL s_IndexOfItem = sel_registerName("indexOfItem:");
	// indexOfItem: gives -1 for an item that is not in the menu.
	const NSInteger index = msg<NSInteger>(menu, s_IndexOfItem, sender);
	// The range check keeps the value within int before the cast. For example, -1 or a value above
	// 2^31-1 runs nothing.
	if (index >= 0 && index <= 0x7FFFFFFF)
		command->Execute(static_cast<int>(index));
}

void Build(Class cls)
{
	OSXGUIUtils::AddEventMethod(cls, sel_registerName("menuItemSelected:"), reinterpret_cast<IMP>(&MenuItemSelected));
	OSXGUIUtils::AddPointerIvar(cls, kCallbackIvar, "^{TIArgCommand<int>=^^?}");
	OSXGUIUtils::AddPointerIvar(cls, kMenuIvar, "@");
}
} // namespace

Class CPopupMenu_CMenuItemTarget::GetClass()
{
	// Build runs only when no class of this name exists yet. Later calls find the built class.
	return OSXGUIUtils::FindOrBuildClass("CPopupMenu_CMenuItemTarget", nullptr, false, &Build);
}

id CPopupMenu_CMenuItemTarget::Create(Core::TIArgCommand<int>* command, id menu)
{
	// No extra bytes are needed, because both ivars come from the class.
	id target = class_createInstance(GetClass(), 0);
	if (target != nullptr)
	{
		OSXGUIUtils::SetPointerIvar(target, kMenuIvar, menu);
		OSXGUIUtils::SetPointerIvar(target, kCallbackIvar, command);
	}
	return target;
}

void CPopupMenu_CMenuItemTarget::SetMenu(id target, id menu)
{
	OSXGUIUtils::SetPointerIvar(target, kMenuIvar, menu);
}

void CPopupMenu_CMenuItemTarget::Detach(id target, id menu)
{
	static const SEL s_NumberOfItems = sel_registerName("numberOfItems");
	static const SEL s_ItemAtIndex = sel_registerName("itemAtIndex:");
	static const SEL s_Target = sel_registerName("target");
	static const SEL s_SetTarget = sel_registerName("setTarget:");
	const NSInteger count = msg<NSInteger>(menu, s_NumberOfItems);
	// Only items targeting this instance are cleared; items aimed at other targets are left alone.
	for (NSInteger i = 0; i < count; ++i)
	{
		id item = msg<id>(menu, s_ItemAtIndex, i);
		if (msg<id>(item, s_Target) == target)
			msg<void>(item, s_SetTarget, static_cast<id>(nullptr));
	}
	SetMenu(target, nullptr);
}

} // namespace GUI
} // namespace Pellix
