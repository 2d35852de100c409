/*
 * Serialization of CConstant: its value is one float under the key "value", and each method
 * returns the stream's success flag.
 */
#include "Pellix/Math/CConstant.h"

#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CConstant, IConstant> g_Registration;
} // namespace

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
	return stream.WriteFloat("value", m_Value);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
	return stream.ReadFloat("value", m_Value);
}

} // namespace Math
} // namespace Pellix
