/*
 * Exercises the pointer holders. TOwnership deletes its object only in mode 1; TOwnershipWithClone
 * clones on copy; THolder builds its object inside itself; TDestroyAdapter deletes through
 * IDestroy. CProbe records its destruction and its clones in a CEventRecorder. Each test compares
 * the result of TakeLog with the expected sequence, so the order of events is checked too. TakeLog
 * also empties the log, as the empty results of later calls show.
 */
#include "Pellix/Core/THolder.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>

namespace
{
using Pellix::Core::TOwnership;
using Pellix::Core::TOwnershipWithClone;

// The destructor is virtual, so holders typed on IProbe can delete a CProbe and its logging
// destructor still runs.
class IProbe
{
public:
	virtual ~IProbe() {}
	virtual IProbe* Clone() const = 0;
};

// Logs its own destruction (through the interface's virtual destructor) and its clones.
class CProbe : public IProbe
{
public:
	CProbe(PellixTest::CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	~CProbe() override { m_Log.Record("~" + m_Name); }
	// The copy's name gets a trailing apostrophe, so the log shows which instance a later "~"
	// entry belongs to.
	IProbe* Clone() const override
	{
		m_Log.Record("clone " + m_Name);
		return new CProbe(m_Log, m_Name + "'");
	}
	const std::string& GetName() const { return m_Name; }

private:
	// The recorder is held by reference, so it must outlive every probe. The tests declare it
	// first so that it is destroyed last.
	PellixTest::CEventRecorder& m_Log;
	std::string m_Name;
};

TEST(Ownership, OwnedObjectIsDeletedWithTheHolderAndBorrowedOnesNeverAre)
{
	PellixTest::CEventRecorder log;
	CProbe borrowed(log, "b");
	CProbe otherMode(log, "m");
	{
		TOwnership<IProbe> owned(new CProbe(log, "o"), 1);
		TOwnership<IProbe> notOwned(&borrowed, 0);
		// Only mode 1 owns; any other value borrows.
		TOwnership<IProbe> strange(&otherMode, 2);
		// An empty owning holder must be destroyed without deleting anything.
		TOwnership<IProbe> empty(nullptr, 1);
	}
	// The borrowed probes are destroyed only when the test function returns, after this check.
	EXPECT_EQ(log.TakeLog(), "~o");
}

TEST(Ownership, ResetDeletesOwnedObjectAndLeavesAnEmptyOwningHolder)
{
	PellixTest::CEventRecorder log;
	TOwnership<IProbe> holder(new CProbe(log, "a"), 1);
	holder.Reset();
	EXPECT_EQ(log.TakeLog(), "~a");
	EXPECT_EQ(holder.Get(), nullptr);
	EXPECT_EQ(holder.GetConstPointer(), nullptr);
	EXPECT_EQ(holder.GetOwnership(), 1);
}

TEST(Ownership, SetReleasesThePreviousObjectButNeverTheOneBeingStored)
{
	PellixTest::CEventRecorder log;
	CProbe borrowed(log, "b");
	TOwnership<IProbe> holder(new CProbe(log, "a"), 1);
	holder.Set(&borrowed, 0);
	EXPECT_EQ(log.TakeLog(), "~a");
	EXPECT_EQ(holder.Get(), &borrowed);

	// Storing the held pointer again only changes the mode: deleting it first would leave the holder
	// with a freed object.
	IProbe* own = new CProbe(log, "c");
	holder.Set(own, 1);
	holder.Set(own, 1);
	EXPECT_EQ(log.TakeLog(), "");
	EXPECT_EQ(static_cast<CProbe*>(holder.Get())->GetName(), "c");
	// Storing null in owning mode releases the "c" it owned.
	holder.Set(nullptr, 1);
	EXPECT_EQ(log.TakeLog(), "~c");
}

TEST(Ownership, DetachAndMoveHandTheObjectOverWithoutDeletingIt)
{
	PellixTest::CEventRecorder log;
	TOwnership<IProbe> holder(new CProbe(log, "a"), 1);
	// Detach returns the pointer and clears the holder without deleting the object. The caller now
	// owns it and must delete it, as the next line does.
	IProbe* detached = holder.Detach();
	EXPECT_EQ(holder.Get(), nullptr);
	delete detached;
	EXPECT_EQ(log.TakeLog(), "~a");

	// Holders live in standard lists (message-loop queues, widget lists): moving keeps one owner.
	std::list<TOwnership<IProbe>> list;
	list.emplace_back(new CProbe(log, "x"), 1);
	TOwnership<IProbe> moved(std::move(list.front()));
	// Clearing the list destroys the moved-from holder. That holder must no longer own "x", so
	// nothing is logged.
	list.clear();
	EXPECT_EQ(log.TakeLog(), "");
	// Move assignment deletes the "x" that moved owned. "y" then belongs to moved and is deleted
	// when the test ends.
	moved = TOwnership<IProbe>(new CProbe(log, "y"), 1);
	EXPECT_EQ(log.TakeLog(), "~x");
}

TEST(Ownership, VoidViewGivesTheHeldPointer)
{
	int value = 7;
	TOwnership<int> holder(&value, 0);
	// A TOwnership<int> converts to its untyped IVoid base, whose accessors return the stored
	// address unchanged.
	Pellix::Core::IVoid& untyped = holder;
	EXPECT_EQ(untyped.GetPointer(), &value);
	EXPECT_EQ(untyped.GetConstPointer(), &value);
}

TEST(Ownership, OwnedByteBlockIsFreedAsAnArray)
{
	// Byte buffers come from new[]; ASan reports a mismatched delete.
	TOwnership<unsigned char> bytes(new unsigned char[16](), 1);
	// Set frees the 16-byte block before storing the 3-byte one. The last block is freed when
	// bytes goes out of scope.
	bytes.Set(new unsigned char[3](), 1);
	EXPECT_NE(bytes.Get(), nullptr);
}

TEST(OwnershipWithClone, CopiesOwnClonesSoHoldersCanBeCopiedAsValues)
{
	PellixTest::CEventRecorder log;
	CProbe shared(log, "s");
	{
		TOwnershipWithClone<const IProbe> original(&shared, 0);
		// A copy clones the object even when the original only borrows it, and the copy owns its
		// clone in mode 1.
		TOwnershipWithClone<const IProbe> copy(original);
		EXPECT_EQ(log.TakeLog(), "clone s");
		EXPECT_NE(copy.Get(), original.Get());
		EXPECT_EQ(copy.GetOwnership(), 1);

		TOwnershipWithClone<const IProbe> empty;
		TOwnershipWithClone<const IProbe> emptyCopy(empty);
		EXPECT_EQ(emptyCopy.Get(), nullptr);

		// Assignment releases the copy's clone and takes a fresh one.
		copy = original;
		EXPECT_EQ(log.TakeLog(), "clone s, ~s'");
		// Self-assignment must neither clone nor delete.
		copy = copy;
		EXPECT_EQ(log.TakeLog(), "");
		copy = empty;
		EXPECT_EQ(log.TakeLog(), "~s'");
		EXPECT_EQ(copy.Get(), nullptr);
		copy = original;
		// Clears the log after the last clone, so only the destruction at the end of the scope
		// remains.
		log.Clear();
	}
	// The borrowed original survives; the clone dies with its holder.
	EXPECT_EQ(log.TakeLog(), "~s'");
}

TEST(Holders, HolderAndDestroyAdapterDestroyTheirObjectWithThemselves)
{
	PellixTest::CEventRecorder log;
	{
		Pellix::Core::THolder<CProbe> holder(log, "h");
		EXPECT_EQ(holder.Get().GetName(), "h");
	}
	EXPECT_EQ(log.TakeLog(), "~h");

	std::list<Pellix::Core::IDestroy*> toDestroy;
	toDestroy.push_back(new Pellix::CoreUtilities::TDestroyAdapter<IProbe>(new CProbe(log, "a")));
	// An adapter around null deletes nothing, which is why only a and b show in the log.
	toDestroy.push_back(new Pellix::CoreUtilities::TDestroyAdapter<IProbe>(nullptr));
	toDestroy.push_back(new Pellix::CoreUtilities::TDestroyAdapter<CProbe>(new CProbe(log, "b")));
	for (Pellix::Core::IDestroy* entry : toDestroy)
		delete entry;
	// The IProbe adapter deletes through the virtual destructor. Both adapters log in list order.
	EXPECT_EQ(log.TakeLog(), "~a, ~b");
}

} // namespace
