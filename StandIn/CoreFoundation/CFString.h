// Immutable UTF-8 text values: names handed to hosts, dictionary keys and paths.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <cstddef>
#include <string>

namespace StandIn
{
namespace CoreFoundation
{

class CCFString : public CCFObject
{
public:
	// The text must be valid UTF-8; the Create functions check it before constructing.
	explicit CCFString(std::string text);

	const std::string& GetText() const { return m_Text; }
	bool Equals(const CCFObject& other) const override;

protected:
	CCFString(std::string text, bool immortal);

private:
	std::string m_Text;
};

// A string with static storage whose retain and release do nothing, for constant texts handed out
// without ownership ("MIDI Out"). Pass Get() where a handle is expected.
class CCFConstantString : public CCFString
{
public:
	explicit CCFConstantString(const char* text) : CCFString(text != nullptr ? text : "", true) {}
	CCFString* Get() { return this; }
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUTF8(const char* bytes, size_t length);

} // namespace CoreFoundation
} // namespace StandIn

using CFStringHandle = StandIn::CoreFoundation::CCFString*;

// A new string (count 1) from NUL-terminated UTF-8; null for a null pointer or invalid UTF-8.
CFStringHandle CFStringCreateWithCString(const char* text);
// The same from exactly `length` bytes (which may hold no NUL); null for a negative length,
// null bytes with a non-zero length, invalid UTF-8 or an embedded NUL.
CFStringHandle CFStringCreateWithBytes(const char* bytes, long length);
// Copies the text as NUL-terminated UTF-8 into a buffer of `size` bytes. When it does not fit, the
// buffer receives as many whole characters as fit and the result is false, so a fixed name field is
// always cut at a character boundary and terminated. False with nothing written for a null string,
// a null buffer or a size below 1.
bool CFStringGetCString(CFStringHandle text, char* buffer, long size);
// Length of the UTF-8 text in bytes, without terminator; 0 for null.
long CFStringGetLength(CFStringHandle text);
// The string's own NUL-terminated UTF-8 text, valid while the string lives; "" for null.
const char* CFStringGetUTF8(CFStringHandle text);
// The value as a string when it is one, otherwise null (no reference is added).
CFStringHandle CFAsString(CFTypeHandle value);
