/*
 * Tests CDataBuffer, which holds one value of one kind (bool, int, float, double, text, raw data
 * or a captured object) and writes it to a stream as an int "type" and a data block "value".
 * StoredBytes serializes a buffer into a CMemDataObject and reads those two fields back; Readable
 * tries every getter to list which kinds a buffer answers to. The tests cover the stored byte
 * form, getters and comparisons that accept only the stored kind, null versus empty text and data,
 * objects passing through the stored form, and stored input that is partial or hand-built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/Serialization/CDataBuffer.h"
#include "Pellix/Serialization/CMemDataObject.h"

using namespace Pellix::Serialization;

namespace
{
// Serializes the buffer, then reads back its "type" int and its "value" block; the block read is
// freed by owner after its bytes are copied into the returned vector.
std::vector<unsigned char> StoredBytes(const CDataBuffer& buffer, int& type)
{
	CMemDataObject stream;
	EXPECT_TRUE(buffer.Serialize(stream));
	EXPECT_TRUE(stream.ReadInt("type", type));
	unsigned char* data = nullptr;
	int size = -1;
	EXPECT_TRUE(stream.ReadData("value", data, size));
	std::unique_ptr<unsigned char[]> owner(data);
	// A null block gives an empty vector whatever size says, which avoids arithmetic on a null
	// pointer.
	return std::vector<unsigned char>(data, data + (data ? size : 0));
}

// Reads any object store without looking at it.
class CAnything : public IDeSerialize
{
public:
	// Accepts any store without reading it, so GetObject succeeds or fails only according to the
	// buffer's kind.
	bool DeSerialize(const IReadDataStream&) override { return true; }
};

// Which getters succeed on a buffer, as a text of kind letters.
std::string Readable(const CDataBuffer& buffer)
{
	// Every getter is tried in a fixed order on the same buffer and adds one letter when it
	// succeeds; for example, a buffer set with SetInt gives "i".
	std::string kinds;
	bool b = false;
	int i = 0;
	float f = 0;
	double d = 0;
	char* s = nullptr;
	unsigned char* data = nullptr;
	int size = 0;
	CAnything object;
	if (buffer.GetBool(b))
		kinds += "b";
	if (buffer.GetInt(i))
		kinds += "i";
	if (buffer.GetFloat(f))
		kinds += "f";
	if (buffer.GetDouble(d))
		kinds += "d";
	if (buffer.GetString(s))
		kinds += "s";
	// A successful GetString hands back a new[] copy for the caller to free; after a failure s is
	// still null, and delete[] of null does nothing.
	delete[] s;
	if (buffer.GetData(data, size))
		kinds += "x";
	delete[] data;
	if (buffer.GetObject(object))
		kinds += "o";
	return kinds;
}

class CPair : public ISerializable
{
public:
	int first = 0;
	std::string second;
	bool failWrites = false;

	// The result is taken only after both fields are written, so failWrites makes the call fail
	// without leaving a field out.
	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteInt("first", first);
		// The write comes before && ok, so the second field is written even if the first write
		// failed.
		ok = stream.WriteString("second", second.c_str()) && ok;
		return ok && !failWrites;
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		char* text = nullptr;
		bool ok = stream.ReadInt("first", first);
		// A null text is kept as an empty string.
		if (stream.ReadString("second", text))
			second = text ? text : "";
		else
			ok = false;
		delete[] text;
		return ok;
	}
};
} // namespace

TEST(DataBuffer, StoresEachKindInItsMachineByteForm)
{
	const unsigned char intOne[] = {0x01, 0x00, 0x00, 0x00};
	const unsigned char floatOne[] = {0x00, 0x00, 0x80, 0x3F};
	const unsigned char doubleOne[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
	const unsigned char text[] = {0x61, 0x62, 0x63, 0x00};
	// Static because the captureless lambdas below, which convert to function pointers, can name
	// it only if it has static storage; the other arrays are used outside the lambdas.
	static const unsigned char bytes[] = {0xFF, 0x00, 0x7F};
	// Each case pairs a setter with the type number and the exact value bytes it must store; an
	// empty text stores its terminator alone, a null text stores no bytes, and a buffer never set
	// still writes type -1.
	const struct
	{
		const char* label;
		void (*set)(CDataBuffer&);
		int type;
		std::vector<unsigned char> expected;
	} cases[] = {
		{"bool", [](CDataBuffer& b) { b.SetBool(true); }, 1, {0x01}},
		{"int", [](CDataBuffer& b) { b.SetInt(1); }, 2, {intOne, intOne + 4}},
		{"float", [](CDataBuffer& b) { b.SetFloat(1.0f); }, 3, {floatOne, floatOne + 4}},
		{"double", [](CDataBuffer& b) { b.SetDouble(1.0); }, 4, {doubleOne, doubleOne + 8}},
		{"string", [](CDataBuffer& b) { b.SetString("abc"); }, 5, {text, text + 4}},
		{"empty string", [](CDataBuffer& b) { b.SetString(""); }, 5, {0x00}},
		{"null string", [](CDataBuffer& b) { b.SetString(nullptr); }, 5, {}},
		{"data", [](CDataBuffer& b) { b.SetData(bytes, 3); }, 6, {bytes, bytes + 3}},
		{"no data", [](CDataBuffer& b) { b.SetData(bytes, 0); }, 6, {}},
		{"never set", [](CDataBuffer&) {}, -1, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.label);
		CDataBuffer buffer;
		c.set(buffer);
		// Preset to 99 so that a type that was never read cannot pass as an expected one.
		int type = 99;
		EXPECT_EQ(StoredBytes(buffer, type), c.expected);
		EXPECT_EQ(type, c.type);
	}
}

TEST(DataBuffer, OnlyTheGetterOfTheStoredKindSucceedsAndFailuresLeaveTheTargetAlone)
{
	CPair pair;
	const struct
	{
		const char* label;
		void (*set)(CDataBuffer&, const CPair&);
		const char* readable;
	} cases[] = {
		{"bool", [](CDataBuffer& b, const CPair&) { b.SetBool(false); }, "b"},
		{"int", [](CDataBuffer& b, const CPair&) { b.SetInt(0); }, "i"},
		{"float", [](CDataBuffer& b, const CPair&) { b.SetFloat(0); }, "f"},
		{"double", [](CDataBuffer& b, const CPair&) { b.SetDouble(0); }, "d"},
		{"string", [](CDataBuffer& b, const CPair&) { b.SetString("x"); }, "s"},
		{"null string", [](CDataBuffer& b, const CPair&) { b.SetString(nullptr); }, "s"},
		{"data", [](CDataBuffer& b, const CPair&) { b.SetData(reinterpret_cast<const unsigned char*>("xy"), 2); }, "x"},
		{"object", [](CDataBuffer& b, const CPair& p) { b.SetObject(p); }, "o"},
		{"int replaced by string", [](CDataBuffer& b, const CPair&) { b.SetInt(3); b.SetString("3"); }, "s"},
		{"never set", [](CDataBuffer&, const CPair&) {}, ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.label);
		CDataBuffer buffer;
		c.set(buffer, pair);
		EXPECT_EQ(Readable(buffer), c.readable);
	}

	CDataBuffer text;
	text.SetString("1");
	int number = 42;
	float real = 4.5f;
	// Text is never converted to a number: both getters fail and leave 42 and 4.5f as they were.
	EXPECT_FALSE(text.GetInt(number));
	EXPECT_FALSE(text.GetFloat(real));
	EXPECT_EQ(number, 42);
	EXPECT_EQ(real, 4.5f);
}

TEST(DataBuffer, NullAndEmptyTextsStayDistinctThroughAStoredRoundTrip)
{
	for (const char* original : {static_cast<const char*>(nullptr), "", "text"})
	{
		SCOPED_TRACE(original ? std::string("\"") + original + "\"" : std::string("null"));
		CDataBuffer buffer;
		buffer.SetString(original);
		CMemDataObject stream;
		ASSERT_TRUE(buffer.Serialize(stream));
		CDataBuffer restored;
		ASSERT_TRUE(restored.DeSerialize(stream));
		// Preset to a non-null value so that a null result proves GetString actually wrote the
		// target.
		char* text = reinterpret_cast<char*>(1);
		ASSERT_TRUE(restored.GetString(text));
		std::unique_ptr<char[]> owner(text);
		if (!original)
			EXPECT_EQ(text, nullptr);
		else
			EXPECT_STREQ(text, original);
		// EqualsString(nullptr) is true only for the null case, which keeps null and empty apart
		// after a round trip.
		EXPECT_TRUE(restored.EqualsString(original));
	}
}

TEST(DataBuffer, ZeroLengthDataReadsAsNullWithSizeZero)
{
	const unsigned char byte = 5;
	for (const unsigned char* source : {static_cast<const unsigned char*>(nullptr), &byte})
	{
		CDataBuffer buffer;
		buffer.SetData(source, 0);
		// The preset values show that GetData replaces both outputs, with null and 0, whether the
		// source was null or not.
		unsigned char* data = reinterpret_cast<unsigned char*>(1);
		int size = 9;
		ASSERT_TRUE(buffer.GetData(data, size));
		EXPECT_EQ(data, nullptr);
		EXPECT_EQ(size, 0);
		EXPECT_TRUE(buffer.EqualsData(nullptr, 0));
		// With a count of 0 the pointer is not compared, so any pointer equals an empty block.
		EXPECT_TRUE(buffer.EqualsData(&byte, 0));
		EXPECT_FALSE(buffer.EqualsData(&byte, 1));
	}

	// A null block with a count would be read from nowhere: it stores no bytes.
	CDataBuffer buffer;
	buffer.SetData(nullptr, 16);
	unsigned char* data = nullptr;
	int size = 9;
	ASSERT_TRUE(buffer.GetData(data, size));
	EXPECT_EQ(data, nullptr);
	EXPECT_EQ(size, 0);
}

TEST(DataBuffer, AStoredStringWithoutItsNulStillReadsAsATerminatedText)
{
	CMemDataObject stream;
	// Builds the stored form by hand: type 5 with three text bytes and no terminating NUL.
	stream.WriteInt("type", 5);
	stream.WriteData("value", reinterpret_cast<const unsigned char*>("abc"), 3);
	CDataBuffer buffer;
	ASSERT_TRUE(buffer.DeSerialize(stream));

	char* text = nullptr;
	ASSERT_TRUE(buffer.GetString(text));
	std::unique_ptr<char[]> owner(text);
	ASSERT_NE(text, nullptr);
	// GetString adds the terminator itself, giving exactly three characters.
	EXPECT_EQ(std::strlen(text), 3u);
	EXPECT_STREQ(text, "abc");
	EXPECT_TRUE(buffer.EqualsString("abc"));
	// Text is compared over its full length, so neither a longer nor a shorter text matches.
	EXPECT_FALSE(buffer.EqualsString("abcd"));
	EXPECT_FALSE(buffer.EqualsString("ab"));
}

TEST(DataBuffer, ComparesValuesOnlyWithinTheirKind)
{
	CDataBuffer zero;
	zero.SetFloat(0.0f);
	// Floats are compared by value, and 0.0f == -0.0f holds.
	EXPECT_TRUE(zero.EqualsFloat(-0.0f));
	EXPECT_FALSE(zero.EqualsInt(0));
	// A different kind fails even when the number is equal, and this includes float against
	// double.
	EXPECT_FALSE(zero.EqualsDouble(0.0));

	CDataBuffer nullText;
	nullText.SetString(nullptr);
	EXPECT_TRUE(nullText.EqualsString(nullptr));
	EXPECT_FALSE(nullText.EqualsString(""));

	CDataBuffer empty;
	empty.SetString("");
	EXPECT_TRUE(empty.EqualsString(""));
	EXPECT_FALSE(empty.EqualsString(nullptr));

	CDataBuffer flag;
	flag.SetBool(true);
	EXPECT_TRUE(flag.EqualsBool(true));
	EXPECT_FALSE(flag.EqualsBool(false));
	// Data comparison fails on a bool buffer, whatever the bytes are.
	EXPECT_FALSE(flag.EqualsData(reinterpret_cast<const unsigned char*>("\x01"), 1));
}

TEST(DataBuffer, AnObjectRoundTripsThroughTheStoredForm)
{
	CPair original;
	original.first = -12;
	original.second = "left";
	CDataBuffer buffer;
	EXPECT_TRUE(buffer.SetObject(original));

	CMemDataObject stream;
	ASSERT_TRUE(buffer.Serialize(stream));
	int type = -1;
	EXPECT_TRUE(stream.ReadInt("type", type));
	// An object is stored with type 0.
	EXPECT_EQ(type, 0);

	CDataBuffer restored;
	ASSERT_TRUE(restored.DeSerialize(stream));
	CPair copy;
	ASSERT_TRUE(restored.GetObject(copy));
	EXPECT_EQ(copy.first, -12);
	EXPECT_EQ(copy.second, "left");

	// The object's own failure does not make the buffer's setter fail: the capture is kept.
	CPair failing;
	failing.first = 3;
	failing.failWrites = true;
	EXPECT_TRUE(buffer.SetObject(failing));
	ASSERT_TRUE(buffer.GetObject(copy));
	// The value read back is 3, so the capture holds what failing wrote before it reported
	// failure.
	EXPECT_EQ(copy.first, 3);
}

TEST(DataBuffer, AFailedReadKeepsWhatSucceededAndReportsFalse)
{
	CDataBuffer buffer;
	buffer.SetInt(7);

	CMemDataObject noType;
	// A store with a value block but no type.
	noType.WriteData("value", reinterpret_cast<const unsigned char*>("\x02\x00\x00\x00"), 4);
	EXPECT_FALSE(buffer.DeSerialize(noType));
	// The type stays that of the earlier int; the bytes read become its value.
	int value = 0;
	EXPECT_TRUE(buffer.GetInt(value));
	EXPECT_EQ(value, 2);

	CMemDataObject noValue;
	noValue.WriteInt("type", 2);
	// A type with no value fails, and the buffer then has no int to give back.
	EXPECT_FALSE(buffer.DeSerialize(noValue));
	EXPECT_FALSE(buffer.GetInt(value));

	CMemDataObject noObject;
	noObject.WriteInt("type", 0);
	// Type 0 with no object data also fails, and GetObject then finds nothing to read.
	EXPECT_FALSE(buffer.DeSerialize(noObject));
	CPair pair;
	EXPECT_FALSE(buffer.GetObject(pair));
	// What such a buffer writes is an empty store, which reads back as one.
	CMemDataObject rewritten;
	EXPECT_TRUE(buffer.Serialize(rewritten));
	EXPECT_TRUE(buffer.DeSerialize(rewritten));
}

TEST(DataBuffer, AStoredBoolByteOtherThanZeroOrOneReadsAsTrue)
{
	CMemDataObject stream;
	stream.WriteInt("type", 1);
	stream.WriteData("value", reinterpret_cast<const unsigned char*>("\x02"), 1);
	CDataBuffer buffer;
	ASSERT_TRUE(buffer.DeSerialize(stream));
	bool value = false;
	ASSERT_TRUE(buffer.GetBool(value));
	EXPECT_TRUE(value);
}
