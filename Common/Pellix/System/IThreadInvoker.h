// Runs work on a given thread: the message loops and the editor's main thread implement it, so code
// that must run something on another thread is written against this interface only.
#pragma once

#include "Pellix/Core/ICommand.h"

namespace Pellix
{
namespace System
{

class IThreadInvoker
{
public:
	// Runs the command on the invoker's thread and returns once it has run. With owned set the
	// invoker deletes the command after running it.
	virtual bool InvokeAndWait(Core::ICommand* command, bool owned) = 0;
	// Queues the command to run later on the invoker's thread, in posting order.
	virtual bool InvokeAsync(Core::ICommand* command, bool owned) = 0;
	// Whether the calling thread is the invoker's: what is meant for that thread may run at once. An
	// invoker that cannot tell answers false.
	virtual bool IsInvokerThread() const { return false; }
	virtual ~IThreadInvoker() = default;
};

} // namespace System
} // namespace Pellix
