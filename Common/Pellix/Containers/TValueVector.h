// A resizable list of owned values (texts kept as CCharString) seen as a value vector of V.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace Containers
{

template <class V, class E> class TValueVector : public virtual IValueVector<V>
{
public:
	explicit TValueVector(int count = 0) { SetCount(count); }

	int GetCount() const override { return m_Values.GetSize(); }
	// For texts: the element's text, the empty text when empty.
	V GetValue(int index) const override { return m_Values[index]; }
	// For texts: a copy of the value; null makes the element empty.
	void SetValue(int index, V value) override { m_Values[index] = value; }

	// New elements are empty; elements beyond the count are dropped.
	void SetCount(int count)
	{
		const int oldCount = m_Values.GetSize();
		m_Values.SetSize(count > 0 ? count : 0, true);
		// Elements beyond the old size may still hold old values in the spare capacity.
		for (int i = oldCount; i < m_Values.GetSize(); ++i)
			m_Values[i] = E();
	}

private:
	Core::TDynamicVector<E, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<E>> m_Values;
};

} // namespace Containers
} // namespace Pellix
