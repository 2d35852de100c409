// A reference to a process-wide object that the first holder creates and the last holder destroys,
// such as the plug-in's message-loop thread.
#pragma once

#include "Pellix/Core/CAutoLock.h"

#include <memory>

namespace Pellix
{
namespace System
{

// All holders of one T share the use count, the instance and one lock of type Lock that guards both.
// Each holder counts once however often it acquires, and gives its reference back when destroyed.
// The instance is destroyed by Deleter outside the lock, so that its destruction may wait for a thread
// that is itself acquiring or releasing.
template <class T, class Lock, class Deleter = std::default_delete<T>> class TSingletonInstance
{
public:
	TSingletonInstance() = default;
	TSingletonInstance(const TSingletonInstance&) = delete;
	TSingletonInstance& operator=(const TSingletonInstance&) = delete;
	virtual ~TSingletonInstance() { Release(); }

	// Takes this holder's reference (creating the instance when it is the first) and returns the
	// instance; null, and no reference taken, when the instance cannot be created.
	T* Acquire()
	{
		SShared& shared = GetShared();
		Core::CAutoLock guard(shared.lock);
		if (!m_Acquired)
		{
			if (shared.useCount == 0)
			{
				shared.instance = CreateInstance();
				if (shared.instance == nullptr)
					return nullptr;
			}
			++shared.useCount;
			m_Acquired = true;
		}
		return shared.instance;
	}

	// The instance when this holder has acquired it, else null; creates nothing.
	T* GetInstance() const
	{
		SShared& shared = GetShared();
		Core::CAutoLock guard(shared.lock);
		return m_Acquired ? shared.instance : nullptr;
	}

	// Holders that currently have a reference, in the whole process.
	static int GetUseCount()
	{
		SShared& shared = GetShared();
		Core::CAutoLock guard(shared.lock);
		return shared.useCount;
	}

protected:
	// Called under the lock when the first reference is taken; the result is owned by the holders.
	virtual T* CreateInstance() = 0;

private:
	struct SShared
	{
		Lock lock;
		int useCount = 0;
		T* instance = nullptr;
	};

	static SShared& GetShared()
	{
		static SShared shared;
		return shared;
	}

	void Release()
	{
		T* last = nullptr;
		{
			SShared& shared = GetShared();
			Core::CAutoLock guard(shared.lock);
			if (!m_Acquired)
				return;
			m_Acquired = false;
			if (--shared.useCount == 0)
			{
				last = shared.instance;
				shared.instance = nullptr;
			}
		}
		if (last != nullptr)
			Deleter()(last);
	}

	// Guarded by the shared lock.
	bool m_Acquired = false;
};

} // namespace System
} // namespace Pellix
