// Holds a lock for the lifetime of a scope: the guard every locking framework class uses.
#pragma once

#include "Pellix/Core/ILock.h"

namespace Pellix
{
namespace Core
{

class CAutoLock
{
public:
	explicit CAutoLock(ILock& lock) : m_Lock(&lock) { m_Lock->Lock(); }
	// A null lock makes the guard do nothing.
	explicit CAutoLock(ILock* lock) : m_Lock(lock)
	{
		if (m_Lock != nullptr)
			m_Lock->Lock();
	}
	CAutoLock(const CAutoLock&) = delete;
	CAutoLock& operator=(const CAutoLock&) = delete;
	virtual ~CAutoLock()
	{
		if (m_Lock != nullptr)
			m_Lock->Unlock();
	}

private:
	ILock* m_Lock;
};

} // namespace Core
} // namespace Pellix
