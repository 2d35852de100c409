// How the grids and the rulers walk the steps of an axis. Item k of one direction lies at position
// origin ± k × interval, computed from k, so that an interval too small to move a float position
// still moves the walk on. The walk skips at once the items that lie before the drawn part of the
// scale and, of several items on one pixel, draws only the first: a direction never visits more
// items than the widget has pixels, whatever step count a skin or a parameter's range gives.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// The last index a walk looks at; far beyond any reachable step count.
const int64_t kMaxScaleIndex = int64_t{1} << 53;

// The pixel of a position × extent product: 0.5 added in double precision, truncated toward zero,
// saturated to the int range. NaN gives the lowest int, which lies off every widget.
int32_t ScalePixel(float product);

// Where an item lies along a walk: before the drawn part of the scale, on it, or past it.
enum EScalePlace
{
	kBeforeScale = -1,
	kOnScale = 0,
	kPastScale = 1
};

// The smallest index from `from` up to kMaxScaleIndex at which reached(index) holds, for a test that
// stays true once it holds; kMaxScaleIndex + 1 when it never does. Doubling steps, then halving:
// a few dozen tests whatever the distance.
template <class TReached> int64_t FindFirstIndex(int64_t from, TReached reached)
{
	if (from > kMaxScaleIndex)
		return kMaxScaleIndex + 1;
	if (reached(from))
		return from;
	int64_t missed = from;
	int64_t hit = kMaxScaleIndex + 1;
	for (int64_t step = 1;; step *= 2)
	{
		if (step > kMaxScaleIndex - from)
		{
			if (!reached(kMaxScaleIndex))
				return kMaxScaleIndex + 1;
			hit = kMaxScaleIndex;
			break;
		}
		if (reached(from + step))
		{
			hit = from + step;
			break;
		}
		missed = from + step;
	}
	while (hit - missed > 1)
	{
		const int64_t middle = missed + (hit - missed) / 2;
		if (reached(middle))
			hit = middle;
		else
			missed = middle;
	}
	return hit;
}

// Visits the items k = 1, 2, … of one direction in order: from the first that is not before the
// scale, until the first past it, at most maxItems of them, and of consecutive items on one pixel
// only the first. place(k) and pixel(k) must be monotone in k (floating-point rounding keeps them
// so). Returns the index of the first item past the scale, or 0 when the walk ended otherwise.
template <class TPlace, class TPixel, class TVisit>
int64_t WalkScale(TPlace place, TPixel pixel, TVisit visit, int64_t maxItems)
{
	int64_t k = FindFirstIndex(1, [&place](int64_t i) { return place(i) != kBeforeScale; });
	for (int64_t items = 0; items < maxItems && k <= kMaxScaleIndex; ++items)
	{
		if (place(k) == kPastScale)
			return k;
		const int64_t at = pixel(k);
		visit(k);
		k = FindFirstIndex(k + 1, [&pixel, at](int64_t i) { return pixel(i) != at; });
	}
	if (k <= kMaxScaleIndex && place(k) == kPastScale)
		return k;
	return 0;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
