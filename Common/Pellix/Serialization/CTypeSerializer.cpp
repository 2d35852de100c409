/*
 * Writes "isNull", then, for a non-null object, its class id as "type" and the object itself as
 * "content".
 */
#include "Pellix/Serialization/CTypeSerializer.h"

namespace Pellix
{
namespace Serialization
{

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
	if (!stream.WriteBool("isNull", m_Object == nullptr))
		return false;
	if (!m_Object)
		return true;
	const char* classID = m_Object->GetClassID();
	// An object without a class id stops after "isNull", and the write still succeeds.
	if (!classID)
		return true;
	if (!stream.WriteString("type", classID))
		return false;
	return stream.WriteObject("content", *m_Object);
}

} // namespace Serialization
} // namespace Pellix
