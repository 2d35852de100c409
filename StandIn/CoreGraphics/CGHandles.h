// Handles of the 2-D drawing stand-in, declared apart so that interfaces can name them without pulling
// in the drawing library. Every handle is a counted property-list object: CFRetain/CFRelease apply.
#pragma once

#include <cstdint>

namespace StandIn
{
namespace CoreGraphics
{
class CCGContext;
class CCGColorSpace;

// Object kinds of the drawing stand-in (property-list kinds start at FirstExtension = 100). Images,
// data providers and layers take the numbers after Context, up to 119.
enum class ECGKind : uint32_t
{
	ColorSpace = 100,
	Context = 101
};
} // namespace CoreGraphics
} // namespace StandIn

using CGContextHandle = StandIn::CoreGraphics::CCGContext*;
using CGColorSpaceHandle = StandIn::CoreGraphics::CCGColorSpace*;
