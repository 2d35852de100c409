/*
 * Builds the COSXActionTarget class once, with an onAction: method and a pointer ivar, and makes
 * instances whose ivar holds a command. onAction: reads that ivar back and runs the command, or
 * does nothing when it is null.
 */
#include "Platform/Pellix/GUI/COSXActionTarget.h"

#include "Pellix/Core/ICommand.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"

namespace Pellix
{
namespace GUI
{

namespace
{
const char* const kCallbackIvar = "m_callbackMember";

void OnAction(id self, SEL, id /*sender*/)
{
	if (Core::ICommand* command =
	        static_cast<Core::ICommand*>(OSXGUIUtils::GetPointerIvar(self, kCallbackIvar)))
		command->Execute();
}

void Build(Class cls)
{
	OSXGUIUtils::AddEventMethod(cls, sel_registerName("onAction:"), reinterpret_cast<IMP>(&OnAction));
	OSXGUIUtils::AddPointerIvar(cls, kCallbackIvar, "^{ICommand=^^?}");
}
} // namespace

Class COSXActionTarget::GetClass()
{
	return OSXGUIUtils::FindOrBuildClass("COSXActionTarget", nullptr, false, &Build);
}

id COSXActionTarget::Create(Core::ICommand* command)
{
	// No extra bytes are allocated: the ivar that Build adds holds all of the target's state.
	id target = class_createInstance(GetClass(), 0);
	OSXGUIUtils::SetPointerIvar(target, kCallbackIvar, command);
	return target;
}

} // namespace GUI
} // namespace Pellix
