/*
 * Implements CCharString on a dynamic char vector that holds the text and its NUL, so the size is
 * length + 1, and a size of 0 or 1 both mean the empty text, which reads as a shared constant.
 * Each write that takes text first checks with IsInside whether it points into the string's own
 * buffer and, if so, works from a copy, since a resize may free that buffer. Lengths pass through
 * CheckedLength, which throws std::bad_alloc rather than let an int32 size overflow. Formatting
 * and parsing use the "C" locale.
 */
#include "Pellix/Core/CCharString.h"

#include "Pellix/Core/StringFunctions.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Pellix
{
namespace Core
{
namespace
{
// The text of every empty string. Const, so it lives in read-only memory: a stray write faults at once.
const char kEmptyText[1] = {'\0'};

// The largest accepted length is INT32_MAX - 1, whose size with the NUL is INT32_MAX.
int32_t CheckedLength(int64_t length)
{
	// Sizes are int32 and count the NUL; anything larger cannot be stored.
	if (length < 0 || length >= INT32_MAX)
		throw std::bad_alloc();
	return static_cast<int32_t>(length);
}
} // namespace

CCharString::CCharString() {}

// Null leaves the string with no storage; "" gives one byte holding the NUL, which is still empty.
CCharString::CCharString(const char* text)
{
	if (text)
	{
		const int32_t length = CheckedLength(static_cast<int64_t>(std::strlen(text)));
		m_Storage.TStorage::TNCDynamicVector::SetSize(length + 1, true);
		std::memcpy(m_Storage.GetData(), text, static_cast<size_t>(length) + 1);
	}
}

CCharString::CCharString(const CCharString& other) : CCharString(other.GetString()) {}

CCharString::~CCharString() {}

CCharString& CCharString::operator=(const CCharString& other)
{
	Assign(other, true);
	return *this;
}

CCharString& CCharString::operator=(const char* text)
{
	Assign(text, true);
	return *this;
}

const char* CCharString::GetString() const
{
	// GetString never returns null: storage of 0 or 1 bytes answers the shared empty text.
	return m_Storage.GetSize() > 1 ? m_Storage.GetData() : kEmptyText;
}

int32_t CCharString::GetLength() const
{
	const int32_t size = m_Storage.GetSize();
	return size > 1 ? size - 1 : 0;
}

const char* CCharString::GetPointerAt(int32_t index) const
{
	// An index equal to the length is allowed and points at the NUL; anything outside gives null.
	if (index < 0 || index > GetLength())
		return nullptr;
	return GetString() + index;
}

bool CCharString::operator==(const CCharString& other) const
{
	return std::strcmp(GetString(), other.GetString()) == 0;
}

bool CCharString::operator!=(const CCharString& other) const
{
	return !(*this == other);
}

bool CCharString::operator==(const char* text) const
{
	// Null compares equal to the empty string.
	return std::strcmp(GetString(), text ? text : kEmptyText) == 0;
}

bool CCharString::operator!=(const char* text) const
{
	return !(*this == text);
}

bool CCharString::operator<(const CCharString& other) const
{
	return std::strcmp(GetString(), other.GetString()) < 0;
}

bool CCharString::IsInside(const char* text) const
{
	const char* data = m_Storage.GetData();
	// Checked against the capacity, not the size: a pointer into the spare bytes past the NUL
	// still counts as inside.
	return text && data && text >= data && text < data + m_Storage.GetCapacity();
}

void CCharString::Assign(const char* text, bool allowShrink)
{
	// Null empties the string and always shrinks, whatever allowShrink says.
	if (!text)
	{
		m_Storage.SetSize(0, true);
		return;
	}
	if (IsInside(text))
	{
		// The plain resize below may release the buffer the text lives in.
		const CCharString copy(text);
		Assign(copy.GetString(), allowShrink);
		return;
	}
	const int32_t length = CheckedLength(static_cast<int64_t>(std::strlen(text)));
	m_Storage.TStorage::TNCDynamicVector::SetSize(length + 1, allowShrink);
	std::memcpy(m_Storage.GetData(), text, static_cast<size_t>(length) + 1);
}

void CCharString::Assign(const CCharString& other, bool allowShrink)
{
	if (&other == this)
		return;
	const int32_t length = other.GetLength();
	m_Storage.TStorage::TNCDynamicVector::SetSize(length + 1, allowShrink);
	std::memcpy(m_Storage.GetData(), other.GetString(), static_cast<size_t>(length) + 1);
}

void CCharString::Append(const char* text, bool allowShrink)
{
	// Null and "" leave the string as it is, without allocating.
	if (!text || !*text)
		return;
	if (IsInside(text))
	{
		const CCharString copy(text);
		Append(copy.GetString(), allowShrink);
		return;
	}
	const int32_t length = GetLength();
	const int32_t added = CheckedLength(static_cast<int64_t>(std::strlen(text)));
	m_Storage.SetSize(CheckedLength(static_cast<int64_t>(length) + added) + 1, allowShrink);
	std::memcpy(m_Storage.GetData() + length, text, static_cast<size_t>(added) + 1);
}

void CCharString::Append(const CCharString& other, bool allowShrink)
{
	if (&other == this)
	{
		const CCharString copy(other);
		Append(copy, allowShrink);
		return;
	}
	// base is length + 1, or 1 when there is no storage. "ab" plus "cd": base 3, new size 5, and
	// "cd" with its NUL is copied from offset 2.
	const int32_t base = m_Storage.GetSize() > 1 ? m_Storage.GetSize() : 1;
	const int32_t added = other.GetLength();
	m_Storage.SetSize(CheckedLength(static_cast<int64_t>(base) + added), allowShrink);
	std::memcpy(m_Storage.GetData() + base - 1, other.GetString(), static_cast<size_t>(added) + 1);
}

void CCharString::Append(const char* chars, int32_t count, bool allowShrink)
{
	// Exactly count bytes are copied, without looking for a NUL in them; null or a negative count
	// appends nothing, but a terminator is still written.
	if (!chars || count < 0)
		count = 0;
	if (count > 0 && IsInside(chars))
	{
		CCharString copy;
		copy.Append(chars, count, true);
		Append(copy.GetString(), count, allowShrink);
		return;
	}
	const int32_t length = GetLength();
	m_Storage.SetSize(CheckedLength(static_cast<int64_t>(length) + count) + 1, allowShrink);
	char* data = m_Storage.GetData();
	if (count > 0)
		std::memcpy(data + length, chars, static_cast<size_t>(count));
	data[length + count] = '\0';
}

void CCharString::Insert(const char* text, int32_t index)
{
	const int32_t length = GetLength();
	// A null text or an index outside 0..length is ignored.
	if (!text || index < 0 || index > length)
		return;
	if (IsInside(text))
	{
		const CCharString copy(text);
		Insert(copy.GetString(), index);
		return;
	}
	// The tail is saved before the resize, which may move the buffer. "abef" with "cd" at 2: tail
	// "ef", size 7, "cd" written at 2, then "ef" and its NUL at 4, giving "abcdef".
	const CCharString tail(GetString() + index);
	const int32_t added = CheckedLength(static_cast<int64_t>(std::strlen(text)));
	m_Storage.SetSize(CheckedLength(static_cast<int64_t>(length) + added) + 1, false);
	char* data = m_Storage.GetData();
	std::memcpy(data + index, text, static_cast<size_t>(added));
	std::memcpy(data + index + added, tail.GetString(), static_cast<size_t>(tail.GetLength()) + 1);
}

int32_t CCharString::Replace(const char* pattern, const char* replacement)
{
	const int32_t length = GetLength();
	if (!pattern || !*pattern || length == 0)
		return 0;
	if (!replacement)
		replacement = kEmptyText;
	const char* text = GetString();
	// Matches do not overlap: "aaa" holds "aa" once, the same way the loop below steps past each
	// match.
	const int32_t count = CountOccurrences(pattern);
	if (count == 0)
		return 0;

	const size_t patternLength = std::strlen(pattern);
	const size_t replacementLength = std::strlen(replacement);
	// "aXbX" with "X" replaced by "YY": 4 + 2 × (2 − 1) = 6, giving "aYYbYY".
	const int32_t newLength =
	    CheckedLength(static_cast<int64_t>(length) +
	                  static_cast<int64_t>(count) *
	                      (static_cast<int64_t>(replacementLength) - static_cast<int64_t>(patternLength)));
	// When every character is removed the storage is emptied and shrunk.
	if (newLength == 0)
	{
		m_Storage.SetSize(0, true);
		return count;
	}

	// Built in a fresh buffer from the unchanged text (the replacement may even point into it).
	char* result = new char[static_cast<size_t>(newLength) + 1];
	char* out = result;
	const char* from = text;
	for (const char* match = std::strstr(from, pattern); match; match = std::strstr(from, pattern))
	{
		std::memcpy(out, from, static_cast<size_t>(match - from));
		out += match - from;
		std::memcpy(out, replacement, replacementLength);
		out += replacementLength;
		from = match + patternLength;
	}
	std::strcpy(out, from);
	// The new buffer replaces the old text, with a size of newLength + 1.
	m_Storage.AttachData(result, newLength + 1);
	return count;
}

void CCharString::Truncate(int32_t index, bool allowShrink)
{
	if (index < 0)
		index = 0;
	// Only a shorter length cuts: "hello" truncated at 2 becomes "he", and at 9 stays as it is.
	if (index >= GetLength())
		return;
	m_Storage.GetData()[index] = '\0';
	m_Storage.SetSize(index + 1, allowShrink);
}

void CCharString::Clear(bool allowShrink)
{
	m_Storage.SetSize(0, allowShrink);
}

void CCharString::Reserve(int32_t n, bool allowShrink)
{
	// Never below the text: a smaller capacity would cut it and leave it without its NUL.
	const int32_t length = GetLength();
	if (n < length)
		n = length;
	const int32_t previousSize = m_Storage.GetSize();
	// The storage grows to n + 1 to gain capacity, then its size goes back without shrinking, so
	// the text stays and the room remains. "abc" with Reserve(10): size 11, then 4 again.
	m_Storage.SetSize(CheckedLength(static_cast<int64_t>(n)) + 1, allowShrink);
	m_Storage.SetSize(previousSize > 1 ? previousSize : 1, false);
	// An empty string ends with a one-byte storage, so a NUL must be written for it to read as
	// empty.
	if (previousSize <= 1)
		m_Storage.GetData()[0] = '\0';
}

void CCharString::Format(const char* format, ...)
{
	if (!format)
		format = kEmptyText;
	// va_start runs on each pass because a va_list cannot be reused after vsnprintf. With no
	// capacity, the first pass only measures: "%d" with 123 needs 3, Reserve(3) makes room for 4
	// bytes, and the second pass writes "123".
	for (;;)
	{
		const int32_t capacity = m_Storage.GetCapacity();
		char* data = m_Storage.GetData();
		va_list args;
		va_start(args, format);
		// Numbers in the "C" locale on this thread only, restored at once.
		const locale_t previous = uselocale(GetCLocale());
		const int needed =
		    std::vsnprintf(capacity > 0 ? data : nullptr, static_cast<size_t>(capacity), format, args);
		uselocale(previous);
		va_end(args);
		if (needed < 0)
		{
			// An encoding error: no text to keep.
			if (capacity > 0)
				data[0] = '\0';
			m_Storage.SetSize(capacity > 0 ? 1 : 0, false);
			return;
		}
		// needed leaves out the NUL, so the text fits only when it is strictly less than the
		// capacity.
		if (needed < capacity)
			break;
		Reserve(needed, false);
	}
	// The size is taken from the written text, because the loop may leave it at the old, shorter
	// size.
	m_Storage.SetSize(static_cast<int32_t>(std::strlen(m_Storage.GetData())) + 1, false);
}

void CCharString::MakeLower()
{
	const int32_t length = GetLength();
	char* data = m_Storage.GetData();
	for (int32_t i = 0; i < length; ++i)
		data[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(data[i])));
}

int32_t CCharString::Find(const char* pattern, int32_t start) const
{
	if (start < 0)
		start = 0;
	// A start at or past the end gives -1, even for an empty pattern; before the end, an empty
	// pattern matches at start.
	if (!pattern || start >= GetLength())
		return -1;
	const char* text = GetString();
	const char* match = std::strstr(text + start, pattern);
	return match ? static_cast<int32_t>(match - text) : -1;
}

int32_t CCharString::FindChar(char c, int32_t start) const
{
	return FindCharInString(GetString(), c, start);
}

int32_t CCharString::ReverseFindChar(char c, int32_t start) const
{
	const int32_t length = GetLength();
	// An out-of-range start scans from the NUL, so searching for '\0' finds the length.
	if (start < 0 || start > length)
		start = length;
	const char* text = GetString();
	for (int32_t i = start; i >= 0; --i)
		if (text[i] == c)
			return i;
	return -1;
}

int32_t CCharString::CountOccurrences(const char* pattern) const
{
	if (!pattern || !*pattern)
		return 0;
	const size_t patternLength = std::strlen(pattern);
	int32_t count = 0;
	for (const char* match = std::strstr(GetString(), pattern); match;
	     match = std::strstr(match + patternLength, pattern))
		++count;
	return count;
}

bool CCharString::ToDouble(double& value) const
{
	const char* text = GetString();
	char* end = nullptr;
	value = strtod_l(text, &end, GetCLocale());
	// True when at least one character was read: "12abc" reads 12 and gives true, "abc" gives
	// false.
	return end != text;
}

char* CCharString::Duplicate() const
{
	const int32_t length = GetLength();
	// The caller releases the copy with delete[]; an empty string gives a one-byte array holding
	// the NUL.
	char* copy = new char[static_cast<size_t>(length) + 1];
	std::memcpy(copy, GetString(), static_cast<size_t>(length) + 1);
	return copy;
}

char* CCharString::Detach()
{
	return m_Storage.DetachData();
}

void CCharString::Attach(char* buffer)
{
	if (!buffer)
	{
		m_Storage.AttachData(nullptr, 0);
		return;
	}
	// The size is taken from strlen, so the buffer must end with a NUL.
	m_Storage.AttachData(buffer, CheckedLength(static_cast<int64_t>(std::strlen(buffer))) + 1);
}

void CCharString::AssignLeft(const CCharString& source, int32_t n, bool allowShrink)
{
	// n of 0 or less empties the string and always shrinks.
	if (n <= 0)
	{
		m_Storage.SetSize(0, true);
		return;
	}
	if (&source == this)
	{
		const CCharString copy(source);
		AssignLeft(copy, n, allowShrink);
		return;
	}
	// n is capped at the source length: "hello" with 3 gives "hel", with 10 gives all of it.
	const int32_t count = n < source.GetLength() ? n : source.GetLength();
	m_Storage.TStorage::TNCDynamicVector::SetSize(count + 1, allowShrink);
	char* data = m_Storage.GetData();
	std::memcpy(data, source.GetString(), static_cast<size_t>(count));
	data[count] = '\0';
}

void CCharString::AssignMid(const CCharString& source, int32_t first, int32_t last, bool allowShrink)
{
	const int32_t sourceLength = source.GetLength();
	if (first < 0)
		first = 0;
	// A start past the end empties the string and always shrinks; an empty range below uses
	// allowShrink instead.
	if (first >= sourceLength)
	{
		m_Storage.SetSize(0, true);
		return;
	}
	// last is inclusive and capped: "hello" from 1 to 10 gives count 4, "ello".
	if (last > sourceLength - 1)
		last = sourceLength - 1;
	if (last < first)
	{
		m_Storage.SetSize(0, allowShrink);
		return;
	}
	if (&source == this)
	{
		const CCharString copy(source);
		AssignMid(copy, first, last, allowShrink);
		return;
	}
	const int32_t count = last - first + 1;
	m_Storage.TStorage::TNCDynamicVector::SetSize(count + 1, allowShrink);
	char* data = m_Storage.GetData();
	std::memcpy(data, source.GetString() + first, static_cast<size_t>(count));
	data[count] = '\0';
}

void CCharString::GetSubString(int32_t first, int32_t last, CCharString& out) const
{
	out.AssignMid(*this, first, last, true);
}
} // namespace Core
} // namespace Pellix
