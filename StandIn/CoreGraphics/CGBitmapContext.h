// Bitmap contexts: drawing contexts over pixel memory that the caller allocates and keeps.
#pragma once

#include "StandIn/CoreGraphics/CGContext.h"

#include <cstddef>
#include <cstdint>

// The pixel layouts the stand-in draws into (bitmap info values).
// Grey: 8 bits per component and pixel, info 0, a one-component colour space.
constexpr uint32_t kCGBitmapInfoGrey8 = 0x0000u;
// 16-bit little-endian words, bit 15 unused, then 5 bits each of red, green and blue.
constexpr uint32_t kCGBitmapInfoXRGB1555Little = 0x1006u;
// 32-bit little-endian words 0xAARRGGBB, colour premultiplied by alpha (bytes B, G, R, A in memory).
constexpr uint32_t kCGBitmapInfoARGB32PremultipliedLittle = 0x2002u;

// The largest side the drawing library accepts.
constexpr size_t kCGBitmapMaxSide = 32767;

// A context over `data` (not owned: it must outlive the context). Null for null data or space, a
// side of 0 or above kCGBitmapMaxSide, rows too short for the width or not a multiple of 4 bytes, or a
// layout other than the three above (grey needs a one-component space, the others an RGB space).
CGContextHandle CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                      size_t bytesPerRow, CGColorSpaceHandle space, uint32_t bitmapInfo);

// Pixel memory and layout; null or 0 for null and for contexts without pixel memory.
void* CGBitmapContextGetData(CGContextHandle context);
size_t CGBitmapContextGetWidth(CGContextHandle context);
size_t CGBitmapContextGetHeight(CGContextHandle context);
size_t CGBitmapContextGetBitsPerPixel(CGContextHandle context);
size_t CGBitmapContextGetBitsPerComponent(CGContextHandle context);
size_t CGBitmapContextGetBytesPerRow(CGContextHandle context);
uint32_t CGBitmapContextGetBitmapInfo(CGContextHandle context);
