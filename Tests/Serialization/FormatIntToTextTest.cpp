/*
 * Checks that FormatIntToText writes an int into a CCharString as plain signed decimal, replacing
 * what it held, for zero, positives, negatives and both int limits. The same cases run again under
 * a de_DE.UTF-8 thread locale, once an snprintf with the grouping flag shows that this locale
 * groups digits.
 */
#include "Pellix/Serialization/FormatIntToText.h"

#include <climits>
#include <cstdio>

#include <gtest/gtest.h>

#include "Support/ScopedLocale.h"

using Pellix::Core::CCharString;
using Pellix::Serialization::FormatIntToText;

namespace
{
struct CIntTextCase
{
	int value;
	const char* text;
};

const CIntTextCase kCases[] = {
    {0, "0"}, {42, "42"}, {-7, "-7"}, {10, "10"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
};

void ExpectAllCases()
{
	for (const CIntTextCase& c : kCases)
	{
		SCOPED_TRACE(c.text);
		// Starting from other text shows that the result replaces the old contents and is not
		// appended to them.
		CCharString text("previous text");
		FormatIntToText(c.value, text, true);
		EXPECT_STREQ(text.GetString(), c.text);
	}
}
} // namespace

TEST(FormatIntToText, WritesPlainSignedDecimalWithoutPaddingOrGrouping)
{
	ExpectAllCases();
}

TEST(FormatIntToText, IsNeverGroupedNorLocalisedUnderAGermanThreadLocale)
{
	PellixTest::CScopedThreadLocale german("de_DE.UTF-8");
	if (!german.IsActive())
		GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
	char grouped[32];
	std::snprintf(grouped, sizeof(grouped), "%'d", 1234567);
	ASSERT_STREQ(grouped, "1.234.567") << "the locale should group, or the test proves nothing";
	ExpectAllCases();
}
