// The undo history of one serializable object, kept as a list of incremental snapshots (oldest
// first) with a current position; optionally limited to a maximum number of snapshots.
#pragma once

#include <list>
#include <memory>

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Serialization/CIncrementalMemDataObject.h"
#include "Pellix/Serialization/IHistoryManager.h"

namespace Pellix
{
namespace Serialization
{

class CIncrementalHistoryManager : public virtual IHistoryManager
{
public:
	// The target is not owned; with a null target every operation does nothing.
	explicit CIncrementalHistoryManager(ISerializable* target);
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
	void SetMaxCount(int maxCount) { m_MaxCount = maxCount; }
	// The number of snapshots kept.
	int GetCount() const { return m_Count; }
	// The snapshot at the current position, or null when the history is empty.
	const CIncrementalMemDataObject* GetCurrentSnapshot() const;

private:
	using CSnapshots = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

	CSnapshots m_Snapshots;
	CSnapshots::iterator m_Current;
	ISerializable* m_Target;
	Core::CEventProvider m_UndoStateEvent;
	Core::CEventProvider m_RedoStateEvent;
	int m_Count = 0;
	int m_MaxCount = -1;
};

} // namespace Serialization
} // namespace Pellix
