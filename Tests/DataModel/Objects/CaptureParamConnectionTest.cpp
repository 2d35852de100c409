/*
 * Tests a two-way connection between two capture parameters. A change on either side is mapped
 * onto the other, with options for normalized ranges, reverse, a response curve, constraining and
 * diff mode, and gestures are mirrored. The fixture records both parameters' values and gestures
 * and the connection's enabled changes in one ordered log. Its Connect helper sets ranges and
 * values, enables, attaches the first and then the second parameter, and clears the log, so tests
 * see only what follows. Completing the pair pushes the first parameter's value onto the second.
 */
#include "DataModel/Objects/ParamRange.h"
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamConnection.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

using PellixTest::SetRange;

// Records both parameters' values and gestures (first "1", second "2") and the enabled changes.
struct ParamConnectionFixture : testing::Test
{
	ParamConnectionFixture()
	    : firstChanged(first.GetValueChangedEvent(), [this] { recorder.Record("1=", first.GetValue()); }),
	      secondChanged(second.GetValueChangedEvent(), [this] { recorder.Record("2=", second.GetValue()); }),
	      firstStarted(first.GetCaptureStartedEvent(), recorder, "1S"),
	      firstEnded(first.GetCaptureEndedEvent(), recorder, "1E"),
	      secondStarted(second.GetCaptureStartedEvent(), recorder, "2S"),
	      secondEnded(second.GetCaptureEndedEvent(), recorder, "2E"),
	      enabledChanged(connection.GetEnabledChangedEvent(),
	                     [this] { recorder.Record(connection.IsEnabled() ? "on" : "off"); })
	{
	}

	// Sets the ranges and values, then connects and enables the two in the MODEL reader's order.
	void Connect(float firstMin, float firstMax, float firstValue, float secondMin, float secondMax, float secondValue)
	{
		SetRange(first, firstMin, firstMax, firstValue);
		SetRange(second, secondMin, secondMax, secondValue);
		connection.Enable(true);
		connection.SetFirstParam(&first);
		connection.SetSecondParam(&second);
		recorder.Clear();
	}

	CCaptureParam first;
	CCaptureParam second;
	// The connection starts without parameters; each test or Connect attaches them in the order it
	// needs.
	CCaptureParamConnection connection{nullptr, nullptr};
	CEventRecorder recorder;
	CScopedListener firstChanged;
	CScopedListener secondChanged;
	CScopedListener firstStarted;
	CScopedListener firstEnded;
	CScopedListener secondStarted;
	CScopedListener secondEnded;
	CScopedListener enabledChanged;
};

TEST_F(ParamConnectionFixture, TheConstructorTakesTheSecondParameterFirst)
{
	SetRange(first, 0.0f, 10.0f, 4.0f);
	SetRange(second, 0.0f, 10.0f, 0.0f);
	CCaptureParamConnection swapped(&second, &first);
	swapped.Enable(true);
	// The constructor's first argument is the second parameter, so enabling pushes first's 4 onto
	// second.
	EXPECT_EQ(second.GetValue(), 4.0f);
	EXPECT_EQ(first.GetValue(), 4.0f);
}

TEST_F(ParamConnectionFixture, CompletingThePairActivatesAndTheSecondTakesTheFirst)
{
	SetRange(first, 0.0f, 10.0f, 3.0f);
	SetRange(second, 0.0f, 10.0f, 0.0f);
	recorder.Clear();
	connection.Enable(true);
	connection.SetFirstParam(&first);
	// Enabling with no parameters reports on, and attaching the first parameter switches the
	// connection off and on again.
	EXPECT_EQ(recorder.TakeLog(), "on, off, on");
	connection.SetSecondParam(&second);
	// Attaching the second parameter switches off, pushes the first's 3 onto the second, then
	// switches on. Enabling again is silent.
	EXPECT_EQ(recorder.TakeLog(), "off, 2=3, on");
	connection.Enable(true);
	EXPECT_EQ(recorder.TakeLog(), "");
}

TEST_F(ParamConnectionFixture, ConstrainedTheMovedParameterIsBroughtBackToWhatTheOtherCanTake)
{
	connection.SetConstrained(true);
	Connect(0.0f, 10.0f, 0.0f, 0.0f, 5.0f, 0.0f);
	first.SetValue(8.0f);
	EXPECT_EQ(second.GetValue(), 5.0f);
	EXPECT_EQ(first.GetValue(), 5.0f);
	// The second parameter's maximum is 5, so the first's 8 becomes 5 on the second. Because the
	// connection is constrained, the first is then set back to 5.
	EXPECT_EQ(recorder.TakeLog(), "1=8, 2=5, 1=5");

	// Unconstrained, the moved parameter keeps its value.
	connection.SetConstrained(false);
	first.SetValue(9.0f);
	EXPECT_EQ(first.GetValue(), 9.0f);
	EXPECT_EQ(second.GetValue(), 5.0f);
}

TEST_F(ParamConnectionFixture, NormalizedAndReversedMappingsTravelBothWays)
{
	connection.SetNormalized(true);
	Connect(0.0f, 10.0f, 2.0f, 0.0f, 100.0f, 0.0f);
	// Normalized: 2 in [0, 10] is 0.2, which is 20 in [0, 100]; going back, 50 is 0.5, which is 5.
	EXPECT_EQ(second.GetValue(), 20.0f);
	second.SetValue(50.0f);
	EXPECT_EQ(first.GetValue(), 5.0f);

	first.SetValue(2.0f);
	connection.SetReverse(true);
	// Reversing takes 0.2 to 0.8, which is 80. Going back, 30 is 0.3, reversed to 0.7, which is 7,
	// compared with a float tolerance.
	EXPECT_EQ(second.GetValue(), 80.0f);
	second.SetValue(30.0f);
	EXPECT_FLOAT_EQ(first.GetValue(), 7.0f);
}

TEST_F(ParamConnectionFixture, NonLinearCurvesAreUndoneOnTheWayBack)
{
	connection.SetNormalized(true);
	connection.SetConstrained(true);
	connection.SetResponseCurve(kParamValueCurveSquare);
	Connect(0.0f, 10.0f, 5.0f, 0.0f, 100.0f, 0.0f);
	// Squared curve: 5 is 0.5, squared to 0.25, which is 25. Going back, 64 is 0.64, whose square
	// root 0.8 is 8. The second keeps 64 because 8 maps forward to 64 again.
	EXPECT_FLOAT_EQ(second.GetValue(), 25.0f);
	second.SetValue(64.0f);
	EXPECT_FLOAT_EQ(first.GetValue(), 8.0f);
	EXPECT_FLOAT_EQ(second.GetValue(), 64.0f);
}

TEST_F(ParamConnectionFixture, DiffModeMovesEachSideByTheOthersStep)
{
	connection.SetDiffMode(true);
	Connect(0.0f, 100.0f, 2.0f, 0.0f, 100.0f, 40.0f);
	// In diff mode, completing the pair does not copy 2 onto the second, so it keeps 40.
	EXPECT_EQ(second.GetValue(), 40.0f);

	first.SetValue(3.0f);
	EXPECT_EQ(second.GetValue(), 41.0f);
	second.SetValue(40.0f);
	EXPECT_EQ(first.GetValue(), 2.0f);
	// The first steps from 2 to 3, so the second moves from 40 to 41. The second then steps back
	// to 40, so the first moves back to 2.
	EXPECT_EQ(recorder.GetLog(), "1=3, 2=41, 2=40, 1=2");
}

TEST_F(ParamConnectionFixture, GesturesAreMirroredAndDisablingEndsOnlyTheMirroredOne)
{
	Connect(0.0f, 10.0f, 0.0f, 0.0f, 10.0f, 0.0f);
	first.StartCapture();
	first.StopCapture();
	second.StartCapture();
	second.StopCapture();
	// Each start and stop is mirrored onto the other parameter right after it happens.
	EXPECT_EQ(recorder.TakeLog(), "1S, 2S, 1E, 2E, 2S, 1S, 2E, 1E");

	// The user still drags the first parameter: only the gesture given to the second ends.
	first.StartCapture();
	connection.Enable(false);
	EXPECT_TRUE(first.IsCapturing());
	EXPECT_FALSE(second.IsCapturing());
	// Disabling ends the gesture that was mirrored onto the second before it reports off. The
	// first keeps its own gesture.
	EXPECT_EQ(recorder.TakeLog(), "1S, 2S, 2E, off");
	first.StopCapture();
}

TEST_F(ParamConnectionFixture, PausedValuesStayButGesturesTravelAndResumingPushesTheFirst)
{
	Connect(0.0f, 10.0f, 1.0f, 0.0f, 10.0f, 1.0f);
	connection.Pause(true);
	first.SetValue(6.0f);
	second.SetValue(2.0f);
	first.StartCapture();
	first.StopCapture();
	// While paused, values stay on their own side but gestures still cross.
	EXPECT_EQ(recorder.TakeLog(), "1=6, 2=2, 1S, 2S, 1E, 2E");

	connection.Pause(false);
	// Resuming switches the connection off and on and pushes the first's 6 onto the second.
	EXPECT_EQ(recorder.TakeLog(), "off, 2=6, on");
}

TEST_F(ParamConnectionFixture, ReverseWhileInactiveOnlyStoresAndNotifies)
{
	CEventRecorder reverse;
	CScopedListener reverseChanged(connection.GetReverseChangedEvent(), reverse, "R");
	SetRange(first, 0.0f, 10.0f, 3.0f);
	connection.SetFirstParam(&first);
	connection.SetSecondParam(&second);
	connection.SetReverse(true);
	connection.SetReverse(true);
	EXPECT_EQ(reverse.GetLog(), "R");
	// The connection was never enabled, so reverse only changes the flag. The repeated true is not
	// announced, and the second is not written.
	EXPECT_EQ(second.GetValue(), 0.0f);
}

TEST_F(ParamConnectionFixture, ReplacingTheFirstParameterMovesTheSubscriptions)
{
	Connect(0.0f, 10.0f, 1.0f, 0.0f, 10.0f, 1.0f);
	CCaptureParam other;
	SetRange(other, 0.0f, 10.0f, 7.0f);
	connection.SetFirstParam(&other);
	// Replacing the first parameter pushes the new one's 7 onto the second.
	EXPECT_EQ(second.GetValue(), 7.0f);

	first.SetValue(2.0f);
	// The old first parameter no longer drives the second; only the new one does.
	EXPECT_EQ(second.GetValue(), 7.0f);
	other.SetValue(4.0f);
	EXPECT_EQ(second.GetValue(), 4.0f);
	// other is a local object destroyed before the fixture's connection, so the connection lets go
	// of it here.
	connection.Disconnect();
}

} // namespace
