#include "StandIn/CoreGraphics/CGColor.h"

namespace StandIn
{
namespace CoreGraphics
{

namespace
{

double Unit(double value)
{
	// Written as !(value > 0.0) so that NaN also maps to 0. For example, -0.2 and NaN give 0, and
	// 1.5 gives 1.
	if (!(value > 0.0))
		return 0.0;
	return value < 1.0 ? value : 1.0;
}

} // namespace

CCGColor::CCGColor(double red, double green, double blue, double alpha)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(kCGColorKind)),
      m_Components{Unit(red), Unit(green), Unit(blue), Unit(alpha)}
{
}

} // namespace CoreGraphics
} // namespace StandIn

CGColorHandle CGColorCreateGenericRGB(double red, double green, double blue, double alpha)
{
	return new StandIn::CoreGraphics::CCGColor(red, green, blue, alpha);
}

void CGColorRelease(CGColorHandle color)
{
	CFRelease(color);
}

CGColorHandle CGAsColor(CFTypeHandle value)
{
	if (CFGetKind(value) != StandIn::CoreGraphics::kCGColorKind)
		return nullptr;
	return static_cast<CGColorHandle>(value);
}
