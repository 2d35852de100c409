#include "Platform/Pellix/GUI/COSXThreadInvoker.h"

#include "Pellix/Core/ICommand.h"
#include "Pellix/System/CCriticalSection.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/Foundation/NSThread.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Pellix
{
namespace GUI
{

namespace
{
// Holds one of the invoker's locks for a scope. It calls the lock's own functions, not the lock
// interface's: every call handed over takes a lock or two.
class CHold
{
public:
	explicit CHold(System::CCriticalSection& lock) : m_Lock(lock) { m_Lock.CCriticalSection::Lock(); }
	CHold(const CHold&) = delete;
	CHold& operator=(const CHold&) = delete;
	~CHold() { m_Lock.CCriticalSection::Unlock(); }

private:
	System::CCriticalSection& m_Lock;
};
} // namespace

class COSXThreadInvoker::CCalls
{
public:
	struct SCall
	{
		uint64_t m_Sequence;
		Core::ICommand* m_Command;
		bool m_Owned;
	};

	~CCalls() { CFRelease(m_Target); }

	// Lock order: the execution lock, then the set lock; both recursive, so a command may cancel or
	// untarget its own invoker.
	System::CCriticalSection m_SetLock;
	System::CCriticalSection m_ExecutionLock;
	// In sequence order from m_First on; guarded by the set lock, like the target and its run loop.
	// Read from a moving start, so that handing calls over and running them reuse the storage.
	std::vector<SCall> m_Pending;
	size_t m_First = 0;
	uint64_t m_NextSequence = 1;
	id m_Target = nullptr;
	// The target's run loop, which lives as long as the target.
	CFRunLoopRef m_TargetLoop = nullptr;
	// Calls queued on a run loop (under the set lock) and those of them that came back (under the
	// execution lock): each comes back once, served or dropped, and the object stays until the last
	// one has, also after its invoker is gone.
	long m_Queued = 0;
	long m_Returned = 0;
	// Pending calls taken out ahead of their turn, under one hold of the set lock, for the run of
	// calls the run loop serves next (under the execution lock): each still runs only when its turn
	// comes, and a cancel forgets them with the others.
	static constexpr size_t kAhead = 32;
	SCall m_Ahead[kAhead];
	size_t m_AheadFirst = 0;
	size_t m_AheadEnd = 0;
	// Deliveries running or deleting a command now (under the execution lock): the invoker may be
	// destroyed from inside one.
	int m_Running = 0;
	// The invoker is gone (set under both locks).
	bool m_Orphaned = false;
	// Cancels waiting for the execution lock: a run of calls lets it go for them.
	std::atomic<int> m_CancelsWaiting{0};

	// Under the set lock.
	uint64_t Add(Core::ICommand* command, bool owned)
	{
		const uint64_t sequence = m_NextSequence++;
		// Calls that never all run leave taken ones ahead of the start: dropped once they are half.
		if (m_First >= 256 && m_First * 2 >= m_Pending.size())
		{
			m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(m_First));
			m_First = 0;
		}
		// Filled in where it lies: a call made elsewhere and copied in would be read back right after
		// being written, which the processor does slowly.
		m_Pending.emplace_back();
		SCall& call = m_Pending.back();
		call.m_Sequence = sequence;
		call.m_Command = command;
		call.m_Owned = owned;
		return sequence;
	}

	// Under the set lock: takes the call out of the pending ones; false when it is not pending.
	bool Take(uint64_t sequence, SCall& call)
	{
		// Calls mostly run in the order they were made.
		if (m_First < m_Pending.size() && m_Pending[m_First].m_Sequence == sequence)
		{
			call = m_Pending[m_First];
			if (++m_First == m_Pending.size())
			{
				m_Pending.clear();
				m_First = 0;
			}
			return true;
		}
		const auto first = m_Pending.begin() + static_cast<std::ptrdiff_t>(m_First);
		const auto found =
		    std::lower_bound(first, m_Pending.end(), sequence,
		                     [](const SCall& pending, uint64_t s) { return pending.m_Sequence < s; });
		if (found == m_Pending.end() || found->m_Sequence != sequence)
			return false;
		call = *found;
		m_Pending.erase(found);
		return true;
	}

	// Under the execution lock: nothing can reach the object any more. Once the invoker is gone no
	// call is queued, so the count queued stays still.
	bool IsUnused() const { return m_Orphaned && m_Queued == m_Returned && m_Running == 0; }

	// Under the execution lock: a call taken out ahead.
	bool TakeAhead(uint64_t sequence, SCall& call)
	{
		for (size_t i = m_AheadFirst; i < m_AheadEnd; ++i)
		{
			if (m_Ahead[i].m_Sequence != sequence)
				continue;
			call = m_Ahead[i];
			if (i == m_AheadFirst)
			{
				++m_AheadFirst;
				return true;
			}
			std::copy(m_Ahead + i + 1, m_Ahead + m_AheadEnd, m_Ahead + i);
			--m_AheadEnd;
			return true;
		}
		return false;
	}

	// Under the execution lock, serving a call from the queue: takes out the pending calls of the
	// queue's run of calls of this invoker that follows it.
	void TakeAheadFrom(CFRunLoopRef queue, uint64_t serving)
	{
		uint64_t sequences[kAhead];
		const size_t count = queue->PeekFunctionCalls(&Deliver, this, serving, sequences, kAhead);
		if (count == 0)
			return;
		m_AheadFirst = 0;
		m_AheadEnd = 0;
		CHold set(m_SetLock);
		for (size_t i = 0; i < count; ++i)
		{
			if (Take(sequences[i], m_Ahead[m_AheadEnd]))
				++m_AheadEnd;
		}
	}

	// Under the execution lock: forgets every pending call, deleting the owned commands.
	void ForgetPending()
	{
		// In the order they were made: those taken out ahead came first.
		std::vector<SCall> cancelled(m_Ahead + m_AheadFirst, m_Ahead + m_AheadEnd);
		m_AheadFirst = 0;
		m_AheadEnd = 0;
		{
			CHold set(m_SetLock);
			cancelled.insert(cancelled.end(), m_Pending.begin() + static_cast<std::ptrdiff_t>(m_First),
			                 m_Pending.end());
			m_Pending.clear();
			m_First = 0;
		}
		for (const SCall& call : cancelled)
		{
			if (call.m_Owned)
				delete call.m_Command;
		}
	}

	// Under the execution lock: a queued call came back. Runs its command when it is still pending;
	// an owned command is deleted either way.
	void Finish(uint64_t sequence, bool performed)
	{
		++m_Returned;
		SCall call;
		if (!TakeAhead(sequence, call))
		{
			CHold set(m_SetLock);
			if (!Take(sequence, call))
				return;
		}
		++m_Running;
		if (performed && call.m_Command != nullptr)
			call.m_Command->Execute();
		if (call.m_Owned)
			delete call.m_Command;
		--m_Running;
	}

	// A queued call comes back from the run loop, on its thread when served. Calls of this invoker
	// that the loop would serve next run under the same hold of the execution lock, unless a cancel
	// waits for it. The last call back after the invoker has gone deletes the calls.
	static void Deliver(void* info, uint64_t sequence, bool performed, CFRunLoopRef queue)
	{
		CCalls* calls = static_cast<CCalls*>(info);
		calls->m_ExecutionLock.CCriticalSection::Lock();
		calls->Finish(sequence, performed);
		while (queue != nullptr && calls->m_CancelsWaiting.load(std::memory_order_relaxed) == 0)
		{
			if (calls->m_AheadFirst == calls->m_AheadEnd)
				calls->TakeAheadFrom(queue, sequence);
			if (!queue->TakeNextFunctionCall(&Deliver, calls, sequence))
				break;
			calls->Finish(sequence, true);
		}
		const bool unused = calls->IsUnused();
		calls->m_ExecutionLock.CCriticalSection::Unlock();
		if (unused)
			delete calls;
	}

	// Takes the execution lock ahead of a run of calls.
	void LockForCancel()
	{
		m_CancelsWaiting.fetch_add(1);
		m_ExecutionLock.CCriticalSection::Lock();
		m_CancelsWaiting.fetch_sub(1);
	}
};

COSXThreadInvoker::COSXThreadInvoker(id thread) : m_Calls(new CCalls())
{
	SetTargetThread(thread);
}

COSXThreadInvoker::~COSXThreadInvoker()
{
	CCalls* calls = m_Calls;
	calls->LockForCancel();
	calls->ForgetPending();
	SetTargetThread(nullptr);
	{
		CHold set(calls->m_SetLock);
		calls->m_Orphaned = true;
	}
	const bool unused = calls->IsUnused();
	calls->m_ExecutionLock.CCriticalSection::Unlock();
	if (unused)
		delete calls;
}

void COSXThreadInvoker::SetTargetThread(id thread)
{
	// Only a thread is kept: calls to anything else fail as calls without a target do. An object
	// that merely claims the class has no run loop to queue calls on.
	static const Class s_Thread = objc_getClass("NSThread");
	CFRunLoopRef runLoop = OSXGUIUtils::CastToClass(thread, s_Thread) != nullptr
	                           ? StandIn::Foundation::GetRunLoopOfThread(thread)
	                           : nullptr;
	if (runLoop == nullptr)
		thread = nullptr;
	CFRetain(thread);
	id previous = nullptr;
	{
		CHold set(m_Calls->m_SetLock);
		previous = m_Calls->m_Target;
		m_Calls->m_Target = thread;
		m_Calls->m_TargetLoop = runLoop;
	}
	CFRelease(previous);
}

bool COSXThreadInvoker::InvokeAndWait(Core::ICommand* command, bool owned)
{
	return HandOver(command, owned, true);
}

bool COSXThreadInvoker::InvokeAsync(Core::ICommand* command, bool owned)
{
	return HandOver(command, owned, false);
}

bool COSXThreadInvoker::IsInvokerThread() const
{
	id target = nullptr;
	{
		CHold set(m_Calls->m_SetLock);
		target = CFRetain(m_Calls->m_Target);
	}
	bool same = false;
	if (auto* thread = static_cast<StandIn::Foundation::CNSThread*>(target))
	{
		// The main thread's question makes no thread object for a thread that has none.
		same = thread->IsMain() ? StandIn::Foundation::IsMainThread()
		                        : StandIn::Foundation::GetCurrentThread() == thread;
	}
	CFRelease(target);
	return same;
}

void COSXThreadInvoker::CancelAll()
{
	m_Calls->LockForCancel();
	m_Calls->ForgetPending();
	m_Calls->m_ExecutionLock.CCriticalSection::Unlock();
}

bool COSXThreadInvoker::HandOver(Core::ICommand* command, bool owned, bool wait)
{
	using StandIn::Foundation::EPerformResult;
	using StandIn::Foundation::PerformFunctionOnThread;
	CCalls& calls = *m_Calls;
	id thread = nullptr;
	uint64_t sequence = 0;
	EPerformResult result = EPerformResult::Refused;
	{
		CHold set(calls.m_SetLock);
		sequence = calls.Add(command, owned);
		// Queueing does not wait, so the set lock stays held: the target cannot go meanwhile, and
		// calls from several threads are queued in the order of their numbers.
		if (calls.m_Target != nullptr && !wait)
			result = calls.m_TargetLoop->PerformFunction(&CCalls::Deliver, &calls, sequence, false);
		if (result == EPerformResult::Queued)
			++calls.m_Queued;
		// A waiting call may come back before the hand-over returns: it is counted first.
		if (calls.m_Target != nullptr && wait)
		{
			thread = CFRetain(calls.m_Target);
			++calls.m_Queued;
		}
	}
	// No invoker lock is held while a caller waits.
	if (thread != nullptr)
	{
		result = PerformFunctionOnThread(thread, &CCalls::Deliver, &calls, sequence, true);
		CFRelease(thread);
	}
	// A call that was never queued is forgotten at once; one dropped unserved was forgotten as it went.
	if (result == EPerformResult::Refused)
	{
		CCalls::SCall call;
		bool pending = false;
		{
			CHold set(calls.m_SetLock);
			if (thread != nullptr)
				--calls.m_Queued;
			pending = calls.Take(sequence, call);
		}
		if (pending && call.m_Owned)
			delete call.m_Command;
	}
	return result == EPerformResult::Queued || result == EPerformResult::Performed;
}

} // namespace GUI
} // namespace Pellix
