/*
 * Creates bitmap contexts over pixel memory owned by the caller and reports their layout. Creation
 * checks the size, then picks one of three pixel formats from the colour space's component count,
 * bits per component and bitmap info, then checks the row stride. It then asks CCGPixelBacking for
 * a backing over that memory and hands the backing and the recorded layout to a new CCGContext
 * with one reference. The getters read that layout back. Width and height also require the
 * backing, so a recording context reports 0 for them.
 */
#include "StandIn/CoreGraphics/CGBitmapContext.h"

#include "StandIn/CoreGraphics/CGColorSpace.h"
#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <new>

using StandIn::CoreGraphics::CCGContext;
using StandIn::CoreGraphics::CCGPixelBacking;
using StandIn::CoreGraphics::ECGPixelFormat;
using StandIn::CoreGraphics::SCGBitmapLayout;

CGContextHandle CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                      size_t bytesPerRow, CGColorSpaceHandle space, uint32_t bitmapInfo)
{
	if (data == nullptr || space == nullptr || width == 0 || height == 0 || width > kCGBitmapMaxSide ||
	    height > kCGBitmapMaxSide)
		return nullptr;
	const size_t components = CGColorSpaceGetNumberOfComponents(space);
	ECGPixelFormat format;
	size_t bitsPerPixel;
	// Each branch must match all three values exactly. For example, 8 bits per component with
	// kCGBitmapInfoGrey8 but an RGB space falls through to null.
	if (components == 1 && bitsPerComponent == 8 && bitmapInfo == kCGBitmapInfoGrey8)
	{
		format = ECGPixelFormat::Grey8;
		bitsPerPixel = 8;
	}
	else if (components == 3 && bitsPerComponent == 5 && bitmapInfo == kCGBitmapInfoXRGB1555Little)
	{
		format = ECGPixelFormat::XRGB1555;
		bitsPerPixel = 16;
	}
	else if (components == 3 && bitsPerComponent == 8 && bitmapInfo == kCGBitmapInfoARGB32PremultipliedLittle)
	{
		format = ECGPixelFormat::ARGB32Premultiplied;
		bitsPerPixel = 32;
	}
	else
		return nullptr;
	// Example: an XRGB1555 row 3 pixels wide needs 6 bytes, which is not a multiple of 4, so
	// bytesPerRow must be at least 8. Sides capped at kCGBitmapMaxSide keep width * bytesPerPixel
	// far from overflow.
	const size_t bytesPerPixel = bitsPerPixel / 8;
	// Rows are long enough for the width and, as the drawing library needs, a whole number of 32-bit
	// words.
	if (bytesPerRow < width * bytesPerPixel || bytesPerRow % 4 != 0 || bytesPerRow > (size_t{1} << 20))
		return nullptr;

	std::unique_ptr<CCGPixelBacking> backing = CCGPixelBacking::Create(
	    format, data, static_cast<int>(width), static_cast<int>(height), bytesPerRow);
	if (!backing)
		return nullptr;
	// With nothrow, an allocation failure yields null instead of throwing. The backing, still held
	// by its unique_ptr, is then freed on return.
	CCGContext* context = new (std::nothrow) CCGContext(static_cast<int>(width), static_cast<int>(height));
	if (context == nullptr)
		return nullptr;
	SCGBitmapLayout layout;
	layout.data = data;
	layout.bytesPerRow = bytesPerRow;
	layout.bitsPerComponent = bitsPerComponent;
	layout.bitsPerPixel = bitsPerPixel;
	layout.bitmapInfo = bitmapInfo;
	context->SetPixels(layout, std::move(backing));
	return context;
}

void* CGBitmapContextGetData(CGContextHandle context)
{
	return context != nullptr ? context->GetLayout().data : nullptr;
}

size_t CGBitmapContextGetWidth(CGContextHandle context)
{
	return context != nullptr && context->GetBacking() != nullptr ? static_cast<size_t>(context->GetWidth()) : 0;
}

size_t CGBitmapContextGetHeight(CGContextHandle context)
{
	return context != nullptr && context->GetBacking() != nullptr ? static_cast<size_t>(context->GetHeight()) : 0;
}

size_t CGBitmapContextGetBitsPerPixel(CGContextHandle context)
{
	return context != nullptr ? context->GetLayout().bitsPerPixel : 0;
}

size_t CGBitmapContextGetBitsPerComponent(CGContextHandle context)
{
	return context != nullptr ? context->GetLayout().bitsPerComponent : 0;
}

size_t CGBitmapContextGetBytesPerRow(CGContextHandle context)
{
	return context != nullptr ? context->GetLayout().bytesPerRow : 0;
}

uint32_t CGBitmapContextGetBitmapInfo(CGContextHandle context)
{
	return context != nullptr ? context->GetLayout().bitmapInfo : 0;
}
