// The image, bitmap and layer operations of the platform drawing surface. The context is top-left
// (its y grows downwards) while images and layers are y-up: each unscaled draw flips locally around
// its own rectangle, so an integer-aligned draw stays a pure translation.
#include "Platform/Pellix/Graphics/CDrawSurface.h"

#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ILayer.h"
#include "Platform/Pellix/Graphics/CoreGraphicsImageWrappers.h"
#include "Platform/Pellix/Graphics/ImageFromBitmap.h"
#include "StandIn/CoreGraphics/CGImage.h"
#include "StandIn/CoreGraphics/CGLayer.h"

#include <cstdint>
#include <limits>

namespace Pellix
{
namespace Graphics
{

namespace
{

// An alpha byte as the context alpha: byte × (1/255) in single precision.
double AlphaOf(unsigned char alpha)
{
	return static_cast<double>(static_cast<float>(alpha) * 0.003921569f);
}

// The part of the image (whose size is imageSize) at the position with the size: the image itself
// when that is all of it, else a cut, which the caller releases (cut is set then); null when nothing
// of it remains. The whole image is not retained for the draw: the caller's reference keeps it.
CGImageHandle Cut(CGImageHandle image, const Core::C2DPoint& imageSize, const Core::C2DPoint& position,
                  const Core::C2DPoint& size, bool& cut)
{
	cut = false;
	if (image == nullptr)
		return nullptr;
	if (position.x == 0 && position.y == 0 && size == imageSize)
		return image;
	cut = true;
	return CGImageCreateWithImageInRect(image, CGDRectMake(position.x, position.y, size.x, size.y));
}

// Draws the image with its first row at the top of the destination rectangle of the top-left context.
// Inline: the path of every tile.
inline void DrawFlipped(CGContextHandle context, CGImageHandle image, int32_t x, int32_t y, int32_t width,
                        int32_t height)
{
	CGContextSaveGState(context);
	CGContextTranslateCTM(context, 0.0, static_cast<double>(y) + height);
	CGContextScaleCTM(context, 1.0, -1.0);
	CGContextDrawImage(context, CGDRectMake(x, 0.0, width, height), image);
	CGContextRestoreGState(context);
}

inline void DrawFlipped(CGContextHandle context, CGImageHandle image, const Core::C2DRectangle& destination)
{
	DrawFlipped(context, image, destination.x, destination.y, destination.width, destination.height);
}

int32_t Saturate(int64_t value)
{
	if (value < std::numeric_limits<int32_t>::min())
		return std::numeric_limits<int32_t>::min();
	if (value > std::numeric_limits<int32_t>::max())
		return std::numeric_limits<int32_t>::max();
	return static_cast<int32_t>(value);
}

void DrawUnscaled(CGContextHandle context, CGImageHandle image, const Core::C2DPoint& sourcePosition,
                  const Core::C2DPoint& destination, const Core::C2DPoint& size)
{
	if (image == nullptr)
		return;
	const Core::C2DPoint imageSize = GetCGImageSize(image);
	// The whole image (every tile of a tiled painter) needs neither a cut nor a move.
	if (sourcePosition.x == 0 && sourcePosition.y == 0 && size == imageSize)
	{
		DrawFlipped(context, image, destination.x, destination.y, size.x, size.y);
		return;
	}
	// A source reaching past the image keeps only its part inside, drawn at its own size where the
	// whole source would have put it: drawn into the full rectangle, the part would be stretched.
	const Core::C2DRectangle source(sourcePosition.x, sourcePosition.y, size.x, size.y);
	const bool within = source.x >= 0 && source.y >= 0 && source.width <= imageSize.x - source.x &&
	                    source.height <= imageSize.y - source.y;
	const Core::C2DRectangle inside =
	    within ? source : source.GetIntersection(Core::C2DRectangle(0, 0, imageSize.x, imageSize.y));
	if (inside.width <= 0 || inside.height <= 0)
		return;
	bool cut;
	CGImageHandle part = Cut(image, imageSize, Core::C2DPoint(inside.x, inside.y),
	                         Core::C2DPoint(inside.width, inside.height), cut);
	if (part == nullptr)
		return;
	DrawFlipped(context, part,
	            Core::C2DRectangle(Saturate(int64_t{destination.x} + inside.x - source.x),
	                               Saturate(int64_t{destination.y} + inside.y - source.y), inside.width,
	                               inside.height));
	if (cut)
		CGImageRelease(part);
}

void DrawStretched(CGContextHandle context, CGImageHandle image, const Core::C2DRectangle& source,
                   const Core::C2DRectangle& destination)
{
	bool cut;
	CGImageHandle part = Cut(image, GetCGImageSize(image), Core::C2DPoint(source.x, source.y),
	                         Core::C2DPoint(source.width, source.height), cut);
	if (part == nullptr)
		return;
	DrawFlipped(context, part, destination);
	if (cut)
		CGImageRelease(part);
}

// An image over the bitmap's own pixels: no copy, and the pixels stay the bitmap's. The caller
// releases it.
CGImageHandle ImageOf(const IBitmap& bitmap)
{
	return CreateImageFromBitmap(bitmap.GetNativeBitmap(), false, nullptr, nullptr);
}

} // namespace

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& sourcePosition,
                             const Core::C2DPoint& destination, const Core::C2DPoint& size)
{
	DrawUnscaled(m_Context, image.GetNativeImage(), sourcePosition, destination, size);
}

void CDrawSurface::DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& sourcePosition,
                                      const Core::C2DPoint& destination, const Core::C2DPoint& size,
                                      unsigned char alpha)
{
	SaveState();
	CGContextSetAlpha(GetNativeContext(), AlphaOf(alpha));
	DrawUnscaled(GetNativeContext(), image.GetNativeImage(), sourcePosition, destination, size);
	RestoreState();
}

void CDrawSurface::DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                      const Core::C2DRectangle& destination)
{
	DrawStretched(GetNativeContext(), image.GetNativeImage(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& sourcePosition,
                              const Core::C2DPoint& destination, const Core::C2DPoint& size)
{
	CGImageHandle image = ImageOf(bitmap);
	DrawUnscaled(GetNativeContext(), image, sourcePosition, destination, size);
	CGImageRelease(image);
}

void CDrawSurface::DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& sourcePosition,
                                       const Core::C2DPoint& destination, const Core::C2DPoint& size,
                                       unsigned char alpha)
{
	CGImageHandle image = ImageOf(bitmap);
	SaveState();
	CGContextSetAlpha(GetNativeContext(), AlphaOf(alpha));
	DrawUnscaled(GetNativeContext(), image, sourcePosition, destination, size);
	RestoreState();
	CGImageRelease(image);
}

void CDrawSurface::DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                       const Core::C2DRectangle& destination)
{
	CGImageHandle image = ImageOf(bitmap);
	DrawStretched(GetNativeContext(), image, source, destination);
	CGImageRelease(image);
}

void CDrawSurface::DrawLayer(const ILayer& layer, const Core::C2DPoint& position)
{
	CGContextHandle context = GetNativeContext();
	CGContextSaveGState(context);
	CGContextTranslateCTM(context, 0.0, static_cast<double>(position.y) + layer.GetSize().y);
	CGContextScaleCTM(context, 1.0, -1.0);
	CGContextDrawLayerAtPoint(context, CGDPoint{static_cast<double>(position.x), 0.0},
	                          layer.GetNativeLayer());
	CGContextRestoreGState(context);
}

void CDrawSurface::DrawLayerWithAlpha(const ILayer& layer, const Core::C2DPoint& position,
                                      unsigned char alpha)
{
	SaveState();
	CGContextSetAlpha(GetNativeContext(), AlphaOf(alpha));
	DrawLayer(layer, position);
	RestoreState();
}

void CDrawSurface::DrawLayerStretched(const ILayer& layer, const Core::C2DRectangle& destination)
{
	// Without the local flip: on a top-left context the layer shows upside down.
	CGContextDrawLayerInRect(GetNativeContext(),
	                         CGDRectMake(destination.x, destination.y, destination.width, destination.height),
	                         layer.GetNativeLayer());
}

} // namespace Graphics
} // namespace Pellix
