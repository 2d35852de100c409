// Colour values of the drawing stand-in: four components, red, green, blue and alpha, each 0 to 1.
// Text takes its colour as such a value.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

namespace StandIn
{
namespace CoreGraphics
{

// The kind of colour values, among the drawing stand-in's kinds.
constexpr uint32_t kCGColorKind = 113;

class CCGColor : public CoreFoundation::CCFObject
{
public:
	CCGColor(double red, double green, double blue, double alpha);

	const double (&GetComponents() const)[4] { return m_Components; }

private:
	double m_Components[4];
};

} // namespace CoreGraphics
} // namespace StandIn

using CGColorHandle = StandIn::CoreGraphics::CCGColor*;

// A new colour (count 1); components are limited to 0..1 and a component that is not a number counts
// as 0.
CGColorHandle CGColorCreateGenericRGB(double red, double green, double blue, double alpha);
void CGColorRelease(CGColorHandle color);
// The value as a colour when it is one, otherwise null.
CGColorHandle CGAsColor(CFTypeHandle value);
