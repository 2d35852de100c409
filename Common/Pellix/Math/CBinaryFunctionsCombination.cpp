/*
 * Construction and copying of the combineFunction(func1, func2) node. The members and their
 * ownership live in TNFunctionsCombination, and each null member is replaced by the shared Average
 * through OrDefault before the base takes them.
 */
#include "Pellix/Math/CBinaryFunctionsCombination.h"

#include "Pellix/Runtime/TObjectFactory.h"

#include <memory>

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CBinaryFunctionsCombination, IBinaryFunction> g_Registration;
} // namespace

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : CBinaryFunctionsCombination(nullptr, nullptr, nullptr, 0)
{
}

// The one owns flag goes both to OrDefault and to the base, so it governs all three members.
CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* func1,
                                                         const IBinaryFunction* func2,
                                                         const IBinaryFunction* combineFunction, int owns)
    : TNFunctionsCombination<IBinaryFunction>(OrDefault(func1, GetAverageFunction(), owns),
                                              OrDefault(func2, GetAverageFunction(), owns),
                                              OrDefault(combineFunction, GetAverageFunction(), owns), owns)
{
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
	// The clones stay in unique_ptrs until the copy, built with owns 1, holds all three, so a
	// throwing allocation frees them.
	std::unique_ptr<const IBinaryFunction> func1(m_Func1->Clone());
	std::unique_ptr<const IBinaryFunction> func2(m_Func2->Clone());
	std::unique_ptr<const IBinaryFunction> combineFunction(m_CombineFunction->Clone());
	auto* copy = new CBinaryFunctionsCombination(func1.get(), func2.get(), combineFunction.get(), 1);
	func1.release();
	func2.release();
	combineFunction.release();
	return copy;
}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const
{
	// Each call returns a new Average clone for the caller to take over.
	return GetAverageFunction()->Clone();
}

} // namespace Math
} // namespace Pellix
