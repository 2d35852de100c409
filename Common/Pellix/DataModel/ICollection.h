// A collection of items published as a data-model object: skin models find collections by id,
// follow their counts and save the counts of persistent ones.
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

	// Listeners receive the new count before the items change.
	virtual Core::TIArgEventProvider<int>& GetCountChangedEventProvider() const = 0;
	// Notified after the items have been built or destroyed for a new count.
	virtual Core::IEventProvider& GetItemsChangedEventProvider() const = 0;
};

class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
public:
	static const char* GetInterfaceID() { return "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}"; }
};

} // namespace DataModel
} // namespace Pellix
