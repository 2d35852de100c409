/*
 * An image's depth as int, and an image over a bitmap context made through CreateImageFromBitmap
 * with own set, so the image takes over the context.
 */
#include "Platform/Pellix/Graphics/CoreGraphicsImageWrappers.h"

#include "Platform/Pellix/Graphics/ImageFromBitmap.h"

namespace Pellix
{
namespace Graphics
{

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
