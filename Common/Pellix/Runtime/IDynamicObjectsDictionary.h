// Dynamic objects kept by id: how a skin model holds its parameters, curves, strings and the rest,
// each as a dynamic object that is asked for the interface of the kind its user needs.
#pragma once

#include "Pellix/Containers/IIterator.h"
#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/Runtime/IDynamicObject.h"

namespace Pellix
{
namespace Runtime
{

// Ids are NUL-terminated texts compared byte for byte. An owned entry (flag 1) deletes its dynamic
// object when it goes; the objects behind the dynamic objects are never deleted by the dictionary.
class IDynamicObjectsDictionary
{
public:
	// Deletes the owned entries without removed notifications.
	virtual void Clear() = 0;
	// False when the id is taken: the first entry stays, the offered object is deleted when owned.
	virtual bool Add(const char* id, IDynamicObject* object, int owned) = 0;
	// Takes the entry out without deleting it; owned receives its flag. Null for an absent id.
	virtual IDynamicObject* Detach(const char* id, int& owned) = 0;
	virtual void Remove(const char* id) = 0;
	virtual IDynamicObject* Find(const char* id) = 0;
	// New iterators (the caller deletes them) that all walk the entries in one and the same order;
	// the dictionary must not change while one is in use.
	virtual Containers::IIterator<IDynamicObject>* CreateIterator() = 0;
	virtual Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const = 0;
	virtual Containers::IConstValueIterator<const char*>* CreateIdIterator() const = 0;
	virtual ~IDynamicObjectsDictionary() = default;
};

// A dictionary that reports duplicate ids to a message log and announces its entries as they come
// and go.
class ISkinDynamicObjectsDictionary : public virtual IDynamicObjectsDictionary
{
public:
	// The argument of the added and removed events; the id is valid during the notification only.
	struct Entry
	{
		const char* id;
		IDynamicObject* object;
	};

	// The log is not owned and may be null; returns the previous one.
	virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
	virtual Core::IMessageLog* GetMessageLog() const = 0;
	// Fired after an accepted Add, with the entry already in place.
	virtual Core::TIArgEventProvider<Entry&>* GetObjectAddedEventProvider() = 0;
	// Fired by Remove and Detach while the entry is still in place and its object alive.
	virtual Core::TIArgEventProvider<Entry&>* GetObjectRemovedEventProvider() = 0;
};

} // namespace Runtime
} // namespace Pellix
