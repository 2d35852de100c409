#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

#include "Pellix/Layout/LayoutArithmetic.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

int32_t ClampImagesCount(int32_t count)
{
	if (count < 1)
		return 1;
	return count > kMaxImagesCount ? kMaxImagesCount : count;
}

int32_t PositionToIndex(float position, int32_t count)
{
	if (count < 2)
		return 0;
	const int32_t last = count - 1;
	const float scaled = static_cast<float>(last) * position + 0.5f;
	// Also NaN: converting it, or a float beyond the int range, to an int is undefined.
	if (!(scaled >= 1.0f))
		return 0;
	if (scaled >= static_cast<float>(last))
		return last;
	return static_cast<int32_t>(scaled);
}

int32_t RoundPixelProduct(float product)
{
	// The sum in double: in single precision 0.49999997 + 0.5 would round up to 1.
	return Layout::SaturateToInt(static_cast<double>(product) + 0.5);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
