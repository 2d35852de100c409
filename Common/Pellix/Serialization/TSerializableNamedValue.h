// Serializable name/value pairs ("name", then "value"): the items of the stored lists of the skin
// model and skin parser states.
#pragma once

#include <memory>

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/CTypeSerializer.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

namespace NamedValueDetail
{

inline bool WriteValue(IWriteDataStream& stream, const int& value)
{
	return stream.WriteInt("value", value);
}

inline bool WriteValue(IWriteDataStream& stream, const float& value)
{
	return stream.WriteFloat("value", value);
}

inline bool ReadValue(const IReadDataStream& stream, int& value)
{
	return stream.ReadInt("value", value);
}

inline bool ReadValue(const IReadDataStream& stream, float& value)
{
	return stream.ReadFloat("value", value);
}

// Takes the stored "name" into name when present; true when it was.
inline bool ReadName(const IReadDataStream& stream, Core::CCharString& name)
{
	char* text = nullptr;
	if (!stream.ReadString("name", text))
		return false;
	const std::unique_ptr<char[]> owned(text);
	name.Assign(owned.get());
	return true;
}

} // namespace NamedValueDetail

// A name and an int or float value; both are always attempted and the result is their AND.
template <class T> class TSerializableNamedValue : public virtual ISerializable
{
public:
	TSerializableNamedValue() : m_Value() {}
	TSerializableNamedValue(const char* name, const T& value) : m_Name(name), m_Value(value) {}

	const Core::CCharString& GetName() const { return m_Name; }
	void SetName(const char* name) { m_Name.Assign(name); }
	const T& GetValue() const { return m_Value; }
	void SetValue(const T& value) { m_Value = value; }

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteString("name", m_Name.GetString());
		ok = NamedValueDetail::WriteValue(stream, m_Value) && ok;
		return ok;
	}

	// A missing name or value leaves that part as it was.
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = NamedValueDetail::ReadName(stream, m_Name);
		ok = NamedValueDetail::ReadValue(stream, m_Value) && ok;
		return ok;
	}

private:
	Core::CCharString m_Name;
	T m_Value;
};

// A name and a text, both owned copies.
template <> class TSerializableNamedValue<char*> : public virtual ISerializable
{
public:
	TSerializableNamedValue() {}
	TSerializableNamedValue(const char* name, const char* value) : m_Name(name), m_Value(value) {}

	const Core::CCharString& GetName() const { return m_Name; }
	void SetName(const char* name) { m_Name.Assign(name); }
	const char* GetValue() const { return m_Value.GetString(); }
	void SetValue(const char* value) { m_Value.Assign(value); }

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteString("name", m_Name.GetString());
		ok = stream.WriteString("value", m_Value.GetString()) && ok;
		return ok;
	}

	// The pair changes only when "name" is present; a missing "value" then reads as the empty text.
	bool DeSerialize(const IReadDataStream& stream) override
	{
		char* name = nullptr;
		const bool nameRead = stream.ReadString("name", name);
		const std::unique_ptr<char[]> ownedName(name);
		char* value = nullptr;
		const bool valueRead = stream.ReadString("value", value);
		const std::unique_ptr<char[]> ownedValue(value);
		if (nameRead)
		{
			m_Name.Assign(ownedName.get());
			m_Value.Assign(valueRead ? ownedValue.get() : "");
		}
		return nameRead && valueRead;
	}

private:
	Core::CCharString m_Name;
	Core::CCharString m_Value;
};

// A name and an object that the caller owns and has created; the pointer must be set before use.
template <class T> class TSerializableNamedPointer : public virtual ISerializable
{
public:
	TSerializableNamedPointer() : m_Pointer(nullptr) {}
	TSerializableNamedPointer(const char* name, T* pointer) : m_Name(name), m_Pointer(pointer) {}

	const Core::CCharString& GetName() const { return m_Name; }
	void SetName(const char* name) { m_Name.Assign(name); }
	T* GetPointer() const { return m_Pointer; }
	void SetPointer(T* pointer) { m_Pointer = pointer; }

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteString("name", m_Name.GetString());
		ok = m_Pointer && stream.WriteObject("value", *m_Pointer) && ok;
		return ok;
	}

	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = NamedValueDetail::ReadName(stream, m_Name);
		ok = m_Pointer && stream.ReadObject("value", *m_Pointer) && ok;
		return ok;
	}

private:
	Core::CCharString m_Name;
	T* m_Pointer;
};

// A name and a possibly-null T (an interface of typed-serializable objects) stored as a typed
// pointer. Copies share the object and the destructor leaves it alone: whoever copies the pair out
// of a list takes the object over.
template <class T> class TSerializableNamedTypedPointer : public virtual ISerializable
{
public:
	TSerializableNamedTypedPointer() : m_Pointer(nullptr) {}
	TSerializableNamedTypedPointer(const char* name, T* pointer) : m_Name(name), m_Pointer(pointer) {}

	const Core::CCharString& GetName() const { return m_Name; }
	void SetName(const char* name) { m_Name.Assign(name); }
	T* GetPointer() const { return m_Pointer; }
	void SetPointer(T* pointer) { m_Pointer = pointer; }

	bool Serialize(IWriteDataStream& stream) const override
	{
		bool ok = stream.WriteString("name", m_Name.GetString());
		ok = stream.WriteObject("value", CTypeSerializer(m_Pointer)) && ok;
		return ok;
	}

	// Destroys the object held so far. True only when the name and an object were read; after any
	// failure the pair holds null (an object created by a half-failed read is destroyed, not leaked).
	bool DeSerialize(const IReadDataStream& stream) override
	{
		delete m_Pointer;
		m_Pointer = nullptr;
		const bool nameRead = NamedValueDetail::ReadName(stream, m_Name);
		TRuntimeDeSerializer<T> reader;
		const bool valueRead = stream.ReadObject("value", reader);
		std::unique_ptr<T> object(reader.TakeObject());
		if (!nameRead || !valueRead || !object)
			return false;
		m_Pointer = object.release();
		return true;
	}

private:
	Core::CCharString m_Name;
	T* m_Pointer;
};

} // namespace Serialization
} // namespace Pellix
