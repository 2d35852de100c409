// Colour spaces of the drawing stand-in: device grey (one component) and device RGB (three).
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreGraphics/CGHandles.h"

#include <cstddef>

namespace StandIn
{
namespace CoreGraphics
{

class CCGColorSpace : public CoreFoundation::CCFObject
{
public:
	explicit CCGColorSpace(size_t components);

	size_t GetComponentCount() const { return m_Components; }

private:
	size_t m_Components;
};

} // namespace CoreGraphics
} // namespace StandIn

// Each call gives a new space with one reference, released with CFRelease or CGColorSpaceRelease.
CGColorSpaceHandle CGColorSpaceCreateDeviceGray();
CGColorSpaceHandle CGColorSpaceCreateDeviceRGB();
void CGColorSpaceRelease(CGColorSpaceHandle space);
// 0 for null.
size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceHandle space);
// The value as a colour space when it is one, otherwise null.
CGColorSpaceHandle CGAsColorSpace(CFTypeHandle value);
