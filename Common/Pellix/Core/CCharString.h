// The framework string: a byte string (no encoding assumed) stored in a dynamic vector of char whose
// size counts the terminating NUL. An empty string reads as the shared empty text and never allocates.
#pragma once

#include "Pellix/Core/TDynamicVector.h"

#include <cstdint>

namespace Pellix
{
namespace Core
{
class CCharString
{
public:
	typedef TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>> TStorage;

	// Empty, without buffer.
	CCharString();
	// Null gives an empty string without buffer; "" gives size 1.
	CCharString(const char* text);
	CCharString(const CCharString& other);
	~CCharString();

	CCharString& operator=(const CCharString& other);
	CCharString& operator=(const char* text);

	// The text; the shared empty text when empty; never null.
	const char* GetString() const;
	operator const char*() const { return GetString(); }
	int32_t GetLength() const;
	// Null when index < 0 or index > length; index = length gives the terminator.
	const char* GetPointerAt(int32_t index) const;

	bool operator==(const CCharString& other) const;
	bool operator!=(const CCharString& other) const;
	// A null text compares as "".
	bool operator==(const char* text) const;
	bool operator!=(const char* text) const;
	bool operator<(const CCharString& other) const;

	void Assign(const char* text, bool allowShrink = true);
	void Assign(const CCharString& other, bool allowShrink = true);
	void Append(const char* text, bool allowShrink = true);
	void Append(const CCharString& other, bool allowShrink = true);
	// Appends count bytes, which need not end with a NUL.
	void Append(const char* chars, int32_t count, bool allowShrink = true);
	// Inserts before the character at index; index = length appends; out of range does nothing.
	void Insert(const char* text, int32_t index);
	// Replaces every non-overlapping occurrence; returns how many.
	int32_t Replace(const char* pattern, const char* replacement);
	void Truncate(int32_t index, bool allowShrink = true);
	void Clear(bool allowShrink = true);
	// Makes room for n characters without changing the text.
	void Reserve(int32_t n, bool allowShrink = false);
	// printf-style formatting in the "C" locale; the buffer grows as needed. Arguments must not point
	// into this string.
	void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
	void MakeLower();

	// First occurrence of the pattern at or after start; -1 when none or start >= length.
	int32_t Find(const char* pattern, int32_t start = 0) const;
	// First index from start up to and including the terminator holding c; -1 when none.
	int32_t FindChar(char c, int32_t start = 0) const;
	// Last index from start down to 0 holding c; start < 0 or > length means length.
	int32_t ReverseFindChar(char c, int32_t start = -1) const;
	int32_t CountOccurrences(const char* pattern) const;
	// Decimal parse in the "C" locale; the value is written in every case. True when a character was used.
	bool ToDouble(double& value) const;

	// A new array (array delete) holding the text and its NUL.
	char* Duplicate() const;
	// Hands the buffer over (array delete); null when there is none. The string is left without buffer.
	char* Detach();
	// Takes ownership of a NUL-terminated array created with array new.
	void Attach(char* buffer);

	// The first min(n, source length) characters of the source.
	void AssignLeft(const CCharString& source, int32_t n, bool allowShrink = true);
	// The source's characters first to min(last, source length - 1), both inclusive.
	void AssignMid(const CCharString& source, int32_t first, int32_t last, bool allowShrink = true);
	void GetSubString(int32_t first, int32_t last, CCharString& out) const;

	const TStorage& GetStorage() const { return m_Storage; }

private:
	// True when the text lies in this string's own buffer, which a resize may release.
	bool IsInside(const char* text) const;

	TStorage m_Storage;
};

// Without these a C string on the left would be compared with the string's pointer.
inline bool operator==(const char* text, const CCharString& string)
{
	return string == text;
}
inline bool operator!=(const char* text, const CCharString& string)
{
	return string != text;
}
} // namespace Core
} // namespace Pellix
