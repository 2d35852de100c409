/*
 * Converts scale products to pixels for the axis walks, catching NaN before the shared rounding
 * helper sees it.
 */
#include "Pellix/DataModel/GUIWidgets/ScaleFunctions.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

#include <cmath>
#include <limits>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

int32_t ScalePixel(float product)
{
	// NaN is tested first, so the result does not depend on how RoundPixelProduct treats it.
	if (std::isnan(product))
		return std::numeric_limits<int32_t>::min();
	return RoundPixelProduct(product);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
