// A block's parameter changes as value sets: none (nothing changed), start values, start values and
// per-sample increments, and optionally a per-sample change of the increments.
#pragma once

#include "Pellix/Containers/IValueVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class IParamsVariations
{
public:
	// Number of value sets, 0 to 3.
	virtual int GetCount() const = 0;
	// Set index, not range-checked.
	virtual const Containers::IConstValueVector<float>& GetVariation(int index) const = 0;
	virtual ~IParamsVariations() = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
