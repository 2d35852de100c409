// Drawing an image or a part of it unscaled, with or without a constant opacity: what the elements of
// an image catalog draw with.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

namespace Pellix
{
namespace Graphics
{

class IDrawSurface;
class IImage;

// The whole image with its top-left corner at the destination.
void DrawImageAt(const IImage& image, IDrawSurface& surface, const Core::C2DPoint& destination);
void DrawImageAtWithAlpha(const IImage& image, IDrawSurface& surface, const Core::C2DPoint& destination,
                          unsigned char alpha);
// The part of the image under the source rectangle, its corner at the destination. A source reaching
// past the image is cut to it, and the destination moves with the cut edge, so every pixel that is
// drawn lands where the uncut source would have put it. Nothing when no part is left.
void DrawImagePart(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination);
void DrawImagePartWithAlpha(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                            const Core::C2DPoint& destination, unsigned char alpha);

} // namespace Graphics
} // namespace Pellix
