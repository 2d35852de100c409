/*
 * Checks how CParamViewerConfig maps positions to parameter values and back for each parameter
 * type, with steps, zoom, reversal, log scale and response curves. It also covers edge inputs such
 * as NaN, infinities, empty ranges and the whole float range. Step counts are checked against the
 * type's limit and the zoom. A fixture records the config's events to check their order, that
 * setters fire only on a change, and that the config follows only its current CParamInfo. A
 * step-by-step reference mapping is compared bit for bit with scalar, block and in-place
 * conversions, and a last test counts heap allocations while converting.
 */
#include "Audio/DSP/AllocationCounter.h"
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Math/ResponseCurves.h"
#include "Pellix/Math/TFunction.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Controls;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Passes null for the four pointer arguments, so each test depends only on the type, range and
// default.
CParamInfo MakeInfo(int type, float min, float max, float defaultValue = 0.0f)
{
	return CParamInfo(type, nullptr, nullptr, nullptr, nullptr, min, max, defaultValue);
}

// Each row builds a fresh info and config, applies its optional setup, then converts one input in
// one direction and compares against the expected number.
TEST(ParamViewerConfig, ConvertsBetweenValuesAndPositions)
{
	enum EDirection
	{
		kToValue,
		kToPosition,
		kToClampedPosition
	};
	const struct
	{
		const char* what;
		int type;
		float min, max;
		std::function<void(CParamViewerConfig&)> setup;
		EDirection direction;
		float input, expected;
	} cases[] = {
	    {"real, defaults", kParamTypeReal, 0, 1, nullptr, kToValue, 0.37f, 0.37f},
	    {"real, out of range unclamped", kParamTypeReal, 0, 1, nullptr, kToPosition, 2, 2},
	    {"real, out of range clamped", kParamTypeReal, 0, 1, nullptr, kToClampedPosition, 2, 1},
	    {"real, NaN clamped", kParamTypeReal, 0, 1, nullptr, kToClampedPosition, kNaN, 0},
	    {"integer snaps up", kParamTypeInteger, 0, 10, nullptr, kToValue, 0.47f, 5},
	    {"integer snaps down", kParamTypeInteger, 0, 10, nullptr, kToValue, 0.44f, 4},
	    {"integer to position", kParamTypeInteger, 0, 10, nullptr, kToClampedPosition, 5, 0.5f},
	    {"boolean below half", kParamTypeBoolean, 0, 1, nullptr, kToValue, 0.4f, 0},
	    {"boolean above half", kParamTypeBoolean, 0, 1, nullptr, kToValue, 0.6f, 1},
	    {"boolean at half", kParamTypeBoolean, 0, 1, nullptr, kToValue, 0.5f, 1},
	    {"boolean 2..4 start", kParamTypeBoolean, 2, 4, nullptr, kToValue, 0, 2},
	    {"boolean 2..4 end", kParamTypeBoolean, 2, 4, nullptr, kToValue, 1, 4},
	    {"trigger 2..4 end", kParamTypeTrigger, 2, 4, nullptr, kToValue, 1, 4},
	    {"integer rounds a negative half away from zero", kParamTypeInteger, -2, 1,
	     [](CParamViewerConfig& c) { c.SetStepsCount(3); }, kToValue, 0.5f, -1},
	    {"integer rounds a positive half away from zero", kParamTypeInteger, -1, 2,
	     [](CParamViewerConfig& c) { c.SetStepsCount(3); }, kToValue, 0.5f, 1},
	    {"five steps", kParamTypeReal, 0, 10, [](CParamViewerConfig& c) { c.SetStepsCount(5); }, kToValue,
	     0.3f, 2.5f},
	    {"one step gives the start", kParamTypeReal, 0, 10, [](CParamViewerConfig& c) { c.SetStepsCount(0); },
	     kToValue, 0.8f, 0},
	    {"one step maps every value to 0", kParamTypeReal, 0, 10,
	     [](CParamViewerConfig& c) { c.SetStepsCount(0); }, kToPosition, 7, 0},
	    {"one step reversed gives the maximum", kParamTypeReal, 0, 10,
	     [](CParamViewerConfig& c)
	     {
		     c.SetStepsCount(1);
		     c.SetReverse(true);
	     },
	     kToValue, 0.3f, 10},
	    {"zoom 2 at the end, start", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c)
	     {
		     c.SetZoom(2);
		     c.SetZoomPosition(1);
	     },
	     kToValue, 0, 0.5f},
	    {"zoom 2 at the end, maximum", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c)
	     {
		     c.SetZoom(2);
		     c.SetZoomPosition(1);
	     },
	     kToPosition, 1, 1},
	    {"zoom 2 at the start, maximum beyond the window", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c) { c.SetZoom(2); }, kToPosition, 1, 2},
	    {"reversed", kParamTypeReal, 0, 1, [](CParamViewerConfig& c) { c.SetReverse(true); }, kToValue, 0, 1},
	    {"reversed to position", kParamTypeReal, 0, 10, [](CParamViewerConfig& c) { c.SetReverse(true); },
	     kToPosition, 2.5f, 0.75f},
	    {"log scale to value", kParamTypeReal, 20, 20000, [](CParamViewerConfig& c) { c.SetLogScale(true); },
	     kToValue, 0.5f, 632.456f},
	    {"log scale to position", kParamTypeReal, 20, 20000,
	     [](CParamViewerConfig& c) { c.SetLogScale(true); }, kToPosition, 2000, 2.0f / 3.0f},
	    {"square response curve", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c) { c.SetResponseCurve(kParamValueCurveSquare); }, kToValue, 0.5f, 0.25f},
	    {"square response curve back", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c) { c.SetResponseCurve(kParamValueCurveSquare); }, kToPosition, 0.25f, 0.5f},
	    {"zero-width range gives the minimum", kParamTypeReal, 3, 3, nullptr, kToValue, 0.7f, 3},
	    {"zero-width range gives position 0", kParamTypeReal, 3, 3, nullptr, kToPosition, 5, 0},
	    // A log scale needs both ends on one side of zero; other ranges stay linear instead of
	    // mapping every position to 0 or to no number.
	    {"log scale from 0 stays linear", kParamTypeReal, 0, 100,
	     [](CParamViewerConfig& c) { c.SetLogScale(true); }, kToValue, 0.5f, 50},
	    {"log scale across 0 stays linear", kParamTypeReal, -10, 10,
	     [](CParamViewerConfig& c) { c.SetLogScale(true); }, kToPosition, 5, 0.75f},
	    {"log scale below 0", kParamTypeReal, -20, -20000, [](CParamViewerConfig& c) { c.SetLogScale(true); },
	     kToValue, 0.5f, -632.456f},
	    // The width of the whole float range does not fit a float.
	    {"float range to value", kParamTypeReal, -FLT_MAX, FLT_MAX, nullptr, kToValue, 0.5f, 0},
	    {"float range to position", kParamTypeReal, -FLT_MAX, FLT_MAX, nullptr, kToPosition, 0, 0.5f},
	    {"boolean near the float maximum", kParamTypeBoolean, FLT_MAX / 2, FLT_MAX, nullptr, kToValue, 1,
	     FLT_MAX},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CParamInfo info = MakeInfo(c.type, c.min, c.max);
		CParamViewerConfig config(info);
		if (c.setup)
			c.setup(config);
		// kToPosition and kToClampedPosition share ValueToPosition and differ only in its clamp
		// flag.
		const float result = c.direction == kToValue
		                         ? config.PositionToValue(c.input)
		                         : config.ValueToPosition(c.input, c.direction == kToClampedPosition);
		// The tolerance is relative for large results: 632.456 may be off by about 0.063, and
		// anything below 1 by 1e-4.
		EXPECT_NEAR(result, c.expected, 1e-4f * std::max(1.0f, std::fabs(c.expected)));
	}
}

// A value text shows -0 as "-0".
TEST(ParamViewerConfig, AnIntegerPositionAtZeroGivesPositiveZero)
{
	const struct
	{
		float min, max, position;
	} cases[] = {{0, 10, 0}, {-2, 2, 0.5f}, {-10, 0, 1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.min);
		CParamInfo info = MakeInfo(kParamTypeInteger, c.min, c.max);
		CParamViewerConfig config(info);
		const float value = config.PositionToValue(c.position);
		EXPECT_EQ(value, 0.0f);
		EXPECT_FALSE(std::signbit(value));
	}
}

// Without a fixed count the stored count is spread over the zoom as (n - 1) x zoom + 1, and the
// zoomed count divides it back. For example, 11 at zoom 2 gives 21 and 11, fixed 11 gives 11 and
// (11 - 1) / 2 + 1 = 6, and continuous -1 gives -3 and -1.
TEST(ParamViewerConfig, StepsCountIsLimitedByTheTypeAndGrowsWithTheZoomWhenNotFixed)
{
	// Larger than INT_MAX, so an integer range 0..big has more values than an int can count.
	const float big = 3.0e9f;
	const struct
	{
		const char* what;
		int type;
		float min, max;
		std::function<void(CParamViewerConfig&)> setup;
		int steps;
		float zoomedSteps;
	} cases[] = {
	    {"real starts continuous", kParamTypeReal, 0, 1, nullptr, -1, -1},
	    {"integer starts with its range", kParamTypeInteger, 0, 10, nullptr, 11, 11},
	    {"boolean starts with 2", kParamTypeBoolean, 0, 1, nullptr, 2, 2},
	    {"trigger starts with 2", kParamTypeTrigger, 0, 1, nullptr, 2, 2},
	    {"unknown type is continuous", 7, 0, 10, nullptr, -1, -1},
	    {"0 stores 1", kParamTypeReal, 0, 1, [](CParamViewerConfig& c) { c.SetStepsCount(0); }, 1, 1},
	    {"negative real stores -1", kParamTypeReal, 0, 1, [](CParamViewerConfig& c) { c.SetStepsCount(-5); },
	     -1, -1},
	    {"real keeps any count", kParamTypeReal, 0, 1, [](CParamViewerConfig& c) { c.SetStepsCount(50); }, 50,
	     50},
	    {"negative integer takes its range", kParamTypeInteger, 0, 10,
	     [](CParamViewerConfig& c) { c.SetStepsCount(-5); }, 11, 11},
	    {"integer cuts a larger count", kParamTypeInteger, 0, 10,
	     [](CParamViewerConfig& c) { c.SetStepsCount(50); }, 11, 11},
	    {"integer keeps a smaller count", kParamTypeInteger, 0, 10,
	     [](CParamViewerConfig& c) { c.SetStepsCount(5); }, 5, 5},
	    {"not fixed, 11 at zoom 2", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c)
	     {
		     c.SetStepsCount(11);
		     c.SetFixedStepsCount(false);
		     c.SetZoom(2);
	     },
	     21, 11},
	    {"fixed, 11 at zoom 2", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c)
	     {
		     c.SetStepsCount(11);
		     c.SetZoom(2);
	     },
	     11, 6},
	    {"not fixed, continuous at zoom 2", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c)
	     {
		     c.SetFixedStepsCount(false);
		     c.SetZoom(2);
	     },
	     -3, -1},
	    // Counts beyond the int range or from non-finite ranges are continuous.
	    {"integer over the float range", kParamTypeInteger, -FLT_MAX, FLT_MAX, nullptr, -1, -1},
	    {"integer over more than INT_MAX values", kParamTypeInteger, 0, big, nullptr, -1, -1},
	    {"integer from NaN", kParamTypeInteger, kNaN, 10, nullptr, -1, -1},
	    {"integer from an inverted range", kParamTypeInteger, 10, 0, nullptr, -1, -1},
	    {"not fixed at a huge zoom", kParamTypeReal, 0, 1,
	     [](CParamViewerConfig& c)
	     {
		     c.SetStepsCount(11);
		     c.SetFixedStepsCount(false);
		     c.SetZoom(1e30f);
	     },
	     -1, -1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CParamInfo info = MakeInfo(c.type, c.min, c.max);
		CParamViewerConfig config(info);
		if (c.setup)
			c.setup(config);
		EXPECT_EQ(config.GetStepsCount(), c.steps);
		EXPECT_FLOAT_EQ(config.GetZoomedStepsCount(), c.zoomedSteps);
		// Conversions stay defined whatever the count.
		EXPECT_FALSE(std::isnan(config.ValueToPosition(c.min, true)));
	}
}

TEST(ParamViewerConfig, ResetStepsCountGoesBackToTheTypesCount)
{
	// 0..10 gives 11 steps, the count that the reset restores after the explicit 3.
	CParamInfo info = MakeInfo(kParamTypeInteger, 0, 10);
	CParamViewerConfig config(info);
	config.SetStepsCount(3);
	config.ResetStepsCount();
	EXPECT_EQ(config.GetStepsCount(), 11);
}

// Each listener writes its tag to the shared recorder, so TakeLog shows every event fired since
// the last take, in firing order.
struct ConfigEventsFixture : testing::Test
{
	ConfigEventsFixture()
	    : info(MakeInfo(kParamTypeReal, 0, 10, 2.5f)), other(MakeInfo(kParamTypeInteger, 0, 3)), config(info),
	      reverse(config.GetReverseChangedEvent(), recorder, "reverse"),
	      zoom(config.GetZoomChangedEvent(), recorder, "zoom"),
	      zoomPosition(config.GetZoomPositionChangedEvent(), recorder, "zoomPosition"),
	      changed(config.GetConfigChangedEvent(), recorder, "config"),
	      paramInfo(config.GetParamInfoChangedEvent(), recorder, "paramInfo")
	{
	}

	CParamInfo info;
	// Infos outlive the configuration bound to them.
	CParamInfo other;
	CParamViewerConfig config;
	// Declared before the listeners, so it is built before them and destroyed after them.
	CEventRecorder recorder;
	CScopedListener reverse;
	CScopedListener zoom;
	CScopedListener zoomPosition;
	CScopedListener changed;
	CScopedListener paramInfo;
};

TEST_F(ConfigEventsFixture, SettersFireTheirEventBeforeConfigChangedAndOnlyOnAChange)
{
	// A zoom below 1 is stored as 1.
	config.SetZoom(0.5f);
	EXPECT_EQ(config.GetZoom(), 1.0f);
	EXPECT_EQ(recorder.TakeLog(), "zoom, config");

	// None of these calls changes a stored value, since each repeats the current setting or gives
	// NaN or infinity, so none of them may fire.
	config.SetZoom(1.0f);
	config.SetZoom(kNaN);
	config.SetZoomPosition(kNaN);
	// Infinities would turn every position into no number.
	config.SetZoom(kInfinity);
	config.SetZoomPosition(-kInfinity);
	config.SetReverse(false);
	config.SetLogScale(false);
	config.SetFixedStepsCount(true);
	config.SetStepsCount(-1);
	EXPECT_EQ(recorder.TakeLog(), "");

	// Setters with an event of their own fire it first and then the config event; log scale, fixed
	// count, steps and response settings fire only the config event. The repeated zoom position
	// fires once.
	config.SetZoom(2.0f);
	config.SetZoomPosition(0.5f);
	config.SetZoomPosition(0.5f);
	config.SetReverse(true);
	config.SetLogScale(true);
	config.SetFixedStepsCount(false);
	config.SetStepsCount(4);
	config.SetResponseCurve(kParamValueCurveLinear);
	config.SetResponseFunctions(*Pellix::Math::GetIdentityFunction(), *Pellix::Math::GetIdentityFunction());
	EXPECT_EQ(recorder.TakeLog(),
	          "zoom, config, zoomPosition, config, reverse, config, config, config, config, config, config");
	EXPECT_FLOAT_EQ(config.GetZoomPosition(), 0.5f);
}

TEST_F(ConfigEventsFixture, MinMaxAndDefaultPositionsFollowTheReversal)
{
	// The default 2.5 of 0..10 sits at 0.25, and reversed at 0.75. The minimum and maximum
	// positions stay 0 and 1 while the maximum value moves to 0.
	EXPECT_FLOAT_EQ(config.GetMinPosition(true), 0.0f);
	EXPECT_FLOAT_EQ(config.GetMaxPosition(true), 1.0f);
	EXPECT_FLOAT_EQ(config.GetDefaultPosition(true), 0.25f);
	config.SetReverse(true);
	EXPECT_FLOAT_EQ(config.GetMinPosition(true), 0.0f);
	EXPECT_FLOAT_EQ(config.ValueToPosition(info.GetMax(), true), 0.0f);
	EXPECT_FLOAT_EQ(config.GetMaxPosition(true), 1.0f);
	EXPECT_FLOAT_EQ(config.GetDefaultPosition(true), 0.75f);
	// The info's current values, not the cached range.
	info.SetDefault(5.0f);
	// 5 is the middle of 0..10, so the position is 0.5 whichever way the range runs.
	EXPECT_FLOAT_EQ(config.GetDefaultPosition(true), 0.5f);
}

TEST_F(ConfigEventsFixture, FollowsItsInfoAndOnlyTheCurrentOne)
{
	// The new maximum fires only the config event, and 5 of 0..20 is at 0.25.
	info.SetMax(20.0f);
	EXPECT_EQ(recorder.TakeLog(), "config");
	EXPECT_FLOAT_EQ(config.ValueToPosition(5.0f, true), 0.25f);

	info.SetType(kParamTypeBoolean);
	EXPECT_EQ(recorder.TakeLog(), "config");
	// A boolean allows only 2 steps.
	EXPECT_EQ(config.GetStepsCount(), 2);

	config.SetParamInfo(other);
	// The config event comes before the paramInfo event.
	EXPECT_EQ(recorder.TakeLog(), "config, paramInfo");
	EXPECT_EQ(&config.GetParamInfo(), &other);
	// Two steps stay: the integer range allows four.
	EXPECT_EQ(config.GetStepsCount(), 2);

	// The old info is no longer followed, so its change fires nothing; the new info's change does.
	info.SetMax(30.0f);
	EXPECT_EQ(recorder.TakeLog(), "");
	other.SetMax(1.0f);
	EXPECT_EQ(recorder.TakeLog(), "config");
	// With other now 0..1, position 1 gives 1.
	EXPECT_FLOAT_EQ(config.PositionToValue(1.0f), 1.0f);
}

// The conversions as their formulas give them, every step taken every time: the configuration skips
// steps that change nothing and works terms out ahead, which must leave every bit of every result as
// it is (-0, NaN, infinities and huge values included).
struct SReferenceMapping
{
	int type;
	float min, max;
	bool reverse, log;
	float zoom, zoomPosition;
	int steps;
	const Pellix::Math::IFunction* function;
	const Pellix::Math::IFunction* inverse;

	// Zoom 2.5 at 0.3 gives an offset of 0.45. At zoom 1 a negative zoom position gives 0 x -3 =
	// -0, which the table checks.
	float ZoomOffset() const { return (zoom - 1.0f) * zoomPosition; }
	// Returns 0 whenever a log mapping cannot be used: min 0, a ratio of 1, a negative, NaN or
	// infinite ratio, or an infinite inverse. For 20..20000 it is 1 / ln(1000), about 0.1448.
	float InverseLogRatio() const
	{
		if (min == 0.0f)
			return 0.0f;
		const float ratio = max / min;
		if (ratio == 1.0f || !(ratio > 0.0f) || !std::isfinite(ratio))
			return 0.0f;
		const float inverse = 1.0f / std::log(ratio);
		return std::isfinite(inverse) ? inverse : 0.0f;
	}
	bool UsesLog() const { return log && InverseLogRatio() != 0.0f; }

	float ToValue(float position) const
	{
		// Undoes the zoom window: the position is shifted by the offset and divided by the zoom,
		// giving a fraction of the whole range.
		float p = (position + ZoomOffset()) * (1.0f / zoom);
		if (steps > 1)
		{
			const float intervals = static_cast<float>(steps - 1);
			// Snaps to the nearest of steps - 1 intervals, with a half rounding up through trunc(x
			// + 0.5).
			p = std::trunc(p * intervals + 0.5f) / intervals;
		}
		else if (steps == 1)
			p = 0.0f;
		// Reversal flips the fraction before the response function is applied.
		const float y = function->Evaluate(reverse ? 1.0f - p : p);
		const float value = UsesLog() ? min * std::pow(max / min, y)
		                              : static_cast<float>(min + (static_cast<double>(max) - min) * y);
		if (type == kParamTypeReal)
			return value;
		if (type == kParamTypeBoolean || type == kParamTypeTrigger)
			return value > (static_cast<double>(min) + max) / 2.0 ? max : min;
		// Rounds halves away from zero, and an exact 0 becomes +0 so that a rounded -0 never leaks
		// out.
		const double rounded = value > 0.0f ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
		return rounded == 0.0 ? 0.0f : static_cast<float>(rounded);
	}

	float ToPosition(float value, bool clamp) const
	{
		const double width = static_cast<double>(max) - min;
		// A zero-width range gives an inverse of 0, so every value maps to position 0.
		const float inverseRange = width != 0.0 ? static_cast<float>(1.0 / width) : 0.0f;
		const float normalized = UsesLog()
		                             ? std::log(value / min) * InverseLogRatio()
		                             : static_cast<float>((static_cast<double>(value) - min) * inverseRange);
		float t = inverse->Evaluate(normalized);
		if (reverse)
			t = 1.0f - t;
		if (steps > 1)
		{
			const float intervals = static_cast<float>(steps - 1);
			t = std::trunc(intervals * t + 0.5f) / intervals;
		}
		else if (steps == 1)
			t = 0.0f;
		// Re-applies the zoom window after snapping, the reverse of the steps in ToValue.
		t = t * zoom - ZoomOffset();
		if (clamp)
		{
			// The upper test comes first so that +infinity ends at 1; the negated test then sends
			// NaN, -0 and negatives to +0.
			if (t >= 1.0f)
				t = 1.0f;
			if (!(t > 0.0f))
				t = 0.0f;
		}
		return t;
	}
};

// Compares bit patterns, so -0 and +0 count as different and a NaN matches a NaN with the same
// bits, which float comparison would not allow.
uint32_t Bits(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof bits);
	return bits;
}

TEST(ParamViewerConfig, ConversionsGiveTheFormulasResultsBitForBit)
{
	const struct
	{
		const char* what;
		int type;
		float min, max;
		bool reverse, log;
		float zoom, zoomPosition;
		int steps;
		EParamValueCurve curve;
	} cases[] = {
	    {"plain", kParamTypeReal, 0, 1, false, false, 1, 0, -1, kParamValueCurveLinear},
	    {"a graph's axis", kParamTypeReal, -1.2f, 1.2f, false, false, 1, 0, -1, kParamValueCurveLinear},
	    {"zoom 1 at a negative position (offset -0)", kParamTypeReal, 0, 10, false, false, 1, -3, -1,
	     kParamValueCurveLinear},
	    {"zoomed", kParamTypeReal, 0, 10, false, false, 2.5f, 0.3f, -1, kParamValueCurveLinear},
	    {"reversed", kParamTypeReal, -5, 5, true, false, 1, 0, -1, kParamValueCurveLinear},
	    {"stepped", kParamTypeReal, 0, 10, false, false, 1, 0, 5, kParamValueCurveLinear},
	    {"one step", kParamTypeReal, 0, 10, false, false, 2, 0.5f, 1, kParamValueCurveLinear},
	    {"integer", kParamTypeInteger, -5, 5, false, false, 1, 0, -1, kParamValueCurveLinear},
	    {"boolean", kParamTypeBoolean, 2, 4, false, false, 1, 0, -1, kParamValueCurveLinear},
	    {"log scale", kParamTypeReal, 20, 20000, false, true, 1, 0, -1, kParamValueCurveLinear},
	    {"log scale over 0 stays linear", kParamTypeReal, 0, 100, false, true, 1, 0, -1,
	     kParamValueCurveLinear},
	    {"square response", kParamTypeReal, 0, 1, false, false, 1, 0, -1, kParamValueCurveSquare},
	    {"exp response, zoomed and reversed", kParamTypeReal, 1, 3, true, false, 3, 0.25f, -1,
	     kParamValueCurveExp2},
	    {"the float range", kParamTypeReal, -FLT_MAX, FLT_MAX, false, false, 1, 0, -1,
	     kParamValueCurveLinear},
	    {"an empty range", kParamTypeReal, 3, 3, false, false, 1, 0, -1, kParamValueCurveLinear},
	};
	// Includes both zeros, values far outside the range, non-finite values, and FLT_MIN / 4, which
	// is subnormal.
	const float inputs[] = {-0.0f,  0.0f, 0.25f,   1.0f / 3.0f, 1.0f,      -1.0f,      1e30f,
	                        -1e30f, 7.5f, 2000.0f, kNaN,        kInfinity, -kInfinity, FLT_MIN / 4.0f};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CParamInfo info = MakeInfo(c.type, c.min, c.max);
		CParamViewerConfig config(info);
		config.SetReverse(c.reverse);
		config.SetLogScale(c.log);
		// The zoom position is set before the zoom, so it is already stored when the zoom is
		// applied.
		config.SetZoomPosition(c.zoomPosition);
		config.SetZoom(c.zoom);
		config.SetResponseCurve(c.curve);
		if (c.steps != -1)
			config.SetStepsCount(c.steps);
		// The zoom and step count come from the config after it has stored them, not from the row,
		// so the reference uses the same clamped numbers.
		SReferenceMapping reference{c.type,         c.min,
		                            c.max,          c.reverse,
		                            c.log,          config.GetZoom(),
		                            c.zoomPosition, config.GetStepsCount(),
		                            nullptr,        nullptr};
		// Fills in the curve's forward and inverse functions that the reference evaluates.
		Pellix::Math::GetResponseCurveFunctions(c.curve, reference.function, reference.inverse);
		for (const float input : inputs)
		{
			SCOPED_TRACE(input);
			EXPECT_EQ(Bits(config.PositionToValue(input)), Bits(reference.ToValue(input)));
			EXPECT_EQ(Bits(config.ValueToPosition(input, false)), Bits(reference.ToPosition(input, false)));
			EXPECT_EQ(Bits(config.ValueToPosition(input, true)), Bits(reference.ToPosition(input, true)));
		}
		// A block at a time, also in place.
		const int count = static_cast<int>(sizeof(inputs) / sizeof(inputs[0]));
		float values[count];
		float positions[count];
		float clamped[count];
		config.PositionsToValues(inputs, values, count);
		config.ValuesToPositions(inputs, positions, count, false);
		// The clamped pass uses the same array for input and output, so the conversion must work
		// in place.
		std::copy(inputs, inputs + count, clamped);
		config.ValuesToPositions(clamped, clamped, count, true);
		for (int i = 0; i < count; ++i)
		{
			SCOPED_TRACE(inputs[i]);
			EXPECT_EQ(Bits(values[i]), Bits(reference.ToValue(inputs[i])));
			EXPECT_EQ(Bits(positions[i]), Bits(reference.ToPosition(inputs[i], false)));
			EXPECT_EQ(Bits(clamped[i]), Bits(reference.ToPosition(inputs[i], true)));
		}
	}
}

TEST(ParamViewerConfig, ConversionsAllocateNothing)
{
	CParamInfo real = MakeInfo(kParamTypeReal, 20, 20000);
	CParamInfo integer = MakeInfo(kParamTypeInteger, -5, 5);
	CParamViewerConfig logConfig(real);
	logConfig.SetLogScale(true);
	logConfig.SetResponseCurve(kParamValueCurveExp2);
	CParamViewerConfig steppedConfig(integer);
	steppedConfig.SetFixedStepsCount(false);
	steppedConfig.SetZoom(3.0f);
	steppedConfig.SetZoomPosition(0.5f);

	float sum = 0.0f;
	// Both configs are built and set up before counting starts, so only the conversions themselves
	// are measured.
	const long allocations = PellixTest::CountAllocations(
	    [&]
	    {
		    for (int i = 0; i <= 100; ++i)
		    {
			    const float position = i / 100.0f;
			    sum += logConfig.ValueToPosition(logConfig.PositionToValue(position), true);
			    sum += steppedConfig.ValueToPosition(steppedConfig.PositionToValue(position), false);
		    }
	    });
	EXPECT_EQ(allocations, 0);
	// Makes sure the converted results were actually used, and are all finite.
	EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
