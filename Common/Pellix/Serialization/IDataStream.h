// Streams of named, typed values (bool, int, float, double, string, data, object); an object value
// opens a nested stream of the same kind, so any tree of objects can be stored.
#pragma once

#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

// Reads never change the stream; a failed read leaves its out-arguments unchanged. Names are
// NUL-terminated texts owned by the caller.
class IReadDataStream
{
public:
	virtual bool ReadBool(const char* name, bool& value) const = 0;
	virtual bool ReadInt(const char* name, int& value) const = 0;
	virtual bool ReadFloat(const char* name, float& value) const = 0;
	virtual bool ReadDouble(const char* name, double& value) const = 0;
	// Hands out a new copy allocated with new[] (or null for a stored null text); the caller
	// frees it with delete[].
	virtual bool ReadString(const char* name, char*& value) const = 0;
	// Hands out a new copy allocated with new[] (null for zero bytes) and its byte count.
	virtual bool ReadData(const char* name, unsigned char*& data, int& size) const = 0;
	// Lets the object read itself from the nested stream of that name.
	virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
	virtual ~IReadDataStream() = default;
};

// Writes copy what they store; the caller keeps its arguments.
class IWriteDataStream
{
public:
	virtual bool WriteBool(const char* name, const bool& value) = 0;
	virtual bool WriteInt(const char* name, const int& value) = 0;
	virtual bool WriteFloat(const char* name, const float& value) = 0;
	virtual bool WriteDouble(const char* name, const double& value) = 0;
	// value may be null.
	virtual bool WriteString(const char* name, const char* value) = 0;
	virtual bool WriteData(const char* name, const unsigned char* data, int size) = 0;
	// Opens a nested stream under the name and lets the object write itself into it.
	virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
	virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream
{
};

} // namespace Serialization
} // namespace Pellix
