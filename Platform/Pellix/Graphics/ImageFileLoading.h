// Image files decoded into bitmap contexts: the PNG reader of the skins' images and the loader of
// every other file through the image-file stand-in, and the native images made over them.
//
// Every context returned is 32-bit premultiplied with a top-left origin (CreateFlippedBitmapContext)
// over a new[] pixel array that the context does not own: the caller releases the context and frees
// the array (FreeBitmapContext does both).
#pragma once

#include "StandIn/CoreGraphics/CGHandles.h"

#include <cstdio>

namespace Pellix
{
namespace Graphics
{

// A PNG file; null when it cannot be opened or decoded. hasAlpha (when given) receives whether some
// pixel's alpha is not 255, false on failure.
CGContextHandle LoadPNGBitmap(const char* path, bool* hasAlpha);
// The same from an open stream, which stays open.
CGContextHandle LoadPNGBitmapFromStream(FILE* file, bool* hasAlpha);
// Any file the image-file stand-in can read, the format found from its signature. hasAlpha (when
// given) is true for images that carry alpha (32 bits per pixel), false for opaque ones (24) and on
// failure.
CGContextHandle LoadImageFileBitmap(const char* path, bool* hasAlpha);
CGContextHandle LoadImageFileBitmapFromStream(FILE* file, bool* hasAlpha);
// The choice of reader by name: a path whose extension, lower-cased, is ".png" goes to LoadPNGBitmap,
// every other one (a name without a dot included) to LoadImageFileBitmap. Null for a null or empty
// path.
CGContextHandle LoadNativeImageBitmap(const char* path, bool* hasAlpha);
// Releases a context made by the loaders and frees its pixel array.
void FreeBitmapContext(CGContextHandle context);

} // namespace Graphics
} // namespace Pellix

#include "StandIn/CoreGraphics/CGImage.h"

namespace Pellix
{
namespace Graphics
{

// An image of any file LoadImageFileBitmap reads, owning its pixels; null on failure. hasAlpha (when
// given) is true for images that carry alpha, false for opaque ones and on failure. Both kinds are
// 32 bits per pixel.
CGImageHandle LoadImageFile(const char* path, bool* hasAlpha);
// The image of a skin's file: the reader chosen by name as in LoadNativeImageBitmap.
CGImageHandle LoadNativeImage(const char* path, bool* hasAlpha);

} // namespace Graphics
} // namespace Pellix

