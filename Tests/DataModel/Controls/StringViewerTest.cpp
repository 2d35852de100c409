/*
 * Checks that CStringViewer forwards its string's text, info and change events, and that Connect
 * switches strings, firing only when the text differs. It also checks that CStringControl wraps
 * its own capture gesture around the string's and writes through to whichever string is connected.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Controls/CBaseStringViewer.h"
#include "Pellix/DataModel/Controls/CStringControl.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"

#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Controls;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

TEST(StringViewer, ForwardsTheStringAndFiresOnConnectOnlyForAnotherText)
{
	CCaptureString first;
	CCaptureString same;
	CCaptureString other;
	first.SetValue("Low \xC2\xB5s");
	same.SetValue("Low \xC2\xB5s");
	other.SetValue("High");
	CStringViewer viewer(first);
	CEventRecorder recorder;
	CScopedListener changed(viewer.GetValueChangedEvent(), [&] { recorder.Record(viewer.GetValue()); });

	// Connecting to a string with equal text fires nothing, yet the info now comes from the new
	// string.
	viewer.Connect(same);
	EXPECT_EQ(recorder.TakeLog(), "");
	EXPECT_EQ(&viewer.GetInfo(), &same.GetInfo());
	EXPECT_EQ(&viewer.GetObjectInfo(), &same.GetObjectInfo());

	viewer.Connect(other);
	other.SetValue("Mid");
	first.SetValue("ignored");
	// The switch to other fires with its text, while the first string is no longer heard.
	EXPECT_EQ(recorder.TakeLog(), "High, Mid");

	// Somebody else's gesture on the string is not the viewer's.
	other.StartCapture();
	EXPECT_FALSE(viewer.IsCapturing());
	other.StopCapture();
}

TEST(StringControl, RunsItsOwnGestureAroundTheStringsAndWritesThrough)
{
	CCaptureString string;
	string.SetValue("a");
	CStringControl control(string);
	CEventRecorder recorder;
	CScopedListener changed(control.GetValueChangedEvent(),
	                        [&] { recorder.Record(std::string("V") + control.GetValue()); });
	CScopedListener started(control.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(control.GetCaptureEndedEvent(), recorder, "E");
	CScopedListener stringStarted(string.GetCaptureStartedEvent(), recorder, "stringS");
	CScopedListener stringEnded(string.GetCaptureEndedEvent(), recorder, "stringE");

	// Stopping before any start fires nothing, and the second start is ignored.
	control.StopCapture();
	control.StartCapture();
	control.StartCapture();
	control.SetValue("b");
	// The string decides: an equal text is not notified.
	control.SetValue("b");
	control.StopCapture();
	// The control fires first on start and on stop, then the string.
	EXPECT_EQ(recorder.TakeLog(), "S, stringS, Vb, E, stringE");

	CCaptureString other;
	other.SetValue("c");
	control.Connect(other);
	control.SetValue("d");
	EXPECT_STREQ(other.GetValue(), "d");
	EXPECT_STREQ(string.GetValue(), "b");
	// Connecting to other fires with its text "c", and the write then lands in other, not in
	// string.
	EXPECT_EQ(recorder.TakeLog(), "Vc, Vd");
	// other is declared after control and is destroyed first, so the control is bound back to
	// string.
	control.Connect(string);
}

} // namespace
