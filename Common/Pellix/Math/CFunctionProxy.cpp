/*
 * Holds one replaceable function of one variable and forwards to it. SetFunction is the only path
 * that places a function, and it puts the shared Identity where the function is null. Construction
 * and DeSerialize both go through it.
 */
#include "Pellix/Math/CFunctionProxy.h"

#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/TObjectFactory.h"

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CFunctionProxy, IFunction> g_Registration;
} // namespace

CFunctionProxy::CFunctionProxy(const IFunction* function, int ownership)
{
	SetFunction(function, ownership);
}

IFunction* CFunctionProxy::Clone() const
{
	// The copy owns a clone of the held function, so it never shares or deletes the original's
	// function; a held Identity is cloned too.
	return new CFunctionProxy(m_Function->Clone(), Core::TOwnership<const IFunction>::kOwned);
}

void CFunctionProxy::SetFunction(const IFunction* function, int ownership)
{
	if (function == nullptr)
		m_Function.Set(GetIdentityFunction(), Core::TOwnership<const IFunction>::kBorrowed);
	else
		m_Function.Set(function, ownership);
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
	return WriteTypedPointer(stream, "value", m_Function.Get());
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
	IFunction* read = nullptr;
	const bool ok = ReadTypedPointer(stream, "value", read);
	// A failed read and a stored null both leave the shared Identity in place.
	SetFunction(read, Core::TOwnership<const IFunction>::kOwned);
	return ok;
}

} // namespace Math
} // namespace Pellix
