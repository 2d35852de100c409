/*
 * A typed test drives four editable value objects through their ICapture interface. It checks that
 * capturing is a flag, not a count. Repeated starts and stops give one started and one ended
 * event, and a stop while idle fires nothing. Listeners already see the new flag, and capturing
 * alone never fires the value-changed event.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/CCaptureText.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

template <typename T> class ValueObjectGesture : public testing::Test
{
};

typedef testing::Types<Objects::CCaptureCurve, Objects::CCaptureSurface, Objects::CCaptureString,
                       CCaptureText>
    EditableValueObjects;
TYPED_TEST_SUITE(ValueObjectGesture, EditableValueObjects);

TYPED_TEST(ValueObjectGesture, HasNoDepthAndFiresAfterTheFlagChanged)
{
	TypeParam object;
	Pellix::Core::ICapture& gesture = object;
	CEventRecorder recorder;
	// Each entry also says what the listener read from IsCapturing.
	CScopedListener started(gesture.GetCaptureStartedEvent(),
	                        [&] { recorder.Record("S", gesture.IsCapturing() ? 1 : 0); });
	CScopedListener ended(gesture.GetCaptureEndedEvent(),
	                      [&] { recorder.Record("E", gesture.IsCapturing() ? 1 : 0); });
	CScopedListener changed(object.GetValueChangedEvent(), recorder, "V");

	EXPECT_FALSE(gesture.IsCapturing());
	// Stopping while idle fires nothing, and the second start fires nothing either. A single stop
	// then ends the capture despite the two starts, so capture has no depth.
	gesture.StopCapture();
	gesture.StartCapture();
	gesture.StartCapture();
	EXPECT_TRUE(gesture.IsCapturing());
	gesture.StopCapture();
	gesture.StopCapture();

	EXPECT_FALSE(gesture.IsCapturing());
	// The log has no "V", so starting and stopping a capture never counts as a value change.
	EXPECT_EQ(recorder.GetLog(), "S1, E0");
}

} // namespace
