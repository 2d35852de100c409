// A POSIX thread that runs one entry function with its user data, and CCommandThread, which runs one
// command: the worker threads of the message loops.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/System/CCriticalSection.h"

#include <pthread.h>

namespace Pellix
{
namespace System
{

class CThread
{
public:
	typedef void (*EntryFunction)(void* userData);

	CThread(EntryFunction entry, void* userData, bool start);
	CThread(const CThread&) = delete;
	CThread& operator=(const CThread&) = delete;
	// The owner joins the thread first. A thread still running is joined here rather than left
	// running on a destroyed object; destroying the object from its own thread is a fault of the owner.
	virtual ~CThread();

	// Returns the result of the thread creation (0 = success); EBUSY while an earlier thread of this
	// object has not been joined.
	virtual int Start();
	virtual int Cancel();
	virtual bool IsCurrentThread();
	// Only an unlimited wait (-1) is supported: it joins the thread. Any other time-out returns at once.
	virtual int Wait(int timeoutMs);

	// True from Start until the thread is joined (also after its entry function returned).
	bool IsStarted();

protected:
	// Joins a thread that is still started; for destructors, which must not leave the thread running
	// on the object.
	void JoinIfStarted();

private:
	static void* ThreadBody(void* thread);

	pthread_t m_Handle;
	bool m_Started = false;
	bool m_Joining = false;
	void* m_UserData;
	EntryFunction m_Entry;
	CCriticalSection m_Lock;
};

// Runs the held command's Execute once on its thread; an owned command is deleted with the object,
// whether or not the thread ever ran.
class CCommandThread : public CThread
{
public:
	CCommandThread(Core::ICommand* command, int ownership, bool start);
	~CCommandThread() override;

private:
	static void RunCommand(void* thread);

	Core::TOwnership<Core::ICommand> m_Command;
};

} // namespace System
} // namespace Pellix
