/*
 * Tests for links that copy a source object's value into a destination: a curve link, a string
 * link, and a link that turns a parameter's value into text through a converter with a template
 * and a format. Each test hangs a scoped listener on the destination's value-changed event, drives
 * the source or the link, and compares the recorded log. The fixture builds a dB source in [-12,
 * 12] with one-decimal text and a value of 3 before each parameter-to-string test.
 */
#include "DataModel/Objects/ScopedListener.h"
#include "DataModel/Objects/TestFunctions.h"

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureCurveLink.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureStringLink.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

TEST(CaptureCurveLink, TheDestinationTakesEachSourceFunctionAndAnnouncesEveryWrite)
{
	CCaptureCurve source;
	CCaptureCurve destination;
	CEventRecorder recorder;
	CScopedListener changed(destination.GetValueChangedEvent(),
	                        [&] { recorder.Record("D", destination.GetValue().Evaluate(3.0f)); });
	CCaptureCurveLink link(&source, &destination);
	link.Enable(true);
	source.SetValue(*PellixTest::MakeDouble());
	source.SetValue(source.GetValue());
	// Enabling pushes the initial function, which gives 3 at x = 3. The doubled function gives 6,
	// and writing that same function again is still announced, so D6 appears twice.
	EXPECT_EQ(recorder.GetLog(), "D3, D6, D6");
	// The destination holds its own copy.
	EXPECT_NE(&destination.GetValue(), &source.GetValue());
}

TEST(CaptureStringLink, AnEqualTextLeavesTheDestinationSilent)
{
	CCaptureString source;
	CCaptureString destination;
	CEventRecorder recorder;
	CScopedListener changed(destination.GetValueChangedEvent(), [&] { recorder.Record(destination.GetValue()); });
	CCaptureStringLink link(&source, &destination);
	link.Enable(true);
	destination.SetValue("a");
	source.SetValue("a");
	source.SetValue("b");
	// The destination already holds "a", so the source's "a" is not announced; only the direct
	// write and "b" reach the log.
	EXPECT_EQ(recorder.GetLog(), "a, b");
}

// A source in dB whose own text has one decimal; records every text the destination takes.
struct ParamToStringLinkFixture : testing::Test
{
	ParamToStringLinkFixture()
	    : changed(destination.GetValueChangedEvent(), [this] { recorder.Record(destination.GetValue()); })
	{
		CParamInfo& info = source.GetParamInfo();
		info.SetUnit("dB");
		info.SetMin(-12.0f);
		info.SetMax(12.0f);
		info.SetValueToText(new CParamValueToText("%.1f"), true);
		source.SetValue(3.0f);
	}

	CCaptureParam source;
	CCaptureString destination;
	CEventRecorder recorder;
	CScopedListener changed;
};

TEST_F(ParamToStringLinkFixture, TheDefaultTemplateWritesTheSourcesOwnTextAndUnit)
{
	CCaptureParamToStringLink link(nullptr, &destination);
	link.Enable(true);
	link.SetSource(&source);
	source.SetValue(-1.5f);
	// Enabling with no source writes nothing. Attaching the source writes "3.0 dB", then the
	// change writes "-1.5 dB": the source's own "%.1f" text, a space and the unit.
	EXPECT_EQ(recorder.TakeLog(), "3.0 dB, -1.5 dB");

	link.m_Converter.SetTemplate("{value}|{name}");
	link.m_Converter.SetFormat("%.2f");
	// Each converter setter rewrites the destination at once. The template alone gives "-1.5|"
	// with an empty name, and the format then gives "-1.50|".
	EXPECT_EQ(recorder.TakeLog(), "-1.5|, -1.50|");
	link.Disconnect();
}

TEST_F(ParamToStringLinkFixture, WithTriggerOnModifyOnlyANewSourceValueWrites)
{
	CCaptureParamToStringLink link(nullptr, nullptr);
	link.m_TriggerOnModify = true;
	link.Enable(true);
	link.SetSource(&source);
	link.SetDestination(&destination);
	link.m_Converter.SetFormat("%.3f");
	// With m_TriggerOnModify set, attaching both ends and changing the format write nothing.
	EXPECT_EQ(recorder.TakeLog(), "");

	source.SetValue(2.0f);
	// A new value writes "2.0 dB". Under the default template this is the source's own one-decimal
	// text, not the "%.3f" format.
	EXPECT_EQ(recorder.TakeLog(), "2.0 dB");
	link.Disconnect();
}

TEST_F(ParamToStringLinkFixture, ANewSourceRewritesTheDestinationEvenWhilePaused)
{
	CCaptureParam other;
	other.GetParamInfo().SetUnit("Hz");
	other.GetParamInfo().SetMax(100.0f);
	other.GetParamInfo().SetValueToText(new CParamValueToText("%.0f"), true);
	other.SetValue(50.0f);

	CCaptureParamToStringLink link(&source, &destination);
	link.Enable(true);
	link.Pause(true);
	link.SetSource(&other);
	// Pausing stops the pushes, but replacing the source still writes its text, "50 Hz" from its
	// "%.0f" converter.
	EXPECT_EQ(destination.GetValue(), std::string("50 Hz"));
	link.Disconnect();
}

} // namespace
