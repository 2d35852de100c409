// An attribute map as a serializable object (int "count", then "0", "1", ... each with "name" and
// "value"), for stored lists of named attribute sets such as the skin parser's element definitions.
#pragma once

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

// Refers to the map without owning it; reading clears the map first.
class CSerializableNamedAttributes : public virtual ISerializable
{
public:
	explicit CSerializableNamedAttributes(Containers::CNamedAttributes* attributes) : m_Attributes(attributes)
	{
	}

	bool Serialize(IWriteDataStream& stream) const override;
	bool DeSerialize(const IReadDataStream& stream) override;

private:
	Containers::CNamedAttributes* m_Attributes;
};

} // namespace Serialization
} // namespace Pellix
