// Strings are the property-list stand-in's strings; +alloc hands out a placeholder whose initialisers
// make the string.
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/Foundation/NSTypes.h"

#include <cstdint>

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

// The UTF-16 code unit at the index (a character beyond the basic plane is two: its surrogates); 0
// beyond the end.
unsigned short CharacterAtIndex(id self, SEL, NSUInteger index)
{
	NSUInteger unit = 0;
	const unsigned char* byte = reinterpret_cast<const unsigned char*>(CFStringGetUTF8(CFAsString(self)));
	while (*byte != '\0')
	{
		// The text is valid UTF-8: a lead byte gives the sequence's length.
		const int length = *byte >= 0xF0 ? 4 : *byte >= 0xE0 ? 3 : *byte >= 0xC0 ? 2 : 1;
		uint32_t code = length == 1 ? *byte : *byte & (0x7F >> length);
		for (int i = 1; i < length; ++i)
			code = (code << 6) | (byte[i] & 0x3F);
		byte += length;
		if (code >= 0x10000)
		{
			const uint32_t offset = code - 0x10000;
			if (unit == index)
				return static_cast<unsigned short>(0xD800 + (offset >> 10));
			if (unit + 1 == index)
				return static_cast<unsigned short>(0xDC00 + (offset & 0x3FF));
			unit += 2;
			continue;
		}
		if (unit == index)
			return static_cast<unsigned short>(code);
		++unit;
	}
	return 0;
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
	AddSystemMethod(string, "characterAtIndex:", reinterpret_cast<IMP>(&CharacterAtIndex), "S@:Q");
	AddSystemMethod(string, "isEqualToString:", reinterpret_cast<IMP>(&IsEqualToString), "c@:@");

	const Class placeholder = MakeSystemClass("NSPlaceholderString", string);
	AddSystemMethod(placeholder, "initWithUTF8String:", reinterpret_cast<IMP>(&InitWithUTF8String), "@@:r*");
	AddSystemMethod(placeholder, "init", reinterpret_cast<IMP>(&InitEmpty), "@@:");
	s_Placeholder = class_createInstance(placeholder, 0);
}

} // namespace Foundation
} // namespace StandIn
