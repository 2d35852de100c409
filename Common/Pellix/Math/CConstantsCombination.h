// combineFunction(func1, func2) over two constants: the node of a binary operator in a formula
// without variable.
#pragma once

#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/TNFunctionsCombination.h"

namespace Pellix
{
namespace Math
{

class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
public:
	static constexpr const char s_ClassID[] = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// Two shared constants 0 and the shared Average, none owned: the value is 0. The typed-pointer
	// reader replaces all three at once by DeSerialize.
	CConstantsCombination();
	// Null members take the defaults above (new objects when owns is set).
	CConstantsCombination(const IConstant* func1, const IConstant* func2,
	                      const IBinaryFunction* combineFunction, bool owns);

	const char* GetClassID() const override { return s_ClassID; }
	float GetValue() const override
	{
		const float first = m_Func1->GetValue();
		const float second = m_Func2->GetValue();
		return m_CombineFunction->Evaluate(first, second);
	}
	IConstant* Clone() const override;
	// A new constant 0.
	IConstant* CreateDefaultFunction() const override;
};

} // namespace Math
} // namespace Pellix
