// Where the element handlers queue the open commands of a skin's native objects (Commands of
// TOpenWidgetCommand.h): the list runs them once the skin is read and connected.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/ISystemObject.h"

namespace Pellix
{
namespace SkinEngine
{

// The key of a command is the creation interface of the object it opens; the list owns the commands.
class ISkinWidgetOpenList
{
public:
	// Appends; the same key may be queued more than once.
	virtual void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) = 0;
	// Deletes the first command of the key without running it; nothing for an absent key. An object
	// destroyed before the list runs calls it, so that its command never opens a freed object.
	virtual void RemoveOpenCommand(GUI::IChildCreate* key) = 0;
	virtual ~ISkinWidgetOpenList() = default;
};

// What queues open commands into a list it was handed (the item factory of a skin collection): once
// the list's owner has run its commands it takes the list back with null, and later objects are
// opened by their own reader.
class ISkinWidgetOpenListUser
{
public:
	virtual void SetWidgetOpenList(ISkinWidgetOpenList* list) = 0;
	virtual ~ISkinWidgetOpenListUser() = default;
};

} // namespace SkinEngine
} // namespace Pellix
