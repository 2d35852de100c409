/*
 * Tests CIncrementalHistoryManager, an undo/redo history of snapshots taken by serializing a
 * target object, and CIncrementalMemDataObject, the snapshot store that shares cells with the
 * snapshot before it when they did not change. The HistoryManager fixture saves a CState, and
 * CRecordCommand listeners log the undo-state and redo-state events as "U" and "R"; Flags shows
 * CanUndo and CanRedo. The tests trace counts, flags and event order through saves, undo, redo,
 * trimming by a maximum count, UpdateState and Clear. CDepthLock shows that the optional lock is
 * held around each capture and restore of the target and is released before events fire.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "Pellix/Core/ICommand.h"
#include "Pellix/Serialization/CIncrementalHistoryManager.h"
#include "Pellix/Serialization/CIncrementalMemDataObject.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

using namespace Pellix::Serialization;

namespace
{
class CInner : public ISerializable
{
public:
	float gain = 0;
	std::string label = "inner";

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteFloat("gain", gain);
		ok = stream.WriteString("label", label.c_str()) && ok;
		return ok;
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = stream.ReadFloat("gain", gain);
		char* text = nullptr;
		// A null label counts as a failed read, and the label is kept as it was.
		if (stream.ReadString("label", text) && text)
			label = text;
		else
			ok = false;
		delete[] text;
		return ok;
	}
};

// The object whose states the history keeps: a number, a name, a nested object, and a value that
// can stop being written.
class CState : public ISerializable
{
public:
	int value = 0;
	std::string name = "A";
	CInner inner;
	bool writeExtra = false;

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteInt("value", value);
		ok = stream.WriteString("name", name.c_str()) && ok;
		// The nested object is written as one object cell, so an unchanged inner can be shared
		// whole with the snapshot before.
		ok = stream.WriteObject("inner", inner) && ok;
		if (writeExtra)
			ok = stream.WriteBool("extra", true) && ok;
		return ok;
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = stream.ReadInt("value", value);
		char* text = nullptr;
		if (stream.ReadString("name", text) && text)
			name = text;
		else
			ok = false;
		delete[] text;
		// The read comes before && ok, so inner is restored even after an earlier field failed.
		ok = stream.ReadObject("inner", inner) && ok;
		return ok;
	}
};

class CRecordCommand : public Pellix::Core::ICommand
{
public:
	CRecordCommand(PellixTest::CEventRecorder& recorder, const char* entry) : m_Recorder(recorder), m_Entry(entry) {}
	// Each event firing adds the entry to the log; the entry pointer must outlive the command, and
	// here it is always a string literal.
	void Execute() override { m_Recorder.Record(m_Entry); }

private:
	PellixTest::CEventRecorder& m_Recorder;
	const char* m_Entry;
};

// A history on a state, with its two events recorded as "U" (undo state) and "R" (redo state).
class HistoryManager : public ::testing::Test
{
protected:
	// Members are built in declaration order, so state exists before history takes its address,
	// and events exists before the listeners bind to it.
	HistoryManager() : history(&state), undoListener(events, "U"), redoListener(events, "R")
	{
		history.GetUndoStateEvent().AddListener(undoListener);
		history.GetRedoStateEvent().AddListener(redoListener);
	}
	// The listeners are removed first because members are destroyed in reverse order, which ends
	// the listeners before history.
	~HistoryManager() override
	{
		history.GetUndoStateEvent().RemoveListener(&undoListener);
		history.GetRedoStateEvent().RemoveListener(&redoListener);
	}

	void SaveValue(int value)
	{
		state.value = value;
		history.SaveState();
	}
	std::string Flags() const
	{
		return std::string(history.CanUndo() ? "undo" : "-") + "/" + (history.CanRedo() ? "redo" : "-");
	}

	CState state;
	CIncrementalHistoryManager history;
	PellixTest::CEventRecorder events;
	CRecordCommand undoListener;
	CRecordCommand redoListener;
};
} // namespace

TEST_F(HistoryManager, AnUnchangedSaveKeepsNothingAndFiresNothing)
{
	// The first save keeps the initial state (count 1) and fires nothing, since there is no
	// earlier state to undo to; the second save is unchanged and keeps nothing.
	history.SaveState();
	history.SaveState();
	EXPECT_EQ(history.GetCount(), 1);
	EXPECT_EQ(Flags(), "-/-");
	EXPECT_EQ(events.GetLog(), "");

	// A value that is no longer written does not make the state a new one.
	state.writeExtra = true;
	history.UpdateState();
	state.writeExtra = false;
	history.SaveState();
	EXPECT_EQ(history.GetCount(), 1);
}

TEST_F(HistoryManager, UndoRestoresTheEarlierStateAndAnUnchangedSaveKeepsTheRedoTail)
{
	SaveValue(1);
	SaveValue(2);
	// Only the second kept save makes undo possible, so it alone fires "U".
	EXPECT_EQ(events.TakeLog(), "U");
	EXPECT_EQ(Flags(), "undo/-");

	history.Undo();
	EXPECT_EQ(state.value, 1);
	EXPECT_EQ(Flags(), "-/redo");
	// Undo first reports that undo is no longer possible, then that redo is.
	EXPECT_EQ(events.TakeLog(), "U, R");

	// An unchanged save at an earlier position keeps nothing and leaves the later snapshot
	// available for redo.
	history.SaveState();
	EXPECT_EQ(events.TakeLog(), "");
	EXPECT_EQ(Flags(), "-/redo");
	EXPECT_EQ(history.GetCount(), 2);

	history.Redo();
	EXPECT_EQ(state.value, 2);
	EXPECT_EQ(Flags(), "undo/-");
	EXPECT_EQ(events.TakeLog(), "R, U");

	// Nothing to redo: no move, no event.
	history.Redo();
	EXPECT_EQ(events.TakeLog(), "");
}

TEST_F(HistoryManager, AChangedSaveAfterUndoDropsTheRedoTail)
{
	SaveValue(1);
	SaveValue(2);
	SaveValue(3);
	history.Undo();
	history.Undo();
	EXPECT_EQ(state.value, 1);
	events.Clear();

	// Saving the changed value 4 at the first snapshot drops 2 and 3 and appends 4, for a count of
	// 2; undo becomes possible and redo does not, hence "U, R".
	SaveValue(4);
	EXPECT_EQ(history.GetCount(), 2);
	EXPECT_EQ(Flags(), "undo/-");
	EXPECT_EQ(events.TakeLog(), "U, R");

	history.Undo();
	EXPECT_EQ(state.value, 1);
	EXPECT_EQ(Flags(), "-/redo");
}

TEST_F(HistoryManager, AMaximumTrimsTheOldestSnapshotOnePerSave)
{
	history.SetMaxCount(3);
	for (int value = 1; value <= 4; ++value)
		SaveValue(value);
	// Four saves with a maximum of 3 drop the snapshot of 1, leaving 2, 3 and 4.
	EXPECT_EQ(history.GetCount(), 3);
	EXPECT_EQ(events.TakeLog(), "U");

	history.Undo();
	history.Undo();
	EXPECT_EQ(state.value, 2);
	EXPECT_EQ(Flags(), "-/redo");
	// At the oldest kept snapshot, undo has no effect.
	history.Undo();
	EXPECT_EQ(state.value, 2);

	// The first snapshot lost its link when its predecessor went: it still restores in full.
	state = CState();
	history.Redo();
	history.Undo();
	EXPECT_EQ(state.value, 2);
	EXPECT_EQ(state.name, "A");
	EXPECT_EQ(state.inner.label, "inner");

	// Lowering the maximum trims one snapshot at the next kept save, not at once.
	history.Redo();
	history.Redo();
	history.SetMaxCount(1);
	EXPECT_EQ(history.GetCount(), 3);
	// From 2, 3, 4: saving 9 drops 2, giving 3, 4, 9, and saving 10 drops 3, giving 4, 9, 10, so
	// the count stays 3.
	SaveValue(9);
	EXPECT_EQ(history.GetCount(), 3);
	SaveValue(10);
	EXPECT_EQ(history.GetCount(), 3);
	history.Undo();
	EXPECT_EQ(state.value, 9);
}

TEST_F(HistoryManager, AMaximumOfZeroKeepsNothing)
{
	history.SetMaxCount(0);
	SaveValue(1);
	SaveValue(2);
	// With a maximum of 0 no save is kept, so no flag changes and no event fires.
	EXPECT_EQ(history.GetCount(), 0);
	EXPECT_EQ(Flags(), "-/-");
	EXPECT_EQ(events.GetLog(), "");
}

TEST_F(HistoryManager, AMaximumOfOneKeepsTheLatestStateWithoutALinkToTheTrimmedOne)
{
	history.SetMaxCount(1);
	SaveValue(1);
	SaveValue(2);
	EXPECT_EQ(history.GetCount(), 1);
	ASSERT_NE(history.GetCurrentSnapshot(), nullptr);
	EXPECT_EQ(history.GetCurrentSnapshot()->GetPrevious(), nullptr);
	// Nothing is shared with the snapshot that went.
	EXPECT_EQ(history.GetCurrentSnapshot()->GetShareCount("name"), 1);
	// An unchanged save keeps nothing, and with a single snapshot there is nothing to undo, so no
	// event fires.
	SaveValue(2);
	EXPECT_EQ(history.GetCount(), 1);
	EXPECT_EQ(events.GetLog(), "");
}

TEST_F(HistoryManager, UpdateStateRecapturesTheCurrentSnapshotOnly)
{
	// On an empty history, UpdateState makes the first snapshot.
	history.UpdateState();
	EXPECT_EQ(history.GetCount(), 1);

	SaveValue(2);
	events.Clear();
	state.value = 5;
	// Recaptures the snapshot of value 2 as value 5 without adding one, so no event fires; undo
	// then reaches the initial value 0, and redo brings back 5.
	history.UpdateState();
	EXPECT_EQ(history.GetCount(), 2);
	EXPECT_EQ(events.GetLog(), "");
	history.Undo();
	EXPECT_EQ(state.value, 0);
	history.Redo();
	EXPECT_EQ(state.value, 5);
}

TEST_F(HistoryManager, ClearNotifiesRedoThenUndo)
{
	SaveValue(1);
	SaveValue(2);
	SaveValue(3);
	history.Undo();
	events.Clear();

	history.Clear();
	// After one undo both directions are possible, so clearing reports redo first and then undo; a
	// second Clear finds nothing to change and fires nothing.
	EXPECT_EQ(events.TakeLog(), "R, U");
	EXPECT_EQ(history.GetCount(), 0);
	EXPECT_EQ(Flags(), "-/-");
	history.Clear();
	EXPECT_EQ(events.GetLog(), "");
}

TEST(HistoryManagerWithoutTarget, DoesNothing)
{
	// A null target makes every call a no-op, so nothing is ever kept.
	CIncrementalHistoryManager history(nullptr);
	history.SaveState();
	history.UpdateState();
	history.Undo();
	history.Redo();
	EXPECT_FALSE(history.CanUndo());
	EXPECT_FALSE(history.CanRedo());
	EXPECT_EQ(history.GetCount(), 0);
}

// A lock that knows how deep it is held, and a state and listeners that tell it: "S1" a capture made
// with the lock held once, "D1" a restore, "U0" and "R0" the events with the lock free.
class CDepthLock : public Pellix::Core::ILock
{
public:
	void Lock() override
	{
		m_Mutex.lock();
		++m_Depth;
	}
	void Unlock() override
	{
		// The depth is lowered while the mutex is still held, so it never shows a release that has
		// not happened yet.
		--m_Depth;
		m_Mutex.unlock();
	}
	int Depth() const { return m_Depth; }

private:
	std::recursive_mutex m_Mutex;
	int m_Depth = 0;
};

class CLockedState : public CState
{
public:
	CLockedState(const CDepthLock& lock, PellixTest::CEventRecorder& events) : m_Lock(lock), m_Events(events) {}
	bool Serialize(IWriteDataStream& stream) const override
	{
		m_Events.Record("S", m_Lock.Depth());
		return CState::Serialize(stream);
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		m_Events.Record("D", m_Lock.Depth());
		return CState::DeSerialize(stream);
	}

private:
	const CDepthLock& m_Lock;
	PellixTest::CEventRecorder& m_Events;
};

TEST(HistoryManagerWithALock, HoldsItAroundTheTargetAndNotifiesOnlyOnceItIsFree)
{
	CDepthLock lock;
	PellixTest::CEventRecorder events;
	CLockedState state(lock, events);
	CIncrementalHistoryManager history(&state, &lock);
	PellixTest::CFunctionCommand undoListener([&] { events.Record("U", lock.Depth()); });
	PellixTest::CFunctionCommand redoListener([&] { events.Record("R", lock.Depth()); });
	history.GetUndoStateEvent().AddListener(undoListener);
	history.GetRedoStateEvent().AddListener(redoListener);

	history.SaveState();
	state.value = 1;
	history.SaveState();
	history.Undo();
	history.Redo();
	history.UpdateState();
	history.Clear();
	// Trace: the first save captures with no event; the second captures and fires U; Undo restores
	// and then fires U and R; Redo restores and fires R and U; UpdateState only captures; Clear
	// fires U alone, because at the latest snapshot redo was not possible.
	EXPECT_EQ(events.TakeLog(), "S1, S1, U0, D1, U0, R0, D1, R0, U0, S1, U0");
	EXPECT_EQ(lock.Depth(), 0);

	history.GetUndoStateEvent().RemoveListener(&undoListener);
	history.GetRedoStateEvent().RemoveListener(&redoListener);
}

TEST(IncrementalMemDataObject, SharesUnchangedCellsWithThePreviousSnapshot)
{
	CState state;
	state.inner.gain = -3.0f;
	// A null previous snapshot means every cell is new.
	CIncrementalMemDataObject first(nullptr);
	state.Serialize(first);
	EXPECT_FALSE(first.IsUnchanged());
	EXPECT_EQ(first.GetShareCount("value"), 1);

	// Kept on the heap so it can be destroyed partway through the test while first and third
	// remain.
	std::unique_ptr<CIncrementalMemDataObject> second(new CIncrementalMemDataObject(&first));
	state.value = 1;
	state.Serialize(*second);
	EXPECT_FALSE(second->IsUnchanged());
	EXPECT_EQ(second->GetShareCount("value"), 1);
	// name did not change, so the cell is shared by first and second; value changed and got a cell
	// of its own.
	EXPECT_EQ(second->GetShareCount("name"), 2);
	// The nested object did not change: the snapshot holds the previous cell, not a copy.
	EXPECT_EQ(second->GetShareCount("inner"), 2);
	EXPECT_EQ(first.GetShareCount("inner"), 2);

	CIncrementalMemDataObject third(second.get());
	state.inner.gain = 0.0f;
	state.Serialize(third);
	// Changing gain inside inner makes the whole inner cell new, while name is now shared by three
	// snapshots.
	EXPECT_EQ(third.GetShareCount("inner"), 1);
	EXPECT_EQ(third.GetShareCount("name"), 3);

	// A snapshot that goes releases its references; the cells live on in the others.
	second.reset();
	// Destroying second leaves name shared by first and third, and inner held by first alone.
	EXPECT_EQ(first.GetShareCount("name"), 2);
	EXPECT_EQ(first.GetShareCount("inner"), 1);
	CState restored;
	restored.DeSerialize(first);
	EXPECT_EQ(restored.inner.gain, -3.0f);

	// Same value of another kind is a change.
	CIncrementalMemDataObject retyped(&first);
	retyped.WriteFloat("value", 0.0f);
	EXPECT_FALSE(retyped.IsUnchanged());
	EXPECT_EQ(retyped.GetShareCount("value"), 1);
}

TEST(IncrementalMemDataObject, ReadsAreStrictAboutKinds)
{
	CIncrementalMemDataObject snapshot(nullptr);
	snapshot.WriteInt("i", 1);
	snapshot.WriteString("s", nullptr);
	int i = 0;
	float f = 2.0f;
	// Preset to a non-null value so that reading a stored null text is seen to write null.
	char* s = reinterpret_cast<char*>(1);
	EXPECT_TRUE(snapshot.ReadInt("i", i));
	EXPECT_EQ(i, 1);
	// Reading an int cell as a float fails and leaves f at 2.0f.
	EXPECT_FALSE(snapshot.ReadFloat("i", f));
	EXPECT_EQ(f, 2.0f);
	EXPECT_TRUE(snapshot.ReadString("s", s));
	EXPECT_EQ(s, nullptr);
	EXPECT_TRUE(snapshot.RemoveValue("i"));
	EXPECT_FALSE(snapshot.HasValue("i"));
	// RemoveValue also returns true when the value is already gone.
	EXPECT_TRUE(snapshot.RemoveValue("i"));
}
