/*
 * Checks the dictionary that maps text ids to dynamic objects. It covers duplicate and null ids,
 * the owned flag (whether the dictionary deletes an object it refuses, removes, clears or is
 * destroyed with) and when the added and removed events fire relative to deletion. It also covers
 * copied keys, agreement of the three iterators, and lookups when many ids share one hash.
 * CTrackedObject logs its deletion and CEntryListener logs each event into one recorder, so one
 * text shows the order of both.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/Runtime/CDynamicObjectsDictionary.h"
#include "Support/EventRecorder.h"

using Pellix::Runtime::CDynamicObject;
using Pellix::Runtime::CDynamicObjectsDictionary;
using Pellix::Runtime::IDynamicObject;
using Pellix::Runtime::ISkinDynamicObjectsDictionary;

namespace
{
// Tells the test when it goes, through a shared log.
class CTrackedObject : public CDynamicObject
{
public:
	CTrackedObject(PellixTest::CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	// The deletion record that shows when and whether the dictionary deletes an object.
	~CTrackedObject() override { m_Log.Record("delete " + m_Name); }

private:
	PellixTest::CEventRecorder& m_Log;
	std::string m_Name;
};

// Records the dictionary's events and checks that the entry is still in place and alive when the
// removed event runs.
class CEntryListener : public virtual Pellix::Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&>
{
public:
	CEntryListener(CDynamicObjectsDictionary& dictionary, PellixTest::CEventRecorder& log, const char* what)
	    : m_Dictionary(dictionary), m_Log(log), m_What(what)
	{
	}
	void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override
	{
		// The entry is still in place if looking its id up returns the entry's own object while
		// the event runs.
		const bool inPlace = m_Dictionary.Find(entry.id) == entry.object;
		m_Log.Record(m_What + " " + entry.id + (inPlace ? "" : " (gone)"));
	}

private:
	CDynamicObjectsDictionary& m_Dictionary;
	PellixTest::CEventRecorder& m_Log;
	std::string m_What;
};

// Members are built in the order declared, so the listeners get a recorder and a dictionary that
// already exist.
struct SListened
{
	PellixTest::CEventRecorder log;
	CDynamicObjectsDictionary dictionary;
	CEntryListener added{dictionary, log, "added"};
	CEntryListener removed{dictionary, log, "removed"};

	explicit SListened(Pellix::Core::IMessageLog* messages = nullptr) : dictionary(messages)
	{
		dictionary.GetObjectAddedEventProvider()->AddListener(added);
		dictionary.GetObjectRemovedEventProvider()->AddListener(removed);
	}
};
} // namespace

TEST(DynamicObjectsDictionary, DuplicateIdKeepsTheFirstLogsOnceAndDeletesTheOfferOnlyWhenOwned)
{
	for (int owned : {0, 1})
	{
		SCOPED_TRACE(owned);
		Pellix::CoreUtilities::CMemMessageLog messages;
		SListened fixture(&messages);
		CTrackedObject first(fixture.log, "first");
		CTrackedObject* second = new CTrackedObject(fixture.log, "second");
		// The first object is borrowed (owned 0), so the dictionary never deletes it.
		ASSERT_TRUE(fixture.dictionary.Add("x", &first, 0));
		EXPECT_FALSE(fixture.dictionary.Add("x", second, owned));

		EXPECT_EQ(fixture.dictionary.Find("x"), &first);
		ASSERT_EQ(messages.GetMessagesCount(), 1);
		// The refusal is logged as exactly one message of type 0 with the duplicate-id text.
		EXPECT_EQ(messages.GetMessageAt(0).GetType(), 0);
		EXPECT_STREQ(messages.GetMessageAt(0).GetText(),
		             "'x' : this object identifier already exists, use another identifier.");
		// A refused add fires no added event; with owned 1 the offered object is deleted at once.
		EXPECT_EQ(fixture.log.TakeLog(), owned == 1 ? "added x, delete second" : "added x");
		// When the dictionary does not own the offer, the test still does.
		if (owned != 1)
			delete second;
		// Removed before first goes out of scope at the end of the iteration, and the log is
		// cleared for the next one.
		fixture.dictionary.Remove("x");
		fixture.log.Clear();
	}
}

TEST(DynamicObjectsDictionary, IdsAreCaseSensitiveAndNullIdsFindNothing)
{
	CDynamicObjectsDictionary dictionary;
	CDynamicObject lower, upper;
	EXPECT_TRUE(dictionary.Add("gain", &lower, 0));
	EXPECT_TRUE(dictionary.Add("Gain", &upper, 0));
	EXPECT_EQ(dictionary.Find("gain"), &lower);
	EXPECT_EQ(dictionary.Find("Gain"), &upper);
	EXPECT_EQ(dictionary.Find("GAIN"), nullptr);
	// A null id finds nothing instead of matching any entry.
	EXPECT_EQ(dictionary.Find(nullptr), nullptr);
	// Refused without a duplicate-id message, and an owned offer is not leaked.
	EXPECT_FALSE(dictionary.Add(nullptr, new CDynamicObject(), 1));
	dictionary.Remove(nullptr);
	int owned = 7;
	// Detach of a null id returns null and leaves the caller's flag untouched, so the sentinel 7
	// is still there.
	EXPECT_EQ(dictionary.Detach(nullptr, owned), nullptr);
	EXPECT_EQ(owned, 7);
	// Only the two case-differing entries remain; the null calls changed nothing.
	EXPECT_EQ(dictionary.GetCount(), 2);
}

TEST(DynamicObjectsDictionary, RemoveAndDetachAnnounceTheEntryWhileItIsStillInPlace)
{
	SListened fixture;
	CDynamicObjectsDictionary& dictionary = fixture.dictionary;
	dictionary.Add("owned", new CTrackedObject(fixture.log, "owned"), 1);
	CTrackedObject borrowed(fixture.log, "borrowed");
	dictionary.Add("borrowed", &borrowed, 0);
	IDynamicObject* detachedObject = new CTrackedObject(fixture.log, "detached");
	dictionary.Add("detached", detachedObject, 1);
	fixture.log.Clear();

	// The owned object goes only after its listeners ran; a borrowed one stays.
	dictionary.Remove("owned");
	dictionary.Remove("borrowed");
	int owned = 0;
	// Detach hands back the object and its owned flag without deleting it; the unique_ptr deletes
	// it after the log is read.
	std::unique_ptr<IDynamicObject> detached(dictionary.Detach("detached", owned));
	EXPECT_EQ(detached.get(), detachedObject);
	EXPECT_EQ(owned, 1);
	// Removing an unknown id fires no event.
	dictionary.Remove("absent");
	EXPECT_EQ(fixture.log.TakeLog(), "removed owned, delete owned, removed borrowed, removed detached");
	EXPECT_EQ(dictionary.GetCount(), 0);
}

TEST(DynamicObjectsDictionary, ClearAndDestructionDeleteOwnedEntriesWithoutEvents)
{
	PellixTest::CEventRecorder log;
	{
		SListened fixture;
		fixture.dictionary.Add("a", new CTrackedObject(log, "a"), 1);
		CTrackedObject kept(log, "kept");
		fixture.dictionary.Add("kept", &kept, 0);
		// Clear deletes owned entries with no removed event and leaves borrowed ones alive.
		fixture.dictionary.Clear();
		EXPECT_EQ(fixture.dictionary.Find("a"), nullptr);
		EXPECT_EQ(fixture.log.TakeLog(), "added a, added kept");
		EXPECT_EQ(log.TakeLog(), "delete a");

		fixture.dictionary.Add("b", new CTrackedObject(log, "b"), 1);
		fixture.log.Clear();
	}
	// kept is destroyed first as the later local. The dictionary's destruction then deletes b, the
	// only owned entry, again with no event.
	EXPECT_EQ(log.TakeLog(), "delete kept, delete b");
}

TEST(DynamicObjectsDictionary, KeysAreCopiesOfTheCallersTextAndTheEntryIsInPlaceForTheAddedEvent)
{
	SListened fixture;
	CDynamicObject object;
	char id[] = "temp";
	fixture.dictionary.Add(id, &object, 0);
	// Changing the caller's text after Add must not change the key.
	id[0] = 'X';
	EXPECT_EQ(fixture.log.TakeLog(), "added temp");
	// Still found under the old text, so the dictionary kept its own copy.
	EXPECT_EQ(fixture.dictionary.Find("temp"), &object);
}

TEST(DynamicObjectsDictionary, TheThreeIteratorsWalkTheSameOrderAndStartAtTheEnd)
{
	CDynamicObjectsDictionary dictionary;
	std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> empty(dictionary.CreateIdIterator());
	// A new iterator starts at the end; only First moves it onto the entries, and an empty
	// dictionary has none.
	EXPECT_TRUE(empty->IsEnd());
	empty->First();
	EXPECT_TRUE(empty->IsEnd());

	std::map<std::string, std::unique_ptr<CDynamicObject>> objects;
	for (int i = 0; i < 300; ++i)
	{
		const std::string id = "obj" + std::to_string(i);
		objects[id].reset(new CDynamicObject());
		ASSERT_TRUE(dictionary.Add(id.c_str(), objects[id].get(), 0));
	}

	std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdIterator());
	std::unique_ptr<Pellix::Containers::IIterator<IDynamicObject>> all(dictionary.CreateIterator());
	std::unique_ptr<Pellix::Containers::IConstIterator<IDynamicObject>> constAll(dictionary.CreateConstIterator());
	EXPECT_TRUE(ids->IsEnd());
	EXPECT_TRUE(all->IsEnd());
	EXPECT_TRUE(constAll->IsEnd());
	std::map<std::string, int> seen;
	for (ids->First(), all->First(), constAll->First(); !ids->IsEnd(); ids->Next(), all->Next(), constAll->Next())
	{
		ASSERT_FALSE(all->IsEnd());
		ASSERT_FALSE(constAll->IsEnd());
		// All three iterators point at the same entry at each step, so they walk in one order.
		EXPECT_EQ(&all->GetCurrent(), objects[ids->GetValue()].get());
		EXPECT_EQ(&constAll->GetCurrent(), objects[ids->GetValue()].get());
		++seen[ids->GetValue()];
	}
	EXPECT_TRUE(all->IsEnd());
	EXPECT_TRUE(constAll->IsEnd());
	// 300 distinct ids, each seen once, so nothing is skipped or repeated.
	EXPECT_EQ(seen.size(), 300u);
	for (const auto& entry : seen)
		EXPECT_EQ(entry.second, 1) << entry.first;

	// Reset puts the iterator back at the end, not at the first entry.
	ids->Reset();
	EXPECT_TRUE(ids->IsEnd());
}

// "aF" and "bA" have one classic string hash, so every id made of k such blocks shares its hash with
// 2^k - 1 others: a file could put all its ids into one chain and make each lookup walk them all.
TEST(DynamicObjectsDictionary, IdsWithOneClassicHashStillFindTheirEntryInAFewSteps)
{
	// 2^15 = 32768 ids of 30 characters, one for each choice of "aF" or "bA" per block.
	const int kBlocks = 15;
	std::vector<std::string> ids;
	for (int bits = 0; bits < (1 << kBlocks); ++bits)
	{
		std::string id;
		for (int block = 0; block < kBlocks; ++block)
			id += (bits >> block) & 1 ? "aF" : "bA";
		ids.push_back(id);
	}
	// The all-"bA" id and the all-"aF" id have the same hash, the two ends of the set.
	ASSERT_EQ(Pellix::Runtime::HashText(ids.front().c_str()), Pellix::Runtime::HashText(ids.back().c_str()));

	CDynamicObjectsDictionary dictionary;
	std::vector<std::unique_ptr<CDynamicObject>> objects;
	for (const std::string& id : ids)
	{
		objects.emplace_back(new CDynamicObject);
		ASSERT_TRUE(dictionary.Add(id.c_str(), objects.back().get(), 0));
	}
	EXPECT_EQ(dictionary.GetCount(), 1 << kBlocks);
	// At most 16 steps per lookup despite 32768 ids with one hash.
	EXPECT_LE(dictionary.GetLongestLookupChain(), 16);
	// A duplicate is refused even when its id lies deep in the shared hash.
	EXPECT_FALSE(dictionary.Add(ids[12345].c_str(), objects.front().get(), 0));
	// Every 97th id is checked, enough to cover the whole range without 32768 lookups.
	for (size_t i = 0; i < ids.size(); i += 97)
		EXPECT_EQ(dictionary.Find(ids[i].c_str()), objects[i].get());

	// Removing from the middle of the shared chain keeps the walk in step with the count.
	for (size_t i = 0; i < ids.size(); i += 2)
		dictionary.Remove(ids[i].c_str());
	// Every even index was removed, so 16384 entries remain for the walk.
	std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> walk(dictionary.CreateIdIterator());
	size_t walked = 0;
	for (walk->First(); !walk->IsEnd(); walk->Next())
		++walked;
	EXPECT_EQ(walked, ids.size() / 2);
	EXPECT_EQ(dictionary.Find(ids[2].c_str()), nullptr);
	// Removed id 2 is gone while its neighbour 3 is still found.
	EXPECT_EQ(dictionary.Find(ids[3].c_str()), objects[3].get());
}
