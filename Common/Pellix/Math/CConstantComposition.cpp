/*
 * Builds, copies and serializes a node holding one function and one constant. The constructor and
 * DeSerialize fill a null member with a default, Identity for the function and a CConstant of 0
 * for the constant. Clone deep-copies both into a copy that owns them, and Serialize writes each
 * as a typed pointer under its own key.
 */
#include "Pellix/Math/CConstantComposition.h"

#include "Pellix/Math/CConstant.h"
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
const Runtime::TClassRegistration<CConstantComposition, IConstant> g_Registration;

const int kOwned = Core::TOwnership<const IFunction>::kOwned;
const int kBorrowed = Core::TOwnership<const IFunction>::kBorrowed;
} // namespace

// Unlike the binary composition, the default node owns its defaults: a clone of Identity and a new
// CConstant of 0.
CConstantComposition::CConstantComposition() : CConstantComposition(nullptr, nullptr, true) {}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constFunction,
                                           bool owns)
{
	const int ownership = owns ? kOwned : kBorrowed;
	// A null member always gets an owned default, whatever owns says; owns applies only to the
	// members the caller passes.
	if (function != nullptr)
		m_Function.Set(function, ownership);
	else
		m_Function.Set(GetIdentityFunction()->Clone(), kOwned);
	if (constFunction != nullptr)
		m_ConstFunction.Set(constFunction, ownership);
	else
		m_ConstFunction.Set(new CConstant(0.0f), kOwned);
}

CConstantComposition::~CConstantComposition()
{
	// The constant goes first, then the function.
	m_ConstFunction.Reset();
	m_Function.Reset();
}

IConstant* CConstantComposition::Clone() const
{
	std::unique_ptr<const IFunction> function(m_Function->Clone());
	std::unique_ptr<const IConstant> constFunction(m_ConstFunction->Clone());
	auto* copy = new CConstantComposition(function.get(), constFunction.get(), true);
	function.release();
	constFunction.release();
	return copy;
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
	bool ok = WriteTypedPointer(stream, "function", m_Function.Get());
	ok = WriteTypedPointer(stream, "constFunction", m_ConstFunction.Get()) && ok;
	return ok;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
	// Each member is read whatever the other gave; a failed or null member takes its default.
	IFunction* function = nullptr;
	bool ok = ReadTypedPointer(stream, "function", function);
	if (function != nullptr)
		m_Function.Set(function, kOwned);
	else
		m_Function.Set(GetIdentityFunction(), kBorrowed);

	IConstant* constFunction = nullptr;
	ok = ReadTypedPointer(stream, "constFunction", constFunction) && ok;
	// After a failed or null read the constant gets a new owned CConstant of 0. The function
	// instead takes the shared Identity, borrowed rather than cloned as in the constructor.
	m_ConstFunction.Set(constFunction != nullptr ? constFunction : new CConstant(0.0f), kOwned);
	return ok;
}

} // namespace Math
} // namespace Pellix
