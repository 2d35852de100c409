// Two vectors presented as one: the elements of the first, then those of the second. Lets a filter
// chain publish the dirty flags or parameter infos of two filters as one list. Sources are not
// owned; a missing source counts as empty.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Containers/IVector.h"

#include <utility>

namespace Pellix
{
namespace Containers
{

// Index i goes to the first source while i is below its count, else to the second at i minus that
// count: with counts 3 and 2, index 4 reads the second's element 1. Only pointers are held.
template <class T, class VectorInterface = IConstVector<T>>
class TConstVectorMux : public virtual IConstVector<T>
{
public:
	TConstVectorMux(const VectorInterface* first = nullptr, const VectorInterface* second = nullptr)
	    : m_First(first), m_Second(second)
	{
	}

	int GetCount() const override { return CountOf(m_First) + CountOf(m_Second); }
	const T& GetAt(int index) const override
	{
		const int firstCount = CountOf(m_First);
		return index < firstCount ? m_First->GetAt(index) : m_Second->GetAt(index - firstCount);
	}
	// Virtual so that the mutable mux can swap its own copies of the pointers as well.
	virtual void Swap() { std::swap(m_First, m_Second); }

protected:
	// A null source counts as empty, so a mux of one source reads just that source.
	static int CountOf(const VectorInterface* source) { return source != nullptr ? source->GetCount() : 0; }

	const VectorInterface* m_First;
	const VectorInterface* m_Second;
};

template <class T, class VectorInterface = IVector<T>>
class TVectorMux : public TConstVectorMux<T, VectorInterface>, public virtual IVector<T>
{
	typedef TConstVectorMux<T, VectorInterface> Base;

public:
	TVectorMux(VectorInterface* first = nullptr, VectorInterface* second = nullptr)
	    : Base(first, second), m_MutableFirst(first), m_MutableSecond(second)
	{
	}

	int GetCount() const override { return Base::GetCount(); }
	const T& GetAt(int index) const override { return Base::GetAt(index); }
	// The same split as the const read, on the mutable pointers, which hold the same sources as
	// the base's const ones.
	T& GetAt(int index) override
	{
		const int firstCount = Base::CountOf(m_MutableFirst);
		return index < firstCount ? m_MutableFirst->GetAt(index) : m_MutableSecond->GetAt(index - firstCount);
	}
	void Swap() override
	{
		// The const pair and the mutable pair are both swapped, so const and mutable reads keep
		// going to the same source.
		Base::Swap();
		std::swap(m_MutableFirst, m_MutableSecond);
	}

private:
	VectorInterface* m_MutableFirst;
	VectorInterface* m_MutableSecond;
};

// The same split for value vectors: elements come back by value, and only const reads exist.
template <class V, class VectorInterface = IConstValueVector<V>>
class TConstValueVectorMux : public virtual IConstValueVector<V>
{
public:
	TConstValueVectorMux(const VectorInterface* first = nullptr, const VectorInterface* second = nullptr)
	    : m_First(first), m_Second(second)
	{
	}

	int GetCount() const override { return CountOf(m_First) + CountOf(m_Second); }
	V GetValue(int index) const override
	{
		const int firstCount = CountOf(m_First);
		return index < firstCount ? m_First->GetValue(index) : m_Second->GetValue(index - firstCount);
	}
	virtual void Swap() { std::swap(m_First, m_Second); }

private:
	static int CountOf(const VectorInterface* source) { return source != nullptr ? source->GetCount() : 0; }

	const VectorInterface* m_First;
	const VectorInterface* m_Second;
};

} // namespace Containers
} // namespace Pellix
