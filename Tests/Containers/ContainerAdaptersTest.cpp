/*
 * Tests Pellix container adapters against a small fixture: IName and CName held in a
 * TDynamicCollection, built by MakeNames and flattened to comma-separated text by Join. The muxes
 * show two sources as one sequence, and Swap reverses which source comes first. The vector adapter
 * shows a window of a source; TValueVector keeps its own copies of texts; the std iterator and
 * list adapters walk std::list contents through converters.
 */
#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/Containers/TValueVector.h"
#include "Pellix/Containers/TVectorAdapter.h"
#include "Pellix/Containers/TVectorMux.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Pellix::Containers;

class IName
{
public:
	virtual ~IName() {}
	virtual std::string GetName() const = 0;
};

// Assignment from a string lets MakeNames fill elements of the collection by index.
class CName : public IName
{
public:
	CName(const std::string& name = "") : m_Name(name) {}
	std::string GetName() const override { return m_Name; }
	CName& operator=(const std::string& name)
	{
		m_Name = name;
		return *this;
	}

private:
	std::string m_Name;
};

// Stores CName objects and exposes them through the IName interface.
typedef Pellix::CoreUtilities::TDynamicCollection<CName, IName> CNames;

std::unique_ptr<CNames> MakeNames(const std::vector<std::string>& names)
{
	// The collection is sized up front, so the indexed assignments below write into existing
	// elements.
	std::unique_ptr<CNames> result(new CNames(static_cast<int>(names.size())));
	for (size_t i = 0; i < names.size(); ++i)
		(*result)[static_cast<int>(i)] = names[i];
	return result;
}

// Walks only GetCount and GetAt, so it works on any IConstVector view; an empty view gives "".
std::string Join(const IConstVector<IName>& vector)
{
	std::string text;
	for (int i = 0; i < vector.GetCount(); ++i)
		text += (i ? "," : "") + vector.GetAt(i).GetName();
	return text;
}

TEST(VectorMux, ConcatenatesTwoVectorsAndSwapExchangesThem)
{
	std::unique_ptr<CNames> first = MakeNames({"a", "b"});
	std::unique_ptr<CNames> second = MakeNames({"c", "d", "e"});
	TConstVectorMux<IName> mux(first.get(), second.get());
	// 2 + 3 elements. Index 2 lies past the first source's 2 elements, so it is element 0 of the
	// second source: "c".
	EXPECT_EQ(mux.GetCount(), 5);
	EXPECT_EQ(mux.GetAt(2).GetName(), "c");
	EXPECT_EQ(Join(mux), "a,b,c,d,e");
	mux.Swap();
	EXPECT_EQ(mux.GetAt(0).GetName(), "c");
	EXPECT_EQ(Join(mux), "c,d,e,a,b");

	// A null second source counts as empty.
	TConstVectorMux<IName> halfEmpty(first.get(), nullptr);
	EXPECT_EQ(Join(halfEmpty), "a,b");
}

TEST(VectorMux, WritableMuxReachesTheSourcesElementsAndSwapsBothPairs)
{
	std::unique_ptr<CNames> first = MakeNames({"a"});
	std::unique_ptr<CNames> second = MakeNames({"b", "c"});
	TVectorMux<IName> mux(first.get(), second.get());
	mux.Swap();
	IVector<IName>& writable = mux;
	// Comparing addresses shows the writable mux returns references to the sources' own elements,
	// not copies. After the swap, index 2 lies past second's 2 elements, so it maps to first[0].
	EXPECT_EQ(&writable.GetAt(0), &(*second)[0]);
	EXPECT_EQ(&writable.GetAt(2), &(*first)[0]);
	EXPECT_EQ(Join(mux), "b,c,a");
}

// Minimal value vector over a std::vector, used as a source for the value mux.
class CFloats : public IConstValueVector<float>
{
public:
	explicit CFloats(std::vector<float> values) : m_Values(values) {}
	int GetCount() const override { return static_cast<int>(m_Values.size()); }
	float GetValue(int index) const override { return m_Values[static_cast<size_t>(index)]; }

private:
	std::vector<float> m_Values;
};

TEST(VectorMux, ValueMuxConcatenatesValues)
{
	CFloats first({1.0f});
	CFloats second({2.0f, 3.0f});
	TConstValueVectorMux<float> mux(&first, &second);
	ASSERT_EQ(mux.GetCount(), 3);
	EXPECT_EQ(mux.GetValue(0), 1.0f);
	EXPECT_EQ(mux.GetValue(2), 3.0f);
	mux.Swap();
	// After the swap the order is 2, 3, 1, so index 2 holds the first source's only value.
	EXPECT_EQ(mux.GetValue(2), 1.0f);
}

TEST(VectorAdapter, ShowsAWindowOfTheSourceOrAllOfIt)
{
	std::unique_ptr<CNames> names = MakeNames({"a", "b", "c", "d"});
	TConstVectorAdapter<IName, IName> whole(names.get());
	EXPECT_EQ(Join(whole), "a,b,c,d");
	// Start 1, count 2 covers source indexes 1 and 2: "b,c".
	TConstVectorAdapter<IName, IName> window(names.get(), 1, 2);
	EXPECT_EQ(Join(window), "b,c");

	TVectorAdapter<IName, IName> writable(names.get(), 2, -1);
	EXPECT_EQ(writable.GetCount(), 4);
	EXPECT_EQ(&writable.GetAt(0), &(*names)[2]);
}

TEST(ValueVector, StoresCopiesOfTextsAndReadsNullAsEmpty)
{
	// Two slots stored as CCharString; a slot never set reads as "", not null.
	TValueVector<const char*, Pellix::Core::CCharString> texts(2);
	IValueVector<const char*>& vector = texts;
	ASSERT_EQ(vector.GetCount(), 2);
	EXPECT_STREQ(vector.GetValue(0), "");
	char buffer[] = "abc";
	vector.SetValue(1, buffer);
	// Changing the caller's buffer afterwards leaves the stored text alone, so SetValue copied it.
	buffer[0] = 'X';
	EXPECT_STREQ(vector.GetValue(1), "abc");
	vector.SetValue(1, nullptr);
	EXPECT_STREQ(vector.GetValue(1), "");

	vector.SetValue(0, "kept");
	vector.SetValue(1, "dropped");
	// Shrinking to 1 drops "dropped"; the slot regrown at index 1 reads as empty again, while
	// index 0 keeps its text.
	texts.SetCount(1);
	texts.SetCount(2);
	EXPECT_STREQ(vector.GetValue(0), "kept");
	EXPECT_STREQ(vector.GetValue(1), "");
}

typedef std::list<Pellix::Core::TOwnership<IName>> TOwnedNames;
// Walks a list of TOwnership<IName> and hands out IName references through the ownership
// converter.
typedef TStd2WaysIterator<IName, TOwnedNames, TOwnershipToRefConverter<IName>> TOwnedNamesIterator;

std::string Walk(TOwnedNamesIterator& iterator, bool backwards)
{
	std::string text;
	// Starts at Last or First, then steps Previous or Next until IsEnd, so the same helper checks
	// both directions.
	for (backwards ? iterator.Last() : iterator.First(); !iterator.IsEnd();
	     backwards ? iterator.Previous() : iterator.Next())
		text += iterator.GetCurrent().GetName();
	return text;
}

TEST(StdIterators, TwoWaysIteratorWalksBothWaysAndEndsPastEitherEnd)
{
	TOwnedNames list;
	// Built over the still-empty list; it reads as ended until First or Last places it.
	TOwnedNamesIterator iterator(list);
	EXPECT_TRUE(iterator.IsEnd());
	EXPECT_EQ(Walk(iterator, false), "");
	EXPECT_EQ(Walk(iterator, true), "");

	list.emplace_back(new CName("a"), 1);
	list.emplace_back(new CName("b"), 1);
	list.emplace_back(new CName("c"), 1);
	// Adding items does not move an iterator that was never placed.
	EXPECT_TRUE(iterator.IsEnd());
	EXPECT_EQ(Walk(iterator, false), "abc");
	EXPECT_EQ(Walk(iterator, true), "cba");
	iterator.First();
	// Reset returns a placed iterator to the ended state.
	iterator.Reset();
	EXPECT_TRUE(iterator.IsEnd());
}

TEST(StdIterators, ListAdapterCountsAndIteratesTheList)
{
	std::list<CName> list;
	// The adapter reads the live list, so the items added after it was built are counted.
	TStdConstListAdapter<IName, std::list<CName>, TPointerToRefConverter<IName>> adapter(list);
	EXPECT_TRUE(adapter.IsEmpty());
	EXPECT_EQ(adapter.GetCount(), 0);
	list.emplace_back("x");
	list.emplace_back("y");
	EXPECT_FALSE(adapter.IsEmpty());
	EXPECT_EQ(adapter.GetCount(), 2);
	std::unique_ptr<IConstIterator<IName>> iterator(adapter.CreateIterator());
	// A freshly created iterator is at the end until First is called.
	EXPECT_TRUE(iterator->IsEnd());
	std::string text;
	for (iterator->First(); !iterator->IsEnd(); iterator->Next())
		text += iterator->GetCurrent().GetName();
	EXPECT_EQ(text, "xy");
}

} // namespace
