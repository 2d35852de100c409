#include "Platform/Pellix/Graphics/CoreGraphicsImageWrappers.h"

#include "Platform/Pellix/Graphics/ImageFromBitmap.h"

namespace Pellix
{
namespace Graphics
{

Core::C2DPoint GetCGImageSize(CGImageHandle image)
{
	// Images are at most kCGBitmapMaxSide pixels a side, so the sizes fit.
	return Core::C2DPoint(static_cast<int32_t>(CGImageGetWidth(image)), static_cast<int32_t>(CGImageGetHeight(image)));
}

int GetCGImageBitsPerPixel(CGImageHandle image)
{
	return static_cast<int>(CGImageGetBitsPerPixel(image));
}

CGImageHandle CreateImageFromBitmapContext(CGContextHandle context)
{
	return CreateImageFromBitmap(context, true, nullptr, nullptr);
}

} // namespace Graphics
} // namespace Pellix
