// Cost of a layout option read and written through the parameter a skin publishes for it, beside its
// floor, the option's own virtual getter and setter called directly:
//   - measured: GetValue and SetValue of the wrapper found in the skin model as an editable
//     parameter (a float conversion, a call through the held getter or setter, the wrapper's own
//     value-changed notification without listeners);
//   - floor: the same reads and writes of the option through its ILayoutOptions interface, as
//     virtual calls (the build keeps the compiler from guessing the options class and reading the
//     getter's field inline).
// Each iteration writes one of two values, so that every write is a change, and reads it back.
// Counter "allocs": heap allocations in the timed loop, which must be 0 on both sides. The ratio
// should stay at 3 or below.

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/LayoutPropertyPublishers.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{

using Pellix::DataModel::ICaptureParam;
namespace Layout = Pellix::Layout;
namespace SkinEngine = Pellix::SkinEngine;

const float kFlexes[2] = {1.0f, 3.0f};
const float kAligns[2] = {0.0f, 2.0f};

// The options of one cell with "flex" and "h_align" published under the element's id "cell".
struct SPublished
{
	SPublished() : model(nullptr, nullptr, &log)
	{
		model.GetExposure()->AddId("cell.flex");
		model.GetExposure()->AddId("cell.h_align");
		const SkinEngine::SPublication where{&model, model.GetExposure(), "cell", nullptr};
		flex = SkinEngine::PublishFlex(where, options) ? Find("cell.flex") : nullptr;
		align = SkinEngine::PublishHAlign(where, options) ? Find("cell.h_align") : nullptr;
		if (flex == nullptr || align == nullptr)
		{
			std::fprintf(stderr, "PropertyWrapperBench: the options were not published\n");
			std::abort();
		}
	}
	~SPublished() { model.Clear(); }

	ICaptureParam* Find(const char* id)
	{
		return SkinEngine::FindDynamicObject<ICaptureParam>(model.GetObjects(), id, false);
	}

	Layout::CLayoutOptions options;
	Pellix::CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinModel model;
	ICaptureParam* flex;
	ICaptureParam* align;
};

// Writes one of the two values, then reads it back, in every iteration.
template <class Write, class Read>
void Run(benchmark::State& state, const float (&values)[2], Write write, Read read)
{
	int which = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		write(values[which]);
		benchmark::DoNotOptimize(read());
		which ^= 1;
	}
	state.counters["allocs"] = static_cast<double>(PellixBench::GetAllocationCount() - before);
}

void RunWrapper(benchmark::State& state, ICaptureParam* SPublished::*which, const float (&values)[2])
{
	SPublished published;
	ICaptureParam* param = published.*which;
	benchmark::DoNotOptimize(param);
	Run(
	    state, values, [param](float value) { param->SetValue(value); },
	    [param]() { return param->GetValue(); });
}

void Wrapper_Flex(benchmark::State& state)
{
	RunWrapper(state, &SPublished::flex, kFlexes);
}
BENCHMARK(Wrapper_Flex);

void Floor_Flex(benchmark::State& state)
{
	Layout::CLayoutOptions concrete;
	Layout::ILayoutOptions* options = &concrete;
	benchmark::DoNotOptimize(options);
	Run(
	    state, kFlexes, [options](float flex) { options->SetFlex(flex); },
	    [options]() { return options->GetFlex(); });
}
BENCHMARK(Floor_Flex);

// An enumerated option: the float is cut to the int the setter takes, the int read back widened.
void Wrapper_HAlign(benchmark::State& state)
{
	RunWrapper(state, &SPublished::align, kAligns);
}
BENCHMARK(Wrapper_HAlign);

void Floor_HAlign(benchmark::State& state)
{
	Layout::CLayoutOptions concrete;
	Layout::ILayoutOptions* options = &concrete;
	benchmark::DoNotOptimize(options);
	Run(
	    state, kAligns, [options](float align) { options->SetHAlign(static_cast<int>(align)); },
	    [options]() { return static_cast<float>(options->GetHAlign()); });
}
BENCHMARK(Floor_HAlign);

} // namespace

BENCHMARK_MAIN();
