// The persistence interfaces of every stored object: an object writes its named values into a write
// stream and reads them back from a read stream, whatever the store behind the stream.
#pragma once

namespace Pellix
{
namespace Serialization
{

class IWriteDataStream;
class IReadDataStream;

class ISerialize
{
public:
	// True when every value written succeeded; a failed value does not stop the others.
	virtual bool Serialize(IWriteDataStream& stream) const = 0;
	virtual ~ISerialize() = default;
};

class IDeSerialize
{
public:
	// True when every value read succeeded; values that were read are kept after a failure.
	virtual bool DeSerialize(const IReadDataStream& stream) = 0;
	virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
};

// A serializable object that can be re-created through the object factory: its class id is what a
// typed pointer stores as "type".
class ITypeSerializable : public virtual ISerializable
{
public:
	// The class id (a GUID text in braces) owned by the class.
	virtual const char* GetClassID() const = 0;
};

} // namespace Serialization
} // namespace Pellix
