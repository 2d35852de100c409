/*
 * Serialization of the constant binary function. Like CConstant, its value is one float under
 * "value", and each method returns the stream's result, so both constant kinds store the same
 * form.
 */
#include "Pellix/Math/CConstantBinaryFunction.h"

#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CConstantBinaryFunction, IBinaryFunction> g_Registration;
} // namespace

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
	return stream.WriteFloat("value", m_Value);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
	return stream.ReadFloat("value", m_Value);
}

} // namespace Math
} // namespace Pellix
