/*
 * Tests serialization of type-tagged pointers. CTypeSerializer writes isNull, type and content,
 * and TRuntimeDeSerializer recreates the object through the class registry. The file also tests
 * the named value and pointer pairs, the std container serializer pair, and the CNamedAttributes
 * serializer pair. The test shapes count their live instances in g_LiveShapes, so tests can check
 * that objects created during failed reads are destroyed and replaced objects do not leak. Results
 * are compared as XML text through CXmlDataObject or as values in a CMemDataObject.
 */
#include "Pellix/Serialization/CTypeSerializer.h"

#include <chrono>
#include <list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CNamedAttributesSerializer.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/TSerializableNamedValue.h"
#include "Pellix/Serialization/TStdContainerSerializer.h"
#include "Support/FailingWriteStream.h"

using namespace Pellix::Serialization;
using Pellix::Containers::CNamedAttributes;

namespace
{
// Raised by every CTestSquare constructor and lowered by its destructor, derived test classes
// included, so equal counts before and after show that nothing leaked.
int g_LiveShapes = 0;

class ITestShape : public virtual ITypeSerializable
{
public:
	static const char* GetInterfaceID() { return "{5C0F7A11-2D4B-4E8A-9F31-7B6D2E0C4A10}"; }
	virtual int GetSide() const = 0;
};

class CTestSquare : public virtual ITestShape
{
public:
	static const char* GetStaticClassID() { return "{5C0F7A11-2D4B-4E8A-9F31-7B6D2E0C4A11}"; }

	explicit CTestSquare(int side = 0) : m_Side(side) { ++g_LiveShapes; }
	~CTestSquare() override { --g_LiveShapes; }

	const char* GetClassID() const override { return GetStaticClassID(); }
	int GetSide() const override { return m_Side; }
	bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("side", m_Side); }
	bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("side", m_Side); }

private:
	int m_Side;
};

// Registered under its own id only: it cannot be created as an ITestShape.
class CTestOwnIdOnly : public CTestSquare
{
public:
	static const char* GetStaticClassID() { return "{5C0F7A11-2D4B-4E8A-9F31-7B6D2E0C4A12}"; }
	const char* GetClassID() const override { return GetStaticClassID(); }
};

// Returns no class id, so writing it stores no type and no content.
class CTestAnonymous : public CTestSquare
{
public:
	const char* GetClassID() const override { return nullptr; }
};

// The square is registered both under its class and under the ITestShape interface, which is what
// lets a TRuntimeDeSerializer<ITestShape> create it.
const Pellix::Runtime::TClassRegistration<CTestSquare, ITestShape> g_SquareRegistration;
const Pellix::Runtime::TClassRegistration<CTestOwnIdOnly> g_OwnIdOnlyRegistration;

// The prefix SaveToText puts before the root element.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// SaveToText hands over a buffer the caller owns; the unique_ptr frees it, and a null buffer gives
// an empty string.
std::string SaveToString(const CXmlDataObject& document)
{
	char* text = nullptr;
	EXPECT_TRUE(document.SaveToText(text));
	const std::unique_ptr<char[]> owned(text);
	return text ? std::string(text) : std::string();
}

// The expected record for one square, with its side given as text.
std::string SquareText(const char* side)
{
	return std::string("<p><isNull>0</isNull><type>") + CTestSquare::GetStaticClassID() +
	       "</type><content><side>" + side + "</side></content></p>";
}
} // namespace

TEST(TypeSerializer, NullPointerWritesOnlyIsNullAndReadsBackAsNull)
{
	CXmlDataObject document("R", 0);
	EXPECT_TRUE(document.WriteObject("p", CTypeSerializer(nullptr)));
	EXPECT_EQ(SaveToString(document), kDeclaration + "<R><p><isNull>1</isNull></p></R>");
	TRuntimeDeSerializer<ITestShape> reader;
	// Reading a stored null succeeds and leaves the reader without an object.
	EXPECT_TRUE(document.ReadObject("p", reader));
	EXPECT_EQ(reader.GetObject(), nullptr);
}

TEST(TypeSerializer, ObjectIsStoredWithItsClassIdAndRecreatedThroughTheRegistry)
{
	CXmlDataObject document("R", 0);
	const CTestSquare square(7);
	EXPECT_TRUE(document.WriteObject("p", CTypeSerializer(&square)));
	EXPECT_EQ(SaveToString(document), kDeclaration + "<R>" + SquareText("7") + "</R>");

	TRuntimeDeSerializer<ITestShape> reader;
	EXPECT_TRUE(document.ReadObject("p", reader));
	// TakeObject passes ownership out, so the reader holds nothing afterwards.
	const std::unique_ptr<ITestShape> shape(reader.TakeObject());
	ASSERT_NE(shape, nullptr);
	EXPECT_STREQ(shape->GetClassID(), CTestSquare::GetStaticClassID());
	EXPECT_EQ(shape->GetSide(), 7);
	EXPECT_EQ(reader.GetObject(), nullptr);
}

TEST(TypeSerializer, ObjectWithoutClassIdWritesOnlyIsNull)
{
	CXmlDataObject document("R", 0);
	const CTestAnonymous anonymous;
	EXPECT_TRUE(document.WriteObject("p", CTypeSerializer(&anonymous)));
	EXPECT_EQ(SaveToString(document), kDeclaration + "<R><p><isNull>0</isNull></p></R>");
}

TEST(TypeSerializer, UnreadableRecordsFailWithNullAndDestroyWhatTheyCreatedOnce)
{
	// Each case must fail, leave the reader without an object, and leave the live count as it was.
	// That includes the cases where a square was already created before its content failed.
	const std::string square = CTestSquare::GetStaticClassID();
	const std::string lowerCase = "{5c0f7a11-2d4b-4e8a-9f31-7b6d2e0c4a11}";
	const struct
	{
		const char* what;
		std::string record;
	} cases[] = {
	    {"no isNull", "<p><type>" + square + "</type><content><side>1</side></content></p>"},
	    {"no type", "<p><isNull>0</isNull><content><side>1</side></content></p>"},
	    {"unknown class id", "<p><isNull>0</isNull><type>{00000000-0000-0000-0000-000000000000}</type></p>"},
	    {"class id in other case", "<p><isNull>0</isNull><type>" + lowerCase + "</type></p>"},
	    {"class not served as the interface",
	     std::string("<p><isNull>0</isNull><type>") + CTestOwnIdOnly::GetStaticClassID() + "</type></p>"},
	    {"content that fails",
	     "<p><isNull>0</isNull><type>" + square + "</type><content><other>1</other></content></p>"},
	    {"no content", "<p><isNull>0</isNull><type>" + square + "</type></p>"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CXmlDataObject document("R", 0);
		ASSERT_TRUE(document.LoadFromText(("<R>" + c.record + "</R>").c_str(), 0));
		const int liveBefore = g_LiveShapes;
		TRuntimeDeSerializer<ITestShape> reader;
		EXPECT_FALSE(document.ReadObject("p", reader));
		EXPECT_EQ(reader.GetObject(), nullptr);
		EXPECT_EQ(g_LiveShapes, liveBefore);
	}
}

TEST(TypeSerializer, NamedTypedPointerHoldsOnlyObjectsReadWholeAndReplacesItsOldOne)
{
	CMemDataObject store;
	const CTestSquare square(3);
	EXPECT_TRUE(store.WriteObject(
	    "item", TSerializableNamedTypedPointer<ITestShape>("curve.gain", const_cast<CTestSquare*>(&square))));

	const int liveBefore = g_LiveShapes;
	// The pair owns this first square; the read below must destroy it and hold the new one, which
	// gives one more live shape.
	TSerializableNamedTypedPointer<ITestShape> pair("old", new CTestSquare(1));
	EXPECT_TRUE(store.ReadObject("item", pair));
	EXPECT_EQ(g_LiveShapes, liveBefore + 1) << "the old object is destroyed, the new one held";
	EXPECT_STREQ(pair.GetName(), "curve.gain");
	ASSERT_NE(pair.GetPointer(), nullptr);
	EXPECT_EQ(pair.GetPointer()->GetSide(), 3);

	// A record whose name is missing: the object it describes must not leak.
	CMemDataObject nameless;
	nameless.WriteObject("value", CTypeSerializer(&square));
	// Fails on the missing name; both the held square and any square made from the record are
	// destroyed, so the count returns to liveBefore.
	EXPECT_FALSE(pair.DeSerialize(nameless));
	EXPECT_EQ(pair.GetPointer(), nullptr);
	EXPECT_EQ(g_LiveShapes, liveBefore);

	// A stored null reads without object and reports false.
	CMemDataObject null;
	null.WriteString("name", "x");
	null.WriteObject("value", CTypeSerializer(nullptr));
	EXPECT_FALSE(pair.DeSerialize(null));
	EXPECT_EQ(pair.GetPointer(), nullptr);
}

TEST(TypeSerializer, NamedValuesRoundTripAndKeepWhatIsMissing)
{
	CMemDataObject store;
	store.WriteObject("i", TSerializableNamedValue<int>("count", -3));
	store.WriteObject("f", TSerializableNamedValue<float>("gain", 0.25f));
	// The char* pair makes its own copy of the text, as the later reads with a cleared source
	// show.
	store.WriteObject("s", TSerializableNamedValue<char*>("label", "Low"));

	TSerializableNamedValue<int> i;
	TSerializableNamedValue<float> f;
	TSerializableNamedValue<char*> s;
	EXPECT_TRUE(store.ReadObject("i", i));
	EXPECT_TRUE(store.ReadObject("f", f));
	EXPECT_TRUE(store.ReadObject("s", s));
	EXPECT_STREQ(i.GetName(), "count");
	EXPECT_EQ(i.GetValue(), -3);
	EXPECT_EQ(f.GetValue(), 0.25f);
	EXPECT_STREQ(s.GetName(), "label");
	EXPECT_STREQ(s.GetValue(), "Low");

	CMemDataObject valueOnly;
	valueOnly.WriteString("value", "ignored");
	// This int replaces the string just written under "value", so the store holds only an int
	// value and no name.
	valueOnly.WriteInt("value", 9);
	EXPECT_FALSE(s.DeSerialize(valueOnly));
	EXPECT_STREQ(s.GetName(), "label") << "without a name the text pair stays as it was";
	EXPECT_STREQ(s.GetValue(), "Low");
	// The int pair fails without a name but still takes the value 9 and keeps its old name.
	EXPECT_FALSE(i.DeSerialize(valueOnly));
	EXPECT_STREQ(i.GetName(), "count");
	EXPECT_EQ(i.GetValue(), 9);

	// With only a name stored, the text pair takes the new name and its value becomes empty.
	CMemDataObject nameOnly;
	nameOnly.WriteString("name", "other");
	EXPECT_FALSE(s.DeSerialize(nameOnly));
	EXPECT_STREQ(s.GetName(), "other");
	EXPECT_STREQ(s.GetValue(), "");
}

TEST(TypeSerializer, NamedPointerWritesAndReadsThePointedObject)
{
	CTestSquare square(5);
	CMemDataObject store;
	EXPECT_TRUE(store.WriteObject("item", TSerializableNamedPointer<CTestSquare>("template", &square)));
	// This reader writes into the object it points to rather than creating one, so target receives
	// side 5.
	CTestSquare target;
	TSerializableNamedPointer<CTestSquare> pair;
	pair.SetPointer(&target);
	EXPECT_TRUE(store.ReadObject("item", pair));
	EXPECT_STREQ(pair.GetName(), "template");
	EXPECT_EQ(target.GetSide(), 5);
	TSerializableNamedPointer<CTestSquare> empty;
	// With no object to point at, DeSerialize returns false.
	EXPECT_FALSE(empty.DeSerialize(store)) << "no pointed object: false, no crash";
}

TEST(StdContainerSerializer, ListRoundTripsAndAppendsAfterExistingItems)
{
	typedef TSerializableNamedValue<float> TItem;
	std::list<TItem> written = {TItem("a", 1.0f), TItem("b", 2.0f), TItem("c", 3.0f)};
	CXmlDataObject document("R", 0);
	EXPECT_TRUE(
	    document.WriteObject("paramStates", TStdContainerSerializer<std::list<TItem>>(written, "param")));
	EXPECT_EQ(SaveToString(document),
	          kDeclaration + "<R><paramStates><paramCount>3</paramCount>"
	                         "<param0><name>a</name><value>1</value></param0>"
	                         "<param1><name>b</name><value>2</value></param1>"
	                         "<param2><name>c</name><value>3</value></param2></paramStates></R>");

	// The reader appends after what the list already holds, so the three items follow "existing".
	std::list<TItem> read = {TItem("existing", 9.0f)};
	TStdContainerDeSerializer<TItem, std::list<TItem>> reader(read, "param");
	EXPECT_TRUE(document.ReadObject("paramStates", reader));
	ASSERT_EQ(read.size(), 4u);
	EXPECT_STREQ(read.front().GetName(), "existing");
	EXPECT_STREQ(read.back().GetName(), "c");
	EXPECT_EQ(read.back().GetValue(), 3.0f);

	std::list<TItem> empty;
	CXmlDataObject emptyDocument("R", 0);
	emptyDocument.WriteObject("l", TStdContainerSerializer<std::list<TItem>>(empty, "param"));
	EXPECT_EQ(SaveToString(emptyDocument), kDeclaration + "<R><l><paramCount>0</paramCount></l></R>");
}

TEST(StdContainerSerializer, ReadingStopsAppendingAtTheFirstFailedItem)
{
	typedef TSerializableNamedValue<int> TItem;
	const struct
	{
		const char* what;
		const char* text;
		size_t appended;
	} cases[] = {
	    {"item 1 missing",
	     "<l><paramCount>3</paramCount><param0><name>a</name><value>1</value></param0>"
	     "<param2><name>c</name><value>3</value></param2></l>",
	     1},
	    {"count missing", "<l><param0><name>a</name><value>1</value></param0></l>", 0},
	    {"huge count",
	     "<l><paramCount>2000000000</paramCount><param0><name>a</name><value>1</value></param0></l>", 1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CXmlDataObject document("l", 0);
		ASSERT_TRUE(document.LoadFromText(c.text, 0));
		std::list<TItem> read;
		TStdContainerDeSerializer<TItem, std::list<TItem>> reader(read, "param");
		const auto start = std::chrono::steady_clock::now();
		EXPECT_FALSE(reader.DeSerialize(document));
		EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
		EXPECT_EQ(read.size(), c.appended);
	}
}

TEST(NamedAttributesSerializer, MapIsStoredAsCountAndNumberedNameValueObjects)
{
	CNamedAttributes attributes;
	attributes.SetValue("width", "10");
	CXmlDataObject document("R", 0);
	EXPECT_TRUE(document.WriteObject("attributes", CNamedAttributesSerializer(attributes)));
	// The map stores its size under "count" and each entry under its bare index, "0", "1" and so
	// on.
	EXPECT_EQ(SaveToString(document), kDeclaration +
	                                      "<R><attributes><count>1</count>"
	                                      "<0><name>width</name><value>10</value></0></attributes></R>");

	CNamedAttributes empty;
	CXmlDataObject emptyDocument("R", 0);
	EXPECT_TRUE(emptyDocument.WriteObject("attributes", CNamedAttributesSerializer(empty)));
	EXPECT_EQ(SaveToString(emptyDocument), kDeclaration + "<R><attributes><count>0</count></attributes></R>");
}

TEST(NamedAttributesSerializer, MapRoundTripsAndReplacesTheTargetsEntries)
{
	CNamedAttributes written;
	written.SetValue("width", "10");
	written.SetValue("color", "#FF8000");
	written.SetValue("empty", "");
	CXmlDataObject document("R", 1);
	ASSERT_TRUE(document.WriteObject("attributes", CNamedAttributesSerializer(written)));
	CXmlDataObject loaded("R", 1);
	// Loading the saved text back makes the read go through the XML parser, not just the in-memory
	// form.
	ASSERT_TRUE(loaded.LoadFromText(SaveToString(document).c_str(), 0));

	CNamedAttributes read;
	read.SetValue("stale", "1");
	CNamedAttributesDeSerializer reader(read);
	EXPECT_TRUE(loaded.ReadObject("attributes", reader));
	// Reading replaces the target's entries, so "stale" is gone.
	EXPECT_EQ(read.GetValue("stale"), nullptr);
	EXPECT_STREQ(read.GetValue("width"), "10");
	EXPECT_STREQ(read.GetValue("color"), "#FF8000");
	EXPECT_STREQ(read.GetValue("empty"), "");

	CMemDataObject noCount;
	EXPECT_TRUE(reader.DeSerialize(noCount)) << "a missing count is an empty map";
	// The empty read also cleared the entries read before.
	EXPECT_EQ(read.GetValue("width"), nullptr);
}

TEST(NamedAttributesSerializer, SerializeReportsAFailedWriteAndStillWritesTheRest)
{
	CNamedAttributes attributes;
	attributes.SetValue("a", "1");
	attributes.SetValue("b", "2");
	CMemDataObject store;
	// The failing stream is given "count"; the test expects Serialize to report false while
	// entries "0" and "1" still reach the store.
	PellixTest::CFailingWriteStream failing(store, {"count"});
	EXPECT_FALSE(CNamedAttributesSerializer(attributes).Serialize(failing));
	EXPECT_TRUE(store.HasValue("0"));
	EXPECT_TRUE(store.HasValue("1"));
}

TEST(NamedAttributesSerializer, AHugeStoredCountEndsAtTheFirstMissingEntry)
{
	CMemDataObject store;
	store.WriteInt("count", 2000000000);
	store.WriteObject("0", TSerializableNamedValue<char*>("a", "1"));
	CNamedAttributes read;
	CNamedAttributesDeSerializer reader(read);
	const auto start = std::chrono::steady_clock::now();
	// The count claims two billion entries but only "0" exists, so the read ends at "1" and
	// reports false, and the timing check confirms it. The one entry that was read stays in the
	// map.
	EXPECT_FALSE(reader.DeSerialize(store));
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
	EXPECT_STREQ(read.GetValue("a"), "1");
}
