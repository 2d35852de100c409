/*
 * Drives a parameter proxy and a text proxy from a second thread while the test thread advances a
 * manual timer, checking that each notification the proxies send arrives on the timer's thread,
 * that gesture edges alternate and that the last value written is the one shown. CMTParam is the
 * thread-safe source: its value and capture flag are atomics, and each setter notifies only when
 * the exchange reports a real change. The writing thread changes values, starts and stops gestures
 * and toggles the proxy's pause, while the test thread calls Advance(50) until the done flag is
 * set. One more tick after the join publishes whatever was still pending.
 */
#include "DataModel/FactorySource.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/Objects/CCaptureParamTimerProxy.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/TConstCaptureObjectTimerProxy.h"
#include "Pellix/System/CMTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CManualTimerProvider;
using PellixTest::CScopedListener;

// A parameter changed on another thread, as the plug-in's are by the host: the value and the gesture
// are atomics and the events are locked.
class CMTParam : public virtual ICaptureParam
{
public:
	CMTParam()
	    : m_Info(kParamTypeReal, "p", nullptr, nullptr, nullptr, 0.0f, 1000000.0f), m_Value(0.0f),
	      m_Capturing(false)
	{
	}

	Pellix::Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	float GetValue() const override { return m_Value.load(); }
	void SetValue(float value) override
	{
		// exchange returns the old value, so setting the value it already holds notifies nothing.
		if (m_Value.exchange(value) != value)
			m_ValueChangedEvent.Notify();
	}
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const IConstParamInfo& GetInfo() const override { return m_Info; }
	void StartCapture() override
	{
		// A second StartCapture finds the flag already set and stays silent, and a StopCapture
		// without a start finds it clear, so the source's own edges always alternate.
		if (!m_Capturing.exchange(true))
			m_CaptureStartedEvent.Notify();
	}
	void StopCapture() override
	{
		if (m_Capturing.exchange(false))
			m_CaptureEndedEvent.Notify();
	}
	bool IsCapturing() const override { return m_Capturing.load(); }
	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }

private:
	CParamInfo m_Info;
	std::atomic<float> m_Value;
	std::atomic<bool> m_Capturing;
	mutable Pellix::System::CMTEventProvider m_ValueChangedEvent;
	mutable Pellix::System::CMTEventProvider m_CaptureStartedEvent;
	mutable Pellix::System::CMTEventProvider m_CaptureEndedEvent;
};

// Gesture events must alternate, starting with a start: "S" never follows "S", nor "E" an "E".
bool GesturesAlternate(const std::string& log)
{
	// Starting from 'E' means the first gesture entry must be 'S'; a log whose first edge is 'E'
	// fails.
	char last = 'E';
	for (std::size_t i = 0; i < log.size(); ++i)
	{
		// Entries are joined by ", ", so an entry begins at index 0 or two past a comma; for "S,
		// V, E" that is indices 0, 3 and 6, and the 'V' at 3 is skipped.
		const bool entryStart = i == 0 || (i >= 2 && log[i - 2] == ',');
		if (!entryStart || (log[i] != 'S' && log[i] != 'E'))
			continue;
		if (log[i] == last)
			return false;
		last = log[i];
	}
	return true;
}

const int kChanges = 2000;

TEST(TimerProxyThreads, ParameterChangesAndGesturesOfAnotherThreadArePublishedOnTheTimersThread)
{
	CManualTimerProvider timer;
	CMTParam source;
	CConstCaptureParamTimerProxy proxy(source, timer);
	CEventRecorder recorder;
	const std::thread::id timerThread = std::this_thread::get_id();
	std::atomic<int> foreignCalls(0);
	auto record = [&](const std::string& entry)
	{
		if (std::this_thread::get_id() != timerThread)
			++foreignCalls;
		recorder.Record(entry);
	};
	CScopedListener changed(proxy.GetValueChangedEvent(), [&] { record("V"); });
	CScopedListener started(proxy.GetCaptureStartedEvent(), [&] { record("S"); });
	CScopedListener ended(proxy.GetCaptureEndedEvent(), [&] { record("E"); });

	std::atomic<bool> done(false);
	std::thread host(
	    [&]
	    {
		    // Gestures start at multiples of 7 and stop three changes later, for example 7 to 10,
		    // so some value changes fall inside a gesture and some outside it; the pause turns on
		    // at multiples of 200 and off at the other multiples of 100.
		    for (int i = 1; i <= kChanges; ++i)
		    {
			    if (i % 7 == 0)
				    source.StartCapture();
			    source.SetValue(static_cast<float>(i));
			    if (i % 7 == 3)
				    source.StopCapture();
			    // The pause option is written by yet another party than the timer.
			    if (i % 100 == 0)
				    proxy.SetPaused(i % 200 == 0);
		    }
		    source.StopCapture();
		    // Unpausing before done is set lets the tick after the join publish the last value,
		    // 2000.
		    proxy.SetPaused(false);
		    done.store(true);
	    });
	int ticks = 0;
	// Each Advance runs on this thread, so any listener call from the host thread would be counted
	// in foreignCalls.
	while (!done.load())
	{
		timer.Advance(50);
		++ticks;
	}
	host.join();
	timer.Advance(50);
	++ticks;

	const std::string log = recorder.GetLog();
	EXPECT_EQ(foreignCalls.load(), 0);
	EXPECT_TRUE(GesturesAlternate(log)) << log;
	EXPECT_FALSE(proxy.IsCapturing());
	EXPECT_EQ(proxy.GetValue(), static_cast<float>(kChanges));
	// At most a start, a change and an end per tick.
	EXPECT_LE(recorder.GetCount(), 3 * ticks);
}

typedef PellixTest::TFactorySource<const char*, IConstStringInfo, CStringInfo,
                                   Pellix::System::CMTEventProvider>
    CMTStringSource;

TEST(TimerProxyThreads, TextsOfAnotherThreadAreCopiedOnTheTimersThreadAndEndAtTheLatest)
{
	CManualTimerProvider timer;
	CMTStringSource source;
	source.SetValue("0");
	TConstCaptureObjectTimerProxy<const char*, IConstStringInfo> proxy(source, timer);
	// Each published text is read on the timer's thread while the other thread keeps writing.
	std::string seen;
	// Copying into a std::string during the notification reads the proxy's text on the timer's
	// thread while the other thread may still be writing.
	CScopedListener changed(proxy.GetValueChangedEvent(), [&] { seen = proxy.GetValue(); });

	std::atomic<bool> done(false);
	std::thread audio(
	    [&]
	    {
		    for (int i = 1; i <= kChanges; ++i)
			    source.SetValue(std::to_string(i).c_str());
		    done.store(true);
	    });
	while (!done.load())
		timer.Advance(50);
	audio.join();
	// This final tick, after the join, is what makes seen end at "2000" rather than at an earlier
	// text.
	timer.Advance(50);
	EXPECT_EQ(seen, std::to_string(kChanges));
	EXPECT_STREQ(proxy.GetValue(), std::to_string(kChanges).c_str());
}

} // namespace
