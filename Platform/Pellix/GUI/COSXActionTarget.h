// The target of native controls: a small object whose onAction: runs a framework command. Buttons and
// check boxes point their action at one.
#pragma once

#include "StandIn/ObjC/ObjCRuntime.h"

namespace Pellix
{
namespace Core
{
class ICommand;
}

namespace GUI
{

class COSXActionTarget
{
public:
	// The module's class "COSXActionTarget", built on first use.
	static Class GetClass();
	// A new target (the caller releases it) that runs the command, which stays the caller's; nil when
	// the class cannot be built.
	static id Create(Core::ICommand* command);
};

} // namespace GUI
} // namespace Pellix
