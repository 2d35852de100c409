/*
 * Checks COutputDataSync, which turns a sample rate and a refresh rate into a period of samples
 * and reports IsDue once AddSamples has counted at least that many since the last Acknowledge. It
 * then checks COutputDataSyncMux, which passes the same calls on to whichever of two filters'
 * syncs exist, and finally the default stream names and the copying of CProcessInfo.
 */
#include "RecordingFilter.h"

#include "Pellix/Audio/DSP/COutputDataSync.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"

#include <gtest/gtest.h>

using namespace Pellix::Audio::DSP;

TEST(OutputDataSync, PeriodIsSampleRateOverRefreshRateTruncated)
{
	struct Case
	{
		double sampleRate;
		double refreshRate;
		int period;
	};
	// 44100 / 50 is exactly 882, and 48000 / 7 = 6857.14 truncates to 6857; a zero on either side
	// gives a period of 0.
	const Case cases[] = {{44100.0, 50.0, 882}, {48000.0, 7.0, 6857}, {44100.0, 0.0, 0}, {0.0, 50.0, 0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.sampleRate << " / " << c.refreshRate);
		COutputDataSync sync;
		sync.SetRefreshRate(c.refreshRate);
		sync.SetSampleRate(c.sampleRate);
		EXPECT_EQ(sync.GetPeriod(), c.period);
		EXPECT_EQ(sync.GetRefreshRate(), c.refreshRate);
		EXPECT_TRUE(sync.IsDue()) << "due at once after a new sample rate";
	}
}

TEST(OutputDataSync, BecomesDueOnceAPeriodOfSamplesHasPassed)
{
	COutputDataSync sync;
	sync.SetRefreshRate(50.0);
	sync.SetSampleRate(44100.0);
	sync.Acknowledge();
	EXPECT_FALSE(sync.IsDue());
	sync.AddSamples(512);
	// With a period of 882, the first 512 samples fall short, and the second 512 bring the count
	// to 1024, past it.
	EXPECT_FALSE(sync.IsDue());
	sync.AddSamples(512);
	EXPECT_TRUE(sync.IsDue());

	// A new refresh rate keeps the counter: 1024 samples are past a period of 441 at once.
	sync.SetRefreshRate(100.0);
	EXPECT_TRUE(sync.IsDue());
	sync.Acknowledge();
	sync.SetRefreshRate(0.0);
	EXPECT_TRUE(sync.IsDue()) << "a refresh rate of 0 is due after every block";
}

TEST(OutputDataSync, CounterSaturatesInsteadOfWrapping)
{
	COutputDataSync sync;
	sync.SetRefreshRate(1.0);
	sync.SetSampleRate(44100.0);
	for (int i = 0; i < 5; ++i)
		sync.AddSamples(1 << 30);
	EXPECT_TRUE(sync.IsDue());
}

namespace
{

// Lets each test switch the filter's sync off, so the mux meets a filter that reports none.
class CSyncFilter : public PellixTest::CRecordingFilter
{
public:
	Pellix::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return m_HasSync ? &m_Sync : nullptr; }
	bool m_HasSync = true;
	COutputDataSync m_Sync;
};

} // namespace

TEST(OutputDataSyncMux, ForwardsToTheSyncsThatExist)
{
	CSyncFilter first;
	CSyncFilter second;
	first.m_HasSync = false;
	second.m_HasSync = false;
	COutputDataSyncMux mux(&first, &second);
	// With no sync behind either filter, the mux offers none of its own, is never due, and
	// Acknowledge has nothing to reach.
	EXPECT_EQ(mux.GetSync(), nullptr);
	EXPECT_FALSE(mux.IsDue());
	EXPECT_EQ(mux.GetRefreshRate(), 0.0);
	mux.Acknowledge();

	second.m_HasSync = true;
	second.m_Sync.SetSampleRate(1000.0);
	EXPECT_EQ(mux.GetSync(), &mux);
	mux.SetRefreshRate(10.0);
	EXPECT_EQ(first.m_Sync.GetRefreshRate(), 0.0) << "a filter without a sync is skipped";
	// 1000 samples per second over 10 refreshes per second gives 100.
	EXPECT_EQ(second.m_Sync.GetPeriod(), 100);
	EXPECT_EQ(mux.GetRefreshRate(), 10.0);
	EXPECT_FALSE(mux.IsDue()) << "the counter was left at the old period of 0";
	second.m_Sync.AddSamples(100);
	EXPECT_TRUE(mux.IsDue());
	mux.Acknowledge();
	EXPECT_FALSE(second.m_Sync.IsDue());
}

TEST(ProcessInfo, DefaultDescriptionsAreNamedInAndOutAndArraysAreCopied)
{
	CProcessInfo info(2, 1);
	ASSERT_EQ(info.GetInputs().GetCount(), 2);
	ASSERT_EQ(info.GetOutputs().GetCount(), 1);
	EXPECT_STREQ(info.GetInputs().GetAt(0).GetName(), "In");
	EXPECT_STREQ(info.GetInputs().GetAt(1).GetName(), "In");
	EXPECT_STREQ(info.GetOutputs().GetAt(0).GetName(), "Out");
	EXPECT_STREQ(info.GetOutputs().GetAt(0).GetComment(), "");

	const CInputInfo inputs[1] = {CInputInfo("Left", "the left channel")};
	CProcessInfo named(1, 0, inputs, nullptr);
	CProcessInfo copy(named);
	EXPECT_STREQ(copy.GetInputs().GetAt(0).GetName(), "Left");
	EXPECT_STREQ(copy.GetInputs().GetAt(0).GetComment(), "the left channel");
	EXPECT_EQ(copy.GetOutputs().GetCount(), 0);
}
