#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
double CoordinateLimit(int32_t extent)
{
	return 4.0 * static_cast<double>(std::max(extent, int32_t{1}));
}
} // namespace

int32_t ToPixel(float value, int32_t extent)
{
	const double limit = CoordinateLimit(extent);
	const double pixel = static_cast<double>(value) + 0.5;
	// Callers skip NaN samples; should one slip through it still converts.
	if (pixel != pixel)
		return 0;
	return static_cast<int32_t>(std::min(std::max(pixel, -limit), limit));
}

float ClampCoordinate(float value, int32_t extent)
{
	const float limit = static_cast<float>(CoordinateLimit(extent));
	if (value > limit)
		return limit;
	if (value < -limit)
		return -limit;
	return value;
}

float ExtraPixels(float zoom, int32_t extent)
{
	return (zoom - 1.0f) * static_cast<float>(extent);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
