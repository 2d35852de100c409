// The stored form of attribute maps: int "count", then objects "0", "1", ... each holding the strings
// "name" and "value" of one attribute.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

class CNamedAttributesSerializer : public virtual ISerialize
{
public:
	explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& source) : m_Source(&source)
	{
	}

	// Entries in the map's iteration order; every write is attempted and the results are ANDed.
	bool Serialize(IWriteDataStream& stream) const override;

private:
	const Containers::IConstNamedAttributes* m_Source;
};

class CNamedAttributesDeSerializer : public virtual IDeSerialize
{
public:
	explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& target) : m_Target(&target) {}

	// Clears the target first. A missing "count" leaves it empty and succeeds. Reading stops at the
	// first missing entry (false), so a damaged count cannot keep the reader busy.
	bool DeSerialize(const IReadDataStream& stream) override;

private:
	Containers::INamedAttributes* m_Target;
};

} // namespace Serialization
} // namespace Pellix
