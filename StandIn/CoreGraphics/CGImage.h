// Images of the drawing stand-in: read-only pixels over a data provider, in the three layouts of the
// bitmap contexts (8-bit grey, 16-bit x1r5g5b5, 32-bit premultiplied ARGB). A cut shares the pixels of
// the image it was cut from; a snapshot of a bitmap context copies them.
//
// Drawing maps the image into a rectangle of user space with its first row at the rectangle's top in
// y-up terms (the larger y); scaled draws interpolate when the image asks for it. References may be
// taken and dropped on any thread, but one image is drawn by one thread at a time: its pixels for the
// drawing library are made on first use and set up per draw.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreGraphics/CGContext.h"

#include <cstddef>
#include <cstdint>

union pixman_image;

namespace StandIn
{
namespace CoreGraphics
{

enum class ECGPixelFormat;

// Kind numbers among the property-list values, after the contexts.
constexpr uint32_t kCGDataProviderKind = 102;
constexpr uint32_t kCGImageKind = 103;
constexpr uint32_t kCGLayerKind = 104;

using CGDataProviderReleaseDataCallback = void (*)(void* info, const void* data, size_t size);

// Memory handed over with a callback that gives it back: the callback runs exactly once, when the
// last reference goes.
class CCGDataProvider : public CoreFoundation::CCFObject
{
public:
	CCGDataProvider(void* info, const void* data, size_t size, CGDataProviderReleaseDataCallback release);
	~CCGDataProvider() override;

	const void* GetData() const { return m_Data; }
	size_t GetSize() const { return m_Size; }

private:
	void* m_Info;
	const void* m_Data;
	size_t m_Size;
	CGDataProviderReleaseDataCallback m_Release;
};

class CCGImage : public CoreFoundation::CCFObject
{
public:
	struct SLayout
	{
		size_t width = 0;
		size_t height = 0;
		size_t bitsPerComponent = 0;
		size_t bitsPerPixel = 0;
		size_t bytesPerRow = 0;
		uint32_t bitmapInfo = 0;
	};

	// An image over the provider's pixels (both references are taken).
	CCGImage(const SLayout& layout, ECGPixelFormat format, CGColorSpaceHandle space,
	         CCGDataProvider& provider, bool interpolate);
	// A cut (x, y, width, height) of the root image, which it keeps alive.
	CCGImage(const CCGImage& root, size_t x, size_t y, size_t width, size_t height);
	~CCGImage() override;

	const SLayout& GetLayout() const { return m_Layout; }
	CGColorSpaceHandle GetColorSpace() const { return m_Space; }
	bool ShouldInterpolate() const { return m_Interpolate; }
	// The image that owns the pixels (itself unless a cut) and where this one lies in it.
	const CCGImage& GetRoot() const { return m_Root != nullptr ? *m_Root : *this; }
	size_t GetRootX() const { return m_RootX; }
	size_t GetRootY() const { return m_RootY; }
	ECGPixelFormat GetFormat() const { return m_Format; }
	// The root's first pixel byte.
	const uint8_t* GetPixels() const;
	// The root's pixels for the drawing library, made on first use and kept; null when refused.
	pixman_image* GetSourceImage() const
	{
		const CCGImage& root = GetRoot();
		return root.m_Source != nullptr ? root.m_Source : root.CreateSourceImage();
	}

private:
	pixman_image* CreateSourceImage() const;

	SLayout m_Layout;
	ECGPixelFormat m_Format;
	CGColorSpaceHandle m_Space;
	CCGDataProvider* m_Provider;
	const CCGImage* m_Root = nullptr;
	size_t m_RootX = 0;
	size_t m_RootY = 0;
	bool m_Interpolate;
	mutable pixman_image* m_Source = nullptr;
};

} // namespace CoreGraphics
} // namespace StandIn

using CGDataProviderHandle = StandIn::CoreGraphics::CCGDataProvider*;
using CGImageHandle = StandIn::CoreGraphics::CCGImage*;
using StandIn::CoreGraphics::CGDataProviderReleaseDataCallback;

// Null for null data or no memory; then the callback is not run.
CGDataProviderHandle CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                                  CGDataProviderReleaseDataCallback release);
void CGDataProviderRelease(CGDataProviderHandle provider);

// Null unless the layout is one of the bitmap contexts' three (with a matching colour space), both
// sides are 1..kCGBitmapMaxSide, the rows hold the width and the provider holds every row. The image
// takes its own references to the space and the provider. The decode array and intent are ignored.
CGImageHandle CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                            size_t bytesPerRow, CGColorSpaceHandle space, uint32_t bitmapInfo,
                            CGDataProviderHandle provider, const double* decode, bool shouldInterpolate,
                            int intent);
// The part of the image inside the rectangle (rounded outwards to whole pixels), sharing its pixels;
// null when they do not overlap or the rectangle is not finite.
CGImageHandle CGImageCreateWithImageInRect(CGImageHandle image, const CGDRect& rect);
// A copy of the context's pixels as an image; null without pixel memory.
CGImageHandle CGBitmapContextCreateImage(CGContextHandle context);
CGImageHandle CGImageRetain(CGImageHandle image);
void CGImageRelease(CGImageHandle image);
// 0 for null. The sizes are inline: every image draw asks them.
inline size_t CGImageGetWidth(CGImageHandle image)
{
	return image != nullptr ? image->GetLayout().width : 0;
}
inline size_t CGImageGetHeight(CGImageHandle image)
{
	return image != nullptr ? image->GetLayout().height : 0;
}
size_t CGImageGetBitsPerPixel(CGImageHandle image);
size_t CGImageGetBitsPerComponent(CGImageHandle image);
size_t CGImageGetBytesPerRow(CGImageHandle image);
uint32_t CGImageGetBitmapInfo(CGImageHandle image);
// The value as an image when it is one, otherwise null.
inline CGImageHandle CGAsImage(CFTypeHandle value)
{
	if (CFGetKind(value) != StandIn::CoreGraphics::kCGImageKind)
		return nullptr;
	return static_cast<CGImageHandle>(value);
}

// Composites the image OVER the context in the rectangle, weighted by the context's alpha. Logged as
// "DrawImage" with the rectangle, then the image's place in the pixels it shares (x, y, width,
// height: (0, 0, width, height) for an image that is not a cut). A rectangle that is not finite draws
// nothing.
void CGContextDrawImage(CGContextHandle context, const CGDRect& rect, CGImageHandle image);
