/*
 * Tests the holders that build a two-argument function out of other functions. A composition
 * applies a one-argument function to a binary one, a combination joins two binary functions with a
 * third, and a proxy forwards to one binary function. Each can be made by the object factory from
 * its class ID. The tests follow ownership: shared instances from the Get functions are passed
 * with 0 and clones with 1. Reading or cloning leaves a holder with copies of its own.
 */
#include "FunctionTestSupport.h"

#include "Pellix/Math/CBinaryFunctionComposition.h"
#include "Pellix/Math/CBinaryFunctionProxy.h"
#include "Pellix/Math/CBinaryFunctionsCombination.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

namespace Math = Pellix::Math;
using Pellix::Serialization::CMemDataObject;
using PellixTest::CTrackedBinaryFunction;

// The factory is asked for the binary function interface, so the result can be cast straight to
// IBinaryFunction*; the callers wrap it in a unique_ptr.
Math::IBinaryFunction* CreateBinary(const char* classID)
{
	return static_cast<Math::IBinaryFunction*>(
	    Pellix::Runtime::CreateObject(classID, Math::IBinaryFunction::GetInterfaceID()));
}

} // namespace

// A holder made without members falls back on averages, so each of the three gives (2 + 4) / 2 =
// 3.
TEST(BinaryFunctionHolders, MadeByClassIdEachEvaluatesToTheAverage)
{
	for (const char* classID :
	     {Math::CBinaryFunctionComposition::s_ClassID, Math::CBinaryFunctionProxy::s_ClassID,
	      Math::CBinaryFunctionsCombination::s_ClassID})
	{
		SCOPED_TRACE(classID);
		std::unique_ptr<Math::IBinaryFunction> function(CreateBinary(classID));
		ASSERT_NE(function, nullptr);
		EXPECT_EQ(function->Evaluate(2.0f, 4.0f), 3.0f);
	}
}

TEST(BinaryFunctionHolders, CombinationAndCompositionApplyTheirMembersInOrder)
{
	// Both members are applied to (x, y) and joined by the third. X - Y at (3, 2) is 1, and with X
	// and Y swapped it is 2 - 3 = -1.
	Math::CBinaryFunctionsCombination difference(Math::GetXFunction(), Math::GetYFunction(),
	                                             Math::GetDifferenceFunction(), 0);
	EXPECT_EQ(difference.Evaluate(3.0f, 2.0f), 1.0f);
	Math::CBinaryFunctionsCombination exchanged(Math::GetYFunction()->Clone(), Math::GetXFunction()->Clone(),
	                                            Math::GetDifferenceFunction()->Clone(), 1);
	EXPECT_EQ(exchanged.Evaluate(3.0f, 2.0f), -1.0f);

	// The one-argument function is applied to the binary result: -(1 + 2) = -3.
	Math::CBinaryFunctionComposition negatedSum(Math::GetNegateFunction(), Math::GetSumFunction(), 0);
	EXPECT_EQ(negatedSum.Evaluate(1.0f, 2.0f), -3.0f);
}

TEST(BinaryFunctionComposition, AMissingOuterFunctionFallsBackWhileTheInnerOneIsRead)
{
	CMemDataObject store;
	// Only the inner binary function is stored, so the read fails. The outer function falls back
	// on the shared identity while the inner one is read as a new product, giving 3 * 4 = 12.
	Math::WriteTypedPointer(store, "binaryFunction", Math::GetProductFunction());
	Math::CBinaryFunctionComposition composition(Math::GetNegateFunction()->Clone(),
	                                             Math::GetSumFunction()->Clone(), 1);
	EXPECT_FALSE(composition.DeSerialize(store));
	EXPECT_EQ(composition.GetFunction(), Math::GetIdentityFunction());
	EXPECT_NE(composition.GetBinaryFunction(), Math::GetProductFunction());
	EXPECT_EQ(composition.Evaluate(3.0f, 4.0f), 12.0f);

	// A clone owns clones, also of the shared identity it fell back on.
	std::unique_ptr<Math::IBinaryFunction> clone(composition.Clone());
	auto* cloned = dynamic_cast<Math::CBinaryFunctionComposition*>(clone.get());
	ASSERT_NE(cloned, nullptr);
	EXPECT_NE(cloned->GetFunction(), Math::GetIdentityFunction());
	EXPECT_EQ(cloned->Evaluate(3.0f, 4.0f), 12.0f);
}

TEST(BinaryFunctionProxy, ForwardsToItsFunctionAndFallsBackOnAverage)
{
	// deletions counts destructor runs of the tracked functions, which shows which holder deletes
	// what.
	int deletions = 0;
	auto* first = new CTrackedBinaryFunction(1.0f, &deletions);
	CTrackedBinaryFunction kept(2.0f, &deletions);
	{
		Math::CBinaryFunctionProxy proxy(first, 1);
		EXPECT_EQ(proxy.Evaluate(5.0f, 6.0f), 1.0f);
		// Setting the function it already holds, with ownership, deletes nothing.
		proxy.SetFunction(first, 1);
		EXPECT_EQ(deletions, 0);
		// Replacing it deletes the owned first one. kept is borrowed with 0, so leaving the scope
		// deletes nothing more.
		proxy.SetFunction(&kept, 0);
		EXPECT_EQ(deletions, 1);
		EXPECT_EQ(proxy.Evaluate(5.0f, 6.0f), 2.0f);
	}
	EXPECT_EQ(deletions, 1);

	CMemDataObject store;
	// Reading this stored value fails, and the owned power clone gives way to the shared average.
	// Setting a null function also gives the average.
	store.WriteObject("value", PellixTest::TypedPointerNaming("{3F409A8F-20F5-4531-80DA-99441215C12F}"));
	Math::CBinaryFunctionProxy proxy(Math::GetPowerFunction()->Clone(), 1);
	EXPECT_FALSE(proxy.DeSerialize(store));
	EXPECT_EQ(proxy.GetFunction(), Math::GetAverageFunction());
	proxy.SetFunction(nullptr, 1);
	EXPECT_EQ(proxy.GetFunction(), Math::GetAverageFunction());
}

TEST(BinaryFunctionsCombination, ReadingDeletesEachOwnedMemberOnceAndOwnsTheDefaults)
{
	int deletions = 0;
	// Reading an empty record deletes each of the three owned members once. The combination then
	// owns its own average defaults, giving 3 at (2, 4).
	Math::CBinaryFunctionsCombination combination(new CTrackedBinaryFunction(1.0f, &deletions),
	                                              new CTrackedBinaryFunction(2.0f, &deletions),
	                                              new CTrackedBinaryFunction(3.0f, &deletions), 1);
	CMemDataObject empty;
	EXPECT_FALSE(combination.DeSerialize(empty));
	EXPECT_EQ(deletions, 3);
	EXPECT_EQ(combination.GetOwns(), 1);
	EXPECT_NE(combination.GetFunction1(), Math::GetAverageFunction());
	EXPECT_EQ(combination.Evaluate(2.0f, 4.0f), 3.0f);
}

TEST(BinaryFunctionsCombination, CloneOfAFactoryMadeCombinationHoldsThreeDistinctAverages)
{
	// A clone of a factory-made combination holds three separate average clones, not the shared
	// one. After both are deleted the shared average still works, which 1.5 at (1, 2) checks.
	std::unique_ptr<Math::IBinaryFunction> made(CreateBinary(Math::CBinaryFunctionsCombination::s_ClassID));
	std::unique_ptr<Math::IBinaryFunction> clone(made->Clone());
	auto* cloned = dynamic_cast<Math::CBinaryFunctionsCombination*>(clone.get());
	ASSERT_NE(cloned, nullptr);
	const Math::IBinaryFunction* members[] = {cloned->GetFunction1(), cloned->GetFunction2(),
	                                          cloned->GetCombineFunction()};
	for (const Math::IBinaryFunction* member : members)
	{
		EXPECT_NE(member, Math::GetAverageFunction());
		EXPECT_EQ(member->GetClassID(), Math::GetAverageFunction()->GetClassID());
	}
	EXPECT_NE(members[0], members[1]);
	EXPECT_NE(members[1], members[2]);
	clone.reset();
	made.reset();
	EXPECT_EQ(Math::GetAverageFunction()->Evaluate(1.0f, 2.0f), 1.5f);
}
