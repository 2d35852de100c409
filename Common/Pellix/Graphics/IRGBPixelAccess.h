// Reads and writes single pixels of a bitmap as RGB colours, whatever the pixel format.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Graphics/CColor.h"

namespace Pellix
{
namespace Graphics
{

class IRGBPixelAccess
{
public:
	// No bounds are checked: callers keep 0 <= x < width and 0 <= y < height.
	virtual CColor GetPixel(const Core::C2DPoint& point) const = 0;
	virtual void SetPixel(const Core::C2DPoint& point, const CColor& color) = 0;
	virtual ~IRGBPixelAccess() = default;
};

} // namespace Graphics
} // namespace Pellix
