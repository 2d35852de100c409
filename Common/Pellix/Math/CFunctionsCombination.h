// combineFunction(func1(x), func2(x)): the node of a binary operator in a formula of one variable.
#pragma once

#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TNFunctionsCombination.h"

namespace Pellix
{
namespace Math
{

class CFunctionsCombination : public TNFunctionsCombination<IFunction>
{
public:
	static constexpr const char s_ClassID[] = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// Without members: the shared Identity twice and the shared Average, not owned, so the
	// combination evaluates to x. Null members take the same defaults.
	CFunctionsCombination();
	CFunctionsCombination(const IFunction* func1, const IFunction* func2,
	                      const IBinaryFunction* combineFunction, int owns);

	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x) const override
	{
		const float first = m_Func1->Evaluate(x);
		const float second = m_Func2->Evaluate(x);
		return m_CombineFunction->Evaluate(first, second);
	}
	IFunction* Clone() const override;
	IFunction* CreateDefaultFunction() const override;
};

} // namespace Math
} // namespace Pellix
