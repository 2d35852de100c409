// Cost of a film-strip meter update, beside its floor:
//   - the tree: 50 meters of 40 × 30 (strips of 32 frames) in a 600 × 400 root over the widget
//     tests' fake host, each bound to a parameter of its own;
//   - measured: each meter's parameter given a new value (the viewer's position, the frame chosen,
//     the rectangle carried up the tree to the host), then the meter redrawn into that rectangle on a
//     32-bit software surface, clipped and translated as the host draws a widget;
//   - floor: the same 50 frames drawn directly with one unscaled image draw each.
// Counters: "allocs/iter", heap allocations per iteration (the surface's image draws allocate, in both);
// "update allocs", those of 50 updates without drawing, made after the timed loop, which must be 0.
// The ratio should stay at 2 or below. On a busy machine read it from interleaved repetitions:
//     MeterBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include "Support/AllocationCounter.h"
#include "Support/TestImages.h"
#include "Support/WidgetTree.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::GUIWidgets::CGUIImageParamMeter;
using Pellix::DataModel::Objects::CCaptureParam;

const int kMeters = 50;
const int kFrames = 32;
const C2DPoint kFrameSize(40, 30);

struct SMeters
{
	SMeters()
	    : strip(PellixTest::MakeOpaqueImage(kFrameSize.x, kFrameSize.y * kFrames)), tree(C2DPoint(600, 400))
	{
		tree.host.SetLogging(false);
		for (int i = 0; i < kMeters; ++i)
		{
			params.emplace_back(new CCaptureParam);
			params.back()->GetParamInfo().SetMax(1.0f);
			CGUIImageParamMeter* meter = new CGUIImageParamMeter(*params.back());
			meter->GetGraphics()->SetImagesCount(kFrames);
			meter->GetGraphics()->SetImage(1, *strip, nullptr);
			meter->GetGraphics()->SetImage(0, *strip, nullptr);
			meter->GetGraphics()->FitSizeToImages();
			meters.push_back(&tree.Add(meter, 10 + (i % 10) * 58, 10 + (i / 10) * 78));
		}
		surface.reset(target.CreateDrawSurface());
	}

	// The parameters outlive the meters bound to them.
	std::vector<std::unique_ptr<CCaptureParam>> params;
	std::unique_ptr<Pellix::Graphics::CSharedImage> strip;
	PellixTest::CWidgetTree tree;
	std::vector<CGUIImageParamMeter*> meters;
	Pellix::Graphics::CDIBBitmap target{C2DPoint(600, 400), 32};
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface;
};

// Every meter shows another frame at each step.
float Value(long step, int meter)
{
	return static_cast<float>((step * 7 + meter) % kFrames) / (kFrames - 1);
}

void MetersUpdatedAndRedrawn(benchmark::State& state)
{
	SMeters meters;
	Pellix::Graphics::IDrawSurface& surface = *meters.surface;
	long step = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		++step;
		for (int i = 0; i < kMeters; ++i)
		{
			meters.params[i]->SetValue(Value(step, i));
			CGUIImageParamMeter& meter = *meters.meters[i];
			const C2DRectangle changed = meters.tree.host.GetLastInvalidated();
			const C2DPoint at = meter.GetPosition();
			surface.SaveState();
			surface.ClipToRectangle(changed);
			surface.TranslateOrigin(at);
			meter.GetGraphics()->Draw(surface, nullptr);
			surface.RestoreState();
		}
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
	state.counters["invalidations/iter"] = benchmark::Counter(
	    static_cast<double>(meters.tree.host.GetInvalidateCount()) / static_cast<double>(state.iterations()));

	++step;
	const long long updatesBefore = PellixBench::GetAllocationCount();
	for (int i = 0; i < kMeters; ++i)
		meters.params[i]->SetValue(Value(step, i));
	state.counters["update allocs"] =
	    benchmark::Counter(static_cast<double>(PellixBench::GetAllocationCount() - updatesBefore));
}
BENCHMARK(MetersUpdatedAndRedrawn);

void FloorDirectImageDraws(benchmark::State& state)
{
	SMeters meters;
	Pellix::Graphics::IDrawSurface& surface = *meters.surface;
	long step = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		++step;
		for (int i = 0; i < kMeters; ++i)
		{
			const int frame = static_cast<int>((step * 7 + i) % kFrames);
			surface.DrawImage(*meters.strip, C2DPoint(0, frame * kFrameSize.y),
			                  meters.meters[i]->GetPosition(), kFrameSize);
		}
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FloorDirectImageDraws);

} // namespace

BENCHMARK_MAIN();
