// Cost of one biquad filter over 1024-sample blocks, steady and with every parameter ramping, each
// beside a floor: the same recurrence (and, for the ramp, the same per-sample design) in a minimal
// loop. Every timed loop also counts heap allocations (global operator new is replaced below); all
// must be 0.

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/Filters/CPeakFilter.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>


namespace
{

namespace DSP = Pellix::Audio::DSP;
using Pellix::Math::FunctionsLibrary::FromdB;

const int kFrames = 1024;
const double kRate = 48000.0;
const double kTwoPi = 6.283185307179586;
// A peak band at 1 kHz, one octave, +6 dB; the ramp moves it by +1 kHz and -12 dB over a block.
const float kStart[3] = {1000.0f, 1.0f, 6.0f};
// Per-sample increments for frequency, bandwidth and gain: 1000/1024 ≈ 0.977 and -12/1024 ≈
// -0.0117 per sample, which sum over one block to +1000 and -12; the bandwidth does not move.
const float kStep[3] = {1000.0f / kFrames, 0.0f, -12.0f / kFrames};

std::vector<float> MakeInput()
{
	// Fixed seed, so the filter and both floors process identical noise.
	std::mt19937 generator(1);
	std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
	std::vector<float> samples(kFrames);
	for (float& sample : samples)
		sample = distribution(generator);
	return samples;
}

// Call right after the timed loop: the counters below allocate.
void ReportPerSample(benchmark::State& state, long long allocationsBefore)
{
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	state.SetItemsProcessed(state.iterations() * kFrames);
	state.counters["ns_per_sample"] =
	    benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
	                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	state.counters["allocs"] = static_cast<double>(allocations);
}

struct SPeak
{
	// The feedback coefficients a1 and a2 are stored negated, so Step adds all five products with
	// no subtraction.
	double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
	double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

	void Design(float w, float halfBandwidth, float amplitude)
	{
		const double sw = std::sin(static_cast<double>(w));
		const double cw = std::cos(static_cast<double>(w));
		// v scales the half bandwidth by sin(w); r is one over the normalising denominator 1 +
		// v/amplitude and is applied to every coefficient.
		const double v = halfBandwidth * sw;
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
		// Doubles hold the state and products; only the returned value is narrowed to float.
		const double y = b2 * x2 + b1 * x1 + a1 * y1 + a2 * y2 + b0 * x;
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return static_cast<float>(y);
	}
};

void RunFilter(benchmark::State& state, bool ramping)
{
	std::vector<float> input = MakeInput();
	std::vector<float> output(kFrames);
	DSP::CAudioStream inputStream(input.data(), 0, kFrames, 1);
	DSP::CAudioStream outputStream(output.data(), 0, kFrames, 1);
	DSP::CAudioStreamToStreams inputs(&inputStream, false);
	DSP::CAudioStreamToStreams outputs(&outputStream, false);
	// Two variations of three values: the first holds start values and the second per-sample
	// increments, in kStart's order.
	DSP::CDynamicParamsVariations variations(2, 3);
	for (int j = 0; j < 3; ++j)
	{
		variations.GetVariation(0).SetValue(j, kStart[j]);
		variations.GetVariation(1).SetValue(j, kStep[j]);
	}
	DSP::CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = kFrames;
	// The steady run passes no variations, so the filter processes on the values given to
	// SetInputParamsValues.
	context.variations = ramping ? &variations : nullptr;

	DSP::Filters::CPeakFilter filter;
	filter.Initialize(kRate, false);
	filter.SetInputParamsValues(DSP::CParamsValues(3, kStart));
	DSP::IFilter& driven = filter;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		driven.Process(context);
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	ReportPerSample(state, before);
}

void Biquad_Steady(benchmark::State& state)
{
	RunFilter(state, false);
}
BENCHMARK(Biquad_Steady);

void Floor_SteadyRecurrence(benchmark::State& state)
{
	std::vector<float> input = MakeInput();
	std::vector<float> output(kFrames);
	SPeak peak;
	// The same design the ramp starts from: w = 2π·1000/48000 ≈ 0.1309 rad, with bandwidth and dB
	// gain halved before use.
	peak.Design(static_cast<float>(kTwoPi / kRate * kStart[0]), kStart[1] * 0.5f, FromdB(kStart[2] * 0.5f));
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (int i = 0; i < kFrames; ++i)
			output[i] = peak.Step(input[i]);
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	ReportPerSample(state, before);
}
BENCHMARK(Floor_SteadyRecurrence);

void Biquad_Ramping(benchmark::State& state)
{
	RunFilter(state, true);
}
BENCHMARK(Biquad_Ramping);

void Floor_RampingRecurrence(benchmark::State& state)
{
	std::vector<float> input = MakeInput();
	std::vector<float> output(kFrames);
	SPeak peak;
	// Per-sample steps are worked out once: the frequency step in radians, the bandwidth step
	// halved, and the gain step halved in dB and converted to a factor applied by multiplication.
	const float w1 = static_cast<float>(kTwoPi / kRate * kStep[0]);
	const float b1 = 0.5f * kStep[1];
	const float a1 = FromdB(0.5f * kStep[2]);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		// Each iteration restarts from kStart, so every timed block repeats the same ramp instead
		// of drifting on.
		float w = static_cast<float>(kTwoPi / kRate * kStart[0]);
		float b = kStart[1] * 0.5f;
		float a = FromdB(kStart[2] * 0.5f);
		peak.Design(w, b, a);
		for (int i = 0; i < kFrames; ++i)
		{
			output[i] = peak.Step(input[i]);
			w += w1;
			b += b1;
			a *= a1;
			// Sample i is filtered with the design in force before the step; a new design follows
			// every sample, 1024 per block.
			peak.Design(w, b, a);
		}
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	ReportPerSample(state, before);
}
BENCHMARK(Floor_RampingRecurrence);

} // namespace

BENCHMARK_MAIN();
