// The variations a producer fills for each block: the plug-in core for the root filter, composite
// filters for their inner filters (slices of the sets, doubled-rate increments for oversampling).
#pragma once

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CDynamicParamsVariations : public virtual IParamsVariations
{
public:
	typedef Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy,
	                             Core::TEqualOperatorCopier<CDynamicParamsValues>>
	    TSets;

	// sets value sets of valuesPerSet values each, all 0.
	explicit CDynamicParamsVariations(int sets = 0, int valuesPerSet = 0);

	int GetCount() const override { return m_Sets.GetSize(); }
	const Containers::IConstValueVector<float>& GetVariation(int index) const override
	{
		return m_Sets[index];
	}
	CDynamicParamsValues& GetVariation(int index) { return m_Sets[index]; }

	// The list of sets. Shrinking it without allowShrink keeps the removed sets, with their values,
	// for when it grows back.
	TSets& GetSets() { return m_Sets; }
	const TSets& GetSets() const { return m_Sets; }
	void SetSize(int sets, bool allowShrink) { m_Sets.SetSize(sets, allowShrink); }

	// Every set gets count values; the first min(old, count) stay as they were.
	void SetValuesCount(int count, bool allowShrink);
	// As many sets as the source, each holding count values from the source's value first on.
	// A null source changes nothing.
	void CopyRange(const IParamsVariations* source, int first, int count, bool allowShrink);
	// Drops trailing all-zero sets, never set 0.
	void TrimZeroVariations();
	// Rewrites the increments so that the same trajectory is followed at twice the sample rate.
	void ConvertToDoubleRate();

private:
	TSets m_Sets;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
