// The pair behind a process-wide list of platform objects (the adopted views, ...): a recursive lock
// and the list. Made through ConstructLockedList, which makes the module's class registry first: the
// exit-time destructors run in reverse order, so the list (and whatever its destructor does with the
// objects in it) goes before the classes of those objects are disposed of.
#pragma once

#include "Pellix/System/CCriticalSection.h"
#include "Platform/Pellix/GUI/CObjCClassRegistry.h"

#include <list>

namespace Pellix
{
namespace GUI
{

template <typename T> class TLockedList;
template <typename T> TLockedList<T> ConstructLockedList();

template <typename T> class TLockedList
{
public:
	TLockedList(const TLockedList&) = delete;
	TLockedList& operator=(const TLockedList&) = delete;

	System::CCriticalSection& GetLock() { return m_Lock; }
	// Under the lock.
	std::list<T>& GetItems() { return m_Items; }

private:
	friend TLockedList<T> ConstructLockedList<T>();
	TLockedList() = default;

	System::CCriticalSection m_Lock;
	std::list<T> m_Items;
};

// Returned in place (no copy is made): a member or static initialised with it is the list.
template <typename T> TLockedList<T> ConstructLockedList()
{
	CObjCClassRegistry::GetInstance();
	return TLockedList<T>();
}

} // namespace GUI
} // namespace Pellix
