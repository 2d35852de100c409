// Calls handed to a thread: each command is performed on the target NSThread's run loop, in the order
// handed over, waiting for it or not. Native widgets and windows aim theirs at the thread that made
// their view and cancel what is pending when the view goes. The invoker may be called from any thread.
//
// Every call carries a sequence number: what the run loop queues is that number and the invoker's list
// of pending calls, so a call cancelled, dropped or left behind by a destroyed invoker finds nothing
// when it comes back, and never another call. The run loop queues a plain function call for each
// (nothing allocated or reference-counted per call), in the one order with the thread's other calls,
// and the calls of one invoker that it serves one after the other run under one hold of the
// execution lock.
#pragma once

#include "Pellix/System/IThreadInvoker.h"
#include "StandIn/ObjC/ObjCRuntime.h"

namespace Pellix
{
namespace GUI
{

class COSXThreadInvoker : public virtual System::IThreadInvoker
{
public:
	// The target thread may be nil: calls fail until a thread is set.
	explicit COSXThreadInvoker(id thread = nullptr);
	COSXThreadInvoker(const COSXThreadInvoker&) = delete;
	COSXThreadInvoker& operator=(const COSXThreadInvoker&) = delete;
	// Cancels what is pending.
	~COSXThreadInvoker() override;

	// The NSThread later calls go to (kept by the invoker); nil untargets it.
	void SetTargetThread(id thread);

	// False when the command was not handed over or, waiting, could not run: no target, a target that
	// is not an NSThread, or one whose run loop has ended (also while the caller waited). An owned
	// command is then deleted. On the target thread itself the command runs before the call returns.
	bool InvokeAndWait(Core::ICommand* command, bool owned) override;
	bool InvokeAsync(Core::ICommand* command, bool owned) override;
	// False without a target.
	bool IsInvokerThread() const override;
	// Forgets every pending call: none of them runs, owned commands are deleted. Waits for a command
	// that is running on another thread to end.
	void CancelAll();

	// The pending calls and the two locks, shared with the calls in flight.
	class CCalls;

private:
	bool HandOver(Core::ICommand* command, bool owned, bool wait);

	// Outlives the invoker while calls are still queued: the last one to come back deletes it.
	CCalls* m_Calls;
};

} // namespace GUI
} // namespace Pellix
