// The thin wrappers through which the graphics code reaches the platform's bitmap contexts. They
// keep no state; each accepts a null handle and then answers null, 0 or (0, 0).
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreGraphics/CGHandles.h"

#include <cstddef>

namespace Pellix
{
namespace Graphics
{

// The largest pixel array a bitmap context may have: bigger requests fail instead of exhausting
// memory (sizes come from skins and images).
constexpr size_t kMaxBitmapBytes = size_t{1} << 28;

void ReleaseCFObject(CFTypeHandle object);
// The context itself when it has pixel memory, else null.
CGContextHandle GetBitmapContextIfData(CGContextHandle context);
void* GetBitmapContextData(CGContextHandle context);
int GetBitmapContextBitsPerPixel(CGContextHandle context);
Core::C2DPoint GetBitmapContextSize(CGContextHandle context);
// The row length in bytes, which a context made elsewhere may choose longer than the pixels need.
size_t GetBitmapContextBytesPerRow(CGContextHandle context);
// A context over a zeroed pixel array (new[], not owned by the context: whoever lets go of the pixels
// last frees them with delete[]) in the layout of GetBitmapImageFormat; y grows upwards. Null for a
// side of 0 or less or above 32767, an unsupported depth, more than kMaxBitmapBytes of pixels, or no
// memory.
CGContextHandle CreateBitmapContext(const Core::C2DPoint& size, int bitsPerPixel);
// The same with a top-left origin: the transform (1, 0, 0, -1, 0, height) and the text matrix
// (1, 0, 0, -1, 0, 0), as the drawing surfaces expect.
CGContextHandle CreateFlippedBitmapContext(const Core::C2DPoint& size, int bitsPerPixel);

} // namespace Graphics
} // namespace Pellix
