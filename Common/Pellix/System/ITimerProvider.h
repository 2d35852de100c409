// Calls commands back periodically on the provider's thread: message loops, timer serializers and the
// native widgets implement it.
#pragma once

#include "Pellix/Core/ICommand.h"

namespace Pellix
{
namespace System
{

class ITimerProvider
{
public:
	// The command is not owned. A command that already has a timer gets the new period (some
	// providers add it again instead); providers may lengthen a period.
	virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
	// With destroy set, also deletes the command and nulls the caller's pointer, whether or not it
	// had a timer.
	virtual void RemoveTimer(Core::ICommand*& command, bool destroy) = 0;
	virtual ~ITimerProvider() = default;
};

} // namespace System
} // namespace Pellix
