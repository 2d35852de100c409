/*
 * Colour spaces that carry only a component count: 1 for device grey and 3 for device RGB.
 * CGBitmapContextCreate matches that count against the requested pixel format.
 */
#include "StandIn/CoreGraphics/CGColorSpace.h"

namespace StandIn
{
namespace CoreGraphics
{

CCGColorSpace::CCGColorSpace(size_t components)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(ECGKind::ColorSpace)), m_Components(components)
{
}

} // namespace CoreGraphics
} // namespace StandIn

using StandIn::CoreGraphics::CCGColorSpace;

CGColorSpaceHandle CGColorSpaceCreateDeviceGray()
{
	return new CCGColorSpace(1);
}

CGColorSpaceHandle CGColorSpaceCreateDeviceRGB()
{
	return new CCGColorSpace(3);
}

void CGColorSpaceRelease(CGColorSpaceHandle space)
{
	CFRelease(space);
}

size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceHandle space)
{
	return space != nullptr ? space->GetComponentCount() : 0;
}

CGColorSpaceHandle CGAsColorSpace(CFTypeHandle value)
{
	// CFGetKind answers 0 for null, so a null handle also yields null here.
	if (CFGetKind(value) != static_cast<uint32_t>(StandIn::CoreGraphics::ECGKind::ColorSpace))
		return nullptr;
	return static_cast<CGColorSpaceHandle>(value);
}
