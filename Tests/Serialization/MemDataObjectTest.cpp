/*
 * Tests CMemDataObject, a named store of typed values. It reads each value back only as the kind
 * it was written with. It serializes itself as an item count followed by numbered name and object
 * pairs in hash-table order, and restores that form tolerantly. CRecordingStream turns writes into
 * a text log so expected order and content can be compared exactly, and ReferenceOrder models the
 * table order on its own. CSettings is a small record used for nested round trips. CEndlessNesting
 * and CCountingReader are read streams that feed DeSerialize endless nesting or count its object
 * reads. Most tests serialize into a second CMemDataObject, damage that stored form with plain
 * writes and removes, then call DeSerialize on it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/Serialization/CDataBuffer.h"
#include "Pellix/Serialization/CMemDataObject.h"

using namespace Pellix::Serialization;

namespace
{
// Logs every write as "Kind name" (nested objects in braces); with failAll set, every write fails,
// to see that a failure stops nothing.
class CRecordingStream : public IWriteDataStream
{
public:
	// Entries are joined by ", "; Log checks whether this is still empty to decide whether a
	// separator is needed.
	std::string log;
	bool failAll = false;

	bool WriteBool(const char* name, const bool&) override { return Log("Bool", name); }
	bool WriteInt(const char* name, const int& value) override { return Log("Int", name, std::to_string(value)); }
	bool WriteFloat(const char* name, const float&) override { return Log("Float", name); }
	bool WriteDouble(const char* name, const double&) override { return Log("Double", name); }
	bool WriteString(const char* name, const char* value) override { return Log("String", name, value ? value : "null"); }
	bool WriteData(const char* name, const unsigned char*, int size) override { return Log("Data", name, std::to_string(size)); }
	// The nested recorder copies failAll so the object's own writes fail as well. The object's
	// Serialize result is ignored, and only this call's Log result is returned.
	bool WriteObject(const char* name, const ISerialize& object) override
	{
		CRecordingStream nested;
		nested.failAll = failAll;
		object.Serialize(nested);
		return Log("Object", name, "{" + nested.log + "}");
	}

private:
	// An empty value drops the "=value" part, so WriteInt("count", 3) appends "Int count=3" but
	// WriteBool("b", x) appends only "Bool b".
	bool Log(const char* kind, const char* name, const std::string& value = "")
	{
		if (!log.empty())
			log += ", ";
		log += std::string(kind) + " " + name + (value.empty() ? "" : "=" + value);
		return !failAll;
	}
};

// An independent model of the stored item order: classic prime list, h = 5h + signed char, new
// entries at the front of their chain, growth when the count would exceed the buckets, rehashing
// bucket by bucket from each chain's front.
std::vector<std::string> ReferenceOrder(const std::vector<std::string>& names)
{
	// The model starts with 193 buckets and grows only when the count would exceed them. The 194th
	// name picks 389 and the 390th picks 769, so the smaller entries are never picked.
	const std::uint64_t primes[] = {53, 97, 193, 389, 769, 1543, 3079};
	auto hash = [](const std::string& name) {
		std::uint64_t h = 0;
		// Each char is cast to signed char before widening, so a byte above 127 is sign-extended
		// and wraps in the unsigned sum. "a" hashes to 97 and "ab" to 5 * 97 + 98 = 583.
		for (char c : name)
			h = 5 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
		return h;
	};
	std::vector<std::vector<std::string>> buckets(193);
	std::size_t count = 0;
	for (const std::string& name : names)
	{
		// The check runs before the insert, so growth happens on the insert that would make the
		// count larger than the bucket count.
		if (count + 1 > buckets.size())
		{
			std::uint64_t next = 0;
			for (std::uint64_t p : primes)
			{
				if (p >= count + 1)
				{
					next = p;
					break;
				}
			}
			std::vector<std::vector<std::string>> grown(next);
			// Old buckets are walked in index order and each chain from its front, and every name
			// goes to the front of its new chain. Names that meet in one new bucket therefore come
			// out in reverse of the order they were visited.
			for (const auto& chain : buckets)
			{
				for (const std::string& moved : chain)
					grown[hash(moved) % next].insert(grown[hash(moved) % next].begin(), moved);
			}
			buckets.swap(grown);
		}
		auto& chain = buckets[hash(name) % buckets.size()];
		chain.insert(chain.begin(), name);
		++count;
	}
	// The resulting order runs by bucket index and, inside each bucket, from chain front to back,
	// which puts the newest name first.
	std::vector<std::string> order;
	for (const auto& chain : buckets)
		order.insert(order.end(), chain.begin(), chain.end());
	return order;
}

class CSettings : public ISerializable
{
public:
	int count = 0;
	double ratio = 0;
	std::string title;

	// Each write is made before the && with the earlier result, so a failed write never skips the
	// ones after it.
	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteInt("count", count);
		ok = stream.WriteDouble("ratio", ratio) && ok;
		ok = stream.WriteString("title", title.c_str()) && ok;
		return ok;
	}
	// A missing or null title leaves title unchanged but makes the result false.
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = stream.ReadInt("count", count);
		ok = stream.ReadDouble("ratio", ratio) && ok;
		char* text = nullptr;
		if (stream.ReadString("title", text) && text)
			title = text;
		else
			ok = false;
		// ReadString hands over a buffer allocated with new[]; it is freed here whether or not the
		// read succeeded.
		delete[] text;
		return ok;
	}
};

// A store whose items nest without end: item 0 is always an object holding the same store again.
class CEndlessNesting : public IReadDataStream
{
public:
	bool ReadBool(const char*, bool&) const override { return false; }
	// Answers 0 for "type" and 1 for every other name, so every count and item number the reader
	// asks for exists.
	bool ReadInt(const char* name, int& value) const override
	{
		value = std::string(name) == "type" ? 0 : 1;
		return true;
	}
	bool ReadFloat(const char*, float&) const override { return false; }
	bool ReadDouble(const char*, double&) const override { return false; }
	bool ReadString(const char*, char*& value) const override
	{
		// Each call allocates a new two-char buffer that the caller owns and must free with
		// delete[].
		value = new char[2]{'x', 0};
		return true;
	}
	bool ReadData(const char*, unsigned char*&, int&) const override { return false; }
	// Deserializes the target from this same stream, so every object read meets the same answers
	// again and the nesting never ends.
	bool ReadObject(const char*, IDeSerialize& object) const override { return object.DeSerialize(*this); }
};
// Passes every read on to a stream and counts the object reads.
class CCountingReader : public IReadDataStream
{
public:
	// Only a reference is kept, so the wrapped stream must outlive this reader.
	explicit CCountingReader(const IReadDataStream& stream) : m_Stream(stream) {}

	bool ReadBool(const char* name, bool& value) const override { return m_Stream.ReadBool(name, value); }
	bool ReadInt(const char* name, int& value) const override { return m_Stream.ReadInt(name, value); }
	bool ReadFloat(const char* name, float& value) const override { return m_Stream.ReadFloat(name, value); }
	bool ReadDouble(const char* name, double& value) const override { return m_Stream.ReadDouble(name, value); }
	bool ReadString(const char* name, char*& value) const override { return m_Stream.ReadString(name, value); }
	bool ReadData(const char* name, unsigned char*& data, int& size) const override
	{
		return m_Stream.ReadData(name, data, size);
	}
	bool ReadObject(const char* name, IDeSerialize& object) const override
	{
		++objectReads;
		return m_Stream.ReadObject(name, object);
	}

	// Mutable because the Read methods are const but must still bump the count.
	mutable int objectReads = 0;

private:
	const IReadDataStream& m_Stream;
};
} // namespace

TEST(MemDataObject, ReadsBackEachKindAndOnlyAsItsKind)
{
	CMemDataObject store;
	const unsigned char bytes[] = {9, 8, 7};
	EXPECT_TRUE(store.WriteBool("b", true));
	EXPECT_TRUE(store.WriteInt("i", 1));
	EXPECT_TRUE(store.WriteFloat("f", 0.25f));
	EXPECT_TRUE(store.WriteDouble("d", -2.5));
	EXPECT_TRUE(store.WriteString("s", "text"));
	EXPECT_TRUE(store.WriteData("x", bytes, 3));

	bool b = false;
	int i = 0;
	float f = 0;
	double d = 0;
	char* s = nullptr;
	unsigned char* x = nullptr;
	int size = 0;
	EXPECT_TRUE(store.ReadBool("b", b) && b);
	EXPECT_TRUE(store.ReadInt("i", i) && i == 1);
	EXPECT_TRUE(store.ReadFloat("f", f) && f == 0.25f);
	EXPECT_TRUE(store.ReadDouble("d", d) && d == -2.5);
	ASSERT_TRUE(store.ReadString("s", s));
	// The string comes back in a new[] buffer that the caller owns; the unique_ptr frees it.
	std::unique_ptr<char[]> text(s);
	EXPECT_STREQ(s, "text");
	ASSERT_TRUE(store.ReadData("x", x, size));
	std::unique_ptr<unsigned char[]> data(x);
	ASSERT_EQ(size, 3);
	EXPECT_EQ(std::vector<unsigned char>(x, x + 3), std::vector<unsigned char>(bytes, bytes + 3));

	// The int 1 cannot be read as another kind, and failed reads leave their targets unchanged.
	float asFloat = 6.5f;
	bool asBool = false;
	char* asString = nullptr;
	EXPECT_FALSE(store.ReadFloat("i", asFloat));
	EXPECT_FALSE(store.ReadBool("i", asBool));
	EXPECT_FALSE(store.ReadString("i", asString));
	EXPECT_EQ(asFloat, 6.5f);
	EXPECT_FALSE(asBool);
	EXPECT_EQ(asString, nullptr);
	// Names are case-sensitive: "I" does not find "i".
	EXPECT_FALSE(store.ReadInt("I", i));

	// A write replaces the value of that name whatever its kind.
	EXPECT_TRUE(store.WriteString("i", "one"));
	// After the string overwrite, the old int under "i" is gone, so reading "i" as an int now
	// fails.
	EXPECT_FALSE(store.ReadInt("i", i));
	EXPECT_TRUE(store.HasValue("i"));
	EXPECT_TRUE(store.RemoveValue("i"));
	EXPECT_FALSE(store.HasValue("i"));
	// Removing a name that was never written still reports true.
	EXPECT_TRUE(store.RemoveValue("never written"));

	store.Clear();
	EXPECT_FALSE(store.HasValue("b"));
	CRecordingStream recorded;
	EXPECT_TRUE(store.Serialize(recorded));
	// An empty store serializes as only its count.
	EXPECT_EQ(recorded.log, "Int ItemsCount=0");
}

TEST(MemDataObject, WritesItsItemsInTableOrderWithNumberedNames)
{
	CMemDataObject store;
	store.WriteInt("b", 2);
	store.WriteString("a", nullptr);
	CRecordingStream recorded;
	EXPECT_TRUE(store.Serialize(recorded));
	// "a" (hash 97) comes before "b" (98) in a table of 193 buckets.
	EXPECT_EQ(recorded.log,
		"Int ItemsCount=2, String ItemName0=a, Object Item0={Int type=5, Data value=0}, "
		"String ItemName1=b, Object Item1={Int type=2, Data value=4}");
}

TEST(MemDataObject, ItemOrderFollowsTheHashTableThroughGrowth)
{
	// Names whose hashes collide within a bucket, bytes above 127, and enough names to grow the
	// table twice (193 -> 389 -> 769).
	std::vector<std::string> names;
	// With the two extra names this makes 452 names, enough for both growth points at the 194th
	// and 390th insert.
	for (int i = 0; i < 450; ++i)
		names.push_back("p" + std::to_string(i));
	names.push_back("\xC3\xA9t\xC3\xA9");
	names.push_back("\xFF");
	CMemDataObject store;
	for (const std::string& name : names)
		store.WriteInt(name.c_str(), 1);

	CMemDataObject stored;
	// Serializing into a second store lets the numbered item names be read back as plain strings.
	ASSERT_TRUE(store.Serialize(stored));
	int count = 0;
	ASSERT_TRUE(stored.ReadInt("ItemsCount", count));
	ASSERT_EQ(count, static_cast<int>(names.size()));
	std::vector<std::string> order;
	for (int i = 0; i < count; ++i)
	{
		char* name = nullptr;
		ASSERT_TRUE(stored.ReadString(("ItemName" + std::to_string(i)).c_str(), name));
		order.push_back(name);
		delete[] name;
	}
	EXPECT_EQ(order, ReferenceOrder(names));
}

TEST(MemDataObject, EveryWriteIsAttemptedAfterAFailure)
{
	CMemDataObject store;
	store.WriteInt("a", 1);
	store.WriteBool("b", false);
	CRecordingStream failing;
	failing.failAll = true;
	// Every write fails, yet the log holds the full record, and Serialize reports false.
	EXPECT_FALSE(store.Serialize(failing));
	EXPECT_EQ(failing.log,
		"Int ItemsCount=2, String ItemName0=a, Object Item0={Int type=2, Data value=4}, "
		"String ItemName1=b, Object Item1={Int type=1, Data value=1}");
}

TEST(MemDataObject, RoundTripsNestedObjectsThroughItsStoredForm)
{
	CSettings inner;
	inner.count = 3;
	inner.ratio = 0.5;
	inner.title = "inner";
	CMemDataObject nested;
	nested.WriteObject("settings", inner);
	nested.WriteFloat("gain", -6.0f);

	CMemDataObject outer;
	outer.WriteObject("nested", nested);
	outer.WriteString("name", "outer");

	CMemDataObject stored;
	// Serializing and deserializing twice runs both nesting levels through the numbered item form.
	ASSERT_TRUE(outer.Serialize(stored));
	CMemDataObject restored;
	ASSERT_TRUE(restored.DeSerialize(stored));

	CMemDataObject restoredNested;
	ASSERT_TRUE(restored.ReadObject("nested", restoredNested));
	float gain = 0;
	EXPECT_TRUE(restoredNested.ReadFloat("gain", gain));
	EXPECT_EQ(gain, -6.0f);
	CSettings copy;
	ASSERT_TRUE(restoredNested.ReadObject("settings", copy));
	EXPECT_EQ(copy.count, 3);
	EXPECT_EQ(copy.ratio, 0.5);
	EXPECT_EQ(copy.title, "inner");
	char* name = nullptr;
	ASSERT_TRUE(restored.ReadString("name", name));
	EXPECT_STREQ(name, "outer");
	delete[] name;
}

// Each case damages the stored form of a, b and c in one way. kept lists which of the three names
// survive, and result is what DeSerialize must return.
TEST(MemDataObject, APartialReadKeepsTheItemsThatSucceeded)
{
	const struct
	{
		const char* label;
		void (*damage)(CMemDataObject&);
		std::vector<std::string> kept;
		bool result;
	} cases[] = {
		{"intact", [](CMemDataObject&) {}, {"a", "b", "c"}, true},
		{"item 1 missing", [](CMemDataObject& s) { s.RemoveValue("Item1"); }, {"a", "c"}, false},
		{"name 2 missing", [](CMemDataObject& s) { s.RemoveValue("ItemName2"); }, {"a", "b"}, false},
		{"item 0 not an object", [](CMemDataObject& s) { s.WriteInt("Item0", 1); }, {"b", "c"}, false},
		{"same name twice", [](CMemDataObject& s) { s.WriteString("ItemName2", "a"); }, {"a", "b"}, true},
		{"count too small", [](CMemDataObject& s) { s.WriteInt("ItemsCount", 2); }, {"a", "b"}, true},
		{"count too large", [](CMemDataObject& s) { s.WriteInt("ItemsCount", 5); }, {"a", "b", "c"}, false},
		{"count missing", [](CMemDataObject& s) { s.RemoveValue("ItemsCount"); }, {}, false},
		{"count negative", [](CMemDataObject& s) { s.WriteInt("ItemsCount", -1); }, {}, false},
		{"count absurd", [](CMemDataObject& s) { s.WriteInt("ItemsCount", 2147483647); }, {}, false},
		{"item 1 and its name missing",
		 [](CMemDataObject& s)
		 {
			 s.RemoveValue("Item1");
			 s.RemoveValue("ItemName1");
		 },
		 {"a"},
		 false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.label);
		CMemDataObject source;
		source.WriteInt("a", 0);
		source.WriteInt("b", 1);
		source.WriteInt("c", 2);
		CMemDataObject stored;
		ASSERT_TRUE(source.Serialize(stored));
		c.damage(stored);

		CMemDataObject restored;
		// Written before DeSerialize to check that DeSerialize drops earlier contents, even when
		// it fails.
		restored.WriteInt("stale", 1);
		EXPECT_EQ(restored.DeSerialize(stored), c.result);
		EXPECT_FALSE(restored.HasValue("stale"));
		std::vector<std::string> kept;
		for (const char* name : {"a", "b", "c"})
		{
			if (restored.HasValue(name))
				kept.push_back(name);
		}
		EXPECT_EQ(kept, c.kept);
	}

	// Of two items with the same name, the one of the lower index stays.
	CMemDataObject twice;
	// Builds the stored form by hand, with CDataBuffer values as item objects, so two items can
	// share the name "x".
	twice.WriteInt("ItemsCount", 2);
	for (int i = 0; i < 2; ++i)
	{
		CDataBuffer value;
		value.SetInt(10 + i);
		twice.WriteString(("ItemName" + std::to_string(i)).c_str(), "x");
		twice.WriteObject(("Item" + std::to_string(i)).c_str(), value);
	}
	CMemDataObject restored;
	EXPECT_TRUE(restored.DeSerialize(twice));
	int value = 0;
	EXPECT_TRUE(restored.ReadInt("x", value));
	EXPECT_EQ(value, 10);
}

TEST(MemDataObject, ADamagedCountCostsNoMoreReadsThanTheItemsStored)
{
	// Only 3 matches the stored items, so only it may succeed. Every other count, up to 1 << 20,
	// must still end within four object reads.
	const int counts[] = {3, 4, 1000, 1 << 20};
	for (int count : counts)
	{
		SCOPED_TRACE(count);
		CMemDataObject source;
		source.WriteInt("a", 0);
		source.WriteInt("b", 1);
		source.WriteInt("c", 2);
		CMemDataObject stored;
		ASSERT_TRUE(source.Serialize(stored));
		stored.WriteInt("ItemsCount", count);
		CCountingReader reader(stored);
		CMemDataObject restored;
		EXPECT_EQ(restored.DeSerialize(reader), count == 3);
		EXPECT_TRUE(restored.HasValue("a") && restored.HasValue("b") && restored.HasValue("c"));
		// Four reads means at most one object read past the three stored items, whatever the
		// count.
		EXPECT_LE(reader.objectReads, 4);
	}
}

TEST(MemDataObject, ADocumentNestedWithoutEndIsRefusedInsteadOfExhaustingTheStack)
{
	CMemDataObject store;
	// The endless stream must make DeSerialize stop and report false rather than recurse without
	// limit.
	EXPECT_FALSE(store.DeSerialize(CEndlessNesting()));
	// The depth bookkeeping is back to zero: an ordinary read still succeeds afterwards.
	CMemDataObject source;
	source.WriteInt("a", 1);
	CMemDataObject stored;
	source.Serialize(stored);
	EXPECT_TRUE(store.DeSerialize(stored));
}
