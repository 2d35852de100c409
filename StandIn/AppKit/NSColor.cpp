// Colours in calibrated or device RGB, and the named colours of text, which convert to calibrated RGB
// (text black on a white background). Components are limited to 0..1.
#include "StandIn/AppKit/AppKitState.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"

#include <cmath>

namespace StandIn
{
namespace AppKit
{

namespace
{
enum class ESpace
{
	Calibrated,
	Device,
	Named
};

// Each colour owns one record, made by NewColor and freed in Dealloc. Components are red, green,
// blue and alpha at indices 0 to 3, and each is already limited to 0..1.
struct CColorState
{
	ESpace m_Space;
	double m_Components[4];
};

size_t s_StateOffset = 0;
// The two named colours are made once at install and never released, and the class methods answer
// these same objects every time.
id s_TextColor = nullptr;
id s_TextBackgroundColor = nullptr;

double Unit(double value)
{
	// Written so that NaN also fails the test and becomes 0. Example: -0.2 gives 0, 0.4 stays 0.4,
	// and 1.5 gives 1.
	if (!(value > 0.0))
		return 0.0;
	return value < 1.0 ? value : 1.0;
}

CColorState& State(id color)
{
	// There is no kind check, so the caller must pass a colour whose record exists.
	return *static_cast<CColorState*>(ReadPointer(color, s_StateOffset));
}

id NewColor(ESpace space, double red, double green, double blue, double alpha)
{
	id color = class_createInstance(Classes().m_Color, 0);
	WritePointer(color, s_StateOffset, new CColorState{space, {Unit(red), Unit(green), Unit(blue), Unit(alpha)}});
	return color;
}

id CalibratedColor(id, SEL cmd, double red, double green, double blue, double alpha)
{
	CheckGUIThread(cmd);
	return Foundation::Autorelease(NewColor(ESpace::Calibrated, red, green, blue, alpha));
}

id DeviceColor(id, SEL cmd, double red, double green, double blue, double alpha)
{
	CheckGUIThread(cmd);
	return Foundation::Autorelease(NewColor(ESpace::Device, red, green, blue, alpha));
}

id TextColor(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return s_TextColor;
}

id TextBackgroundColor(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return s_TextBackgroundColor;
}

void Dealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// The record is freed and its slot cleared before the object itself is disposed, without any
	// superclass dealloc.
	delete static_cast<CColorState*>(ReadPointer(self, s_StateOffset));
	WritePointer(self, s_StateOffset, nullptr);
	object_dispose(self);
}

id SpaceName(ESpace space)
{
	return space == ESpace::Calibrated ? NSCalibratedRGBColorSpace
	       : space == ESpace::Device   ? NSDeviceRGBColorSpace
	                                   : NSNamedColorSpace;
}

id ColorSpaceName(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return SpaceName(State(self).m_Space);
}

// Named colours convert to either RGB space; nothing converts into the named space or to an unknown one.
id ColorUsingColorSpaceName(id self, SEL cmd, id name)
{
	CheckGUIThread(cmd);
	const CColorState& state = State(self);
	// Asking for the colour's own space answers the colour itself, with no new object; a named
	// colour asked for the named space lands here.
	if (CFEqual(name, SpaceName(state.m_Space)))
		return self;
	ESpace target;
	if (CFEqual(name, NSCalibratedRGBColorSpace))
		target = ESpace::Calibrated;
	else if (CFEqual(name, NSDeviceRGBColorSpace))
		target = ESpace::Device;
	else
		return nullptr;
	const double* c = state.m_Components;
	// The components carry over unchanged: for example, the text colour in device RGB is 0,0,0,1.
	return Foundation::Autorelease(NewColor(target, c[0], c[1], c[2], c[3]));
}

double Component(id self, SEL cmd, int index)
{
	CheckGUIThread(cmd);
	return State(self).m_Components[index];
}

double Red(id self, SEL cmd)
{
	return Component(self, cmd, 0);
}

double Green(id self, SEL cmd)
{
	return Component(self, cmd, 1);
}

double Blue(id self, SEL cmd)
{
	return Component(self, cmd, 2);
}

double Alpha(id self, SEL cmd)
{
	return Component(self, cmd, 3);
}
} // namespace

bool ColorComponents(id color, double (&rgba)[4])
{
	if (!IsKindOf(color, Classes().m_Color))
		return false;
	// A non-colour, nil included, leaves rgba as it was and returns false.
	for (int i = 0; i < 4; ++i)
		rgba[i] = State(color).m_Components[i];
	return true;
}

void InstallColor(Class color)
{
	s_StateOffset = GetStateOffset(color, "_colorState");
	// Opaque black text on opaque white, both tagged named so that colorSpaceName answers
	// NSNamedColorSpace.
	s_TextColor = NewColor(ESpace::Named, 0.0, 0.0, 0.0, 1.0);
	s_TextBackgroundColor = NewColor(ESpace::Named, 1.0, 1.0, 1.0, 1.0);
	AddClassMethod(color, "colorWithCalibratedRed:green:blue:alpha:", reinterpret_cast<IMP>(&CalibratedColor),
	               "@@:dddd");
	AddClassMethod(color, "colorWithDeviceRed:green:blue:alpha:", reinterpret_cast<IMP>(&DeviceColor), "@@:dddd");
	AddClassMethod(color, "textColor", reinterpret_cast<IMP>(&TextColor), "@@:");
	AddClassMethod(color, "textBackgroundColor", reinterpret_cast<IMP>(&TextBackgroundColor), "@@:");
	AddMethod(color, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddMethod(color, "colorSpaceName", reinterpret_cast<IMP>(&ColorSpaceName), "@@:");
	AddMethod(color, "colorUsingColorSpaceName:", reinterpret_cast<IMP>(&ColorUsingColorSpaceName), "@@:@");
	AddMethod(color, "redComponent", reinterpret_cast<IMP>(&Red), "d@:");
	AddMethod(color, "greenComponent", reinterpret_cast<IMP>(&Green), "d@:");
	AddMethod(color, "blueComponent", reinterpret_cast<IMP>(&Blue), "d@:");
	AddMethod(color, "alphaComponent", reinterpret_cast<IMP>(&Alpha), "d@:");
}

} // namespace AppKit
} // namespace StandIn
