// Parameter values as float vectors, one value per parameter in description order: a fixed-size
// one for stored values and presets, and a growable one for the value sets of variations.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CParamsValues : public virtual Containers::IValueVector<float>
{
public:
	// count values copied from values when given, else zeros.
	explicit CParamsValues(int count = 0, const float* values = nullptr);
	CParamsValues(const CParamsValues& other);
	explicit CParamsValues(const Containers::IConstValueVector<float>& other);
	CParamsValues& operator=(const CParamsValues& other);
	~CParamsValues() override;

	int GetCount() const override { return m_Count; }
	// 0 outside the range.
	float GetValue(int index) const override
	{
		return m_Values != nullptr && index >= 0 && index < m_Count ? m_Values[index] : 0.0f;
	}
	// Ignored outside the range.
	void SetValue(int index, float value) override
	{
		if (m_Values != nullptr && index >= 0 && index < m_Count)
			m_Values[index] = value;
	}

private:
	void CopyFrom(const Containers::IConstValueVector<float>& other);

	float* m_Values;
	int m_Count;
};

// Growable values; GetValue and SetValue do not check the index.
class CDynamicParamsValues : public virtual Containers::IValueVector<float>
{
public:
	typedef Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> TValues;

	// Without source values the new values are 0.
	explicit CDynamicParamsValues(int count = 0, const float* values = nullptr);
	CDynamicParamsValues(const CDynamicParamsValues& other) : m_Values(other.m_Values) {}
	CDynamicParamsValues& operator=(const CDynamicParamsValues& other);

	int GetCount() const override { return m_Values.GetSize(); }
	float GetValue(int index) const override { return m_Values[index]; }
	void SetValue(int index, float value) override { m_Values[index] = value; }

	TValues& GetValues() { return m_Values; }
	const TValues& GetValues() const { return m_Values; }
	// Resizes, keeping the first min(old, count) values.
	void SetSize(int count, bool allowShrink) { m_Values.SetSize(count, allowShrink); }

private:
	TValues m_Values;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
