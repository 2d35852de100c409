// Integer arithmetic of the layout passes. Sizes, positions, relative sizes and flex shares come from
// skins and may be anything (1e30, inf, NaN from inf - inf), so every conversion to a pixel count
// saturates to the int range instead of being undefined, and sums are taken in 64 bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Pellix
{
namespace Layout
{

inline int32_t SaturateToInt(int64_t value)
{
	if (value > std::numeric_limits<int32_t>::max())
		return std::numeric_limits<int32_t>::max();
	if (value < std::numeric_limits<int32_t>::min())
		return std::numeric_limits<int32_t>::min();
	return static_cast<int32_t>(value);
}

// Truncates toward zero; NaN gives 0.
inline int32_t SaturateToInt(double value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return std::numeric_limits<int32_t>::max();
	if (value <= -2147483648.0)
		return std::numeric_limits<int32_t>::min();
	return static_cast<int32_t>(value);
}

// A relative size: (float)(extent) x fraction, truncated toward zero.
inline int32_t ScaleExtent(int64_t extent, float fraction)
{
	return SaturateToInt(static_cast<double>(static_cast<float>(extent) * fraction));
}

// Rounds half away from zero in double precision, then truncates: the flex share of one child.
inline int32_t RoundShare(float share)
{
	const double value = static_cast<double>(share);
	return SaturateToInt(value < 0.0 ? value - 0.5 : value + 0.5);
}

} // namespace Layout
} // namespace Pellix
