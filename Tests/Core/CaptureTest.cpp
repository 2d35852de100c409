/*
 * Checks that CCapture fires its started and ended events only when the capturing flag really
 * changes, and only after the flag has changed. Each listener records the value IsCapturing
 * returns while it runs.
 */
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include "Pellix/Core/CCapture.h"

#include <gtest/gtest.h>

namespace
{

using Pellix::Core::CCapture;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;

TEST(Capture, FiresOnlyWhenTheFlagChangesAndAfterItChanged)
{
	CCapture capture;
	CEventRecorder recorder;
	// Each entry also says what the listener read from IsCapturing.
	CFunctionCommand started([&] { recorder.Record("S", capture.IsCapturing() ? 1 : 0); });
	CFunctionCommand ended([&] { recorder.Record("E", capture.IsCapturing() ? 1 : 0); });
	capture.GetCaptureStartedEvent().AddListener(&started);
	capture.GetCaptureEndedEvent().AddListener(&ended);

	// Stopping while idle must fire nothing, and so must the second start and the second stop. The
	// log therefore holds one entry per event.
	capture.StopCapture();
	capture.StartCapture();
	capture.StartCapture();
	EXPECT_TRUE(capture.IsCapturing());
	capture.StopCapture();
	capture.StopCapture();

	EXPECT_FALSE(capture.IsCapturing());
	EXPECT_EQ(recorder.GetLog(), "S1, E0");
	capture.GetCaptureStartedEvent().RemoveListener(&started);
	capture.GetCaptureEndedEvent().RemoveListener(&ended);
}

} // namespace
