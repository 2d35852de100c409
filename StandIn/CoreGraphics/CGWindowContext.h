// The drawing context behind a window: pixels that the context owns, painted like those of a 32-bit
// premultiplied bitmap context, yet not a bitmap context (CGBitmapContextGetData answers null), as a
// window's context is not one on the platform either. The windowing stand-in draws views into it and
// reads it back for snapshots.
#pragma once

#include "StandIn/CoreGraphics/CGContext.h"

#include <cstddef>
#include <cstdint>

// A context of width × height pixels, filled with the opaque colour 0xRRGGBB; null for a side below 1
// or above kCGWindowContextMaxSide.
CGContextHandle CGWindowContextCreate(int width, int height, uint32_t rgb);

// The largest side of a window context: a window asked to be larger shows its part within this size.
constexpr int kCGWindowContextMaxSide = 4096;

// The pixels of a window context: 32-bit little-endian words 0xAARRGGBB, premultiplied, rows top
// down; bytesPerRow receives the row length. Null for any other value.
const uint32_t* CGWindowContextGetPixels(CGContextHandle context, size_t* bytesPerRow);
