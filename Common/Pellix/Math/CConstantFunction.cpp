/*
 * Registers the flat function with the factory under IFunction, and writes or reads its one float
 * under the key "value"; each method returns whether the stream succeeded.
 */
#include "Pellix/Math/CConstantFunction.h"

#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CConstantFunction, IFunction> g_Registration;
} // namespace

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
	return stream.WriteFloat("value", m_Value);
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
	return stream.ReadFloat("value", m_Value);
}

} // namespace Math
} // namespace Pellix
