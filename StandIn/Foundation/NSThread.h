// Threads as Foundation sees them: one NSThread per thread that asks for it (the main thread's exists
// from the first time anyone asks), each with its run loop, and calls handed to a thread's run loop.
// The NSThread of a thread that ended stays valid (it is counted) and answers that it has finished.
#pragma once

#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/ObjC/ObjCRuntime.h"

#include <atomic>
#include <mutex>

namespace StandIn
{
namespace Foundation
{

class CNSThread : public CoreFoundation::CCFObject
{
public:
	explicit CNSThread(bool isMain);

	bool IsMain() const { return m_IsMain; }
	bool IsFinished() const { return m_Finished.load(); }
	// Made on first use, also by other threads; an ended one once the thread has finished.
	CCFRunLoop* GetRunLoop();
	// The thread ends: its run loop is torn down.
	void Finish();

protected:
	~CNSThread() override;

private:
	std::mutex m_Lock;
	// Set once, under the lock; read without it by every call handed to the thread.
	std::atomic<CCFRunLoop*> m_RunLoop{nullptr};
	std::atomic<bool> m_Finished{false};
	const bool m_IsMain;
};

// The calling thread's NSThread, made on first use and kept by the thread (no reference is added);
// null while the thread ends.
CNSThread* GetCurrentThread();
CNSThread* GetMainThread();
// Whether the calling thread is the process's main thread.
bool IsMainThread();

// The call behind performSelector:onThread:withObject:waitUntilDone:. Sends target the selector with
// the argument on the thread's run loop, in the order calls were handed to that thread. Waiting on the
// thread itself runs the call at once. False when the call was not performed and never will be: thread
// is not an NSThread, its run loop has ended, or ended while the caller waited.
bool PerformSelectorOnThread(id target, SEL selector, id thread, id argument, bool wait);

// The run loop of an NSThread (made on first use), null for anything else. It lives as long as the
// thread object.
CCFRunLoop* GetRunLoopOfThread(id thread);

// The same for a function (see TPerformFunction), in the one order with the messages: a waiting call
// on the thread itself runs at once; Refused also when thread is not an NSThread. Queued without
// waiting, it relies on the caller keeping the thread alive while the call is handed over.
EPerformResult PerformFunctionOnThread(id thread, TPerformFunction function, void* info, uint64_t tag,
                                       bool wait);

} // namespace Foundation
} // namespace StandIn
