#include "Platform/Pellix/Graphics/ImageFromBitmap.h"

#include "Platform/Pellix/Graphics/BitmapImageFormat.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGColorSpace.h"

namespace Pellix
{
namespace Graphics
{

namespace
{

struct SLayout
{
	uint32_t bitmapInfo = 0;
	CGColorSpaceHandle colorSpace = nullptr;
	size_t bytesPerRow = 0;
	size_t bitsPerComponent = 8;
};

// The native layout of the context's depth and width; the caller releases the colour space. A context
// made elsewhere whose rows or pixels differ from that layout counts as unsupported (bits per component
// 0): an image over its memory with the native row length would read past its pixels.
SLayout LayoutOf(CGContextHandle context)
{
	SLayout layout;
	GetBitmapImageFormat(GetBitmapContextBitsPerPixel(context), GetBitmapContextSize(context), layout.bitmapInfo,
	                     layout.colorSpace, layout.bytesPerRow, layout.bitsPerComponent);
	if (layout.bytesPerRow != GetBitmapContextBytesPerRow(context) ||
	    layout.bitmapInfo != CGBitmapContextGetBitmapInfo(context))
		layout.bitsPerComponent = 0;
	return layout;
}

} // namespace

void DeletePixelBuffer(void*, const void* pixels, size_t)
{
	delete[] static_cast<const uint8_t*>(pixels);
}

CGImageHandle CreateImageFromBitmap(CGContextHandle context, bool own, CGDataProviderReleaseDataCallback release,
                                    void* data)
{
	if (context == nullptr)
		return nullptr;
	void* pixels = GetBitmapContextData(context);
	const Core::C2DPoint size = GetBitmapContextSize(context);
	const int depth = GetBitmapContextBitsPerPixel(context);
	SLayout layout = LayoutOf(context);
	CGImageHandle image = nullptr;
	if (layout.bitsPerComponent != 0)
	{
		if (own && release == nullptr)
			release = DeletePixelBuffer;
		const size_t bytes = layout.bytesPerRow * static_cast<size_t>(size.y > 0 ? size.y : 0);
		CGDataProviderHandle provider = CGDataProviderCreateWithData(data, pixels, bytes, release);
		if (provider != nullptr)
		{
			image = CGImageCreate(static_cast<size_t>(size.x), static_cast<size_t>(size.y), layout.bitsPerComponent,
			                      static_cast<size_t>(depth), layout.bytesPerRow, layout.colorSpace, layout.bitmapInfo,
			                      provider, nullptr, true, 0);
			// Without an image this was the last reference: the callback runs now.
			CGDataProviderRelease(provider);
		}
		else if (release != nullptr)
		{
			// No provider took the pixels: give them back the way the provider would have, so the
			// callback runs exactly once either way.
			release(data, pixels, bytes);
		}
	}
	else
	{
		image = CGBitmapContextCreateImage(context);
		if (own)
			delete[] static_cast<uint8_t*>(pixels);
	}
	CGColorSpaceRelease(layout.colorSpace);
	if (own)
		CGContextRelease(context);
	return image;
}

CGImageHandle CreateImageFromBitmapHolder(CNativeHolder& holder)
{
	CGContextHandle context = CGAsContext(holder.GetNative());
	if (context == nullptr)
		return nullptr;
	SLayout layout = LayoutOf(context);
	CGColorSpaceRelease(layout.colorSpace);
	if (layout.bitsPerComponent == 0)
		return CreateImageFromBitmap(context, false, nullptr, nullptr);
	// The reference is taken before the data provider exists: if no image can be made, the provider's
	// release callback gives back exactly this reference.
	holder.AddReference();
	return CreateImageFromBitmap(context, false, ReleaseHolderPixels, &holder);
}

void ReleaseHolderPixels(void* holder, const void* pixels, size_t)
{
	if (static_cast<CNativeHolder*>(holder)->ReleaseReference())
		delete[] static_cast<const uint8_t*>(pixels);
}

} // namespace Graphics
} // namespace Pellix
