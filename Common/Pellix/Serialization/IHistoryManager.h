// Undo and redo over successive saved states of one serializable object; the editor's "Undo" and
// "Redo" actions follow CanUndo and CanRedo through the two state events.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Serialization
{

class IHistoryManager
{
public:
	virtual bool CanRedo() const = 0;
	virtual bool CanUndo() const = 0;
	// Moves one state forward (back) and restores the object from it.
	virtual void Redo() = 0;
	virtual void Undo() = 0;
	// Captures the object's present state as a new current state, unless nothing changed.
	virtual void SaveState() = 0;
	// Re-captures the object's present state into the current state.
	virtual void UpdateState() = 0;
	virtual void Clear() = 0;
	// Notified when CanRedo (CanUndo) may have changed.
	virtual Core::IEventProvider& GetRedoStateEvent() = 0;
	virtual Core::IEventProvider& GetUndoStateEvent() = 0;
	virtual ~IHistoryManager() = default;
};

} // namespace Serialization
} // namespace Pellix
