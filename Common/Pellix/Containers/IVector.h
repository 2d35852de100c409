// Indexed collections of interface objects passed across interfaces. No view checks its index:
// an index outside 0 .. count - 1 is the caller's fault.
#pragma once

#include "Pellix/Containers/ICount.h"

namespace Pellix
{
namespace Containers
{

template <class T> class IConstVector : public virtual IConstCount
{
public:
	virtual const T& GetAt(int index) const = 0;
};

template <class T> class IVector : public virtual IConstVector<T>
{
public:
	using IConstVector<T>::GetAt;
	virtual T& GetAt(int index) = 0;
};

} // namespace Containers
} // namespace Pellix
