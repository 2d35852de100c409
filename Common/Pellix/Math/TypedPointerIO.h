// Reading and writing one named typed pointer ("isNull", "type", "content"): the form in which every
// holder of function objects stores its members.
#pragma once

#include "Pellix/Serialization/CTypeSerializer.h"
#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Math
{

inline bool WriteTypedPointer(Serialization::IWriteDataStream& stream, const char* name,
                              const Serialization::ITypeSerializable* object)
{
	Serialization::CTypeSerializer writer(object);
	return stream.WriteObject(name, writer);
}

// object receives the new object, owned by the caller, or null: after a failure, and when the stored
// pointer is null (which reads as a success).
template <class T>
bool ReadTypedPointer(const Serialization::IReadDataStream& stream, const char* name, T*& object)
{
	Serialization::TRuntimeDeSerializer<T> reader;
	const bool ok = stream.ReadObject(name, reader);
	object = reader.TakeObject();
	return ok;
}

} // namespace Math
} // namespace Pellix
