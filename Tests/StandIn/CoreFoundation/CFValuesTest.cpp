#include "StandIn/CoreFoundation/CoreFoundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using StandIn::CoreFoundation::GetLiveObjectCount;

// Every test checks that what it created is gone at its end.
class CFValues : public ::testing::Test
{
protected:
	void SetUp() override { m_LiveAtStart = GetLiveObjectCount(); }
	void TearDown() override { EXPECT_EQ(GetLiveObjectCount(), m_LiveAtStart); }

private:
	long m_LiveAtStart = 0;
};

TEST_F(CFValues, StringsAreMadeOnlyFromWellFormedUTF8WithoutEmbeddedNul)
{
	struct SCase
	{
		const char* name;
		std::string bytes;
		bool valid;
	};
	const SCase cases[] = {
	    {"ascii", "MIDI Out", true},
	    {"empty", "", true},
	    {"two-byte e acute", "caf\xC3\xA9", true},
	    {"four-byte", "\xF0\x9F\x8E\xB5", true},
	    {"lone continuation", "\x80", false},
	    {"overlong slash", "\xC0\xAF", false},
	    {"surrogate", "\xED\xA0\x80", false},
	    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
	    {"truncated", "\xE2\x82", false},
	    {"embedded NUL", std::string("a\0b", 3), false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The length is passed explicitly so that the embedded NUL reaches the check instead of
		// ending the input.
		CFStringHandle text = CFStringCreateWithBytes(c.bytes.data(), static_cast<long>(c.bytes.size()));
		EXPECT_EQ(text != nullptr, c.valid);
		if (text != nullptr)
		{
			EXPECT_EQ(std::string(CFStringGetUTF8(text)), c.bytes);
			// Length counts bytes, so the two-byte case reports its byte count, not its character
			// count.
			EXPECT_EQ(CFStringGetLength(text), static_cast<long>(c.bytes.size()));
		}
		// Refused cases release null as well, so CFRelease must accept null.
		CFRelease(text);
	}
	EXPECT_EQ(CFStringCreateWithCString(nullptr), nullptr);
	// A negative length is refused, and so is a null pointer with a non-zero length.
	EXPECT_EQ(CFStringCreateWithBytes("abc", -1), nullptr);
	EXPECT_EQ(CFStringCreateWithBytes(nullptr, 3), nullptr);
}

TEST_F(CFValues, GetCStringCutsAtACharacterBoundaryAndAlwaysTerminates)
{
	struct SCase
	{
		const char* text;
		long size;
		const char* expected;
		bool whole;
	};
	// "\xC3\xA9" is one two-byte character.
	const SCase cases[] = {
	    {"abc", 4, "abc", true},      {"abc", 3, "ab", false},
	    {"abc", 1, "", false},        {"a\xC3\xA9", 4, "a\xC3\xA9", true},
	    {"a\xC3\xA9", 3, "a", false}, {"\xC3\xA9z", 2, "", false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size));
		CFStringHandle text = CFStringCreateWithCString(c.text);
		char buffer[8];
		std::memset(buffer, 'x', sizeof buffer);
		// The size includes the terminator: "abc" with size 3 yields "ab" and returns false. A cut
		// never splits a character, so the two-byte character is dropped whole.
		EXPECT_EQ(CFStringGetCString(text, buffer, c.size), c.whole);
		EXPECT_STREQ(buffer, c.expected);
		// Nothing beyond the given size is touched.
		EXPECT_EQ(buffer[c.size], 'x');
		CFRelease(text);
	}
	// A null string returns false and leaves the buffer exactly as it was.
	char buffer[4] = "zz";
	EXPECT_FALSE(CFStringGetCString(nullptr, buffer, 4));
	EXPECT_STREQ(buffer, "zz");
}

TEST_F(CFValues, ANameLongerThanAFiftyTwoByteFieldIsCutToFiftyOneBytes)
{
	const std::string name(60, 'n');
	CFStringHandle text = CFStringCreateWithCString(name.c_str());
	char field[52];
	// A 52-byte field holds 51 bytes plus the terminator. The string itself keeps all 60 bytes.
	EXPECT_FALSE(CFStringGetCString(text, field, sizeof field));
	EXPECT_EQ(std::string(field), name.substr(0, 51));
	EXPECT_EQ(std::string(CFStringGetUTF8(text)), name);
	CFRelease(text);
}

TEST_F(CFValues, DataCopiesExactlyTheGivenBytesAndRefusesBadLengths)
{
	const uint8_t bytes[] = {1, 0, 2, 0};
	CFDataHandle data = CFDataCreate(bytes, 4);
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(CFDataGetLength(data), 4);
	EXPECT_EQ(std::memcmp(CFDataGetBytePtr(data), bytes, 4), 0);
	// The bytes are copied, not aliased.
	EXPECT_NE(CFDataGetBytePtr(data), bytes);
	CFRelease(data);

	CFDataHandle empty = CFDataCreate(nullptr, 0);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(CFDataGetLength(empty), 0);
	// Empty data has length 0 and a null byte pointer. Asking for the length of null gives 0.
	EXPECT_EQ(CFDataGetBytePtr(empty), nullptr);
	CFRelease(empty);

	EXPECT_EQ(CFDataCreate(bytes, -1), nullptr);
	EXPECT_EQ(CFDataCreate(nullptr, 4), nullptr);
	EXPECT_EQ(CFDataGetLength(nullptr), 0);
}

TEST_F(CFValues, NumbersGiveIntegersOnlyWhenTheValueIsWholeAndInRange)
{
	struct SCase
	{
		double value;
		bool ok;
		int64_t expected;
	};
	// 9223372036854775808.0 is 2 to the 63rd, one past INT64_MAX, so it is refused. Its negative
	// is exactly INT64_MIN, so it is accepted. On failure, out keeps 99.
	const SCase cases[] = {
	    {2.0, true, 2},
	    {-7.0, true, -7},
	    {2.5, false, 0},
	    {9223372036854775808.0, false, 0},
	    {-9223372036854775808.0, true, INT64_MIN},
	    {1.0 / 0.0, false, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.value);
		CFNumberHandle number = CFNumberCreateDouble(c.value);
		int64_t out = 99;
		EXPECT_EQ(CFNumberGetInteger(number, &out), c.ok);
		EXPECT_EQ(out, c.ok ? c.expected : 99);
		CFRelease(number);
	}
	// A number made from an integer returns INT64_MAX exactly, a value a double cannot hold.
	CFNumberHandle integer = CFNumberCreateInteger(INT64_MAX);
	int64_t out = 0;
	EXPECT_TRUE(CFNumberGetInteger(integer, &out));
	EXPECT_EQ(out, INT64_MAX);
	CFRelease(integer);
}

TEST_F(CFValues, FileURLsNeedAnAbsolutePath)
{
	CFStringHandle absolute = CFStringCreateWithCString("/a/b.bundle");
	CFStringHandle relative = CFStringCreateWithCString("a/b");
	CFStringHandle empty = CFStringCreateWithCString("");
	// A file URL is built from an absolute path and round-trips to an equal path. Relative, empty
	// and null paths are refused.
	CFURLHandle url = CFURLCreateWithFileSystemPath(absolute, false);
	ASSERT_NE(url, nullptr);
	EXPECT_FALSE(CFURLIsDirectory(url));
	CFStringHandle path = CFURLCopyFileSystemPath(url);
	EXPECT_TRUE(CFEqual(path, absolute));
	EXPECT_EQ(CFURLCreateWithFileSystemPath(relative, false), nullptr);
	EXPECT_EQ(CFURLCreateWithFileSystemPath(empty, true), nullptr);
	EXPECT_EQ(CFURLCreateWithFileSystemPath(nullptr, true), nullptr);
	for (CFTypeHandle value : {CFTypeHandle(absolute), CFTypeHandle(relative), CFTypeHandle(empty),
	                           CFTypeHandle(url), CFTypeHandle(path)})
		CFRelease(value);
}

TEST_F(CFValues, CheckedCastsAnswerOnlyForTheirOwnKind)
{
	CFStringHandle text = CFStringCreateWithCString("x");
	CFDataHandle data = CFDataCreate(nullptr, 0);
	// Each cast returns the same handle for its own kind and null for any other kind or for null.
	// CFEqual across kinds is false.
	EXPECT_EQ(CFAsString(text), text);
	EXPECT_EQ(CFAsData(text), nullptr);
	EXPECT_EQ(CFAsDictionary(text), nullptr);
	EXPECT_EQ(CFAsData(data), data);
	EXPECT_EQ(CFAsString(data), nullptr);
	EXPECT_EQ(CFAsNumber(nullptr), nullptr);
	EXPECT_FALSE(CFEqual(text, data));
	CFRelease(text);
	CFRelease(data);
}

} // namespace
