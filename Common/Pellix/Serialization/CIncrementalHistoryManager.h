// The undo history of one serializable object, kept as a list of incremental snapshots (oldest
// first) with a current position; optionally limited to a maximum number of snapshots. Given the lock
// that guards its target, it may be used from several threads at once.
#pragma once

#include <list>
#include <memory>

#include "Pellix/Core/ILock.h"
#include "Pellix/Serialization/CIncrementalMemDataObject.h"
#include "Pellix/Serialization/IHistoryManager.h"
#include "Pellix/System/CMTEventProvider.h"

namespace Pellix
{
namespace Serialization
{

class CIncrementalHistoryManager : public virtual IHistoryManager
{
public:
	// The target is not owned; with a null target every operation does nothing. The lock (not owned,
	// may be null) is held around every operation and around the target's Serialize and DeSerialize
	// that it makes: the lock the target takes around its own state, so that the history and the
	// target's other callers take turns. The events are notified after it is released, on the calling
	// thread; listeners may be added and removed on any thread.
	explicit CIncrementalHistoryManager(ISerializable* target, Core::ILock* lock = nullptr);
	CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
	CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;
	// Clears first, which may notify the listeners.
	~CIncrementalHistoryManager() override;

	bool CanRedo() const override;
	bool CanUndo() const override;
	void Redo() override;
	void Undo() override;
	void SaveState() override;
	void UpdateState() override;
	void Clear() override;
	Core::IEventProvider& GetRedoStateEvent() override { return m_RedoStateEvent; }
	Core::IEventProvider& GetUndoStateEvent() override { return m_UndoStateEvent; }

	// -1 = unlimited (the default). Takes effect at the next SaveState, which trims one snapshot at most.
	void SetMaxCount(int maxCount);
	// The number of snapshots kept.
	int GetCount() const;
	// The snapshot at the current position, or null when the history is empty. Valid while the history
	// is not changed: with a lock, the caller holds it.
	const CIncrementalMemDataObject* GetCurrentSnapshot() const;

private:
	using CSnapshots = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

	// Which events an operation owes once the lock is released.
	struct SNotices
	{
		bool m_Undo = false;
		bool m_Redo = false;
	};

	bool CanRedoLocked() const;
	bool CanUndoLocked() const;
	void SaveStateLocked(SNotices& notices);
	// Redo, Clear: the redo-state event first.
	void Announce(const SNotices& notices, bool redoFirst);

	CSnapshots m_Snapshots;
	CSnapshots::iterator m_Current;
	ISerializable* m_Target;
	Core::ILock* m_Lock;
	System::CMTEventProvider m_UndoStateEvent;
	System::CMTEventProvider m_RedoStateEvent;
	int m_Count = 0;
	int m_MaxCount = -1;
};

} // namespace Serialization
} // namespace Pellix
