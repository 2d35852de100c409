// The native pixel layout of each bitmap depth: what bitmap contexts are made with and what images
// made over bitmap pixels must find again.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "StandIn/CoreGraphics/CGHandles.h"

#include <cstddef>
#include <cstdint>

namespace Pellix
{
namespace Graphics
{

// For depth bitsPerPixel and the width w of size:
//   1, 8:  device grey, info 0, rows of the width rounded up to a multiple of 4 bytes, 8 bits per component;
//   16:    device RGB, info 0x1006 (16-bit little-endian, top bit skipped), (w + (w & 1))·2 bytes, 5 bits;
//   24, 32: device RGB, info 0x2002 (32-bit little-endian, premultiplied alpha first), 4w bytes,
//          bitsPerComponent unchanged (24 is stored exactly as 32: the platform has no 3-byte pixels);
//   other: device RGB, the rest unchanged; bitsPerComponent 0 marks the depth as unsupported.
// The caller presets bitmapInfo 0, colorSpace null, bytesPerRow 0 and bitsPerComponent 8, and releases
// the colour space it receives. A negative width counts as 0; the height is not used.
void GetBitmapImageFormat(int bitsPerPixel, const Core::C2DPoint& size, uint32_t& bitmapInfo, CGColorSpaceHandle& colorSpace,
                          size_t& bytesPerRow, size_t& bitsPerComponent);

} // namespace Graphics
} // namespace Pellix
