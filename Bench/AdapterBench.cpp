// Cost of the host adapter: stereo 48 kHz blocks of 64 and 256 frames rendered through the component
// entry, as a host renders them, beside the floor of the same blocks processed by the product filter
// directly with the same parameter values. The host's input callback hands over its own memory, so the
// difference is the adapter's work alone. Counters: ns per stereo frame and heap allocations in the timed
// loop (global operator new is replaced below); at the end the overhead per block size is printed.

#include "PellixExt/AUPlugin/CAUPlugEntry.h"
#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "PluginsFilters/CRuvoziviBandora.h"
#include "StandIn/AudioUnit/AUHostCalls.h"
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>


namespace
{

namespace DSP = Pellix::Audio::DSP;
using PluginsFilters::CRuvoziviBandora;

const double kRate = 48000.0;

// A typical setting: both shelves and three bands on the mid and the side signal.
DSP::CParamsValues MakeValues(const DSP::IFilter& filter)
{
	const int count = filter.GetInputParams().GetCount();
	std::map<std::string, float> wanted;
	for (const char* channel : {" (M)", " (S)"})
	{
		// Index 2 of " (M)" or " (S)" is the channel letter, so mid gets low 4 and high -2, side
		// gets low -3 and high 5.
		const bool mid = channel[2] == 'M';
		wanted[std::string("Low Active") + channel] = 1.0f;
		wanted[std::string("Low Gain") + channel] = mid ? 4.0f : -3.0f;
		wanted[std::string("High Active") + channel] = 1.0f;
		wanted[std::string("High Gain") + channel] = mid ? -2.0f : 5.0f;
		for (int band = 1; band <= 3; ++band)
		{
			wanted["Band " + std::to_string(band) + " Active" + channel] = 1.0f;
			// Odd bands get 6 and even ones -6, so bands 1 and 3 get 6 and band 2 gets -6 on both
			// channels.
			wanted["Gain " + std::to_string(band) + channel] = band % 2 == 1 ? 6.0f : -6.0f;
		}
	}
	DSP::CParamsValues values(count);
	int found = 0;
	for (int i = 0; i < count; ++i)
	{
		const auto& info = filter.GetInputParams().GetAt(i);
		const auto match = wanted.find(info.GetName());
		// Counts matched names; a total different from the map's size, whether fewer or more, is
		// reported below, but the values are still returned.
		found += match != wanted.end() ? 1 : 0;
		values.SetValue(i, match != wanted.end() ? match->second : info.GetDefault());
	}
	if (found != static_cast<int>(wanted.size()))
		std::fprintf(stderr, "AdapterBench: only %d of %zu parameters found\n", found, wanted.size());
	return values;
}

struct CStereoInput
{
	explicit CStereoInput(int frames)
	{
		// Fixed seed: every run and both benchmarks process the same noise, so their timings
		// compare like for like.
		std::mt19937 generator(7);
		std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
		for (int c = 0; c < 2; ++c)
		{
			m_In[c].resize(frames);
			m_Out[c].resize(frames);
			for (float& sample : m_In[c])
				sample = noise(generator);
		}
	}

	std::vector<float> m_In[2];
	std::vector<float> m_Out[2];
};

void ReportPerFrame(benchmark::State& state, int frames, long long allocationsBefore)
{
	const double processed = static_cast<double>(state.iterations()) * frames;
	state.SetItemsProcessed(static_cast<int64_t>(processed));
	// kIsRate divides by elapsed seconds and kInvert flips that, so the counter is seconds over
	// frames × 1e-9, that is nanoseconds per frame: 1000 blocks of 256 frames in 12.8 ms give
	// 0.0128 / 0.000256 = 50.
	state.counters["ns_per_frame"] =
	    benchmark::Counter(processed * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	state.counters["allocs"] = static_cast<double>(PellixBench::GetAllocationCount() - allocationsBefore);
}

// The floor: the product filter driven directly, settled on the values, no parameter data per block.
void Direct(benchmark::State& state)
{
	const int frames = static_cast<int>(state.range(0));
	CRuvoziviBandora filter;
	const DSP::CParamsValues values = MakeValues(filter);
	filter.SetInputParamsValues(values);
	filter.Initialize(kRate, false);
	// Set again after Initialize, so the values in force for processing are the last ones given,
	// after anything Initialize changes.
	filter.SetInputParamsValues(values);

	CStereoInput buffers(frames);
	DSP::CAudioStream inRecords[2];
	DSP::CAudioStream outRecords[2];
	// The stream records point straight at the shared buffers, so Process reads and writes the
	// same memory that the entry's host callback hands over.
	for (int c = 0; c < 2; ++c)
	{
		inRecords[c].m_Data = buffers.m_In[c].data();
		inRecords[c].m_Length = frames;
		outRecords[c].m_Data = buffers.m_Out[c].data();
		outRecords[c].m_Length = frames;
	}
	DSP::CAudioStreams inputs(2, inRecords, false);
	DSP::CAudioStreams outputs(2, outRecords, false);
	DSP::CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = frames;
	// Null variations keep every block on the values set above.
	context.variations = nullptr;
	DSP::IFilter& driven = filter;
	// 64 untimed blocks come first, the same count as in ThroughEntry, so both are timed after the
	// same warm-up.
	for (int i = 0; i < 64; ++i)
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
}

// The host's input callback: points the plug-in's input buffers at the host's samples.
OSStatus PointAtInput(void* userData, AURenderFlags* /*flags*/, const AudioTimeStamp* /*timeStamp*/,
                      uint32_t /*bus*/, uint32_t frames, AudioBufferList* data)
{
	auto* input = static_cast<CStereoInput*>(userData);
	// Caps at two buffers even if the host list holds more; with fewer, only those are filled.
	for (uint32_t c = 0; c < data->m_NumberBuffers && c < 2; ++c)
	{
		// Points rather than copies: the adapter reads the host's own samples, so no copy cost
		// enters the difference. 256 frames give 256 × 4 = 1024 bytes per buffer.
		data->m_Buffers[c].m_Data = input->m_In[c].data();
		data->m_Buffers[c].m_DataByteSize = frames * static_cast<uint32_t>(sizeof(float));
	}
	return kStatusNoError;
}

void ThroughEntry(benchmark::State& state)
{
	const int frames = static_cast<int>(state.range(0));
	AUComponentInstance* unit = nullptr;
	if (AudioUnitOpen(&CAUPlugEntry, &unit) != kStatusNoError)
	{
		state.SkipWithError("the plug-in does not open");
		return;
	}
	CStereoInput buffers(frames);
	AudioStreamFormat format{};
	format.m_SampleRate = kRate;
	format.m_FormatId = kStreamFormatLinearPCM;
	// Non-interleaved float: each of the two buffers holds one channel, so a frame is 4 bytes per
	// buffer and a packet is one frame.
	format.m_FormatFlags = kStreamFormatFlagFloat | kStreamFormatFlagNonInterleaved;
	format.m_BytesPerPacket = sizeof(float);
	format.m_FramesPerPacket = 1;
	format.m_BytesPerFrame = sizeof(float);
	format.m_ChannelsPerFrame = 2;
	format.m_BitsPerChannel = 32;
	const uint32_t maxFrames = static_cast<uint32_t>(frames);
	const AUInputCallback callback{&PointAtInput, &buffers};
	// Each setup call runs only while all earlier ones returned no error; the first failing status
	// is kept and reported below.
	OSStatus status = AudioUnitSetProperty(unit, kPropertyStreamFormat, kScopeInput, 0, &format, sizeof format);
	if (status == kStatusNoError)
		status = AudioUnitSetProperty(unit, kPropertyStreamFormat, kScopeOutput, 0, &format, sizeof format);
	if (status == kStatusNoError)
		status = AudioUnitSetProperty(unit, kPropertyMaxFramesPerSlice, kScopeGlobal, 0, &maxFrames, sizeof maxFrames);
	if (status == kStatusNoError)
		status = AudioUnitSetProperty(unit, kPropertyInputCallback, kScopeInput, 0, &callback, sizeof callback);
	// The same values as the floor; host id k + 1 is filter parameter k.
	CRuvoziviBandora describer;
	// The describer instance only supplies the parameter list, so the entry gets exactly the
	// values MakeValues gives Direct.
	const DSP::CParamsValues values = MakeValues(describer);
	for (int i = 0; status == kStatusNoError && i < values.GetCount(); ++i)
		status = AudioUnitSetParameter(unit, static_cast<uint32_t>(i + 1), kScopeGlobal, 0, values.GetValue(i), 0);
	if (status == kStatusNoError)
		status = AudioUnitInitialize(unit);
	if (status != kStatusNoError)
	{
		// The unit is closed before skipping, so a failed setup does not leave the instance open.
		AudioUnitClose(unit);
		state.SkipWithError(("the plug-in refused the setup, status " + std::to_string(status)).c_str());
		return;
	}

	StandIn::AudioUnit::CAudioBufferListHolder list;
	list.Allocate(2);
	AudioTimeStamp timeStamp{};
	// Each call repoints both output entries at the shared output vectors with a full block's byte
	// size, then renders one block of maxFrames on bus 0.
	auto render = [&]()
	{
		for (int c = 0; c < 2; ++c)
			list.Get()->m_Buffers[c] =
			    AudioBuffer{1, maxFrames * static_cast<uint32_t>(sizeof(float)), buffers.m_Out[c].data()};
		AURenderFlags flags = 0;
		const OSStatus rendered = AudioUnitRender(unit, &flags, &timeStamp, 0, maxFrames, list.Get());
		// The sample time advances by one block per render, so consecutive calls form a continuous
		// timeline for the plug-in.
		timeStamp.m_SampleTime += frames;
		return rendered;
	};
	for (int i = 0; i < 64; ++i)
		render();

	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		// A failing render marks the run skipped and leaves the loop; the unit is still
		// uninitialized and closed below.
		if (render() != kStatusNoError)
		{
			state.SkipWithError("render failed");
			break;
		}
		benchmark::DoNotOptimize(buffers.m_Out[0].data());
		benchmark::DoNotOptimize(buffers.m_Out[1].data());
		benchmark::ClobberMemory();
	}
	ReportPerFrame(state, frames, before);
	AudioUnitUninitialize(unit);
	AudioUnitClose(unit);
}

// These registrations produce the names, such as Direct/frames:64, that COverheadReporter looks
// up.
BENCHMARK(Direct)->ArgName("frames")->Arg(64)->Arg(256);
BENCHMARK(ThroughEntry)->ArgName("frames")->Arg(64)->Arg(256);

// Prints as usual and keeps each run's ns per frame; at the end prints the overhead per block size from
// the medians over the repetitions (--benchmark_repetitions=N).
class COverheadReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run& run : runs)
		{
			const auto counter = run.counters.find("ns_per_frame");
			// Only plain iteration runs are kept; the aggregate rows that repetitions add are
			// skipped, so medians come from raw runs.
			if (run.run_type == Run::RT_Iteration && counter != run.counters.end())
				m_NsPerFrame[run.run_name.str()].push_back(counter->second.value);
		}
	}

	void PrintOverhead() const
	{
		for (const char* frames : {"64", "256"})
		{
			const double direct = Median(std::string("Direct/frames:") + frames);
			const double entry = Median(std::string("ThroughEntry/frames:") + frames);
			// Median gives 0 for a name with no recorded runs, for example a benchmark filtered
			// out, and that block size is then not printed.
			if (direct <= 0.0 || entry <= 0.0)
				continue;
			// Overhead is entry over direct minus one: direct 10.00 and entry 11.50 ns/frame print
			// +15.0 %.
			std::printf("%4s frames: direct %.2f ns/frame, through the entry %.2f ns/frame, overhead %+.1f %%\n",
			            frames, direct, entry, 100.0 * (entry / direct - 1.0));
		}
	}

private:
	double Median(const std::string& name) const
	{
		const auto found = m_NsPerFrame.find(name);
		if (found == m_NsPerFrame.end() || found->second.empty())
			return 0.0;
		std::vector<double> values = found->second;
		std::sort(values.begin(), values.end());
		// Upper middle for an even count: four values return the third smallest, with no
		// averaging.
		return values[values.size() / 2];
	}

	std::map<std::string, std::vector<double>> m_NsPerFrame;
};

} // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	COverheadReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	reporter.PrintOverhead();
	benchmark::Shutdown();
	return 0;
}
