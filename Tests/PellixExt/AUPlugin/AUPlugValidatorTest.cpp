/*
 * Drives the product's instance through the test host across sample rates and block sizes. It
 * checks finite non-denormal output, exact silence after the reported tail, smooth automation and
 * bypass switching, refusal of oversized blocks and unsupported stream formats, and parameter
 * changes from other threads while rendering. Tone supplies deterministic input, OpenBusy sets a
 * demanding configuration, and LargestStep measures sample-to-sample jumps in the output.
 */
#include "TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <random>
#include <thread>

namespace
{
using namespace PellixTest;

const double kRates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
// Block sizes include 1 and 137 so rendering is tried with single samples and a size that is not a
// power of two.
const uint32_t kBlocks[] = {1, 32, 137, 512, 4096};
const double kTwoPi = 6.283185307179586;

// A sine of `frequency` Hz with a little noise, the same on both channels.
CTestHost::CSignal Tone(double rate, double frequency, float amplitude, float noise = 0.0f)
{
	// The generator is shared so copies of the signal can advance one noise sequence; the seed
	// makes runs repeat.
	auto random = std::make_shared<std::minstd_rand>(11);
	return [=](int, long frame)
	{
		// % 2001 gives 0..2000, so the hiss spans -noise..+noise.
		const float hiss = noise * (static_cast<float>((*random)() % 2001) / 1000.0f - 1.0f);
		// The frame is an absolute index, so the sine runs on continuously across blocks.
		return amplitude * static_cast<float>(std::sin(kTwoPi * frequency * frame / rate)) + hiss;
	};
}

// The product's instance set to work hard: oversampling, non-linearity, bands and a limiter.
void OpenBusy(CTestHost& host, double rate)
{
	// A failed ASSERT here returns only from this helper, so callers keep running after it.
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
	ASSERT_EQ(host.SetFormat(rate, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	const std::pair<const char*, float> settings[] = {{"Oversample", 1.0f},     {"Non Linear", 50.0f},
	                                                  {"Limiter", 1.0f},        {"Band 1 Active (M)", 1.0f},
	                                                  {"Gain 1 (M)", 12.0f},    {"Low Active (S)", 1.0f},
	                                                  {"Low Gain (S)", -12.0f}, {"Center", 30.0f}};
	for (const auto& setting : settings)
	{
		const int id = host.FindParam(setting.first);
		ASSERT_GE(id, 0) << setting.first;
		host.SetParam(static_cast<uint32_t>(id), setting.second);
	}
}

// The largest difference between neighbouring samples of any channel from `from` on.
float LargestStep(const std::vector<std::vector<float>>& output, size_t from)
{
	// Starts at index 1 or later because each step needs the previous sample.
	float largest = 0.0f;
	for (const std::vector<float>& channel : output)
		for (size_t n = std::max<size_t>(from, 1); n < channel.size(); ++n)
			largest = std::max(largest, std::fabs(channel[n] - channel[n - 1]));
	return largest;
}

TEST(AUPlugValidator, RendersOnlyFiniteNormalSamplesAtEveryRateAndBlockSize)
{
	for (double rate : kRates)
		for (uint32_t block : kBlocks)
		{
			SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block);
			CTestHost host;
			OpenBusy(host, rate);
			host.SetSignal(Tone(rate, 997.0, 0.7f, 0.2f));
			// At least 2048 frames and at least two blocks: blocks of 4096 render 8192 frames.
			ASSERT_EQ(host.RenderFrames(std::max<long>(2048, 2 * block), block), kStatusNoError);
			long bad = 0;
			for (const std::vector<float>& channel : host.Output())
				for (float sample : channel)
					bad += !std::isfinite(sample) || (sample != 0.0f && std::fabs(sample) < FLT_MIN);
			EXPECT_EQ(bad, 0);
		}
}

TEST(AUPlugValidator, SilenceInGivesExactSilenceOnceTheTailHasPassed)
{
	for (double rate : kRates)
	{
		SCOPED_TRACE(rate);
		CTestHost host;
		ASSERT_EQ(host.SetMaxFrames(65536), kStatusNoError);
		OpenBusy(host, rate);
		double tailSeconds = 0.0;
		uint32_t size = sizeof tailSeconds;
		ASSERT_EQ(AudioUnitGetProperty(host.Unit(), kPropertyTailTime, kScopeGlobal, 0, &tailSeconds, &size),
		          kStatusNoError);
		// The tail in frames is rounded up, so 0.5 s at 44100 Hz gives 22050.
		const long tail = static_cast<long>(std::ceil(tailSeconds * rate));
		auto tone = Tone(rate, 440.0, 0.8f);
		host.SetSignal([tone](int channel, long frame)
		               { return frame < 4096 ? tone(channel, frame) : 0.0f; });
		ASSERT_EQ(host.RenderFrames(4096, 512), kStatusNoError);
		// The whole tail renders in requests of up to 65536 frames, the maximum raised above.
		ASSERT_EQ(host.RenderFrames(tail, 65536), kStatusNoError);
		// Output is reset to two empty channels, so only the final 8192 frames are compared.
		host.Output().assign(2, std::vector<float>());
		ASSERT_EQ(host.RenderFrames(8192, 4096), kStatusNoError);
		for (const std::vector<float>& channel : host.Output())
			EXPECT_EQ(channel, std::vector<float>(8192, 0.0f));
	}
}

TEST(AUPlugValidator, AutomationEverySampleOrEvery32SamplesMovesWithoutZipper)
{
	for (double rate : kRates)
		for (uint32_t block : {1u, 32u})
		{
			SCOPED_TRACE(testing::Message() << rate << " Hz, a change every " << block);
			CTestHost host;
			ASSERT_EQ(host.SetFormat(rate, 2), kStatusNoError);
			ASSERT_EQ(host.Initialize(), kStatusNoError);
			const uint32_t pre = static_cast<uint32_t>(host.FindParam("Pre (M)"));
			host.SetSignal(Tone(rate, 30.0, 0.25f));
			const long total = 4096;
			// From -12 dB to +12 dB and back, as a host's automation lane would.
			auto lane = [total](long frame)
			{
				const float position = static_cast<float>(frame) / total;
				// Position 0 gives -12, 0.5 gives -12 + 24 = +12, and 1 returns to -12.
				return -12.0f + 48.0f * std::min(position, 1.0f - position);
			};
			// With block 1 the value is set every sample; otherwise each 32-sample block ramps
			// from the lane's value at its start to the value at its end.
			for (long done = 0; done < total; done += block)
			{
				if (block == 1)
					host.SetParam(pre, lane(done));
				else
					host.Ramp(pre, lane(done), lane(done + block), block);
				ASSERT_EQ(host.Render(block), kStatusNoError);
			}
			// The tone's own largest step at +12 dB is below 0.01; values applied every 32 samples
			// without a ramp would step by about 0.09.
			EXPECT_LT(LargestStep(host.Output(), 1), 0.03f);
		}
}

TEST(AUPlugValidator, BypassTogglingCrossFadesWithoutAStep)
{
	for (double rate : kRates)
	{
		SCOPED_TRACE(rate);
		CTestHost host;
		ASSERT_EQ(host.SetFormat(rate, 2), kStatusNoError);
		ASSERT_EQ(host.Initialize(), kStatusNoError);
		host.SetParam(static_cast<uint32_t>(host.FindParam("Pre (M)")), 12.0f);
		host.SetSignal(Tone(rate, 100.0, 0.25f));
		for (int toggle = 0; toggle < 6; ++toggle)
		{
			// Parameter 0 alternates 1 and 0 every 2048 frames across six switches.
			host.SetParam(0, toggle % 2 == 0 ? 1.0f : 0.0f);
			ASSERT_EQ(host.RenderFrames(2048, 256), kStatusNoError);
		}
		// Wet is four times dry: switching without the fade would jump by up to 0.75.
		EXPECT_LT(LargestStep(host.Output(), 1), 0.05f);
	}
}

TEST(AUPlugValidator, RefusesBlocksLargerThanTheMaximumFramesPerSlice)
{
	CTestHost host;
	ASSERT_EQ(host.SetMaxFrames(512), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	// 513, one above the maximum, is refused, while 512 still renders afterwards.
	EXPECT_EQ(host.Render(513), kStatusTooManyFrames);
	EXPECT_EQ(host.Render(512), kStatusNoError);
	EXPECT_EQ(host.Render(4096), kStatusTooManyFrames);
}

TEST(AUPlugValidator, RefusesStreamFormatsThePlugInDoesNotSupport)
{
	CTestHost host;
	// 16-bit integer non-interleaved samples, a sample type the plug-in must refuse.
	AudioStreamFormat integers = CTestHost::MakeFormat(44100.0, 2, false);
	integers.m_FormatFlags = kStreamFormatFlagNonInterleaved;
	integers.m_BitsPerChannel = 16;
	integers.m_BytesPerFrame = integers.m_BytesPerPacket = 2;
	AudioStreamFormat inconsistent = CTestHost::MakeFormat(44100.0, 2, true);
	// An interleaved stereo format whose bytes per frame do not fit its channels and sample size.
	inconsistent.m_BytesPerFrame = 4;
	const struct
	{
		const char* name;
		AudioStreamFormat format;
	} cases[] = {{"mono", CTestHost::MakeFormat(44100.0, 1, false)},
	             {"three channels", CTestHost::MakeFormat(44100.0, 3, false)},
	             {"16-bit integers", integers},
	             {"a rate of 0", CTestHost::MakeFormat(0.0, 2, false)},
	             {"a negative rate", CTestHost::MakeFormat(-44100.0, 2, false)},
	             {"a NaN rate", CTestHost::MakeFormat(std::nan(""), 2, false)},
	             {"byte counts that do not fit", inconsistent}};
	// Each bad format is tried on both the input and output scopes.
	for (uint32_t scope : {kScopeInput, kScopeOutput})
		for (const auto& c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.name << " in scope " << scope);
			EXPECT_NE(AudioUnitSetProperty(host.Unit(), kPropertyStreamFormat, scope, 0, &c.format,
			                               sizeof c.format),
			          kStatusNoError);
		}
	// A supported format still succeeds afterwards, showing the refusals left the unit usable.
	EXPECT_EQ(host.SetFormat(96000.0, 2, true), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	EXPECT_EQ(host.Render(64), kStatusNoError);
}

TEST(AUPlugValidator, ParametersSetOnOtherThreadsWhileTheRenderThreadRuns)
{
	// The idle push runs on the real message loop here, a third thread.
	CTestHost host(false);
	ASSERT_EQ(host.SetFormat(48000.0, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.SetSignal(Tone(48000.0, 440.0, 0.5f));
	const uint32_t gain = static_cast<uint32_t>(host.FindParam("Gain 1 (M)"));
	PellixExt::AUPlugin::CAUParamAdapter& editorParam =
	    host.Plug().GetInputAdapters().GetAdapter(host.FindParam("Freq 1 (S)"));
	// Stops the setter once the renderer has finished its 300 blocks.
	std::atomic<bool> done{false};
	std::thread setter(
	    [&]
	    {
		    for (int i = 0; !done.load(); ++i)
		    {
			    host.SetParam(gain, static_cast<float>(i % 24) - 12.0f);
			    // The editor's way: through the adapter, inside a gesture.
			    editorParam.StartCapture();
			    editorParam.SetValue(200.0f + static_cast<float>(i % 100));
			    editorParam.StopCapture();
			    std::this_thread::yield();
		    }
	    });
	std::thread renderer(
	    [&]
	    {
		    for (int block = 0; block < 300; ++block)
			    EXPECT_EQ(host.Render(128), kStatusNoError);
		    done.store(true);
	    });
	// The renderer joins first, so done is set before waiting on the setter.
	renderer.join();
	setter.join();
	for (float sample : host.Output()[0])
		ASSERT_TRUE(std::isfinite(sample));
}
} // namespace
