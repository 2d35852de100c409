/*
 * Builds the combination of two constants, putting zero constants and the shared Average where
 * members are null, and clones it by cloning each member into a new combination that owns the
 * clones.
 */
#include "Pellix/Math/CConstantsCombination.h"

#include "Pellix/Math/CConstant.h"
#include "Pellix/Runtime/TObjectFactory.h"

#include <memory>

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CConstantsCombination, IConstant> g_Registration;

// The zero members of combinations made by class id: shared, never owned, never deleted.
const IConstant* GetSharedZero()
{
	static const CConstant s_Zero(0.0f);
	return &s_Zero;
}
} // namespace

CConstantsCombination::CConstantsCombination() : CConstantsCombination(nullptr, nullptr, nullptr, false) {}

// owns becomes the int ownership flag 1 or 0 that OrDefault and the base take.
CConstantsCombination::CConstantsCombination(const IConstant* func1, const IConstant* func2,
                                             const IBinaryFunction* combineFunction, bool owns)
    : TNFunctionsCombination<IConstant>(
          OrDefault(func1, GetSharedZero(), owns ? 1 : 0), OrDefault(func2, GetSharedZero(), owns ? 1 : 0),
          OrDefault(combineFunction, GetAverageFunction(), owns ? 1 : 0), owns ? 1 : 0)
{
}

IConstant* CConstantsCombination::Clone() const
{
	// Each clone stays in a unique_ptr until the new combination holds it with owns true. A throw
	// from a later Clone or from new therefore deletes the clones made so far. The releases come
	// only after construction.
	std::unique_ptr<const IConstant> func1(m_Func1->Clone());
	std::unique_ptr<const IConstant> func2(m_Func2->Clone());
	std::unique_ptr<const IBinaryFunction> combineFunction(m_CombineFunction->Clone());
	auto* copy = new CConstantsCombination(func1.get(), func2.get(), combineFunction.get(), true);
	func1.release();
	func2.release();
	combineFunction.release();
	return copy;
}

IConstant* CConstantsCombination::CreateDefaultFunction() const
{
	return new CConstant(0.0f);
}

} // namespace Math
} // namespace Pellix
