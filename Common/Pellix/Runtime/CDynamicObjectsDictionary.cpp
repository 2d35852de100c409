/*
 * Stores each dynamic object in a TOwnership holder, keyed by id in the hash table; the holder
 * decides whether the object dies with it. Add notifies listeners after inserting, while Detach
 * and Remove notify before the entry leaves the table. The three iterator kinds walk the table
 * through one shared cursor.
 */
#include "Pellix/Runtime/CDynamicObjectsDictionary.h"

#include "Pellix/Core/CCharString.h"

#include <memory>

namespace Pellix
{
namespace Runtime
{

namespace
{

typedef CDynamicObjectsDictionary::TMap TMap;

// The three iterator kinds share this cursor, so they walk the entries in one order.
class CCursor
{
public:
	// The cursor holds the map by reference, so an iterator must not outlive the dictionary. A new
	// cursor starts at the end, and First must be called before reading.
	explicit CCursor(const TMap& map) : m_Map(map) {}

	bool IsAtEnd() const { return m_Entry == nullptr; }
	void Reset() { m_Entry = nullptr; }
	void First() { m_Entry = m_Map.FirstEntry(); }
	void Next()
	{
		// Next at the end leaves the cursor at the end.
		if (m_Entry != nullptr)
			m_Entry = m_Map.NextEntry(m_Entry);
	}
	// Call only when IsAtEnd is false, because at the end m_Entry is null.
	const char* GetId() const { return m_Entry->key.get(); }
	IDynamicObject& GetObject() const { return *m_Entry->value->Get(); }

private:
	const TMap& m_Map;
	const TMap::Entry* m_Entry = nullptr;
};

class CObjectIterator : public virtual Containers::IIterator<IDynamicObject>
{
public:
	explicit CObjectIterator(const TMap& map) : m_Cursor(map) {}
	bool IsEnd() const override { return m_Cursor.IsAtEnd(); }
	void Reset() override { m_Cursor.Reset(); }
	void First() override { m_Cursor.First(); }
	void Next() override { m_Cursor.Next(); }
	const IDynamicObject& GetCurrent() const override { return m_Cursor.GetObject(); }
	IDynamicObject& GetCurrent() override { return m_Cursor.GetObject(); }

private:
	CCursor m_Cursor;
};

class CConstObjectIterator : public virtual Containers::IConstIterator<IDynamicObject>
{
public:
	explicit CConstObjectIterator(const TMap& map) : m_Cursor(map) {}
	bool IsEnd() const override { return m_Cursor.IsAtEnd(); }
	void Reset() override { m_Cursor.Reset(); }
	void First() override { m_Cursor.First(); }
	void Next() override { m_Cursor.Next(); }
	const IDynamicObject& GetCurrent() const override { return m_Cursor.GetObject(); }

private:
	CCursor m_Cursor;
};

class CIdIterator : public virtual Containers::IConstValueIterator<const char*>
{
public:
	explicit CIdIterator(const TMap& map) : m_Cursor(map) {}
	bool IsEnd() const override { return m_Cursor.IsAtEnd(); }
	void Reset() override { m_Cursor.Reset(); }
	void First() override { m_Cursor.First(); }
	void Next() override { m_Cursor.Next(); }
	const char* GetValue() const override { return m_Cursor.GetId(); }

private:
	CCursor m_Cursor;
};

} // namespace

// The log may be null, and duplicate ids then go unreported.
CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : m_Log(log) {}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
	Clear();
}

void CDynamicObjectsDictionary::Clear()
{
	// Every holder is deleted without any removed notification; each holder disposes of its object
	// according to the ownership it was added with.
	m_Map.Clear([](Core::TOwnership<IDynamicObject>*& holder) { delete holder; });
}

bool CDynamicObjectsDictionary::Add(const char* id, IDynamicObject* object, int owned)
{
	// Destroying the holder deletes the offered object when it was offered as owned.
	std::unique_ptr<Core::TOwnership<IDynamicObject>> holder(new Core::TOwnership<IDynamicObject>(object, owned));
	// The holder is built before this check, so even a null id disposes of an object offered as
	// owned.
	if (id == nullptr)
		return false;
	// Insert fails for an id already present. The first entry stays, and the new holder is
	// destroyed on return.
	if (!m_Map.Insert(id, holder.get()))
	{
		if (m_Log != nullptr)
		{
			Core::CCharString message("'");
			message.Append(id);
			message.Append("' : this object identifier already exists, use another identifier.");
			m_Log->AddMessage(0, message.GetString(), 0);
		}
		return false;
	}
	// From here the map owns the holder.
	holder.release();
	// The stored key, not the caller's text, so listeners may keep using it while the entry lives.
	Entry entry{m_Map.FindStored(id)->key.get(), object};
	// Listeners run after insertion, so Find already returns the new object during the
	// notification.
	m_AddedEvent.Notify(entry);
	return true;
}

Core::TOwnership<IDynamicObject>* CDynamicObjectsDictionary::TakeOut(const char* id)
{
	Core::TOwnership<IDynamicObject>* holder = nullptr;
	if (!m_Map.Remove(id, holder))
		return nullptr;
	return holder;
}

IDynamicObject* CDynamicObjectsDictionary::Detach(const char* id, int& owned)
{
	if (id == nullptr)
		return nullptr;
	// Looking up before notifying means an absent id sends no event and leaves owned unchanged.
	Core::TOwnership<IDynamicObject>* const* found = m_Map.Find(id);
	if (found == nullptr)
		return nullptr;
	owned = (*found)->GetOwnership();
	// Unlike in Add, this entry carries the caller's id text rather than the stored key.
	Entry entry{id, (*found)->Get()};
	m_RemovedEvent.Notify(entry);
	// A listener may have removed the entry already.
	std::unique_ptr<Core::TOwnership<IDynamicObject>> holder(TakeOut(id));
	// Gives back the object from the holder, and the unique_ptr deletes the holder itself. The
	// result is null when a listener has already taken the entry out.
	return holder != nullptr ? holder->Detach() : nullptr;
}

void CDynamicObjectsDictionary::Remove(const char* id)
{
	if (id == nullptr)
		return;
	Core::TOwnership<IDynamicObject>* const* found = m_Map.Find(id);
	if (found == nullptr)
		return;
	Entry entry{id, (*found)->Get()};
	m_RemovedEvent.Notify(entry);
	// When a listener has already removed the entry, TakeOut returns null and the delete does
	// nothing.
	delete TakeOut(id);
}

IDynamicObject* CDynamicObjectsDictionary::Find(const char* id)
{
	if (id == nullptr)
		return nullptr;
	Core::TOwnership<IDynamicObject>* const* found = m_Map.Find(id);
	return found != nullptr ? (*found)->Get() : nullptr;
}

const IDynamicObject* CDynamicObjectsDictionary::Find(const char* id) const
{
	if (id == nullptr)
		return nullptr;
	Core::TOwnership<IDynamicObject>* const* found = m_Map.Find(id);
	return found != nullptr ? (*found)->Get() : nullptr;
}

Containers::IIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateIterator()
{
	return new CObjectIterator(m_Map);
}

Containers::IConstIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator() const
{
	return new CConstObjectIterator(m_Map);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdIterator() const
{
	return new CIdIterator(m_Map);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
	// The previous log is returned so that a caller can restore it; the dictionary never deletes a
	// log.
	Core::IMessageLog* previous = m_Log;
	m_Log = log;
	return previous;
}

} // namespace Runtime
} // namespace Pellix
