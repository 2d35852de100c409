/*
 * Keeps a list of value sets, each a growable float vector. Producers size it with the
 * constructor, SetValuesCount or CopyRange, then TrimZeroVariations and ConvertToDoubleRate
 * rewrite it in place. ConvertToDoubleRate treats set 1 as per-sample increments and set 2 as
 * changes of those increments.
 */
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

// A negative set count gives an empty list. Each set is assigned a fresh vector of valuesPerSet
// zeros.
CDynamicParamsVariations::CDynamicParamsVariations(int sets, int valuesPerSet) : m_Sets(sets > 0 ? sets : 0)
{
	for (int i = 0; i < m_Sets.GetSize(); ++i)
		m_Sets[i] = CDynamicParamsValues(valuesPerSet);
}

void CDynamicParamsVariations::SetValuesCount(int count, bool allowShrink)
{
	for (int i = 0; i < m_Sets.GetSize(); ++i)
		m_Sets[i].SetSize(count, allowShrink);
}

void CDynamicParamsVariations::CopyRange(const IParamsVariations* source, int first, int count, bool allowShrink)
{
	if (source == nullptr)
		return;
	const int sets = source->GetCount();
	// The set count follows the source. With allowShrink false, surplus sets stay held but are no
	// longer counted.
	m_Sets.SetSize(sets, allowShrink);
	for (int i = 0; i < sets; ++i)
	{
		const Containers::IConstValueVector<float>& from = source->GetVariation(i);
		CDynamicParamsValues& to = m_Sets[i];
		to.SetSize(count, allowShrink);
		// Reads source values first .. first + count - 1. The destination was sized to count just
		// above, because its SetValue does not check the index.
		for (int j = 0; j < count; ++j)
			to.SetValue(j, from.GetValue(first + j));
	}
}

void CDynamicParamsVariations::TrimZeroVariations()
{
	int sets = m_Sets.GetSize();
	// The loop stops at one set, so set 0 survives even when all zero. Example: with three sets
	// whose sets 1 and 2 are all zero, two passes leave one set.
	while (sets > 1)
	{
		const CDynamicParamsValues& last = m_Sets[sets - 1];
		bool allZero = true;
		for (int j = 0; j < last.GetCount() && allZero; ++j)
			allZero = last.GetValue(j) == 0.0f;
		if (!allZero)
			break;
		--sets;
	}
	m_Sets.SetSize(sets, false);
}

void CDynamicParamsVariations::ConvertToDoubleRate()
{
	const int sets = m_Sets.GetSize();
	// Halving keeps the trajectory. An increment of 0.2 per sample becomes 0.1, which reaches the
	// same value after two samples at the doubled rate.
	if (sets == 2)
	{
		CDynamicParamsValues& increments = m_Sets[1];
		for (int j = 0; j < increments.GetCount(); ++j)
			increments.SetValue(j, increments.GetValue(j) * 0.5f);
	}
	else if (sets == 3)
	{
		CDynamicParamsValues& increments = m_Sets[1];
		CDynamicParamsValues& changes = m_Sets[2];
		// Only the values present in both sets are converted.
		const int count = changes.GetCount() < increments.GetCount() ? changes.GetCount() : increments.GetCount();
		for (int j = 0; j < count; ++j)
		{
			// The increment grows before the value does, so half a step's change is folded in.
			const float change = changes.GetValue(j) * 0.25f;
			changes.SetValue(j, change);
			// Example: increment 1 and change 0.4 become 0.55 and 0.1. Adding the change before
			// each step gives 0.65 + 0.75 = 1.4 over two samples, matching one original step of 1
			// + 0.4.
			increments.SetValue(j, (increments.GetValue(j) + change) * 0.5f);
		}
	}
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
