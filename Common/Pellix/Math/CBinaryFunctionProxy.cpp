/*
 * Construction, copying and serialization of the replaceable binary-function holder. The
 * constructor and DeSerialize both go through SetFunction, so a null function always ends up as
 * the borrowed shared Average.
 */
#include "Pellix/Math/CBinaryFunctionProxy.h"

#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/TObjectFactory.h"

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CBinaryFunctionProxy, IBinaryFunction> g_Registration;
} // namespace

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* function, int ownership)
{
	SetFunction(function, ownership);
}

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
	// The copy owns a fresh clone of the held function, whether or not this proxy owns its own.
	return new CBinaryFunctionProxy(m_Function->Clone(), Core::TOwnership<const IBinaryFunction>::kOwned);
}

void CBinaryFunctionProxy::SetFunction(const IBinaryFunction* function, int ownership)
{
	// The ownership argument is ignored for null, so passing kOwned never makes the shared Average
	// owned.
	if (function == nullptr)
		m_Function.Set(GetAverageFunction(), Core::TOwnership<const IBinaryFunction>::kBorrowed);
	else
		m_Function.Set(function, ownership);
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
	return WriteTypedPointer(stream, "value", m_Function.Get());
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
	IBinaryFunction* read = nullptr;
	const bool ok = ReadTypedPointer(stream, "value", read);
	// A failed read and a stored null both leave the shared Average in place.
	SetFunction(read, Core::TOwnership<const IBinaryFunction>::kOwned);
	return ok;
}

} // namespace Math
} // namespace Pellix
