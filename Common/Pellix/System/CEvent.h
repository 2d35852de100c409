// One-shot signals between threads: CEvent stays set until Reset (completion of a job, a thread that
// came up); CWaitableEvent is consumed by the wait that sees it (work for a waiting worker).
#pragma once

#include <pthread.h>

namespace Pellix
{
namespace System
{

// Time-outs are in milliseconds; a negative one waits without limit. A timed wait that ends by
// time-out counts as success: callers test their own state after waking. Deadlines are taken on the
// monotonic clock, so changing the time of day does not stretch or cut a wait.
class CEvent
{
public:
	explicit CEvent(bool set = false);
	CEvent(const CEvent&) = delete;
	CEvent& operator=(const CEvent&) = delete;
	virtual ~CEvent();

	// Wakes every waiter; the event stays set.
	bool Set();
	bool Reset();
	// Never clears the event.
	bool Wait(int timeoutMs);

private:
	pthread_cond_t m_Condition;
	pthread_mutex_t m_Mutex;
	bool m_Set;
};

class CWaitableEvent
{
public:
	explicit CWaitableEvent(bool set = false);
	CWaitableEvent(const CWaitableEvent&) = delete;
	CWaitableEvent& operator=(const CWaitableEvent&) = delete;
	virtual ~CWaitableEvent();

	// Wakes one waiter.
	bool Set();
	// A set event is consumed at once. A timed wait woken by Set leaves the event set, so the signal
	// is consumed by the next Wait, which returns at once.
	bool Wait(int timeoutMs);

private:
	pthread_cond_t m_Condition;
	pthread_mutex_t m_Mutex;
	bool m_Set;
};

} // namespace System
} // namespace Pellix
