/*
 * Tests the vector serializers: TVectorSerializer writes the count under the prefix plus "Count",
 * then each element under the prefix plus its index. Two readers take that form back.
 * TVectorDeSerializer fills only the elements the vector already has, while
 * TDynamicVectorDeSerializer resizes the vector to the stored count. The cases cover failed writes
 * and reads in the middle of a list, missing, negative and huge counts, and lists of type-tagged
 * pointers with empty slots, checked as XML text or as values in a CMemDataObject.
 */
#include "Pellix/Serialization/TVectorSerializer.h"

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CTypeSerializer.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Support/FailingWriteStream.h"

using namespace Pellix::Serialization;
using Pellix::Core::CStepGrowthStrategy;
using Pellix::Core::TDynamicVector;
using Pellix::Core::TEqualOperatorCopier;

namespace
{
// A settings record like the MIDI CC settings kept in lists.
struct CTestSetting : public virtual ISerializable
{
	// Starts at -1 so a test can tell an element whose read failed from one that was read.
	int channel = -1;

	bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("channel", channel); }
	bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("channel", channel); }
};

class ITestCurve : public virtual ITypeSerializable
{
public:
	static const char* GetInterfaceID() { return "{9E4B2C71-0A5D-4F6E-8B13-2C7D9A1E5F20}"; }
	virtual float GetLevel() const = 0;
};

class CTestCurve : public virtual ITestCurve
{
public:
	static const char* GetStaticClassID() { return "{9E4B2C71-0A5D-4F6E-8B13-2C7D9A1E5F21}"; }
	explicit CTestCurve(float level = 0) : m_Level(level) {}
	const char* GetClassID() const override { return GetStaticClassID(); }
	float GetLevel() const override { return m_Level; }
	bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("level", m_Level); }
	bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadFloat("level", m_Level); }

private:
	float m_Level;
};

const Pellix::Runtime::TClassRegistration<CTestCurve, ITestCurve> g_CurveRegistration;

// Both vectors use step growth and copy their elements with operator=, which the capacity check in
// the huge-count test relies on.
typedef TDynamicVector<float, CStepGrowthStrategy, TEqualOperatorCopier<float>> TFloats;
typedef TDynamicVector<CTestSetting, CStepGrowthStrategy, TEqualOperatorCopier<CTestSetting>> TSettings;

// Sizes the vector first and then assigns by index, so an empty list gives an empty vector.
TFloats MakeFloats(std::initializer_list<float> values)
{
	TFloats vector;
	vector.SetSize(static_cast<int>(values.size()));
	int i = 0;
	for (float value : values)
		vector[i++] = value;
	return vector;
}

std::string SaveToString(const CXmlDataObject& document)
{
	char* text = nullptr;
	EXPECT_TRUE(document.SaveToText(text));
	const std::unique_ptr<char[]> owned(text);
	return text ? std::string(text) : std::string();
}

// A store holding the list "values": the count and the floats under "value" + index.
void WriteFloatList(CMemDataObject& store, std::initializer_list<float> values)
{
	const TFloats vector = MakeFloats(values);
	// Being an ASSERT inside a void helper, a failure here returns only from this helper, not from
	// the calling test.
	ASSERT_TRUE(store.WriteObject("values", TVectorSerializer<TFloats>(vector, "value")));
}

// Joins the elements, cut to int, with single spaces, so {1, 2, 3} gives "1 2 3" and an empty
// vector gives "".
std::string Describe(const TFloats& vector)
{
	std::string text;
	for (int i = 0; i < vector.GetSize(); ++i)
		text += (i ? " " : "") + std::to_string(static_cast<int>(vector[i]));
	return text;
}
} // namespace

// Eleven elements, so the two-digit index in "setting10" is checked as well as the first one.
TEST(VectorSerializer, WritesTheCountThenEachElementUnderPrefixAndIndex)
{
	TSettings settings;
	settings.SetSize(11);
	for (int i = 0; i < 11; ++i)
		settings[i].channel = i;
	CXmlDataObject document("R", 0);
	EXPECT_TRUE(document.WriteObject("MIDIInputSettings", TVectorSerializer<TSettings>(settings, "setting")));
	const std::string text = SaveToString(document);
	EXPECT_NE(
	    text.find(
	        "<MIDIInputSettings><settingCount>11</settingCount><setting0><channel>0</channel></setting0>"),
	    std::string::npos);
	EXPECT_NE(text.find("<setting10><channel>10</channel></setting10></MIDIInputSettings>"),
	          std::string::npos);

	const TFloats empty;
	CXmlDataObject emptyDocument("R", 0);
	EXPECT_TRUE(emptyDocument.WriteObject("values", TVectorSerializer<TFloats>(empty, "value")));
	EXPECT_EQ(
	    SaveToString(emptyDocument),
	    "<?xml version=\"1.0\" encoding=\"utf-8\" ?><R><values><valueCount>0</valueCount></values></R>");
}

TEST(VectorSerializer, EveryElementIsAttemptedAfterAFailedWrite)
{
	const TFloats vector = MakeFloats({1, 2, 3});
	CMemDataObject store;
	PellixTest::CFailingWriteStream failing(store, {"value1"});
	// The failing stream is given "value1"; the test expects false, yet "value2" is still stored.
	EXPECT_FALSE(TVectorSerializer<TFloats>(vector, "value").Serialize(failing));
	EXPECT_TRUE(store.HasValue("value2"));
	// Four attempts are the count plus the three elements, so the serializer keeps writing after
	// the failure.
	EXPECT_EQ(failing.GetAttempts().size(), 4u);
}

// The store holds three floats 1 2 3; each case gives the vector before the read, the expected
// result and the vector after.
TEST(VectorSerializer, FixedReaderFillsTheElementsTheVectorAlreadyHas)
{
	CMemDataObject store;
	WriteFloatList(store, {1, 2, 3});
	const struct
	{
		std::initializer_list<float> before;
		bool result;
		const char* after;
	} cases[] = {
	    {{9, 9, 9, 9, 9}, false, "1 2 3 9 9"},
	    {{9, 9}, true, "1 2"},
	    {{}, true, ""},
	};
	for (const auto& c : cases)
	{
		TFloats vector = MakeFloats(c.before);
		SCOPED_TRACE(Describe(vector));
		TVectorDeSerializer<TFloats> reader(vector, "value");
		EXPECT_EQ(store.ReadObject("values", reader), c.result);
		EXPECT_EQ(Describe(vector), c.after);
	}
}

TEST(VectorSerializer, AFailingItemInTheMiddleDoesNotStopTheItemsAfterIt)
{
	CXmlDataObject document("R", 0);
	ASSERT_TRUE(
	    document.LoadFromText("<R><l><itemCount>3</itemCount><item0><channel>1</channel></item0>"
	                          "<item1><other>5</other></item1><item2><channel>3</channel></item2></l></R>",
	                          0));
	TSettings fixed;
	fixed.SetSize(3);
	TVectorDeSerializer<TSettings> fixedReader(fixed, "item");
	// item1 has no channel, so its element keeps -1, but item2 is still read and the result is
	// false.
	EXPECT_FALSE(document.ReadObject("l", fixedReader));
	EXPECT_EQ(fixed[0].channel, 1);
	EXPECT_EQ(fixed[1].channel, -1);
	EXPECT_EQ(fixed[2].channel, 3);

	TSettings dynamic;
	TDynamicVectorDeSerializer<TSettings> dynamicReader(dynamic, "item");
	EXPECT_FALSE(document.ReadObject("l", dynamicReader));
	// The resizing reader also sizes the vector to the stored count of 3 despite the bad middle
	// item.
	ASSERT_EQ(dynamic.GetSize(), 3);
	EXPECT_EQ(dynamic[2].channel, 3);
}

// Each case writes a list, starts from a different vector, and expects the vector to end up
// exactly as stored, shrinking, growing past its capacity, or emptying.
TEST(VectorSerializer, ResizingReaderFollowsTheStoredCount)
{
	const struct
	{
		const char* what;
		std::initializer_list<float> stored;
		std::initializer_list<float> before;
		const char* after;
	} cases[] = {
	    {"shrinks", {1, 2, 3}, {9, 9, 9, 9, 9}, "1 2 3"},
	    {"grows",
	     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
	     {9},
	     "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
	    {"empties", {}, {9, 9}, ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CMemDataObject store;
		WriteFloatList(store, c.stored);
		TFloats vector = MakeFloats(c.before);
		TDynamicVectorDeSerializer<TFloats> reader(vector, "value");
		EXPECT_TRUE(store.ReadObject("values", reader));
		EXPECT_EQ(Describe(vector), c.after);
	}
}

// Both a negative count and a missing count must fail before anything is resized, so "4 5" stays.
TEST(VectorSerializer, ResizingReaderRejectsAMissingOrNegativeCountWithTheVectorUnchanged)
{
	const int counts[] = {-1, -2000000000};
	for (int count : counts)
	{
		SCOPED_TRACE(count);
		CMemDataObject store;
		store.WriteInt("valueCount", count);
		TFloats vector = MakeFloats({4, 5});
		TDynamicVectorDeSerializer<TFloats> reader(vector, "value");
		EXPECT_FALSE(reader.DeSerialize(store));
		EXPECT_EQ(Describe(vector), "4 5");
	}
	CMemDataObject noCount;
	noCount.WriteFloat("value0", 1);
	TFloats vector = MakeFloats({4, 5});
	TDynamicVectorDeSerializer<TFloats> reader(vector, "value");
	EXPECT_FALSE(reader.DeSerialize(noCount));
	EXPECT_EQ(Describe(vector), "4 5");
}

// The count claims two billion items, but only "value0" and "value1" exist.
TEST(VectorSerializer, AHugeStoredCountAllocatesOnlyForTheItemsReallyPresent)
{
	CMemDataObject store;
	store.WriteInt("valueCount", 2000000000);
	store.WriteFloat("value0", 1);
	store.WriteFloat("value1", 2);
	TFloats vector;
	TDynamicVectorDeSerializer<TFloats> reader(vector, "value");
	const auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(reader.DeSerialize(store));
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
	EXPECT_EQ(Describe(vector), "1 2");
	// A capacity of at most 8 shows that the vector grew with the items actually read, not with
	// the stored count.
	EXPECT_LE(vector.GetCapacity(), 8);
}

TEST(VectorSerializer, TypedPointerListsRoundTripWithNullSlots)
{
	const CTestCurve first(0.5f);
	const CTestCurve third(-2.0f);
	// Slot 1 stays a default-constructed CTypeSerializer; the test expects it to come back as a
	// reader with no object.
	TDynamicVector<CTypeSerializer> writers;
	writers.SetSize(3);
	writers[0] = CTypeSerializer(&first);
	writers[2] = CTypeSerializer(&third);
	CXmlDataObject document("R", 0);
	EXPECT_TRUE(document.WriteObject("functions",
	                                 TVectorSerializer<TDynamicVector<CTypeSerializer>>(writers, "item")));

	typedef TDynamicVector<TRuntimeDeSerializer<ITestCurve>> TReaders;
	TReaders readers;
	TDynamicVectorDeSerializer<TReaders> reader(readers, "item");
	EXPECT_TRUE(document.ReadObject("functions", reader));
	ASSERT_EQ(readers.GetSize(), 3);
	// TakeObject hands ownership to the unique_ptr, so each curve that was read is destroyed at
	// the end of the test.
	const std::unique_ptr<ITestCurve> read0(readers[0].TakeObject());
	const std::unique_ptr<ITestCurve> read2(readers[2].TakeObject());
	ASSERT_NE(read0, nullptr);
	ASSERT_NE(read2, nullptr);
	EXPECT_EQ(read0->GetLevel(), 0.5f);
	EXPECT_EQ(readers[1].GetObject(), nullptr);
	EXPECT_EQ(read2->GetLevel(), -2.0f);
}
