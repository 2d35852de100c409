/*
 * Builds and reads immutable UTF-8 string values. Every creating call ends in
 * CFStringCreateWithBytes. It rejects embedded NUL bytes and malformed UTF-8 before it constructs
 * a CCFString with one reference. IsValidUTF8 does the UTF-8 check one character at a time through
 * CharacterLength. The readers hand out the stored std::string as a borrowed pointer, a byte
 * length, or a copy cut at a character boundary. A null handle gives an empty or false result
 * rather than failing.
 */
#include "StandIn/CoreFoundation/CFString.h"

#include <cstring>

namespace StandIn
{
namespace CoreFoundation
{

CCFString::CCFString(std::string text) : CCFObject(ECFKind::String), m_Text(std::move(text)) {}

CCFString::CCFString(std::string text, bool immortal)
    : CCFObject(ECFKind::String, immortal), m_Text(std::move(text))
{
}

bool CCFString::Equals(const CCFObject& other) const
{
	// The cast relies on the kind check before it. Comparison is byte for byte with no
	// normalisation, so texts composed differently are unequal.
	return other.GetKind() == ECFKind::String && static_cast<const CCFString&>(other).m_Text == m_Text;
}

namespace
{
// Bytes of the character starting at `bytes[i]`, or 0 when it is malformed.
size_t CharacterLength(const unsigned char* bytes, size_t i, size_t length)
{
	// The caller keeps i below length. A stray continuation byte (0x80 to 0xBF) and bytes from
	// 0xF8 up as lead fall through to the final else and are malformed.
	const unsigned char lead = bytes[i];
	size_t count = 0;
	uint32_t minimum = 0;
	uint32_t code = 0;
	if (lead < 0x80)
		return 1;
	if ((lead & 0xE0) == 0xC0)
	{
		count = 2;
		minimum = 0x80;
		code = lead & 0x1F;
	}
	else if ((lead & 0xF0) == 0xE0)
	{
		count = 3;
		minimum = 0x800;
		code = lead & 0x0F;
	}
	else if ((lead & 0xF8) == 0xF0)
	{
		count = 4;
		minimum = 0x10000;
		code = lead & 0x07;
	}
	else
		return 0;
	// length - i cannot underflow because i < length. A lead byte promising more bytes than remain
	// is malformed.
	if (length - i < count)
		return 0;
	for (size_t k = 1; k < count; ++k)
	{
		if ((bytes[i + k] & 0xC0) != 0x80)
			return 0;
		code = (code << 6) | (bytes[i + k] & 0x3F);
	}
	// Overlong forms fail the per-length minimum: C0 80 decodes to 0, below 0x80, and is refused.
	// ED A0 80 decodes to 0xD800, a surrogate, and is refused too.
	if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
		return 0;
	return count;
}
} // namespace

bool IsValidUTF8(const char* bytes, size_t length)
{
	const auto* data = reinterpret_cast<const unsigned char*>(bytes);
	for (size_t i = 0; i < length;)
	{
		const size_t count = CharacterLength(data, i, length);
		if (count == 0)
			return false;
		i += count;
	}
	return true;
}

} // namespace CoreFoundation
} // namespace StandIn

using StandIn::CoreFoundation::CCFString;
using StandIn::CoreFoundation::ECFKind;

CFStringHandle CFStringCreateWithCString(const char* text)
{
	if (text == nullptr)
		return nullptr;
	return CFStringCreateWithBytes(text, static_cast<long>(std::strlen(text)));
}

CFStringHandle CFStringCreateWithBytes(const char* bytes, long length)
{
	// A null pointer is accepted only with length 0, which yields an empty string.
	if (length < 0 || (bytes == nullptr && length != 0))
		return nullptr;
	const size_t size = static_cast<size_t>(length);
	// An embedded NUL is refused, so the NUL-terminated text from CFStringGetUTF8 covers all of a
	// string made here.
	if (size != 0 &&
	    (std::memchr(bytes, 0, size) != nullptr || !StandIn::CoreFoundation::IsValidUTF8(bytes, size)))
		return nullptr;
	return new CCFString(size != 0 ? std::string(bytes, size) : std::string());
}

bool CFStringGetCString(CFStringHandle text, char* buffer, long size)
{
	if (text == nullptr || buffer == nullptr || size < 1)
		return false;
	const std::string& value = text->GetText();
	// One byte of the buffer is kept for the terminator; size is at least 1, so room cannot
	// underflow.
	const size_t room = static_cast<size_t>(size) - 1;
	if (value.size() <= room)
	{
		std::memcpy(buffer, value.c_str(), value.size() + 1);
		return true;
	}
	// Back off over continuation bytes so the cut never splits a character.
	size_t cut = room;
	// Example: the text "é" (bytes C3 A9) with size 2 gives room 1. Byte 1 is a continuation byte,
	// so cut backs off to 0 and the buffer gets the empty string.
	while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
		--cut;
	std::memcpy(buffer, value.data(), cut);
	buffer[cut] = '\0';
	return false;
}

long CFStringGetLength(CFStringHandle text)
{
	return text != nullptr ? static_cast<long>(text->GetText().size()) : 0;
}

const char* CFStringGetUTF8(CFStringHandle text)
{
	// The literal has static storage, so the pointer for a null handle also stays valid.
	return text != nullptr ? text->GetText().c_str() : "";
}

CFStringHandle CFAsString(CFTypeHandle value)
{
	return value != nullptr && value->GetKind() == ECFKind::String ? static_cast<CFStringHandle>(value)
	                                                               : nullptr;
}
