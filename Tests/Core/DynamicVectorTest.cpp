/*
 * Checks TDynamicVector's capacity policies and element handling: the exponential policy, the step
 * policy, shrinking only when allowed, which elements survive a reallocation, copying, and
 * negative sizes. The copying vector keeps its elements when its array is reallocated, whereas
 * TNCDynamicVector drops them. Each test reads size and capacity after its SetSize calls.
 */
#include "Pellix/Core/TDynamicVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Pellix::Core;

namespace
{
// A char vector with the exponential policy and a byte-wise copier. The string vectors use the
// template defaults.
typedef TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>> TExpVector;
typedef TNCDynamicVector<char, CExpGrowthStrategy> TExpNCVector;
typedef TDynamicVector<std::string> TStringVector;
typedef TNCDynamicVector<std::string> TStringNCVector;
} // namespace

// Each new capacity is the old one times 1.5, rounded up to a multiple of four, starting at 4. For
// example, 4 gives 6, rounded to 8, and 12 gives 18, rounded to 20.
TEST(DynamicVector, ExponentialPolicyGrowsByHalfInMultiplesOfFour)
{
	TExpVector vector;
	std::vector<int32_t> capacities;
	for (int32_t size = 1; size <= 72; ++size)
	{
		vector.SetSize(size, false);
		if (capacities.empty() || capacities.back() != vector.GetCapacity())
			capacities.push_back(vector.GetCapacity());
	}
	EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 20, 32, 48, 72}));
}

TEST(DynamicVector, ExponentialPolicyShrinksBelowTwoThirdsOnlyWhenAllowed)
{
	struct Case
	{
		int32_t capacity;
		int32_t size;
		bool allowShrink;
		int32_t expectedCapacity;
	};
	// Shrinking happens when the size falls below two thirds of the capacity, and the new capacity
	// is the size rounded up to a multiple of four. For capacity 12, size 7 is below 8 and gives
	// 8, while size 9 keeps 12.
	const Case cases[] = {
	    {32, 21, true, 32}, // 21 >= 64 / 3
	    {32, 20, true, 20}, {32, 20, false, 32}, {32, 0, true, 0},
	    {4, 0, true, 0},    {4, 1, true, 4}, // 1 rounds up to 4 again
	    {1, 0, true, 1},                     // 0 >= 2 / 3
	    {12, 9, true, 12},  {12, 7, true, 8},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message()
		             << "capacity " << c.capacity << ", size " << c.size << ", shrink " << c.allowShrink);
		TExpVector vector;
		// Attach gives an exact capacity, as strings get from Attach and Replace.
		vector.AttachData(new char[c.capacity], c.capacity);
		vector.SetSize(c.size, c.allowShrink);
		EXPECT_EQ(vector.GetSize(), c.size);
		EXPECT_EQ(vector.GetCapacity(), c.expectedCapacity);
		EXPECT_EQ(vector.GetData() == nullptr, c.expectedCapacity == 0);
	}
}

// Growth here gives the size exactly. With shrink allowed, the array is reallocated only when the
// size falls below the capacity minus one: from 5, size 4 keeps 5 while size 3 gives 3.
TEST(DynamicVector, StepPolicyGrowsByTheStepAndShrinksOnlyBeyondIt)
{
	struct Case
	{
		int32_t size;
		bool allowShrink;
		int32_t expectedCapacity;
	};
	const Case cases[] = {{6, true, 6}, {9, true, 9}, {5, true, 5},
	                      {4, true, 5}, {3, true, 3}, {3, false, 5}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "size " << c.size << ", shrink " << c.allowShrink);
		TDynamicVector<int> vector(5);
		EXPECT_EQ(vector.GetCapacity(), 5);
		vector.SetSize(c.size, c.allowShrink);
		EXPECT_EQ(vector.GetSize(), c.size);
		EXPECT_EQ(vector.GetCapacity(), c.expectedCapacity);
	}
}

TEST(DynamicVector, ShrinkingReallocationKeepsTheFirstElementsThatFit)
{
	TExpVector vector;
	vector.SetSize(32);
	for (int32_t i = 0; i < 32; ++i)
		vector[i] = static_cast<char>('A' + i);
	// Only the first 20 elements fit the shrunk array, and they must keep their values.
	vector.SetSize(20, true);
	ASSERT_EQ(vector.GetCapacity(), 20);
	EXPECT_EQ(std::string(vector.GetData(), 20), "ABCDEFGHIJKLMNOPQRST");
}

TEST(DynamicVector, GrowingReallocationCopiesOnlyTheOldSize)
{
	// The old array holds exactly the old size: copying the new size would read past it (ASan).
	TStringVector vector(2);
	vector[0] = "a";
	vector[1] = "b";
	vector.SetSize(7);
	ASSERT_EQ(vector.GetCapacity(), 7);
	EXPECT_EQ(vector[0], "a");
	EXPECT_EQ(vector[1], "b");
	EXPECT_EQ(vector[6], "");
}

TEST(DynamicVector, OnlyTheCopyingVectorKeepsItsContentsWhenReallocating)
{
	TStringNCVector plain(2);
	plain[0] = "a";
	plain[1] = "b";
	// The non-copying vector reallocates without keeping old elements, so both come back empty.
	plain.SetSize(3);
	EXPECT_EQ(plain[0], "");
	EXPECT_EQ(plain[1], "");

	TStringVector copying(2);
	copying[0] = "a";
	copying[1] = "b";
	// The non-copying resize is still reachable on a copying vector, for callers about to overwrite all.
	copying.TNCDynamicVector::SetSize(4);
	EXPECT_EQ(copying[0], "");

	copying[0] = "a";
	// The copying resize keeps "a" at index 0.
	copying.SetSize(6);
	EXPECT_EQ(copying[0], "a");
}

TEST(DynamicVector, ElementsBeyondTheSizeSurviveUntilTheArrayIsReleased)
{
	TStringVector vector(3);
	vector[0] = "a";
	vector[1] = "b";
	vector[2] = "c";
	// Shrinking without permission only lowers the size. Elements 1 and 2 stay in the array and
	// reappear when the size grows back.
	vector.SetSize(1, false);
	vector.SetSize(2, true); // 2 is not below 3 - 1: no reallocation
	EXPECT_EQ(vector.GetCapacity(), 3);
	vector.SetSize(3);
	EXPECT_EQ(vector[1], "b");
	EXPECT_EQ(vector[2], "c");

	vector.SetSize(1, true); // 1 < 3 - 1: reallocates and keeps only the first element
	EXPECT_EQ(vector.GetCapacity(), 1);
	vector.SetSize(2);
	EXPECT_EQ(vector[0], "a");
	EXPECT_EQ(vector[1], "");
}

TEST(DynamicVector, CopiesAreExactlySizedAndIndependent)
{
	TStringVector source(4);
	source[0] = "x";
	source[1] = "y";
	source.SetSize(2, false);

	// A copy allocates exactly the source's size, 2, not its capacity 4, and it owns its own
	// elements.
	TStringVector copy(source);
	EXPECT_EQ(copy.GetSize(), 2);
	EXPECT_EQ(copy.GetCapacity(), 2);
	EXPECT_EQ(copy[1], "y");
	copy[0] = "changed";
	EXPECT_EQ(source[0], "x");

	TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier<float>> floats(3);
	floats[0] = 1.5f;
	floats[1] = 2.5f;
	floats[2] = -3.0f;
	TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier<float>> assigned;
	assigned = floats;
	EXPECT_EQ(assigned.GetSize(), 3);
	EXPECT_EQ(assigned[2], -3.0f);

	TStringVector empty;
	TStringVector emptyCopy(empty);
	// Copying an empty vector allocates nothing.
	EXPECT_EQ(emptyCopy.GetData(), nullptr);
	EXPECT_EQ(emptyCopy.GetCapacity(), 0);
}

TEST(DynamicVector, NegativeSizeIsTreatedAsEmpty)
{
	TDynamicVector<int> vector(3);
	// A negative size is taken as 0, and with shrinking allowed the array is released.
	vector.SetSize(-5, true);
	EXPECT_EQ(vector.GetSize(), 0);
	EXPECT_EQ(vector.GetCapacity(), 0);
}
