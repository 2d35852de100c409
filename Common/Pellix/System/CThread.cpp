#include "Pellix/System/CThread.h"

#include "Pellix/Core/CAutoLock.h"

#include <cerrno>

namespace Pellix
{
namespace System
{

CThread::CThread(EntryFunction entry, void* userData, bool start)
    : m_Handle(), m_UserData(userData), m_Entry(entry)
{
	if (start)
		Start();
}

CThread::~CThread()
{
	JoinIfStarted();
	m_Entry = nullptr;
}

int CThread::Start()
{
	// The lock is held until the handle is stored, so that the new thread asking IsCurrentThread
	// sees it.
	Core::CAutoLock lock(m_Lock);
	if (m_Started)
		return EBUSY;
	const int result = pthread_create(&m_Handle, nullptr, &CThread::ThreadBody, this);
	m_Started = result == 0;
	return result;
}

int CThread::Cancel()
{
	Core::CAutoLock lock(m_Lock);
	if (!m_Started)
		return ESRCH;
	return pthread_cancel(m_Handle);
}

bool CThread::IsCurrentThread()
{
	Core::CAutoLock lock(m_Lock);
	return m_Started && pthread_equal(m_Handle, pthread_self()) != 0;
}

bool CThread::IsStarted()
{
	Core::CAutoLock lock(m_Lock);
	return m_Started;
}

int CThread::Wait(int timeoutMs)
{
	if (timeoutMs != -1)
		return 0;
	pthread_t handle;
	{
		Core::CAutoLock lock(m_Lock);
		if (!m_Started || m_Joining)
			return ESRCH;
		if (pthread_equal(m_Handle, pthread_self()) != 0)
			return EDEADLK;
		m_Joining = true;
		handle = m_Handle;
	}
	// Not under the lock: the thread being joined may still ask IsCurrentThread.
	const int result = pthread_join(handle, nullptr);
	Core::CAutoLock lock(m_Lock);
	m_Joining = false;
	m_Started = false;
	return result;
}

void CThread::JoinIfStarted()
{
	if (!IsStarted())
		return;
	if (!IsCurrentThread())
	{
		Wait(-1);
		return;
	}
	// Cannot join itself: at least let the system reclaim the thread when it ends.
	Core::CAutoLock lock(m_Lock);
	pthread_detach(m_Handle);
	m_Started = false;
}

void* CThread::ThreadBody(void* thread)
{
	CThread* self = static_cast<CThread*>(thread);
	if (self->m_Entry != nullptr && self->m_UserData != nullptr)
		self->m_Entry(self->m_UserData);
	return nullptr;
}

CCommandThread::CCommandThread(Core::ICommand* command, int ownership, bool start)
    : CThread(&CCommandThread::RunCommand, this, false), m_Command(command, ownership)
{
	// Started only now: a thread started by the base would run before the command is stored.
	if (start)
		Start();
}

CCommandThread::~CCommandThread()
{
	JoinIfStarted();
}

void CCommandThread::RunCommand(void* thread)
{
	Core::ICommand* command = static_cast<CCommandThread*>(thread)->m_Command.Get();
	if (command != nullptr)
		command->Execute();
}

} // namespace System
} // namespace Pellix
