// combineFunction(func1(x, y), func2(x, y)): the node of a binary operator in a formula of two
// variables.
#pragma once

#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/TNFunctionsCombination.h"

namespace Pellix
{
namespace Math
{

class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>
{
public:
	static constexpr const char s_ClassID[] = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// Without members: the shared Average in all three places, not owned, giving (x + y) / 2. Null
	// members take the same default.
	CBinaryFunctionsCombination();
	CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
	                            const IBinaryFunction* combineFunction, int owns);

	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x, float y) const override
	{
		const float first = m_Func1->Evaluate(x, y);
		const float second = m_Func2->Evaluate(x, y);
		return m_CombineFunction->Evaluate(first, second);
	}
	IBinaryFunction* Clone() const override;
	IBinaryFunction* CreateDefaultFunction() const override;
};

} // namespace Math
} // namespace Pellix
