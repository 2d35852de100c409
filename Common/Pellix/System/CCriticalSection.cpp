/*
 * Builds the framework's lock on a recursive POSIX mutex, and guards a bool's reads and writes
 * with that same lock.
 */
#include "Pellix/System/CCriticalSection.h"

#include "Pellix/Core/CAutoLock.h"

namespace Pellix
{
namespace System
{

CCriticalSection::CCriticalSection()
{
	pthread_mutexattr_t attributes;
	pthread_mutexattr_init(&attributes);
	// Recursive, so a thread already holding the lock, as CLockableBool's callers do, can take it
	// again without deadlocking.
	pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
	pthread_mutex_init(&m_Mutex, &attributes);
	pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
	pthread_mutex_destroy(&m_Mutex);
}

void CCriticalSection::Lock()
{
	pthread_mutex_lock(&m_Mutex);
}

void CCriticalSection::Unlock()
{
	pthread_mutex_unlock(&m_Mutex);
}

bool CLockableBool::GetValue()
{
	Core::CAutoLock lock(*this);
	return m_Value;
}

void CLockableBool::SetValue(bool value)
{
	Core::CAutoLock lock(*this);
	m_Value = value;
}

} // namespace System
} // namespace Pellix
