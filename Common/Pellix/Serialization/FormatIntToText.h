// Decimal text of an int, independent of the thread's locale: numbered item names and counts
// in stored documents must read the same on every machine.
#pragma once

#include "Pellix/Core/CCharString.h"

namespace Pellix
{
namespace Serialization
{

// Replaces text with the signed decimal form of value ("-" for negatives, no grouping, no padding);
// allowShrink is passed on to the string's assignment.
void FormatIntToText(const int& value, Pellix::Core::CCharString& text, bool allowShrink);

// The name of a numbered item of a stored list: the prefix followed by the decimal index ("item10").
void FormatItemName(const char* prefix, int index, Pellix::Core::CCharString& name);

} // namespace Serialization
} // namespace Pellix
