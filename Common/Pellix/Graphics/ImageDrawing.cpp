/*
 * Draws images unscaled onto a drawing surface, whole or in part, with or without a constant
 * alpha. The whole-image functions pass the image's own size as the drawn size. The part functions
 * first run the source rectangle through CutToImage, which cuts it to the image and shifts the
 * destination by as much. They call the surface only when something is left, so the surface never
 * gets a source outside the image.
 */
#include "Pellix/Graphics/ImageDrawing.h"

#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"

#include <cstdint>
#include <limits>

namespace Pellix
{
namespace Graphics
{

namespace
{

// Clamps a 64-bit sum into the int32 range instead of letting it wrap: a destination x of
// INT32_MAX moved right by 5 stays INT32_MAX.
int32_t Saturate(int64_t value)
{
	if (value < std::numeric_limits<int32_t>::min())
		return std::numeric_limits<int32_t>::min();
	if (value > std::numeric_limits<int32_t>::max())
		return std::numeric_limits<int32_t>::max();
	return static_cast<int32_t>(value);
}

// The source cut to the image and the destination moved by as much as the source's corner moved;
// false when nothing is left.
bool CutToImage(const IImage& image, const Core::C2DRectangle& source, const Core::C2DPoint& destination,
                Core::C2DRectangle& part, Core::C2DPoint& at)
{
	const Core::C2DPoint size = image.GetSize();
	// Example: on a 5×5 image, source (-3, 2, 10, 10) leaves part (0, 2, 5, 3); a source wholly
	// outside leaves a part with no width or height.
	part = source.GetIntersection(Core::C2DRectangle(0, 0, size.x, size.y));
	if (part.width <= 0 || part.height <= 0)
		return false;
	// The shift is part corner minus source corner, so in the example a destination (10, 10)
	// becomes (13, 10); the sum is formed in 64 bits and saturated.
	at = Core::C2DPoint(Saturate(int64_t{destination.x} + part.x - source.x),
	                    Saturate(int64_t{destination.y} + part.y - source.y));
	return true;
}

} // namespace

void DrawImageAt(const IImage& image, IDrawSurface& surface, const Core::C2DPoint& destination)
{
	// An empty image reports size (0, 0), so this call draws nothing.
	surface.DrawImage(image, Core::C2DPoint(0, 0), destination, image.GetSize());
}

void DrawImageAtWithAlpha(const IImage& image, IDrawSurface& surface, const Core::C2DPoint& destination,
                          unsigned char alpha)
{
	surface.DrawImageWithAlpha(image, Core::C2DPoint(0, 0), destination, image.GetSize(), alpha);
}

void DrawImagePart(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination)
{
	Core::C2DRectangle part;
	Core::C2DPoint at;
	// The surface is called only when the cut left a part.
	if (CutToImage(image, source, destination, part, at))
		surface.DrawImage(image, Core::C2DPoint(part.x, part.y), at, Core::C2DPoint(part.width, part.height));
}

void DrawImagePartWithAlpha(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                            const Core::C2DPoint& destination, unsigned char alpha)
{
	Core::C2DRectangle part;
	Core::C2DPoint at;
	if (CutToImage(image, source, destination, part, at))
		surface.DrawImageWithAlpha(image, Core::C2DPoint(part.x, part.y), at, Core::C2DPoint(part.width, part.height),
		                           alpha);
}

} // namespace Graphics
} // namespace Pellix
