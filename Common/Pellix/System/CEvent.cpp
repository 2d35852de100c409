/*
 * Implements both events as a flag guarded by a mutex plus a condition variable that waiters block
 * on. Set raises the flag under the mutex and wakes waiters; Wait tests the flag first and blocks
 * only while it is clear. CWaitableEvent clears the flag when a wait consumes it, CEvent leaves it
 * set.
 */
#include "Pellix/System/CEvent.h"

#include <cerrno>
#include <ctime>

namespace Pellix
{
namespace System
{

namespace
{

void InitMonotonicCondition(pthread_cond_t& condition)
{
	pthread_condattr_t attributes;
	pthread_condattr_init(&attributes);
	// Must match the clock DeadlineAfter reads, since pthread_cond_timedwait measures the deadline
	// against the condition's own clock.
	pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
	pthread_cond_init(&condition, &attributes);
	pthread_condattr_destroy(&attributes);
}

timespec DeadlineAfter(int timeoutMs)
{
	timespec deadline;
	clock_gettime(CLOCK_MONOTONIC, &deadline);
	deadline.tv_sec += timeoutMs / 1000;
	deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
	// Carry into seconds: with timeoutMs 1500 and tv_nsec at 600000000, the sum 1100000000 becomes
	// one more second and 100000000 nanoseconds.
	if (deadline.tv_nsec > 999999999L)
	{
		deadline.tv_sec += 1;
		deadline.tv_nsec -= 1000000000L;
	}
	return deadline;
}

// Waits under the held mutex until the flag is set or the deadline passed. Wake-ups without the flag
// go back to waiting, so only Set or the deadline end the wait. False only when the wait itself failed.
bool WaitUntil(pthread_cond_t& condition, pthread_mutex_t& mutex, const bool& flag, const timespec& deadline)
{
	while (!flag)
	{
		const int result = pthread_cond_timedwait(&condition, &mutex, &deadline);
		if (result == ETIMEDOUT)
			return true;
		if (result != 0)
			return false;
	}
	return true;
}

void WaitUntilSet(pthread_cond_t& condition, pthread_mutex_t& mutex, const bool& flag)
{
	// The loop re-tests the flag under the mutex because pthread_cond_wait may wake without a
	// signal; only Set ends this wait.
	while (!flag)
		pthread_cond_wait(&condition, &mutex);
}

} // namespace

CEvent::CEvent(bool set) : m_Set(set)
{
	InitMonotonicCondition(m_Condition);
	pthread_mutex_init(&m_Mutex, nullptr);
}

CEvent::~CEvent()
{
	pthread_cond_destroy(&m_Condition);
	pthread_mutex_destroy(&m_Mutex);
}

bool CEvent::Set()
{
	pthread_mutex_lock(&m_Mutex);
	m_Set = true;
	// The flag is stored under the mutex, so a waiter that has tested it but not yet blocked
	// cannot miss this wake-up.
	const int result = pthread_cond_broadcast(&m_Condition);
	pthread_mutex_unlock(&m_Mutex);
	return result == 0;
}

bool CEvent::Reset()
{
	pthread_mutex_lock(&m_Mutex);
	m_Set = false;
	pthread_mutex_unlock(&m_Mutex);
	return true;
}

bool CEvent::Wait(int timeoutMs)
{
	bool result = true;
	pthread_mutex_lock(&m_Mutex);
	if (!m_Set)
	{
		if (timeoutMs < 0)
			WaitUntilSet(m_Condition, m_Mutex, m_Set);
		else
			result = WaitUntil(m_Condition, m_Mutex, m_Set, DeadlineAfter(timeoutMs));
	}
	pthread_mutex_unlock(&m_Mutex);
	return result;
}

CWaitableEvent::CWaitableEvent(bool set) : m_Set(set)
{
	InitMonotonicCondition(m_Condition);
	pthread_mutex_init(&m_Mutex, nullptr);
}

CWaitableEvent::~CWaitableEvent()
{
	pthread_cond_destroy(&m_Condition);
	pthread_mutex_destroy(&m_Mutex);
}

bool CWaitableEvent::Set()
{
	pthread_mutex_lock(&m_Mutex);
	m_Set = true;
	const int result = pthread_cond_signal(&m_Condition);
	pthread_mutex_unlock(&m_Mutex);
	return result == 0;
}

bool CWaitableEvent::Wait(int timeoutMs)
{
	bool result = true;
	pthread_mutex_lock(&m_Mutex);
	if (m_Set)
		m_Set = false;
	else if (timeoutMs < 0)
	{
		WaitUntilSet(m_Condition, m_Mutex, m_Set);
		m_Set = false;
	}
	else
		result = WaitUntil(m_Condition, m_Mutex, m_Set, DeadlineAfter(timeoutMs));
	pthread_mutex_unlock(&m_Mutex);
	return result;
}

} // namespace System
} // namespace Pellix
