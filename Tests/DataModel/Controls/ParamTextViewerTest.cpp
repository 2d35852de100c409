/*
 * Tests a read-only viewer that renders a capture parameter's value as text through the
 * parameter's info and its own converter. The viewer fires only when the rendered text changes and
 * repeats the parameter's gestures. It also tests an editable text control that parses typed text
 * into the parameter, limits the number to the range and then settles on the parameter's own text.
 * A value typed outside a gesture gets one of its own. Connect moves both kinds to another
 * parameter.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"
#include "Pellix/DataModel/Controls/CParamTextControl.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Controls;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Sets the type, range and unit first and then writes the value.
void Describe(CCaptureParam& param, int type, float min, float max, const char* unit, float value)
{
	CParamInfo& info = param.GetParamInfo();
	info.SetType(type);
	info.SetMin(min);
	info.SetMax(max);
	info.SetUnit(unit);
	param.SetValue(value);
}

TEST(ParamTextViewer, RendersTheValueThroughTheInfoAndItsOwnConverter)
{
	const struct
	{
		const char* what;
		int type;
		const char* unit;
		float value;
		std::function<void(CCaptureParam&, CParamTextViewer&)> change;
		const char* expected;
	} cases[] = {
	    {"real with a unit", kParamTypeReal, "dB", 3.0f, nullptr, "3.00 dB"},
	    {"no unit keeps the space", kParamTypeReal, nullptr, 3.0f, nullptr, "3.00 "},
	    {"enumeration label", kParamTypeInteger, nullptr, 1.0f,
	     [](CCaptureParam& p, CParamTextViewer&)
	     { p.GetParamInfo().SetValueToText(new CEnumToText("Off;On"), true); },
	     "On "},
	    {"integer through {value}", kParamTypeInteger, nullptr, 2.0f,
	     [](CCaptureParam&, CParamTextViewer& v) { v.GetValueToText().SetTemplate("{value}"); }, "2"},
	    {"real through {value}", kParamTypeReal, nullptr, 2.0f,
	     [](CCaptureParam&, CParamTextViewer& v) { v.GetValueToText().SetTemplate("{value}"); }, "2.0"},
	    {"micro prefix", kParamTypeReal, "s", 3e-7f,
	     [](CCaptureParam&, CParamTextViewer& v)
	     {
		     v.GetValueToText().SetUseSIPrefix(true);
		     v.GetValueToText().SetTemplate("{value} {unit}");
	     },
	     "0.3\xC2\xB5 s"},
	    {"unit changed later", kParamTypeReal, "dB", 3.0f,
	     [](CCaptureParam& p, CParamTextViewer&) { p.GetParamInfo().SetUnit("Hz"); }, "3.00 Hz"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CCaptureParam param;
		// Every case uses the range -24 to 24, so all test values lie inside it.
		Describe(param, c.type, -24, 24, c.unit, c.value);
		CParamTextViewer viewer(param);
		CEventRecorder recorder;
		CScopedListener changed(viewer.GetValueChangedEvent(), [&] { recorder.Record(viewer.GetValue()); });
		// Cases without a change check only the text rendered at construction.
		if (c.change)
		{
			c.change(param, viewer);
			// The text follows at once, with one event.
			EXPECT_EQ(recorder.GetCount(), 1);
		}
		EXPECT_STREQ(viewer.GetValue(), c.expected);
	}
}

TEST(ParamTextViewer, FiresOnlyWhenTheTextChangesAndRepeatsTheParametersGesture)
{
	CCaptureParam param;
	Describe(param, kParamTypeReal, -24, 24, "dB", 3.0f);
	CParamTextViewer viewer(param);
	CEventRecorder recorder;
	CScopedListener changed(viewer.GetValueChangedEvent(), [&] { recorder.Record(viewer.GetValue()); });
	CScopedListener started(viewer.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(viewer.GetCaptureEndedEvent(), recorder, "E");

	// 3.001 still renders as "3.00 dB", and a name change leaves the text as it is, so neither is
	// logged.
	param.SetValue(3.001f);
	param.GetParamInfo().SetName("Gain");
	param.StartCapture();
	EXPECT_TRUE(viewer.IsCapturing());
	param.SetValue(-1.5f);
	param.StopCapture();
	EXPECT_FALSE(viewer.IsCapturing());
	EXPECT_EQ(recorder.TakeLog(), "S, -1.50 dB, E");
}

TEST(ParamTextViewer, ConnectAndDestructionLeaveTheOldParameterAlone)
{
	CCaptureParam first;
	CCaptureParam second;
	Describe(first, kParamTypeReal, 0, 10, "dB", 1.0f);
	Describe(second, kParamTypeReal, 0, 10, "Hz", 1.0f);
	{
		CParamTextViewer viewer(first);
		CEventRecorder recorder;
		CScopedListener changed(viewer.GetValueChangedEvent(), [&] { recorder.Record(viewer.GetValue()); });
		// After Connect, the viewer renders the second parameter at once as "1.00 Hz", and changes
		// on the first no longer reach it.
		viewer.Connect(second);
		EXPECT_EQ(&viewer.GetParam(), static_cast<const IConstCaptureParam*>(&second));
		first.SetValue(2.0f);
		first.GetParamInfo().SetUnit("s");
		first.StartCapture();
		EXPECT_FALSE(viewer.IsCapturing());
		second.SetValue(5.0f);
		EXPECT_EQ(recorder.TakeLog(), "1.00 Hz, 5.00 Hz");
	}
	// The viewer is gone: none of these may reach it.
	first.StopCapture();
	second.SetValue(6.0f);
	second.GetParamInfo().SetUnit("kHz");
	second.StartCapture();
}

struct ParamTextControlFixture : testing::Test
{
	// The comma expression describes param before control is built on it. param is declared first,
	// so it already exists at that point.
	ParamTextControlFixture()
	    : control((Describe(param, kParamTypeReal, 0, 10, nullptr, 4.0f), param)),
	      changed(control.GetValueChangedEvent(),
	              [this] { recorder.Record("'" + std::string(control.GetValue()) + "'"); })
	{
	}

	CCaptureParam param;
	CParamTextControl control;
	CEventRecorder recorder;
	CScopedListener changed;
};

TEST_F(ParamTextControlFixture, TypedTextSetsTheNumberLimitedToTheRangeAndEndsWithTheParametersText)
{
	const struct
	{
		const char* typed;
		float value;
		const char* log;
	} cases[] = {
	    {"12abc", 10.0f, "'10.00 ', '10.00 '"},
	    {"-3", 0.0f, "'0.00 ', '0.00 '"},
	    {"abc", 4.0f, "'abc', '4.00 '"},
	    {"4", 4.0f, "'4', '4.00 '"},
	    {"", 4.0f, "'', '4.00 '"},
	    {nullptr, 4.0f, "'', '4.00 '"},
	    {" 2.5", 2.5f, "'2.50 ', '2.50 '"},
	    // A parse that gives no number sets nothing; infinities and numbers beyond the float range
	    // are limited to the range.
	    {"nan", 4.0f, "'nan', '4.00 '"},
	    {"inf", 10.0f, "'10.00 ', '10.00 '"},
	    {"-infinity", 0.0f, "'0.00 ', '0.00 '"},
	    {"1e999", 10.0f, "'10.00 ', '10.00 '"},
	    {"-1e300", 0.0f, "'0.00 ', '0.00 '"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.typed ? c.typed : "null");
		// Each case starts from 4 with a cleared log.
		param.SetValue(4.0f);
		recorder.Clear();
		// "12abc" parses its leading 12, which is limited to 10. "abc" yields no number, so the
		// typed text is announced and then replaced by the unchanged "4.00 ". A null text is
		// treated like an empty one, and the leading space in " 2.5" is accepted.
		control.SetValue(c.typed);
		EXPECT_EQ(param.GetValue(), c.value);
		EXPECT_EQ(recorder.GetLog(), c.log);
	}
}

TEST_F(ParamTextControlFixture, TheControlsOwnTextCanBeTypedBack)
{
	// The control's own buffer is passed back while setting replaces that text. The result is one
	// event and an unchanged value.
	control.SetValue(control.GetValue());
	EXPECT_EQ(recorder.TakeLog(), "'4.00 '");
	EXPECT_EQ(param.GetValue(), 4.0f);
}

TEST_F(ParamTextControlFixture, GesturesAndConnectGoToTheWritableParameter)
{
	CScopedListener started(control.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(control.GetCaptureEndedEvent(), recorder, "E");
	// The control starts the gesture on the parameter it edits.
	control.StartCapture();
	EXPECT_TRUE(param.IsCapturing());
	control.StopCapture();
	EXPECT_EQ(recorder.TakeLog(), "S, E");

	CCaptureParam other;
	Describe(other, kParamTypeInteger, 0, 100, "%", 50.0f);
	control.Connect(other);
	EXPECT_EQ(&control.GetParam(), static_cast<ICaptureParam*>(&other));
	// Typed without a gesture of the box's own: the value gets one around it.
	control.SetValue("70");
	EXPECT_EQ(other.GetValue(), 70.0f);
	EXPECT_EQ(param.GetValue(), 4.0f);
	// "50.00 %" is the text on Connect. The typed 70 is set between S and E, and the control then
	// ends on the parameter's text again.
	EXPECT_EQ(recorder.TakeLog(), "'50.00 %', S, '70.00 %', E, '70.00 %'");
	// Rebinds to param before other is destroyed at the end of the test.
	control.Connect(param);
}

// The box rebound while its text is edited: the parameter it leaves gets the end of its gesture, and
// the new one gets neither the end nor a start from the rebinding; the value typed then lands on it
// inside a gesture of its own, and a stop afterwards ends nothing more.
TEST_F(ParamTextControlFixture, ConnectingAnotherParameterWhileEditingEndsTheGestureOfTheFirstOnly)
{
	CCaptureParam other;
	Describe(other, kParamTypeReal, 0, 10, nullptr, 5.0f);
	CEventRecorder gestures;
	CScopedListener firstStarted(param.GetCaptureStartedEvent(), gestures, "S1");
	CScopedListener firstEnded(param.GetCaptureEndedEvent(), gestures, "E1");
	CScopedListener secondStarted(other.GetCaptureStartedEvent(), gestures, "S2");
	CScopedListener secondChanged(other.GetValueChangedEvent(), gestures, "V2");
	CScopedListener secondEnded(other.GetCaptureEndedEvent(), gestures, "E2");

	control.StartCapture();
	control.Connect(other);
	EXPECT_FALSE(param.IsCapturing());
	control.SetValue("7");
	control.StopCapture();
	// S1 comes from the control's start and E1 from Connect. S2, V2 and E2 surround the typed 7,
	// and the later StopCapture adds nothing.
	EXPECT_EQ(gestures.TakeLog(), "S1, E1, S2, V2, E2");
	EXPECT_EQ(other.GetValue(), 7.0f);
	EXPECT_FALSE(other.IsCapturing());

	// Connected to the parameter it edits: the gesture goes on there, and a value typed inside it
	// opens none of its own.
	control.StartCapture();
	control.Connect(other);
	control.SetValue("3");
	control.StopCapture();
	EXPECT_EQ(gestures.TakeLog(), "S2, V2, E2");
	// Rebinds to param before other is destroyed at the end of the test.
	control.Connect(param);
}

} // namespace
