/*
 * Exercises CCharString through table-driven cases. Each case builds a string from its initial
 * text, runs one operation, then checks the returned value, text, length, storage size (text plus
 * NUL) and capacity. Further tests cover searching, index access, comparison, parsing and
 * duplication. Another test checks the shared read-only text that every empty string returns, and
 * one checks that number conversion uses the C locale whatever the thread locale is.
 * SharedEmptyText and ExpectState are the helpers these checks rely on.
 */
#include "Pellix/Core/CCharString.h"

#include "Support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <locale.h>
#include <string>

using namespace Pellix::Core;

namespace
{
// Returns the text of a default-constructed string, kept static so its address stays stable. Tests
// compare against this address to see that empty strings hand out the one shared text instead of
// their own buffer.
const char* SharedEmptyText()
{
	static const CCharString empty;
	return empty.GetString();
}

// The observable state of a string: text, size (counting the NUL) and capacity.
void ExpectState(const CCharString& string, const char* text, int32_t size, int32_t capacity)
{
	EXPECT_STREQ(string.GetString(), text);
	// Length is checked against strlen, so it counts the text up to the first NUL: 3 for "abc",
	// while the storage size is 4.
	EXPECT_EQ(string.GetLength(), static_cast<int32_t>(std::strlen(text)));
	// A negative size or capacity in a case means that value is not checked.
	if (size >= 0)
	{
		EXPECT_EQ(string.GetStorage().GetSize(), size);
	}
	if (capacity >= 0)
	{
		EXPECT_EQ(string.GetStorage().GetCapacity(), capacity);
	}
	// Invariant checked for every case: the storage pointer is null exactly when the capacity is
	// zero.
	EXPECT_EQ(string.GetStorage().GetData() == nullptr, string.GetStorage().GetCapacity() == 0);
	// Any empty string, with or without a buffer, must return the address of the shared text.
	if (string.GetLength() == 0)
	{
		EXPECT_EQ(string.GetString(), SharedEmptyText());
	}
}

struct OperationCase
{
	const char* name;
	const char* initial; // null: a string without buffer
	std::function<int32_t(CCharString&)> operation;
	const char* expected;
	int32_t size;     // -1: not checked
	int32_t capacity; // -1: not checked
	// The value the operation returns, such as the replacement count from Replace or a flag
	// computed by the case. Cases with nothing to report return 0.
	int32_t result;
};

// Const source shared by the AssignLeft, AssignMid and GetSubString cases.
const CCharString kHello("hello");
} // namespace

TEST(CharString, EveryOperationGivesTheExpectedTextSizeAndCapacity)
{
	// Capacities in the table follow two rules. Building or growing rounds the storage size up to
	// a multiple of four: size 13 for twelve letters gives 16, and size 5 for "abcd" gives 8.
	// Replace leaves an exact capacity, so "a\\b\\c" becoming "a/b/c" has size and capacity 6.
	// Replace scans left to right without overlap, so "aa" in "aaa" is replaced once, giving "ba".
	// An empty pattern replaces nothing and returns 0, and replacing all text by nothing frees the
	// buffer.
	const OperationCase cases[] = {
	    {"construct from null", nullptr, [](CCharString&) { return 0; }, "", 0, 0, 0},
	    {"construct from empty", "", [](CCharString&) { return 0; }, "", 1, 4, 0},
	    {"construct from text", "abc", [](CCharString&) { return 0; }, "abc", 4, 4, 0},
	    {"copy keeps only the text", "abc",
	     [](CCharString& s)
	     {
		     // After Reserve(40) the source has spare room, but the copies are sized to the text
		     // alone, so the result ends at capacity 4.
		     s.Reserve(40);
		     s = CCharString(CCharString(s));
		     return 0;
	     },
	     "abc", 4, 4, 0},
	    {"assign null always shrinks", "abc",
	     [](CCharString& s)
	     {
		     // Assigning null frees the buffer even though shrinking is not allowed, leaving size
		     // and capacity 0.
		     s.Assign(nullptr, false);
		     return 0;
	     },
	     "", 0, 0, 0},
	    {"assign text without shrink", "abcdefghijkl",
	     [](CCharString& s)
	     {
		     // Without shrink, the 16 bytes from the twelve-letter text stay; only the size drops
		     // to 3.
		     s.Assign("ab", false);
		     return 0;
	     },
	     "ab", 3, 16, 0},
	    {"assign text with shrink", "abcdefghijkl",
	     [](CCharString& s)
	     {
		     // Operator= allows shrinking, so size 3 reallocates to capacity 4.
		     s = "ab";
		     return 0;
	     },
	     "ab", 3, 4, 0},
	    {"assign empty string", nullptr,
	     [](CCharString& s)
	     {
		     // The assigned empty string has no buffer, yet the target ends with a one-byte text
		     // of size 1 and capacity 4.
		     s = CCharString();
		     return 0;
	     },
	     "", 1, 4, 0},
	    {"assign itself", "abc",
	     [](CCharString& s)
	     {
		     s = s;
		     return 0;
	     },
	     "abc", 4, 4, 0},
	    {"assign its own tail", "abcdefghijklmnopqrst",
	     [](CCharString& s)
	     {
		     // The source points into the string's own buffer at "rst". That text must be read
		     // before the buffer is resized, and the shrink then leaves capacity 4.
		     s.Assign(s.GetPointerAt(17));
		     return 0;
	     },
	     "rst", 4, 4, 0},
	    {"append null", "ab",
	     [](CCharString& s)
	     {
		     // A null text appends nothing and leaves the buffer as it was.
		     s.Append(static_cast<const char*>(nullptr));
		     return 0;
	     },
	     "ab", 3, 4, 0},
	    {"append empty text keeps no buffer", nullptr,
	     [](CCharString& s)
	     {
		     // Appending an empty C string to a string without a buffer creates none, unlike
		     // appending an empty CCharString in the next case.
		     s.Append("");
		     return 0;
	     },
	     "", 0, 0, 0},
	    {"append empty string gives a buffer", nullptr,
	     [](CCharString& s)
	     {
		     s.Append(CCharString());
		     return 0;
	     },
	     "", 1, 4, 0},
	    {"append text", "ab",
	     [](CCharString& s)
	     {
		     s.Append("cd");
		     return 0;
	     },
	     "abcd", 5, 8, 0},
	    {"append string", "ab",
	     [](CCharString& s)
	     {
		     s.Append(CCharString("cd"));
		     return 0;
	     },
	     "abcd", 5, 8, 0},
	    {"append string to itself", "ab",
	     [](CCharString& s)
	     {
		     // The result "abab" shows the source was read as it was before the append changed the
		     // same string.
		     s.Append(s);
		     return 0;
	     },
	     "abab", 5, 8, 0},
	    {"append counted characters", "ab",
	     [](CCharString& s)
	     {
		     // The count limits how many characters are taken: two of "xyz".
		     s.Append("xyz", 2);
		     return 0;
	     },
	     "abxy", 5, 8, 0},
	    {"append zero characters to no buffer", nullptr,
	     [](CCharString& s)
	     {
		     // A zero count still gives a bufferless string a one-byte buffer holding the
		     // terminator.
		     s.Append("xyz", 0);
		     return 0;
	     },
	     "", 1, 4, 0},
	    {"insert at start", "ab",
	     [](CCharString& s)
	     {
		     s.Insert("xy", 0);
		     return 0;
	     },
	     "xyab", 5, 8, 0},
	    {"insert at length appends", "ab",
	     [](CCharString& s)
	     {
		     // Inserting at the length is allowed and appends. Positions past the length or below
		     // zero are ignored, as the next cases show.
		     s.Insert("xy", 2);
		     return 0;
	     },
	     "abxy", 5, 8, 0},
	    {"insert in the middle", "ab",
	     [](CCharString& s)
	     {
		     s.Insert("xy", 1);
		     return 0;
	     },
	     "axyb", 5, 8, 0},
	    {"insert past length", "ab",
	     [](CCharString& s)
	     {
		     s.Insert("xy", 3);
		     return 0;
	     },
	     "ab", 3, 4, 0},
	    {"insert before start", "ab",
	     [](CCharString& s)
	     {
		     s.Insert("xy", -1);
		     return 0;
	     },
	     "ab", 3, 4, 0},
	    {"insert null", "ab",
	     [](CCharString& s)
	     {
		     s.Insert(nullptr, 0);
		     return 0;
	     },
	     "ab", 3, 4, 0},
	    {"insert its own text", "ab",
	     [](CCharString& s)
	     {
		     // Inserting the string's own text at 1 puts the original "ab" between "a" and "b",
		     // giving "aabb".
		     s.Insert(s.GetString(), 1);
		     return 0;
	     },
	     "aabb", 5, 8, 0},
	    {"replace backslashes", "a\\b\\c", [](CCharString& s) { return s.Replace("\\", "/"); }, "a/b/c", 6, 6,
	     2},
	    {"replace without overlap", "aaa", [](CCharString& s) { return s.Replace("aa", "b"); }, "ba", 3, 3,
	     1},
	    {"replace with longer text", "aba", [](CCharString& s) { return s.Replace("a", "aa"); }, "aabaa", 6,
	     6, 2},
	    {"replace everything by nothing", "abc", [](CCharString& s) { return s.Replace("abc", ""); }, "", 0,
	     0, 1},
	    {"replace nothing found", "abc", [](CCharString& s) { return s.Replace("x", "y"); }, "abc", 4, 4, 0},
	    {"replace empty pattern", "abc", [](CCharString& s) { return s.Replace("", "y"); }, "abc", 4, 4, 0},
	    {"replace in empty string", "", [](CCharString& s) { return s.Replace("a", "y"); }, "", 1, 4, 0},
	    {"truncate below zero", "abc",
	     [](CCharString& s)
	     {
		     // A negative length empties the text but keeps a buffer with size 1 and capacity 4.
		     s.Truncate(-3, true);
		     return 0;
	     },
	     "", 1, 4, 0},
	    {"truncate inside", "abcdefghijklmnop",
	     [](CCharString& s)
	     {
		     // Size 3 with shrinking allowed reallocates down to capacity 4.
		     s.Truncate(2, true);
		     return 0;
	     },
	     "ab", 3, 4, 0},
	    {"truncate inside without shrink", "abcdefghijklmnop",
	     [](CCharString& s)
	     {
		     // Without shrink, the seventeen-byte text's capacity of 20 stays.
		     s.Truncate(2, false);
		     return 0;
	     },
	     "ab", 3, 20, 0},
	    {"truncate past length", "abc",
	     [](CCharString& s)
	     {
		     s.Truncate(3, true);
		     return 0;
	     },
	     "abc", 4, 4, 0},
	    {"clear with shrink", "abc",
	     [](CCharString& s)
	     {
		     // Clearing with shrink frees the buffer. Without shrink, the next case keeps capacity
		     // 4 but reports size 0.
		     s.Clear(true);
		     return 0;
	     },
	     "", 0, 0, 0},
	    {"clear without shrink", "abc",
	     [](CCharString& s)
	     {
		     s.Clear(false);
		     return 0;
	     },
	     "", 0, 4, 0},
	    {"reserve", "abc",
	     [](CCharString& s)
	     {
		     // Reserving keeps the text and rounds the capacity up to 52, a multiple of four.
		     s.Reserve(50);
		     return 0;
	     },
	     "abc", 4, 52, 0},
	    {"reserve on no buffer", nullptr,
	     [](CCharString& s)
	     {
		     // Reserving on a bufferless string creates a buffer holding just the terminator, so
		     // the size becomes 1.
		     s.Reserve(10);
		     return 0;
	     },
	     "", 1, 12, 0},
	    {"reserve below the length keeps the text", "abcdefghijklmnopqrst",
	     [](CCharString& s)
	     {
		     // Reserving less than the text needs never cuts the text, even with shrinking
		     // allowed.
		     s.Reserve(1, true);
		     return 0;
	     },
	     "abcdefghijklmnopqrst", 21, -1, 0},
	    {"format", nullptr,
	     [](CCharString& s)
	     {
		     s.Reserve(10);
		     // The formatted text needs 8 bytes, which fit in the reserved 12, so the capacity
		     // stays.
		     s.Format("band %d", 12);
		     return 0;
	     },
	     "band 12", 8, 12, 0},
	    {"format without reserve grows", nullptr,
	     [](CCharString& s)
	     {
		     // Formatting grows the buffer as needed: 29 characters plus the terminator give size
		     // 30.
		     s.Format("%s-%d", "abcdefghijklmnopqrstuvwxyz", 42);
		     return 0;
	     },
	     "abcdefghijklmnopqrstuvwxyz-42", 30, -1, 0},
	    {"format longer than the reserve grows", "xyz",
	     [](CCharString& s)
	     {
		     s.Reserve(2);
		     // Two eight-digit fields need 17 bytes, more than the small reserve holds, so the
		     // buffer grows.
		     s.Format("%08d%08d", 1, 2);
		     return 0;
	     },
	     "0000000100000002", 17, -1, 0},
	    {"format to empty", "abc",
	     [](CCharString& s)
	     {
		     // An empty result keeps a one-byte buffer instead of freeing it.
		     s.Format("%s", "");
		     return 0;
	     },
	     "", 1, 4, 0},
	    {"make lower", "AbC1-Z",
	     [](CCharString& s)
	     {
		     // Only letters change case; the digit and the dash stay, and size 7 keeps capacity 8.
		     s.MakeLower();
		     return 0;
	     },
	     "abc1-z", 7, 8, 0},
	    {"assign left longer than source", nullptr,
	     [](CCharString& s)
	     {
		     // A count past the source length takes the whole of "hello".
		     s.AssignLeft(kHello, 10);
		     return 0;
	     },
	     "hello", 6, 8, 0},
	    {"assign left", nullptr,
	     [](CCharString& s)
	     {
		     s.AssignLeft(kHello, 2);
		     return 0;
	     },
	     "he", 3, 4, 0},
	    {"assign left nothing", "abc",
	     [](CCharString& s)
	     {
		     // Taking no characters frees the target's buffer.
		     s.AssignLeft(kHello, 0);
		     return 0;
	     },
	     "", 0, 0, 0},
	    {"assign left of itself", "abcdefghijklmnop",
	     [](CCharString& s)
	     {
		     // The source is the target itself. With shrink, the 17-byte buffer drops to capacity
		     // 4 for "abc".
		     s.AssignLeft(s, 3, true);
		     return 0;
	     },
	     "abc", 4, 4, 0},
	    {"assign mid to past the end", nullptr,
	     [](CCharString& s)
	     {
		     // An end beyond the source length is clamped, giving "ello" from index 1.
		     s.AssignMid(kHello, 1, 100);
		     return 0;
	     },
	     "ello", 5, 8, 0},
	    {"assign mid from the length", "abc",
	     [](CCharString& s)
	     {
		     // Starting at the source length frees the buffer even without shrink. The empty range
		     // in the next case keeps capacity 4 instead.
		     s.AssignMid(kHello, 5, 6, false);
		     return 0;
	     },
	     "", 0, 0, 0},
	    {"assign mid of an empty range", "abc",
	     [](CCharString& s)
	     {
		     s.AssignMid(kHello, 3, 2, false);
		     return 0;
	     },
	     "", 0, 4, 0},
	    {"assign mid of itself", "abcdefghijklmnop",
	     [](CCharString& s)
	     {
		     // Taking its own tail with the end clamped leaves "op" in a buffer shrunk to 4.
		     s.AssignMid(s, 14, 20, true);
		     return 0;
	     },
	     "op", 3, 4, 0},
	    {"sub string", nullptr,
	     [](CCharString& s)
	     {
		     // GetSubString writes into the given string instead of returning one.
		     kHello.GetSubString(1, 3, s);
		     return 0;
	     },
	     "ell", 4, 4, 0},
	    {"attach", nullptr,
	     [](CCharString& s)
	     {
		     // Attach takes over a new[] buffer. The reported capacity is the text's size, 4, not
		     // the 10 bytes allocated.
		     char* buffer = new char[10];
		     std::strcpy(buffer, "abc");
		     s.Attach(buffer);
		     return 0;
	     },
	     "abc", 4, 4, 0},
	    {"attach empty then clear keeps the byte", "abcdef",
	     [](CCharString& s)
	     {
		     // Clear(true) keeps the attached one-byte buffer, so the capacity stays 1 with size
		     // 0.
		     s.Attach(new char[1]{'\0'});
		     s.Clear(true);
		     return 0;
	     },
	     "", 0, 1, 0},
	    {"attach null", "abc",
	     [](CCharString& s)
	     {
		     // Attaching null drops the current buffer, leaving no storage.
		     s.Attach(nullptr);
		     return 0;
	     },
	     "", 0, 0, 0},
	    {"detach", "abc",
	     [](CCharString& s)
	     {
		     // Detach hands the buffer to the caller, who must delete[] it, and leaves the string
		     // without storage. The case returns 1 if the text came out intact.
		     char* buffer = s.Detach();
		     const int32_t same = std::strcmp(buffer, "abc") == 0;
		     delete[] buffer;
		     return same;
	     },
	     "", 0, 0, 1},
	    {"detach without buffer", nullptr, [](CCharString& s) { return s.Detach() == nullptr ? 1 : 0; }, "",
	     0, 0, 1},
	};
	// Each case starts from a fresh string built from its initial text, and the returned value is
	// checked before the state.
	for (const OperationCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CCharString string(c.initial);
		EXPECT_EQ(c.operation(string), c.result);
		ExpectState(string, c.expected, c.size, c.capacity);
	}
}

TEST(CharString, SearchesHandleTheirBoundaries)
{
	struct Case
	{
		const char* name;
		const char* text;
		std::function<int32_t(const CCharString&)> search;
		int32_t expected;
	};
	// Not-found results are -1, and Find with an empty pattern never matches. FindChar with NUL
	// finds the terminator at the length. ReverseFindChar starts at the end by default and clamps
	// a start past the length. CountOccurrences counts non-overlapping matches, so "aa" occurs
	// twice in "aaaa".
	const Case cases[] = {
	    {"find", "abcabc", [](const CCharString& s) { return s.Find("bc", 0); }, 1},
	    {"find from a start", "abcabc", [](const CCharString& s) { return s.Find("bc", 2); }, 4},
	    {"find from the length", "abcabc", [](const CCharString& s) { return s.Find("", 6); }, -1},
	    {"find empty pattern in empty string", "", [](const CCharString& s) { return s.Find("", 0); }, -1},
	    {"find missing", "abcabc", [](const CCharString& s) { return s.Find("x", 0); }, -1},
	    {"find char", "ab", [](const CCharString& s) { return s.FindChar('b', 0); }, 1},
	    {"find char finds the terminator", "ab", [](const CCharString& s) { return s.FindChar('\0', 0); }, 2},
	    {"find char past the length", "ab", [](const CCharString& s) { return s.FindChar('a', 3); }, -1},
	    {"reverse find char from 0", "ba", [](const CCharString& s) { return s.ReverseFindChar('a', 0); },
	     -1},
	    {"reverse find char from the end", "aba", [](const CCharString& s) { return s.ReverseFindChar('a'); },
	     2},
	    {"reverse find char from inside", "aba",
	     [](const CCharString& s) { return s.ReverseFindChar('a', 1); }, 0},
	    {"reverse find char past the length", "aba",
	     [](const CCharString& s) { return s.ReverseFindChar('a', 9); }, 2},
	    {"count without overlap", "aaaa", [](const CCharString& s) { return s.CountOccurrences("aa"); }, 2},
	    {"count empty pattern", "aaaa", [](const CCharString& s) { return s.CountOccurrences(""); }, 0},
	    {"count null pattern", "aaaa", [](const CCharString& s) { return s.CountOccurrences(nullptr); }, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.search(CCharString(c.text)), c.expected);
	}
}

TEST(CharString, PointerAtIsNullOutsideTheTextAndTheTerminatorAtTheLength)
{
	// Valid positions run from 0 to the length: the length yields the terminator, anything else
	// yields null. A bufferless string gives the shared text at position 0.
	const CCharString text("ab");
	EXPECT_EQ(text.GetPointerAt(-1), nullptr);
	EXPECT_EQ(text.GetPointerAt(3), nullptr);
	EXPECT_STREQ(text.GetPointerAt(1), "b");
	EXPECT_STREQ(text.GetPointerAt(2), "");
	EXPECT_EQ(CCharString().GetPointerAt(0), SharedEmptyText());
	EXPECT_EQ(CCharString().GetPointerAt(1), nullptr);
}

TEST(CharString, ComparesByContentWithNullAsEmpty)
{
	// Null compares equal to empty, and < orders by bytes, so "b" is not less than "abd".
	const CCharString empty;
	EXPECT_TRUE(empty == "");
	EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
	EXPECT_TRUE(empty == CCharString(""));
	EXPECT_TRUE(CCharString("abc") == "abc");
	EXPECT_TRUE("abc" == CCharString("abc"));
	EXPECT_FALSE("abd" == CCharString("abc"));
	EXPECT_TRUE(CCharString("abc") != CCharString("abd"));
	EXPECT_TRUE(CCharString("abc") < CCharString("abd"));
	EXPECT_FALSE(CCharString("b") < CCharString("abd"));
	// Bytes pass through unchanged: UTF-8 text compares byte-wise.
	EXPECT_TRUE(CCharString("gr\xC3\xBC\xC3\x9F") == "gr\xC3\xBC\xC3\x9F");
}

TEST(CharString, ParsesDoublesAndDuplicates)
{
	double value = 7.0;
	EXPECT_TRUE(CCharString("2.5dB").ToDouble(value));
	EXPECT_EQ(value, 2.5);
	EXPECT_FALSE(CCharString("x").ToDouble(value));
	EXPECT_EQ(value, 0.0);
	value = 7.0;
	EXPECT_FALSE(CCharString().ToDouble(value));
	EXPECT_EQ(value, 0.0);

	// Duplicate returns a new[] copy that the caller deletes. Even an empty string yields a fresh
	// allocation, never the shared text.
	char* copy = CCharString("abc").Duplicate();
	EXPECT_STREQ(copy, "abc");
	delete[] copy;
	copy = CCharString().Duplicate();
	EXPECT_STREQ(copy, "");
	EXPECT_NE(copy, SharedEmptyText());
	delete[] copy;
}

TEST(CharString, OperationsOnEmptyStringsNeverWriteTheSharedEmptyText)
{
	// The shared text is read-only memory: a write by any of these would fault.
	const std::function<void(CCharString&)> operations[] = {
	    [](CCharString& s) { s.MakeLower(); },
	    [](CCharString& s) { s.Truncate(0, false); },
	    [](CCharString& s) { s.Append(""); },
	    [](CCharString& s) { s.Append("", 0); },
	    [](CCharString& s) { s.Append(CCharString()); },
	    [](CCharString& s) { s.Insert("", 0); },
	    [](CCharString& s) { s.Replace("a", "b"); },
	    [](CCharString& s) { s.Format("%s", ""); },
	    [](CCharString& s) { s.Reserve(0); },
	    [](CCharString& s) { s.AssignMid(CCharString(), 0, 3); },
	    [](CCharString& s) { s.Assign(""); },
	};
	// Each operation runs on both kinds of empty string: one without a buffer and one with an
	// empty buffer.
	for (const char* initial : {static_cast<const char*>(nullptr), ""})
	{
		for (const auto& operation : operations)
		{
			CCharString string(initial);
			operation(string);
			// The string must still read as the shared text, and that text must still hold its
			// terminator.
			EXPECT_EQ(string.GetString(), SharedEmptyText());
			EXPECT_EQ(*SharedEmptyText(), '\0');
		}
	}
	// An empty string with a buffer still reads as the shared text, whatever the buffer holds.
	CCharString cleared("abc");
	// Truncating to 0 without shrink keeps the buffer, yet the conversion to a C string still
	// returns the shared text.
	cleared.Truncate(0, false);
	EXPECT_EQ(static_cast<const char*>(cleared), SharedEmptyText());
}

TEST(CharString, NumbersUseTheCLocaleWhateverTheThreadLocale)
{
	// Switches only this thread to a German locale for the test's scope. The test is skipped where
	// that locale is missing.
	PellixTest::CScopedThreadLocale german("de_DE.UTF-8");
	if (!german.IsActive())
		GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
	// The thread really uses the decimal comma, so the results below show the "C" locale was used.
	char native[16];
	// Formatting through the C library directly proves the thread locale is active.
	std::snprintf(native, sizeof(native), "%g", 1.5);
	ASSERT_STREQ(native, "1,5");

	double value = 0.0;
	EXPECT_TRUE(CCharString("1.5").ToDouble(value));
	EXPECT_EQ(value, 1.5);

	// uselocale with a zero argument only queries the current thread locale, so the test can check
	// that Format leaves it unchanged.
	const locale_t before = uselocale(static_cast<locale_t>(0));
	CCharString formatted;
	formatted.Format("%g|%.2f", 1.5, -0.25);
	EXPECT_STREQ(formatted.GetString(), "1.5|-0.25");
	EXPECT_EQ(uselocale(static_cast<locale_t>(0)), before);
}
