// Cost of drawing the plots, each beside its floors:
//   - curve graph: a 600 × 200 anti-aliased line graph of y = sin x on a 32-bit software surface;
//     floor: the viewer's 600 Y positions and one float polyline of points computed beforehand;
//   - XY curves graph: 1,024 anti-aliased dots of (sin t, cos t) on the same surface; floors: the
//     2,048 raw evaluations of the two functions, or the 2,048 Y positions of the two viewers (the
//     evaluations with the axis mappings the graph needs), and one float point set computed
//     beforehand;
//   - surface colour map: a 200 × 100 map of z = x·y; floors: the 20,000 raw evaluations of the
//     function, or the 20,000 evaluations with the Z axis mapping each sample needs, and the gradient
//     lookups, written into a plain array.
// Counters: "allocs/draw", heap allocations per draw in the timed loop: the line graph makes one (its
// point array), the XY graph one; "stretch allocs", those of one stretched bitmap draw of the surface,
// which is all the colour map's draw allocates once its buffer exists.
// Ratios to hold: curve graph and XY graph at most 1.2 × their floors, colour map at most 1.5 ×. The
// raw floors leave out the axis mappings, which the plots must still do per sample. On a busy machine
// read the ratios from interleaved repetitions:
//     PlotBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CHSVColorGradient.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::DataModel::Controls::CCurveViewer;
using Pellix::DataModel::Controls::CSurfaceViewer;
using Pellix::DataModel::GUIWidgets::CCurveGraphics;
using Pellix::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using Pellix::DataModel::GUIWidgets::CXYCurvesGraphics;
using Pellix::DataModel::Objects::CCaptureCurve;
using Pellix::DataModel::Objects::CCaptureSurface;
using Pellix::Graphics::IDrawSurface;

const float kTwoPi = 6.2831853f;

// The function over x from 0 to 2π and y from −1.2 to 1.2.
const CCaptureCurve& DescribeCurve(CCaptureCurve& curve, const Pellix::Math::IFunction& function)
{
	curve.GetInfo().GetXAxisInfo().SetMax(kTwoPi);
	curve.GetInfo().GetYAxisInfo().SetMin(-1.2f);
	curve.GetInfo().GetYAxisInfo().SetMax(1.2f);
	curve.SetValue(function);
	return curve;
}

// A 32-bit software surface of the size.
struct STarget
{
	explicit STarget(const C2DPoint& size) : bitmap(size, 32), surface(bitmap.CreateDrawSurface()) {}

	Pellix::Graphics::CDIBBitmap bitmap;
	std::unique_ptr<IDrawSurface> surface;
};

void ReportAllocations(benchmark::State& state, long long before)
{
	state.counters["allocs/draw"] =
	    benchmark::Counter(static_cast<double>(PellixBench::GetAllocationCount() - before) /
	                       static_cast<double>(state.iterations()));
}

void TimeDraws(benchmark::State& state, const Pellix::Graphics::I2DGraphics& painter, IDrawSurface& surface)
{
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		painter.Draw(surface, nullptr);
		benchmark::ClobberMemory();
	}
	ReportAllocations(state, before);
}

struct SCurveGraph
{
	SCurveGraph() : viewer(DescribeCurve(curve, *Pellix::Math::GetSinFunction())), painter(viewer)
	{
		painter.SetSize(C2DPoint(600, 200));
		painter.SetAntiAlias(true);
	}

	CCaptureCurve curve;
	CCurveViewer viewer;
	CCurveGraphics painter;
	STarget target{C2DPoint(600, 200)};
};

void CurveGraph600(benchmark::State& state)
{
	SCurveGraph graph;
	TimeDraws(state, graph.painter, *graph.target.surface);
}
BENCHMARK(CurveGraph600);

void FloorCurvePositionsAndPolyline(benchmark::State& state)
{
	SCurveGraph graph;
	std::vector<C2DFloatPoint> points(600);
	for (int i = 0; i < 600; ++i)
		points[i] = C2DFloatPoint(
		    static_cast<float>(i),
		    200.0f - graph.viewer.GetYPosition(static_cast<float>(i) / 599.0f, false) * 199.0f - 1.0f);
	IDrawSurface& surface = *graph.target.surface;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		float sum = 0.0f;
		for (int i = 0; i < 600; ++i)
			sum += graph.viewer.GetYPosition(static_cast<float>(i) / 599.0f, false);
		benchmark::DoNotOptimize(sum);
		surface.SetPenColor(Pellix::Graphics::CColor(0, 0, 0));
		surface.DrawPolylineF(points.data(), 600);
		benchmark::ClobberMemory();
	}
	ReportAllocations(state, before);
}
BENCHMARK(FloorCurvePositionsAndPolyline);

struct SXYGraph
{
	SXYGraph()
	    : xViewer(DescribeCurve(xCurve, *Pellix::Math::GetSinFunction())),
	      yViewer(DescribeCurve(yCurve, *Pellix::Math::GetCosFunction())), painter(xViewer, yViewer)
	{
		painter.SetSize(C2DPoint(600, 200));
		painter.SetAntiAlias(true);
		painter.SetPositionsCount(1024);
	}

	CCaptureCurve xCurve;
	CCaptureCurve yCurve;
	CCurveViewer xViewer;
	CCurveViewer yViewer;
	CXYCurvesGraphics painter;
	STarget target{C2DPoint(600, 200)};
};

void XYCurvesGraph1024(benchmark::State& state)
{
	SXYGraph graph;
	TimeDraws(state, graph.painter, *graph.target.surface);
}
BENCHMARK(XYCurvesGraph1024);

// The graph's 1,024 points drawn as they are, beside the 2,048 values evaluate(t) gives.
template <class TEvaluate>
void FloorXYGraph(benchmark::State& state, const SXYGraph& graph, const TEvaluate& evaluate)
{
	std::vector<C2DFloatPoint> points(1024);
	for (int i = 0; i < 1024; ++i)
	{
		const float t = static_cast<float>(i) / 1023.0f;
		points[i] = C2DFloatPoint(graph.xViewer.GetYPosition(t, false) * 599.0f,
		                          200.0f - graph.yViewer.GetYPosition(t, false) * 199.0f - 1.0f);
	}
	IDrawSurface& surface = *graph.target.surface;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		float sum = 0.0f;
		for (int i = 0; i < 1024; ++i)
			sum += evaluate(static_cast<float>(i) / 1023.0f);
		benchmark::DoNotOptimize(sum);
		surface.SetPenColor(Pellix::Graphics::CColor(0, 0, 0));
		surface.DrawPointsF(points.data(), 1024);
		benchmark::ClobberMemory();
	}
	ReportAllocations(state, before);
}

void FloorXYEvaluationsAndPoints(benchmark::State& state)
{
	SXYGraph graph;
	const Pellix::Math::IFunction& x = *Pellix::Math::GetSinFunction();
	const Pellix::Math::IFunction& y = *Pellix::Math::GetCosFunction();
	FloorXYGraph(state, graph, [&x, &y](float t) { return x.Evaluate(t * kTwoPi) + y.Evaluate(t * kTwoPi); });
}
BENCHMARK(FloorXYEvaluationsAndPoints);

void FloorXYViewerPositionsAndPoints(benchmark::State& state)
{
	SXYGraph graph;
	FloorXYGraph(state, graph,
	             [&graph](float t)
	             { return graph.xViewer.GetYPosition(t, false) + graph.yViewer.GetYPosition(t, false); });
}
BENCHMARK(FloorXYViewerPositionsAndPoints);

struct SColorMap
{
	SColorMap() : viewer(Describe(surface)), painter(viewer) { painter.SetSize(C2DPoint(200, 100)); }

	static const CCaptureSurface& Describe(CCaptureSurface& surface)
	{
		surface.GetInfo().GetXAxisInfo().SetMax(1.0f);
		surface.GetInfo().GetYAxisInfo().SetMax(1.0f);
		surface.GetInfo().GetZAxisInfo().SetMax(1.0f);
		surface.SetValue(*Pellix::Math::GetProductFunction());
		return surface;
	}

	CCaptureSurface surface;
	CSurfaceViewer viewer;
	CGUISurfaceColorMapDrawer painter;
	STarget target{C2DPoint(200, 100)};
};

void SurfaceColorMap200x100(benchmark::State& state)
{
	SColorMap map;
	// The buffer is made at the first draw and kept.
	map.painter.Draw(*map.target.surface, nullptr);
	TimeDraws(state, map.painter, *map.target.surface);

	Pellix::Graphics::CDIBBitmap picture(C2DPoint(200, 100), 32);
	const long long stretchBefore = PellixBench::GetAllocationCount();
	map.target.surface->DrawBitmapStretched(picture, Pellix::Core::C2DRectangle(0, 0, 200, 100),
	                                        Pellix::Core::C2DRectangle(0, 0, 200, 100));
	state.counters["stretch allocs"] =
	    benchmark::Counter(static_cast<double>(PellixBench::GetAllocationCount() - stretchBefore));
}
BENCHMARK(SurfaceColorMap200x100);

// The gradient's colour of every sample written into a plain array, the sample's Z position given by
// position(x, y) for the positions of column i and row j.
template <class TPosition> void FloorColorMap(benchmark::State& state, const TPosition& position)
{
	Pellix::Graphics::CHSVColorGradient gradient;
	gradient.SetStartColor(Pellix::Graphics::CColor(0, 0, 0));
	gradient.SetEndColor(Pellix::Graphics::CColor(255, 255, 255));
	std::vector<uint32_t> pixels(200 * 100);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (int i = 0; i < 200; ++i)
			for (int j = 0; j < 100; ++j)
			{
				Pellix::Graphics::CColor color;
				gradient.GetColorAt(color,
				                    position(static_cast<float>(i) / 199.0f, static_cast<float>(j) / 99.0f));
				pixels[static_cast<size_t>(99 - j) * 200 + static_cast<size_t>(i)] =
				    0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
			}
		benchmark::ClobberMemory();
	}
	ReportAllocations(state, before);
}

void FloorSurfaceEvaluationsAndGradient(benchmark::State& state)
{
	const Pellix::Math::IBinaryFunction& f = *Pellix::Math::GetProductFunction();
	FloorColorMap(state, [&f](float x, float y) { return f.Evaluate(x, y); });
}
BENCHMARK(FloorSurfaceEvaluationsAndGradient);

void FloorSurfaceZPositionsAndGradient(benchmark::State& state)
{
	SColorMap map;
	const Pellix::Math::IBinaryFunction& f = *Pellix::Math::GetProductFunction();
	const Pellix::DataModel::Controls::IParamViewerConfig& zAxis = map.viewer.GetZAxisConfig();
	FloorColorMap(state,
	              [&f, &zAxis](float x, float y) { return zAxis.ValueToPosition(f.Evaluate(x, y), true); });
}
BENCHMARK(FloorSurfaceZPositionsAndGradient);

} // namespace

BENCHMARK_MAIN();
