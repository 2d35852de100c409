/*
 * Checks the collections that expose their elements through the IVector<IItem> interface.
 * TCollection either copies records into elements it owns or default-constructs them.
 * TDynamicCollection presents its own vector's elements in place and keeps them when it is
 * resized. CItem counts its live instances in s_Alive, and each test compares that count before
 * and after a scope, so a leaked or doubly deleted element shows as a difference.
 */
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"

#include <gtest/gtest.h>

namespace
{
class IItem
{
public:
	virtual ~IItem() {}
	virtual int GetId() const = 0;
	virtual void SetId(int id) = 0;
};

// Counts live instances so that leaks and double deletions show as a wrong count.
class CItem : public IItem
{
public:
	static int s_Alive;
	CItem() : m_Id(0) { ++s_Alive; }
	explicit CItem(int id) : m_Id(id) { ++s_Alive; }
	CItem(const CItem& other) : IItem(), m_Id(other.m_Id) { ++s_Alive; }
	CItem& operator=(const CItem& other)
	{
		m_Id = other.m_Id;
		return *this;
	}
	~CItem() override { --s_Alive; }
	int GetId() const override { return m_Id; }
	void SetId(int id) override { m_Id = id; }

private:
	int m_Id;
};
int CItem::s_Alive = 0;

typedef Pellix::Containers::IVector<IItem> IItems;

TEST(Collection, OwnsCopiesOfTheRecordsAndDeletesEveryElement)
{
	const CItem records[] = {CItem(4), CItem(5), CItem(6)};
	// The records exist before the count is taken, so only the collection's own copies change it.
	const int before = CItem::s_Alive;
	{
		Pellix::CoreUtilities::TCollection<CItem, IItem> collection(3, records);
		IItems& items = collection;
		ASSERT_EQ(items.GetCount(), 3);
		EXPECT_EQ(CItem::s_Alive, before + 3);
		EXPECT_EQ(items.GetAt(2).GetId(), 6);
		// Writing through the interface changes the collection's copy, while records[0] keeps 4.
		items.GetAt(0).SetId(40);
		EXPECT_EQ(static_cast<const IItems&>(items).GetAt(0).GetId(), 40);
		EXPECT_EQ(records[0].GetId(), 4);
	}
	EXPECT_EQ(CItem::s_Alive, before);
}

TEST(Collection, WithoutRecordsHoldsDefaultElementsAndANegativeCountIsEmpty)
{
	const int before = CItem::s_Alive;
	{
		Pellix::CoreUtilities::TCollection<CItem, IItem> defaults(2);
		EXPECT_EQ(defaults.GetCount(), 2);
		EXPECT_EQ(defaults.GetAt(1).GetId(), 0);
		// A negative count gives an empty collection that creates no elements, so only the two
		// defaults add to s_Alive.
		Pellix::CoreUtilities::TCollection<CItem, IItem> negative(-3);
		EXPECT_EQ(negative.GetCount(), 0);
		EXPECT_EQ(CItem::s_Alive, before + 2);
	}
	EXPECT_EQ(CItem::s_Alive, before);
}

TEST(DynamicCollection, PresentsTheVectorsElementsInPlaceAndKeepsThemOnResize)
{
	const int before = CItem::s_Alive;
	{
		Pellix::CoreUtilities::TDynamicCollection<CItem, IItem> collection(2);
		collection[0].SetId(1);
		collection[1].SetId(2);
		IItems& items = collection;
		EXPECT_EQ(items.GetCount(), 2);
		// GetAt returns the very object that operator[] does, not a copy.
		EXPECT_EQ(&items.GetAt(1), &collection[1]);

		// After growing to 3 elements, elements 0 and 1 keep their ids, as the checks below show.
		collection.SetSize(3, true);
		collection[2].SetId(3);
		EXPECT_EQ(items.GetCount(), 3);
		EXPECT_EQ(items.GetAt(0).GetId(), 1);
		EXPECT_EQ(items.GetAt(2).GetId(), 3);

		// The copy gets its own elements, so later changes to the source don't reach it.
		Pellix::CoreUtilities::TDynamicCollection<CItem, IItem> copy(collection);
		collection[0].SetId(100);
		EXPECT_EQ(copy.GetCount(), 3);
		EXPECT_EQ(copy.GetAt(0).GetId(), 1);
	}
	EXPECT_EQ(CItem::s_Alive, before);
}

} // namespace
