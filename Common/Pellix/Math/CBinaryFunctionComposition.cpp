/*
 * Construction, copying and serialization of the f(g(x, y)) node. Both members sit in ownership
 * wrappers, and a member left null by the caller or by a read is filled with the shared Identity
 * (outer) or Average (inner), either borrowed or cloned when the node must own it. Clone copies
 * both members deeply, and Serialize and DeSerialize pass them as typed pointers under the keys
 * "function" and "binaryFunction".
 */
#include "Pellix/Math/CBinaryFunctionComposition.h"

#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/TObjectFactory.h"

#include <memory>

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CBinaryFunctionComposition, IBinaryFunction> g_Registration;

const int kOwned = Core::TOwnership<const IFunction>::kOwned;
const int kBorrowed = Core::TOwnership<const IFunction>::kBorrowed;
} // namespace

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : CBinaryFunctionComposition(nullptr, nullptr, kBorrowed)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, int ownership)
{
	// One ownership value covers both members. With kOwned a missing member gets a clone of the
	// shared default, so the wrapper never deletes the shared instance. For example, (f, null,
	// kOwned) owns f and an Average clone.
	if (function != nullptr)
		m_Function.Set(function, ownership);
	else if (ownership == kOwned)
		m_Function.Set(GetIdentityFunction()->Clone(), kOwned);
	else
		m_Function.Set(GetIdentityFunction(), kBorrowed);

	if (binaryFunction != nullptr)
		m_BinaryFunction.Set(binaryFunction, ownership);
	else if (ownership == kOwned)
		m_BinaryFunction.Set(GetAverageFunction()->Clone(), kOwned);
	else
		m_BinaryFunction.Set(GetAverageFunction(), kBorrowed);
}

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
	// The clones stay in unique_ptrs until the copy holds them, so a throwing allocation frees
	// them. Release then hands both to the copy, built with kOwned.
	std::unique_ptr<const IFunction> function(m_Function->Clone());
	std::unique_ptr<const IBinaryFunction> binaryFunction(m_BinaryFunction->Clone());
	auto* copy = new CBinaryFunctionComposition(function.get(), binaryFunction.get(), kOwned);
	function.release();
	binaryFunction.release();
	return copy;
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
	bool ok = WriteTypedPointer(stream, "function", m_Function.Get());
	// The second write runs even when the first failed, and ok stays false after any failure.
	ok = WriteTypedPointer(stream, "binaryFunction", m_BinaryFunction.Get()) && ok;
	return ok;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
	// Each member is read whatever the other gave; a failed or null member takes the shared default.
	IFunction* function = nullptr;
	bool ok = ReadTypedPointer(stream, "function", function);
	if (function != nullptr)
		m_Function.Set(function, kOwned);
	else
		m_Function.Set(GetIdentityFunction(), kBorrowed);

	IBinaryFunction* binaryFunction = nullptr;
	ok = ReadTypedPointer(stream, "binaryFunction", binaryFunction) && ok;
	if (binaryFunction != nullptr)
		m_BinaryFunction.Set(binaryFunction, kOwned);
	else
		m_BinaryFunction.Set(GetAverageFunction(), kBorrowed);
	return ok;
}

} // namespace Math
} // namespace Pellix
