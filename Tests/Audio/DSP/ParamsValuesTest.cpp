/*
 * Exercises the parameter value containers: bounds handling and deep copies of CParamsValues, then
 * CDynamicParamsVariations through trimming, conversion to double rate, range copies and resizing.
 * As Trajectory below models it, a variations set list holds each value, its per-sample increment
 * and the change of that increment. The const mux and demux views join or slice value vectors
 * without writing back. The last test repeats resizing calls at sizes already reached and counts
 * the allocations they make.
 */
#include "AllocationCounter.h"

#include "Pellix/Audio/DSP/CConstParamsValuesMux.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace Pellix::Audio::DSP;

namespace
{

// Makes one set per list, each sized to its own list's length, so the sets may differ in size, as
// the trim cases need.
CDynamicParamsVariations MakeVariations(std::initializer_list<std::vector<float>> sets)
{
	CDynamicParamsVariations variations(static_cast<int>(sets.size()), 0);
	int i = 0;
	for (const std::vector<float>& set : sets)
	{
		CDynamicParamsValues& values = variations.GetVariation(i++);
		values.SetSize(static_cast<int>(set.size()), true);
		for (size_t j = 0; j < set.size(); ++j)
			values.SetValue(static_cast<int>(j), set[j]);
	}
	return variations;
}

} // namespace

TEST(ParamsValues, OutOfRangeAccessReadsZeroAndWritesNothing)
{
	// Indexes 0 and 2 are in range but read 0 because fresh values start at 0; -1 and 3 fall
	// outside the range.
	CParamsValues three(3);
	for (int i : {-1, 0, 2, 3})
		EXPECT_EQ(three.GetValue(i), 0.0f) << i;
	three.SetValue(3, 5.0f);
	three.SetValue(-1, 5.0f);
	three.SetValue(1, 5.0f);
	EXPECT_EQ(three.GetValue(1), 5.0f);
	EXPECT_EQ(three.GetValue(2), 0.0f);

	CParamsValues none(0);
	none.SetValue(0, 1.0f);
	EXPECT_EQ(none.GetCount(), 0);
	EXPECT_EQ(none.GetValue(0), 0.0f);

	const float source[2] = {1.5f, -2.0f};
	CParamsValues copied(2, source);
	CParamsValues viaInterface(static_cast<const Pellix::Containers::IConstValueVector<float>&>(copied));
	// Both hops copy the values, so the later write to copied does not show in copy.
	CParamsValues copy(viaInterface);
	copied.SetValue(0, 9.0f);
	EXPECT_EQ(copy.GetValue(0), 1.5f);
	EXPECT_EQ(copy.GetValue(1), -2.0f);
	copy = none;
	EXPECT_EQ(copy.GetCount(), 0);
}

TEST(ParamsVariations, TrimDropsTrailingZeroSetsButNeverSetZero)
{
	struct Case
	{
		const char* name;
		CDynamicParamsVariations variations;
		int expected;
	};
	// Only trailing sets whose values are all 0 are dropped: a zero set before a non-zero one
	// stays, set 0 stays even when zero, and an empty set counts as all zero.
	Case cases[] = {{"values, zeros", MakeVariations({{1, 2}, {0, 0}}), 1},
	                {"values, zeros, non-zero", MakeVariations({{1, 2}, {0, 0}, {0, 3}}), 3},
	                {"zeros only", MakeVariations({{0, 0}}), 1},
	                {"values, empty, zeros", MakeVariations({{1}, {}, {0}}), 1},
	                {"no sets", MakeVariations({}), 0}};
	for (Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		c.variations.TrimZeroVariations();
		EXPECT_EQ(c.variations.GetCount(), c.expected);
	}

	// Shrinking keeps the dropped sets in storage: growing back restores them.
	CDynamicParamsVariations kept = MakeVariations({{1}, {0}});
	kept.TrimZeroVariations();
	kept.GetVariation(0).SetValue(0, 4.0f);
	// Growing from 1 back to 2 sets brings back the old set 1 with its single value, not a fresh
	// set.
	kept.SetSize(2, false);
	EXPECT_EQ(kept.GetVariation(0).GetValue(0), 4.0f);
	EXPECT_EQ(kept.GetVariation(1).GetCount(), 1);
}

TEST(ParamsVariations, DoubleRateHalvesIncrementsAndQuartersTheirChange)
{
	CDynamicParamsVariations two = MakeVariations({{3}, {0.5f}});
	two.ConvertToDoubleRate();
	// With only a value and an increment, the increment halves, so 0.5 becomes 0.25.
	EXPECT_EQ(two.GetVariation(1).GetValue(0), 0.25f);

	CDynamicParamsVariations three = MakeVariations({{0}, {1}, {4}});
	three.ConvertToDoubleRate();
	// The change 4 is quartered to 1 and the increment 1 becomes 1/2 + 4/8 = 1, so two doubled
	// steps add 2·1 + 3·1 = 5, the same as one original step of 1 + 4.
	EXPECT_EQ(three.GetVariation(2).GetValue(0), 1.0f);
	EXPECT_EQ(three.GetVariation(1).GetValue(0), 1.0f);

	CDynamicParamsVariations one = MakeVariations({{0.5f}});
	one.ConvertToDoubleRate();
	// A lone value set has no rate to convert, so it stays 0.5.
	EXPECT_EQ(one.GetVariation(0).GetValue(0), 0.5f);
}

// The value after each sample: first the increment grows by the change, then the value by the increment.
static std::vector<double> Trajectory(double value, double increment, double change, int samples)
{
	std::vector<double> values;
	for (int i = 0; i < samples; ++i)
	{
		// Each value is stored before the step, so entry 0 is the start itself.
		values.push_back(value);
		increment += change;
		value += increment;
	}
	return values;
}

TEST(ParamsVariations, DoubledTrajectoryMatchesTheOriginalAtEvenSamples)
{
	// Powers of two keep every step exact, so the comparison can be exact too.
	const float starts[] = {0.0f, -3.0f, 0.75f};
	const float increments[] = {0.0f, 0.5f, -0.25f, 2.0f};
	const float changes[] = {0.0f, 1.0f, -0.125f, 0.0625f};
	for (float start : starts)
		for (float increment : increments)
			for (float change : changes)
			{
				SCOPED_TRACE(testing::Message() << start << " " << increment << " " << change);
				CDynamicParamsVariations variations = MakeVariations({{start}, {increment}, {change}});
				variations.ConvertToDoubleRate();
				const std::vector<double> original = Trajectory(start, increment, change, 16);
				const std::vector<double> doubled =
				    Trajectory(variations.GetVariation(0).GetValue(0), variations.GetVariation(1).GetValue(0),
				               variations.GetVariation(2).GetValue(0), 32);
				// Doubled sample 2i and original sample i fall at the same time, so each such pair
				// must match.
				for (int i = 0; i < 16; ++i)
					ASSERT_EQ(doubled[2 * i], original[i]) << "sample " << i;
			}
}

TEST(ParamsVariations, CopyRangeTakesTheSourceSetsSlice)
{
	CDynamicParamsVariations source(2, 70);
	for (int set = 0; set < 2; ++set)
		for (int j = 0; j < 70; ++j)
			source.GetVariation(set).SetValue(j, static_cast<float>(set * 100 + j));

	CDynamicParamsVariations target(3, 5);
	// Start 35 with count 35: each source set gives its values 35 to 69 (135 to 169 for set 1),
	// and the target ends up with the source's 2 sets instead of its own 3.
	target.CopyRange(&source, 35, 35, false);
	ASSERT_EQ(target.GetCount(), 2);
	for (int set = 0; set < 2; ++set)
	{
		ASSERT_EQ(target.GetVariation(set).GetCount(), 35);
		EXPECT_EQ(target.GetVariation(set).GetValue(0), static_cast<float>(set * 100 + 35));
		EXPECT_EQ(target.GetVariation(set).GetValue(34), static_cast<float>(set * 100 + 69));
	}

	// A null source leaves the target as it was.
	target.CopyRange(nullptr, 0, 3, true);
	EXPECT_EQ(target.GetCount(), 2);
	EXPECT_EQ(target.GetVariation(1).GetCount(), 35);

	target.SetValuesCount(40, false);
	EXPECT_EQ(target.GetVariation(0).GetCount(), 40);
	EXPECT_EQ(target.GetVariation(0).GetValue(34), 69.0f) << "kept values stay";
}

TEST(ParamsValuesMux, JoinsTwoVectorsAndSlicesOneWithoutWritingThrough)
{
	CParamsValues first(3);
	const float second4[4] = {10, 11, 12, 13};
	CParamsValues second(4, second4);
	CConstParamsValuesMux mux(&first, &second);
	EXPECT_EQ(mux.GetCount(), 7);
	// The mux counts first's 3 values, then second's, so index 3 is second's index 0.
	EXPECT_EQ(mux.GetValue(3), 10.0f);
	EXPECT_EQ(mux.GetValue(6), 13.0f);
	mux.SetSources(&second, &first);
	// Once the sources are swapped, index 3 is the last of the 4 values now in front.
	EXPECT_EQ(mux.GetValue(3), 13.0f);

	CParamsValues wide(70);
	for (int i = 0; i < 70; ++i)
		wide.SetValue(i, static_cast<float>(i));
	// Both 35 and 69 are included, which gives 35 values.
	CConstParamsValuesDeMux slice(&wide, 35, 69);
	EXPECT_EQ(slice.GetCount(), 35);
	EXPECT_EQ(slice.GetValue(0), 35.0f);
	EXPECT_EQ(slice.GetValue(34), 69.0f);
	slice.SetValue(0, -1.0f);
	EXPECT_EQ(wide.GetValue(35), 35.0f);
}

TEST(ParamsVariations, RefillingAtTheSameSizesAllocatesNothing)
{
	CDynamicParamsVariations source(3, 70);
	CDynamicParamsVariations target;
	// The warm-up copy gives the target 3 sets of 35 values; the counted calls stay within those
	// sizes, and SetSize(3) after the trim regrows onto the sets it kept.
	target.CopyRange(&source, 35, 35, false);
	const long allocations = PellixTest::CountAllocations([&] {
		target.CopyRange(&source, 0, 35, false);
		target.ConvertToDoubleRate();
		target.TrimZeroVariations();
		target.SetSize(3, false);
		target.SetValuesCount(35, false);
	});
	EXPECT_EQ(allocations, 0);
}
