// Joins two value vectors into one (the outputs of a composite filter's inner filters) and slices
// one (an inner filter's share of the composite's inputs). Neither owns its sources.
#pragma once

#include "Pellix/Containers/IValueVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CConstParamsValuesMux : public virtual Containers::IConstValueVector<float>
{
public:
	CConstParamsValuesMux(const Containers::IConstValueVector<float>* first,
	                      const Containers::IConstValueVector<float>* second)
	    : m_First(first), m_Second(second)
	{
	}

	void SetSources(const Containers::IConstValueVector<float>* first,
	                const Containers::IConstValueVector<float>* second)
	{
		m_First = first;
		m_Second = second;
	}

	int GetCount() const override { return m_First->GetCount() + m_Second->GetCount(); }
	float GetValue(int index) const override
	{
		const int firstCount = m_First->GetCount();
		return index < firstCount ? m_First->GetValue(index) : m_Second->GetValue(index - firstCount);
	}

private:
	const Containers::IConstValueVector<float>* m_First;
	const Containers::IConstValueVector<float>* m_Second;
};

// Values first .. last of the source; read-only although it has the writable interface.
class CConstParamsValuesDeMux : public virtual Containers::IValueVector<float>
{
public:
	CConstParamsValuesDeMux(const Containers::IConstValueVector<float>* source, int first, int last)
	    : m_Source(source), m_First(first), m_Count(last - first + 1)
	{
	}

	int GetCount() const override { return m_Count; }
	float GetValue(int index) const override { return m_Source->GetValue(m_First + index); }
	void SetValue(int, float) override {}

private:
	const Containers::IConstValueVector<float>* m_Source;
	int m_First;
	int m_Count;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
