/*
 * CParamsValues owns a new[] array of exactly m_Count floats, which is null when empty.
 * CDynamicParamsValues wraps a growable vector instead. Copies read the source through the
 * value-vector interface.
 */
#include "Pellix/Audio/DSP/CParamsValues.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

// A non-positive count gives no array. A given values array must hold at least count entries.
CParamsValues::CParamsValues(int count, const float* values) : m_Values(nullptr), m_Count(count > 0 ? count : 0)
{
	if (m_Count == 0)
		return;
	m_Values = new float[m_Count];
	for (int i = 0; i < m_Count; ++i)
		m_Values[i] = values != nullptr ? values[i] : 0.0f;
}

CParamsValues::CParamsValues(const CParamsValues& other)
    : Containers::IConstCount(), Containers::IConstValueVector<float>(), Containers::IValueVector<float>(),
      m_Values(nullptr), m_Count(0)
{
	CopyFrom(other);
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<float>& other) : m_Values(nullptr), m_Count(0)
{
	CopyFrom(other);
}

CParamsValues& CParamsValues::operator=(const CParamsValues& other)
{
	if (this != &other)
	{
		// The new array is filled before the old one is freed, so a throwing new leaves this
		// object unchanged.
		float* values = other.m_Count > 0 ? new float[other.m_Count] : nullptr;
		for (int i = 0; i < other.m_Count; ++i)
			values[i] = other.m_Values[i];
		delete[] m_Values;
		m_Values = values;
		m_Count = other.m_Count;
	}
	return *this;
}

CParamsValues::~CParamsValues()
{
	delete[] m_Values;
}

void CParamsValues::CopyFrom(const Containers::IConstValueVector<float>& other)
{
	const int count = other.GetCount();
	// CopyFrom runs on a freshly built empty object, so nothing is freed here. An empty source
	// leaves a null array and count 0.
	if (count <= 0)
		return;
	m_Values = new float[count];
	m_Count = count;
	for (int i = 0; i < count; ++i)
		m_Values[i] = other.GetValue(i);
}

CDynamicParamsValues::CDynamicParamsValues(int count, const float* values) : m_Values(count > 0 ? count : 0)
{
	// Zeros when no source values are given.
	for (int i = 0; i < m_Values.GetSize(); ++i)
		m_Values[i] = values != nullptr ? values[i] : 0.0f;
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other)
{
	if (this != &other)
		m_Values = other.m_Values;
	return *this;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
