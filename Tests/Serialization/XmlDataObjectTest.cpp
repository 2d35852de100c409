/*
 * Tests CXmlDataObject, a stream that writes and reads named values as XML, using gtest cases.
 * Each case builds a document from a root name and a write mode, writes or loads values, and then
 * checks the saved text or the values read back. Mode 0 names each element after its value, mode 1
 * uses a type tag with a name attribute, and mode 2 stores values as attributes. SaveToString and
 * ReadText take ownership of the buffers returned through char* out-parameters and turn them into
 * std::string. CGainSettings and CEveryKind are serializable records used for round trips. Later
 * cases probe the limits on loaded texts and files, and the replacement of files on save.
 */
#include "Pellix/Serialization/CXmlDataObject.h"

#include "Pellix/Serialization/CMemDataObject.h"

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Support/ScopedLocale.h"
#include "Support/TempFolder.h"

using Pellix::Serialization::CXmlBaseDataObject;
using Pellix::Serialization::CXmlDataObject;
using Pellix::Serialization::IDeSerialize;
using Pellix::Serialization::IReadDataStream;
using Pellix::Serialization::ISerializable;
using Pellix::Serialization::IWriteDataStream;

namespace
{
// Every save of a document built in code starts with this declaration. A document loaded from text
// without one saves without it, as the any-root case shows.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

std::string SaveToString(const CXmlDataObject& document)
{
	// SaveToText returns a new[] buffer. The unique_ptr<char[]> releases it with delete[], and a
	// null buffer gives an empty string.
	char* text = nullptr;
	EXPECT_TRUE(document.SaveToText(text));
	const std::unique_ptr<char[]> owned(text);
	return text ? std::string(text) : std::string();
}

std::string ReadText(const IReadDataStream& stream, const char* name)
{
	// The value name goes into the failure message. A successful read that still leaves the
	// pointer null yields "<null>", so tests can tell it apart from an empty text.
	char* text = nullptr;
	EXPECT_TRUE(stream.ReadString(name, text)) << name;
	const std::unique_ptr<char[]> owned(text);
	return text ? std::string(text) : std::string("<null>");
}

// A small record with one value of every kind and a nested record.
struct CGainSettings : public virtual ISerializable
{
	float gain = 0;
	bool enabled = false;

	// Each write comes before "&& ok", so an earlier failure does not skip the later writes
	// through short-circuiting. The result is false if any write failed.
	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteFloat("gain", gain);
		ok = stream.WriteBool("enabled", enabled) && ok;
		return ok;
	}
	// Both reads always run, in the same order as the writes, and the result is false if either
	// one failed.
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = stream.ReadFloat("gain", gain);
		ok = stream.ReadBool("enabled", enabled) && ok;
		return ok;
	}
};

// Holds one field of each stream type: bool, int, float, double, string, raw bytes and a nested
// object. One round trip therefore exercises every read and write method.
struct CEveryKind : public virtual ISerializable
{
	bool flag = false;
	int count = 0;
	float level = 0;
	double frequency = 0;
	std::string title;
	std::vector<unsigned char> bytes;
	CGainSettings nested;

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteBool("flag", flag);
		ok = stream.WriteInt("count", count) && ok;
		ok = stream.WriteFloat("level", level) && ok;
		ok = stream.WriteDouble("frequency", frequency) && ok;
		ok = stream.WriteString("title", title.c_str()) && ok;
		ok = stream.WriteData("bytes", bytes.data(), static_cast<int>(bytes.size())) && ok;
		ok = stream.WriteObject("nested", nested) && ok;
		return ok;
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = stream.ReadBool("flag", flag);
		ok = stream.ReadInt("count", count) && ok;
		ok = stream.ReadFloat("level", level) && ok;
		ok = stream.ReadDouble("frequency", frequency) && ok;
		// ReadString hands back a buffer this code must free. delete[] runs on both branches, and
		// a null text becomes an empty title.
		char* text = nullptr;
		if (stream.ReadString("title", text))
			title = text ? text : "";
		else
			ok = false;
		delete[] text;
		unsigned char* data = nullptr;
		// size starts at -1. On success, the size bytes at data are copied into the vector before
		// the buffer is released.
		int size = -1;
		if (stream.ReadData("bytes", data, size))
			bytes.assign(data, data + size);
		else
			ok = false;
		delete[] data;
		ok = stream.ReadObject("nested", nested) && ok;
		return ok;
	}
};
} // namespace

TEST(XmlDataObject, PresetExampleSavesToTheExactCompactTextInEachWriteMode)
{
	// The same two values in each mode. Mode 0 uses the value name as the tag, and mode 1 uses
	// INTEGER or STRING with a name attribute. Mode 2 puts both values on the root, which then
	// closes itself.
	const struct
	{
		int mode;
		std::string body;
	} cases[] = {
	    {0, "<Preset><version>2</version><progName>Default</progName></Preset>"},
	    {1,
	     "<Preset><INTEGER name=\"version\">2</INTEGER><STRING name=\"progName\">Default</STRING></Preset>"},
	    {2, "<Preset version=\"2\" progName=\"Default\" />"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mode);
		CXmlDataObject document("Preset", c.mode);
		EXPECT_TRUE(document.WriteInt("version", 2));
		EXPECT_TRUE(document.WriteString("progName", "Default"));
		EXPECT_EQ(SaveToString(document), kDeclaration + c.body);
	}
}

TEST(XmlDataObject, EveryKindSurvivesATextRoundTripInEachWriteMode)
{
	CEveryKind written;
	written.flag = true;
	written.count = -123456;
	written.level = 0.1f;
	written.frequency = 1234.5678901234567;
	// The angle brackets, ampersand and quotes must be escaped and restored, both in element text
	// and in mode 2 attributes.
	written.title = "Warm <Bass> & \"Air\"";
	// Covers 0 and 255, the two ends of the byte range.
	written.bytes = {0, 1, 2, 254, 255};
	written.nested.gain = -6.5f;
	written.nested.enabled = true;

	for (int mode = 0; mode <= 2; ++mode)
	{
		SCOPED_TRACE(mode);
		CXmlDataObject document("Preset", mode);
		ASSERT_TRUE(written.Serialize(document));
		const std::string text = SaveToString(document);

		// The loading document gets a different root name; after the load, the root comes from the
		// text.
		CXmlDataObject loaded("Other", mode);
		ASSERT_TRUE(loaded.LoadFromText(text.c_str(), 0));
		CEveryKind read;
		EXPECT_TRUE(read.DeSerialize(loaded));
		EXPECT_EQ(read.flag, written.flag);
		EXPECT_EQ(read.count, written.count);
		EXPECT_EQ(read.level, written.level);
		// Exact equality holds because floats are written with 11 significant digits and doubles
		// with 20, as the number-format case checks.
		EXPECT_EQ(read.frequency, written.frequency);
		EXPECT_EQ(read.title, written.title);
		EXPECT_EQ(read.bytes, written.bytes);
		EXPECT_EQ(read.nested.gain, written.nested.gain);
		EXPECT_EQ(read.nested.enabled, written.nested.enabled);
	}
}

TEST(XmlDataObject, ModeTwoNestsObjectsAsChildElementsCarryingAttributes)
{
	CXmlDataObject document("Preset", 2);
	CGainSettings settings;
	settings.gain = 0.5f;
	settings.enabled = true;
	// The nested object becomes a child element whose own values are its attributes. A true bool
	// is written as 1 and false as 0.
	EXPECT_TRUE(document.WriteObject("mid", settings));
	EXPECT_EQ(SaveToString(document), kDeclaration + "<Preset><mid gain=\"0.5\" enabled=\"1\" /></Preset>");
}

TEST(XmlDataObject, AMemoryStoreNestsWithItsItemsAndBase64Bytes)
{
	Pellix::Serialization::CMemDataObject model;
	model.WriteInt("x", 1);
	CXmlDataObject document("Preset", 0);
	EXPECT_TRUE(document.WriteObject("model", model));
	// The memory store writes its item count, one name element per index and one item element per
	// index. The int 1 appears as "AQAAAA==", which is the base64 of the bytes 1,0,0,0 per the
	// base64 table below.
	EXPECT_EQ(SaveToString(document),
	          kDeclaration + "<Preset><model><ItemsCount>1</ItemsCount><ItemName0>x</ItemName0>"
	                         "<Item0><type>2</type><value>AQAAAA==</value></Item0></model></Preset>");

	Pellix::Serialization::CMemDataObject read;
	EXPECT_TRUE(document.ReadObject("model", read));
	int x = 0;
	EXPECT_TRUE(read.ReadInt("x", x));
	EXPECT_EQ(x, 1);
}

TEST(XmlDataObject, NumbersAreWrittenAsPrintfGeneralFormOfTheWidenedValue)
{
	const float floats[] = {0.1f, 1.0f, -2.5f, 1e-5f, 123456789.0f, 1e11f, FLT_MAX, FLT_MIN, 1e-45f, 0.0f};
	for (float value : floats)
	{
		char expected[64];
		// The expected text is %.11g of the float widened to double. For example, 0.1f gives
		// 0.10000000149, so the text shows the float's binary error rather than "0.1".
		std::snprintf(expected, sizeof(expected), "%.11g", static_cast<double>(value));
		SCOPED_TRACE(expected);
		CXmlDataObject document("R", 0);
		document.WriteFloat("v", value);
		EXPECT_EQ(ReadText(document, "v"), expected);
		float read = 42.0f;
		EXPECT_TRUE(document.ReadFloat("v", read));
		// The read must restore the exact float bits, including FLT_MIN and the subnormal 1e-45f.
		EXPECT_EQ(read, value);
	}
	const double doubles[] = {0.1, 1.0 / 3.0, -1e300, 1e20, 1e19, 5e-324, 123.0};
	for (double value : doubles)
	{
		char expected[64];
		// Doubles use %.20g, so 5e-324, the smallest subnormal, and -1e300 must also read back
		// exactly.
		std::snprintf(expected, sizeof(expected), "%.20g", value);
		SCOPED_TRACE(expected);
		CXmlDataObject document("R", 0);
		document.WriteDouble("v", value);
		EXPECT_EQ(ReadText(document, "v"), expected);
		double read = 42.0;
		EXPECT_TRUE(document.ReadDouble("v", read));
		EXPECT_EQ(read, value);
	}
	CXmlDataObject document("R", 0);
	document.WriteFloat("f", 0.1f);
	document.WriteDouble("d", 0.1);
	document.WriteBool("t", true);
	document.WriteBool("n", false);
	document.WriteInt("i", -42);
	// 0.1f and 0.1 give different texts because the float is widened before formatting. Bools are
	// written as "1" and "0".
	EXPECT_EQ(ReadText(document, "f"), "0.10000000149");
	EXPECT_EQ(ReadText(document, "d"), "0.10000000000000000555");
	EXPECT_EQ(ReadText(document, "t"), "1");
	EXPECT_EQ(ReadText(document, "n"), "0");
	EXPECT_EQ(ReadText(document, "i"), "-42");
}

TEST(XmlDataObject, NumbersUseThePointAndNoGroupingUnderAGermanThreadLocale)
{
	// Changes only this thread's locale and restores it at scope end. The case is skipped when the
	// locale is not installed.
	PellixTest::CScopedThreadLocale german("de_DE.UTF-8");
	if (!german.IsActive())
		GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
	char localised[32];
	// Checks that the locale really formats 0.5 as "0,5"; otherwise the expectations below would
	// pass regardless.
	std::snprintf(localised, sizeof(localised), "%.1f", 0.5);
	ASSERT_STREQ(localised, "0,5") << "the locale should use a decimal comma, or the test proves nothing";

	CXmlDataObject document("Preset", 0);
	document.WriteFloat("gain", 1234.5f);
	document.WriteDouble("frequency", 0.25);
	document.WriteInt("count", 1234567);
	// The output keeps the point and adds no grouping: 1234.5 stays "1234.5" and 1234567 stays
	// "1234567".
	EXPECT_EQ(SaveToString(document), kDeclaration + "<Preset><gain>1234.5</gain><frequency>0.25</frequency>"
	                                                 "<count>1234567</count></Preset>");

	CXmlDataObject loaded("Preset", 0);
	// Parsing also ignores the locale and accepts an exponent: "1.5e3" reads as 1500.
	ASSERT_TRUE(loaded.LoadFromText("<Preset><gain>0.75</gain><frequency>1.5e3</frequency></Preset>", 0));
	float gain = 0;
	double frequency = 0;
	EXPECT_TRUE(loaded.ReadFloat("gain", gain));
	EXPECT_TRUE(loaded.ReadDouble("frequency", frequency));
	EXPECT_EQ(gain, 0.75f);
	EXPECT_EQ(frequency, 1500.0);
}

TEST(XmlDataObject, ReadsParseTheLeadingNumberAndKeepTheTargetWhenNothingParses)
{
	CXmlDataObject document("R", 0);
	ASSERT_TRUE(
	    document.LoadFromText("<R><a> 42abc</a><b>abc</b><c>true</c><d>2</d><e>+7</e><f>99999999999</f>"
	                          "<g>1</g><h>-0.5x</h></R>",
	                          0));
	// " 42abc" gives 42 because the leading blank is skipped and the trailing letters are ignored,
	// and "+7" gives 7. "abc", "true" and 99999999999, which is past INT_MAX, leave the starting
	// -1. Every read still reports success.
	const struct
	{
		const char* name;
		int expected;
	} ints[] = {{"a", 42}, {"b", -1}, {"c", -1}, {"d", 2}, {"e", 7}, {"f", -1}};
	for (const auto& c : ints)
	{
		SCOPED_TRACE(c.name);
		// -1 marks a target the read left unchanged.
		int value = -1;
		EXPECT_TRUE(document.ReadInt(c.name, value));
		EXPECT_EQ(value, c.expected);
	}
	bool flag = false;
	EXPECT_TRUE(document.ReadBool("c", flag)) << "an unparsable text still reports success";
	EXPECT_FALSE(flag);
	EXPECT_TRUE(document.ReadBool("g", flag));
	EXPECT_TRUE(flag);
	flag = false;
	// "2" is neither 0 nor 1, so the flag keeps its false value while the read succeeds.
	EXPECT_TRUE(document.ReadBool("d", flag)) << "only 0 and 1 are bools";
	EXPECT_FALSE(flag);
	double number = 0;
	EXPECT_TRUE(document.ReadDouble("d", number));
	EXPECT_EQ(number, 2.0);
	// Only the leading number of "-0.5x" is parsed.
	EXPECT_TRUE(document.ReadDouble("h", number));
	EXPECT_EQ(number, -0.5);
	// Reading "d" as a double did not change its stored text.
	EXPECT_EQ(ReadText(document, "d"), "2");
}

TEST(XmlDataObject, WordsForNonNumbersAreNotNumbersAndKeepTheTarget)
{
	CXmlDataObject document("R", 0);
	ASSERT_TRUE(document.LoadFromText("<R><a>nan</a><b>-inf</b><c>INFINITY</c><d>1e999</d><e>NaN(1)</e></R>", 0));
	// NaN, infinities in any spelling, the overflowing 1e999 and NaN(1) are not taken as numbers.
	// Both reads succeed and leave 3.0.
	for (const char* name : {"a", "b", "c", "d", "e"})
	{
		SCOPED_TRACE(name);
		float single = 3.0f;
		double wide = 3.0;
		EXPECT_TRUE(document.ReadFloat(name, single));
		EXPECT_TRUE(document.ReadDouble(name, wide));
		EXPECT_EQ(single, 3.0f);
		EXPECT_EQ(wide, 3.0);
	}
}

TEST(XmlDataObject, MissingValuesFailAndLeaveTargetsUnchanged)
{
	for (int mode = 0; mode <= 2; ++mode)
	{
		SCOPED_TRACE(mode);
		CXmlDataObject document("R", mode);
		document.WriteInt("present", 1);
		bool flag = true;
		int number = 5;
		float level = 1.5f;
		double frequency = 2.5;
		// These pointers aim at number only so the test can see whether ReadString or ReadData
		// overwrote them. They are never dereferenced or freed.
		char* text = reinterpret_cast<char*>(&number);
		unsigned char* data = reinterpret_cast<unsigned char*>(&number);
		int size = 9;
		CGainSettings nested;
		EXPECT_FALSE(document.HasValue("absent"));
		EXPECT_FALSE(document.ReadBool("absent", flag));
		EXPECT_FALSE(document.ReadInt("absent", number));
		EXPECT_FALSE(document.ReadFloat("absent", level));
		EXPECT_FALSE(document.ReadDouble("absent", frequency));
		EXPECT_FALSE(document.ReadString("absent", text));
		EXPECT_FALSE(document.ReadData("absent", data, size));
		EXPECT_FALSE(document.ReadObject("absent", nested));
		EXPECT_TRUE(flag);
		EXPECT_EQ(number, 5);
		EXPECT_EQ(level, 1.5f);
		EXPECT_EQ(frequency, 2.5);
		EXPECT_EQ(text, reinterpret_cast<char*>(&number));
		EXPECT_EQ(data, reinterpret_cast<unsigned char*>(&number));
		EXPECT_EQ(size, 9);
		// Removing a value that does not exist still reports success in every mode.
		EXPECT_TRUE(document.RemoveValue("absent"));
	}
}

TEST(XmlDataObject, ModeOneFindsValuesByNameAttributeAndModeZeroByTag)
{
	// One text holds a typed element with name="x" and a plain element named x, with different
	// values.
	const char* text = "<R><FLOAT name=\"x\">1.5</FLOAT><x>2.5</x></R>";
	CXmlDataObject byName("R", 1);
	ASSERT_TRUE(byName.LoadFromText(text, 0));
	CXmlDataObject byTag("R", 0);
	ASSERT_TRUE(byTag.LoadFromText(text, 0));
	double value = 0;
	// Mode 1 matches the name attribute and gets 1.5, while mode 0 matches the tag and gets 2.5.
	// In mode 0, FLOAT is just another tag name.
	EXPECT_TRUE(byName.ReadDouble("x", value));
	EXPECT_EQ(value, 1.5);
	EXPECT_TRUE(byTag.ReadDouble("x", value));
	EXPECT_EQ(value, 2.5);
	EXPECT_TRUE(byTag.ReadDouble("FLOAT", value));
	EXPECT_EQ(value, 1.5);
}

TEST(XmlDataObject, RewritingAValueMovesItToTheEnd)
{
	CXmlDataObject document("R", 0);
	document.WriteInt("a", 1);
	document.WriteInt("b", 2);
	// Writing "a" again drops the old element and appends a new one, so "b" now comes first.
	document.WriteInt("a", 3);
	EXPECT_EQ(SaveToString(document), kDeclaration + "<R><b>2</b><a>3</a></R>");
	CXmlDataObject typed("R", 1);
	typed.WriteInt("a", 1);
	// In mode 1, the rewrite also replaces the INTEGER tag with STRING.
	typed.WriteString("a", "x");
	EXPECT_EQ(SaveToString(typed), kDeclaration + "<R><STRING name=\"a\">x</STRING></R>");
}

TEST(XmlDataObject, TextsThatAreNotUtf8AreStoredAsUtf8AndKeepTheValuesAfterThem)
{
	// A text that is not valid UTF-8 is stored with each byte at or above 0x80 re-encoded as two
	// UTF-8 bytes; for example, 0xE9 becomes C3 A9. A '<' among such bytes survives. Valid UTF-8,
	// such as the last case, is stored unchanged.
	const struct
	{
		const char* written;
		const char* read;
	} cases[] = {
	    {"Caf\xE9", "Caf\xC3\xA9"},
	    {"\xF0<\xC2", "\xC3\xB0<\xC3\x82"},
	    {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
	    {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
	};
	for (int mode = 0; mode <= 2; ++mode)
	{
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::to_string(mode) + " " + c.read);
			CXmlDataObject written("Preset", mode);
			written.WriteString("progName", c.written);
			// A value written after the text checks that the converted bytes did not break or
			// swallow the following value.
			written.WriteInt("bypass", 1);
			const std::string text = SaveToString(written);
			CXmlDataObject loaded("Preset", mode);
			ASSERT_TRUE(loaded.LoadFromText(text.c_str(), 0));
			EXPECT_EQ(ReadText(loaded, "progName"), c.read);
			int bypass = 0;
			EXPECT_TRUE(loaded.ReadInt("bypass", bypass));
			EXPECT_EQ(bypass, 1);
		}
	}
}

TEST(XmlDataObject, NullTextIsWrittenAsAnEmptyText)
{
	for (int mode = 0; mode <= 2; ++mode)
	{
		SCOPED_TRACE(mode);
		CXmlDataObject document("R", mode);
		// A null pointer is accepted and reads back as an empty text, never as null ("<null>").
		EXPECT_TRUE(document.WriteString("name", nullptr));
		EXPECT_EQ(ReadText(document, "name"), "");
	}
}

TEST(XmlDataObject, DataIsStoredAsPaddedBase64)
{
	// Each 3 bytes give 4 characters. Two bytes give "AQI=" and one byte gives "AQ==", and no
	// bytes give an empty text. 0xFB FF BF uses '+' and '/', the last two characters of the
	// standard alphabet.
	const struct
	{
		std::vector<unsigned char> bytes;
		const char* text;
	} cases[] = {
	    {{1, 2, 3}, "AQID"},          {{1, 2}, "AQI="}, {{1}, "AQ=="}, {{}, ""}, {{1, 0, 0, 0}, "AQAAAA=="},
	    {{0xFB, 0xFF, 0xBF}, "+/+/"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		CXmlDataObject document("R", 0);
		EXPECT_TRUE(document.WriteData("d", c.bytes.data(), static_cast<int>(c.bytes.size())));
		EXPECT_EQ(ReadText(document, "d"), c.text);

		CXmlDataObject loaded("R", 0);
		ASSERT_TRUE(loaded.LoadFromText(SaveToString(document).c_str(), 0));
		unsigned char* data = nullptr;
		int size = -1;
		EXPECT_TRUE(loaded.ReadData("d", data, size));
		const std::unique_ptr<unsigned char[]> owned(data);
		ASSERT_EQ(size, static_cast<int>(c.bytes.size()));
		// Empty data reads back as a null pointer with size 0, and any other data as a buffer the
		// caller frees.
		EXPECT_EQ(data == nullptr, c.bytes.empty());
		// With no bytes, std::equal compares nothing and never touches the null pointer.
		EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), data));
	}
}

TEST(XmlDataObject, InvalidBase64FailsTheReadAndLeavesTheTargets)
{
	// Rejected texts: a length not a multiple of four, a character outside the alphabet, three
	// pads, nothing but pads, data after a complete padded group, a pad followed by data, and a
	// blank.
	const char* texts[] = {"AQI", "AQ*=", "A===", "====", "AQ==AQID", "AQ=D", "A Q="};
	for (const char* text : texts)
	{
		SCOPED_TRACE(text);
		CXmlDataObject document("R", 0);
		// Stored as a plain string, so the base64 check happens only when ReadData decodes it.
		document.WriteString("d", text);
		unsigned char marker = 0;
		unsigned char* data = &marker;
		int size = 77;
		EXPECT_FALSE(document.ReadData("d", data, size));
		EXPECT_EQ(data, &marker);
		EXPECT_EQ(size, 77);
	}
}

TEST(XmlDataObject, AValueElementHoldingAnElementHasNoNumberAndAnEmptyText)
{
	CXmlDataObject document("R", 0);
	// "v" holds an element rather than text, so ReadInt fails and keeps 5, while ReadString
	// succeeds with an empty text.
	ASSERT_TRUE(document.LoadFromText("<R><v><inner>1</inner></v></R>", 0));
	int number = 5;
	EXPECT_FALSE(document.ReadInt("v", number));
	EXPECT_EQ(number, 5);
	EXPECT_EQ(ReadText(document, "v"), "");
}

TEST(XmlDataObject, LoadFromTextAcceptsAnyRootAndReadsOnlyTheGivenLength)
{
	CXmlDataObject document("Preset", 0);
	const std::string root = "<Root><version>3</version></Root>";
	const std::string text = root + "<?garbage <<<";
	EXPECT_STREQ(document.GetElementName(), "Preset");
	// A length of root.size() stops the parse before the trailing garbage. Elsewhere, 0 is passed
	// with texts that end at their NUL.
	ASSERT_TRUE(document.LoadFromText(text.c_str(), root.size()));
	// The root name is taken from the loaded text, replacing the one given to the constructor.
	EXPECT_STREQ(document.GetElementName(), "Root");
	int version = 0;
	EXPECT_TRUE(document.ReadInt("version", version));
	EXPECT_EQ(version, 3);
	document.WriteInt("extra", 1);
	// New values append to the loaded root. The saved text has no declaration, like the loaded
	// text.
	EXPECT_EQ(SaveToString(document), "<Root><version>3</version><extra>1</extra></Root>");

	// Text after the closing root tag is ignored, and the new load replaces the previous document.
	ASSERT_TRUE(document.LoadFromText("<Other><version>4</version></Other>trailing", 0));
	EXPECT_TRUE(document.ReadInt("version", version));
	EXPECT_EQ(version, 4);
}

TEST(XmlDataObject, AFailedLoadLeavesAStreamWithoutElementUntilTheNextLoad)
{
	// Empty text, blanks only, an unclosed root, a cut end tag, and text without any markup.
	const char* badTexts[] = {"", "   ", "<Preset><a>1</a>", "<Preset><a>1</a></Pre", "no markup"};
	for (const char* bad : badTexts)
	{
		SCOPED_TRACE(bad);
		CXmlDataObject document("Preset", 0);
		EXPECT_FALSE(document.LoadFromText(bad, 0));
		int number = 5;
		EXPECT_FALSE(document.ReadInt("a", number));
		EXPECT_FALSE(document.WriteInt("a", 1));
		EXPECT_FALSE(document.HasValue("a"));
		EXPECT_FALSE(document.RemoveValue("a"));
		// After a failed load there is no root element: reads, writes, HasValue and RemoveValue
		// all fail, and the name is null.
		EXPECT_EQ(document.GetElementName(), nullptr);
		// Clear followed by a good load gives a working document again.
		document.Clear();
		EXPECT_TRUE(document.LoadFromText("<Preset><a>2</a></Preset>", 0));
		EXPECT_TRUE(document.ReadInt("a", number));
		EXPECT_EQ(number, 2);
	}
	CXmlDataObject document("Preset", 0);
	// A null text fails, and so does a file in a folder that does not exist.
	EXPECT_FALSE(document.LoadFromText(nullptr, 0));
	EXPECT_FALSE(document.LoadFromFile("/nonexistent/folder/state.preset"));
}

TEST(XmlDataObject, ANulByteEndsTheTextInsteadOfHangingTheLoad)
{
	// The lengths count the NUL byte: 4 for the first text, 27 for the next two and 26 for the
	// last. A NUL inside an element's content or tag ends the text with the document unfinished. A
	// NUL right after the root end tag still loads.
	const struct
	{
		std::string text;
		bool loads;
	} cases[] = {
	    {std::string("<v>\0", 4), false},
	    {std::string("<Preset><a>1\0</a></Preset>", 27), false},
	    {std::string("<Preset><a\0>1</a></Preset>", 27), false},
	    // A host's saved state: the text's terminating NUL is part of the stored bytes.
	    {std::string("<Preset><a>1</a></Preset>\0", 26), true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text.substr(0, c.text.find('\0')));
		CXmlDataObject document("Preset", 0);
		EXPECT_EQ(document.LoadFromText(c.text.data(), c.text.size()), c.loads);
		int number = 0;
		EXPECT_EQ(document.ReadInt("a", number), c.loads);
	}
}

TEST(XmlDataObject, CDataInsideAnEndTagIsRefusedInsteadOfEndingTheProcess)
{
	// A CDATA start inside an end tag, with or without blanks before it, makes the load fail.
	// CDATA as an element's content, or after a complete end tag, still loads.
	const struct
	{
		const char* text;
		bool loads;
	} cases[] = {
	    {"<Preset><a>1</<![CDATA[a></a></Preset>", false},
	    {"<Preset><a>1< \t</a<![CDATA[x]]></a></Preset>", false},
	    {"<Preset><a>1<</<![CDATA[</a></Preset>", false},
	    // CDATA as content and after a complete end tag is read as before.
	    {"<Preset><a><![CDATA[1]]></a><b>2</b><![CDATA[x]]></Preset>", true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		CXmlDataObject document("Preset", 0);
		EXPECT_EQ(document.LoadFromText(c.text, 0), c.loads);
	}
}

TEST(XmlDataObject, ATextCutShortIsNotParsedAtAll)
{
	// Cut inside a UTF-8 sequence, whose lead byte announces more bytes than are left: the parser
	// would step over the end of the text. The long text puts the end at the edge of the reader's
	// buffer.
	const std::string head = kDeclaration + "<Preset><a>1</a><b>";
	// The third text is exactly 8000 bytes: the head, then x's up to byte 7999, then the lead byte
	// 0xF3 as its last byte.
	const std::string cuts[] = {head + "Caf\xC3", head + "\xF3",
	                            head + std::string(8000 - head.size() - 1, 'x') + "\xF3"};
	for (const std::string& text : cuts)
	{
		SCOPED_TRACE(text.size());
		CXmlDataObject document("Preset", 0);
		EXPECT_FALSE(document.LoadFromText(text.c_str(), text.size()));
		// A refused load leaves nothing to save.
		EXPECT_EQ(SaveToString(document), "");
	}
}

TEST(XmlDataObject, DeeplyNestedDocumentsAreRefusedInsteadOfExhaustingTheStack)
{
	std::string text;
	// 200000 levels is 600000 bytes of open tags, nested far deeper than any real document. Each
	// form of the text must be refused.
	const int depth = 200000;
	for (int i = 0; i < depth; ++i)
		text += "<a>";
	for (int i = 0; i < depth; ++i)
		text += "</a>";
	CXmlDataObject document("a", 0);
	EXPECT_FALSE(document.LoadFromText(text.c_str(), 0));

	PellixTest::CTempFolder folder;
	// The file route must refuse the same nesting as the text route.
	EXPECT_FALSE(document.LoadFromFile(folder.WriteFile("deep.xml", text).c_str()));

	std::string reasonable;
	// Sixty-four levels put '>' and "/>" inside quoted attribute values, a tag inside a comment
	// and one inside CDATA. The text must still load, so none of those characters may count as a
	// tag or an end of one.
	for (int i = 0; i < 64; ++i)
		reasonable += "<a x='>' y=\"/>\"><!-- <b> --><![CDATA[<c>]]>";
	for (int i = 0; i < 64; ++i)
		reasonable += "</a>";
	EXPECT_TRUE(document.LoadFromText(reasonable.c_str(), 0));
}

TEST(XmlDataObject, DocumentsThatWouldCostMoreThanAnyStateOrPresetsFileAreRefusedBeforeParsing)
{
	// Each kind of node costs TinyXML an object; a few bytes of markup must not buy one beyond the
	// bound of 2^19. Attributes also cost time with the square of their number on one element.
	const auto repeat = [](const std::string& unit, int count)
	{
		std::string text;
		for (int i = 0; i < count; ++i)
			text += unit;
		return text;
	};
	std::string attributes;
	// Builds attributes b0 to b64, 65 in all, on one element.
	for (int i = 0; i < 65; ++i)
		attributes += " b" + std::to_string(i) + "=''";
	// The bound is 2^19 = 524288 nodes. 500000 empty elements plus the root fit, but 530000
	// elements or comments do not. 270000 text-plus-element pairs make 540000 nodes. 110000
	// elements with four attributes each count 550000 nodes with attributes included. The substr
	// cut before " b64" leaves b0 to b63.
	const struct
	{
		const char* what;
		std::string text;
		bool loads;
	} cases[] = {
	    {"empty elements within the bound", "<R>" + repeat("<a/>", 500000) + "</R>", true},
	    {"empty elements past the bound", "<R>" + repeat("<a/>", 530000) + "</R>", false},
	    {"comments past the bound", "<R>" + repeat("<!---->", 530000) + "</R>", false},
	    {"texts and elements past the bound", "<R>" + repeat("x<a/>", 270000) + "</R>", false},
	    {"attributes past the bound", "<R>" + repeat("<a b='' c='' d='' e=''/>", 110000) + "</R>", false},
	    {"64 attributes on one element", "<R" + attributes.substr(0, attributes.rfind(" b64")) + "/>", true},
	    {"65 attributes on one element", "<R" + attributes + "/>", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CXmlDataObject document("R", 0);
		EXPECT_EQ(document.LoadFromText(c.text.c_str(), c.text.size()), c.loads);
	}
}

TEST(XmlDataObject, FilesThatAreNotRegularOrLargerThan16MiBAreRefusedWithoutWaiting)
{
	PellixTest::CTempFolder folder;
	ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0600), 0);
	ASSERT_EQ(symlink(folder.PathOf("fifo").c_str(), folder.PathOf("to-fifo").c_str()), 0);
	ASSERT_EQ(mkdir(folder.PathOf("folder").c_str(), 0700), 0);
	// Line ends are CR LF, a lone CR, and a CR LF inside the text of "b".
	const std::string document = "<Preset>\r\n<a>1</a>\r<b>x\r\ny</b></Preset>";
	// Blanks after the root pad the file to the bound and one byte past it.
	const std::string atBound = document + std::string((16 << 20) - document.size(), ' ');
	// A FIFO, a link to it, a folder and /dev/zero are not regular files and must fail without
	// blocking, and so must an empty file. 16<<20 is 16777216 bytes: the file of exactly that size
	// loads, and one extra blank fails.
	const struct
	{
		std::string path;
		bool loads;
	} cases[] = {
	    {folder.PathOf("fifo"), false},
	    {folder.PathOf("to-fifo"), false},
	    {folder.PathOf("folder"), false},
	    {"/dev/zero", false},
	    {folder.WriteFile("empty.xml", ""), false},
	    {folder.WriteFile("over.xml", atBound + " "), false},
	    {folder.WriteFile("at.xml", atBound), true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.path);
		CXmlDataObject loaded("Preset", 0);
		EXPECT_EQ(loaded.LoadFromFile(c.path.c_str()), c.loads);
		if (c.loads)
		{
			// A line end inside a text is one blank, as TinyXML's own file reading leaves it.
			EXPECT_EQ(ReadText(loaded, "b"), "x y");
		}
	}
}

TEST(XmlDataObject, CopyValuesFromKeepsAnotherDocumentsPartExactly)
{
	const std::string text = "<Preset><model a=\"1\"><plugin><state><v>2</v><e/></state></plugin>"
	                         "<w> t </w></model></Preset>";
	CXmlDataObject source("Preset", 0);
	ASSERT_TRUE(source.LoadFromText(text.c_str(), 0));
	// Receives the stream positioned on the "model" element and copies that element's whole
	// content into kept. The reference dynamic_cast throws if the stream is not an XML stream.
	struct CKeep : public virtual Pellix::Serialization::IDeSerialize
	{
		bool DeSerialize(const IReadDataStream& stream) override
		{
			return kept.CopyValuesFrom(dynamic_cast<const CXmlBaseDataObject&>(stream));
		}
		CXmlDataObject kept{"model", 0};
	} keep;
	ASSERT_TRUE(source.ReadObject("model", keep));
	// Copies kept into the element that WriteObject creates on the target.
	struct CWrite : public virtual Pellix::Serialization::ISerialize
	{
		explicit CWrite(const CXmlDataObject& from) : from(from) {}
		bool Serialize(IWriteDataStream& stream) const override
		{
			return dynamic_cast<CXmlBaseDataObject&>(stream).CopyValuesFrom(from);
		}
		const CXmlDataObject& from;
	};
	CXmlDataObject target("Preset", 0);
	target.WriteInt("version", 2);
	ASSERT_TRUE(target.WriteObject("model", CWrite(keep.kept)));
	// The attribute "a", the nested elements and the empty "e" survive. " t " comes back trimmed
	// as "t", and <e/> is written as "<e />".
	EXPECT_EQ(SaveToString(target), kDeclaration + "<Preset><version>2</version><model a=\"1\"><plugin><state><v>2</v>"
	                                                "<e /></state></plugin><w>t</w></model></Preset>");
	// Copying a document's values into itself is refused.
	EXPECT_FALSE(source.CopyValuesFrom(source));
}

TEST(XmlDataObject, SavesToAFileWithFourSpaceIndentationAndLoadsItBack)
{
	PellixTest::CTempFolder folder;
	const std::string path = folder.PathOf("state.preset");
	CXmlDataObject document("Preset", 0);
	document.WriteInt("version", 2);
	CGainSettings settings;
	settings.gain = 0.5f;
	document.WriteObject("state", settings);
	ASSERT_TRUE(document.SaveToFile(path.c_str()));
	// Unlike SaveToText, file output puts the declaration on its own line, indents each level by
	// four spaces and ends with a newline.
	EXPECT_EQ(PellixTest::CTempFolder::ReadFile(path), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
	                                                   "<Preset>\n"
	                                                   "    <version>2</version>\n"
	                                                   "    <state>\n"
	                                                   "        <gain>0.5</gain>\n"
	                                                   "        <enabled>0</enabled>\n"
	                                                   "    </state>\n"
	                                                   "</Preset>\n");

	// The root name "Anything" is replaced by the file's root.
	CXmlDataObject loaded("Anything", 0);
	ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
	int version = 0;
	CGainSettings read;
	EXPECT_TRUE(loaded.ReadInt("version", version));
	EXPECT_TRUE(loaded.ReadObject("state", read));
	EXPECT_EQ(version, 2);
	EXPECT_EQ(read.gain, 0.5f);
	// A save into a folder that does not exist fails.
	EXPECT_FALSE(document.SaveToFile(folder.PathOf("missing/folder/state.preset").c_str()));
}

namespace
{

// Saves in a child process whose files may not grow past limit bytes: 0 when the save reported
// success, 1 when it reported failure, -1 when the child did not end normally.
int SaveWithFileSizeLimit(const CXmlDataObject& document, const std::string& path, rlim_t limit)
{
	// Forked so that the file size limit and the ignored signal affect only the child.
	const pid_t child = fork();
	if (child == 0)
	{
		// A write past the limit then fails with EFBIG instead of ending the process.
		signal(SIGXFSZ, SIG_IGN);
		// The soft and hard limits are both set to limit. If setrlimit fails, exit code 2 fails
		// the callers, which expect only 0 or 1.
		const struct rlimit bound = {limit, limit};
		if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
			_exit(2);
		// _exit skips the atexit handlers and stdio flushing inherited from the test runner in the
		// parent.
		_exit(document.SaveToFile(path.c_str()) ? 0 : 1);
	}
	int status = 0;
	// Returns -1 if the fork or the wait fails, or if the child was ended by a signal.
	if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
		return -1;
	return WEXITSTATUS(status);
}

} // namespace

TEST(XmlDataObject, SaveToFileReplacesOnlyRegularFilesTheUserMayWriteAndKeepsTheOldBytesOtherwise)
{
	PellixTest::CTempFolder folder;
	CXmlDataObject document("Preset", 0);
	document.WriteInt("version", 2);
	folder.WriteFile("read-only.preset", "old bytes");
	// Mode 0444 makes the file read-only for its owner.
	ASSERT_EQ(chmod(folder.PathOf("read-only.preset").c_str(), 0444), 0);
	// Opening a FIFO for writing would wait for a reader for ever.
	ASSERT_EQ(mkfifo(folder.PathOf("fifo.preset").c_str(), 0644), 0);
	ASSERT_EQ(mkdir(folder.PathOf("folder.preset").c_str(), 0755), 0);
	// The name list taken before the saves must not change, so a failed save may leave no
	// temporary file behind.
	const std::vector<std::string> before = folder.ListNames();
	for (const char* name : {"read-only.preset", "fifo.preset", "folder.preset"})
	{
		SCOPED_TRACE(name);
		EXPECT_FALSE(document.SaveToFile(folder.PathOf(name).c_str()));
		EXPECT_EQ(folder.ListNames(), before);
	}
	EXPECT_EQ(PellixTest::CTempFolder::ReadFile(folder.PathOf("read-only.preset")), "old bytes");

	// A link stays a link; the file it names gets the document and keeps its mode.
	folder.WriteFile("mine.preset", "old bytes");
	ASSERT_EQ(chmod(folder.PathOf("mine.preset").c_str(), 0640), 0);
	// A relative link, resolved against the link's own folder.
	ASSERT_EQ(symlink("mine.preset", folder.PathOf("link.preset").c_str()), 0);
	ASSERT_TRUE(document.SaveToFile(folder.PathOf("link.preset").c_str()));
	struct stat info;
	ASSERT_EQ(lstat(folder.PathOf("link.preset").c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	ASSERT_EQ(stat(folder.PathOf("mine.preset").c_str(), &info), 0);
	// The mode bits of the linked file stay 0640 after the save.
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	EXPECT_EQ(PellixTest::CTempFolder::ReadFile(folder.PathOf("mine.preset")),
	          kDeclaration + "\n<Preset>\n    <version>2</version>\n</Preset>\n");
}

TEST(XmlDataObject, ASaveThatCannotBeWrittenWholeLeavesTheOldFileAndNoTemporaryFile)
{
	PellixTest::CTempFolder folder;
	const std::string path = folder.WriteFile("state.preset", "old bytes");
	// Far longer than the smaller limit.
	CXmlDataObject document("Preset", 0);
	for (int i = 0; i < 100; ++i)
		document.WriteFloat(("param" + std::to_string(i)).c_str(), 0.25f * static_cast<float>(i));
	// 100 float values need far more than 64 bytes. The save reports failure, the old bytes stay,
	// and no other name appears in the folder.
	EXPECT_EQ(SaveWithFileSizeLimit(document, path, 64), 1);
	EXPECT_EQ(PellixTest::CTempFolder::ReadFile(path), "old bytes");
	EXPECT_EQ(folder.ListNames(), std::vector<std::string>{"state.preset"});

	// The same save with room enough succeeds.
	EXPECT_EQ(SaveWithFileSizeLimit(document, path, 1 << 20), 0);
	PellixTest::CTempFolder elsewhere;
	ASSERT_TRUE(document.SaveToFile(elsewhere.PathOf("reference").c_str()));
	// The limited child's output must match a save made without any limit.
	EXPECT_EQ(PellixTest::CTempFolder::ReadFile(path),
	          PellixTest::CTempFolder::ReadFile(elsewhere.PathOf("reference")));
	EXPECT_EQ(folder.ListNames(), std::vector<std::string>{"state.preset"});
}

TEST(XmlDataObject, ClearAndRemoveValueAlsoTakeAttributesInModeTwo)
{
	CXmlDataObject document("R", 2);
	document.WriteInt("a", 1);
	document.WriteInt("b", 2);
	CGainSettings settings;
	document.WriteObject("o", settings);
	// In mode 2, "a" is an attribute of the root, so RemoveValue drops that attribute and leaves
	// "b" and the child element.
	EXPECT_TRUE(document.RemoveValue("a"));
	EXPECT_EQ(SaveToString(document), kDeclaration + "<R b=\"2\"><o gain=\"0\" enabled=\"0\" /></R>");
	document.Clear();
	// Clear removes both attributes and child elements, leaving a self-closing root.
	EXPECT_EQ(SaveToString(document), kDeclaration + "<R />");
	EXPECT_FALSE(document.HasValue("b"));
}
