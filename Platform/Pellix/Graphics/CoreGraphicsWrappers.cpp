/*
 * Thin pass-throughs to the bitmap-context queries, plus two context makers. CreateBitmapContext
 * allocates zeroed pixel memory in the layout GetBitmapImageFormat picks and builds a context over
 * it. CreateFlippedBitmapContext turns such a context into a top-left, y-down one. The context
 * never owns its pixel array, so the failure path frees the array it allocated.
 */
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"

#include "Platform/Pellix/Graphics/BitmapImageFormat.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <new>

namespace Pellix
{
namespace Graphics
{

void ReleaseCFObject(CFTypeHandle object)
{
	if (object != nullptr)
		CFRelease(object);
}

CGContextHandle GetBitmapContextIfData(CGContextHandle context)
{
	return CGBitmapContextGetData(context) != nullptr ? context : nullptr;
}

void* GetBitmapContextData(CGContextHandle context)
{
	return CGBitmapContextGetData(context);
}

int GetBitmapContextBitsPerPixel(CGContextHandle context)
{
	return static_cast<int>(CGBitmapContextGetBitsPerPixel(context));
}

Core::C2DPoint GetBitmapContextSize(CGContextHandle context)
{
	return Core::C2DPoint(static_cast<int32_t>(CGBitmapContextGetWidth(context)),
	                      static_cast<int32_t>(CGBitmapContextGetHeight(context)));
}

size_t GetBitmapContextBytesPerRow(CGContextHandle context)
{
	return CGBitmapContextGetBytesPerRow(context);
}

CGContextHandle CreateBitmapContext(const Core::C2DPoint& size, int bitsPerPixel)
{
	// Sizes come from skins and images: bound them before any arithmetic on them.
	if (size.x <= 0 || size.y <= 0 || static_cast<size_t>(size.x) > kCGBitmapMaxSide ||
	    static_cast<size_t>(size.y) > kCGBitmapMaxSide)
		return nullptr;
	uint32_t bitmapInfo = 0;
	CGColorSpaceHandle colorSpace = nullptr;
	size_t bytesPerRow = 0;
	size_t bitsPerComponent = 8;
	GetBitmapImageFormat(bitsPerPixel, size, bitmapInfo, colorSpace, bytesPerRow, bitsPerComponent);
	CGContextHandle context = nullptr;
	// A bytesPerRow of 0 marks a depth GetBitmapImageFormat does not support; the byte total is
	// checked before anything is allocated.
	const size_t bytes = bytesPerRow * static_cast<size_t>(size.y);
	if (bytesPerRow != 0 && bytes <= kMaxBitmapBytes)
	{
		// The () value-initialises the array, so new contexts start all zero; nothrow turns a lack
		// of memory into a null result.
		uint8_t* pixels = new (std::nothrow) uint8_t[bytes]();
		if (pixels != nullptr)
		{
			context = CGBitmapContextCreate(pixels, static_cast<size_t>(size.x), static_cast<size_t>(size.y),
			                                bitsPerComponent, bytesPerRow, colorSpace, bitmapInfo);
			if (context == nullptr)
				delete[] pixels;
		}
	}
	// Released on every path, success or not.
	CGColorSpaceRelease(colorSpace);
	return context;
}

CGContextHandle CreateFlippedBitmapContext(const Core::C2DPoint& size, int bitsPerPixel)
{
	CGContextHandle context = CreateBitmapContext(size, bitsPerPixel);
	if (context == nullptr)
		return nullptr;
	CGDTransform textMatrix;
	textMatrix.d = -1.0;
	CGContextSetTextMatrix(context, textMatrix);
	// Translating and then flipping maps y to height − y: with height 50, y = 0 lands on the top
	// row at 50.
	CGContextTranslateCTM(context, 0.0, size.y);
	CGContextScaleCTM(context, 1.0, -1.0);
	return context;
}

} // namespace Graphics
} // namespace Pellix
