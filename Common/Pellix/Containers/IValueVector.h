// Indexed collections of values (floats, texts, function references) passed across interfaces.
#pragma once

#include "Pellix/Containers/ICount.h"

namespace Pellix
{
namespace Containers
{

template <class V> class IConstValueVector : public virtual IConstCount
{
public:
	virtual V GetValue(int index) const = 0;
};

template <class V> class IValueVector : public virtual IConstValueVector<V>
{
public:
	virtual void SetValue(int index, V value) = 0;
};

} // namespace Containers
} // namespace Pellix
