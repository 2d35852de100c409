// f(g(x, y)): a function of one variable applied to the result of a function of two, as formulas of
// two variables build it for a function call or a unary operator.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

class CBinaryFunctionComposition : public virtual IBinaryFunction
{
public:
	static constexpr const char s_ClassID[] = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// Without functions: the shared Identity over the shared Average, not owned, giving (x + y) / 2.
	// A null function takes the same default, owned (a clone) only when ownership is 1.
	CBinaryFunctionComposition();
	CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction,
	                           int ownership);
	CBinaryFunctionComposition(const CBinaryFunctionComposition&) = delete;
	CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x, float y) const override
	{
		return m_Function->Evaluate(m_BinaryFunction->Evaluate(x, y));
	}
	IBinaryFunction* Clone() const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	const IFunction* GetFunction() const { return m_Function.Get(); }
	const IBinaryFunction* GetBinaryFunction() const { return m_BinaryFunction.Get(); }

private:
	// Outer function, applied last.
	Core::TOwnershipWithClone<const IFunction> m_Function;
	// Inner function, applied first.
	Core::TOwnershipWithClone<const IBinaryFunction> m_BinaryFunction;
};

} // namespace Math
} // namespace Pellix
