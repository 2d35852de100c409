// The objects dictionary of a skin model: dynamic objects by id in a text-keyed hash table, with a
// message log for duplicate ids and events for added and removed entries.
#pragma once

#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/Runtime/IDynamicObjectsDictionary.h"
#include "Pellix/Runtime/TStringHashTable.h"

namespace Pellix
{
namespace Runtime
{

class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary
{
public:
	explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
	CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
	CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
	// Clears without notifications; the listeners are not deleted.
	~CDynamicObjectsDictionary() override;

	void Clear() override;
	bool Add(const char* id, IDynamicObject* object, int owned) override;
	IDynamicObject* Detach(const char* id, int& owned) override;
	void Remove(const char* id) override;
	IDynamicObject* Find(const char* id) override;
	Containers::IIterator<IDynamicObject>* CreateIterator() override;
	Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const override;
	Containers::IConstValueIterator<const char*>* CreateIdIterator() const override;

	Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
	Core::IMessageLog* GetMessageLog() const override { return m_Log; }
	Core::TIArgEventProvider<Entry&>* GetObjectAddedEventProvider() override { return &m_AddedEvent; }
	Core::TIArgEventProvider<Entry&>* GetObjectRemovedEventProvider() override { return &m_RemovedEvent; }

	// Const lookup, for readers that hold the dictionary as const.
	const IDynamicObject* Find(const char* id) const;
	int GetCount() const { return static_cast<int>(m_Map.GetCount()); }
	// The most entries one lookup may have to compare, whatever ids a file chose.
	int GetLongestLookupChain() const { return static_cast<int>(m_Map.GetLongestLookupChain()); }

	typedef TStringHashTable<Core::TOwnership<IDynamicObject>*> TMap;

private:
	// Takes the entry out and hands back its holder; null for an absent id.
	Core::TOwnership<IDynamicObject>* TakeOut(const char* id);

	TMap m_Map;
	Core::IMessageLog* m_Log;
	Core::TArgEventProvider<Entry&> m_AddedEvent;
	Core::TArgEventProvider<Entry&> m_RemovedEvent;
};

} // namespace Runtime
} // namespace Pellix
