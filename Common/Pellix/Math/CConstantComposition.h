// function(constFunction): a function of one variable applied to a constant, as formulas without
// variable build it for a function call or a unary operator.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

class CConstantComposition : public virtual IConstant
{
public:
	static constexpr const char s_ClassID[] = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// A clone of the shared Identity over a new constant 0, both owned: the value is 0.
	CConstantComposition();
	// owns applies to both members. A null member takes the default above, owned.
	CConstantComposition(const IFunction* function, const IConstant* constFunction, bool owns);
	CConstantComposition(const CConstantComposition&) = delete;
	CConstantComposition& operator=(const CConstantComposition&) = delete;
	~CConstantComposition() override;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float GetValue() const override { return m_Function->Evaluate(m_ConstFunction->GetValue()); }
	IConstant* Clone() const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	const IFunction* GetFunction() const { return m_Function.Get(); }
	const IConstant* GetConstFunction() const { return m_ConstFunction.Get(); }

private:
	Core::TOwnershipWithClone<const IFunction> m_Function;
	Core::TOwnershipWithClone<const IConstant> m_ConstFunction;
};

} // namespace Math
} // namespace Pellix
