#include "DataModel/Objects/ScopedListener.h"
#include "Support/QueueInvoker.h"

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/TCaptureValueMTProxy.h"
#include "Pellix/DataModel/TObjectMTProxy.h"
#include "Pellix/Math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Math::CConstantFunction;
using PellixTest::CEventRecorder;
using PellixTest::CQueueInvoker;
using PellixTest::CScopedListener;

void RecordValue(CEventRecorder& recorder, const IConstCaptureParam& proxy)
{
	recorder.Record("V", proxy.GetValue());
}
void RecordValue(CEventRecorder& recorder, const IConstCaptureCurve& proxy)
{
	recorder.Record("V", proxy.GetValue().Evaluate(0.0f));
}
void RecordValue(CEventRecorder& recorder, const IConstCaptureString& proxy)
{
	recorder.Record(std::string("V'") + proxy.GetValue() + "'");
}

// Records a proxy's value changes as "V<value>" and its gesture edges as "S" and "E"; declared after
// the proxy, so it goes first.
struct CProxyRecording
{
	template <class P>
	CProxyRecording(P& proxy, CEventRecorder& recorder)
	    : changed(proxy.GetValueChangedEvent(), [&recorder, &proxy] { RecordValue(recorder, proxy); }),
	      started(proxy.GetCaptureStartedEvent(), recorder, "S"), ended(proxy.GetCaptureEndedEvent(), recorder, "E")
	{
	}
	CScopedListener changed;
	CScopedListener started;
	CScopedListener ended;
};

// Both "threads" are the test's own: the source invoker runs its commands at once, the target's
// posts wait until the test pumps them.
struct MTProxyFixture : testing::Test
{
	MTProxyFixture()
	{
		param.GetParamInfo().SetMin(0.0f);
		param.GetParamInfo().SetMax(1.0f);
		param.SetValue(0.5f);
	}

	CQueueInvoker source;
	CQueueInvoker target;
	CCaptureParam param;
	CEventRecorder recorder;
};

TEST_F(MTProxyFixture, SourceChangesArePostedAndShownOnceAndAChangeBackIsNeverShown)
{
	CConstCaptureParamMTProxy proxy(&param, &target, &source);
	CProxyRecording recording(proxy, recorder);
	EXPECT_EQ(proxy.GetValue(), 0.5f);
	EXPECT_EQ(&proxy.GetInfo(), &param.GetInfo());

	param.SetValue(0.75f);
	EXPECT_EQ(proxy.GetValue(), 0.5f) << "shown only when the post runs";
	param.SetValue(0.625f);
	EXPECT_EQ(target.RunPending(), 2);
	EXPECT_EQ(recorder.TakeLog(), "V0.625") << "posts that queued together show the newest value once";

	// A -> B -> A before the post runs.
	param.SetValue(0.25f);
	param.SetValue(0.625f);
	EXPECT_EQ(target.GetPendingCount(), 1);
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "");
	EXPECT_EQ(proxy.GetValue(), 0.625f);
}

TEST_F(MTProxyFixture, WritesReachTheSourceAndAClampedValueComesBack)
{
	CCaptureParamMTProxy proxy(&param, &target, &source);
	CProxyRecording recording(proxy, recorder);
	int sets = 0;
	CScopedListener set(param.GetValueSetEvent(), [&sets] { ++sets; });

	proxy.SetValue(5.0f);
	EXPECT_EQ(proxy.GetValue(), 5.0f);
	EXPECT_EQ(param.GetValue(), 1.0f);
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "V5, V1");

	// The shown value again: the source is still called, nothing is announced.
	proxy.SetValue(1.0f);
	EXPECT_EQ(sets, 2);
	EXPECT_EQ(target.RunPending(), 0);
	EXPECT_EQ(recorder.TakeLog(), "");
}

TEST_F(MTProxyFixture, GestureEdgesAreNotQueuedAndWritesAnnounceTheirOwnOnce)
{
	CCaptureParamMTProxy proxy(&param, &target, &source);
	CProxyRecording recording(proxy, recorder);

	// A gesture that starts and ends on the source before the target runs leaves no trace.
	param.StartCapture();
	param.StopCapture();
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "");

	// A change during a gesture arrives between its edges, in posting order.
	param.StartCapture();
	param.SetValue(0.875f);
	param.StopCapture();
	param.StartCapture();
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "S, V0.875");
	EXPECT_TRUE(proxy.IsCapturing());
	param.StopCapture();
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "E");

	// Writes: both starts reach the source, one is announced; a stop without a start announces nothing.
	proxy.StopCapture();
	proxy.StartCapture();
	proxy.StartCapture();
	EXPECT_TRUE(param.IsCapturing());
	proxy.StopCapture();
	EXPECT_FALSE(param.IsCapturing());
	EXPECT_EQ(target.RunPending(), 0) << "the source's own edges found the state shown";
	EXPECT_EQ(recorder.TakeLog(), "S, E");

	// Built during a gesture: capturing at once.
	param.StartCapture();
	CConstCaptureParamMTProxy late(&param, &target, &source);
	EXPECT_TRUE(late.IsCapturing());
	param.StopCapture();
}

TEST_F(MTProxyFixture, ACurveChangedThreeTimesMakesOnePostAndShowsTheLastClone)
{
	CCaptureCurve curve;
	curve.SetValue(CConstantFunction(1.0f));
	CCaptureCurveMTProxy proxy(&curve, &target, &source);
	CProxyRecording recording(proxy, recorder);
	EXPECT_EQ(proxy.GetValue().Evaluate(0.0f), 1.0f);
	EXPECT_NE(&proxy.GetValue(), &curve.GetValue()) << "the proxy shows its own clone";

	curve.SetValue(CConstantFunction(2.0f));
	curve.SetValue(CConstantFunction(3.0f));
	curve.SetValue(CConstantFunction(4.0f));
	EXPECT_EQ(target.GetPendingCount(), 1);
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "V4");

	// A write shows its clone at once, silently; the source's change comes back through a post.
	proxy.SetValue(CConstantFunction(6.0f));
	EXPECT_EQ(proxy.GetValue().Evaluate(0.0f), 6.0f);
	EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 6.0f);
	EXPECT_EQ(recorder.TakeLog(), "");
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "V6");
}

TEST_F(MTProxyFixture, TextsAreComparedAsTextsWithNullAsEmpty)
{
	CCaptureString text;
	text.SetValue("a");
	CCaptureStringMTProxy proxy(&text, &target, &source);
	CProxyRecording recording(proxy, recorder);

	const char* shown = proxy.GetValue();
	text.SetValue("b");
	text.SetValue("a");
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "");
	EXPECT_EQ(proxy.GetValue(), shown) << "an unchanged text keeps its storage";

	proxy.SetValue("c");
	EXPECT_STREQ(text.GetValue(), "c");
	proxy.SetValue(nullptr);
	text.SetValue("");
	target.RunPending();
	EXPECT_EQ(recorder.TakeLog(), "V'c', V''");
	EXPECT_STREQ(proxy.GetValue(), "");
}

TEST_F(MTProxyFixture, PostsQueuedForADestroyedProxyRunNothingAndTheSourceForgetsIt)
{
	CCaptureCurve curve;
	curve.SetValue(CConstantFunction(1.0f));
	{
		CCaptureParamMTProxy paramProxy(&param, &target, &source);
		CConstCaptureCurveMTProxy curveProxy(&curve, &target, &source);
		param.SetValue(0.125f);
		param.StartCapture();
		curve.SetValue(CConstantFunction(2.0f));
		EXPECT_EQ(target.GetPendingCount(), 3);
	}
	// Memory checkers see any touch of the dead proxies here.
	EXPECT_EQ(target.RunPending(), 3);
	param.SetValue(0.25f);
	param.StopCapture();
	curve.SetValue(CConstantFunction(3.0f));
	EXPECT_EQ(target.GetPendingCount(), 0);
}

TEST_F(MTProxyFixture, AListenerMayDestroyTheProxyFromAPostedNotification)
{
	CCaptureParamMTProxy* proxy = new CCaptureParamMTProxy(&param, &target, &source);
	PellixTest::CFunctionCommand destroy(
	    [&proxy]
	    {
		    delete proxy;
		    proxy = nullptr;
	    });
	proxy->GetCaptureStartedEvent().AddListener(&destroy);
	param.StartCapture();
	param.SetValue(0.75f);
	EXPECT_EQ(target.RunPending(), 2) << "the update posted after the edge finds the proxy gone";
	EXPECT_EQ(proxy, nullptr);
	param.StopCapture();
	EXPECT_EQ(target.GetPendingCount(), 0);
}

// The sources live on a thread of their own, which pumps the source invoker between its changes;
// the test thread is the target. Every change ends at the latest value, also one that comes while
// the target takes the previous one; writes wait for the source thread; proxies die while the source
// keeps changing.
TEST(MTProxyThreads, ChangesOfAnotherThreadEndAtTheLatestValueAndDeadProxiesAreLeftAlone)
{
	CQueueInvoker target;
	CCaptureParam param;
	param.GetParamInfo().SetMax(1.0e9f);
	CCaptureCurve curve;
	curve.SetValue(CConstantFunction(0.0f));
	CCaptureString text;
	std::promise<CQueueInvoker*> sourceReady;
	std::atomic<bool> targetWritesDone(false), finished(false), checked(false), done(false);
	std::atomic<float> finalValue(0.0f);

	std::thread sourceThread(
	    [&]
	    {
		    CQueueInvoker source;
		    sourceReady.set_value(&source);
		    auto change = [&](int i)
		    {
			    if (i % 5 == 0)
				    param.StartCapture();
			    param.SetValue(static_cast<float>(i));
			    curve.SetValue(CConstantFunction(static_cast<float>(i)));
			    text.SetValue(std::to_string(i % 3).c_str());
			    if (i % 5 == 2)
				    param.StopCapture();
			    source.RunPending();
		    };
		    int i = 1;
		    for (; i < 3000 || !targetWritesDone.load(); ++i)
			    change(i);
		    param.StopCapture();
		    change(i * 5 + 1);
		    finalValue.store(param.GetValue());
		    finished.store(true);
		    while (!checked.load())
			    if (source.WaitForPending(1, 20))
				    source.RunPending();
		    while (!done.load())
			    change(++i);
		    source.RunPending();
	    });

	CQueueInvoker* source = sourceReady.get_future().get();
	{
		std::unique_ptr<CCaptureParamMTProxy> paramProxy(new CCaptureParamMTProxy(&param, &target, source));
		std::unique_ptr<CConstCaptureCurveMTProxy> curveProxy(new CConstCaptureCurveMTProxy(&curve, &target, source));
		std::unique_ptr<CConstCaptureStringMTProxy> textProxy(new CConstCaptureStringMTProxy(&text, &target, source));
		std::string edges;
		CScopedListener started(paramProxy->GetCaptureStartedEvent(), [&edges] { edges += 'S'; });
		CScopedListener ended(paramProxy->GetCaptureEndedEvent(), [&edges] { edges += 'E'; });

		for (int k = 0; k < 200; ++k)
		{
			paramProxy->SetValue(static_cast<float>(-k));
			target.RunPending();
		}
		targetWritesDone.store(true);
		// Pumps until the condition holds; gives up only after a long time without any post.
		auto pumpUntil = [&target](const std::function<bool()>& condition)
		{
			for (int idle = 0; !condition() && idle < 250;)
				if (target.WaitForPending(1, 20))
					target.RunPending(), idle = 0;
				else
					++idle;
			return condition();
		};
		const bool sourceFinished = pumpUntil([&] { return finished.load(); });
		EXPECT_TRUE(sourceFinished);
		const float expected = finalValue.load();
		pumpUntil([&] { return paramProxy->GetValue() == expected; });
		target.RunPending();
		EXPECT_EQ(paramProxy->GetValue(), expected);
		EXPECT_EQ(curveProxy->GetValue().Evaluate(0.0f), expected);
		EXPECT_STREQ(textProxy->GetValue(), std::to_string(static_cast<int>(expected) % 3).c_str());
		EXPECT_FALSE(paramProxy->IsCapturing());
		EXPECT_EQ(edges.find("SS"), std::string::npos) << edges;
		EXPECT_EQ(edges.find("EE"), std::string::npos) << edges;
		checked.store(true);
	}
	done.store(true);
	sourceThread.join();
	target.RunPending();
}

} // namespace
