/*
 * Builds the combination of two functions of x, putting the shared Identity and Average where
 * members are null, and clones it member by member into a combination that owns the clones.
 */
#include "Pellix/Math/CFunctionsCombination.h"

#include "Pellix/Math/TFunction.h"
#include "Pellix/Runtime/TObjectFactory.h"

#include <memory>

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CFunctionsCombination, IFunction> g_Registration;
} // namespace

CFunctionsCombination::CFunctionsCombination() : CFunctionsCombination(nullptr, nullptr, nullptr, 0) {}

CFunctionsCombination::CFunctionsCombination(const IFunction* func1, const IFunction* func2,
                                             const IBinaryFunction* combineFunction, int owns)
    : TNFunctionsCombination<IFunction>(OrDefault(func1, GetIdentityFunction(), owns),
                                        OrDefault(func2, GetIdentityFunction(), owns),
                                        OrDefault(combineFunction, GetAverageFunction(), owns), owns)
{
}

IFunction* CFunctionsCombination::Clone() const
{
	// Each clone stays in a unique_ptr until the new combination holds it with owns 1, so a throw
	// midway deletes the clones already made.
	std::unique_ptr<const IFunction> func1(m_Func1->Clone());
	std::unique_ptr<const IFunction> func2(m_Func2->Clone());
	std::unique_ptr<const IBinaryFunction> combineFunction(m_CombineFunction->Clone());
	auto* copy = new CFunctionsCombination(func1.get(), func2.get(), combineFunction.get(), 1);
	func1.release();
	func2.release();
	combineFunction.release();
	return copy;
}

IFunction* CFunctionsCombination::CreateDefaultFunction() const
{
	// Returns a clone rather than the shared Identity itself, so the result is a new object.
	return GetIdentityFunction()->Clone();
}

} // namespace Math
} // namespace Pellix
