/*
 * Tests CNamedAttributes, a name-to-text map, together with the free reader functions that parse
 * int, float, colour and path values out of it and rewrite delimited variable names. PairsOf
 * flattens a map by walking its names and values iterators in step, so every comparison also
 * checks that both iterators list entries in one order. Reader tests run through tables of text
 * and expected result, one fresh map per case, with an absent attribute given as a null text.
 */
#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Containers/NamedAttributesFunctions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale.h>
#include <map>
#include <memory>
#include <string>

namespace
{
using Pellix::Containers::CNamedAttributes;
using Pellix::Containers::IConstNamedAttributes;
using Pellix::Containers::IConstValueIterator;
using Pellix::Core::CCharString;

// Owns an iterator handed out by a Create...Iterator call.
typedef std::unique_ptr<IConstValueIterator<const char*>> TIterator;

// Walks a names and a values iterator together, as every reader of the map does.
std::map<std::string, std::string> PairsOf(const IConstNamedAttributes& attributes)
{
	std::map<std::string, std::string> pairs;
	TIterator names(attributes.CreateNamesIterator());
	TIterator values(attributes.CreateValuesIterator());
	// A new iterator starts at the end; First must be called before reading.
	EXPECT_TRUE(names->IsEnd());
	for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
	{
		// The values iterator must still have an entry wherever the names iterator has one, and
		// must run out at the same point.
		EXPECT_FALSE(values->IsEnd());
		pairs[names->GetValue()] = values->GetValue();
	}
	EXPECT_TRUE(values->IsEnd());
	return pairs;
}

TEST(NamedAttributes, NullValueReadsAsEmptyAndUnknownOrNullNamesReadAsNull)
{
	CNamedAttributes attributes;
	// A null value still creates the entry, which reads back as "".
	attributes.SetValue("a", nullptr);
	ASSERT_NE(attributes.GetValue("a"), nullptr);
	EXPECT_STREQ(attributes.GetValue("a"), "");
	EXPECT_EQ(attributes.GetValue("b"), nullptr);
	EXPECT_EQ(attributes.GetValue(nullptr), nullptr);

	// A null name is ignored, and removing a null or absent name does nothing; only "a" is left.
	attributes.SetValue(nullptr, "x");
	attributes.RemoveValue(nullptr);
	attributes.RemoveValue("absent");
	EXPECT_EQ(PairsOf(attributes), (std::map<std::string, std::string>{{"a", ""}}));
}

TEST(NamedAttributes, SettingAnExistingNameKeepsOneEntryAndNamesAreCaseSensitive)
{
	CNamedAttributes attributes;
	attributes.SetValue("Width", "1");
	attributes.SetValue("width", "2");
	attributes.SetValue("Width", "3");
	EXPECT_EQ(PairsOf(attributes), (std::map<std::string, std::string>{{"Width", "3"}, {"width", "2"}}));

	// A value taken from the map itself (a tail of the old text) is stored intact.
	attributes.SetValue("width", "abcdef");
	// The argument points into the stored "abcdef". The expected "cdef" requires SetValue to copy
	// the new text before releasing the old.
	attributes.SetValue("width", attributes.GetValue("width") + 2);
	EXPECT_STREQ(attributes.GetValue("width"), "cdef");

	attributes.RemoveValue("Width");
	EXPECT_EQ(attributes.GetValue("Width"), nullptr);
	EXPECT_STREQ(attributes.GetValue("width"), "cdef");
	attributes.Clear();
	EXPECT_TRUE(PairsOf(attributes).empty());
}

TEST(NamedAttributes, NamesAreCopiedSoTheCallersBuffersMayChange)
{
	CNamedAttributes attributes;
	char name[] = "key";
	char value[] = "value";
	attributes.SetValue(name, value);
	name[0] = 'X';
	value[0] = 'X';
	EXPECT_STREQ(attributes.GetValue("key"), "value");
	// Removing an entry by its own name copy, as a names iterator hands it out.
	TIterator names(attributes.CreateNamesIterator());
	names->First();
	// The name pointer belongs to the map's own copy, which removal releases; the entry must still
	// be found and removed.
	attributes.RemoveValue(names->GetValue());
	EXPECT_EQ(attributes.GetValue("key"), nullptr);
}

TEST(NamedAttributes, CopiesAreDeepAndIteratorsOfOneMapWalkTheSameOrder)
{
	CNamedAttributes source;
	for (int i = 0; i < 50; ++i)
		source.SetValue(("name" + std::to_string(i)).c_str(), std::to_string(i * 7).c_str());
	const std::map<std::string, std::string> expected = PairsOf(source);
	ASSERT_EQ(expected.size(), 50u);
	for (const auto& pair : expected)
		EXPECT_EQ(pair.second, std::to_string(std::stoi(pair.first.substr(4)) * 7));

	CNamedAttributes copy(source);
	CNamedAttributes fromInterface(static_cast<const IConstNamedAttributes&>(source));
	CNamedAttributes assigned;
	assigned.SetValue("old", "gone");
	// Assignment replaces the target's old contents; "old" must not survive.
	assigned = source;
	// Changing and clearing the source after all three copies were made must leave the copies
	// untouched.
	source.SetValue("name1", "changed");
	source.Clear();
	EXPECT_EQ(PairsOf(copy), expected);
	EXPECT_EQ(PairsOf(fromInterface), expected);
	EXPECT_EQ(PairsOf(assigned), expected);
}

TEST(NamedAttributes, ResetIteratorIsAtTheEndAndEmptyMapHasNoEntry)
{
	CNamedAttributes attributes;
	TIterator names(attributes.CreateNamesIterator());
	names->First();
	EXPECT_TRUE(names->IsEnd());
	attributes.SetValue("a", "1");
	TIterator values(attributes.CreateValuesIterator());
	values->First();
	ASSERT_FALSE(values->IsEnd());
	EXPECT_STREQ(values->GetValue(), "1");
	// Reset puts even a placed iterator back at the end.
	values->Reset();
	EXPECT_TRUE(values->IsEnd());
}

struct SIntCase
{
	const char* text; // null: the attribute is absent
	int expected;
};

TEST(NamedAttributesReaders, IntReaderTakesTheLeadingDecimalNumberOrTheDefault)
{
	// Leading spaces and a sign are accepted and reading stops at the first non-digit: "12.7"
	// gives 12 and "0x10" gives 0. Text with no digits gives the default, and out-of-range numbers
	// clamp to the int limits.
	const SIntCase cases[] = {
	    {"12px", 12},
	    {" 42", 42},
	    {"12.7", 12},
	    {"-5", -5},
	    {"+8", 8},
	    {"0x10", 0},
	    {"abc", -1},
	    {"", -1},
	    {"-", -1},
	    {nullptr, -1},
	    {"99999999999", 2147483647},
	    {"-99999999999", -2147483647 - 1},
	};
	for (const SIntCase& c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "(absent)");
		CNamedAttributes attributes;
		if (c.text)
			attributes.SetValue("n", c.text);
		EXPECT_EQ(Pellix::Containers::GetIntAttribute(attributes, "n", -1), c.expected);
	}
}

struct SFloatCase
{
	const char* text;
	float expected;
};

TEST(NamedAttributesReaders, FloatReaderTakesTheLeadingNumberOrTheDefault)
{
	// The leading number is taken and any suffix ignored ("50%" gives 50). Values beyond float
	// range read as ±HUGE_VALF.
	const SFloatCase cases[] = {
	    {"1.5", 1.5f},          {" 2.25dB", 2.25f}, {"-0.5", -0.5f}, {"1e3", 1000.0f}, {"7", 7.0f},
	    {"50%", 50.0f},         {"x", 3.0f},        {"", 3.0f},      {nullptr, 3.0f},  {"1e300", HUGE_VALF},
	    {"-1e300", -HUGE_VALF},
	};
	for (const SFloatCase& c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "(absent)");
		CNamedAttributes attributes;
		if (c.text)
			attributes.SetValue("f", c.text);
		EXPECT_EQ(Pellix::Containers::GetFloatAttribute(attributes, "f", 3.0f), c.expected);
	}
}

TEST(NamedAttributesReaders, NumbersAreReadInTheCLocaleWhateverTheThreadLocale)
{
	// A locale with a decimal comma, made current for this thread only; without one installed
	// there is nothing to test.
	locale_t german = newlocale(LC_ALL_MASK, "de_DE.utf8", static_cast<locale_t>(0));
	if (german == static_cast<locale_t>(0))
		GTEST_SKIP() << "no locale with a decimal comma installed";
	const locale_t previous = uselocale(german);
	CNamedAttributes attributes;
	attributes.SetValue("f", "1.5");
	attributes.SetValue("g", "1,5");
	const float dot = Pellix::Containers::GetFloatAttribute(attributes, "f", 0.0f);
	const float comma = Pellix::Containers::GetFloatAttribute(attributes, "g", 0.0f);
	// The thread's locale is restored before the German one is freed, since it must not be in use
	// when freed.
	uselocale(previous);
	freelocale(german);
	// Under a decimal-comma locale the dot still separates decimals, and "1,5" stops at the comma,
	// giving 1.0.
	EXPECT_EQ(dot, 1.5f);
	EXPECT_EQ(comma, 1.0f);
}

TEST(NamedAttributesReaders, AttributeEqualityIsExactAndNeedsThePresentAttribute)
{
	CNamedAttributes attributes;
	attributes.SetValue("persistent", "true");
	attributes.SetValue("empty", "");
	// The comparison is exact and case-sensitive: "True" and "true " differ. A null expected text
	// never matches, and an absent attribute never equals even "".
	EXPECT_TRUE(Pellix::Containers::IsAttributeEqual(attributes, "persistent", "true"));
	EXPECT_FALSE(Pellix::Containers::IsAttributeEqual(attributes, "persistent", "True"));
	EXPECT_FALSE(Pellix::Containers::IsAttributeEqual(attributes, "persistent", "true "));
	EXPECT_FALSE(Pellix::Containers::IsAttributeEqual(attributes, "persistent", nullptr));
	EXPECT_TRUE(Pellix::Containers::IsAttributeEqual(attributes, "empty", ""));
	EXPECT_FALSE(Pellix::Containers::IsAttributeEqual(attributes, "absent", ""));
}

struct SColorCase
{
	const char* text;
	uint32_t expected;
};

TEST(NamedAttributesReaders, ColorReaderParsesHexFromTheSecondCharacterWhenThereIsAHash)
{
	// Default colour (10, 20, 30).
	const uint32_t fallback = 10 + 20 * 256 + 30 * 65536;
	const SColorCase cases[] = {
	    {"#0000FF", 255u * 65536},
	    {"#FF8000", 255u + 128u * 256},
	    {"#ff8000", 255u + 128u * 256},
	    {"#zz", 0},
	    {"#", 0},
	    {"red", fallback},
	    {"", fallback},
	    {nullptr, fallback},
	    // Whatever the first character is, and wherever the '#' stands.
	    {"x0000FF", fallback},
	    {"00000F#", 15u * 65536},
	    {"#1000000", 0},
	};
	for (const SColorCase& c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "(absent)");
		CNamedAttributes attributes;
		if (c.text)
			attributes.SetValue("color", c.text);
		EXPECT_EQ(Pellix::Containers::GetColorAttribute(attributes, "color", 10, 20, 30), c.expected);
	}
}

struct SPathCase
{
	const char* folder;
	const char* value;
	const char* expected;
};

TEST(NamedAttributesReaders, PathReaderJoinsTheValueToTheFolderAndNormalizes)
{
	// Folder and value are joined with one '/', backslashes become '/', and doubled separators
	// collapse. A value starting with '/' still goes under the folder. An empty or null folder
	// leaves the value alone, and an empty value leaves the folder with a trailing '/'.
	const SPathCase cases[] = {
	    {"/skins", "img/a.png", "/skins/img/a.png"},
	    {"/skins/", "img/a.png", "/skins/img/a.png"},
	    {"/skins", "/abs.png", "/skins/abs.png"},
	    {"C:\\skins\\", "img\\\\a.png", "C:/skins/img/a.png"},
	    {"", "a.png", "a.png"},
	    {nullptr, "a.png", "a.png"},
	    {"/skins", "", "/skins/"},
	    {"", "", ""},
	};
	for (const SPathCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.folder ? c.folder : "(null)") + " + " + c.value);
		CNamedAttributes attributes;
		attributes.SetValue("file", c.value);
		// The reader returns a new[] array owned by the caller, so unique_ptr<char[]> releases it.
		std::unique_ptr<char[]> path(Pellix::Containers::GetPathAttribute(attributes, "file", c.folder));
		ASSERT_NE(path, nullptr);
		EXPECT_STREQ(path.get(), c.expected);
	}
	CNamedAttributes empty;
	// An absent attribute gives null, not an empty path.
	EXPECT_EQ(Pellix::Containers::GetPathAttribute(empty, "file", "/skins"), nullptr);
}

struct SSubstitutionCase
{
	const char* text;
	const char* expected; // null: unchanged, false returned
};

TEST(NamedAttributesSubstitution, DelimitedNamesAreReplacedLeftToRightSharingDelimiters)
{
	CNamedAttributes variables;
	variables.SetValue("a", "1");
	variables.SetValue("b", "two");
	variables.SetValue("e", "");
	variables.SetValue("self", "$a$");
	// Names lie between delimiters and are replaced left to right; unknown names stay with their
	// delimiters. Input with nothing replaced reports false and stays unchanged, even when it
	// contains delimiters. Lookup is case-sensitive ("$A$"), a trailing lone delimiter stays, and
	// an empty value removes the whole "$e$".
	const SSubstitutionCase cases[] = {
	    {"x$a$y", "x1y"},
	    {"$a$$b$", "1two"},
	    {"$a$$x$", "1$x$"},
	    {"$$", nullptr},
	    {"100$ and $a$", "100$ and 1"},
	    {"$a$x$b$", "1xtwo"},
	    // The delimiter that closed a stands between a and b: both are known.
	    {"$a$b$", "1two"},
	    {"$a$b$a$", "1two1"},
	    {"$x$", nullptr},
	    {"$a", nullptr},
	    {"a$", nullptr},
	    {"plain", nullptr},
	    {"", nullptr},
	    {"$e$", ""},
	    {"[$e$]", "[]"},
	    // Inserted values are not scanned again.
	    {"$self$", "$a$"},
	    {"$A$", nullptr},
	    {"$a$$", "1$"},
	};
	for (const SSubstitutionCase& c : cases)
	{
		SCOPED_TRACE(c.text);
		CCharString text(c.text);
		const bool changed = Pellix::Containers::SubstituteDelimitedNames(variables, text, '$');
		EXPECT_EQ(changed, c.expected != nullptr);
		// Where nothing should change, the text must still equal the input.
		EXPECT_STREQ(text.GetString(), c.expected ? c.expected : c.text);
	}
}

TEST(NamedAttributesSubstitution, AnEmptyNameIsNeverLookedUp)
{
	CNamedAttributes variables;
	variables.SetValue("", "EMPTY");
	// "" is a defined variable, yet "$$" is left as it is.
	CCharString text("a$$b");
	EXPECT_FALSE(Pellix::Containers::SubstituteDelimitedNames(variables, text, '$'));
	EXPECT_STREQ(text.GetString(), "a$$b");
}

TEST(NamedAttributesSubstitution, OnlyAttributeValuesAreRewrittenAndTheResultSaysWhetherAnyChanged)
{
	CNamedAttributes variables;
	variables.SetValue("w", "120");
	variables.SetValue("name", "knob");

	CNamedAttributes element;
	element.SetValue("width", "$w$");
	// Only values are rewritten: the name "$name$" stays literal while its value has both names
	// replaced.
	element.SetValue("$name$", "id_$name$_$w$");
	// Unknown "$h$" is kept; other values still changing makes the result true.
	element.SetValue("height", "$h$");
	element.SetValue("plain", "10");
	EXPECT_TRUE(Pellix::Containers::SubstituteInAttributeValues(variables, element, '$'));
	EXPECT_EQ(PairsOf(element),
	          (std::map<std::string, std::string>{
	              {"width", "120"}, {"$name$", "id_knob_120"}, {"height", "$h$"}, {"plain", "10"}}));

	// A second pass finds nothing left to replace, so it reports false; an empty map reports false
	// too.
	EXPECT_FALSE(Pellix::Containers::SubstituteInAttributeValues(variables, element, '$'));
	CNamedAttributes none;
	EXPECT_FALSE(Pellix::Containers::SubstituteInAttributeValues(variables, none, '$'));
}

TEST(NamedAttributesSubstitution, CopyNamedAttributesAddsEveryPairToTheTarget)
{
	CNamedAttributes source;
	source.SetValue("a", "1");
	source.SetValue("b", "");
	CNamedAttributes target;
	target.SetValue("a", "old");
	target.SetValue("c", "3");
	// Existing names are overwritten ("a"), names only in the target stay ("c"), and empty values
	// are copied as well ("b").
	Pellix::Containers::CopyNamedAttributes(target, source);
	EXPECT_EQ(PairsOf(target), (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}, {"c", "3"}}));
}

} // namespace
