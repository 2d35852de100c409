// Strings are the property-list stand-in's strings; +alloc hands out a placeholder whose initialisers
// make the string.
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/Foundation/NSTypes.h"

namespace StandIn
{
namespace Foundation
{

namespace
{
// Made once, never released.
id s_Placeholder = nullptr;

id AllocString(id, SEL)
{
	return s_Placeholder;
}

// A new string (count 1) of the UTF-8 text; nil for null or invalid UTF-8.
id InitWithUTF8String(id, SEL, const char* text)
{
	return CFStringCreateWithCString(text);
}

id InitEmpty(id, SEL)
{
	return CFStringCreateWithCString("");
}

id StringWithUTF8String(id, SEL, const char* text)
{
	return Autorelease(CFStringCreateWithCString(text));
}

const char* UTF8String(id self, SEL)
{
	return CFStringGetUTF8(CFAsString(self));
}

// In UTF-16 code units: characters beyond the basic plane count twice.
NSUInteger Length(id self, SEL)
{
	NSUInteger units = 0;
	for (const char* byte = CFStringGetUTF8(CFAsString(self)); *byte != '\0'; ++byte)
	{
		const unsigned char value = static_cast<unsigned char>(*byte);
		if ((value & 0xC0) != 0x80)
			units += value >= 0xF0 ? 2 : 1;
	}
	return units;
}

BOOL IsEqualToString(id self, SEL, id other)
{
	return CFAsString(other) != nullptr && CFEqual(self, other) ? YES : NO;
}
} // namespace

void InstallNSString(Class rootClass)
{
	const Class string = MakeSystemClass("NSString", rootClass);
	ObjC::SetBridgedClass(static_cast<uint32_t>(CoreFoundation::ECFKind::String), string);
	AddSystemMethod(object_getClass(string), "alloc", reinterpret_cast<IMP>(&AllocString), "@@:");
	AddSystemMethod(object_getClass(string),
	                "stringWithUTF8String:", reinterpret_cast<IMP>(&StringWithUTF8String), "@@:r*");
	AddSystemMethod(string, "UTF8String", reinterpret_cast<IMP>(&UTF8String), "r*@:");
	AddSystemMethod(string, "length", reinterpret_cast<IMP>(&Length), "Q@:");
	AddSystemMethod(string, "isEqualToString:", reinterpret_cast<IMP>(&IsEqualToString), "c@:@");

	const Class placeholder = MakeSystemClass("NSPlaceholderString", string);
	AddSystemMethod(placeholder, "initWithUTF8String:", reinterpret_cast<IMP>(&InitWithUTF8String), "@@:r*");
	AddSystemMethod(placeholder, "init", reinterpret_cast<IMP>(&InitEmpty), "@@:");
	s_Placeholder = class_createInstance(placeholder, 0);
}

} // namespace Foundation
} // namespace StandIn
