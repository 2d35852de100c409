/*
 * Tests CSkinCollection and CForEachSkinCollection with a recording item factory and an event tap
 * that share one log. That lets each test assert the exact order of count events, factory
 * add/create/remove calls, item disconnects and deletions, and items-changed events. The shown
 * order is: count event, add, builds or teardown, remove, then the items event. A shrink
 * disconnects every removed item before deleting any. A FOREACH follows the smallest of its
 * sources and rebuilds as they change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Pellix/Core/ICommand.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "SkinEngine/SkinCollectionFakes.h"
#include "SkinEngine/SkinModelFakes.h"
#include "Support/FunctionCommand.h"

using namespace Pellix;
using PellixTest::CEventRecorder;
using PellixTest::CRecordingItemFactory;
using SkinEngine::CForEachSkinCollection;
using SkinEngine::CSkinCollection;

namespace
{
// Records the collection's own events into the same log as its items.
class CEventTap
{
public:
	// Adds both listeners here and removes them in the destructor, so a tap must be declared after
	// its collection and destroyed before it.
	CEventTap(CEventRecorder& log, DataModel::IConstCollection& collection, const std::string& name)
	    : m_Collection(collection), m_CountCommand(log, name),
	      m_ItemsCommand([&log, name] { log.Record(name + " items"); })
	{
		collection.GetCountChangedEventProvider().AddListener(m_CountCommand);
		collection.GetItemsChangedEventProvider().AddListener(m_ItemsCommand);
	}
	~CEventTap()
	{
		m_Collection.GetCountChangedEventProvider().RemoveListener(&m_CountCommand);
		m_Collection.GetItemsChangedEventProvider().RemoveListener(&m_ItemsCommand);
	}

private:
	class CCountCommand : public Core::TIArgCommand<int>
	{
	public:
		CCountCommand(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
		void Execute(int count) override { m_Log.Record(m_Name + " count", count); }

	private:
		CEventRecorder& m_Log;
		std::string m_Name;
	};

	DataModel::IConstCollection& m_Collection;
	CCountCommand m_CountCommand;
	PellixTest::CFunctionCommand m_ItemsCommand;
};
} // namespace

// The factory gets the same difference in both add and remove; the fake grows only on positive
// values and shrinks only on negative ones. Setting an unchanged count logs nothing. Disconnect
// reaches the remaining item 0 but deletes nothing.
TEST(SkinCollection, GrowsAndShrinksWithEventsAroundTheItemsAndDisconnectsBeforeDestroying)
{
	CEventRecorder log;
	CSkinCollection bands("bands");
	CEventTap tap(log, bands, "bands");
	bands.SetItemFactory(new CRecordingItemFactory(log));
	EXPECT_EQ(log.TakeLog(), "");

	bands.SetCount(3);
	EXPECT_EQ(log.TakeLog(), "bands count3, add3, create 0 item_id=bands[0], create 1 item_id=bands[1], "
	                         "create 2 item_id=bands[2], remove3, bands items");
	bands.SetCount(3);
	EXPECT_EQ(log.TakeLog(), "");

	bands.SetCount(1);
	EXPECT_EQ(log.TakeLog(),
	          "bands count1, add-2, disconnect 1, disconnect 2, delete 1, delete 2, remove-2, bands items");
	EXPECT_EQ(bands.GetCount(), 1);

	bands.Disconnect();
	EXPECT_EQ(log.TakeLog(), "disconnect 0");
}

// A count set before any factory is kept and built once the factory arrives. SetItemName("x")
// makes x carry "bands[i]", leaving item_id unset. -5 is raised to 0, and 2000000000 is cut to
// kMaxCount, both in the collection and in the factory.
TEST(SkinCollection, CountsBeforeTheFactoryAppearWithItAndNegativeOrHugeCountsAreBounded)
{
	CEventRecorder log;
	CSkinCollection bands("bands");
	bands.SetItemName("x");
	bands.SetCount(2);
	EXPECT_EQ(log.TakeLog(), "");
	bands.SetItemFactory(new CRecordingItemFactory(log, {"x", "item_id"}));
	EXPECT_EQ(log.TakeLog(),
	          "add2, create 0 x=bands[0] item_id=(none), create 1 x=bands[1] item_id=(none), remove2");

	bands.SetCount(-5);
	EXPECT_EQ(bands.GetCount(), 0);
	EXPECT_EQ(log.TakeLog(), "add-2, disconnect 0, disconnect 1, delete 0, delete 1, remove-2");

	bands.SetCount(2000000000);
	EXPECT_EQ(bands.GetCount(), CSkinCollection::kMaxCount);
	EXPECT_EQ(bands.GetItemFactory()->GetCount(), CSkinCollection::kMaxCount);
	log.Clear();
}

// Leaving the scope disconnects both items, deletes them, then deletes the factory, which the
// collection owns.
TEST(SkinCollection, DestroyingACollectionDisconnectsEveryItemBeforeAnyIsDeleted)
{
	CEventRecorder log;
	{
		CSkinCollection bands("bands");
		bands.SetItemFactory(new CRecordingItemFactory(log));
		bands.SetCount(2);
		log.Clear();
	}
	EXPECT_EQ(log.TakeLog(),
	          "add-2, disconnect 0, disconnect 1, delete 0, delete 1, remove-2, delete factory");
}

// SetCount(1) made while item 1 is built does not stop the build. Item 2 is still created, and the
// shrink to 1 runs as a second change with its own events.
TEST(SkinCollection, ACountSetWhileItemsAreBuiltIsAppliedAfterThatChange)
{
	CEventRecorder log;
	CSkinCollection bands("bands");
	CEventTap tap(log, bands, "bands");
	CRecordingItemFactory* factory = new CRecordingItemFactory(log);
	bands.SetItemFactory(factory);
	factory->onCreate = [&bands](int index)
	{
		if (index == 1)
			bands.SetCount(1);
	};
	bands.SetCount(3);
	EXPECT_EQ(bands.GetCount(), 1);
	EXPECT_EQ(factory->GetCount(), 1);
	EXPECT_EQ(log.TakeLog(),
	          "bands count3, add3, create 0 item_id=bands[0], create 1 item_id=bands[1], "
	          "create 2 item_id=bands[2], remove3, bands items, bands count1, add-2, disconnect 1, "
	          "disconnect 2, delete 1, delete 2, remove-2, bands items");
}

// Worked counts: 4 and 2 give 2, and a found empty source gives 0. A null source is left out, so 3
// with no second source gives 3. Items get "<source>_item_id" variables naming the matching source
// item. When outs, the smallest source, grows from 3 to 4, the FOREACH builds item 3.
TEST(SkinCollection, ForEachTakesTheSmallestSourceCountAndNamesItsSourcesItems)
{
	const struct
	{
		int first;
		int second;
		bool secondFound;
		int count;
	} cases[] = {{4, 2, true, 2}, {2, 4, true, 2}, {4, 0, true, 0}, {3, 0, false, 3}, {0, 0, false, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
		CEventRecorder log;
		CSkinCollection bands("bands");
		CSkinCollection outs("outs");
		bands.SetCount(c.first);
		outs.SetCount(c.second);
		CForEachSkinCollection meters("meters");
		meters.AddCollection("bands", bands);
		meters.AddCollection("outs", c.secondFound ? &outs : nullptr);
		EXPECT_EQ(meters.GetCount(), c.count);
	}

	CEventRecorder log;
	CEventRecorder sourcesLog;
	CSkinCollection bands("bands");
	CSkinCollection outs("outs");
	bands.SetCount(4);
	outs.SetCount(3);
	outs.SetItemFactory(new CRecordingItemFactory(sourcesLog));
	CForEachSkinCollection meters("meters");
	meters.AddCollection("bands", bands);
	meters.AddCollection("outs", outs);
	meters.SetItemFactory(new CRecordingItemFactory(log, {"item_id", "bands_item_id", "outs_item_id"}));
	EXPECT_EQ(log.TakeLog(),
	          "add3, create 0 item_id=meters[0] bands_item_id=bands[0] outs_item_id=outs[0], "
	          "create 1 item_id=meters[1] bands_item_id=bands[1] outs_item_id=outs[1], "
	          "create 2 item_id=meters[2] bands_item_id=bands[2] outs_item_id=outs[2], remove3");
	outs.SetCount(4);
	EXPECT_EQ(log.TakeLog(),
	          "add1, create 3 item_id=meters[3] bands_item_id=bands[3] outs_item_id=outs[3], remove1");
}

// After Disconnect the FOREACH no longer follows bands: growing bands to 3 leaves meters at 1.
TEST(SkinCollection, AShrinkingSourceMakesTheForEachLetGoOfItsItemsBeforeTheSourceDestroysItsOwn)
{
	CEventRecorder log;
	CSkinCollection bands("bands");
	bands.SetItemFactory(new CRecordingItemFactory(log));
	bands.SetCount(4);
	CForEachSkinCollection meters("meters");
	meters.SetItemFactory(new CRecordingItemFactory(log));
	meters.AddCollection("bands", bands);
	CEventTap tap(log, meters, "meters");
	log.Clear();

	// The source's items are "0".."3" as well: the first disconnects are the FOREACH's items 1 to 3,
	// made while the source notifies its new count, before it touches its own.
	bands.SetCount(1);
	EXPECT_EQ(log.TakeLog(),
	          "disconnect 1, disconnect 2, disconnect 3, add-3, disconnect 1, disconnect 2, "
	          "disconnect 3, delete 1, delete 2, delete 3, remove-3, meters count1, add-3, "
	          "disconnect 1, disconnect 2, disconnect 3, delete 1, delete 2, delete 3, remove-3, "
	          "meters items");

	meters.Disconnect();
	EXPECT_EQ(log.TakeLog(), "disconnect 0");
	bands.SetCount(3);
	EXPECT_EQ(meters.GetCount(), 1);
	log.Clear();
}
