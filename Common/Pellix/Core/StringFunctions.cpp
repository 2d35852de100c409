#include "Pellix/Core/StringFunctions.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace Pellix
{
namespace Core
{
namespace
{
inline bool IsEndOf(const char* p, char terminator)
{
	return *p == '\0' || *p == terminator;
}

inline char FoldAscii(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

locale_t GetCLocale()
{
	// Created once and kept for the life of the process; no setlocale anywhere.
	static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
	return s_Locale;
}

bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator)
{
	if (!text)
		text = "";
	if (!pattern)
		pattern = "";
	// One forward scan; on a mismatch the last '*' takes one more text character and the rest is retried.
	const char* starPattern = nullptr;
	const char* starText = nullptr;
	while (!IsEndOf(text, terminator))
	{
		if (!IsEndOf(pattern, terminator) && *pattern == '*')
		{
			starPattern = ++pattern;
			starText = text;
			continue;
		}
		if (!IsEndOf(pattern, terminator) &&
		    (caseSensitive ? *pattern == *text : FoldAscii(*pattern) == FoldAscii(*text)))
		{
			++pattern;
			++text;
			continue;
		}
		if (!starPattern)
			return false;
		pattern = starPattern;
		text = ++starText;
	}
	while (!IsEndOf(pattern, terminator) && *pattern == '*')
		++pattern;
	return IsEndOf(pattern, terminator);
}

bool HasWildcard(const char* text)
{
	return text && std::strchr(text, '*') != nullptr;
}

int32_t ParseDouble(const char* text, double& value)
{
	if (!text)
		return 0;
	char* end = nullptr;
	value = strtod_l(text, &end, GetCLocale());
	return static_cast<int32_t>(end - text);
}

int32_t ParseInt(const char* text, int32_t& value, int base)
{
	if (!text)
		return 0;
	char* end = nullptr;
	const long parsed = strtol_l(text, &end, base, GetCLocale());
	// strtol itself saturates at the long range; saturate at the int32 range the same way.
	value = parsed > INT32_MAX ? INT32_MAX : parsed < INT32_MIN ? INT32_MIN : static_cast<int32_t>(parsed);
	return end ? static_cast<int32_t>(end - text) : 0;
}

bool AreStringsEqual(const char* a, const char* b)
{
	if (a && b)
		return std::strcmp(a, b) == 0;
	return !a && !b;
}

int32_t GetStringLength(const char* text)
{
	return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

int32_t FindCharInString(const char* text, char c, int32_t start)
{
	if (!text)
		return -1;
	if (start < 0)
		start = 0;
	const int32_t length = GetStringLength(text);
	if (start > length)
		return -1;
	// The terminator is part of the search, so a NUL is found at the length.
	for (int32_t i = start; i <= length; ++i)
		if (text[i] == c)
			return i;
	return -1;
}

int32_t ReverseFindCharInString(const char* text, char c, int32_t start)
{
	if (!text)
		return -1;
	const int32_t length = GetStringLength(text);
	if (start <= 0 || start > length)
		start = length;
	for (int32_t i = start; i >= 0; --i)
		if (text[i] == c)
			return i;
	return -1;
}

int32_t FindFirstOfChars(const char* text, const char* chars, int32_t start)
{
	if (start < 0)
		start = 0;
	if (start >= GetStringLength(text))
		return -1;
	return static_cast<int32_t>(std::strcspn(text + start, chars ? chars : ""));
}
} // namespace Core
} // namespace Pellix
