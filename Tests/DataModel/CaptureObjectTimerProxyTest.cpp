/*
 * Tests a proxy that keeps its own copy of a source's value and refreshes it only on ticks of a
 * manually advanced timer, 50 units apart by default. The factory source counts the copies it
 * hands out, so the tests can show that a tick copies only when something new was published. The
 * gesture events come out on the same tick as the value change they surround. Pausing holds back
 * both the values and the gesture events until a later tick. A paused option exposes the pause as
 * a boolean parameter, and the curve and surface proxies answer with a fallback function before
 * any copy exists.
 */
#include "DataModel/FactorySource.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/CTimerProxyPausedOption.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"
#include "Pellix/DataModel/TConstCaptureObjectTimerProxy.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Math::CConstantFunction;
using Pellix::Math::IBinaryFunction;
using Pellix::Math::IFunction;
using PellixTest::CEventRecorder;
using PellixTest::CManualTimerProvider;
using PellixTest::CScopedListener;

// Each source is paired with a proxy of the same value argument and const info interface, so a
// proxy can be built over the matching source.
typedef PellixTest::TFactorySource<const char*, IConstStringInfo, CStringInfo> CStringSource;
typedef PellixTest::TFactorySource<const IFunction&, IConstCurveInfo, CCurveInfo> CCurveSource;
typedef PellixTest::TFactorySource<const IBinaryFunction&, IConstSurfaceInfo, CSurfaceInfo> CSurfaceSource;
typedef TConstCaptureObjectTimerProxy<const char*, IConstStringInfo> CStringProxy;
typedef TConstCaptureObjectTimerProxy<const IFunction&, IConstCurveInfo> CCurveProxy;
typedef TConstCaptureObjectTimerProxy<const IBinaryFunction&, IConstSurfaceInfo> CSurfaceProxy;

// Quotes the text so that a log tells a present string from a null one, for example 'a' for "a"
// and null for a null pointer.
std::string Text(const char* text)
{
	return text != nullptr ? std::string("'") + text + "'" : std::string("null");
}

// A string source at "a" behind a proxy; the proxy's events record its text as "V'text'".
struct StringProxyFixture : testing::Test
{
	// Members are built in declaration order. The timer and the source exist before the proxy, and
	// the recorder exists before the listeners that write to it.
	StringProxyFixture()
	    : proxy(Init(source), timer),
	      changed(proxy.GetValueChangedEvent(), [this] { recorder.Record("V" + Text(proxy.GetValue())); }),
	      started(proxy.GetCaptureStartedEvent(), recorder, "S"),
	      ended(proxy.GetCaptureEndedEvent(), recorder, "E")
	{
	}
	// Gives the source its value before the proxy is constructed, so the copy the proxy takes at
	// construction already holds "a".
	static CStringSource& Init(CStringSource& source)
	{
		source.SetValue("a");
		return source;
	}

	CManualTimerProvider timer;
	CStringSource source;
	CStringProxy proxy;
	CEventRecorder recorder;
	CScopedListener changed;
	CScopedListener started;
	CScopedListener ended;
};

TEST_F(StringProxyFixture, TheCopyIsTakenAtConstructionAndOncePerPublishedChange)
{
	EXPECT_STREQ(proxy.GetValue(), "a");
	EXPECT_EQ(source.GetCopyCount(), 1);
	// The count stays at 1 through ten periods because nothing was published.
	timer.Advance(500);
	EXPECT_EQ(source.GetCopyCount(), 1) << "ticks without news copy nothing";

	// Two writes between ticks are published as one change. The tick at 50 takes a single copy,
	// "c", so the count goes from 1 to 2 and "b" is never announced.
	source.SetValue("b");
	source.SetValue("c");
	EXPECT_STREQ(proxy.GetValue(), "a") << "the proxy answers from its own copy until a tick";
	timer.Advance(50);
	EXPECT_EQ(source.GetCopyCount(), 2);
	// The same text again, then no text at all: both are announced.
	source.SetValue("c");
	timer.Advance(50);
	// The null value is published like any other value, and GetValue then returns null rather than
	// an empty string.
	source.SetValue(nullptr);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "V'c', V'c', Vnull");
	EXPECT_EQ(proxy.GetValue(), nullptr);
}

TEST_F(StringProxyFixture, GesturesBracketTheChangeOfTheirTickAndWaitWhilePaused)
{
	// The start and the new value fall in the same tick, so the log shows S and then the value.
	source.StartCapture();
	source.SetValue("x");
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "S, V'x'");
	EXPECT_TRUE(proxy.IsCapturing());

	// While paused, both the new value and the end of the gesture are held back. After resuming,
	// the next tick delivers the newest value first and then E.
	proxy.SetPaused(true);
	source.SetValue("y");
	source.StopCapture();
	timer.Advance(200);
	EXPECT_EQ(recorder.TakeLog(), "");
	proxy.SetPaused(false);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "V'y', E");
	EXPECT_FALSE(proxy.IsCapturing());
}

TEST_F(StringProxyFixture, SettingThePeriodRegistersTheTimerAgainEvenWithTheSamePeriod)
{
	EXPECT_EQ(proxy.GetRefreshTime(), 50);
	source.SetValue("b");
	timer.Advance(30);
	// Setting the period at 30 restarts it from the call, so the next tick comes at 80 instead of
	// 50. The single registered timer shows that the old registration was replaced rather than
	// added to.
	proxy.SetRefreshTime(50);
	timer.Advance(30);
	EXPECT_EQ(recorder.TakeLog(), "") << "the period starts again at the call";
	timer.Advance(20);
	EXPECT_EQ(recorder.TakeLog(), "V'b'");
	EXPECT_EQ(timer.GetTimerCount(), 1);
}

TEST_F(StringProxyFixture, ThePausedOptionPausesOnAnyNonZeroWriteAndAnnouncesEveryWrite)
{
	std::unique_ptr<CTimerProxyPausedOption> option(CreateTimerProxyPausedOption(proxy, "dsp.output_string0.paused"));
	const IConstParamInfo& info = option->GetInfo();
	EXPECT_STREQ(info.GetName(), "dsp.output_string0.paused");
	EXPECT_EQ(info.GetType(), kParamTypeBoolean);
	EXPECT_EQ(info.GetMin(), 0.0f);
	EXPECT_EQ(info.GetMax(), 1.0f);
	EXPECT_EQ(info.GetDefault(), 0.0f);
	char* text = nullptr;
	// The test owns the buffer that ToText fills and releases it with delete[].
	info.GetValueToText()->ToText(text, 1.0f);
	EXPECT_STREQ(text, "1.00");
	delete[] text;

	CScopedListener written(option->GetValueChangedEvent(), recorder, "P");
	CScopedListener gesture(option->GetCaptureStartedEvent(), recorder, "G");
	EXPECT_EQ(option->GetValue(), 0.0f);
	// Both 0.5 and -2.0 are non-zero, so each one pauses the proxy and raises its own P. The
	// option then reads back 1, not the value written.
	option->SetValue(0.5f);
	option->SetValue(-2.0f);
	EXPECT_TRUE(proxy.IsPaused());
	EXPECT_EQ(option->GetValue(), 1.0f);
	source.SetValue("b");
	timer.Advance(100);
	option->StartCapture();
	EXPECT_EQ(recorder.TakeLog(), "P, P, G") << "the gesture is the option's own";
	// The option's StartCapture raised G but started no gesture on the proxy.
	EXPECT_FALSE(proxy.IsCapturing());
	// Writing 0 resumes the proxy and is announced at once. The change to "b" made during the
	// pause waits for the next tick.
	option->SetValue(0.0f);
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "P, V'b'");
}

TEST(CaptureObjectTimerProxy, FunctionProxiesHoldTheirOwnCopyAndNeverANullOne)
{
	CManualTimerProvider timer;
	CCurveSource curve;
	// The y axis default, 0.5 (the last argument), is what a curve proxy answers with before its
	// source has a value. The range -1 to 1 contains it.
	CParamInfo yAxis(kParamTypeReal, "y", nullptr, nullptr, nullptr, -1.0f, 1.0f, 0.5f);
	curve.GetInfo().SetYAxisInfo(yAxis);
	CSurfaceSource surface;
	{
		// Sources that hand out no copy yet: the curve falls back to its info's default, the surface to 0.
		CCurveProxy curveProxy(curve, timer);
		CSurfaceProxy surfaceProxy(surface, timer);
		EXPECT_EQ(curveProxy.GetValue().Evaluate(3.0f), 0.5f);
		EXPECT_EQ(surfaceProxy.GetValue().Evaluate(1.0f, 2.0f), 0.0f);
		EXPECT_EQ(&curveProxy.GetInfo(), &curve.GetInfo());

		curve.SetValue(CConstantFunction(7.0f));
		surface.SetValue(Pellix::Math::CConstantBinaryFunction(8.0f));
		// The address is kept to show that the tick replaces the held function object rather than
		// changing it in place.
		const IFunction* before = &curveProxy.GetValue();
		timer.Advance(50);
		EXPECT_NE(&curveProxy.GetValue(), before);
		EXPECT_EQ(curveProxy.GetValue().Evaluate(0.0f), 7.0f);
		EXPECT_EQ(surfaceProxy.GetValue().Evaluate(0.0f, 0.0f), 8.0f);

		CCurveProxy late(curve, timer);
		// A proxy built after the source has a value copies it at construction.
		EXPECT_EQ(late.GetValue().Evaluate(0.0f), 7.0f) << "valid before the first tick";
		// There is one timer registration per live proxy: curveProxy, surfaceProxy and late.
		EXPECT_EQ(timer.GetTimerCount(), 3);
	}
	// Leaving the scope unregisters all three proxies.
	EXPECT_EQ(timer.GetTimerCount(), 0);
	// A change made after the proxies are gone must reach none of them.
	curve.SetValue(CConstantFunction(1.0f));
}

} // namespace
