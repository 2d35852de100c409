// Cost per sample of the fast compressor and the brickwall limiter over 1024-sample blocks, steady and
// during a parameter ramp, each beside a floor: the same follower step and gain curve written as a
// bare loop over a float array.

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/Filters/CBrickwallLimiter.h"
#include "Pellix/Audio/DSP/Filters/CFastCompressor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{

namespace DSP = Pellix::Audio::DSP;

const int kFrames = 1024;
const double kSampleRate = 44100.0;

std::vector<float> MakeSignal()
{
	std::mt19937 generator(11);
	std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
	std::vector<float> samples(kFrames);
	for (int i = 0; i < kFrames; ++i)
		samples[i] = 1.5f * std::sin(0.031f * static_cast<float>(i)) + noise(generator);
	return samples;
}

// The counter reads in nanoseconds per sample (the library appends its seconds suffix to inverted rates).
void ReportPerSample(benchmark::State& state)
{
	state.SetItemsProcessed(state.iterations() * kFrames);
	// kIsIterationInvariantRate multiplies the value by the iteration count before dividing by
	// seconds, and kInvert flips that to seconds over iterations × 1024 × 1e-9: 10000 blocks in 50
	// ms read 0.05 / 0.01024 ≈ 4.88.
	state.counters["ns_per_sample"] =
	    benchmark::Counter(static_cast<double>(kFrames) * 1e-9,
	                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs one filter block after block; with a ramp every block carries start values and increments.
void RunFilter(benchmark::State& state, DSP::IFilter& filter, const std::vector<float>& values,
               const std::vector<float>& increments, bool ramp)
{
	filter.Initialize(kSampleRate, false);
	DSP::CParamsValues start(static_cast<int>(values.size()), values.data());
	filter.SetInputParamsValues(start);

	std::vector<float> input = MakeSignal();
	std::vector<float> output(kFrames);
	DSP::CAudioStream inStream(input.data(), 0, kFrames, 1);
	DSP::CAudioStream outStream(output.data(), 0, kFrames, 1);
	DSP::CAudioStreamToStreams inputs(&inStream, false);
	DSP::CAudioStreamToStreams outputs(&outStream, false);
	// Without a ramp the set holds no variations, yet it is still handed to the filter below
	// rather than a null pointer.
	DSP::CDynamicParamsVariations variations(ramp ? 2 : 0, static_cast<int>(values.size()));
	if (ramp)
	{
		// Variation 0 repeats the start values and variation 1 carries the increments, parameter
		// by parameter.
		for (size_t j = 0; j < values.size(); ++j)
		{
			variations.GetVariation(0).SetValue(static_cast<int>(j), values[j]);
			variations.GetVariation(1).SetValue(static_cast<int>(j), increments[j]);
		}
	}
	DSP::CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = kFrames;
	context.variations = &variations;

	for (auto _ : state)
	{
		filter.Process(context);
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	ReportPerSample(state);
}

inline float FlushSubnormal(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	// An all-zero exponent field means zero or subnormal; both become 0.0f, so 1e-40f is flushed
	// while 1e-30f keeps its value.
	return (bits & 0x7F800000u) == 0 ? 0.0f : value;
}

// Follower step (attack, release, no hold) with the envelope flushed like the real one.
inline float FollowerStep(float& envelope, float x, float attack, float release)
{
	const float magnitude = std::fabs(x);
	// A rising input uses the attack coefficient and a falling one the release; the envelope keeps
	// that fraction of its old distance from the magnitude, so a coefficient of 0 jumps straight
	// to it.
	if (magnitude > envelope)
		envelope = (envelope - magnitude) * attack + magnitude;
	else
		envelope = (envelope - magnitude) * release + magnitude;
	envelope = FlushSubnormal(envelope);
	return envelope;
}

float Coefficient(float samples)
{
	// Returns 10^(-1/samples): after that many steps the remaining distance has shrunk tenfold.
	// 0.005 s at 44.1 kHz is 220.5 samples, giving about 0.9896; zero samples give 0, an instant
	// follower.
	return samples == 0.0f ? 0.0f : static_cast<float>(std::exp(-std::log(10.0) / samples));
}

// Compressor: attack 5 ms, decay 100 ms, threshold -12 dB, slope 0.3, knee 6 dB.
const std::vector<float> kCompressorValues = {0.005f, 0.1f, -12.0f, 0.3f, 6.0f};
const std::vector<float> kCompressorRamp = {0.0f, 1e-6f, 0.005f, 0.0f, 0.0f};

void BM_Compressor(benchmark::State& state)
{
	DSP::Filters::CFastCompressor compressor;
	RunFilter(state, compressor, kCompressorValues, kCompressorRamp, false);
}
BENCHMARK(BM_Compressor);

void BM_CompressorRampEvery16(benchmark::State& state)
{
	DSP::Filters::CFastCompressor compressor;
	compressor.SetUpdateShift(4);
	RunFilter(state, compressor, kCompressorValues, kCompressorRamp, true);
}
BENCHMARK(BM_CompressorRampEvery16);

void BM_CompressorFloor(benchmark::State& state)
{
	const std::vector<float> input = MakeSignal();
	std::vector<float> output(kFrames);
	const float attack = Coefficient(static_cast<float>(0.005 * kSampleRate));
	const float release = Coefficient(static_cast<float>(0.1 * kSampleRate));
	const float threshold = std::pow(10.0f, -12.0f * 0.05f);
	// The threshold is 10^(-0.6) ≈ 0.251 as a linear level, and the knee its linear distance to
	// the level 6 dB below, ≈ 0.126; the soft region spans threshold ± knee.
	const float knee = threshold - threshold / std::pow(10.0f, 6.0f * 0.05f);
	const float slope = 0.3f;
	float envelope = 0.0f;
	for (auto _ : state)
	{
		for (int i = 0; i < kFrames; ++i)
		{
			const float x = input[i];
			const float t = FollowerStep(envelope, x, attack, release);
			float g = 1.0f;
			if (t > threshold + knee)
				g = (threshold + (t - threshold) * slope) / t;
			else if (t > threshold - knee)
			{
				const float d = t - threshold + knee;
				// Quadratic blend across the knee: at t = threshold + knee, d = 2·knee and the
				// output level t·g becomes threshold + knee·slope, which meets the upper branch.
				g = (t + d * d * (slope - 1.0f) / (4.0f * knee)) / t;
			}
			// The gain is a ratio of output to envelope level, applied to the raw sample; the
			// result is flushed like the envelope.
			output[i] = FlushSubnormal(x * g);
		}
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	ReportPerSample(state);
}
BENCHMARK(BM_CompressorFloor);

// Limiter: decay 50 ms, knee 6 dB.
const std::vector<float> kLimiterValues = {0.05f, 6.0f};
const std::vector<float> kLimiterRamp = {1e-6f, 0.001f};

void BM_Limiter(benchmark::State& state)
{
	DSP::Filters::CBrickwallLimiter limiter(1);
	RunFilter(state, limiter, kLimiterValues, kLimiterRamp, false);
}
BENCHMARK(BM_Limiter);

void BM_LimiterRamp(benchmark::State& state)
{
	DSP::Filters::CBrickwallLimiter limiter(1);
	RunFilter(state, limiter, kLimiterValues, kLimiterRamp, true);
}
BENCHMARK(BM_LimiterRamp);

void BM_LimiterFloor(benchmark::State& state)
{
	const std::vector<float> input = MakeSignal();
	std::vector<float> output(kFrames);
	const float release = Coefficient(static_cast<float>(0.05 * kSampleRate));
	// The knee ≈ 0.501 is 6 dB below 1; the gain stays 1 up to it, and above 2 - knee ≈ 1.499 the
	// output envelope is held at 1.
	const float knee = std::pow(10.0f, -6.0f * 0.05f);
	float envelope = 0.0f;
	for (auto _ : state)
	{
		for (int i = 0; i < kFrames; ++i)
		{
			const float x = input[i];
			// Attack 0 makes the envelope follow every rise at once, so only the release smooths.
			const float e = FollowerStep(envelope, x, 0.0f, release);
			float g = 1.0f;
			if (e > 2.0f - knee)
				g = 1.0f / e;
			else if (e > knee)
			{
				const float d = e - knee;
				// At e = 2 - knee, d = 2·(1 - knee) and e·g = 1, which matches the 1/e of the
				// branch above.
				g = (e - d * d / (4.0f * (1.0f - knee))) / e;
			}
			output[i] = FlushSubnormal(x * g);
		}
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	ReportPerSample(state);
}
BENCHMARK(BM_LimiterFloor);

} // namespace

BENCHMARK_MAIN();
