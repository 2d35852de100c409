#include "Pellix/Serialization/CIncrementalHistoryManager.h"

#include <iterator>

namespace Pellix
{
namespace Serialization
{

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target)
	: m_Current(m_Snapshots.end()), m_Target(target)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
	Clear();
}

bool CIncrementalHistoryManager::CanRedo() const
{
	return m_Current != m_Snapshots.end() && std::next(m_Current) != m_Snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const
{
	return m_Current != m_Snapshots.end() && m_Current != m_Snapshots.begin();
}

const CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrentSnapshot() const
{
	return m_Current != m_Snapshots.end() ? m_Current->get() : nullptr;
}

void CIncrementalHistoryManager::Redo()
{
	if (!m_Target || !CanRedo())
		return;
	const bool wasUndo = CanUndo();
	++m_Current;
	m_Target->DeSerialize(**m_Current);
	if (!CanRedo())
		m_RedoStateEvent.Notify();
	if (!wasUndo)
		m_UndoStateEvent.Notify();
}

void CIncrementalHistoryManager::Undo()
{
	if (!m_Target || !CanUndo())
		return;
	const bool wasRedo = CanRedo();
	--m_Current;
	m_Target->DeSerialize(**m_Current);
	if (!CanUndo())
		m_UndoStateEvent.Notify();
	if (!wasRedo)
		m_RedoStateEvent.Notify();
}

void CIncrementalHistoryManager::SaveState()
{
	const bool wasRedo = CanRedo();
	const bool wasUndo = CanUndo();
	if (!m_Target)
		return;

	const CIncrementalMemDataObject* previous = GetCurrentSnapshot();
	std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(previous));
	m_Target->Serialize(*snapshot);
	// An unchanged state is not a new step, and it keeps the redo tail.
	if (snapshot->IsUnchanged())
		return;

	if (m_Current != m_Snapshots.end())
	{
		const auto tail = std::next(m_Current);
		m_Count -= static_cast<int>(std::distance(tail, m_Snapshots.end()));
		m_Snapshots.erase(tail, m_Snapshots.end());
	}
	m_Snapshots.push_back(std::move(snapshot));
	m_Current = std::prev(m_Snapshots.end());
	++m_Count;

	if (m_MaxCount != -1 && m_Count > m_MaxCount)
	{
		const bool removingCurrent = m_Current == m_Snapshots.begin();
		m_Snapshots.pop_front();
		--m_Count;
		if (!m_Snapshots.empty())
			m_Snapshots.front()->SetPrevious(nullptr);
		if (removingCurrent)
			m_Current = m_Snapshots.begin();
	}

	if (!wasUndo && m_Current != m_Snapshots.begin())
		m_UndoStateEvent.Notify();
	if (wasRedo)
		m_RedoStateEvent.Notify();
}

void CIncrementalHistoryManager::UpdateState()
{
	if (!m_Target)
		return;
	if (m_Current == m_Snapshots.end())
	{
		SaveState();
		return;
	}
	CIncrementalMemDataObject& snapshot = **m_Current;
	snapshot.Clear();
	snapshot.SetPrevious(snapshot.GetPrevious());
	m_Target->Serialize(snapshot);
}

void CIncrementalHistoryManager::Clear()
{
	const bool wasRedo = CanRedo();
	const bool wasUndo = CanUndo();
	m_Snapshots.clear();
	m_Count = 0;
	m_Current = m_Snapshots.end();
	if (wasRedo)
		m_RedoStateEvent.Notify();
	if (wasUndo)
		m_UndoStateEvent.Notify();
}

} // namespace Serialization
} // namespace Pellix
