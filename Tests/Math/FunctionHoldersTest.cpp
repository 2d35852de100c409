/*
 * Tests the one-argument function holders: a proxy that forwards to one function, a combination
 * that joins two functions with a binary one, a composition that chains a list of functions, folds
 * over such a list, and a mux that lists two function vectors as one. The tests check ownership:
 * an owning holder deletes an entry that is replaced or dropped, or when the holder is destroyed,
 * but not one it borrowed. Reading or cloning leaves a holder with copies rather than the shared
 * instances, and failed reads fall back on the shared identity or leave a list empty.
 */
#include "FunctionTestSupport.h"

#include "Pellix/Math/CConstFunctionValuesMux.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CFunctionProxy.h"
#include "Pellix/Math/CFunctionsCombination.h"
#include "Pellix/Math/CFunctionsComposition.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

namespace Math = Pellix::Math;
using Pellix::Serialization::CMemDataObject;
using Pellix::Serialization::IWriteDataStream;
using PellixTest::CRecord;
using PellixTest::CTrackedFunction;

// Asks the factory for the class under its own ID and casts the result to that class.
template <class T> std::unique_ptr<T> CreateByClassID(const char* classID)
{
	return std::unique_ptr<T>(static_cast<T*>(Pellix::Runtime::CreateObject(classID, classID)));
}

// An operation whose entries return the given constants; NaN stands for a null entry.
template <class TOperation> std::unique_ptr<TOperation> OperationOf(std::vector<float> values)
{
	// The operation is built with ownership 1, so the constant functions handed to it here belong
	// to it.
	auto operation = std::make_unique<TOperation>(static_cast<int>(values.size()), 1);
	for (size_t i = 0; i < values.size(); ++i)
	{
		if (!std::isnan(values[i]))
			operation->SetFunction(static_cast<int>(i), new Math::CConstantFunction(values[i]));
	}
	return operation;
}

// Marks a null entry for OperationOf, which tests it with isnan because NaN compares unequal even
// to itself.
const float kNull = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(FunctionProxy, StartsAsIdentityAndForwardsToTheFunctionSetLater)
{
	// A null function at construction gives the shared identity, so 3 evaluates to 3.
	Math::CFunctionProxy proxy(nullptr, 1);
	EXPECT_EQ(proxy.GetFunction(), Math::GetIdentityFunction());
	EXPECT_EQ(proxy.Evaluate(3.0f), 3.0f);

	auto created = CreateByClassID<Math::CFunctionProxy>(Math::CFunctionProxy::s_ClassID);
	ASSERT_NE(created, nullptr);
	EXPECT_EQ(created->Evaluate(-7.0f), -7.0f);
	// This is borrowed with ownership 0, so the shared square survives being replaced below, and
	// later tests still use it.
	created->SetFunction(Math::GetSquareFunction(), 0);
	EXPECT_EQ(created->Evaluate(3.0f), 9.0f);

	// A null function is guarded: the proxy falls back on the shared identity.
	created->SetFunction(nullptr, 1);
	EXPECT_EQ(created->GetFunction(), Math::GetIdentityFunction());
	EXPECT_EQ(created->Evaluate(3.0f), 3.0f);
}

TEST(FunctionProxy, SetFunctionDeletesOnlyAnOwnedFunctionThatIsReallyReplaced)
{
	int deletions = 0;
	auto* owned = new CTrackedFunction(1.0f, &deletions);
	CTrackedFunction borrowed(2.0f, &deletions);
	{
		Math::CFunctionProxy proxy(owned, 1);
		// Setting the owned function it already holds keeps it alive. Only the switch to borrowed
		// deletes it, and destroying the proxy leaves borrowed alone.
		proxy.SetFunction(owned, 1);
		EXPECT_EQ(deletions, 0);
		EXPECT_EQ(proxy.Evaluate(0.0f), 1.0f);

		proxy.SetFunction(&borrowed, 0);
		EXPECT_EQ(deletions, 1);
		EXPECT_EQ(proxy.Evaluate(0.0f), 2.0f);
	}
	EXPECT_EQ(deletions, 1);
}

TEST(FunctionProxy, CloneOwnsACloneEvenOfASharedFunction)
{
	// Even a borrowed shared square is cloned, so the clone owns its copy with ownership 1.
	// Resetting the clone leaves the shared square giving 4² = 16.
	Math::CFunctionProxy proxy(Math::GetSquareFunction(), 0);
	std::unique_ptr<Math::IFunction> clone(proxy.Clone());
	auto* cloned = dynamic_cast<Math::CFunctionProxy*>(clone.get());
	ASSERT_NE(cloned, nullptr);
	EXPECT_NE(cloned->GetFunction(), Math::GetSquareFunction());
	EXPECT_EQ(cloned->GetOwnership(), 1);
	EXPECT_EQ(cloned->Evaluate(4.0f), 16.0f);
	clone.reset();
	EXPECT_EQ(Math::GetSquareFunction()->Evaluate(4.0f), 16.0f);
}

TEST(FunctionProxy, AnUnreadableOrNullValueLeavesTheSharedIdentity)
{
	CMemDataObject unknown;
	// Reading this stored value fails, and the owned square clone gives way to the shared
	// identity.
	unknown.WriteObject("value", PellixTest::TypedPointerNaming("{00000000-0000-0000-0000-000000000000}"));
	Math::CFunctionProxy proxy(Math::GetSquareFunction()->Clone(), 1);
	EXPECT_FALSE(proxy.DeSerialize(unknown));
	EXPECT_EQ(proxy.GetFunction(), Math::GetIdentityFunction());

	CMemDataObject null;
	// A stored null counts as a successful read but still leaves the identity, so 5 gives 5.
	Math::WriteTypedPointer(null, "value", nullptr);
	proxy.SetFunction(Math::GetSquareFunction()->Clone(), 1);
	EXPECT_TRUE(proxy.DeSerialize(null));
	EXPECT_EQ(proxy.GetFunction(), Math::GetIdentityFunction());
	EXPECT_EQ(proxy.Evaluate(5.0f), 5.0f);
}

TEST(FunctionsCombination, CombinesTheTwoMembersInOrder)
{
	// Both members are applied to x and joined by the difference: 3 - 3² = -6, and with the
	// members swapped 9 - 3 = 6.
	Math::CFunctionsCombination combination(Math::GetIdentityFunction()->Clone(),
	                                        Math::GetSquareFunction()->Clone(),
	                                        Math::GetDifferenceFunction()->Clone(), 1);
	EXPECT_EQ(combination.Evaluate(3.0f), -6.0f);
	Math::CFunctionsCombination exchanged(Math::GetSquareFunction(), Math::GetIdentityFunction(),
	                                      Math::GetDifferenceFunction(), 0);
	EXPECT_EQ(exchanged.Evaluate(3.0f), 6.0f);
}

TEST(FunctionsCombination, MadeByClassIdEvaluatesToXAndOwnsNothingUntilRead)
{
	// A factory-made combination borrows the shared identity for its members and the shared
	// average to join them, so x gives (x + x) / 2 = x.
	auto combination = CreateByClassID<Math::CFunctionsCombination>(Math::CFunctionsCombination::s_ClassID);
	ASSERT_NE(combination, nullptr);
	EXPECT_EQ(combination->Evaluate(2.5f), 2.5f);
	EXPECT_EQ(combination->GetOwns(), 0);
	EXPECT_EQ(combination->GetFunction1(), Math::GetIdentityFunction());
	EXPECT_EQ(combination->GetCombineFunction(), Math::GetAverageFunction());

	// Its clone owns three separate copies instead of the shared instances.
	std::unique_ptr<Math::IFunction> clone(combination->Clone());
	auto* cloned = dynamic_cast<Math::CFunctionsCombination*>(clone.get());
	ASSERT_NE(cloned, nullptr);
	EXPECT_EQ(cloned->GetOwns(), 1);
	EXPECT_NE(cloned->GetFunction1(), Math::GetIdentityFunction());
	EXPECT_NE(cloned->GetFunction2(), Math::GetIdentityFunction());
	EXPECT_NE(cloned->GetFunction1(), cloned->GetFunction2());
	EXPECT_NE(cloned->GetCombineFunction(), Math::GetAverageFunction());
	clone.reset();

	// Reading deletes nothing it borrowed (the shared instances survive) and then owns everything.
	CMemDataObject store;
	// With an empty record the read fails, yet the defaults it now owns still give 4 at 4.
	EXPECT_FALSE(combination->DeSerialize(store));
	EXPECT_EQ(combination->GetOwns(), 1);
	EXPECT_NE(combination->GetFunction1(), Math::GetIdentityFunction());
	EXPECT_EQ(combination->Evaluate(4.0f), 4.0f);
	EXPECT_EQ(Math::GetIdentityFunction()->Evaluate(1.0f), 1.0f);
	EXPECT_EQ(Math::GetAverageFunction()->Evaluate(1.0f, 3.0f), 2.0f);
}

TEST(FunctionsCombination, AnUnknownMemberFallsBackToIdentityAndTheOthersAreStillRead)
{
	CMemDataObject store;
	Math::WriteTypedPointer(store, "func1", Math::GetSquareFunction());
	// The unreadable func2 fails the read, but func1 and the combine function are still read. The
	// two tracked members it owned are deleted during the read.
	store.WriteObject("func2", PellixTest::TypedPointerNaming("{11111111-2222-3333-4444-555555555555}"));
	Math::WriteTypedPointer(store, "combineFunction", Math::GetSumFunction());

	int deletions = 0;
	Math::CFunctionsCombination combination(new CTrackedFunction(1.0f, &deletions),
	                                        new CTrackedFunction(2.0f, &deletions),
	                                        Math::GetProductFunction()->Clone(), 1);
	EXPECT_FALSE(combination.DeSerialize(store));
	EXPECT_EQ(deletions, 2);
	// x² + x: func2 is the identity.
	EXPECT_EQ(combination.Evaluate(3.0f), 12.0f);
}

TEST(FunctionsComposition, AppliesEntriesInIndexOrderAndSkipsNullEntries)
{
	// Entries run from index 0 up, each taking the previous result: -(3²) = -9, then (-3)² = 9.
	Math::CFunctionsComposition composition(2, 0);
	composition.SetFunction(0, Math::GetSquareFunction());
	composition.SetFunction(1, Math::GetNegateFunction());
	EXPECT_EQ(composition.Evaluate(3.0f), -9.0f);
	composition.SetFunction(0, Math::GetNegateFunction());
	composition.SetFunction(1, Math::GetSquareFunction());
	EXPECT_EQ(composition.Evaluate(3.0f), 9.0f);

	// With no entries, or with only a null one, the input passes through unchanged.
	EXPECT_EQ(Math::CFunctionsComposition(0, 0).Evaluate(3.0f), 3.0f);
	EXPECT_EQ(Math::CFunctionsComposition(1, 1).Evaluate(3.0f), 3.0f);
}

TEST(FunctionsOperation, FoldsFromTheFirstEntryLeftToRight)
{
	struct SCase
	{
		const char* name;
		std::unique_ptr<Math::IFunction> operation;
		float expected;
	};
	// In these cases the fold starts from entry 0, or from 0 when that entry is null, and skips a
	// later null. So null - 3 - 2 = 0 - 3 - 2 = -5, 10 - null - 2 = 8, and null * 3 = 0. With no
	// entries the result is 0.
	SCase cases[] = {
	    {"10 - 3 - 2", OperationOf<Math::CFunctionsDifference>({10, 3, 2}), 5.0f},
	    {"null - 3 - 2", OperationOf<Math::CFunctionsDifference>({kNull, 3, 2}), -5.0f},
	    {"10 - null - 2", OperationOf<Math::CFunctionsDifference>({10, kNull, 2}), 8.0f},
	    {"no entries", OperationOf<Math::CFunctionsDifference>({}), 0.0f},
	    {"1 / 0", OperationOf<Math::CFunctionsDivision>({1, 0}), std::numeric_limits<float>::infinity()},
	    {"8 / 2 / 2", OperationOf<Math::CFunctionsDivision>({8, 2, 2}), 2.0f},
	    {"2 * 3 * 4", OperationOf<Math::CFunctionsProduct>({2, 3, 4}), 24.0f},
	    {"null * 3", OperationOf<Math::CFunctionsProduct>({kNull, 3}), 0.0f},
	    {"1 + 2 + 3", OperationOf<Math::CFunctionsSum>({1, 2, 3}), 6.0f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.operation->Evaluate(0.0f), c.expected);
	}
}

TEST(FunctionsAggregate, SetCountAndSetFunctionDeleteOnlyOwnedEntriesThatLeave)
{
	int deletions = 0;
	{
		Math::CFunctionsSum owning(3, 1);
		for (int i = 0; i < 3; ++i)
			owning.SetFunction(i, new CTrackedFunction(1.0f, &deletions));
		// Shrinking to 1 deletes the two owned entries that leave. Growing back adds null slots,
		// so the sum is just entry 0's 1.
		owning.SetCount(1);
		EXPECT_EQ(deletions, 2);
		owning.SetCount(3);
		EXPECT_EQ(owning.GetFunction(1), nullptr);
		EXPECT_EQ(owning.GetFunction(2), nullptr);
		EXPECT_EQ(owning.Evaluate(0.0f), 1.0f);

		// Setting the entry it already holds keeps it.
		const Math::IFunction* first = owning.GetFunction(0);
		owning.SetFunction(0, first);
		EXPECT_EQ(deletions, 2);
		// The new entry replaces the held one, which is deleted; leaving the scope then deletes
		// this last one, making 4.
		owning.SetFunction(0, new CTrackedFunction(5.0f, &deletions));
		EXPECT_EQ(deletions, 3);
	}
	EXPECT_EQ(deletions, 4);

	deletions = 0;
	CTrackedFunction first(1.0f, &deletions), second(2.0f, &deletions);
	{
		// A borrowing sum deletes nothing on SetCount, on SetFunction or when destroyed.
		Math::CFunctionsSum borrowing(2, 0);
		borrowing.SetFunction(0, &first);
		borrowing.SetFunction(1, &second);
		borrowing.SetCount(1);
		borrowing.SetFunction(0, &second);
	}
	EXPECT_EQ(deletions, 0);
}

TEST(FunctionsAggregate, SetFunctionOutsideTheSlotsChangesNothingAndLeaksNothing)
{
	int deletions = 0;
	Math::CFunctionsSum owning(2, 1);
	owning.SetFunction(0, new CTrackedFunction(1.0f, &deletions));
	owning.SetFunction(1, new CTrackedFunction(2.0f, &deletions));
	// Indices 2 and -1 lie outside the two slots. Each owned function given there is deleted at
	// once, so deletions reaches 2 while the count and the sum 1 + 2 = 3 stay as they were.
	owning.SetFunction(2, new CTrackedFunction(40.0f, &deletions));
	owning.SetFunction(-1, new CTrackedFunction(80.0f, &deletions));
	EXPECT_EQ(deletions, 2);
	EXPECT_EQ(owning.GetCount(), 2);
	EXPECT_EQ(owning.Evaluate(0.0f), 3.0f);

	CTrackedFunction kept(5.0f, &deletions);
	Math::CFunctionsSum borrowing(1, 0);
	// A borrowed function given outside the slots is neither stored nor deleted.
	borrowing.SetFunction(1, &kept);
	EXPECT_EQ(deletions, 2);
	EXPECT_EQ(borrowing.GetFunction(0), nullptr);
}

TEST(FunctionsAggregate, AnOperationWithANullSlotReadsBackTheSame)
{
	Math::CFunctionsDifference source(3, 0);
	source.SetFunction(0, Math::GetSquareFunction());
	source.SetFunction(2, Math::GetNegateFunction());
	CMemDataObject store;
	// Written as a typed pointer, the object reads back as a difference. The null slot 1 comes
	// back null, giving 3² - (-3) = 12.
	ASSERT_TRUE(Math::WriteTypedPointer(store, "f", &source));

	Math::IFunction* readObject = nullptr;
	ASSERT_TRUE(Math::ReadTypedPointer(store, "f", readObject));
	std::unique_ptr<Math::IFunction> read(readObject);
	auto* difference = dynamic_cast<Math::CFunctionsDifference*>(read.get());
	ASSERT_NE(difference, nullptr);
	ASSERT_EQ(difference->GetCount(), 3);
	EXPECT_EQ(difference->GetFunction(1), nullptr);
	EXPECT_EQ(difference->Evaluate(3.0f), 9.0f + 3.0f);

	// A negative stored count fails before anything is sized to it.
	CMemDataObject negative;
	// Reading this record also drops what the aggregate held before: its count of 3 becomes 0.
	negative.WriteObject("functions",
	                     CRecord([](IWriteDataStream& list) { return list.WriteInt("itemCount", -4); }));
	EXPECT_FALSE(difference->DeSerialize(negative));
	EXPECT_EQ(difference->GetCount(), 0);
}

TEST(FunctionsAggregate, ReadsItsListAndOwnsWhatItRead)
{
	// The factory-made composition reads the written list into copies it owns and keeps slot 1
	// null, so the result is -(3²) = -9.
	Math::CFunctionsComposition source(3, 0);
	source.SetFunction(0, Math::GetSquareFunction());
	source.SetFunction(2, Math::GetNegateFunction());
	CMemDataObject store;
	ASSERT_TRUE(source.Serialize(store));

	auto read = CreateByClassID<Math::CFunctionsComposition>(Math::CFunctionsComposition::s_ClassID);
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(read->GetOwns(), 0);
	ASSERT_TRUE(read->DeSerialize(store));
	EXPECT_EQ(read->GetOwns(), 1);
	ASSERT_EQ(read->GetCount(), 3);
	EXPECT_EQ(read->GetFunction(1), nullptr);
	EXPECT_NE(read->GetFunction(0), Math::GetSquareFunction());
	EXPECT_EQ(read->Evaluate(3.0f), -9.0f);
}

TEST(FunctionsAggregate, AListThatFailsHalfwayLeavesTheAggregateEmptyAndLeaksNothing)
{
	CMemDataObject store;
	// Item 1 cannot be read, so the list fails partway. The owned tracked entry is deleted and the
	// aggregate ends with no entries, so the empty product gives 0.
	store.WriteObject("functions",
	                  CRecord(
	                      [](IWriteDataStream& list)
	                      {
		                      bool ok = list.WriteInt("itemCount", 3);
		                      ok = Math::WriteTypedPointer(list, "item0", Math::GetSquareFunction()) && ok;
		                      ok = list.WriteObject("item1", PellixTest::TypedPointerNaming(
		                                                         "{DEADBEEF-0000-0000-0000-000000000000}")) &&
		                           ok;
		                      ok = Math::WriteTypedPointer(list, "item2", Math::GetNegateFunction()) && ok;
		                      return ok;
	                      }));

	int deletions = 0;
	Math::CFunctionsProduct product(1, 1);
	product.SetFunction(0, new CTrackedFunction(4.0f, &deletions));
	EXPECT_FALSE(product.DeSerialize(store));
	EXPECT_EQ(deletions, 1);
	EXPECT_EQ(product.GetCount(), 0);
	EXPECT_EQ(product.Evaluate(2.0f), 0.0f);

	// A damaged count that promises far more items than are stored allocates nothing for them.
	CMemDataObject huge;
	huge.WriteObject("functions",
	                 CRecord(
	                     [](IWriteDataStream& list)
	                     {
		                     // The record promises 2000000000 items but stores only one. The read
		                     // fails, and the empty composition passes 2 through unchanged.
		                     bool ok = list.WriteInt("itemCount", 2000000000);
		                     return Math::WriteTypedPointer(list, "item0", Math::GetSquareFunction()) && ok;
	                     }));
	Math::CFunctionsComposition composition(0, 0);
	EXPECT_FALSE(composition.DeSerialize(huge));
	EXPECT_EQ(composition.GetCount(), 0);
	EXPECT_EQ(composition.Evaluate(2.0f), 2.0f);
}

TEST(FunctionsAggregate, ClonesAreIndependentAndOwnTheirEntries)
{
	// The clone owns copies of the borrowed entries, keeps slot 1 null and has the product's class
	// ID. The null is skipped, so the result is 3² × -3 = -27.
	Math::CFunctionsProduct product(3, 0);
	product.SetFunction(0, Math::GetSquareFunction());
	product.SetFunction(2, Math::GetNegateFunction());
	std::unique_ptr<Math::IFunction> clone(product.Clone());
	auto* cloned = dynamic_cast<Math::CFunctionsProduct*>(clone.get());
	ASSERT_NE(cloned, nullptr);
	EXPECT_EQ(cloned->GetOwns(), 1);
	EXPECT_EQ(cloned->GetCount(), 3);
	EXPECT_EQ(cloned->GetFunction(1), nullptr);
	EXPECT_NE(cloned->GetFunction(0), Math::GetSquareFunction());
	EXPECT_EQ(cloned->Evaluate(3.0f), -27.0f);
	EXPECT_STREQ(cloned->GetClassID(), "{3D5E106B-C306-476c-8817-24E755168A5C}");
}

namespace
{

// Exposes a vector of constant functions as the mux's source type. GetValue returns a reference
// into the vector, so the mux hands out those same objects.
class CFunctionList : public Pellix::Containers::IConstValueVector<const Math::IFunction&>
{
public:
	explicit CFunctionList(std::vector<float> values)
	{
		for (float value : values)
			m_Functions.emplace_back(value);
	}
	int GetCount() const override { return static_cast<int>(m_Functions.size()); }
	const Math::IFunction& GetValue(int index) const override { return m_Functions[index]; }

	// This is public so the test can change the list while the mux reads it.
	std::vector<Math::CConstantFunction> m_Functions;
};

} // namespace

TEST(ConstFunctionValuesMux, ListsTheFirstSourceThenTheSecondAndFollowsTheirChanges)
{
	// The mux reads its sources' counts on each call. Here it has 3 + 2 = 5 entries, the first
	// source's and then the second's. After a pop it has 2 + 2 = 4, and index 2 moves into the
	// second source.
	CFunctionList first({0, 1, 2}), second({10, 11});
	Math::CConstFunctionValuesMux mux(&first, &second);
	ASSERT_EQ(mux.GetCount(), 5);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(&mux.GetValue(i), &first.m_Functions[i]);
	EXPECT_EQ(&mux.GetValue(3), &second.m_Functions[0]);
	EXPECT_EQ(mux.GetValue(4).Evaluate(0.0f), 11.0f);

	first.m_Functions.pop_back();
	EXPECT_EQ(mux.GetCount(), 4);
	EXPECT_EQ(&mux.GetValue(2), &second.m_Functions[0]);

	// Swapping the sources swaps the order: index 0 is now 10, and index 2 is the first list's 0.
	mux.SetSources(&second, &first);
	EXPECT_EQ(mux.GetValue(0).Evaluate(0.0f), 10.0f);
	EXPECT_EQ(mux.GetValue(2).Evaluate(0.0f), 0.0f);
}
