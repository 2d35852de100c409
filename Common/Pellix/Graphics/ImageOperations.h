// Pixel work on images through bitmaps: reading a pixel, drawing an image into a bitmap, and the alpha
// masks and masked images that the image cache builds. Every new bitmap or image is owned by the
// caller.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Graphics/CColor.h"

namespace Pellix
{
namespace Graphics
{

class CDIBBitmap;
class IBitmap;
class IImage;
class ISharedBitmap;
class ISharedImage;

// The pixel's colour; (0, 0, 0) outside the bitmap or when its pixels cannot be read.
CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point);
// Draws the whole image unscaled with its corner at the position; nothing without pixels.
void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& position);
// A 32-bit bitmap of the colour bitmap's size whose alpha is the mask's grey (R + 2G + B) / 4 and whose
// colours are the colour bitmap's scaled by it (premultiplied); the colour bitmap's own alpha is not
// used. Mask pixels beyond the mask count as grey 0. Null unless both are 32-bit with pixels.
CDIBBitmap* CombineBitmapWithMask(const IBitmap& color, const IBitmap& mask);
// An 8-bit grey bitmap of the image's size holding its alpha (0 transparent, 255 opaque).
ISharedBitmap* CreateAlphaMask(const IImage& image);
// The image with the mask image's grey as its alpha; the mask is drawn unscaled at its own size, so
// where it is smaller the image becomes transparent. Null when the bitmaps cannot be made.
ISharedImage* CreateMaskedImage(const IImage& image, const IImage& maskImage);

} // namespace Graphics
} // namespace Pellix
