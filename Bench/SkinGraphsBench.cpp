// A curve graph of a skin redrawn, beside its floor:
//   - redraw: a 600 × 300 CURVE_GRAPH over a formula curve, with a GRID over two parameter scales (11
//     and 9 lines) and a horizontal and a vertical RULER (11 and 9 labels), each painter drawn once
//     onto a 32-bit software surface as the widget tree draws them;
//   - floor: the same formula curve evaluated at the same 600 x values in a plain loop, and one
//     float polyline of those points drawn onto the same surface.
// Ratio to hold: at most 3 ×. On a busy machine read the ratio from interleaved repetitions:
//     SkinGraphsBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "Support/BenchFiles.h"
#include "Support/SkinUITrace.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

const int kWidth = 600;
const int kHeight = 300;

const std::string& GraphSkin()
{
	static const std::string path = PellixBench::WriteBenchFile(
	    "graphs.xml",
	    "<SKIN>\n"
	    "<PARAM id='frequency' min='20' max='20000'/>\n"
	    "<PARAM id='gain' min='-24' max='24'/>\n"
	    "<FORMULA_CURVE id='response' formula='sin(x * 6.28) * 12' x_min='0' x_max='1' y_min='-24' "
	    "y_max='24'/>\n"
	    "<COLUMN>\n"
	    "  <ROW>\n"
	    "    <RULER param_info_id='gain.info' orientation='vertical' positions_count='9' width='40' "
	    "height='300'/>\n"
	    "    <LAYER_STACK>\n"
	    "      <GRID x_param_info_id='frequency.info' y_param_info_id='gain.info' x_positions_count='11' "
	    "y_positions_count='9' "
	    "width='600' height='300'/>\n"
	    "      <CURVE_GRAPH curve_id='response' width='600' height='300'/>\n"
	    "    </LAYER_STACK>\n"
	    "  </ROW>\n"
	    "  <RULER param_info_id='frequency.info' positions_count='11' width='600'/>\n"
	    "</COLUMN>\n"
	    "</SKIN>\n");
	return path;
}

struct STarget
{
	STarget() : bitmap(Pellix::Core::C2DPoint(kWidth, kHeight), 32), surface(bitmap.CreateDrawSurface()) {}

	Pellix::Graphics::CDIBBitmap bitmap;
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface;
};

// Floor: the curve at the graph's 600 x values and one polyline of the points.
void FloorEvaluateAndPolyline(benchmark::State& state)
{
	PellixTest::CSkinUITrace trace;
	if (!trace.Load(GraphSkin()))
	{
		state.SkipWithError(trace.Problems().c_str());
		return;
	}
	const auto* curve = Pellix::SkinEngine::FindDynamicObject<Pellix::DataModel::IConstCaptureCurve>(
	    trace.Model().GetObjects(), "response", false);
	if (curve == nullptr)
	{
		state.SkipWithError("no curve");
		return;
	}
	const Pellix::Math::IFunction& function = curve->GetValue();
	STarget target;
	std::vector<Pellix::Core::C2DFloatPoint> points(kWidth);
	for (auto _ : state)
	{
		for (int i = 0; i < kWidth; ++i)
		{
			const float x = static_cast<float>(i) / static_cast<float>(kWidth - 1);
			const float y = function.Evaluate(x);
			points[static_cast<size_t>(i)] =
			    Pellix::Core::C2DFloatPoint(static_cast<float>(i), (24.0f - y) * (kHeight - 1) / 48.0f);
		}
		target.surface->DrawPolylineF(points.data(), kWidth);
		benchmark::DoNotOptimize(target.bitmap.GetConstBits());
	}
}
BENCHMARK(FloorEvaluateAndPolyline)->Unit(benchmark::kMicrosecond);

void RedrawGraphGridAndRulers(benchmark::State& state)
{
	PellixTest::CSkinUITrace trace;
	if (!trace.Load(GraphSkin()))
	{
		state.SkipWithError(trace.Problems().c_str());
		return;
	}
	std::vector<const Pellix::Graphics::I2DGraphics*> painters;
	for (const auto& entry : trace.Window().GetTracedSkinUI().GetEntries())
		if (entry.kind == "CURVE_GRAPH" || entry.kind == "GRID" || entry.kind == "RULER")
			painters.push_back(entry.light->GetGraphics());
	if (painters.size() != 4)
	{
		state.SkipWithError("the skin did not build its graph, grid and rulers");
		return;
	}
	STarget target;
	for (auto _ : state)
	{
		for (const Pellix::Graphics::I2DGraphics* painter : painters)
		{
			target.surface->SaveState();
			painter->Draw(*target.surface, nullptr);
			target.surface->RestoreState();
		}
		benchmark::DoNotOptimize(target.bitmap.GetConstBits());
	}
}
BENCHMARK(RedrawGraphGridAndRulers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
