// Native images over the pixels of bitmap contexts: made without copying when the layout allows it,
// with a release callback that gives the pixels back.
#pragma once

#include "Pellix/Graphics/CNativeHolder.h"
#include "StandIn/CoreGraphics/CGImage.h"

namespace Pellix
{
namespace Graphics
{

// An image over the context's pixels, owned by the caller; null without a context.
// For the layouts of GetBitmapImageFormat the image shares the pixels (drawing into the context later
// shows in the image), and the callback (DeletePixelBuffer when own is set and none is given) runs
// exactly once, when the image's data goes or at once when no image can be made. Other layouts give
// a copy, and with own set the pixels are freed at once. With own set the caller's reference to the
// context is released.
CGImageHandle CreateImageFromBitmap(CGContextHandle context, bool own, CGDataProviderReleaseDataCallback release,
                                    void* data);
// The default release callback: frees the pixel array (delete[]).
void DeletePixelBuffer(void* data, const void* pixels, size_t size);
// An image sharing the pixels of the holder's bitmap context; the holder keeps one more reference for
// as long as the image's data lives. Null without a context.
CGImageHandle CreateImageFromBitmapHolder(CNativeHolder& holder);
// The release callback of such images: gives back the holder reference, and frees the pixels when
// that was the last one.
void ReleaseHolderPixels(void* holder, const void* pixels, size_t size);

} // namespace Graphics
} // namespace Pellix
