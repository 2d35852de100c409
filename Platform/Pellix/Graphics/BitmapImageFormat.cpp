/*
 * Chooses the native pixel layout for each bitmap depth: the colour space, the bitmap info, the
 * row length and the bits per component. The caller fills in any output that a depth does not set.
 */
#include "Platform/Pellix/Graphics/BitmapImageFormat.h"

#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGColorSpace.h"

namespace Pellix
{
namespace Graphics
{

void GetBitmapImageFormat(int bitsPerPixel, const Core::C2DPoint& size, uint32_t& bitmapInfo, CGColorSpaceHandle& colorSpace,
                          size_t& bytesPerRow, size_t& bitsPerComponent)
{
	// A negative width counts as 0, which gives 0-byte rows.
	const size_t w = size.x > 0 ? static_cast<size_t>(size.x) : 0;
	switch (bitsPerPixel)
	{
	case 1:
	case 8:
		colorSpace = CGColorSpaceCreateDeviceGray();
		bitmapInfo = kCGBitmapInfoGrey8;
		// Rows are rounded up to a multiple of 32 bits. For a width of 5: (40 + 31) & ~31 = 64
		// bits, which is 8 bytes.
		bytesPerRow = ((8 * w + 31) & ~size_t{31}) / 8;
		bitsPerComponent = 8;
		break;
	case 16:
		colorSpace = CGColorSpaceCreateDeviceRGB();
		bitmapInfo = kCGBitmapInfoXRGB1555Little;
		// An odd width is padded by one pixel. For a width of 3 this gives 4 pixels × 2 = 8 bytes,
		// so each row stays a multiple of 4 bytes.
		bytesPerRow = (w + (w & 1)) * 2;
		bitsPerComponent = 5;
		break;
	case 24:
	case 32:
		colorSpace = CGColorSpaceCreateDeviceRGB();
		bitmapInfo = kCGBitmapInfoARGB32PremultipliedLittle;
		bytesPerRow = 4 * w;
		break;
	default:
		colorSpace = CGColorSpaceCreateDeviceRGB();
		bytesPerRow = 0;
		bitsPerComponent = 0;
		break;
	}
}

} // namespace Graphics
} // namespace Pellix
