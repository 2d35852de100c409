// The ring arithmetic shared by the value and curve histories: capacities, the document check and the
// search for the two entries around a time.
#pragma once

#include <cmath>

namespace Pellix
{
namespace Math
{
namespace SweptRing
{

// Owners size rings from durations and refresh periods that skins give: larger rings are not made.
const unsigned int kMaxCapacity = 1u << 20;

// A power of two from 2 up stays; anything else becomes 2 raised to its number of bits (0 gives 1).
inline unsigned int RoundCapacity(unsigned int capacity)
{
	if (capacity > kMaxCapacity)
		return kMaxCapacity;
	if (capacity >= 2 && (capacity & (capacity - 1)) == 0)
		return capacity;
	unsigned int bits = 0;
	while ((capacity >> bits) != 0)
		++bits;
	return 1u << bits;
}

// What a stored history must satisfy before it is used: rings of one size mask + 1, a power of two
// from 2 up, a count within the ring and a newest slot inside it.
inline bool IsStoredRingValid(int valuesSize, int timesSize, int mask, int currentIndex, int pointsCount)
{
	const long long size = static_cast<long long>(mask) + 1;
	if (valuesSize != timesSize || valuesSize != size || size < 2 || (mask & (mask + 1)) != 0)
		return false;
	if (pointsCount < 0 || pointsCount > valuesSize)
		return false;
	if (currentIndex < -1 || currentIndex > mask)
		return false;
	return pointsCount == 0 || currentIndex >= 0;
}

// The latest logical index i whose time is earlier than newest time + x, for x < 0 and at least two
// entries; i < oldest (T at or before the oldest time, or a NaN offset) means the default. ratio is
// where T lies between time(i) and time(i + 1). Logical indexes may be negative: slots are i & mask.
inline int FindEntryBefore(const float* times, int mask, int newest, int count, float pointsPerSecond,
                           float x, float& ratio)
{
	const float t = times[newest & mask] + x;
	const int oldest = newest - count + 1;
	// The start only saves comparisons; one that cannot be represented (a NaN or huge rate read from
	// a document) starts at the oldest entry, and none starts past the newest.
	const double offset = static_cast<double>(x * pointsPerSecond) + 0.5;
	int i = oldest;
	if (std::isfinite(offset) && offset > static_cast<double>(oldest - newest))
		i = offset >= 1.0 ? newest : newest + static_cast<int>(std::trunc(offset));
	if (i < oldest)
		i = oldest;
	while (i < newest - 1 && t > times[i & mask])
		++i;
	while (i >= oldest && !(t > times[i & mask]))
		--i;
	if (i < oldest)
		return i;
	const float t0 = times[i & mask];
	const float t1 = times[(i + 1) & mask];
	ratio = (t - t0) / (t1 - t0);
	return i;
}

} // namespace SweptRing
} // namespace Math
} // namespace Pellix
