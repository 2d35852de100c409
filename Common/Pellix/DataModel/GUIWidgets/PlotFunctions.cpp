#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

float ExtraPixels(float zoom, int32_t extent)
{
	return (zoom - 1.0f) * static_cast<float>(extent);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
