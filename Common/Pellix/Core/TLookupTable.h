// A function sampled once into a table over [minimum, maximum] and read back by interpolation, for
// conversions too costly to compute at every call (the gain-to-dB readings of the dynamics processors).
#pragma once

#include "Pellix/Containers/ICount.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace Core
{

// Straight line between the two entries around a fractional position.
template <class X, class Y> class TLinearInterpolator
{
public:
	static Y Interpolate(const Y* entries, int index, X fraction)
	{
		return entries[index] + (entries[index + 1] - entries[index]) * fraction;
	}
};

template <class T, class I> class TLookupTable : public virtual Containers::ICount
{
public:
	typedef T (*Function)(T);

	// count entries sampled from function over [minimum, maximum], plus a guard entry at the maximum so
	// that the top entry can be interpolated; without a function every entry is 0.
	TLookupTable(int count, Function function, T minimum, T maximum)
	    : m_Count(0), m_Entries(), m_EntriesData(nullptr), m_Minimum(minimum), m_Maximum(maximum), m_Scale(0)
	{
		SetCount(count);
		if (function)
		{
			// Every step in the value type: the readings are fixed by this rounding.
			const T step = m_Count > 1 ? T(1) / static_cast<T>(m_Count - 1) : T(0);
			const T width = m_Maximum - m_Minimum;
			for (int i = 0; i < m_Count; ++i)
				m_EntriesData[i] = function(width * step * static_cast<T>(i) + m_Minimum);
			m_EntriesData[m_Count] = function(m_Maximum);
		}
	}

	TLookupTable(const TLookupTable&) = delete;
	TLookupTable& operator=(const TLookupTable&) = delete;
	~TLookupTable() override {}

	int GetCount() const override { return m_Count; }

	// Resizes the table keeping the entries it has (they are not sampled again); new entries read 0.
	// A table has at least one entry so that a lookup always reads inside it.
	void SetCount(int count) override
	{
		if (count < 1)
			count = 1;
		const int oldSize = m_Entries.GetSize();
		m_Entries.SetSize(count + 1, true);
		for (int i = oldSize; i < count + 1; ++i)
			m_Entries[i] = T(0);
		m_EntriesData = m_Entries.GetData();
		m_Count = count;
		m_Scale = m_Maximum == m_Minimum ? T(0) : static_cast<T>(m_Count - 1) / (m_Maximum - m_Minimum);
	}

	T GetMinimum() const { return m_Minimum; }
	T GetMaximum() const { return m_Maximum; }
	const T* GetEntries() const { return m_EntriesData; }

	// Inputs are held to [minimum, maximum]; a value that is not a number reads as the minimum (the
	// comparisons are written so that NaN fails them, which std::max would not do).
	T Lookup(T x) const
	{
		if (x > m_Maximum)
			x = m_Maximum;
		else if (!(x >= m_Minimum))
			x = m_Minimum;
		const T position = (x - m_Minimum) * m_Scale;
		int index = static_cast<int>(position);
		if (index < 0)
			index = 0;
		else if (index > m_Count - 1)
			index = m_Count - 1;
		return I::Interpolate(m_EntriesData, index, position - static_cast<T>(index));
	}

private:
	int m_Count;
	TDynamicVector<T> m_Entries;
	T* m_EntriesData;
	T m_Minimum;
	T m_Maximum;
	T m_Scale;
};

} // namespace Core
} // namespace Pellix
