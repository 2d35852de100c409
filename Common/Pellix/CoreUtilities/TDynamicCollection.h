// A dynamic vector of elements held by value that is also a vector interface of T: the collection
// type of settings, parameter infos and dynamic audio streams.
#pragma once

#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace CoreUtilities
{

template <class C, class T, class VectorInterface = Containers::IVector<T>,
          class DynamicVector =
              Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<C>>>
class TDynamicCollection : public DynamicVector, public virtual VectorInterface
{
public:
	TDynamicCollection() {}
	explicit TDynamicCollection(int count) : DynamicVector(count) {}
	TDynamicCollection(const TDynamicCollection& other) : DynamicVector(other) {}
	TDynamicCollection& operator=(const TDynamicCollection& other)
	{
		DynamicVector::operator=(other);
		return *this;
	}

	int GetCount() const override { return this->GetSize(); }
	const T& GetAt(int index) const override { return (*this)[index]; }
	T& GetAt(int index) override { return (*this)[index]; }
};

} // namespace CoreUtilities
} // namespace Pellix
