/*
 * Checks the C-string helpers: wildcard matching with an optional terminator character, integer
 * and double parsers that return how many characters they consumed, and comparisons and searches
 * that accept null. Each table row is traced with SCOPED_TRACE. The locale test changes the thread
 * locale only for its own scope and skips itself when that locale is not installed.
 */
#include "Pellix/Core/StringFunctions.h"

#include "Support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Pellix::Core;

TEST(StringFunctions, MatchWildcardMatchesRunsAndStopsAtTheTerminator)
{
	struct Case
	{
		const char* text;
		const char* pattern;
		bool caseSensitive;
		char terminator;
		bool expected;
	};
	// Each row gives text, pattern, case sensitivity, terminator and expected result. '*' matches
	// any run, including an empty one, so "**" matches "". '?' is an ordinary character, so "abc"
	// does not match "a?c". With ';' as terminator both strings end at their first ';', so "ab;x"
	// against "ab" compares only "ab" with "ab". A null text acts as empty, and a null pattern
	// fails against "a".
	const Case cases[] = {
	    {"dsp.input3", "dsp.input*", true, '\0', true},
	    {"dsp.input3", "dsp.*3", true, '\0', true},
	    {"dsp.input3", "dsp.*4", true, '\0', false},
	    {"dsp.input3", "dsp.input", true, '\0', false},
	    {"dsp.input", "dsp.input3", true, '\0', false},
	    {"aaab", "*aab", true, '\0', true},
	    {"ba", "*a*a", true, '\0', false},
	    {"abab", "*a*b", true, '\0', true},
	    {"", "*", true, '\0', true},
	    {"", "", true, '\0', true},
	    {"", "**", true, '\0', true},
	    {"a", "", true, '\0', false},
	    {"", "a", true, '\0', false},
	    {"ABC", "abc", true, '\0', false},
	    {"ABC", "abc", false, '\0', true},
	    {"abc", "A*C", false, '\0', true},
	    {"a?c", "a?c", true, '\0', true},
	    {"abc", "a?c", true, '\0', false},
	    {"\xC3\x84", "\xC3\xA4", false, '\0', false}, // no folding beyond ASCII
	    {"ab;x", "a*;y", true, ';', true},
	    {"ab;x", "ab", true, ';', true},
	    {"ab", "ab;zz", true, ';', true},
	    {"ab;x", "ab;x", true, '\0', true},
	    {"ab;x", "a*", true, ';', true},
	    {"ab;x", "a", true, ';', false},
	    {nullptr, "*", true, '\0', true},
	    {"a", nullptr, true, '\0', false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << '"' << (c.text ? c.text : "(null)") << "\" ~ \""
		                                << (c.pattern ? c.pattern : "(null)") << '"');
		EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.caseSensitive, c.terminator), c.expected);
	}
	EXPECT_TRUE(HasWildcard("a*"));
	// Only '*' counts as a wildcard; '?' does not.
	EXPECT_FALSE(HasWildcard("a?"));
	EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(StringFunctions, ParsersReportTheCharactersConsumed)
{
	int32_t integer = -1;
	// Parsing of "12ab" stops at 'a', after 2 characters.
	EXPECT_EQ(ParseInt("12ab", integer, 10), 2);
	EXPECT_EQ(integer, 12);
	EXPECT_EQ(ParseInt("ff", integer, 16), 2);
	EXPECT_EQ(integer, 255);
	// The leading space and the sign are counted, so " -7" consumes 3 characters.
	EXPECT_EQ(ParseInt(" -7", integer, 10), 3);
	EXPECT_EQ(integer, -7);
	// When nothing parses, the parser returns 0 and also writes 0 to the output.
	EXPECT_EQ(ParseInt("x", integer, 10), 0);
	EXPECT_EQ(integer, 0);
	// Out of the int32 range saturates instead of wrapping into an unrelated number.
	EXPECT_EQ(ParseInt("99999999999", integer, 10), 11);
	EXPECT_EQ(integer, INT32_MAX);
	// The minus sign makes 12 characters, and the result is clamped to INT32_MIN.
	EXPECT_EQ(ParseInt("-99999999999", integer, 10), 12);
	EXPECT_EQ(integer, INT32_MIN);
	integer = 5;
	// A null string returns 0 and leaves the output as it was, unlike a non-numeric string.
	EXPECT_EQ(ParseInt(nullptr, integer, 10), 0);
	EXPECT_EQ(integer, 5);

	double value = 3.0;
	EXPECT_EQ(ParseDouble("x", value), 0);
	EXPECT_EQ(value, 0.0);
	// "1.5e2" is 5 characters; the unit suffix is left unread.
	EXPECT_EQ(ParseDouble("1.5e2Hz", value), 5);
	EXPECT_EQ(value, 150.0);
	value = 3.0;
	EXPECT_EQ(ParseDouble(nullptr, value), 0);
	EXPECT_EQ(value, 3.0);
}

TEST(StringFunctions, NumbersParseInTheCLocaleWhateverTheThreadLocale)
{
	PellixTest::CScopedThreadLocale german("de_DE.UTF-8");
	if (!german.IsActive())
		GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
	double value = 0.0;
	// In this locale the decimal separator would be ','. The parser must still read "1.5" whole,
	// consuming 3 characters.
	EXPECT_EQ(ParseDouble("1.5", value), 3);
	EXPECT_EQ(value, 1.5);
	int32_t integer = 0;
	// The parser does not treat '.' as a grouping separator, so only "1" is read.
	EXPECT_EQ(ParseInt("1.500", integer, 10), 1);
	EXPECT_EQ(integer, 1);
}

TEST(StringFunctions, ComparisonAndSearchesAreNullSafe)
{
	EXPECT_TRUE(AreStringsEqual("a", "a"));
	EXPECT_FALSE(AreStringsEqual("a", "b"));
	EXPECT_TRUE(AreStringsEqual(nullptr, nullptr));
	// A null string and an empty string are unequal; only two nulls are equal.
	EXPECT_FALSE(AreStringsEqual("", nullptr));
	EXPECT_FALSE(AreStringsEqual(nullptr, ""));

	EXPECT_EQ(GetStringLength(nullptr), 0);
	EXPECT_EQ(GetStringLength("abc"), 3);

	EXPECT_EQ(FindCharInString("abc", 'c', 0), 2);
	// Searching for '\0' finds the terminator, at the string's length.
	EXPECT_EQ(FindCharInString("abc", '\0', 1), 3);
	EXPECT_EQ(FindCharInString("abc", 'a', 1), -1);
	// A start past the end finds nothing.
	EXPECT_EQ(FindCharInString("abc", 'a', 4), -1);

	// Start 0 counts as the length here, unlike the string's own reverse search.
	EXPECT_EQ(ReverseFindCharInString("ba", 'a', 0), 1);
	// Searching "aba" back from index 1 finds the 'a' at 0. Starts of −1 and 7 both search from
	// the end and find 2.
	EXPECT_EQ(ReverseFindCharInString("aba", 'a', 1), 0);
	EXPECT_EQ(ReverseFindCharInString("aba", 'a', -1), 2);
	EXPECT_EQ(ReverseFindCharInString("aba", 'a', 7), 2);
	EXPECT_EQ(ReverseFindCharInString("bbb", 'a', 0), -1);
	EXPECT_EQ(ReverseFindCharInString(nullptr, 'a', 0), -1);

	EXPECT_EQ(FindFirstOfChars("ab,cd;e", ",;", 0), 2);
	EXPECT_EQ(FindFirstOfChars("ab,cd;e", ",;", 3), 2);
	EXPECT_EQ(FindFirstOfChars("abcd", ",;", 1), 3);
	EXPECT_EQ(FindFirstOfChars("abcd", ",;", 4), -1);
	// A null string gives −1.
	EXPECT_EQ(FindFirstOfChars(nullptr, ",;", 0), -1);
}
