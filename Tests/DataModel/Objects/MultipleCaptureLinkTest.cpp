/*
 * Checks links that combine many sources into many destinations. Mux functions fold a list of
 * float values into one: averages, extremes, their negations, and comparisons that give 1 or 0.
 * The parameter link applies the chosen function with optional normalizing, reversing, a trigger
 * window and pausing, and it mirrors capture gestures between its parameters. The curve link
 * writes an operation over its source curves, and the string link joins its source texts with a
 * separator; both are shown writing back into a destination that is also a source.
 */
#include "DataModel/Objects/ParamRange.h"
#include "DataModel/Objects/ScopedListener.h"
#include "DataModel/Objects/TestFunctions.h"

#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureStringLink.h"
#include "Pellix/Math/TFunctionsOperation.h"

#include <cmath>
#include <deque>
#include <limits>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

using PellixTest::SetRange;

// Wraps each number in a value object and hands the function an iterator that yields references to
// them, the form in which a link passes its sources.
float Mux(MuxFunction function, std::initializer_list<float> list)
{
	std::deque<Pellix::Core::TValue<float>> values;
	for (float value : list)
		values.emplace_back(value);
	Pellix::Containers::TStdConstIterator<Pellix::Core::TIConstValue<float>, std::deque<Pellix::Core::TValue<float>>,
	                                      Pellix::Containers::TPointerToRefConverter<Pellix::Core::TIConstValue<float>>>
	    iterator(values);
	return function(iterator);
}

TEST(MuxFunctions, ComparisonsTreatANaNAsTheirNameSaysAndEmptyListsGiveZero)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// A comparison gives 1 or 0 for the whole list; these lines pin how each one treats a NaN
	// between its neighbours.
	EXPECT_EQ(Mux(&MuxFunctionLess, {1.0f, nan, 3.0f}), 1.0f);
	EXPECT_EQ(Mux(&MuxFunctionLessOrEqual, {1.0f, nan}), 1.0f);
	EXPECT_EQ(Mux(&MuxFunctionEqual, {2.0f, nan, 2.0f}), 1.0f);
	EXPECT_EQ(Mux(&MuxFunctionGreater, {3.0f, nan}), 0.0f);
	EXPECT_EQ(Mux(&MuxFunctionGreaterOrEqual, {3.0f, nan}), 0.0f);
	// 2 < 2 fails for the second pair, so the list is not strictly rising and the result is 0.
	EXPECT_EQ(Mux(&MuxFunctionLess, {1.0f, 2.0f, 2.0f}), 0.0f);
	EXPECT_EQ(Mux(&MuxFunctionLess, {5.0f}), 1.0f);
	// A single value or an empty list has no failing pair, so the result is 1.
	EXPECT_EQ(Mux(&MuxFunctionEqual, {}), 1.0f);

	EXPECT_EQ(Mux(&MuxFunctionMax, {}), 0.0f);
	EXPECT_EQ(Mux(&MuxFunctionMean, {}), 0.0f);
	// With no values, the negated max is zero with the sign bit set.
	EXPECT_TRUE(std::signbit(Mux(&MuxFunctionNegatedMax, {})));
	EXPECT_EQ(GetMuxFunction("-mean"), &MuxFunctionNegatedMean);
	// GetMuxFunction maps a name to its function and gives nullptr for an unknown name.
	EXPECT_EQ(GetMuxFunction("median"), nullptr);
}

TEST(MultipleCaptureParamLink, MuxFunctionsCombineTheSourcesInOrder)
{
	CCaptureParam low;
	CCaptureParam high;
	CCaptureParam destination;
	SetRange(low, 0.0f, 10.0f, 2.0f);
	SetRange(high, 0.0f, 10.0f, 6.0f);
	// The destination range reaches down to -10, so negated results are written without clamping.
	SetRange(destination, -10.0f, 10.0f, 0.0f);
	CMultipleCaptureParamLink link;
	// The link is switched on before any source is attached; each case below checks the value
	// written right after SetMuxFunction.
	link.Enable(true);
	link.AddSource(&low);
	link.AddSource(&high);
	link.AddDestination(&destination);

	struct SCase
	{
		const char* name;
		float expected;
	};
	// With sources 2 and 6: the mean is 4, the max is 6 and the negated min is -2. 2 < 6 holds, so
	// "<" and "<=" give 1 and the other comparisons give 0.
	const SCase cases[] = {{"mean", 4},  {"-mean", -4}, {"max", 6}, {"-min", -2}, {"<", 1},
	                       {"<=", 1},    {">", 0},      {">=", 0},  {"=", 0}};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(item.name);
		link.SetMuxFunction(GetMuxFunction(item.name));
		EXPECT_EQ(destination.GetValue(), item.expected);
	}

	// A source added twice counts twice.
	link.SetMuxFunction(&MuxFunctionMean);
	link.AddSource(&low);
	// The sources 2, 6 and 2 give (2 + 6 + 2) / 3 = 10 / 3.
	EXPECT_FLOAT_EQ(destination.GetValue(), 10.0f / 3.0f);
	link.Disconnect();
}

TEST(MultipleCaptureParamLink, ARadioGroupKeepsOnlyTheLastSwitchOn)
{
	CCaptureParam a;
	CCaptureParam b;
	CCaptureParam c;
	SetRange(a, 0.0f, 1.0f, 1.0f);
	SetRange(b, 0.0f, 1.0f, 1.0f);
	SetRange(c, 0.0f, 1.0f, 0.5f);
	CEventRecorder recorder;
	CScopedListener aChanged(a.GetValueChangedEvent(), [&] { recorder.Record("A", a.GetValue()); });
	CScopedListener bChanged(b.GetValueChangedEvent(), [&] { recorder.Record("B", b.GetValue()); });
	CScopedListener cChanged(c.GetValueChangedEvent(), [&] { recorder.Record("C", c.GetValue()); });

	CMultipleCaptureParamLink link;
	link.SetReverse(true);
	link.SetTriggerMin(1.0f);
	// With the minimum switched on, only sources at 1 or above trigger a write.
	link.EnableTriggerMin(true);
	for (CCaptureParam* param : {&a, &b, &c})
		link.AddSource(param);
	for (CCaptureParam* param : {&a, &b, &c})
		link.AddDestination(param);

	// Switching on writes only the destinations outside the window.
	link.Enable(true);
	// a and b already sit at 1, so only c, at 0.5, gets a write, and that write is 0.
	EXPECT_EQ(recorder.TakeLog(), "C0");

	c.SetValue(1.0f);
	// c reaching 1 triggers a write: after c's own notification, a and b are written 0 in source
	// order.
	EXPECT_EQ(recorder.TakeLog(), "C1, A0, B0");
	c.SetValue(0.0f);
	// 0 is below the trigger minimum, so dropping c writes nothing to the others.
	EXPECT_EQ(recorder.TakeLog(), "C0");
	link.Disconnect();
}

TEST(MultipleCaptureParamLink, NormalizedValuesAreCombinedAndMappedToEachDestination)
{
	CCaptureParam half;
	CCaptureParam fifth;
	CCaptureParam destination;
	SetRange(half, 0.0f, 10.0f, 5.0f);
	SetRange(fifth, 0.0f, 100.0f, 20.0f);
	SetRange(destination, 100.0f, 200.0f, 100.0f);
	CMultipleCaptureParamLink link;
	link.SetNormalized(true);
	link.AddSource(&half);
	link.AddSource(&fifth);
	link.AddDestination(&destination);
	link.Enable(true);
	// Normalized, the sources are 0.5 of [0, 10] and 0.2 of [0, 100]. 150 is 0.5 of [100, 200],
	// the larger of the two.
	EXPECT_EQ(destination.GetValue(), 150.0f);
	link.SetReverse(true);
	// Reversed, 1 - 0.5 = 0.5, which still maps to 150.
	EXPECT_EQ(destination.GetValue(), 150.0f);
	link.SetMuxFunction(&MuxFunctionMin);
	// With min, 1 - 0.2 = 0.8, which maps to 100 + 0.8 * 100 = 180.
	EXPECT_EQ(destination.GetValue(), 180.0f);
	link.Disconnect();
}

TEST(MultipleCaptureParamLink, PlainReverseWritesOneMinusTheResultAndEachDestinationClamps)
{
	CCaptureParam source;
	CCaptureParam wide;
	CCaptureParam narrow;
	SetRange(source, 0.0f, 1.0f, 0.25f);
	SetRange(wide, 0.0f, 10.0f, 0.0f);
	SetRange(narrow, 0.0f, 0.5f, 0.0f);
	CMultipleCaptureParamLink link;
	link.SetReverse(true);
	link.AddSource(&source);
	link.AddDestination(&wide);
	link.AddDestination(&narrow);
	link.Enable(true);
	EXPECT_EQ(wide.GetValue(), 0.75f);
	// 1 - 0.25 = 0.75 is written to both destinations, and the narrow one clamps it to its max of
	// 0.5.
	EXPECT_EQ(narrow.GetValue(), 0.5f);
	link.Disconnect();
}

TEST(MultipleCaptureParamLink, AChangeOutsideTheWindowWritesNothing)
{
	CCaptureParam trigger;
	CCaptureParam other;
	CCaptureParam destination;
	SetRange(trigger, 0.0f, 10.0f, 8.0f);
	SetRange(other, 0.0f, 10.0f, 1.0f);
	SetRange(destination, 0.0f, 10.0f, 0.0f);
	CMultipleCaptureParamLink link;
	link.SetTriggerMin(5.0f);
	link.EnableTriggerMin(true);
	link.AddSource(&trigger);
	link.AddSource(&other);
	link.AddDestination(&destination);
	// Set directly as a public field. With it set, switching on below writes nothing, even though
	// trigger sits at 8 inside the window.
	link.m_TriggerOnModify = true;
	link.Enable(true);
	EXPECT_EQ(destination.GetValue(), 0.0f);

	// While the link is paused, the change of other is not acted on.
	link.Pause(true);
	other.SetValue(9.0f);
	link.Pause(false);
	trigger.SetValue(2.0f);
	// 2 is below the trigger minimum of 5, so nothing is written.
	EXPECT_EQ(destination.GetValue(), 0.0f);
	trigger.SetValue(6.0f);
	// 6 is inside the window, and the write carries 9, the larger of 6 and 9.
	EXPECT_EQ(destination.GetValue(), 9.0f);
	link.Disconnect();
}

TEST(MultipleCaptureParamLink, GesturesReachTheOtherDestinationsAndStayOpenWhenSwitchedOff)
{
	CCaptureParam a;
	CCaptureParam b;
	CCaptureParam c;
	CEventRecorder recorder;
	CScopedListener aStarted(a.GetCaptureStartedEvent(), recorder, "aS");
	CScopedListener bStarted(b.GetCaptureStartedEvent(), recorder, "bS");
	CScopedListener bEnded(b.GetCaptureEndedEvent(), recorder, "bE");
	CScopedListener cStarted(c.GetCaptureStartedEvent(), recorder, "cS");
	CScopedListener cEnded(c.GetCaptureEndedEvent(), recorder, "cE");
	CMultipleCaptureParamLink link;
	// Logs "on" or "off" each time the enabled state changes.
	CScopedListener enabled(link.GetEnabledChangedEvent(), [&] { recorder.Record(link.IsEnabled() ? "on" : "off"); });
	link.Enable(true);
	for (CCaptureParam* param : {&a, &b, &c})
	{
		link.AddSource(param);
		link.AddDestination(param);
	}
	// Drops the events from setting up, so the log starts with the first gesture.
	recorder.Clear();

	a.StartCapture();
	a.StopCapture();
	// a's own start is logged but its end is not listened to; b and c start and end with it.
	EXPECT_EQ(recorder.TakeLog(), "aS, bS, cS, bE, cE");

	a.StartCapture();
	link.Enable(false);
	a.StopCapture();
	EXPECT_TRUE(b.IsCapturing());
	// Switching off while a gesture is open leaves b and c capturing when a stops.
	EXPECT_EQ(recorder.TakeLog(), "aS, bS, cS, off");

	// Switching on while the gestures left open are under way mirrors them onto the rest;
	// resuming a paused link switches it off and on.
	link.Enable(true);
	link.Pause(true);
	link.Pause(false);
	// Switching on mirrors the still-open gestures of b and c onto a, giving "aS", and then logs
	// "on". Pause(true) logs nothing, and Pause(false) logs "off" and then "on".
	EXPECT_EQ(recorder.TakeLog(), "aS, on, off, on");
	link.Disconnect();
}

TEST(MultipleCaptureCurveLink, DestinationsShowTheOperationOverTheSourceCurves)
{
	CCaptureCurve doubled;
	CCaptureCurve shifted;
	CCaptureCurve destination;
	doubled.SetValue(*PellixTest::MakeDouble());
	shifted.SetValue(*PellixTest::MakeShift(1.0f));
	CMultipleCaptureCurveLink link;
	link.Enable(true);
	link.AddSource(&doubled);
	link.AddSource(&shifted);
	link.AddDestination(&destination);
	// With the link's default operation at x = 3: 2 * 3 + (3 + 1) = 10.
	EXPECT_EQ(destination.GetValue().Evaluate(3.0f), 10.0f);

	Pellix::Math::CFunctionsProduct product;
	link.SetOperation(&product);
	// The product: 6 * 4 = 24.
	EXPECT_EQ(destination.GetValue().Evaluate(3.0f), 24.0f);
	shifted.SetValue(*PellixTest::MakeShift(2.0f));
	// A source change rewrites the destination: 6 * (3 + 2) = 30.
	EXPECT_EQ(destination.GetValue().Evaluate(3.0f), 30.0f);
	link.Disconnect();
}

TEST(MultipleCaptureCurveLink, ANewOperationReachesEveryDestinationWhenOneOfThemIsASource)
{
	CCaptureCurve doubled;
	CCaptureCurve shifted;
	CCaptureCurve destination;
	doubled.SetValue(*PellixTest::MakeDouble());
	shifted.SetValue(*PellixTest::MakeShift(1.0f));
	CMultipleCaptureCurveLink link;
	link.AddSource(&doubled);
	link.AddSource(&shifted);
	link.AddDestination(&doubled);
	link.AddDestination(&destination);
	// Set only while switching on, then cleared, so the operation change below is the only write.
	link.m_TriggerOnModify = true;
	link.Enable(true);
	link.m_TriggerOnModify = false;

	// Writing the first destination re-announces a source; that must not start a second round
	// that empties the operation before the last destination is written.
	Pellix::Math::CFunctionsProduct product;
	link.SetOperation(&product);
	// 6 * 4 = 24 on both destinations shows that the write to the first destination did not
	// disturb the product before the second was written.
	EXPECT_EQ(doubled.GetValue().Evaluate(3.0f), 24.0f);
	EXPECT_EQ(destination.GetValue().Evaluate(3.0f), 24.0f);
	link.Disconnect();
}

TEST(MultipleCaptureStringLink, TextsAreJoinedAndWrittenBackIntoASource)
{
	CCaptureString a;
	CCaptureString b;
	CCaptureString joined;
	a.SetValue("a");
	b.SetValue("b");
	CMultipleCaptureStringLink link;
	link.SetSeparator(", ");
	link.AddSource(&a);
	link.AddSource(&b);
	link.AddDestination(&joined);
	link.AddDestination(&b);
	link.Enable(true);
	// The sources "a" and "b" are joined with ", ".
	EXPECT_STREQ(joined.GetValue(), "a, b");
	// The source that is also a destination took the joined text, and that change started no
	// second round.
	EXPECT_STREQ(b.GetValue(), "a, b");

	link.SetSeparator("|");
	// b now holds "a, b", so the new separator gives "a|a, b".
	EXPECT_STREQ(joined.GetValue(), "a|a, b");
	link.Disconnect();
}

} // namespace
