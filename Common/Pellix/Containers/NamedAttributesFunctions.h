// Readers of attribute maps (typed values, colours, file paths) and the substitution of delimited
// names (the skin parser's $variable$ references) by the values of another map.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Core/CCharString.h"

#include <cstdint>

namespace Pellix
{
namespace Containers
{

// Sets every pair of the source into the target.
void CopyNamedAttributes(INamedAttributes& target, const IConstNamedAttributes& source);

// The leading decimal integer of the attribute ("12px" reads 12, " 42" reads 42, "12.7" reads 12),
// clamped to the int range; the default when absent or when no digit could be read.
int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue);
// The leading decimal number of the attribute, read in the "C" locale and narrowed to float; the
// default when absent or when nothing could be read.
float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue);
// True when the attribute exists and equals the text byte for byte.
bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text);

// A colour packed as R + 256 G + 65536 B. When the attribute holds a '#', the text from its second
// character on is read as the hexadecimal number RRGGBB (so "#zz" reads black); when the attribute
// is absent or holds no '#', the default colour is packed.
uint32_t GetColorAttribute(const IConstNamedAttributes& attributes, const char* name,
                           unsigned char defaultRed, unsigned char defaultGreen, unsigned char defaultBlue);
inline uint32_t PackColor(unsigned char red, unsigned char green, unsigned char blue)
{
	return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

// The attribute as a file path under the folder (joined with one '/', then normalised), as a new
// array that the caller releases with delete[]; null when the attribute is absent.
char* GetPathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* folder);

// Each delimiter opens a candidate name that runs to the next one; a candidate known to the resolver
// is replaced, delimiters included, by its value, and the delimiter that closed it may open the next
// candidate. Unknown names, empty names and unpaired delimiters stay; inserted values are not scanned
// again. Returns true when the text was changed (it is rewritten only then).
bool SubstituteDelimitedNames(const IConstNamedAttributes& resolver, Core::CCharString& text, char delimiter);
// Substitutes in every value of the target (never in the names); true when a value changed.
bool SubstituteInAttributeValues(const IConstNamedAttributes& resolver, INamedAttributes& target,
                                 char delimiter);
// The same with a bound: a value whose result would be longer than maxLength characters keeps its
// text and sets tooLong, so chains of variables cannot grow a value without limit.
bool SubstituteDelimitedNames(const IConstNamedAttributes& resolver, Core::CCharString& text, char delimiter,
                              int32_t maxLength, bool& tooLong);
bool SubstituteInAttributeValues(const IConstNamedAttributes& resolver, INamedAttributes& target,
                                 char delimiter, int32_t maxLength, bool& tooLong);

} // namespace Containers
} // namespace Pellix
