// Cost per host sample of the peak meter and of the 2x oversampler (up-sampling and down-sampling one
// block), each beside a floor: the same arithmetic as a minimal loop over plain locals. Blocks are 1024
// samples. Before timing, each floor is checked to give the same results as the class it measures; every
// timed loop also counts heap allocations (global operator new is replaced below), which must be 0.

#include "Pellix/Audio/DSP/Algorithm/Oversampler2x.h"
#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/Filters/CPeakMeter.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>


namespace
{

using Pellix::Audio::DSP::CAudioStream;
using Pellix::Audio::DSP::CAudioStreams;
using Pellix::Audio::DSP::CAudioStreamToStreams;
using Pellix::Audio::DSP::Algorithm::Oversampler2x;
using Pellix::Audio::DSP::Filters::CPeakMeter;

const int kFrames = 1024;
const double kRate = 44100.0;

// Programme-like material: noise under a slowly moving level with an occasional peak above full scale,
// so that the followers take every branch (attack, hold, release).
std::vector<float> MakeSignal()
{
	// The fixed seed gives the same 1,024 samples on every call, so the class and its floor are
	// always fed identical input.
	std::mt19937 generator(7);
	std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
	std::vector<float> samples(kFrames);
	for (int i = 0; i < kFrames; ++i)
	{
		// The level moves between 0.05 and 0.55, slowly enough that the release and hold branches
		// both get long stretches.
		const float level = 0.3f + 0.25f * std::sin(0.013f * static_cast<float>(i));
		// Adds 1.2 at samples 0, 331, 662 and 993 of each block, the jumps that take the attack
		// branch and can set the clip flag.
		samples[i] = level * noise(generator) + (i % 331 == 0 ? 1.2f : 0.0f);
	}
	return samples;
}

// Call right after the timed loop: the counters below allocate.
void ReportPerSample(benchmark::State& state, long long allocationsBefore)
{
	// Read before the counters below are set, so their allocations are not counted.
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	state.SetItemsProcessed(state.iterations() * kFrames);
	// With kIsRate and kInvert the library reports elapsed time divided by the count, that is time
	// per sample.
	state.counters["ns_per_sample"] =
	    benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
	                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	state.counters["allocs"] = static_cast<double>(allocations);
}

// True when the exponent bits are all zero (zero or subnormal) or all one (infinity or NaN);
// callers then replace the value with 0.
bool IsFlushedFloat(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof bits);
	const uint32_t exponent = bits & 0x7F800000u;
	return exponent == 0 || exponent == 0x7F800000u;
}

// --- Peak meter ----------------------------------------------------------------------------------

void MakeMeter(CPeakMeter& meter)
{
	meter.Initialize(kRate, true);
}

// One channel's two followers and memory as plain locals, stepped as the meter steps them.
struct SFloorMeter
{
	// Taken once from the meter at construction; later changes to the meter do not reach the
	// floor.
	float attack, release, holdRelease;
	int holdLength, meterHoldLength;
	float envelope = 0.0f, holdEnvelope = 0.0f, memory = 0.0f;
	int holdCounter = 0, meterHoldCounter = 0;
	bool clipped = false;

	explicit SFloorMeter(const CPeakMeter& meter)
	    : attack(meter.GetPeakFollower().GetAttackCoefficient()),
	      release(meter.GetPeakFollower().GetReleaseCoefficient()),
	      holdRelease(meter.GetHoldFollower().GetReleaseCoefficient()),
	      holdLength(meter.GetPeakFollower().GetHoldLength()),
	      meterHoldLength(meter.GetHoldFollower().GetHoldLength())
	{
	}

	void Run(const float* input, int frames)
	{
		// State is copied into locals for the loop and written back at the end, so consecutive Run
		// calls continue one stream.
		float e = envelope, h = holdEnvelope, m = memory;
		int hc = holdCounter, mc = meterHoldCounter;
		bool clip = clipped;
		for (int i = 0; i < frames; ++i)
		{
			const float a = std::fabs(input[i]);
			if (a > e)
			{
				hc = 0;
				// A one-pole step towards a: with attack 0.25, e = 0 and a = 1 give (0 − 1) × 0.25
				// + 1 = 0.75. The hold count restarts on every rise.
				e = (e - a) * attack + a;
			}
			else if (hc < holdLength)
				++hc;
			else
				e = (e - a) * release + a;
			// Sticky: once any sample exceeds 1, the flag stays set.
			clip = clip || a > 1.0f;
			if (IsFlushedFloat(e))
				e = 0.0f;
			// The memory keeps the highest envelope reached so far.
			if (e > m)
				m = e;
			// The hold follower: instantaneous attack, fed with the peak envelope.
			if (e > h)
			{
				mc = 0;
				// The follower's step with an attack coefficient of 0, which yields e.
				h = (h - e) * 0.0f + e;
			}
			else if (mc < meterHoldLength)
				++mc;
			else
				h = (h - e) * holdRelease + e;
			if (IsFlushedFloat(h))
				h = 0.0f;
		}
		envelope = e;
		holdEnvelope = h;
		memory = m;
		holdCounter = hc;
		meterHoldCounter = mc;
		clipped = clip;
	}
};

// Runs 50 blocks through both and compares with exact float equality, so any difference in the
// order of operations fails the check.
bool FloorMatchesMeter()
{
	const std::vector<float> signal = MakeSignal();
	CPeakMeter meter({1, -60.0f, 0.0f, 0.0f});
	MakeMeter(meter);
	SFloorMeter floor(meter);
	std::vector<float> copy(signal);
	// The meter reads a copy and the floor the original vector.
	CAudioStream stream(copy.data(), 0, kFrames, 1);
	CAudioStreamToStreams inputs(&stream, false);
	// No output streams: the meter only updates its followers.
	CAudioStreams outputs(0, nullptr, false);
	for (int block = 0; block < 50; ++block)
	{
		meter.ProcessBlock(inputs, outputs, kFrames, nullptr);
		floor.Run(signal.data(), kFrames);
	}
	return meter.GetPeakFollower().GetEnvelope(0) == floor.envelope &&
	       meter.GetHoldFollower().GetEnvelope(0) == floor.holdEnvelope &&
	       meter.GetPeakFollower().GetMemory(0) == floor.memory &&
	       meter.GetPeakFollower().GetClipFlag(0) == floor.clipped;
}

void PeakMeter_Block(benchmark::State& state)
{
	if (!FloorMatchesMeter())
	{
		state.SkipWithError("the floor does not compute what the meter computes");
		return;
	}
	std::vector<float> signal = MakeSignal();
	CPeakMeter meter({1, -60.0f, 0.0f, 0.0f});
	MakeMeter(meter);
	CAudioStream stream(signal.data(), 0, kFrames, 1);
	CAudioStreamToStreams inputs(&stream, false);
	CAudioStreams outputs(0, nullptr, false);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		meter.ProcessBlock(inputs, outputs, kFrames, nullptr);
		benchmark::ClobberMemory();
	}
	// Keeps the envelope live so the loop's work cannot be dropped.
	benchmark::DoNotOptimize(meter.GetPeakFollower().GetEnvelope(0));
	ReportPerSample(state, before);
}
BENCHMARK(PeakMeter_Block);

void Floor_PeakMeterLoop(benchmark::State& state)
{
	const std::vector<float> signal = MakeSignal();
	CPeakMeter meter({1, -60.0f, 0.0f, 0.0f});
	MakeMeter(meter);
	SFloorMeter floor(meter);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		floor.Run(signal.data(), kFrames);
		benchmark::ClobberMemory();
	}
	benchmark::DoNotOptimize(floor.envelope);
	ReportPerSample(state, before);
}
BENCHMARK(Floor_PeakMeterLoop);

// --- Oversampler ---------------------------------------------------------------------------------

const double kPathA[3] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
// Path A uses sections 0 to 2 and path B sections 3 to 5 of the arrays below.
const double kPathB[3] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};

// The order-3 half-band filter with its sections as plain arrays.
struct SFloorHalfBand
{
	// Per section, the last two inputs (x1, x2) and outputs (y1, y2).
	double x1[6] = {}, x2[6] = {}, y1[6] = {}, y2[6] = {};
	double delayedB = 0.0;

	// Returns 0 when bits 53 to 62 are all zero, that is a biased exponent of 0 or 1: zero,
	// subnormals and the lowest normal range.
	static double Flush(double y)
	{
		uint64_t bits;
		std::memcpy(&bits, &y, sizeof bits);
		return ((bits >> 53) & 0x3FFu) == 0 ? 0.0 : y;
	}

	// Rounds to float and returns 0 when that float's exponent bits are all zero.
	static float FlushToFloat(double v)
	{
		const float out = static_cast<float>(v);
		uint32_t bits;
		std::memcpy(&bits, &out, sizeof bits);
		return (bits & 0x7F800000u) == 0 ? 0.0f : out;
	}

	// Three sections in cascade, each one's output feeding the next.
	double Path(const double* a, int first, double v)
	{
		for (int i = 0; i < 3; ++i)
		{
			const int s = first + i;
			// y[n] = a × (v[n] − y[n−2]) + x[n−2], flushed before it is stored.
			const double y = Flush((v - y2[s]) * a[i] + x2[s]);
			x2[s] = x1[s];
			x1[s] = v;
			y2[s] = y1[s];
			y1[s] = y;
			v = y;
		}
		return v;
	}

	double Step(double x)
	{
		const float p = FlushToFloat(Path(kPathA, 0, x));
		// Path B's output from the previous sample, so path B reaches the sum one sample late.
		const double d = delayedB;
		const float q = FlushToFloat(Path(kPathB, 3, x));
		delayedB = q;
		// The path outputs are floats, summed and halved in double.
		return (p + d) * 0.5;
	}
};

struct SFloorOversampler
{
	SFloorHalfBand up, down;

	void Run(const float* input, float* buffer, float* output)
	{
		for (int k = 0; k < kFrames; ++k)
		{
			// Each input sample is followed by a zero, and both filtered outputs are doubled to
			// make up for the zeros.
			buffer[2 * k] = 2.0f * static_cast<float>(up.Step(input[k]));
			buffer[2 * k + 1] = 2.0f * static_cast<float>(up.Step(0.0));
		}
		for (int k = 0; k < kFrames; ++k)
		{
			const double y = down.Step(buffer[2 * k]);
			// Run only to advance the filter state; the kept output is the one after the even
			// sample.
			down.Step(buffer[2 * k + 1]);
			output[k] = static_cast<float>(y);
		}
	}
};

void RunOversampler(Oversampler2x& oversampler, const float* input, float* buffer, float* output)
{
	oversampler.Upsample(input, 1, kFrames, buffer);
	oversampler.Downsample(buffer, kFrames, output, 1);
}

bool FloorMatchesOversampler()
{
	const std::vector<float> signal = MakeSignal();
	std::vector<float> buffer(2 * kFrames), output(kFrames), floorBuffer(2 * kFrames), floorOutput(kFrames);
	Oversampler2x oversampler(6);
	oversampler.LoadCoefficients(3, false);
	SFloorOversampler floor;
	// The same block four times, with state carried over, so the continuity between blocks is
	// checked too.
	for (int block = 0; block < 4; ++block)
	{
		RunOversampler(oversampler, signal.data(), buffer.data(), output.data());
		floor.Run(signal.data(), floorBuffer.data(), floorOutput.data());
		// Byte comparison: results must match bit for bit, which also tells +0 from −0.
		if (std::memcmp(buffer.data(), floorBuffer.data(), buffer.size() * sizeof(float)) != 0 ||
		    std::memcmp(output.data(), floorOutput.data(), output.size() * sizeof(float)) != 0)
			return false;
	}
	return true;
}

void Oversampler2x_UpAndDown(benchmark::State& state)
{
	if (!FloorMatchesOversampler())
	{
		state.SkipWithError("the floor does not compute what the oversampler computes");
		return;
	}
	const std::vector<float> signal = MakeSignal();
	std::vector<float> buffer(2 * kFrames), output(kFrames);
	Oversampler2x oversampler(6);
	oversampler.LoadCoefficients(3, false);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		RunOversampler(oversampler, signal.data(), buffer.data(), output.data());
		benchmark::ClobberMemory();
	}
	benchmark::DoNotOptimize(output.data());
	ReportPerSample(state, before);
}
BENCHMARK(Oversampler2x_UpAndDown);

void Floor_OversamplerLoop(benchmark::State& state)
{
	const std::vector<float> signal = MakeSignal();
	std::vector<float> buffer(2 * kFrames), output(kFrames);
	SFloorOversampler floor;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		floor.Run(signal.data(), buffer.data(), output.data());
		benchmark::ClobberMemory();
	}
	benchmark::DoNotOptimize(output.data());
	ReportPerSample(state, before);
}
BENCHMARK(Floor_OversamplerLoop);

} // namespace

BENCHMARK_MAIN();
