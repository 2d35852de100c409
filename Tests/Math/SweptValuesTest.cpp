/*
 * Tests CSweptValues, a ring of timed float samples, and CSweptCurvesFunction, a ring of timed
 * curves. Both are evaluated at a time offset back from the newest entry, with linear
 * interpolation between neighbouring entries. BruteForce computes the reference answer from a
 * plain vector of the same entries; the rings are checked against it and against fixed
 * expectations, including after Clone and after a round trip through CMemDataObject. Other tests
 * pin capacity rounding, rejected appends, newest-first entry access, which curve copies get
 * deleted, and how damaged or unusual documents are read back.
 */
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CSweptCurvesFunction.h"
#include "Pellix/Math/CSweptValues.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include "FunctionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using Pellix::Math::CConstantFunction;
using Pellix::Math::CSweptCurvesFunction;
using Pellix::Math::CSweptValues;
using Pellix::Serialization::CMemDataObject;

namespace
{
// One sample; entries are kept in the order the rings hold them, with strictly increasing times.
struct SEntry
{
	float time;
	float value;
};

// The same lookup as a plain scan over the entries, oldest first.
float BruteForce(const std::vector<SEntry>& entries, float defaultValue, float x)
{
	if (entries.empty())
		return defaultValue;
	// A zero or positive offset, -0 included, gives the newest value. NaN fails this comparison
	// and ends at the default further down.
	if (x >= 0.0f)
		return entries.back().value;
	const float t = entries.back().time + x;
	// before ends as the last index whose time is strictly below t. An entry exactly at t does not
	// count, so a t equal to the oldest time gives the default.
	int before = -1;
	for (size_t j = 0; j < entries.size(); ++j)
	{
		if (t > entries[j].time)
			before = static_cast<int>(j);
	}
	// If no entry lies before t, or t is not before the newest entry, there is no pair to
	// interpolate between.
	if (before < 0 || before + 1 >= static_cast<int>(entries.size()))
		return defaultValue;
	const SEntry& a = entries[before];
	const SEntry& b = entries[before + 1];
	// Example with times 0 to 3 and values 0, 10, 20, 30: x = -0.5 gives t = 2.5, before = 2,
	// ratio 0.5, and a result of 25.
	const float ratio = (t - a.time) / (b.time - a.time);
	return ratio * (b.value - a.value) + a.value;
}

// NaN needs its own check because EXPECT_EQ never matches it; signed zeros are not told apart
// here.
void ExpectSameValue(float actual, float expected)
{
	if (std::isnan(expected))
		EXPECT_TRUE(std::isnan(actual));
	else
		EXPECT_EQ(actual, expected);
}

// Covers positives, both zeros, points between entries, points just inside and exactly at the
// oldest entry of a history spanning 3 seconds, a point far before it, and NaN.
const float kOffsets[] = {0.0f, 5.0f, -0.0f, -0.5f, -1.0f, -2.5f, -2.999f, -3.0f, -4.0f, -1e30f, NAN};

// Adds four entries at times 0 to 3 with values 0, 10, 20 and 30; the curve ring holds constants
// of the same values.
void FillSteps(CSweptValues& values, CSweptCurvesFunction& curves)
{
	for (int k = 0; k < 4; ++k)
	{
		ASSERT_TRUE(values.AddValue(static_cast<float>(k), 10.0f * k));
		ASSERT_TRUE(curves.AddCurve(static_cast<float>(k), CConstantFunction(10.0f * k)));
	}
}
} // namespace

// Powers of two from 2 upward stay as asked and other sizes go up to the next power of two. 0
// gives 1, 1 gives 2, and the largest request is held at 1 << 20.
TEST(SweptValues, CapacitiesRoundUpToPowersOfTwo)
{
	const unsigned int asked[] = {0, 1, 2, 3, 5, 7, 100, 128, 200, 256, 0xFFFFFFFFu};
	const int given[] = {1, 2, 2, 4, 8, 8, 128, 128, 256, 256, 1 << 20};
	for (size_t i = 0; i < sizeof(asked) / sizeof(asked[0]); ++i)
	{
		SCOPED_TRACE(asked[i]);
		CSweptValues values;
		values.SetCapacity(asked[i]);
		EXPECT_EQ(values.GetCapacity(), given[i]);
		CSweptCurvesFunction curves;
		curves.SetCapacity(asked[i]);
		EXPECT_EQ(curves.GetCapacity(), given[i]);
	}
}

TEST(SweptValues, OffsetsInterpolateBetweenTheEntriesAroundTheirTime)
{
	CSweptValues values;
	values.SetCapacity(4);
	values.SetDefaultValue(-7.0f);
	CSweptCurvesFunction curves;
	curves.SetCapacity(4);
	curves.SetDefaultFunction(CConstantFunction(-7.0f));
	FillSteps(values, curves);
	// The expected values follow BruteForce: -2.5 lands halfway between 0 and 10, and -3.0 hits
	// the oldest time exactly, which yields the default -7.
	const struct
	{
		float x;
		float expected;
	} cases[] = {{0.0f, 30.0f}, {5.0f, 30.0f},  {-0.0f, 30.0f}, {-0.5f, 25.0f},
	             {-2.5f, 5.0f}, {-3.0f, -7.0f}, {-4.0f, -7.0f}, {NAN, -7.0f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.x);
		EXPECT_EQ(values.Evaluate(c.x), c.expected);
		// Curves that are constants behave like the values they hold, whatever the argument.
		for (float y : {-1.0f, 0.0f, 123.0f})
			EXPECT_EQ(curves.Evaluate(c.x, y), c.expected);
	}
}

// Without SetCapacity there is no ring, so appends fail and only the default is seen.
TEST(SweptValues, EmptyAndSingleEntryHistoriesGiveTheDefaultInThePast)
{
	CSweptValues values;
	values.SetDefaultValue(2.0f);
	EXPECT_FALSE(values.AddValue(1.0f, 5.0f)) << "no ring before SetCapacity";
	EXPECT_EQ(values.Evaluate(0.0f), 2.0f);
	// Capacity 0 gives a ring of one. It accepts an entry but can never interpolate, so any
	// negative offset gives the default.
	values.SetCapacity(0);
	ASSERT_TRUE(values.AddValue(1.0f, 5.0f));
	EXPECT_EQ(values.Evaluate(0.0f), 5.0f);
	EXPECT_EQ(values.Evaluate(-0.5f), 2.0f);
	// A ring of one keeps only the newest entry.
	ASSERT_TRUE(values.AddValue(2.0f, 6.0f));
	EXPECT_EQ(values.GetPointsCount(), 1);
	EXPECT_EQ(values.Evaluate(1.0f), 6.0f);
	EXPECT_EQ(values.Evaluate(-1.0f), 2.0f);

	CSweptCurvesFunction curves;
	EXPECT_FALSE(curves.AddCurve(1.0f, CConstantFunction(5.0f)));
	EXPECT_EQ(curves.Evaluate(0.0f, 1.0f), 0.0f) << "the built default curve is 0";
}

// An equal time, an earlier time and NaN are all refused, and each refusal leaves the count and
// the newest value unchanged.
TEST(SweptValues, AppendsMustBeLaterThanTheNewestEntry)
{
	CSweptValues values;
	values.SetCapacity(4);
	ASSERT_TRUE(values.AddValue(1.0f, 1.0f));
	ASSERT_TRUE(values.AddValue(2.0f, 2.0f));
	for (float time : {2.0f, 1.5f, NAN})
	{
		SCOPED_TRACE(time);
		EXPECT_FALSE(values.AddValue(time, 9.0f));
		EXPECT_EQ(values.GetPointsCount(), 2);
		EXPECT_EQ(values.Evaluate(0.0f), 2.0f);
	}
	CSweptCurvesFunction curves;
	curves.SetCapacity(4);
	ASSERT_TRUE(curves.AddCurve(1.0f, CConstantFunction(1.0f)));
	EXPECT_FALSE(curves.AddCurve(1.0f, CConstantFunction(9.0f)));
	EXPECT_EQ(curves.GetPointsCount(), 1);
}

// Six appends to a ring of four keep times 3 to 6. An offset of -3 reaches exactly the oldest kept
// time and gives the default, while -2.5 lies halfway between 300 and 400.
TEST(SweptValues, AFullRingReplacesItsOldestEntries)
{
	CSweptValues values;
	values.SetCapacity(4);
	values.SetDefaultValue(-1.0f);
	for (int k = 1; k <= 6; ++k)
		ASSERT_TRUE(values.AddValue(static_cast<float>(k), 100.0f * k));
	EXPECT_EQ(values.GetPointsCount(), 4);
	// The expected rate of 1 comes from entries spaced one second apart.
	EXPECT_EQ(values.GetPointsPerSecond(), 1.0f);
	EXPECT_EQ(values.Evaluate(-3.0f), -1.0f);
	EXPECT_EQ(values.Evaluate(-2.5f), 350.0f);
	EXPECT_EQ(values.Evaluate(0.0f), 600.0f);
}

// The fixed seed keeps the run repeatable. Capacities cycle through 1 to 64, and up to 3 *
// capacity + 1 appends are made, so many rounds wrap the ring more than once.
TEST(SweptValues, RingSearchAgreesWithALinearScanOnRandomHistories)
{
	std::mt19937 random(20240611);
	std::uniform_real_distribution<float> step(0.001f, 0.2f);
	std::uniform_real_distribution<float> level(-50.0f, 50.0f);
	for (int round = 0; round < 60; ++round)
	{
		SCOPED_TRACE(round);
		const unsigned int capacity = 1u << (round % 7);
		CSweptValues values;
		values.SetCapacity(capacity);
		values.SetDefaultValue(-999.0f);
		std::vector<SEntry> entries;
		const int appends = static_cast<int>(random() % (3 * capacity + 2));
		float time = level(random);
		for (int k = 0; k < appends; ++k)
		{
			time += step(random);
			const float value = level(random);
			ASSERT_TRUE(values.AddValue(time, value));
			entries.push_back({time, value});
			// The mirror drops its oldest entry just as the ring does, so both hold the same
			// window.
			if (entries.size() > values.GetCapacity() + 0u)
				entries.erase(entries.begin());
		}
		std::unique_ptr<Pellix::Math::IFunction> copy(values.Clone());
		CMemDataObject store;
		ASSERT_TRUE(values.Serialize(store));
		CSweptValues read;
		ASSERT_TRUE(read.DeSerialize(store));
		// Probes run from 0 back to 1.1 times the span, so the last few fall before the oldest
		// entry.
		const float span = entries.empty() ? 1.0f : entries.back().time - entries.front().time;
		for (int probe = 0; probe <= 40; ++probe)
		{
			const float x = -1.1f * span * static_cast<float>(probe) / 40.0f;
			const float expected = BruteForce(entries, -999.0f, x);
			EXPECT_EQ(values.Evaluate(x), expected) << "x = " << x;
			EXPECT_EQ(copy->Evaluate(x), expected);
			EXPECT_EQ(read.Evaluate(x), expected);
		}
		// Appending goes on after a round trip.
		if (!entries.empty())
		{
			EXPECT_TRUE(read.AddValue(entries.back().time + 1.0f, 0.0f));
		}
	}
}

// The history has a Negate default, Square at time 0, Identity at 0.5 and the constant 4 at 1.5.
TEST(SweptValues, CurveHistoriesRoundTripThroughCloneAndDocument)
{
	CSweptCurvesFunction curves;
	curves.SetCapacity(8);
	curves.SetDefaultFunction(*Pellix::Math::GetNegateFunction());
	ASSERT_TRUE(curves.AddCurve(0.0f, *Pellix::Math::GetSquareFunction()));
	ASSERT_TRUE(curves.AddCurve(0.5f, *Pellix::Math::GetIdentityFunction()));
	ASSERT_TRUE(curves.AddCurve(1.5f, CConstantFunction(4.0f)));
	std::unique_ptr<Pellix::Math::IBinaryFunction> copy(curves.Clone());
	CMemDataObject store;
	ASSERT_TRUE(curves.Serialize(store));
	CSweptCurvesFunction read;
	ASSERT_TRUE(read.DeSerialize(store));
	for (float x : kOffsets)
	{
		for (float y : {-2.0f, 0.5f, 3.0f})
		{
			SCOPED_TRACE(testing::Message() << x << ", " << y);
			ExpectSameValue(copy->Evaluate(x, y), curves.Evaluate(x, y));
			ExpectSameValue(read.Evaluate(x, y), curves.Evaluate(x, y));
		}
	}
	// Offset -1.25 gives time 0.25, halfway between Square (9 at y = 3) and Identity (3), so the
	// result is 6. Offset -10 lies before every entry and gives the default, Negate(3) = -3.
	EXPECT_EQ(curves.Evaluate(-1.25f, 3.0f), 0.5f * (3.0f - 9.0f) + 9.0f);
	EXPECT_EQ(curves.Evaluate(-10.0f, 3.0f), -3.0f);
}

// GetEntry takes an age, where 0 is the newest entry.
TEST(SweptValues, EntriesAreReadNewestFirstAcrossTheRingsWrap)
{
	CSweptValues values;
	CSweptCurvesFunction curves;
	values.SetCapacity(4);
	curves.SetCapacity(4);
	float time = -1.0f;
	float value = -1.0f;
	// On an empty ring the value form returns false and the curve form returns nullptr.
	EXPECT_FALSE(values.GetEntry(0, time, value));
	EXPECT_EQ(curves.GetEntry(0, time), nullptr);
	for (int k = 1; k <= 6; ++k)
	{
		ASSERT_TRUE(values.AddValue(static_cast<float>(k), 100.0f * k));
		ASSERT_TRUE(curves.AddCurve(static_cast<float>(k), CConstantFunction(100.0f * k)));
	}
	for (int age = 0; age < 4; ++age)
	{
		SCOPED_TRACE(age);
		ASSERT_TRUE(values.GetEntry(age, time, value));
		EXPECT_EQ(time, 6.0f - age);
		EXPECT_EQ(value, 100.0f * (6 - age));
		const Pellix::Math::IFunction* curve = curves.GetEntry(age, time);
		ASSERT_NE(curve, nullptr);
		EXPECT_EQ(time, 6.0f - age);
		EXPECT_EQ(curve->Evaluate(0.0f), 100.0f * (6 - age));
	}
	// Ages past the stored count and negative ages are both refused.
	EXPECT_FALSE(values.GetEntry(4, time, value));
	EXPECT_FALSE(values.GetEntry(-1, time, value));
	EXPECT_EQ(curves.GetEntry(4, time), nullptr);
}

// Every AddCurve and SetDefaultFunction stores a clone of tracked, so each counted deletion is one
// of those clones. Three appends to a ring of two overwrite one clone (1), and replacing the
// default drops its clone (2). SetCapacity(4) deletes the two held clones (4), which is also why
// the later append at time 0 is accepted. Leaving the scope destroys tracked and the last clone, 6
// in all.
TEST(SweptValues, CurveHistoriesOwnClonesOfWhatTheyAreGiven)
{
	int deletions = 0;
	{
		CSweptCurvesFunction curves;
		curves.SetCapacity(2);
		PellixTest::CTrackedFunction tracked(1.0f, &deletions);
		for (int k = 0; k < 3; ++k)
			ASSERT_TRUE(curves.AddCurve(static_cast<float>(k), tracked));
		EXPECT_EQ(deletions, 1) << "the overwritten clone";
		curves.SetDefaultFunction(tracked);
		curves.SetDefaultFunction(CConstantFunction(0.0f));
		EXPECT_EQ(deletions, 2);
		curves.SetCapacity(4);
		EXPECT_EQ(deletions, 4);
		ASSERT_TRUE(curves.AddCurve(0.0f, tracked));
	}
	EXPECT_EQ(deletions, 6);
}

// Each round serializes a valid ring of three entries and replaces one integer field with a bad
// value. The field is removed first, so the document holds only the bad value.
TEST(SweptValues, DamagedDocumentsLeaveAnEmptyHistoryThatRefusesAppends)
{
	CSweptValues source;
	source.SetCapacity(4);
	source.SetDefaultValue(3.0f);
	for (int k = 0; k < 3; ++k)
		ASSERT_TRUE(source.AddValue(static_cast<float>(k), 10.0f * k));
	const struct
	{
		const char* name;
		int value;
	} damages[] = {{"mask", 2},         {"mask", 0x7FFFFFFF}, {"pointsCount", 5},
	               {"pointsCount", -1}, {"currentIndex", 4},  {"currentIndex", -2}};
	for (const auto& damage : damages)
	{
		SCOPED_TRACE(testing::Message() << damage.name << " " << damage.value);
		CMemDataObject store;
		ASSERT_TRUE(source.Serialize(store));
		store.RemoveValue(damage.name);
		ASSERT_TRUE(store.WriteInt(damage.name, damage.value));
		CSweptValues read;
		// A failed read leaves an empty history with capacity 0. It evaluates to 0 rather than the
		// source's default of 3, and it refuses appends.
		EXPECT_FALSE(read.DeSerialize(store));
		EXPECT_EQ(read.Evaluate(0.0f), 0.0f);
		EXPECT_EQ(read.Evaluate(-1.0f), 0.0f);
		EXPECT_FALSE(read.AddValue(100.0f, 1.0f));
		EXPECT_EQ(read.GetCapacity(), 0);
	}

	// A ring of one is never stored validly: the size must be at least 2.
	CSweptValues single;
	single.SetCapacity(0);
	ASSERT_TRUE(single.AddValue(1.0f, 1.0f));
	CMemDataObject singleStore;
	ASSERT_TRUE(single.Serialize(singleStore));
	CSweptValues singleRead;
	EXPECT_FALSE(singleRead.DeSerialize(singleStore));

	// A live entry without its curve.
	CSweptCurvesFunction curves;
	curves.SetCapacity(4);
	ASSERT_TRUE(curves.AddCurve(0.0f, CConstantFunction(1.0f)));
	ASSERT_TRUE(curves.AddCurve(1.0f, CConstantFunction(2.0f)));
	CMemDataObject curveStore;
	ASSERT_TRUE(curves.Serialize(curveStore));
	// Claims three entries when only two curves were stored.
	curveStore.RemoveValue("pointsCount");
	ASSERT_TRUE(curveStore.WriteInt("pointsCount", 3));
	CSweptCurvesFunction curvesRead;
	EXPECT_FALSE(curvesRead.DeSerialize(curveStore));
	EXPECT_EQ(curvesRead.Evaluate(-0.5f, 0.0f), 0.0f);
	EXPECT_FALSE(curvesRead.AddCurve(5.0f, CConstantFunction(1.0f)));
}

// The stored pointsPerSecond is replaced by NaN, infinities, huge, negative and zero rates. The
// read must still succeed, and every offset must still match the linear scan.
TEST(SweptValues, AStoredRateThatCannotStartTheSearchStartsAtTheOldestEntry)
{
	CSweptValues source;
	source.SetCapacity(8);
	source.SetDefaultValue(-1.0f);
	std::vector<SEntry> entries;
	for (int k = 0; k < 6; ++k)
	{
		// Times run from 0 to 2.5 in steps of 0.5, and each value is k squared.
		entries.push_back({0.5f * k, static_cast<float>(k * k)});
		ASSERT_TRUE(source.AddValue(entries.back().time, entries.back().value));
	}
	for (float rate : {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, -3.0f, 0.0f})
	{
		SCOPED_TRACE(rate);
		CMemDataObject store;
		ASSERT_TRUE(source.Serialize(store));
		store.RemoveValue("pointsPerSecond");
		ASSERT_TRUE(store.WriteFloat("pointsPerSecond", rate));
		CSweptValues read;
		ASSERT_TRUE(read.DeSerialize(store));
		for (float x : kOffsets)
			ExpectSameValue(read.Evaluate(x), BruteForce(entries, -1.0f, x));
	}
}
