// A read-only list seen through an interface: count, emptiness and iteration.
#pragma once

#include "Pellix/Containers/ICount.h"
#include "Pellix/Containers/IIterator.h"

namespace Pellix
{
namespace Containers
{

template <class T> class IConstList : public virtual IConstCount
{
public:
	virtual bool IsEmpty() const = 0;
	// A new iterator at the end, owned by the caller.
	virtual IConstIterator<T>* CreateIterator() const = 0;
};

} // namespace Containers
} // namespace Pellix
