/*
 * Checks the render path through the probe filter, which doubles its input and records each
 * block's value sets, streams, silence flag and MIDI events. A changed input reaches the filter as
 * a start set plus a per-frame step set over the next block with frames, then once as the final
 * values, then not again. It also covers how in-place, interleaved and mono buffers map to
 * streams, the silence threshold, the bypass boundary and output publication once per 882 frames.
 * Further cases cover gestures for automated outputs, control changes on the MIDI output, the
 * bounded MIDI queue, a render that fails, bypass at start-up and trigger parameters.
 */
#include "TestHost.h"

#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"

#include "StandIn/AudioUnit/AUEventBus.h"
#include "StandIn/CoreMIDI/MIDIPacketList.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
using namespace PellixTest;
typedef std::vector<std::vector<float>> CSets;

// An instance over the probe filter, initialised at 44.1 kHz in stereo.
class AUPlugRender : public ::testing::Test
{
protected:
	AUPlugRender()
	{
		// SetFormat must come before Initialize; the blocks recorded so far are dropped, so each
		// test starts from an empty record.
		EXPECT_EQ(m_Host.SetFormat(44100.0, 2), kStatusNoError);
		EXPECT_EQ(m_Host.Initialize(), kStatusNoError);
		m_Host.Probe().TakeBlocks();
	}

	// Renders one block and returns the value sets the filter received.
	CSets RenderSets(uint32_t frames)
	{
		// Expects exactly one block per render; with none the sets come back empty.
		EXPECT_EQ(m_Host.Render(frames), kStatusNoError);
		std::vector<SProbeBlock> blocks = m_Host.Probe().TakeBlocks();
		EXPECT_EQ(blocks.size(), 1u);
		return blocks.empty() ? CSets() : blocks[0].sets;
	}

	CProbeProduct m_Product;
	CTestHost m_Host;
};

TEST_F(AUPlugRender, ChangedValueIsRampedOverTheNextBlockThenHandedOverOnceThenNothing)
{
	m_Host.SetParam(1, 1.0f);
	// P0 goes from 0 to 1 over 512 frames: the first set holds the start values (0, 2, 4) and the
	// second a step of 1/512 per frame for P0 only.
	EXPECT_EQ(RenderSets(512), (CSets{{0.0f, 2.0f, 4.0f}, {1.0f / 512, 0.0f, 0.0f}}));
	// The next block hands over the reached value once, and the block after it hands over nothing.
	EXPECT_EQ(RenderSets(512), (CSets{{1.0f, 2.0f, 4.0f}}));
	EXPECT_EQ(RenderSets(512), CSets());
}

TEST_F(AUPlugRender, ChangeBeforeAnEmptyBlockIsRampedByTheNextBlockWithFrames)
{
	m_Host.SetParam(1, 1.0f);
	// A block without frames hands over nothing and keeps the change for the next one, whose step
	// is then 1/64.
	EXPECT_EQ(RenderSets(0), CSets());
	EXPECT_EQ(RenderSets(64), (CSets{{0.0f, 2.0f, 4.0f}, {1.0f / 64, 0.0f, 0.0f}}));
}

TEST_F(AUPlugRender, HostRampIsPassedOnAndTheNextBlockGoesOnFromWhereItEnded)
{
	// A host ramp from 0 to 1 over 512 frames gives the same start and step as a plain change.
	ASSERT_EQ(m_Host.Ramp(1, 0.0f, 1.0f, 512), kStatusNoError);
	EXPECT_EQ(RenderSets(512), (CSets{{0.0f, 2.0f, 4.0f}, {1.0f / 512, 0.0f, 0.0f}}));
	// No jump back to the value from before the ramp.
	EXPECT_EQ(RenderSets(512), (CSets{{1.0f, 2.0f, 4.0f}}));
	EXPECT_EQ(RenderSets(512), CSets());
}

TEST_F(AUPlugRender, InPlaceBuffersAliasInputAndOutput)
{
	// Channel 1 is offset by 100 frames' worth of signal, so the two channels cannot be mixed up.
	m_Host.SetSignal([](int channel, long frame)
	                 { return 0.001f * static_cast<float>(frame + 100 * channel); });
	ASSERT_EQ(m_Host.Render(16), kStatusNoError);
	const SProbeBlock block = m_Host.Probe().TakeBlocks().at(0);
	// The same pointers for input and output, so the filter works in place.
	EXPECT_EQ(block.inputData, block.outputData);
	EXPECT_EQ(block.inputStrides, (std::vector<int>{1, 1}));
	for (int n = 0; n < 16; ++n)
	{
		// The probe doubles: frame n on channel 0 comes in at 0.001 * n and goes out at 0.002 * n.
		EXPECT_FLOAT_EQ(m_Host.Output()[0][n], 0.002f * n);
		EXPECT_FLOAT_EQ(m_Host.Output()[1][n], 0.002f * (n + 100));
	}
}

TEST(AUPlugStreams, InterleavedStereoBufferGivesTwoStreamsWithStrideTwo)
{
	CProbeProduct product;
	CTestHost host;
	ASSERT_EQ(host.SetFormat(44100.0, 2, true), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	// A constant 0.25 on the left and -0.5 on the right.
	host.SetSignal([](int channel, long frame) { return channel == 0 ? 0.25f : -0.5f + 0.0f * frame; });
	ASSERT_EQ(host.Render(8), kStatusNoError);
	const SProbeBlock block = host.Probe().TakeBlocks().at(0);
	// One interleaved buffer gives two streams with stride 2, the right one starting one float
	// after the left.
	EXPECT_EQ(block.inputStrides, (std::vector<int>{2, 2}));
	EXPECT_EQ(block.inputData[1], block.inputData[0] + 1);
	EXPECT_EQ(host.Output()[0], std::vector<float>(8, 0.5f));
	EXPECT_EQ(host.Output()[1], std::vector<float>(8, -1.0f));
}

TEST(AUPlugStreams, MonoBufferFeedsStreamZeroAndTheOtherStreamsReadSilenceAndWriteNowhere)
{
	CProbeProduct product(SProbeConfig(), 50.0, true);
	CTestHost host;
	ASSERT_EQ(host.SetFormat(44100.0, 1), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.SetSignal([](int, long) { return 0.25f; });
	ASSERT_EQ(host.Render(8), kStatusNoError);
	const SProbeBlock block = host.Probe().TakeBlocks().at(0);
	// Stream 1 has stride 0 on both sides: it reads a single silent value and writes to a place
	// apart from stream 0's input, so only one output channel exists.
	EXPECT_EQ(block.inputStrides, (std::vector<int>{1, 0}));
	EXPECT_EQ(block.outputStrides, (std::vector<int>{1, 0}));
	EXPECT_EQ(block.inputData[1][0], 0.0f);
	EXPECT_NE(block.outputData[1], block.inputData[0]);
	EXPECT_EQ(host.Output().size(), 1u);
	EXPECT_EQ(host.Output()[0], std::vector<float>(8, 0.5f));
}

TEST(AUPlugStreams, SilentPathTakesOnlyInputsAtMostTheThresholdAndOnlyForFiltersWithInputs)
{
	// The largest float not above 1e-10 and the next float up, so the threshold is tested on both
	// sides of its edge.
	const float belowThreshold = 9.9999994e-11f;
	const float nearestAbove = 1.0000000133e-10f;
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const struct
	{
		const char* name;
		int inputStreams;
		float level;
		float oneSample;
		bool silent;
	} cases[] = {
	    {"all at the largest float not above 1e-10", 2, belowThreshold, belowThreshold, true},
	    {"one sample at the float nearest 1e-10", 2, belowThreshold, nearestAbove, false},
	    {"a NaN does not end silence", 2, 0.0f, nan, true},
	    {"a loud last sample", 2, 0.0f, -0.5f, false},
	    {"a filter without inputs", 0, 0.0f, 0.0f, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SProbeConfig config;
		config.inputStreams = c.inputStreams;
		CProbeProduct product(config);
		CTestHost host;
		ASSERT_EQ(host.Initialize(), kStatusNoError);
		host.SetSignal([&c](int channel, long frame)
		               { return channel == 1 && frame == 31 ? c.oneSample : c.level; });
		ASSERT_EQ(host.Render(32), kStatusNoError);
		EXPECT_EQ(host.Probe().TakeBlocks().at(0).silent, c.silent);
	}
}

TEST_F(AUPlugRender, BypassTakesEffectOnlyAboveOneHalf)
{
	auto& bypass = m_Host.Plug().GetInternals().GetGlobalBypassManager();
	m_Host.SetParam(0, 0.5f);
	m_Host.Render(16);
	// At exactly 0.5 IsActive is true; the smallest float above 0.5 makes it false.
	EXPECT_TRUE(bypass.IsActive());
	m_Host.SetParam(0, std::nextafter(0.5f, 1.0f));
	m_Host.Render(16);
	EXPECT_FALSE(bypass.IsActive());
}

TEST_F(AUPlugRender, OutputsArePublishedOncePerPeriodOf882SamplesAt44100)
{
	// 44100 / 882 = 50 publications a second.
	const int before = m_Host.Probe().GetUpdateCount();
	std::vector<int> published;
	for (int block = 0; block < 6; ++block)
	{
		m_Host.Render(512);
		published.push_back(m_Host.Probe().GetUpdateCount() - before);
	}
	// Due at once after the initialisation, then every second 512-frame block.
	EXPECT_EQ(published, (std::vector<int>{1, 1, 2, 2, 3, 3}));
}

// The global refresh rate, confirmed on the GUI thread while the host renders, reaches the period of
// the instance's output publication.
TEST_F(AUPlugRender, TheGlobalRefreshRateMayChangeWhileAnotherThreadRenders)
{
	Pellix::Audio::Plugin::CAudioPluginDefaultSettings* global =
	    m_Host.Plug().GetInternals().GetStaticSettings()->GetDefaultSettings();
	ASSERT_NE(global, nullptr);
	const double before = global->GetOutputRefreshRate();
	const int kBlocks = 200;
	std::thread render(
	    [this]
	    {
		    for (int block = 0; block < kBlocks; ++block)
			    EXPECT_EQ(m_Host.Render(256), kStatusNoError);
	    });
	// Two hundred changes alternate between 100 and 25, and the last (index 199) sets 25, which
	// the instance's output sync must hold once both threads are done.
	for (int change = 0; change < kBlocks; ++change)
		global->SetOutputRefreshRate(change % 2 == 0 ? 100.0 : 25.0);
	render.join();
	EXPECT_EQ(m_Host.Plug().GetInternals().GetOutputDataSync().GetRefreshRate(), 25.0);
	// The default settings are shared by the whole process, so the rate is put back for later
	// tests.
	global->SetOutputRefreshRate(before);
}

// As in the parameters test, the event type modulo 3 picks the letter recorded with the parameter
// id.
void RecordEvent(void* context, const AudioUnitEvent& event)
{
	static const char* const kinds[] = {"V", "B", "E"};
	static_cast<CEventRecorder*>(context)->Record(kinds[event.m_EventType % 3],
	                                              event.m_Parameter.m_ParameterId);
}

TEST_F(AUPlugRender, AutomatedOutputSendsAGestureFromRenderedBlocksOnly)
{
	auto& automation = m_Host.Plug().GetInternals().GetMIDIController().GetAutomationSettings();
	// Only output 0 has automation switched on; output 1 still gets its value but sends no
	// gesture.
	automation.GetAt(0).Enable(true);
	automation.GetAt(1).Enable(false);
	m_Host.Probe().SetOutput(0, 0.25f);
	m_Host.Probe().SetOutput(1, 0.75f);
	CEventRecorder events;
	StandIn::AudioUnit::CAUEventBus& bus = StandIn::AudioUnit::CAUEventBus::GetProcessBus();
	const uint64_t token = bus.Subscribe(&RecordEvent, &events);
	// 882 frames reach one publication.
	m_Host.Render(882);
	// Output 0 is host parameter N + 1 = 4.
	EXPECT_EQ(events.TakeLog(), "B4, V4, E4");
	EXPECT_FLOAT_EQ(m_Host.Param(4), 0.25f);
	EXPECT_FLOAT_EQ(m_Host.Param(5), 0.75f);

	// The idle push refreshes the outputs without gestures.
	m_Host.Probe().SetOutput(0, 0.5f);
	m_Host.SetParam(1, 1.0f);
	// Ten ticks are enough for idle pushes to start, which need eight without a block.
	m_Host.Tick(10);
	bus.Unsubscribe(token);
	EXPECT_EQ(events.GetLog(), "");
	EXPECT_FLOAT_EQ(m_Host.Param(4), 0.5f);
}

// Collects each packet's bytes in order and the time stamp of the last delivery; MIDIPacketNext
// steps over packets of any length.
struct SMIDIOutput
{
	std::vector<std::vector<uint8_t>> messages;
	double sampleTime = -1.0;

	static OSStatus Receive(void* userData, const AudioTimeStamp* timeStamp, uint32_t,
	                        const MIDIPacketList* packets)
	{
		auto& self = *static_cast<SMIDIOutput*>(userData);
		self.sampleTime = timeStamp->m_SampleTime;
		// The packet list is read through its own count, so an empty list leaves the messages as
		// they were.
		const MIDIPacket* packet = &packets->m_Packet[0];
		for (uint32_t i = 0; i < packets->m_NumPackets; ++i, packet = MIDIPacketNext(packet))
			self.messages.emplace_back(packet->m_Data, packet->m_Data + packet->m_Length);
		return kStatusNoError;
	}
};

TEST_F(AUPlugRender, OutputValuesGoOutAsControlChangesOnlyForValidChannelsAndControllers)
{
	SMIDIOutput received;
	AUMIDIOutputCallbackStruct callback{&SMIDIOutput::Receive, &received};
	ASSERT_EQ(AudioUnitSetProperty(m_Host.Unit(), kPropertyMIDIOutputCallback, kScopeGlobal, 0, &callback,
	                               sizeof callback),
	          kStatusNoError);
	auto& settings = m_Host.Plug().GetInternals().GetMIDIController().GetOutputCCSettings();
	settings.GetAt(1).Enable(false);
	Pellix::Audio::Plugin::IMIDICCSetting& setting = settings.GetAt(0);
	setting.SetMin(0.0f);
	setting.SetMax(1.0f);
	setting.SetResponse(Pellix::DataModel::Objects::kParamValueCurveLinear);
	setting.Enable(true);

	// Values map linearly from 0 to 1 onto 0 to 127: 0.5 gives 64, and 2 and -1 are clamped to 127
	// and 0.
	const struct
	{
		int channel;
		int controller;
		float value;
		std::vector<std::vector<uint8_t>> expected;
	} cases[] = {
	    {1, 7, 0.5f, {{0xB0, 7, 64}}},
	    {1, 7, 1.0f, {{0xB0, 7, 127}}},
	    {1, 7, 2.0f, {{0xB0, 7, 127}}},
	    {1, 7, -1.0f, {{0xB0, 7, 0}}},
	    {16, 9, 0.0f, {{0xBF, 9, 0}}},
	    {0, 7, 0.5f, {}},
	    {17, 7, 0.5f, {}},
	    {1, 128, 0.5f, {}},
	    {1, -1, 0.5f, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.channel << " " << c.controller << " " << c.value);
		setting.SetChannel(c.channel);
		setting.SetCC(c.controller);
		m_Host.Probe().SetOutput(0, c.value);
		received.messages.clear();
		received.sampleTime = -1.0;
		// Read before the render, so it is the first frame of the block the messages come from.
		const double blockStart = static_cast<double>(m_Host.GetRenderedFrames());
		// Each 882-frame block publishes.
		m_Host.Render(882);
		EXPECT_EQ(received.messages, c.expected);
		// The block's own time stamp goes with its messages.
		if (!c.expected.empty())
		{
			EXPECT_EQ(received.sampleTime, blockStart);
		}
	}

	// The idle push sends none, and a null callback switches the output off.
	setting.SetChannel(1);
	setting.SetCC(7);
	received.messages.clear();
	m_Host.SetParam(1, 1.0f);
	// The idle push refreshes the outputs but sends no control change.
	m_Host.Tick(10);
	EXPECT_TRUE(received.messages.empty());
	AUMIDIOutputCallbackStruct off{nullptr, nullptr};
	// A null callback stops any later block from sending.
	AudioUnitSetProperty(m_Host.Unit(), kPropertyMIDIOutputCallback, kScopeGlobal, 0, &off, sizeof off);
	m_Host.Render(882);
	EXPECT_TRUE(received.messages.empty());
}

TEST_F(AUPlugRender, QueuedMIDIReachesTheNextBlockAndTheQueueIsBoundedWithoutRendering)
{
	ASSERT_EQ(m_Host.MIDI(0x93, 60, 100), kStatusNoError);
	m_Host.Render(16);
	// A queued event reaches the next rendered block once and is gone from the one after it.
	EXPECT_EQ(m_Host.Probe().TakeBlocks().at(0).events,
	          (std::vector<std::vector<unsigned char>>{{0x93, 60, 100}}));
	m_Host.Render(16);
	EXPECT_TRUE(m_Host.Probe().TakeBlocks().at(0).events.empty());

	const int limit = PellixExt::AUPlugin::CAUPlug::kMaxPendingMIDIEvents;
	// A hundred more than the limit while nothing renders: the oldest hundred are dropped.
	for (int i = 0; i < limit + 100; ++i)
		m_Host.MIDI(0x80, static_cast<uint32_t>(i % 128), 0);
	EXPECT_EQ(m_Host.Plug().GetPendingMIDIEventCount(), limit);
	m_Host.Render(16);
	const std::vector<std::vector<unsigned char>> events = m_Host.Probe().TakeBlocks().at(0).events;
	ASSERT_EQ(static_cast<int>(events.size()), limit);
	// The newest are kept.
	EXPECT_EQ(events.back()[1], (limit + 99) % 128);
	EXPECT_EQ(m_Host.Plug().GetPendingMIDIEventCount(), 0);
}

TEST_F(AUPlugRender, FailedBaseRenderStillPublishesAndReportsTheFailure)
{
	AUInputCallback none{nullptr, nullptr};
	// With no input callback the base render fails.
	AudioUnitSetProperty(m_Host.Unit(), kPropertyInputCallback, kScopeInput, 0, &none, sizeof none);
	const int before = m_Host.Probe().GetUpdateCount();
	EXPECT_EQ(m_Host.Render(64), kStatusNoInputConnection);
	// The failed render gives the filter no block, yet the outputs are still published once.
	EXPECT_TRUE(m_Host.Probe().TakeBlocks().empty());
	EXPECT_EQ(m_Host.Probe().GetUpdateCount(), before + 1);
}
} // namespace

namespace
{
using namespace PellixTest;

// The probe doubles its input: a bypassed block gives the input back, a processed one twice it.
TEST(AUPlugBypass, AnInstanceBypassedBeforeItsFirstBlockStartsBypassedAndLaterChangesFade)
{
	struct SCase
	{
		const char* what;
		bool beforeInitialize;
	};
	// The bypass is set either before Initialize or after it but before any block.
	for (const SCase& c : {SCase{"set before initialisation", true}, SCase{"set before the first block", false}})
	{
		SCOPED_TRACE(c.what);
		CProbeProduct product;
		CTestHost host;
		ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
		if (c.beforeInitialize)
			host.SetParam(0, 1.0f);
		ASSERT_EQ(host.Initialize(), kStatusNoError);
		if (!c.beforeInitialize)
			host.SetParam(0, 1.0f);
		host.SetSignal([](int, long) { return 0.5f; });
		ASSERT_EQ(host.Render(1024), kStatusNoError);
		for (const std::vector<float>& channel : host.Output())
		{
			ASSERT_EQ(channel.size(), 1024u);
			// Every output frame equals the 0.5 input, so the first block is bypassed in full with
			// no fade from the doubled signal.
			EXPECT_EQ(*std::min_element(channel.begin(), channel.end()), 0.5f);
			EXPECT_EQ(*std::max_element(channel.begin(), channel.end()), 0.5f);
		}

		// Switching back on fades in over the 10 ms that follow.
		host.SetParam(0, 0.0f);
		ASSERT_EQ(host.Render(64), kStatusNoError);
		// The host's output keeps every rendered block, so the new block starts at frame 1024.
		const std::vector<float>& left = host.Output()[0];
		// The new block rises towards the doubled 1.0 without reaching it within 64 frames, and
		// the fade is still running.
		EXPECT_GT(left[1024 + 63], left[1024]);
		EXPECT_LT(left[1024 + 63], 1.0f);
		EXPECT_TRUE(host.Plug().GetInternals().GetGlobalBypassManager().IsFading());
	}
}
} // namespace

namespace
{
using namespace PellixTest;
typedef std::vector<std::vector<float>> CSets;

// A trigger pressed and released again between two blocks: the next block starts at the press and
// ramps back, and the block after it holds the release, so that the filter meets both crossings of
// 0.5. A press still held at a block acts there at once. Without rendering, the idle push hands the
// filter the press before the current values.
TEST(AUPlugTriggers, APressReleasedBeforeTheNextHandOverStillReachesTheFilterFirst)
{
	SProbeConfig config;
	// Probe input 1, host id 2, becomes the trigger.
	config.triggerParam = 1;
	CProbeProduct product(config);
	CTestHost host;
	ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.Probe().TakeBlocks();
	const auto sets = [&host](uint32_t frames)
	{
		EXPECT_EQ(host.Render(frames), kStatusNoError);
		const std::vector<SProbeBlock> blocks = host.Probe().TakeBlocks();
		// Anything other than one block gives a marker set that no expected value matches.
		return blocks.size() == 1 ? blocks[0].sets : CSets{{-1.0f}};
	};

	host.SetParam(2, 1.0f);
	host.SetParam(2, 0.0f);
	// Press and release before one block: it starts at 1 and steps -1/512 back to 0, and the next
	// block holds the release.
	EXPECT_EQ(sets(512), (CSets{{0.0f, 1.0f, 4.0f}, {0.0f, -1.0f / 512, 0.0f}}));
	EXPECT_EQ(sets(512), (CSets{{0.0f, 0.0f, 4.0f}}));
	EXPECT_EQ(sets(512), CSets());

	host.SetParam(2, 1.0f);
	// A press still held when a block comes is handed over at once as a plain set, and the later
	// release ramps back down.
	EXPECT_EQ(sets(512), (CSets{{0.0f, 1.0f, 4.0f}}));
	EXPECT_EQ(sets(512), CSets());
	host.SetParam(2, 0.0f);
	EXPECT_EQ(sets(512), (CSets{{0.0f, 1.0f, 4.0f}, {0.0f, -1.0f / 512, 0.0f}}));
	EXPECT_EQ(sets(512), (CSets{{0.0f, 0.0f, 4.0f}}));

	// A block without frames keeps the press for the next one.
	host.SetParam(2, 1.0f);
	host.SetParam(2, 0.0f);
	EXPECT_EQ(sets(0), CSets());
	EXPECT_EQ(sets(64), (CSets{{0.0f, 1.0f, 4.0f}, {0.0f, -1.0f / 64, 0.0f}}));
	EXPECT_EQ(sets(64), (CSets{{0.0f, 0.0f, 4.0f}}));

	// Only triggers are kept: another input set and set back between two blocks is not seen.
	host.SetParam(1, 9.0f);
	host.SetParam(1, 0.0f);
	EXPECT_EQ(sets(512), CSets());

	// Idle pushes start once eight idle ticks have passed without a block.
	host.Tick(8);
	host.Probe().TakePushedValues();
	host.SetParam(2, 1.0f);
	host.SetParam(2, 0.0f);
	host.Tick();
	// Idle pushes hand over the press first, then the current values with the trigger at 0.
	EXPECT_EQ(host.Probe().TakePushedValues(), (CSets{{0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, 4.0f}}));
	host.SetParam(1, 3.0f);
	host.Tick();
	EXPECT_EQ(host.Probe().TakePushedValues(), (CSets{{3.0f, 0.0f, 4.0f}}));
}

// The mid clip light lit by a 0.9 sine at "Pre (M)" +20 dB stays lit once "Pre (M)" is back at 0 dB,
// until "Clip Reset" is clicked: by the host, by the editor through the parameter's adapter, or by a
// mapped controller, whose press and release both come before the next block.
TEST(AUPlugTriggers, ClipResetClickedBetweenTwoBlocksPutsTheClipLightOut)
{
	enum EPath
	{
		kHost,
		kAdapter,
		kMIDI
	};
	const char* const names[] = {"the host", "the adapter", "a mapped controller"};
	for (EPath path : {kHost, kAdapter, kMIDI})
	{
		SCOPED_TRACE(names[path]);
		CTestHost host;
		ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
		ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
		ASSERT_EQ(host.Initialize(), kStatusNoError);
		const int pre = host.FindParam("Pre (M)");
		const int reset = host.FindParam("Clip Reset");
		const int clip = host.FindParam("OUT:Clip (M)");
		ASSERT_GE(std::min({pre, reset, clip}), 0);
		// A 1 kHz sine at 0.9; +20 dB on "Pre (M)" multiplies it by ten, far above full scale.
		host.SetSignal(
		    [](int, long frame)
		    { return 0.9f * static_cast<float>(std::sin(6.283185307179586 * 1000.0 * frame / 44100.0)); });
		host.SetParam(static_cast<uint32_t>(pre), 20.0f);
		ASSERT_EQ(host.RenderFrames(4096, 512), kStatusNoError);
		ASSERT_EQ(host.Param(static_cast<uint32_t>(clip)), 1.0f);
		host.SetParam(static_cast<uint32_t>(pre), 0.0f);
		ASSERT_EQ(host.RenderFrames(4096, 512), kStatusNoError);
		// Back at 0 dB the signal no longer clips, so a clip light that is still on shows it is
		// held.
		ASSERT_EQ(host.Param(static_cast<uint32_t>(clip)), 1.0f) << "the light holds until it is reset";

		if (path == kHost)
		{
			host.SetParam(static_cast<uint32_t>(reset), 1.0f);
			host.SetParam(static_cast<uint32_t>(reset), 0.0f);
		}
		else if (path == kAdapter)
		{
			PellixExt::AUPlugin::CAUParamAdapter& button = host.Plug().GetInputAdapters().GetAdapter(reset);
			button.StartCapture();
			button.SetValue(1.0f);
			button.SetValue(0.0f);
			button.StopCapture();
		}
		else
		{
			Pellix::Audio::Plugin::IMIDICCSetting& setting =
			    host.Plug().GetInternals().GetMIDIController().GetInputCCSettings().GetAt(reset);
			// Channel 0 takes the controller on any channel.
			setting.SetChannel(0);
			setting.SetCC(20);
			setting.SetMin(0.0f);
			setting.SetMax(1.0f);
			setting.Enable(true);
			ASSERT_EQ(host.MIDI(0xB0, 20, 127), kStatusNoError);
			ASSERT_EQ(host.MIDI(0xB0, 20, 0), kStatusNoError);
		}
		// The release has already come back, so the parameter reads 0 before any block; only the
		// kept press can put the light out.
		EXPECT_EQ(host.Param(static_cast<uint32_t>(reset)), 0.0f);
		ASSERT_EQ(host.RenderFrames(2048, 512), kStatusNoError);
		EXPECT_EQ(host.Param(static_cast<uint32_t>(clip)), 0.0f);
	}
}
} // namespace
