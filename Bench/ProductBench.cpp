// Cost of the product filter on stereo 48 kHz blocks of 64, 256 and 1024 frames in six
// configurations, beside a floor: the 14 second-order sections of configuration "matched" (7 per
// channel) as a straight double-precision loop without any framework. Counters: ns per stereo frame,
// the real-time factor (seconds of audio per second of processing) and heap allocations in the timed
// loop (global operator new is replaced below); allocations must be 0. "Product/config:N/frames:M" runs
// on the path the processor selects; "Product/path:P/config:N/frames:M" forces each path the processor
// runs ("plain" is the stage-by-stage reference the others match bit for bit).

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "PluginsFilters/CBandora.h"
#include "PluginsFilters/CBandoraLanes.h"
#include "PluginsFilters/CRuvoziviBandora.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>


namespace
{

namespace DSP = Pellix::Audio::DSP;
using PluginsFilters::CBandora;
using PluginsFilters::CBandoraLanes;
using PluginsFilters::CRuvoziviBandora;

const double kRate = 48000.0;
const int kCount = 66;
const int kMid = 6;
const int kSide = 36;

enum EConfig
{
	kOff,
	kTypical,
	kFull,
	kFullOversampled,
	kFullRamping,
	kMatched
};

int Band(int band, int offset)
{
	return CBandora::kBandActive + CBandora::kParamsPerBand * band + offset;
}

// Index of channel parameter k for the mid (channel kMid) or side (kSide) signal.
int At(int channel, int k)
{
	return channel + k - CBandora::kPre;
}

DSP::CParamsValues MakeValues(const DSP::IFilter& filter, int config)
{
	DSP::CParamsValues values(kCount);
	for (int i = 0; i < kCount; ++i)
		values.SetValue(i, filter.GetInputParams().GetAt(i).GetDefault());
	if (config == kOff)
		return values;
	const int bands = config == kTypical ? 3 : 5;
	for (int channel : {kMid, kSide})
	{
		values.SetValue(At(channel, CBandora::kLowActive), 1.0f);
		values.SetValue(At(channel, CBandora::kLowGain), channel == kMid ? 4.0f : -3.0f);
		values.SetValue(At(channel, CBandora::kHighActive), 1.0f);
		values.SetValue(At(channel, CBandora::kHighGain), channel == kMid ? -2.0f : 5.0f);
		for (int band = 0; band < bands; ++band)
		{
			values.SetValue(At(channel, Band(band, 0)), 1.0f);
			values.SetValue(At(channel, Band(band, 3)), band % 2 == 0 ? 6.0f : -6.0f);
		}
	}
	if (config == kFull || config == kFullOversampled || config == kFullRamping)
	{
		values.SetValue(1 + CBandora::kNonLinear, 50.0f);
		values.SetValue(1 + CBandora::kLimiter, 1.0f);
	}
	if (config == kFullOversampled)
		values.SetValue(1 + CBandora::kOversample, 1.0f);
	return values;
}

// Every block starts again from the settled values and moves every continuous parameter by a small
// step per sample; switches keep their values so that no stage fades in or out.
void MakeRamp(const DSP::IFilter& filter, const DSP::CParamsValues& values, int frames,
              DSP::CDynamicParamsVariations& ramp)
{
	for (int i = 0; i < kCount; ++i)
	{
		const auto& info = filter.GetInputParams().GetAt(i);
		ramp.GetVariation(0).SetValue(i, values.GetValue(i));
		const bool continuous = info.GetType() == 2;
		const float span = info.GetMax() - info.GetMin();
		const float room = info.GetMax() - values.GetValue(i);
		// A tenth of the room above the value, at most a hundredth of the range, spread over the block.
		float step = continuous ? std::fmin(0.1f * room, 0.01f * span) / static_cast<float>(frames) : 0.0f;
		ramp.GetVariation(1).SetValue(i, step);
	}
}

void ReportPerFrame(benchmark::State& state, int frames, long long allocationsBefore)
{
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	const double processed = static_cast<double>(state.iterations()) * frames;
	state.SetItemsProcessed(static_cast<int64_t>(processed));
	state.counters["ns_per_frame"] =
	    benchmark::Counter(processed * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	state.counters["realtime_x"] = benchmark::Counter(processed / kRate, benchmark::Counter::kIsRate);
	state.counters["allocs"] = static_cast<double>(allocations);
}

struct CStereoBuffers
{
	explicit CStereoBuffers(int frames) : m_Frames(frames)
	{
		std::mt19937 generator(7);
		std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
		for (int c = 0; c < 2; ++c)
		{
			m_In[c].resize(frames);
			m_Out[c].resize(frames);
			for (float& sample : m_In[c])
				sample = noise(generator);
			m_InRecords[c].m_Data = m_In[c].data();
			m_InRecords[c].m_Length = frames;
			m_OutRecords[c].m_Data = m_Out[c].data();
			m_OutRecords[c].m_Length = frames;
		}
	}

	int m_Frames;
	std::vector<float> m_In[2];
	std::vector<float> m_Out[2];
	DSP::CAudioStream m_InRecords[2];
	DSP::CAudioStream m_OutRecords[2];
	DSP::CAudioStreams m_Inputs{2, m_InRecords, false};
	DSP::CAudioStreams m_Outputs{2, m_OutRecords, false};
};

void RunProduct(benchmark::State& state, CBandoraLanes::EPath path);

void Product(benchmark::State& state)
{
	RunProduct(state, CBandoraLanes::kPathCount);
}

// The same on one processing path; "plain" is every stage in its own block loop, the reference the others
// match bit for bit.
void ProductOnPath(benchmark::State& state, CBandoraLanes::EPath path)
{
	RunProduct(state, path);
}

void RunProduct(benchmark::State& state, CBandoraLanes::EPath path)
{
	CBandoraLanes::ForcePath(path);
	const int config = static_cast<int>(state.range(0));
	const int frames = static_cast<int>(state.range(1));
	CRuvoziviBandora filter;
	const DSP::CParamsValues values = MakeValues(filter, config);
	// Values before and after Initialize: the switches are settled and no stage fades.
	filter.SetInputParamsValues(values);
	filter.Initialize(kRate, false);
	filter.SetInputParamsValues(values);
	DSP::CDynamicParamsVariations ramp(2, kCount);
	MakeRamp(filter, values, frames, ramp);

	CStereoBuffers buffers(frames);
	DSP::CProcessContext context;
	context.inputs = &buffers.m_Inputs;
	context.outputs = &buffers.m_Outputs;
	context.frames = frames;
	context.variations = config == kFullRamping ? &ramp : nullptr;
	DSP::IFilter& driven = filter;
	for (int i = 0; i < 8; ++i)
		driven.Process(context);

	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		driven.Process(context);
		benchmark::DoNotOptimize(buffers.m_Out[0].data());
		benchmark::DoNotOptimize(buffers.m_Out[1].data());
		benchmark::ClobberMemory();
	}
	ReportPerFrame(state, frames, before);
	CBandoraLanes::ForcePath(CBandoraLanes::kPathCount);
}

void ProductArguments(benchmark::internal::Benchmark* benchmark)
{
	benchmark->ArgNames({"config", "frames"});
	for (int config = kOff; config <= kMatched; ++config)
		for (int frames : {64, 256, 1024})
			benchmark->Args({config, frames});
}
BENCHMARK(Product)->Apply(ProductArguments);

// Every path the processor runs, on the settings without work ("off"), the full chain and the matched work.
const bool s_PathsRegistered = []
{
	for (int p = CBandoraLanes::kPlain; p < CBandoraLanes::kPathCount; ++p)
	{
		const CBandoraLanes::EPath path = static_cast<CBandoraLanes::EPath>(p);
		if (!CBandoraLanes::IsAvailable(path))
			continue;
		const std::string name = std::string("Product/path:") + CBandoraLanes::GetPathName(path);
		benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name.c_str(), ProductOnPath, path);
		benchmark->ArgNames({"config", "frames"});
		for (int config : {kOff, kFull, kMatched})
			for (int frames : {64, 256, 1024})
				benchmark->Args({config, frames});
	}
	return true;
}();

// One second-order section with the recurrence of the framework's biquads: double state and
// coefficients, float in and out.
struct CSection
{
	double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
	double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

	// A bell at frequency f (Hz), half bandwidth h, amplitude A (gain in dB / 40 as a power of 10).
	void DesignPeak(double f, double h, double gaindB)
	{
		const double amplitude = std::pow(10.0, gaindB / 40.0);
		const double w = 6.283185307179586 * f / kRate;
		const double sw = std::sin(w);
		const double cw = std::cos(w);
		const double v = h * sw;
		const double r = 1.0 / (1.0 + v / amplitude);
		b0 = (1.0 + amplitude * v) * r;
		b1 = -2.0 * cw * r;
		b2 = (1.0 - amplitude * v) * r;
		a1 = 2.0 * cw * r;
		a2 = (v / amplitude - 1.0) * r;
	}

	float Step(float input)
	{
		const double x = input;
		const double y = b2 * x2 + b1 * x1 + a1 * y1 + a2 * y2 + b0 * x;
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return static_cast<float>(y);
	}
};

// The floor: 7 sections per channel (two shelves stand in as bells of the same cost, five bands).
void Reference(benchmark::State& state)
{
	const int frames = static_cast<int>(state.range(0));
	CStereoBuffers buffers(frames);
	CSection sections[2][7];
	const double frequencies[7] = {100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 7000.0};
	for (int c = 0; c < 2; ++c)
		for (int k = 0; k < 7; ++k)
			sections[c][k].DesignPeak(frequencies[k], 0.5, k % 2 == 0 ? 6.0 : -6.0);

	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (int c = 0; c < 2; ++c)
		{
			const float* in = buffers.m_In[c].data();
			float* out = buffers.m_Out[c].data();
			CSection* chain = sections[c];
			for (int i = 0; i < frames; ++i)
			{
				float sample = in[i];
				sample = chain[0].Step(sample);
				sample = chain[1].Step(sample);
				sample = chain[2].Step(sample);
				sample = chain[3].Step(sample);
				sample = chain[4].Step(sample);
				sample = chain[5].Step(sample);
				sample = chain[6].Step(sample);
				out[i] = sample;
			}
		}
		benchmark::DoNotOptimize(buffers.m_Out[0].data());
		benchmark::DoNotOptimize(buffers.m_Out[1].data());
		benchmark::ClobberMemory();
	}
	ReportPerFrame(state, frames, before);
}
BENCHMARK(Reference)->ArgName("frames")->Arg(64)->Arg(256)->Arg(1024);

} // namespace

BENCHMARK_MAIN();
