// Helpers on plain C strings: wildcard match, "C"-locale number parsing, null-safe comparison and searches.
#pragma once

#include <cstdint>
#include <locale.h>

namespace Pellix
{
namespace Core
{
// '*' matches any run of characters; text and pattern end at their NUL or at the terminator.
// Without caseSensitive only 'A' to 'Z' fold to small letters.
bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator);
// True when the text is non-null and holds a '*'.
bool HasWildcard(const char* text);
// Returns the number of characters consumed (0: nothing parsed); null leaves the value alone.
int32_t ParseDouble(const char* text, double& value);
// As ParseDouble with the given base; results beyond the int32 range are clamped to it.
int32_t ParseInt(const char* text, int32_t& value, int base);
// strcmp of two non-null texts is 0, or both are null.
bool AreStringsEqual(const char* a, const char* b);
// strlen, 0 for null.
int32_t GetStringLength(const char* text);
// First index from start up to and including the terminator holding c; -1 when none or start > length.
int32_t FindCharInString(const char* text, char c, int32_t start);
// Last index from start down to 0 holding c; start <= 0 or > length means length.
int32_t ReverseFindCharInString(const char* text, char c, int32_t start);
// Number of characters from start before the first one in the set; -1 when start >= length.
int32_t FindFirstOfChars(const char* text, const char* chars, int32_t start);

// The process-wide "C" locale for number conversions that must not follow the process locale
// (strtod_l, or uselocale around a printf call, restored at once).
locale_t GetCLocale();
} // namespace Core
} // namespace Pellix
