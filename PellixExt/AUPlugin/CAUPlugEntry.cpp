/*
 * Routes each host call for a component to its plug-in instance. The open selector builds a
 * CAUPlug under a process-wide lock, runs its PostConstructor and stores the object in the
 * instance's storage. Later calls take the object from `storage` and go to the MIDI base
 * dispatcher for the MIDI and SysEx selectors, and to the general base dispatcher for the rest.
 * The exported entry runs every call inside an autorelease pool scope and turns each exception
 * into a status result.
 */
#include "PellixExt/AUPlugin/CAUPlugEntry.h"

#include "PellixExt/AUPlugin/CAUPlug.h"

#include "StandIn/Foundation/AutoreleasePool.h"

#include <memory>
#include <new>

#include <pthread.h>

namespace
{

// Instances are never constructed two at a time.
pthread_mutex_t g_OpenMutex = PTHREAD_MUTEX_INITIALIZER;

// Holds g_OpenMutex for its lifetime, so Open releases the mutex on every exit, a throw from the
// constructor or PostConstructor included.
class COpenLock
{
public:
	COpenLock() { pthread_mutex_lock(&g_OpenMutex); }
	COpenLock(const COpenLock&) = delete;
	COpenLock& operator=(const COpenLock&) = delete;
	~COpenLock() { pthread_mutex_unlock(&g_OpenMutex); }
};

OSStatus Open(ComponentParameters& params)
{
	if (params.m_ParamCount < 1)
		return kStatusBadArgument;
	auto* instance = reinterpret_cast<AUComponentInstance*>(params.m_Params[0]);
	if (instance == nullptr)
		return kStatusBadArgument;
	COpenLock lock;
	// A constructor or PostConstructor that throws leaves nothing behind: the object is freed and
	// nothing is stored.
	std::unique_ptr<PellixExt::AUPlugin::CAUPlug> plug(new PellixExt::AUPlugin::CAUPlug(instance));
	plug->PostConstructor();
	// Ownership passes to the instance's storage only here, after PostConstructor has returned.
	SetComponentInstanceStorage(instance, plug.release());
	return kStatusNoError;
}

OSStatus Dispatch(ComponentParameters& params, void* storage)
{
	if (params.m_What == kSelectorOpen)
		return Open(params);
	// A null storage is refused with a bad-argument status instead of being dispatched.
	auto* plug = static_cast<PellixExt::AUPlugin::CAUPlug*>(storage);
	if (plug == nullptr)
		return kStatusBadArgument;
	if (params.m_What == kSelectorMIDIEvent || params.m_What == kSelectorSysEx)
		return StandIn::AudioUnit::AUMIDIBase::ComponentEntryDispatch(&params, plug);
	return StandIn::AudioUnit::AUBase::ComponentEntryDispatch(&params, plug);
}

} // namespace

OSStatus CAUPlugEntry(ComponentParameters* params, void* storage)
{
	// The pool scope is built before the null check, so every path runs inside it, the early
	// return included.
	StandIn::Foundation::CAutoreleasePoolScope pool;
	if (params == nullptr)
		return kStatusBadArgument;
	try
	{
		return Dispatch(*params, storage);
	}
	catch (const std::bad_alloc&)
	{
		return kStatusOutOfMemory;
	}
	catch (int status)
	{
		return status;
	}
	catch (short status)
	{
		return status;
	}
	catch (...)
	{
		return kStatusUnknownFailure;
	}
}
