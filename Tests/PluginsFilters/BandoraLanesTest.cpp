// Every processing path the processor runs against the plain stage-by-stage path, bit for bit: samples,
// published outputs and the states of every filter, meter and limiter.
#include "AllocationCounter.h"
#include "Audio/DSP/StereoBlock.h"
#include "BandoraTestSupport.h"

#include "Pellix/Audio/DSP/Filters/CBiquadFilter.h"
#include "PluginsFilters/CBandoraLanes.h"
#include "PluginsFilters/CRuvoziviBandora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace BandoraTest;
using Pellix::Audio::DSP::CDynamicParamsVariations;
using Pellix::Audio::DSP::IFilter;
using Pellix::Audio::DSP::Filters::CBiquadFilter;
using PellixTest::CStereoBlock;
using PluginsFilters::CBandoraLanes;
using PluginsFilters::CRuvoziviBandora;
using PluginsFilters::CStereoBandora;

namespace
{

const int kCount = 66;
const int kMid = 6;
const int kSide = 36;

// Restores the automatic choice of path when a test ends, also when it fails.
struct CPathGuard
{
	~CPathGuard() { CBandoraLanes::ForcePath(CBandoraLanes::kPathCount); }
};

std::vector<CBandoraLanes::EPath> FasterPaths()
{
	std::vector<CBandoraLanes::EPath> paths;
	for (int p = CBandoraLanes::kScalar; p < CBandoraLanes::kPathCount; ++p)
	{
		const CBandoraLanes::EPath path = static_cast<CBandoraLanes::EPath>(p);
		if (CBandoraLanes::IsAvailable(path))
			paths.push_back(path);
	}
	return paths;
}

// NaN payloads and signs are no part of a result: the compiler may swap the operands of a sum or a
// product, which decides which of two NaNs comes out. Every NaN counts as the same value.
const uint64_t kAnyNaN = 0x7FF8000000000001ull;

template <class T> void AddBits(std::vector<uint64_t>& bits, T value)
{
	uint64_t word = 0;
	std::memcpy(&word, &value, sizeof(value));
	bits.push_back(value != value ? kAnyNaN : word);
}

void AddFollower(std::vector<uint64_t>& bits,
                 const Pellix::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float>::CChannelState& state)
{
	AddBits(bits, state.envelope);
	AddBits(bits, state.holdCounter);
	AddBits(bits, state.clipped);
}

// Every value a channel carries from one block into the next.
std::vector<uint64_t> ChannelState(const CBandora& channel)
{
	std::vector<uint64_t> bits;
	for (int i = 0; i < CBandora::kChainItemCount; ++i)
	{
		const auto& filter = channel.GetChainFilter(i);
		if (const auto* biquad = dynamic_cast<const CBiquadFilter*>(&filter))
		{
			const CBiquadFilter::CSection s = biquad->GetSection();
			for (double value : {s.b0, s.b1, s.b2, s.a1, s.a2, s.x1, s.x2, s.y1, s.y2})
				AddBits(bits, value);
		}
		else
		{
			const auto stepper =
			    dynamic_cast<const Pellix::Audio::DSP::Filters::CFastCompressor&>(filter).GetStepper();
			AddFollower(bits, stepper.state);
			AddBits(bits, stepper.gain);
		}
	}
	const auto limiter = channel.GetLimiter().GetStepper();
	AddFollower(bits, limiter.state);
	AddBits(bits, limiter.gain);
	const auto meter = channel.GetMeter().GetChannelStepper(0);
	AddFollower(bits, meter.peak);
	AddFollower(bits, meter.hold);
	AddBits(bits, meter.memory);
	return bits;
}

std::vector<uint64_t> ProductState(CRuvoziviBandora& filter)
{
	std::vector<uint64_t> bits = ChannelState(filter.GetStereoFilter().GetLeftFilter());
	const std::vector<uint64_t> side = ChannelState(filter.GetStereoFilter().GetRightFilter());
	bits.insert(bits.end(), side.begin(), side.end());
	filter.UpdateOutputs();
	for (int i = 0; i < filter.GetOutputParamsValues().GetCount(); ++i)
		AddBits(bits, filter.GetOutputParamsValues().GetValue(i));
	return bits;
}

int At(int channel, int k)
{
	return channel + k - CBandora::kPre;
}

// A random setting. Half of them switch the same stages on for mid and side (the settings the lanes take
// together), with values of their own; "Non Linear", limiter and oversampling now and then.
CParamsValues RandomValues(const IFilter& filter, std::mt19937& random)
{
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	auto coin = [&](float p) { return unit(random) < p ? 1.0f : 0.0f; };
	auto range = [&](float low, float high) { return low + (high - low) * unit(random); };
	CParamsValues values(kCount);
	for (int i = 0; i < kCount; ++i)
		values.SetValue(i, filter.GetInputParams().GetAt(i).GetDefault());
	values.SetValue(0, coin(0.3f) * range(-100.0f, 100.0f));
	values.SetValue(1 + CBandora::kLimiter, coin(0.25f));
	values.SetValue(1 + CBandora::kOversample, coin(0.15f));
	values.SetValue(1 + CBandora::kNonLinear, coin(0.25f) * range(1.0f, 100.0f));
	values.SetValue(1 + CBandora::kCompDist, range(0.0f, 100.0f));
	const bool mirrored = coin(0.5f) > 0.0f;
	const int switches[] = {CBandora::kLowActive, CBandora::kLowCut,   CBandora::kHighActive, CBandora::kHighCut,
	                        Band(0, 0),           Band(1, 0),          Band(2, 0),            Band(3, 0),
	                        Band(4, 0)};
	for (int k : switches)
	{
		const float on = coin(0.6f);
		values.SetValue(At(kMid, k), on);
		values.SetValue(At(kSide, k), mirrored ? on : coin(0.6f));
	}
	for (int channel : {kMid, kSide})
	{
		values.SetValue(At(channel, CBandora::kPre), range(-12.0f, 12.0f));
		values.SetValue(At(channel, CBandora::kPost), range(-12.0f, 12.0f));
		values.SetValue(At(channel, CBandora::kLowFreq), range(20.0f, 800.0f));
		values.SetValue(At(channel, CBandora::kLowGain), range(-20.0f, 20.0f));
		values.SetValue(At(channel, CBandora::kHighFreq), range(1000.0f, 20000.0f));
		values.SetValue(At(channel, CBandora::kHighGain), range(-20.0f, 20.0f));
		for (int band = 0; band < CBandora::kBandCount; ++band)
		{
			values.SetValue(At(channel, Band(band, 1)), 20.0f * std::pow(1000.0f, unit(random)));
			values.SetValue(At(channel, Band(band, 2)), range(0.05f, 4.0f));
			values.SetValue(At(channel, Band(band, 3)), range(-24.0f, 24.0f));
		}
	}
	return values;
}

// Noise with stretches of silence, of subnormal values and of full-scale overs, and a lone NaN and
// infinity now and then, so that the flushing, clipping and recovering branches run in every lane.
std::vector<float> Signal(int frames, uint32_t seed)
{
	std::vector<float> samples = Noise(frames, 0.8f, seed);
	for (int i = 0; i < frames; ++i)
	{
		const int part = (i / 397) % 7;
		if (part == 2)
			samples[i] = 0.0f;
		else if (part == 4)
			samples[i] *= 1e-39f;
		else if (part == 6)
			samples[i] *= 3.0f;
		if (i % 2011 == 1000)
			samples[i] = std::numeric_limits<float>::quiet_NaN();
		if (i % 3001 == 1500)
			samples[i] = -std::numeric_limits<float>::infinity();
	}
	return samples;
}

// Ramps of every continuous value in a block: set 0 the values, set 1 small steps per sample.
void MakeRamp(const IFilter& filter, const CParamsValues& values, int frames, CDynamicParamsVariations& ramp)
{
	ramp.SetSize(2, false);
	ramp.SetValuesCount(kCount, false);
	for (int i = 0; i < kCount; ++i)
	{
		const auto& info = filter.GetInputParams().GetAt(i);
		ramp.GetVariation(0).SetValue(i, values.GetValue(i));
		const bool continuous = info.GetType() == Pellix::DataModel::Objects::kParamTypeReal;
		const float room = info.GetMax() - values.GetValue(i);
		ramp.GetVariation(1).SetValue(i, continuous ? 0.05f * room / static_cast<float>(frames) : 0.0f);
	}
}

struct CRun
{
	std::vector<float> m_Out[2];
	std::vector<std::vector<uint64_t>> m_States;
};

// One product filter through a fixed script on path: settled blocks, a switch of every setting a third
// of the way in (its fades run through the following blocks), and a block with ramps now and then.
CRun Script(CBandoraLanes::EPath path, double rate, int blockSize, const CParamsValues& first,
            const CParamsValues& second, const std::vector<float> (&input)[2])
{
	EXPECT_TRUE(CBandoraLanes::ForcePath(path));
	CRuvoziviBandora filter;
	filter.SetInputParamsValues(first);
	filter.Initialize(rate, false);
	filter.SetInputParamsValues(first);
	CStereoBlock block(blockSize);
	CDynamicParamsVariations ramp(2, kCount);
	const int total = static_cast<int>(input[0].size());
	CRun run;
	for (int c = 0; c < 2; ++c)
		run.m_Out[c].assign(input[c].size(), 0.0f);
	int index = 0;
	for (int start = 0; start + blockSize <= total; start += blockSize, ++index)
	{
		const bool switched = start >= total / 3;
		if (switched && start - blockSize < total / 3)
			filter.SetInputParamsValues(second);
		for (int c = 0; c < 2; ++c)
			std::copy(input[c].begin() + start, input[c].begin() + start + blockSize, block.m_In[c].begin());
		const bool ramping = index % 9 == 5;
		if (ramping)
			MakeRamp(filter, switched ? second : first, blockSize, ramp);
		filter.Process(block.Context(ramping ? &ramp : nullptr));
		for (int c = 0; c < 2; ++c)
			std::copy(block.m_Out[c].begin(), block.m_Out[c].end(), run.m_Out[c].begin() + start);
		if (index % 16 == 0)
			run.m_States.push_back(ProductState(filter));
	}
	run.m_States.push_back(ProductState(filter));
	return run;
}

void ExpectSameBits(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
	ASSERT_EQ(expected.size(), actual.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		const bool bothNaN = expected[i] != expected[i] && actual[i] != actual[i];
		if (!bothNaN && std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0)
		{
			ADD_FAILURE() << what << ": first difference at sample " << i << ": " << expected[i]
			              << " != " << actual[i];
			return;
		}
	}
}

} // namespace

TEST(BandoraLanes, EveryPathMatchesThePlainPathBitForBit)
{
	CPathGuard guard;
	const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
	const int blockSizes[] = {1, 3, 64, 137, 1024};
	const int frames = 6 * 1024;
	const std::vector<float> input[2] = {Signal(frames, 11u), Signal(frames, 23u)};
	const std::vector<CBandoraLanes::EPath> paths = FasterPaths();
	std::mt19937 random(2024u);
	for (int trial = 0; trial < 20; ++trial)
	{
		CRuvoziviBandora descriptions;
		const CParamsValues first = RandomValues(descriptions, random);
		const CParamsValues second = RandomValues(descriptions, random);
		const int blockSize = blockSizes[trial % 5];
		const double rate = rates[(trial / 2) % 5];
		const CRun plain = Script(CBandoraLanes::kPlain, rate, blockSize, first, second, input);
		for (CBandoraLanes::EPath path : paths)
		{
			SCOPED_TRACE(std::string(CBandoraLanes::GetPathName(path)) + ", trial " + std::to_string(trial) +
			             ", blocks of " + std::to_string(blockSize) + " at " + std::to_string(rate));
			const CRun run = Script(path, rate, blockSize, first, second, input);
			ExpectSameBits(plain.m_Out[0], run.m_Out[0], "left");
			ExpectSameBits(plain.m_Out[1], run.m_Out[1], "right");
			ASSERT_EQ(plain.m_States.size(), run.m_States.size());
			for (size_t k = 0; k < plain.m_States.size(); ++k)
				ASSERT_EQ(plain.m_States[k], run.m_States[k]) << "states at check " << k;
		}
	}
}

// The settings the lanes are for, at every number of sections per channel, with each block size the
// pipeline treats differently (shorter than its edges, just long enough, long); the sections alone, and
// each followed by its compressor with the limiters on. The signal's quiet and loud stretches take the
// compressors and limiters below, into and above their knees, in some lanes and not in others.
TEST(BandoraLanes, EveryChainLengthMatchesThePlainPathOnEveryBlockSize)
{
	CPathGuard guard;
	const int frames = 2048;
	const std::vector<float> input[2] = {Signal(frames, 5u), Signal(frames, 6u)};
	std::mt19937 random(77u);
	for (int run = 0; run < 2 * (CBandoraLanes::kMaxSections + 1); ++run)
	{
		const int sections = run / 2;
		const bool full = run % 2 == 1;
		CRuvoziviBandora descriptions;
		CParamsValues values = RandomValues(descriptions, random);
		values.SetValue(1 + CBandora::kLimiter, full ? 1.0f : 0.0f);
		values.SetValue(1 + CBandora::kOversample, 0.0f);
		values.SetValue(1 + CBandora::kNonLinear, full ? 10.0f + 12.0f * static_cast<float>(sections) : 0.0f);
		const int items[] = {CBandora::kLowActive, Band(0, 0), Band(1, 0), Band(2, 0),
		                     Band(3, 0),           Band(4, 0), CBandora::kHighActive};
		for (int k = 0; k < CBandora::kBandCount + 2; ++k)
		{
			values.SetValue(At(kMid, items[k]), k < sections ? 1.0f : 0.0f);
			// The side runs the same number of sections from the other end of the chain.
			values.SetValue(At(kSide, items[6 - k]), k < sections ? 1.0f : 0.0f);
		}
		for (int blockSize : {1, 3, 4 * sections - 1, 4 * sections, 4 * sections + 5, 512})
		{
			if (blockSize < 1)
				continue;
			const CRun plain = Script(CBandoraLanes::kPlain, 48000.0, blockSize, values, values, input);
			for (CBandoraLanes::EPath path : FasterPaths())
			{
				SCOPED_TRACE(std::string(CBandoraLanes::GetPathName(path)) + ", " + std::to_string(sections) +
				             (full ? " sections with compressors" : " sections") + ", blocks of " +
				             std::to_string(blockSize));
				const CRun run = Script(path, 48000.0, blockSize, values, values, input);
				ExpectSameBits(plain.m_Out[0], run.m_Out[0], "left");
				ExpectSameBits(plain.m_Out[1], run.m_Out[1], "right");
				ASSERT_EQ(plain.m_States, run.m_States);
			}
		}
	}
}

// The stereo equalizer hands the host's streams to the lanes directly: in place, and with outputs that
// are another channel's input, the channels must still come out as one after the other would give them.
TEST(BandoraLanes, StereoStreamsInPlaceAndCrossedMatchThePlainPath)
{
	CPathGuard guard;
	const int frames = 1024;
	CStereoBandora descriptions;
	const int count = descriptions.GetInputParams().GetCount();
	CParamsValues values(count);
	for (int i = 0; i < count; ++i)
		values.SetValue(i, descriptions.GetInputParams().GetAt(i).GetDefault());
	const int firstChannel = CStereoBandora::kFirstChannelParam;
	const int perChannel = CBandora::kInputParamsCount - firstChannel;
	for (int c = 0; c < 2; ++c)
	{
		const int base = firstChannel + c * perChannel - firstChannel;
		values.SetValue(base + Band(1, 0), 1.0f);
		values.SetValue(base + Band(1, 3), c == 0 ? 9.0f : -9.0f);
		values.SetValue(base + Band(3, 0), 1.0f);
		values.SetValue(base + Band(3, 3), 6.0f);
	}
	enum
	{
		kInPlace,
		kCrossed,
		kSharedInput
	};
	for (int layout : {kInPlace, kCrossed, kSharedInput})
	{
		std::vector<std::vector<float>> results;
		for (CBandoraLanes::EPath path : {CBandoraLanes::kPlain, CBandoraLanes::GetBestPath()})
		{
			SCOPED_TRACE("layout " + std::to_string(layout) + ", " + CBandoraLanes::GetPathName(path));
			ASSERT_TRUE(CBandoraLanes::ForcePath(path));
			CStereoBandora filter;
			filter.SetInputParamsValues(values);
			filter.Initialize(44100.0, false);
			filter.SetInputParamsValues(values);
			std::vector<float> a = Noise(frames, 0.5f, 1u);
			std::vector<float> b = Noise(frames, 0.5f, 2u);
			Pellix::Audio::DSP::CAudioStream streams[4] = {
			    Pellix::Audio::DSP::CAudioStream(a.data(), 0, frames, 1),
			    Pellix::Audio::DSP::CAudioStream(layout == kSharedInput ? a.data() : b.data(), 0, frames, 1),
			    Pellix::Audio::DSP::CAudioStream(layout == kCrossed ? b.data() : a.data(), 0, frames, 1),
			    Pellix::Audio::DSP::CAudioStream(layout == kCrossed ? a.data() : b.data(), 0, frames, 1)};
			Pellix::Audio::DSP::CAudioStreams inputs(2, streams, false);
			Pellix::Audio::DSP::CAudioStreams outputs(2, streams + 2, false);
			Pellix::Audio::DSP::CProcessContext context;
			context.inputs = &inputs;
			context.outputs = &outputs;
			context.frames = frames;
			for (int block = 0; block < 3; ++block)
				filter.Process(context);
			std::vector<float> result = a;
			result.insert(result.end(), b.begin(), b.end());
			results.push_back(result);
		}
		ExpectSameBits(results[0], results[1], "streams");
	}
}

TEST(BandoraLanes, EveryPathProcessesWithoutAllocating)
{
	CPathGuard guard;
	for (CBandoraLanes::EPath path : FasterPaths())
	{
		SCOPED_TRACE(CBandoraLanes::GetPathName(path));
		ASSERT_TRUE(CBandoraLanes::ForcePath(path));
		CRuvoziviBandora filter;
		std::mt19937 random(5u);
		CParamsValues values = RandomValues(filter, random);
		values.SetValue(1 + CBandora::kOversample, 0.0f);
		values.SetValue(1 + CBandora::kLimiter, 0.0f);
		values.SetValue(1 + CBandora::kNonLinear, 0.0f);
		for (int k : {static_cast<int>(CBandora::kLowActive), static_cast<int>(CBandora::kHighActive), Band(0, 0),
		              Band(2, 0), Band(4, 0)})
		{
			values.SetValue(At(kMid, k), 1.0f);
			values.SetValue(At(kSide, k), 1.0f);
		}
		filter.SetInputParamsValues(values);
		filter.Initialize(48000.0, false);
		filter.SetInputParamsValues(values);
		CStereoBlock block(1024);
		for (int c = 0; c < 2; ++c)
		{
			const std::vector<float> noise = Noise(1024, 0.7f, 3u + c);
			std::copy(noise.begin(), noise.end(), block.m_In[c].begin());
		}
		filter.Process(block.Context());
		const long allocations = PellixTest::CountAllocations(
		    [&]
		    {
			    for (int i = 0; i < 8; ++i)
				    filter.Process(block.Context());
			    block.SetFrames(64);
			    for (int i = 0; i < 8; ++i)
				    filter.Process(block.Context());
		    });
		EXPECT_EQ(0, allocations);
	}
}

TEST(BandoraLanes, ForcingAPathTheProcessorLacksChangesNothing)
{
	CPathGuard guard;
	ASSERT_TRUE(CBandoraLanes::ForcePath(CBandoraLanes::kScalar));
	for (int p = CBandoraLanes::kPlain; p < CBandoraLanes::kPathCount; ++p)
	{
		const CBandoraLanes::EPath path = static_cast<CBandoraLanes::EPath>(p);
		if (CBandoraLanes::IsAvailable(path))
			continue;
		EXPECT_FALSE(CBandoraLanes::ForcePath(path));
		EXPECT_EQ(CBandoraLanes::kScalar, CBandoraLanes::GetPath());
	}
	EXPECT_TRUE(CBandoraLanes::ForcePath(CBandoraLanes::kPathCount));
	EXPECT_EQ(CBandoraLanes::GetBestPath(), CBandoraLanes::GetPath());
}

// Stages that are off rest once their tail has passed, and steady blocks skip them. A new setting while
// they rest ("Comp-Dist" lengthens the compressors' release) and switching them back on must find them
// as their own blocks would have left them.
TEST(BandoraLanes, StagesSwitchedBackOnAfterRestingMatchThePlainPath)
{
	CPathGuard guard;
	CRuvoziviBandora descriptions;
	CParamsValues values(kCount);
	for (int i = 0; i < kCount; ++i)
		values.SetValue(i, descriptions.GetInputParams().GetAt(i).GetDefault());
	for (int channel : {kMid, kSide})
	{
		values.SetValue(At(channel, Band(2, 0)), 1.0f);
		values.SetValue(At(channel, Band(2, 3)), 18.0f);
		values.SetValue(At(channel, CBandora::kPre), 12.0f);
	}
	values.SetValue(1 + CBandora::kCompDist, 50.0f);
	values.SetValue(1 + CBandora::kNonLinear, 60.0f);
	CParamsValues off = values;
	off.SetValue(1 + CBandora::kNonLinear, 0.0f);
	CParamsValues longer = off;
	longer.SetValue(1 + CBandora::kCompDist, 0.0f);
	// Compressors on, off for longer than the longer tail, the longer tail while off, then on again.
	const CParamsValues* settings[] = {&values, &off, &longer, &values};
	const int blocks[] = {40, 420, 40, 40};
	const int blockSize = 256;
	std::vector<std::vector<float>> outputs;
	std::vector<std::vector<uint64_t>> states;
	for (CBandoraLanes::EPath path : {CBandoraLanes::kPlain, CBandoraLanes::GetBestPath()})
	{
		ASSERT_TRUE(CBandoraLanes::ForcePath(path));
		CRuvoziviBandora filter;
		filter.SetInputParamsValues(values);
		filter.Initialize(48000.0, false);
		filter.SetInputParamsValues(values);
		CStereoBlock block(blockSize);
		std::vector<float> output;
		int index = 0;
		for (int part = 0; part < 4; ++part)
		{
			filter.SetInputParamsValues(*settings[part]);
			for (int b = 0; b < blocks[part]; ++b, ++index)
			{
				for (int c = 0; c < 2; ++c)
				{
					const std::vector<float> noise = Noise(blockSize, 0.9f, 100u + 2u * index + c);
					std::copy(noise.begin(), noise.end(), block.m_In[c].begin());
				}
				filter.Process(block.Context());
				output.insert(output.end(), block.m_Out[0].begin(), block.m_Out[0].end());
				output.insert(output.end(), block.m_Out[1].begin(), block.m_Out[1].end());
			}
		}
		outputs.push_back(output);
		states.push_back(ProductState(filter));
	}
	ExpectSameBits(outputs[0], outputs[1], "blocks");
	EXPECT_EQ(states[0], states[1]);
}
