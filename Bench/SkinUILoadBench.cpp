// Loading a skin and drawing it, each beside its floor:
//   - load: the full pass of the skin window's load (the SKIN reader building every widget and cell,
//     the layout once the tree is built), the pre-parse before it and the unload of the last skin
//     left out of the time; floor: the bare parse of the same file by a parser with no handler
//     registered;
//   - redraw: the loaded skin, laid out at 800 × 600, drawn whole onto a 32-bit bitmap surface; floor:
//     each widget's rectangle filled on that surface in a plain loop.
// The skin: 300 elements, a column of rows and tables holding images (some stretched) and invisible
// action buttons, read without a display through the skin test kit. Ratios to hold: the load at most
// 4 × its floor, the redraw at most 2 ×. On a busy machine read them from interleaved repetitions:
//     SkinUILoadBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include "Support/AllocationCounter.h"
#include "Support/GeneratedSkin.h"
#include "Support/SkinUITrace.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
namespace GUI = Pellix::GUI;

const int kElements = PellixBench::kGeneratedSkinElements;
const C2DPoint kWindow(800, 600);

const std::string& SkinPath()
{
	return PellixBench::GeneratedSkinPath();
}

void ReportCounters(benchmark::State& state, long long allocationsBefore)
{
	state.SetItemsProcessed(state.iterations() * kElements);
	PellixBench::CountAllocations(state, allocationsBefore);
}

// Floor: the same file read by the parser with only its reserved elements.
void BareParse(benchmark::State& state)
{
	const std::string& path = SkinPath();
	PellixTest::CSkinUITrace trace;
	Pellix::SkinEngine::CSkinParser& parser = trace.Parser();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		trace.Log().Clear();
		parser.ResetElementHandlers();
		parser.SetRootElementName("SKIN");
		if (!parser.Parse(path.c_str()))
			state.SkipWithError("the skin did not parse");
		parser.ClearFileCache();
	}
	ReportCounters(state, before);
}
BENCHMARK(BareParse)->Unit(benchmark::kMicrosecond);

void FullPass(benchmark::State& state)
{
	const std::string& path = SkinPath();
	PellixTest::CSkinUITrace trace;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		// The last skin goes and the pre-parse is done untimed: the full pass starts from there.
		state.PauseTiming();
		trace.Unload();
		const bool preParsed = trace.Factory().PreParse(path.c_str());
		state.ResumeTiming();
		if (!preParsed || !trace.Load(path))
			state.SkipWithError(trace.Problems().c_str());
	}
	ReportCounters(state, before);
}
BENCHMARK(FullPass)->Unit(benchmark::kMicrosecond);

// The skin loaded once, its light root and the absolute rectangle of every widget.
struct SLoadedSkin
{
	SLoadedSkin()
	{
		if (!trace.Load(SkinPath()))
			return;
		for (const auto& entry : trace.Window().GetTracedSkinUI().GetEntries())
		{
			if (entry.light == nullptr)
				continue;
			if (root == nullptr)
				root = entry.light;
			const C2DPoint at = entry.light->GetAbsolutePosition();
			const C2DPoint size = entry.light->GetSize();
			rectangles.emplace_back(at.x, at.y, size.x, size.y);
		}
		surface.reset(target.CreateDrawSurface());
	}

	PellixTest::CSkinUITrace trace;
	GUI::ILightWidget* root = nullptr;
	std::vector<C2DRectangle> rectangles;
	Pellix::Graphics::CDIBBitmap target{kWindow, 32};
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface;
};

// Floor: every widget's rectangle filled.
void FillRectangles(benchmark::State& state)
{
	SLoadedSkin skin;
	if (skin.root == nullptr || skin.root->GetSize() != kWindow)
	{
		state.SkipWithError("the skin did not load at 800 x 600");
		return;
	}
	skin.surface->SetFillColor(Pellix::Graphics::CColor(40, 40, 40));
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
		for (const C2DRectangle& rect : skin.rectangles)
			skin.surface->FillRectangle(rect);
	ReportCounters(state, before);
	state.counters["widgets"] = static_cast<double>(skin.rectangles.size());
}
BENCHMARK(FillRectangles)->Unit(benchmark::kMicrosecond);

void Redraw(benchmark::State& state)
{
	SLoadedSkin skin;
	if (skin.root == nullptr || skin.root->GetSize() != kWindow)
	{
		state.SkipWithError("the skin did not load at 800 x 600");
		return;
	}
	const Pellix::Graphics::CSimple2DRegion region(C2DRectangle(0, 0, kWindow.x, kWindow.y));
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
		skin.root->GetTreeGraphics()->Draw(*skin.surface, &region);
	ReportCounters(state, before);
	state.counters["widgets"] = static_cast<double>(skin.rectangles.size());
}
BENCHMARK(Redraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
