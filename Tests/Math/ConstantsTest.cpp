/*
 * Tests the constant holders: a plain constant, one- and two-argument functions that return a
 * stored value whatever their arguments, a composition that applies a function to a constant, and
 * a combination that joins two constants with a binary function. The tests cover evaluation,
 * reading and writing through a memory record, and creation by class ID. They also check which
 * members each holder shares or owns, and which defaults it takes when a record is empty or
 * partial.
 */
#include "Pellix/Math/CConstant.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantComposition.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CConstantsCombination.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

namespace Math = Pellix::Math;
using Pellix::Serialization::CMemDataObject;

// The class ID is passed as the interface ID too, so the object comes back as that class itself.
template <class T> std::unique_ptr<T> CreateByClassID(const char* classID)
{
	return std::unique_ptr<T>(static_cast<T*>(Pellix::Runtime::CreateObject(classID, classID)));
}

} // namespace

TEST(Constants, ConstantFunctionsIgnoreTheirArguments)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	Math::CConstantFunction function(3.0f);
	Math::CConstantBinaryFunction binary(3.0f);
	// Huge, zero and NaN arguments all give the stored 3, in either argument of the binary one.
	for (float x : {-1e30f, 0.0f, nan})
	{
		SCOPED_TRACE(x);
		EXPECT_EQ(function.Evaluate(x), 3.0f);
		EXPECT_EQ(binary.Evaluate(x, x), 3.0f);
		EXPECT_EQ(binary.Evaluate(1.0f, x), 3.0f);
	}
	// SetValue returns the value it stores.
	EXPECT_EQ(function.SetValue(-2.0f), -2.0f);
	EXPECT_EQ(function.GetValue(), -2.0f);
}

TEST(Constants, SingleValuesRoundTripTheirValueAndFailWithoutIt)
{
	Math::CConstant constant(1.25f);
	CMemDataObject store;
	ASSERT_TRUE(constant.Serialize(store));

	// A factory-made constant holds 0 until it reads the record.
	auto read = CreateByClassID<Math::CConstant>(Math::CConstant::s_ClassID);
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(read->GetValue(), 0.0f);
	EXPECT_TRUE(read->DeSerialize(store));
	EXPECT_EQ(read->GetValue(), 1.25f);

	Math::CConstantFunction function(4.0f);
	// A constant function reads the same record a plain constant wrote, and its 4 becomes 1.25.
	EXPECT_TRUE(function.DeSerialize(store));
	EXPECT_EQ(function.Evaluate(0.0f), 1.25f);

	CMemDataObject empty;
	Math::CConstantBinaryFunction binary(7.0f);
	// An empty record fails the read and keeps the value 7.
	EXPECT_FALSE(binary.DeSerialize(empty));
	EXPECT_EQ(binary.Evaluate(0.0f, 0.0f), 7.0f);
}

TEST(Constants, CompositionAppliesItsFunctionToItsConstant)
{
	Math::CConstant five(5.0f);
	// With false, the composition borrows the shared identity and the stack constant. With true,
	// it owns the clones it is given, giving -(5) = -5.
	Math::CConstantComposition identity(Math::GetIdentityFunction(), &five, false);
	EXPECT_EQ(identity.GetValue(), 5.0f);
	Math::CConstantComposition negated(Math::GetNegateFunction()->Clone(), five.Clone(), true);
	EXPECT_EQ(negated.GetValue(), -5.0f);

	// Made by the factory, it holds a constant of 0 and a function of its own, not the shared
	// identity.
	auto made = CreateByClassID<Math::CConstantComposition>(Math::CConstantComposition::s_ClassID);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->GetValue(), 0.0f);
	EXPECT_NE(made->GetFunction(), Math::GetIdentityFunction());
}

TEST(Constants, CompositionReadFromAnEmptyRecordIsIdentityOfZero)
{
	Math::CConstantComposition composition(Math::GetSquareFunction()->Clone(), new Math::CConstant(3.0f),
	                                       true);
	CMemDataObject empty;
	// An empty record fails the read and leaves the shared identity applied to 0, whatever the
	// square and the 3 gave before.
	EXPECT_FALSE(composition.DeSerialize(empty));
	EXPECT_EQ(composition.GetValue(), 0.0f);
	EXPECT_EQ(composition.GetFunction(), Math::GetIdentityFunction());
}

TEST(Constants, CompositionRoundTripsIntoOneMadeByClassId)
{
	Math::CConstantComposition source(Math::GetSquareFunction()->Clone(), new Math::CConstant(-3.0f), true);
	CMemDataObject store;
	// The record carries both members. The read composition squares its read -3 to 9 and has the
	// same class IDs as the source.
	ASSERT_TRUE(source.Serialize(store));
	auto read = CreateByClassID<Math::CConstantComposition>(Math::CConstantComposition::s_ClassID);
	ASSERT_TRUE(read->DeSerialize(store));
	EXPECT_EQ(read->GetValue(), 9.0f);
	EXPECT_STREQ(read->GetFunction()->GetClassID(), source.GetFunction()->GetClassID());
	EXPECT_STREQ(read->GetConstFunction()->GetClassID(), Math::CConstant::s_ClassID);
}

TEST(Constants, CombinationJoinsTwoConstantsWithItsBinaryFunction)
{
	// The third member joins the two constants: (2 + 6) / 2 = 4, and the borrowed 2 / 0 gives
	// positive infinity.
	Math::CConstantsCombination average(new Math::CConstant(2.0f), new Math::CConstant(6.0f),
	                                    Math::GetAverageFunction()->Clone(), true);
	EXPECT_EQ(average.GetValue(), 4.0f);
	Math::CConstant two(2.0f), zero(0.0f);
	Math::CConstantsCombination division(&two, &zero, Math::GetDivisionFunction(), false);
	EXPECT_EQ(division.GetValue(), std::numeric_limits<float>::infinity());

	// The clone survives its source.
	std::unique_ptr<Math::IConstant> clone;
	{
		Math::CConstantsCombination source(two.Clone(), new Math::CConstant(3.0f),
		                                   Math::GetPowerFunction()->Clone(), true);
		// The clone has members of its own, so after the source is deleted it still gives 2 to the
		// power 3 = 8.
		clone.reset(source.Clone());
	}
	EXPECT_EQ(clone->GetValue(), 8.0f);
}

TEST(Constants, CombinationMadeByClassIdSharesItsZerosAndReadsPartialRecords)
{
	// Two factory-made combinations share the same zero constant and the shared average, and they
	// own nothing.
	auto first = CreateByClassID<Math::CConstantsCombination>(Math::CConstantsCombination::s_ClassID);
	auto second = CreateByClassID<Math::CConstantsCombination>(Math::CConstantsCombination::s_ClassID);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->GetValue(), 0.0f);
	EXPECT_EQ(first->GetOwns(), 0);
	EXPECT_EQ(first->GetFunction1(), second->GetFunction1());
	EXPECT_EQ(first->GetCombineFunction(), Math::GetAverageFunction());

	CMemDataObject onlyFirst;
	Math::CConstant seven(7.0f);
	// Only func1 is stored, so the read fails. It still keeps the 7, which the average joins with
	// a default 0 to give 3.5, and the combination now owns its members.
	Math::WriteTypedPointer(onlyFirst, "func1", &seven);
	EXPECT_FALSE(first->DeSerialize(onlyFirst));
	EXPECT_EQ(first->GetValue(), 3.5f);
	EXPECT_EQ(first->GetOwns(), 1);
	// The shared zeros were not deleted by the read.
	EXPECT_EQ(second->GetValue(), 0.0f);

	// Members stored as null take their defaults and still count as read.
	CMemDataObject nulls;
	Math::WriteTypedPointer(nulls, "func1", &seven);
	Math::WriteTypedPointer(nulls, "func2", nullptr);
	Math::WriteTypedPointer(nulls, "combineFunction", nullptr);
	EXPECT_TRUE(second->DeSerialize(nulls));
	EXPECT_EQ(second->GetValue(), 3.5f);
}
