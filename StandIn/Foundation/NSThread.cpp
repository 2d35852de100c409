/*
 * Gives each thread one NSThread object, created lazily and kept in that thread's state, with a
 * run loop made on first request from any thread. Finish marks the thread ended and tears its run
 * loop down. PerformSelectorOnThread and PerformFunctionOnThread hand calls to the destination's
 * run loop, running them inline when the caller waits on its own thread. The second part registers
 * the NSThread class and maps its messages onto these functions.
 */
#include "StandIn/Foundation/NSThread.h"

#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/Foundation/ThreadState.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace StandIn
{
namespace Foundation
{

CNSThread::CNSThread(bool isMain)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(EFoundationKind::Thread)), m_IsMain(isMain)
{
}

CNSThread::~CNSThread()
{
	// Drops the reference to the run loop made in GetRunLoop.
	CFRelease(m_RunLoop.load());
}

CCFRunLoop* CNSThread::GetRunLoop()
{
	// Double-checked creation: the acquire load pairs with the release store below, so a reader
	// that sees the pointer sees a fully built run loop, and the lock lets only one racing thread
	// build it.
	CCFRunLoop* runLoop = m_RunLoop.load(std::memory_order_acquire);
	if (runLoop != nullptr)
		return runLoop;
	std::lock_guard<std::mutex> lock(m_Lock);
	runLoop = m_RunLoop.load(std::memory_order_relaxed);
	if (runLoop == nullptr)
	{
		// A run loop made after Finish starts out ended, so late calls are refused instead of
		// queued forever.
		runLoop = new CCFRunLoop(m_Finished.load());
		m_RunLoop.store(runLoop, std::memory_order_release);
	}
	return runLoop;
}

void CNSThread::Finish()
{
	CCFRunLoop* runLoop = nullptr;
	{
		std::lock_guard<std::mutex> lock(m_Lock);
		// Sharing the lock with creation means a run loop is made either before Finish, and torn
		// down here, or after it, and made ended.
		m_Finished.store(true);
		runLoop = m_RunLoop.load();
	}
	if (runLoop != nullptr)
		runLoop->TearDown();
}

bool IsMainThread()
{
	// On Linux the main thread's thread id equals the process id.
	return syscall(SYS_gettid) == getpid();
}

CNSThread* GetMainThread()
{
	// Never released: the main thread's NSThread lives as long as the process.
	static CNSThread* s_Main = new CNSThread(true);
	return s_Main;
}

CNSThread* GetCurrentThread()
{
	SThreadState* state = GetThreadState();
	if (state == nullptr)
		return nullptr;
	// The main thread reuses the process-wide object with an added reference, since the thread
	// state keeps one; any other thread gets a fresh object.
	if (state->m_Thread == nullptr)
		state->m_Thread =
		    IsMainThread() ? static_cast<CNSThread*>(CFRetain(GetMainThread())) : new CNSThread(false);
	return state->m_Thread;
}

bool PerformSelectorOnThread(id target, SEL selector, id thread, id argument, bool wait)
{
	if (target == nullptr || selector == nullptr ||
	    CFGetKind(thread) != static_cast<uint32_t>(EFoundationKind::Thread))
		return false;
	CNSThread* destination = static_cast<CNSThread*>(thread);
	// A call waiting on its own thread runs inline, because the thread cannot wait and run its run
	// loop at once.
	if (wait && destination == GetCurrentThread())
	{
		msg<void>(target, selector, argument);
		return true;
	}
	// The caller may hold the only other reference to the thread: keep the run loop while waiting.
	CCFRunLoop* runLoop = static_cast<CCFRunLoop*>(CFRetain(destination->GetRunLoop()));
	const bool performed = runLoop->Perform(target, selector, argument, wait);
	CFRelease(runLoop);
	return performed;
}

CCFRunLoop* GetRunLoopOfThread(id thread)
{
	if (CFGetKind(thread) != static_cast<uint32_t>(EFoundationKind::Thread))
		return nullptr;
	return static_cast<CNSThread*>(thread)->GetRunLoop();
}

EPerformResult PerformFunctionOnThread(id thread, TPerformFunction function, void* info, uint64_t tag,
                                       bool wait)
{
	if (function == nullptr || CFGetKind(thread) != static_cast<uint32_t>(EFoundationKind::Thread))
		return EPerformResult::Refused;
	CNSThread* destination = static_cast<CNSThread*>(thread);
	// Without waiting, no extra run loop reference is taken; the caller keeps the thread alive.
	if (!wait)
		return destination->GetRunLoop()->PerformFunction(function, info, tag, false);
	if (destination == GetCurrentThread())
	{
		function(info, tag, true, nullptr);
		return EPerformResult::Performed;
	}
	CCFRunLoop* runLoop = static_cast<CCFRunLoop*>(CFRetain(destination->GetRunLoop()));
	const EPerformResult result = runLoop->PerformFunction(function, info, tag, true);
	CFRelease(runLoop);
	return result;
}

} // namespace Foundation
} // namespace StandIn

namespace StandIn
{
namespace Foundation
{

namespace
{
id CurrentThread(id, SEL)
{
	return GetCurrentThread();
}

id MainThread(id, SEL)
{
	return GetMainThread();
}

BOOL ClassIsMainThread(id, SEL)
{
	return IsMainThread() ? YES : NO;
}

BOOL ThreadIsMainThread(id self, SEL)
{
	// Asks about the receiver, not about the calling thread.
	return self == GetMainThread() ? YES : NO;
}

BOOL IsFinished(id self, SEL)
{
	return static_cast<CNSThread*>(self)->IsFinished() ? YES : NO;
}
} // namespace

void InstallNSThread(Class rootClass)
{
	const Class thread = MakeSystemClass("NSThread", rootClass);
	ObjC::SetBridgedClass(static_cast<uint32_t>(EFoundationKind::Thread), thread);
	AddSystemMethod(object_getClass(thread), "currentThread", reinterpret_cast<IMP>(&CurrentThread), "@@:");
	AddSystemMethod(object_getClass(thread), "mainThread", reinterpret_cast<IMP>(&MainThread), "@@:");
	AddSystemMethod(object_getClass(thread), "isMainThread", reinterpret_cast<IMP>(&ClassIsMainThread),
	                "c@:");
	AddSystemMethod(thread, "isMainThread", reinterpret_cast<IMP>(&ThreadIsMainThread), "c@:");
	AddSystemMethod(thread, "isFinished", reinterpret_cast<IMP>(&IsFinished), "c@:");
}

} // namespace Foundation
} // namespace StandIn
