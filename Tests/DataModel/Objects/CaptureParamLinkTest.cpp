/*
 * Tests a one-way link that writes a source parameter's value into a destination. The value is
 * mapped plainly or through normalized ranges, and it can also be reversed, passed through a
 * function or applied as differences. The fixture ranges the source [0, 10] and the destination
 * [0, 100], both at 0. It logs the destination's values and gestures and the link's enabled and
 * reverse events in one order. The link starts empty and the tests attach both ends. Enabling with
 * both present writes at once, and replacing an end of an active link switches it off and on.
 */
#include "DataModel/Objects/ParamRange.h"
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamLink.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"
#include "Pellix/Math/CConstantFunction.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

using PellixTest::SetRange;

// Records the destination's values and gestures and the link's own events, in one order.
struct ParamLinkFixture : testing::Test
{
	ParamLinkFixture()
	    : destinationChanged(destination.GetValueChangedEvent(), [this] { recorder.Record("D", destination.GetValue()); }),
	      destinationStarted(destination.GetCaptureStartedEvent(), recorder, "S"),
	      destinationEnded(destination.GetCaptureEndedEvent(), recorder, "E"),
	      enabledChanged(link.GetEnabledChangedEvent(), [this] { recorder.Record(link.IsEnabled() ? "on" : "off"); }),
	      reverseChanged(link.GetReverseChangedEvent(), recorder, "R")
	{
		SetRange(source, 0.0f, 10.0f, 0.0f);
		SetRange(destination, 0.0f, 100.0f, 0.0f);
		recorder.Clear();
	}

	CCaptureParam source;
	CCaptureParam destination;
	CCaptureParamLink link{nullptr, nullptr};
	CEventRecorder recorder;
	CScopedListener destinationChanged;
	CScopedListener destinationStarted;
	CScopedListener destinationEnded;
	CScopedListener enabledChanged;
	CScopedListener reverseChanged;
};

TEST_F(ParamLinkFixture, TheTransferFollowsModeReverseAndRanges)
{
	struct SCase
	{
		const char* name;
		bool normalized;
		bool reverse;
		float sourceMin, sourceMax, sourceValue;
		float destinationMin, destinationMax;
		float constantFunction; // NaN: identity
		float expected;
	};
	const float kIdentity = std::numeric_limits<float>::quiet_NaN();
	// Normalized: 2.5 of [0, 10] is 0.25, giving 100 + 25 = 125, or 175 when reversed. A constant
	// of 1.5 is limited to 1, giving 200. An empty source range gives 0, so the result is 100.
	// Plain mode copies 3. Plain reverse uses the destination's ends: 0 + 10 − 3 = 7, and 2 + 10 −
	// 3 = 9.
	const SCase cases[] = {
	    {"normalized", true, false, 0, 10, 2.5f, 100, 200, kIdentity, 125},
	    {"normalized reversed", true, true, 0, 10, 2.5f, 100, 200, kIdentity, 175},
	    {"normalized beyond one is limited", true, false, 0, 10, 2.5f, 100, 200, 1.5f, 200},
	    {"normalized over an empty source range", true, false, 5, 5, 5, 100, 200, kIdentity, 100},
	    {"plain", false, false, 0, 10, 3, 0, 10, kIdentity, 3},
	    {"plain reversed", false, true, 0, 10, 3, 0, 10, kIdentity, 7},
	    {"plain reversed, offset range", false, true, 0, 10, 3, 2, 10, kIdentity, 9},
	};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(item.name);
		CCaptureParam from;
		CCaptureParam to;
		SetRange(from, item.sourceMin, item.sourceMax, item.sourceValue);
		// The destination starts at its minimum, so each expected value comes from the link's
		// write alone.
		SetRange(to, item.destinationMin, item.destinationMax, item.destinationMin);
		CCaptureParamLink probe(&from, &to);
		probe.SetNormalized(item.normalized);
		probe.SetReverse(item.reverse);
		// Only a case with a number swaps the identity for a constant function.
		if (!std::isnan(item.constantFunction))
			probe.SetFunction(new Pellix::Math::CConstantFunction(item.constantFunction), true);
		probe.Enable(true);
		EXPECT_FLOAT_EQ(to.GetValue(), item.expected);
	}
}

TEST_F(ParamLinkFixture, NothingIsWrittenBeforeEnableThenTheDestinationFollowsAtOnce)
{
	source.SetValue(3.0f);
	link.SetSource(&source);
	link.SetDestination(&destination);
	// With the link not yet enabled, attaching both ends writes nothing.
	EXPECT_EQ(recorder.TakeLog(), "");

	link.Enable(true);
	link.Enable(true);
	source.SetValue(4.0f);
	// Enabling writes 3 before it reports on. The second Enable is silent, and the next change
	// follows at once.
	EXPECT_EQ(recorder.TakeLog(), "D3, on, D4");

	// Re-sourcing switches the link off and on; the flag stays, the objects go.
	link.Disconnect();
	// The disconnected source no longer reaches the destination, so no D5 appears.
	source.SetValue(5.0f);
	EXPECT_EQ(recorder.TakeLog(), "off, on");
	EXPECT_TRUE(link.IsEnabled());
}

TEST_F(ParamLinkFixture, DiffModeMovesTheDestinationByTheSourcesStep)
{
	link.SetDiffMode(true);
	source.SetValue(2.0f);
	destination.SetValue(40.0f);
	link.SetSource(&source);
	link.SetDestination(&destination);
	recorder.Clear();

	// Activation seeds the last value, so its push leaves the destination where it is.
	link.Enable(true);
	source.SetValue(3.0f);
	link.SetDiffMode(false);
	// The source's step from 2 to 3 moves the destination from 40 to 41. Leaving diff mode writes
	// the plain value 3 at once.
	EXPECT_EQ(recorder.GetLog(), "on, D41, D3");
}

TEST_F(ParamLinkFixture, TriggerOnModifyWritesOnlyOnANewSourceValue)
{
	// A source that notifies every write, changed or not.
	float held = 2.0f;
	typedef TCaptureValueWrapper<float, IConstParamInfo, CParamInfo, float, float> CFloatWrapper;
	CFloatWrapper notifier(&held, [](float& value) { return value; }, [](float& value, float v) { value = v; },
	                       nullptr, nullptr, nullptr, nullptr, nullptr);
	// Copying the source's info gives the wrapper the same [0, 10] range.
	notifier.GetEditableInfo().CopyFrom(source.GetInfo());

	link.m_TriggerOnModify = true;
	link.Enable(true);
	link.SetSource(&notifier);
	link.SetDestination(&destination);
	link.SetReverse(true);
	link.SetNormalized(true);
	link.SetFunction(nullptr, false);
	// No value is written: with m_TriggerOnModify set, attaching the ends and changing the options
	// do not push. R is the one reverse announcement.
	EXPECT_EQ(recorder.TakeLog(), "on, off, on, R");

	// Activation took 2 as the value last handled.
	notifier.SetValue(2.0f);
	EXPECT_EQ(recorder.TakeLog(), "");
	notifier.SetValue(5.0f);
	notifier.SetValue(5.0f);
	// The new 5 normalizes to 0.5, stays 0.5 when reversed, and becomes 50 in [0, 100]. The
	// repeated 5 writes nothing.
	EXPECT_EQ(recorder.TakeLog(), "D50");
	link.Disconnect();
}

TEST_F(ParamLinkFixture, APausedLinkIgnoresTheSourceAndResumingWritesAtOnce)
{
	link.SetSource(&source);
	link.SetDestination(&destination);
	link.Enable(true);
	recorder.Clear();

	link.Pause(true);
	source.SetValue(5.0f);
	source.StartCapture();
	// While paused, neither the value nor the gesture reaches the destination.
	EXPECT_EQ(recorder.TakeLog(), "");

	link.Pause(false);
	source.StopCapture();
	// Resuming mirrors the running gesture and then writes the held 5. The stop then ends the
	// destination's gesture.
	EXPECT_EQ(recorder.TakeLog(), "S, D5, E");
}

TEST_F(ParamLinkFixture, GesturesAreMirroredAndDisablingEndsTheDestinationsGesture)
{
	link.SetSource(&source);
	link.SetDestination(&destination);
	link.Enable(true);
	recorder.Clear();

	source.StartCapture();
	link.Enable(false);
	// Disabling ends the gesture mirrored onto the destination.
	EXPECT_FALSE(destination.IsCapturing());
	// Enabling while the source captures: the gesture first, then the push.
	source.SetValue(6.0f);
	link.Enable(true);
	source.StopCapture();
	// The log reads: mirrored start; end and off from disabling; start, push of 6 and on from
	// enabling; end from the stop.
	EXPECT_EQ(recorder.GetLog(), "S, E, off, S, D6, on, E");
}

TEST_F(ParamLinkFixture, ReplacingTheSourceOfAnActiveLinkSwitchesItOffAndOn)
{
	CCaptureParam other;
	SetRange(other, 0.0f, 10.0f, 7.0f);
	link.SetSource(&source);
	link.SetDestination(&destination);
	link.Enable(true);
	recorder.Clear();

	link.SetSource(&other);
	source.SetValue(1.0f);
	// Replacing the source switches the link off, writes the new source's 7, and switches it on.
	// The old source's 1 is not written.
	EXPECT_EQ(recorder.GetLog(), "off, D7, on");
	link.Disconnect();
}

TEST_F(ParamLinkFixture, SetReverseNotifiesOnlyAChangeAfterTheDestinationWasWritten)
{
	source.SetValue(3.0f);
	link.SetSource(&source);
	link.SetDestination(&destination);
	link.Enable(true);
	recorder.Clear();

	link.SetReverse(false);
	link.SetReverse(true);
	// The unchanged false is silent. True writes 0 + 100 − 3 = 97 over the destination's range
	// before the reverse event fires.
	EXPECT_EQ(recorder.GetLog(), "D97, R");
	EXPECT_TRUE(link.IsReverse());
}

TEST_F(ParamLinkFixture, SettingTheOwnedFunctionAgainKeepsItAlive)
{
	source.SetValue(3.0f);
	link.SetSource(&source);
	link.SetDestination(&destination);
	link.Enable(true);
	const Pellix::Math::IFunction* function = new Pellix::Math::CConstantFunction(9.0f);
	link.SetFunction(function, true);
	link.SetFunction(function, true);
	source.SetValue(4.0f);
	// Passing the same owned function twice leaves the link using the constant 9.
	EXPECT_EQ(destination.GetValue(), 9.0f);
	link.Disconnect();
}

} // namespace
