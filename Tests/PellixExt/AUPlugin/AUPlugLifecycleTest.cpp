/*
 * Tests a plugin instance driven through CTestHost against a CProbeProduct: the channel layouts it
 * offers, its latency and tail, its idle timer, and how parameter values reach the probe filter.
 * The idle tests depend on call order. Nothing is pushed before the first Initialize, later ticks
 * push only changes, and a rendered block holds pushes off for eight ticks. Several tests also
 * check that values already handed over by Initialize, a push or Reset are not ramped again in the
 * next rendered block.
 */
#include "TestHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace PellixTest;

// Asks for the size first and sizes the table from it, so the entry count comes from the plugin,
// and the second call fills that buffer.
std::vector<AUChannelInfo> GetChannelTable(CTestHost& host)
{
	uint32_t size = 0;
	bool writable = true;
	EXPECT_EQ(AudioUnitGetPropertyInfo(host.Unit(), kPropertySupportedNumChannels, kScopeGlobal, 0, &size,
	                                   &writable),
	          kStatusNoError);
	std::vector<AUChannelInfo> table(size / sizeof(AUChannelInfo));
	EXPECT_EQ(AudioUnitGetProperty(host.Unit(), kPropertySupportedNumChannels, kScopeGlobal, 0, table.data(),
	                               &size),
	          kStatusNoError);
	return table;
}

TEST(AUPlugLifecycle, OffersTheFilterChannelsAndMonoOnlyWhenTheProductAsks)
{
	const struct
	{
		bool mono;
		int streams;
		std::vector<std::pair<int, int>> expected;
	} cases[] = {{false, 2, {{2, 2}}}, {true, 2, {{2, 2}, {1, 1}}}, {true, 1, {{1, 1}}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.streams);
		SProbeConfig config;
		config.inputStreams = c.streams;
		config.outputStreams = c.streams;
		CProbeProduct product(config, 50.0, c.mono);
		CTestHost host;
		const std::vector<AUChannelInfo> table = GetChannelTable(host);
		ASSERT_EQ(table.size(), c.expected.size());
		for (size_t i = 0; i < table.size(); ++i)
		{
			EXPECT_EQ(table[i].m_InChannels, c.expected[i].first);
			EXPECT_EQ(table[i].m_OutChannels, c.expected[i].second);
		}
	}
}

double GetSeconds(CTestHost& host, uint32_t property)
{
	// Starts at -1 so that a call that writes nothing shows up as a wrong value.
	double seconds = -1.0;
	uint32_t size = sizeof seconds;
	EXPECT_EQ(AudioUnitGetProperty(host.Unit(), property, kScopeGlobal, 0, &seconds, &size), kStatusNoError);
	return seconds;
}

TEST(AUPlugLifecycle, LatencyAndTailAreFilterSamplesOverTheRateAndZeroWithoutARate)
{
	SProbeConfig config;
	config.latency = 441;
	config.tail = 882;
	CProbeProduct product(config);
	CTestHost host;
	ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
	// 441 samples over 44100 Hz is 0.01 s, and 882 samples is 0.02 s.
	EXPECT_DOUBLE_EQ(GetSeconds(host, kPropertyLatency), 0.01);
	EXPECT_DOUBLE_EQ(GetSeconds(host, kPropertyTailTime), 0.02);

	AudioStreamFormat format = CTestHost::MakeFormat(0.0, 2, false);
	// The zero rate is set on output 0 directly, and both properties then come back as exactly
	// zero, hence EXPECT_EQ rather than the double compare.
	host.Plug().GetOutput(0)->SetStreamFormat(format);
	EXPECT_EQ(GetSeconds(host, kPropertyLatency), 0.0);
	EXPECT_EQ(GetSeconds(host, kPropertyTailTime), 0.0);
}

TEST(AUPlugLifecycle, IdlePeriodFollowsTheProductRefreshRate)
{
	const struct
	{
		double rate;
		int period;
	} cases[] = {{50.0, 10}, {0.0, 25}, {30.0, 17}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.rate);
		CProbeProduct product(SProbeConfig(), c.rate);
		CTestHost host;
		EXPECT_EQ(host.Timers().GetPeriod(host.Plug().GetIdleCommand()), c.period);
	}
}

TEST(AUPlugLifecycle, IdleTimerIsRemovedWhenTheInstanceCloses)
{
	CProbeProduct product;
	CTestHost host;
	// Opening registers exactly one timer, the idle one, and closing must remove it.
	EXPECT_EQ(host.Timers().GetTimerCount(), 1);
	EXPECT_EQ(host.Close(), kStatusNoError);
	EXPECT_EQ(host.Timers().GetTimerCount(), 0);
}

TEST(AUPlugLifecycle, IdlePushStartsWithTheFirstInitializeAndPushesOnlyChanges)
{
	CProbeProduct product;
	CTestHost host;
	CProbeFilter& probe = host.Probe();
	host.SetParam(2, 7.0f);
	host.Tick(20);
	EXPECT_TRUE(probe.TakePushedValues().empty()) << "no push before the first initialisation";

	ASSERT_EQ(host.Initialize(), kStatusNoError);
	// Initialize hands over the whole set once: parameter 1 at 0, parameter 2 at the 7 set above,
	// and parameter 3 at its default 4.
	EXPECT_EQ(probe.TakePushedValues(), (std::vector<std::vector<float>>{{0.0f, 7.0f, 4.0f}}));
	// The flag starts set: the first tick pushes once although nothing changed since.
	host.Tick();
	EXPECT_EQ(probe.TakePushedValues().size(), 1u);
	host.Tick(5);
	EXPECT_TRUE(probe.TakePushedValues().empty());

	host.SetParam(1, 3.0f);
	host.Tick();
	EXPECT_EQ(probe.TakePushedValues(), (std::vector<std::vector<float>>{{3.0f, 7.0f, 4.0f}}));
}

TEST(AUPlugLifecycle, IdlePushWaitsEightTicksAfterARenderedBlockAndTheNextBlockDoesNotRampAgain)
{
	CProbeProduct product;
	CTestHost host;
	CProbeFilter& probe = host.Probe();
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	// Brings the tick counter round to 0.
	host.Tick(8);
	host.Render(64);
	probe.TakePushedValues();
	probe.TakeBlocks();

	host.SetParam(1, 9.0f);
	// Eight ticks after the block nothing goes out, and the ninth tick pushes.
	host.Tick(8);
	EXPECT_TRUE(probe.TakePushedValues().empty()) << "no push within 8 ticks of a block";
	host.Tick();
	// Parameter 2 shows its default of 2 because this host never set it.
	EXPECT_EQ(probe.TakePushedValues(), (std::vector<std::vector<float>>{{9.0f, 2.0f, 4.0f}}));

	// The push recorded what it handed over: the filter is not ramped to the same value again.
	host.Render(64);
	const std::vector<SProbeBlock> blocks = probe.TakeBlocks();
	ASSERT_EQ(blocks.size(), 1u);
	// The block carries no parameter sets because the pushed 9 already counts as the filter's
	// value.
	EXPECT_TRUE(blocks[0].sets.empty());
}

TEST(AUPlugLifecycle, FirstBlockAfterInitializeDoesNotRampFromZero)
{
	CProbeProduct product;
	CTestHost host;
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.Render(32);
	const std::vector<SProbeBlock> blocks = host.Probe().TakeBlocks();
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_TRUE(blocks[0].sets.empty()) << "the defaults were handed over by the initialisation";
}

TEST(AUPlugLifecycle, ResetHandsTheHostValuesToTheFilterAndRestartsAutomationGestures)
{
	CProbeProduct product;
	CTestHost host;
	ASSERT_EQ(host.SetFormat(48000.0, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.Probe().TakePushedValues();
	host.SetParam(3, 1.5f);
	Pellix::Audio::Plugin::CAutomationSettings& automation =
	    host.Plug().GetInternals().GetMIDIController().GetAutomationSettings();
	// Only automation slot 0 is enabled, so after Reset only adapter 0 is capturing.
	automation.GetAt(0).Enable(true);
	automation.GetAt(1).Enable(false);
	ASSERT_EQ(host.Reset(), kStatusNoError);
	// Reset pushes the host's current values: parameter 3 at the 1.5 set above, and the others at
	// their defaults 0 and 2.
	EXPECT_EQ(host.Probe().TakePushedValues(), (std::vector<std::vector<float>>{{0.0f, 2.0f, 1.5f}}));
	// The filter has been given a rate twice, and each time it was the 48 kHz set by SetFormat.
	EXPECT_EQ(host.Probe().GetSampleRates(), (std::vector<double>{48000.0, 48000.0}));
	// An output with automation is inside a gesture after a reset.
	EXPECT_TRUE(host.Plug().GetOutputAdapters().GetAdapter(0).IsCapturing());
	EXPECT_FALSE(host.Plug().GetOutputAdapters().GetAdapter(1).IsCapturing());

	host.Render(32);
	// The values handed over by Reset count as current, so the next block sets nothing.
	EXPECT_TRUE(host.Probe().TakeBlocks()[0].sets.empty());
}
} // namespace
