// The thin wrappers through which the graphics code reaches the platform's native images. They keep
// no state; each accepts a null handle and then answers null, 0 or (0, 0).
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "StandIn/CoreGraphics/CGImage.h"

namespace Pellix
{
namespace Graphics
{

// Inline: image draws ask it per tile. Images are at most kCGBitmapMaxSide pixels a side, so the
// sizes fit.
inline Core::C2DPoint GetCGImageSize(CGImageHandle image)
{
	return Core::C2DPoint(static_cast<int32_t>(CGImageGetWidth(image)),
	                      static_cast<int32_t>(CGImageGetHeight(image)));
}
int GetCGImageBitsPerPixel(CGImageHandle image);
// An image that takes over the context's pixels (freed when the image's data goes) and the caller's
// reference to the context; null when no image can be made (the pixels and the context are released
// then too).
CGImageHandle CreateImageFromBitmapContext(CGContextHandle context);

} // namespace Graphics
} // namespace Pellix
