// The recursive mutex behind every lock of the framework, and a bool shared between threads under
// such a lock.
#pragma once

#include "Pellix/Core/ILock.h"

#include <pthread.h>

namespace Pellix
{
namespace System
{

class CCriticalSection : public virtual Core::ILock
{
public:
	CCriticalSection();
	CCriticalSection(const CCriticalSection&) = delete;
	CCriticalSection& operator=(const CCriticalSection&) = delete;
	~CCriticalSection() override;

	void Lock() override;
	void Unlock() override;

private:
	pthread_mutex_t m_Mutex;
};

// Users take the object's lock around a read-modify-write; the accessors take it themselves, which is
// harmless when the caller already holds it.
class CLockableBool : public CCriticalSection
{
public:
	explicit CLockableBool(bool value = false) : m_Value(value) {}

	bool GetValue();
	void SetValue(bool value);

private:
	bool m_Value;
};

} // namespace System
} // namespace Pellix
