/*
 * Keeps the undo history of one target as a list of incremental snapshots, each built against the
 * snapshot before it, with an iterator at the current step. Each operation changes the list under
 * the lock and records in SNotices which availabilities changed. Announce fires those events only
 * after the lock is released. SaveState drops the redo tail, appends and may trim the oldest
 * snapshot. Undo and Redo move the iterator and deserialize the target from the snapshot they land
 * on.
 */
#include "Pellix/Serialization/CIncrementalHistoryManager.h"

#include "Pellix/Core/CAutoLock.h"

#include <iterator>

namespace Pellix
{
namespace Serialization
{

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target, Core::ILock* lock)
	: m_Current(m_Snapshots.end()), m_Target(target), m_Lock(lock)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
	Clear();
}

void CIncrementalHistoryManager::SetMaxCount(int maxCount)
{
	const Core::CAutoLock lock(m_Lock);
	m_MaxCount = maxCount;
}

int CIncrementalHistoryManager::GetCount() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_Count;
}

bool CIncrementalHistoryManager::CanRedoLocked() const
{
	// m_Current is end() only for an empty history, where undo and redo are both impossible.
	return m_Current != m_Snapshots.end() && std::next(m_Current) != m_Snapshots.end();
}

bool CIncrementalHistoryManager::CanUndoLocked() const
{
	return m_Current != m_Snapshots.end() && m_Current != m_Snapshots.begin();
}

bool CIncrementalHistoryManager::CanRedo() const
{
	const Core::CAutoLock lock(m_Lock);
	return CanRedoLocked();
}

bool CIncrementalHistoryManager::CanUndo() const
{
	const Core::CAutoLock lock(m_Lock);
	return CanUndoLocked();
}

const CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrentSnapshot() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_Current != m_Snapshots.end() ? m_Current->get() : nullptr;
}

// Listeners run without the lock: one that asks CanUndo from a thread that holds a lock of its own
// must not meet the history's lock the other way round.
void CIncrementalHistoryManager::Announce(const SNotices& notices, bool redoFirst)
{
	if (redoFirst && notices.m_Redo)
		m_RedoStateEvent.Notify();
	if (notices.m_Undo)
		m_UndoStateEvent.Notify();
	if (!redoFirst && notices.m_Redo)
		m_RedoStateEvent.Notify();
}

void CIncrementalHistoryManager::Redo()
{
	SNotices notices;
	{
		const Core::CAutoLock lock(m_Lock);
		if (!m_Target || !CanRedoLocked())
			return;
		const bool wasUndo = CanUndoLocked();
		++m_Current;
		m_Target->DeSerialize(**m_Current);
		// Redo fires when it has just become impossible and undo when it has just become possible.
		// With three snapshots and the current one first, Redo fires only the undo event.
		notices.m_Redo = !CanRedoLocked();
		notices.m_Undo = !wasUndo;
	}
	Announce(notices, true);
}

void CIncrementalHistoryManager::Undo()
{
	SNotices notices;
	{
		const Core::CAutoLock lock(m_Lock);
		if (!m_Target || !CanUndoLocked())
			return;
		const bool wasRedo = CanRedoLocked();
		--m_Current;
		m_Target->DeSerialize(**m_Current);
		notices.m_Undo = !CanUndoLocked();
		notices.m_Redo = !wasRedo;
	}
	Announce(notices, false);
}

void CIncrementalHistoryManager::SaveState()
{
	SNotices notices;
	{
		const Core::CAutoLock lock(m_Lock);
		SaveStateLocked(notices);
	}
	Announce(notices, false);
}

void CIncrementalHistoryManager::SaveStateLocked(SNotices& notices)
{
	const bool wasRedo = CanRedoLocked();
	const bool wasUndo = CanUndoLocked();
	if (!m_Target)
		return;

	const CIncrementalMemDataObject* previous = m_Current != m_Snapshots.end() ? m_Current->get() : nullptr;
	// The current snapshot becomes the base of the new one, so IsUnchanged can tell whether the
	// target changed.
	std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(previous));
	m_Target->Serialize(*snapshot);
	// An unchanged state is not a new step, and it keeps the redo tail.
	if (snapshot->IsUnchanged())
		return;

	if (m_Current != m_Snapshots.end())
	{
		const auto tail = std::next(m_Current);
		// m_Count follows the list size, so the erased tail is subtracted.
		m_Count -= static_cast<int>(std::distance(tail, m_Snapshots.end()));
		m_Snapshots.erase(tail, m_Snapshots.end());
	}
	m_Snapshots.push_back(std::move(snapshot));
	m_Current = std::prev(m_Snapshots.end());
	++m_Count;

	if (m_MaxCount != -1 && m_Count > m_MaxCount)
	{
		// m_Current is the newest snapshot, so it is the front only with a maximum of 0. The list
		// then empties, and begin() equals end().
		const bool removingCurrent = m_Current == m_Snapshots.begin();
		m_Snapshots.pop_front();
		--m_Count;
		// Its base was just deleted.
		if (!m_Snapshots.empty())
			m_Snapshots.front()->SetPrevious(nullptr);
		if (removingCurrent)
			m_Current = m_Snapshots.begin();
	}

	// The first save fires nothing, and the second makes undo possible. Redo is owed whenever a
	// tail was erased.
	notices.m_Undo = !wasUndo && m_Current != m_Snapshots.begin();
	notices.m_Redo = wasRedo;
}

void CIncrementalHistoryManager::UpdateState()
{
	SNotices notices;
	{
		const Core::CAutoLock lock(m_Lock);
		if (!m_Target)
			return;
		// An empty history has nothing to refill, so the first state becomes a new snapshot.
		if (m_Current == m_Snapshots.end())
			SaveStateLocked(notices);
		else
		{
			CIncrementalMemDataObject& snapshot = **m_Current;
			snapshot.Clear();
			snapshot.SetPrevious(snapshot.GetPrevious());
			m_Target->Serialize(snapshot);
		}
	}
	Announce(notices, false);
}

void CIncrementalHistoryManager::Clear()
{
	SNotices notices;
	{
		const Core::CAutoLock lock(m_Lock);
		notices.m_Redo = CanRedoLocked();
		notices.m_Undo = CanUndoLocked();
		m_Snapshots.clear();
		m_Count = 0;
		m_Current = m_Snapshots.end();
	}
	Announce(notices, true);
}

} // namespace Serialization
} // namespace Pellix
