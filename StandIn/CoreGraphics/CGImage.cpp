/*
 * Builds images over pixel memory held by data providers and draws them through a context's pixel
 * backing. A provider runs its release callback when its last reference goes. An image from
 * CGImageCreate references its provider and colour space. A cut from CGImageCreateWithImageInRect
 * instead references the root image and records an offset into it, so a cut of a cut still points
 * at the one image holding the provider. Every draw reaches the root's pixel source, created on
 * first use and cached on the root. It passes the cut's offset and size, then takes either a
 * translation-only path or a general pixel-to-user mapping.
 */
#include "StandIn/CoreGraphics/CGImage.h"

#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGColorSpace.h"
#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <cmath>
#include <cstring>
#include <new>

namespace StandIn
{
namespace CoreGraphics
{

// The provider only remembers the pointer, size and callback; it takes no reference to the memory.
CCGDataProvider::CCGDataProvider(void* info, const void* data, size_t size,
                                 CGDataProviderReleaseDataCallback release)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(kCGDataProviderKind)), m_Info(info), m_Data(data),
      m_Size(size), m_Release(release)
{
}

// The callback gets the same info, data and size given at creation; without a callback the memory
// is left alone.
CCGDataProvider::~CCGDataProvider()
{
	if (m_Release != nullptr)
		m_Release(m_Info, m_Data, m_Size);
}

CCGImage::CCGImage(const SLayout& layout, ECGPixelFormat format, CGColorSpaceHandle space,
                   CCGDataProvider& provider, bool interpolate)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(kCGImageKind)), m_Layout(layout), m_Format(format),
      m_Space(space), m_Provider(&provider), m_Interpolate(interpolate)
{
	// Both references are taken here, so a caller may drop its own right after creation, as
	// CGBitmapContextCreateImage does.
	CFRetain(m_Space);
	CFRetain(m_Provider);
}

// A cut has no provider of its own: m_Provider stays null and the pixels are reached through
// m_Root. The layout keeps the root's stride and format, with only the size replaced.
CCGImage::CCGImage(const CCGImage& root, size_t x, size_t y, size_t width, size_t height)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(kCGImageKind)), m_Layout(root.m_Layout),
      m_Format(root.m_Format), m_Space(root.m_Space), m_Provider(nullptr), m_Root(&root), m_RootX(x),
      m_RootY(y), m_Interpolate(root.m_Interpolate)
{
	m_Layout.width = width;
	m_Layout.height = height;
	CFRetain(m_Space);
	// Retaining the root keeps its provider and cached source alive for as long as the cut exists.
	CFRetain(const_cast<CCGImage*>(m_Root));
}

CCGImage::~CCGImage()
{
	// The source is cached only on the root through GetSourceImage, so a cut has none. It is
	// dropped before the provider, whose release callback may free the pixels it wraps.
	if (m_Source != nullptr)
		pixman_image_unref(m_Source);
	CFRelease(m_Space);
	if (m_Provider != nullptr)
		CFRelease(m_Provider);
	if (m_Root != nullptr)
		CFRelease(const_cast<CCGImage*>(m_Root));
}

const uint8_t* CCGImage::GetPixels() const
{
	// A cut's provider is null, so the pixels are read through the root; the cut's offset is not
	// applied here but passed to the drawing calls instead.
	return static_cast<const uint8_t*>(GetRoot().m_Provider->GetData());
}

pixman_image* CCGImage::CreateSourceImage() const
{
	// Called on the root by GetSourceImage, so m_Layout is the root's full size and stride. A null
	// result is stored as it is, so a refused image is tried again on the next draw.
	m_Source = CCGPixelBacking::CreateSourceImage(m_Format, GetPixels(), static_cast<int>(m_Layout.width),
	                                              static_cast<int>(m_Layout.height), m_Layout.bytesPerRow);
	return m_Source;
}

} // namespace CoreGraphics
} // namespace StandIn

using StandIn::CoreGraphics::CCGDataProvider;
using StandIn::CoreGraphics::CCGImage;
using StandIn::CoreGraphics::CCGPixelBacking;
using StandIn::CoreGraphics::ECGPixelFormat;

namespace
{

// The pixel format of a layout, as the bitmap contexts accept them.
bool FormatOf(size_t components, size_t bitsPerComponent, size_t bitsPerPixel, uint32_t bitmapInfo,
              ECGPixelFormat& format)
{
	// Each format needs all four values to match. For example, 3 components at 8 bits in 32-bit
	// pixels with the little-endian premultiplied ARGB info gives ARGB32Premultiplied, while any
	// other info is refused.
	if (components == 1 && bitsPerComponent == 8 && bitsPerPixel == 8 && bitmapInfo == kCGBitmapInfoGrey8)
		format = ECGPixelFormat::Grey8;
	else if (components == 3 && bitsPerComponent == 5 && bitsPerPixel == 16 &&
	         bitmapInfo == kCGBitmapInfoXRGB1555Little)
		format = ECGPixelFormat::XRGB1555;
	else if (components == 3 && bitsPerComponent == 8 && bitsPerPixel == 32 &&
	         bitmapInfo == kCGBitmapInfoARGB32PremultipliedLittle)
		format = ECGPixelFormat::ARGB32Premultiplied;
	else
		return false;
	return true;
}

void DeleteCopiedPixels(void*, const void* data, size_t)
{
	// Frees the copy made by CGBitmapContextCreateImage with the matching delete[]; info and size
	// are unused.
	delete[] static_cast<const uint8_t*>(data);
}

} // namespace

CGDataProviderHandle CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                                  CGDataProviderReleaseDataCallback release)
{
	if (data == nullptr)
		return nullptr;
	// If allocation fails, nothing holds the data and the callback never runs, so the caller still
	// owns it.
	return new (std::nothrow) CCGDataProvider(info, data, size, release);
}

void CGDataProviderRelease(CGDataProviderHandle provider)
{
	if (provider != nullptr)
		CFRelease(provider);
}

CGImageHandle CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                            size_t bytesPerRow, CGColorSpaceHandle space, uint32_t bitmapInfo,
                            CGDataProviderHandle provider, const double*, bool shouldInterpolate, int)
{
	// Height is at least 1 past this check, so height - 1 below cannot wrap.
	if (provider == nullptr || space == nullptr || width == 0 || height == 0 || width > kCGBitmapMaxSide ||
	    height > kCGBitmapMaxSide)
		return nullptr;
	ECGPixelFormat format;
	// The component count comes from the colour space, so a grey space with a 32-bit layout is
	// refused.
	if (!FormatOf(CGColorSpaceGetNumberOfComponents(space), bitsPerComponent, bitsPerPixel, bitmapInfo,
	              format))
		return nullptr;
	// Bytes used by a row's pixels: width 10 at 32 bits per pixel uses 40, and the stride must be
	// at least that.
	const size_t rowUsed = width * (bitsPerPixel / 8);
	// The drawing library reads rows as 32-bit words.
	if (bytesPerRow < rowUsed || bytesPerRow % 4 != 0 || bytesPerRow > (size_t{1} << 20))
		return nullptr;
	// The last row needs only its used bytes, not a whole stride: height 3, stride 48 and 40 used
	// bytes need 48·2 + 40 = 136. The data must be 4-byte aligned for the same word reads.
	if (provider->GetSize() < bytesPerRow * (height - 1) + rowUsed ||
	    reinterpret_cast<uintptr_t>(provider->GetData()) % 4 != 0)
		return nullptr;
	CCGImage::SLayout layout;
	layout.width = width;
	layout.height = height;
	layout.bitsPerComponent = bitsPerComponent;
	layout.bitsPerPixel = bitsPerPixel;
	layout.bytesPerRow = bytesPerRow;
	layout.bitmapInfo = bitmapInfo;
	// On a null return the caller's references to the space and provider are left as they were.
	return new (std::nothrow) CCGImage(layout, format, space, *provider, shouldInterpolate);
}

CGImageHandle CGImageCreateWithImageInRect(CGImageHandle image, const CGDRect& rect)
{
	if (image == nullptr || !CGDRectIsFinite(rect))
		return nullptr;
	const CCGImage::SLayout& layout = image->GetLayout();
	// The rectangle is clipped to the image's own bounds, in the cut's coordinates, before
	// rounding.
	const CGDRect cut =
	    CGDRectIntersection(CGDRectStandardize(rect), CGDRectMake(0.0, 0.0, static_cast<double>(layout.width),
	                                                              static_cast<double>(layout.height)));
	if (CGDRectIsEmpty(cut))
		return nullptr;
	// Edges round outwards: a rectangle (0.5, 1.2, 2, 2) covers pixels x 0..3 and y 1..4, giving a
	// 3×3 cut at offset (0, 1). After the intersection with a rectangle at the origin, all values
	// are non-negative, so the casts hold.
	const size_t x0 = static_cast<size_t>(std::floor(cut.x)), y0 = static_cast<size_t>(std::floor(cut.y));
	const size_t x1 = static_cast<size_t>(std::ceil(cut.x + cut.width));
	const size_t y1 = static_cast<size_t>(std::ceil(cut.y + cut.height));
	// The new image references the root directly and adds this image's own offset, so a cut of a
	// cut still lies inside the root's pixels.
	return new (std::nothrow)
	    CCGImage(image->GetRoot(), image->GetRootX() + x0, image->GetRootY() + y0, x1 - x0, y1 - y0);
}

CGImageHandle CGBitmapContextCreateImage(CGContextHandle context)
{
	const void* pixels = CGBitmapContextGetData(context);
	if (pixels == nullptr)
		return nullptr;
	const size_t width = CGBitmapContextGetWidth(context), height = CGBitmapContextGetHeight(context);
	const size_t bytesPerRow = CGBitmapContextGetBytesPerRow(context);
	// The whole stride of every row is copied, padding included, so the image can reuse the
	// context's bytesPerRow.
	const size_t bytes = bytesPerRow * height;
	uint8_t* copy = new (std::nothrow) uint8_t[bytes];
	if (copy == nullptr)
		return nullptr;
	std::memcpy(copy, pixels, bytes);
	// From here the provider owns the copy and frees it with delete[] when its last reference
	// goes.
	CGDataProviderHandle provider = CGDataProviderCreateWithData(nullptr, copy, bytes, DeleteCopiedPixels);
	if (provider == nullptr)
	{
		// Provider creation failed, so its callback never runs and the copy must be freed here.
		delete[] copy;
		return nullptr;
	}
	const size_t bitsPerPixel = CGBitmapContextGetBitsPerPixel(context);
	// An 8-bit context gets a grey space and the others RGB, matching the component counts
	// FormatOf expects for each layout.
	CGColorSpaceHandle space =
	    bitsPerPixel == 8 ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB();
	CGImageHandle image =
	    CGImageCreate(width, height, CGBitmapContextGetBitsPerComponent(context), bitsPerPixel, bytesPerRow,
	                  space, CGBitmapContextGetBitmapInfo(context), provider, nullptr, true, 0);
	// CGImageCreate took its own references, so these are dropped. If it failed, releasing the
	// provider frees the copy through its callback.
	CGColorSpaceRelease(space);
	CGDataProviderRelease(provider);
	return image;
}

CGImageHandle CGImageRetain(CGImageHandle image)
{
	CFRetain(image);
	return image;
}

void CGImageRelease(CGImageHandle image)
{
	if (image != nullptr)
		CFRelease(image);
}

size_t CGImageGetBitsPerPixel(CGImageHandle image)
{
	return image != nullptr ? image->GetLayout().bitsPerPixel : 0;
}

size_t CGImageGetBitsPerComponent(CGImageHandle image)
{
	return image != nullptr ? image->GetLayout().bitsPerComponent : 0;
}

size_t CGImageGetBytesPerRow(CGImageHandle image)
{
	return image != nullptr ? image->GetLayout().bytesPerRow : 0;
}

uint32_t CGImageGetBitmapInfo(CGImageHandle image)
{
	return image != nullptr ? image->GetLayout().bitmapInfo : 0;
}

namespace
{

// The recording and the scaled draws are kept out of CGContextDrawImage, so that its unscaled path (every
// tile and bitmap copy) holds few registers.
__attribute__((noinline)) void RecordDrawImage(StandIn::CoreGraphics::CCGCallRecorder& recorder,
                                               const CGDRect& rect, const CCGImage& image)
{
	// Logs the rectangle as given, not standardized, followed by the image's offset into its root
	// and its size.
	const CCGImage::SLayout& layout = image.GetLayout();
	recorder.Add("DrawImage", {rect.x, rect.y, rect.width, rect.height, static_cast<double>(image.GetRootX()),
	                           static_cast<double>(image.GetRootY()), static_cast<double>(layout.width),
	                           static_cast<double>(layout.height)});
}

__attribute__((noinline)) void DrawImageMapped(CCGPixelBacking& backing,
                                               const StandIn::CoreGraphics::SCGState& state,
                                               const CGDRect& rect, const CCGImage& image)
{
	// Non-finite or empty rectangles stop here, after the call has already been logged.
	if (!CGDRectIsFinite(rect))
		return;
	const CGDRect target = CGDRectStandardize(rect);
	if (CGDRectIsEmpty(target))
		return;
	const CCGImage::SLayout& layout = image.GetLayout();
	const int width = static_cast<int>(layout.width), height = static_cast<int>(layout.height);
	CGDTransform pixelsToUser;
	// Maps pixel (0, 0) to the rectangle's top-left in y-up terms. For example, a 4×2 image in
	// (10, 20, 8, 6) gives a = 2, d = -3, tx = 10 and ty = 26, so row 0 starts at y = 26 and row 2
	// ends at y = 20.
	pixelsToUser.a = target.width / width;
	pixelsToUser.d = -target.height / height;
	pixelsToUser.tx = target.x;
	pixelsToUser.ty = target.y + target.height;
	// The root's source is passed with this image's offset and size, so a cut samples only its
	// part of the shared pixels.
	backing.DrawPixels(state, image.GetSourceImage(), static_cast<int>(image.GetRootX()),
	                   static_cast<int>(image.GetRootY()), width, height, pixelsToUser,
	                   image.ShouldInterpolate());
}

} // namespace

void CGContextDrawImage(CGContextHandle context, const CGDRect& rect, CGImageHandle image)
{
	if (context == nullptr || image == nullptr)
		return;
	// Logging comes before any pixel checks, so a draw that paints nothing is still recorded.
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		RecordDrawImage(*recorder, rect, *image);
	CCGPixelBacking* backing = context->GetBacking();
	if (backing == nullptr)
		return;
	// Images are at most kCGBitmapMaxSide pixels a side and lie inside their root, so these fit.
	const CCGImage::SLayout& layout = image->GetLayout();
	const int width = static_cast<int>(layout.width), height = static_cast<int>(layout.height);
	const StandIn::CoreGraphics::SCGState& state = context->GetState();
	const CGDTransform& ctm = state.ctm;
	// Row 0 at the rectangle's top in y-up terms. An unscaled rectangle (positive sides, nothing to
	// standardize) under a transform that only translates is every tile and bitmap copy: it goes
	// straight to the translation.
	if (rect.width == width && rect.height == height && std::isfinite(rect.x) && std::isfinite(rect.y) &&
	    ctm.a == 1.0 && ctm.b == 0.0 && ctm.c == 0.0 && ctm.d == 1.0)
	{
		// The point passed is where row 0 starts, the rectangle's top in y-up terms: a 16×16 tile
		// at (32, 48) puts row 0 at y = 64.
		backing->DrawPixelsTranslated(state, image->GetSourceImage(), static_cast<int>(image->GetRootX()),
		                              static_cast<int>(image->GetRootY()), width, height, rect.x,
		                              rect.y + rect.height, image->ShouldInterpolate());
		return;
	}
	// Scaled, mirrored, rotated or non-finite draws take the general mapping, which discards
	// non-finite and empty rectangles.
	DrawImageMapped(*backing, state, rect, *image);
}
