// A collection of items (a repeated piece of a skin or model) seen as a data-model object: its item
// count, read-only or settable, and the events around a change of it.
#pragma once

#include "Pellix/Containers/ICount.h"
#include "Pellix/Core/IDisconnect.h"
#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace DataModel
{

class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
	static const char* GetInterfaceID() { return "{678763D0-382C-4946-A1B9-5F13ACD72127}"; }

	// Listeners receive the new count before any item is built or destroyed.
	virtual Core::TIArgEventProvider<int>& GetCountChangedEventProvider() = 0;
	// Notified after the items of a new count have been built or destroyed.
	virtual Core::IEventProvider& GetItemsChangedEventProvider() = 0;
};

class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
public:
	static const char* GetInterfaceID() { return "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}"; }
};

} // namespace DataModel
} // namespace Pellix
