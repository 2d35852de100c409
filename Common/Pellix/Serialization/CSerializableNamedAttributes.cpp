/*
 * Forwards each direction to the attribute map serializer pair, and fails when no map is set.
 */
#include "Pellix/Serialization/CSerializableNamedAttributes.h"

#include "Pellix/Serialization/CNamedAttributesSerializer.h"

namespace Pellix
{
namespace Serialization
{

bool CSerializableNamedAttributes::Serialize(IWriteDataStream& stream) const
{
	return m_Attributes && CNamedAttributesSerializer(*m_Attributes).Serialize(stream);
}

bool CSerializableNamedAttributes::DeSerialize(const IReadDataStream& stream)
{
	return m_Attributes && CNamedAttributesDeSerializer(*m_Attributes).DeSerialize(stream);
}

} // namespace Serialization
} // namespace Pellix
