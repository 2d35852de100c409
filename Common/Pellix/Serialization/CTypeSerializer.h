// Typed pointers: a possibly-null object stored with its class id ("isNull", "type", "content") and
// re-created through the object factory when read, for objects whose class is known only at run time.
#pragma once

#include <memory>

#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

// Writes the object it points to (not owned) as a typed pointer. A plain value: copies share the pointer.
class CTypeSerializer : public virtual ISerialize
{
public:
	CTypeSerializer(const ITypeSerializable* object = nullptr) : m_Object(object) {}

	// Stops at the first failed write: "content" means nothing without its "type".
	bool Serialize(IWriteDataStream& stream) const override;

	const ITypeSerializable* GetObject() const { return m_Object; }

private:
	const ITypeSerializable* m_Object;
};

// Reads a typed pointer, creating the object through the factory as a T (an interface that provides
// `static const char* GetInterfaceID()`). The object read goes to the caller: this reader never
// deletes what it hands out, and copies share the pointer.
template <class T> class TRuntimeDeSerializer : public virtual IDeSerialize
{
public:
	TRuntimeDeSerializer() : m_Object(nullptr) {}

	// A stored null reads as true with no object. An unknown class id, or content that fails to read,
	// gives false and no object (a created object is destroyed).
	bool DeSerialize(const IReadDataStream& stream) override
	{
		// An object handed out before belongs to whoever took it.
		m_Object = nullptr;
		bool isNull = false;
		if (!stream.ReadBool("isNull", isNull))
			return false;
		if (isNull)
			return true;
		char* text = nullptr;
		if (!stream.ReadString("type", text))
			return false;
		const std::unique_ptr<char[]> classID(text);
		if (!classID)
			return false;
		std::unique_ptr<T> object(static_cast<T*>(Runtime::CreateObject(classID.get(), T::GetInterfaceID())));
		if (!object)
			return false;
		if (!stream.ReadObject("content", *object))
			return false;
		m_Object = object.release();
		return true;
	}

	T* GetObject() const { return m_Object; }

	// Hands the object over; the reader holds null afterwards.
	T* TakeObject()
	{
		T* object = m_Object;
		m_Object = nullptr;
		return object;
	}

private:
	T* m_Object;
};

} // namespace Serialization
} // namespace Pellix
