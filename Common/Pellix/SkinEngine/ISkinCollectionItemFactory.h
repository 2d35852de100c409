// How a skin collection gets its items: a factory keeps one slot per item and builds, disconnects and
// destroys the item of a slot. Model collections and skin UI collections each bring their own.
#pragma once

#include "Pellix/Containers/ICount.h"
#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Core/IDisconnect.h"

namespace Pellix
{
namespace SkinEngine
{

// One built item. Disconnect may be called more than once before the item is destroyed.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
public:
	~ISkinCollectionItem() override = default;
};

// GetCount is the number of slots. The collection calls AddItems before it creates or destroys
// items for a new count and RemoveItems after, both with the signed difference of the counts.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
	~ISkinCollectionItemFactory() override = default;
	// A positive difference adds empty slots at the end; otherwise nothing changes here.
	virtual void AddItems(int difference) = 0;
	// Builds the item of the slot from the item's variables (name/value pairs).
	virtual void CreateItem(int index, const Containers::IConstNamedAttributes& variables) = 0;
	virtual void DestroyItem(int index) = 0;
	// Null for an empty slot or an index out of range.
	virtual ISkinCollectionItem* GetItem(int index) = 0;
	// A negative difference drops that many slots from the end; otherwise nothing changes here.
	virtual void RemoveItems(int difference) = 0;
};

} // namespace SkinEngine
} // namespace Pellix
