// Cost of the drawing surfaces beside their floors, one pair per case:
// - Fill: FillRectangle of 256 × 256 on a 32-bit bitmap (through the drawing stand-in) against a
//   plain loop storing the same 32-bit value;
// - Line100: a 100-pixel DrawLine on the software surface against a minimal Bresenham loop into the
//   same pixels; Polyline1000: a 1000-point DrawPolyline against the same loop over the same segments;
// - PolylineF: anti-aliased DrawPolylineF against the drawing library stroking the same one-pixel
//   segments on the same pixels, one stroke per segment as the surface blends them (and, for
//   reference, all segments as one path, which blends a shared vertex once); items are the pixels a
//   segment spans along its major axis.
// Counter "allocs": heap allocations of ten calls of the measured operation made after the timed loop
// (the benchmark library allocates inside the loop itself); 0 for the surface primitives.

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace Pellix::Graphics;
using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;

constexpr int kSide = 256;

struct SCanvas
{
	SCanvas() : bitmap(C2DPoint(kSide, kSide), 32), surface(bitmap.CreateDrawSurface())
	{
		surface->SetPenColor(CColor(200, 100, 50));
		surface->SetFillColor(CColor(200, 100, 50));
	}
	uint32_t* Pixels() { return static_cast<uint32_t*>(bitmap.GetBits()); }

	CDIBBitmap bitmap;
	std::unique_ptr<IDrawSurface> surface;
};

template <class TOperation>
void Report(benchmark::State& state, double itemsPerIteration, const TOperation& operation)
{
	state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * itemsPerIteration));
	const long long before = PellixBench::GetAllocationCount();
	for (int i = 0; i < 10; ++i)
		operation();
	state.counters["allocs"] = static_cast<double>(PellixBench::GetAllocationCount() - before);
}

// The floor of the integer lines: Bresenham with the pixel address formed per pixel.
void Bresenham(uint32_t* pixels, int stride, int x0, int y0, int x1, int y1, uint32_t value)
{
	const bool steep = std::abs(x1 - x0) < std::abs(y1 - y0);
	int a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
	if (a0 > a1)
	{
		std::swap(a0, a1);
		std::swap(b0, b1);
	}
	const int run = a1 - a0, rise = std::abs(b1 - b0), step = b0 < b1 ? 1 : -1;
	int error = run / 2, b = b0;
	for (int a = a0; a <= a1; ++a)
	{
		pixels[steep ? a * stride + b : b * stride + a] = value;
		error -= rise;
		if (error < 0)
		{
			b += step;
			error += run;
		}
	}
}

void Fill_Surface(benchmark::State& state)
{
	SCanvas canvas;
	const auto operation = [&] {
		canvas.surface->FillRectangle(C2DRectangle(0, 0, kSide, kSide));
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, kSide * kSide, operation);
}
BENCHMARK(Fill_Surface);

void Fill_Floor(benchmark::State& state)
{
	SCanvas canvas;
	const auto operation = [&] {
		std::fill(canvas.Pixels(), canvas.Pixels() + kSide * kSide, 0xFFC86432u);
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, kSide * kSide, operation);
}
BENCHMARK(Fill_Floor);

void Line100_Surface(benchmark::State& state)
{
	SCanvas canvas;
	const auto operation = [&] {
		canvas.surface->DrawLine(C2DPoint(20, 30), C2DPoint(119, 67));
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, 100, operation);
}
BENCHMARK(Line100_Surface);

void Line100_Floor(benchmark::State& state)
{
	SCanvas canvas;
	const auto operation = [&] {
		Bresenham(canvas.Pixels(), kSide, 20, 30, 119, 67, 0xFFC86432u);
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, 100, operation);
}
BENCHMARK(Line100_Floor);

std::vector<C2DPoint> PolylinePoints()
{
	std::mt19937 random(11u);
	std::uniform_int_distribution<int> coordinate(0, kSide - 1);
	std::vector<C2DPoint> points(1000);
	for (C2DPoint& p : points)
		p = C2DPoint(coordinate(random), coordinate(random));
	return points;
}

double PolylineLength(const std::vector<C2DPoint>& points)
{
	double pixels = 0;
	for (size_t i = 1; i < points.size(); ++i)
		pixels += std::max(std::abs(points[i].x - points[i - 1].x), std::abs(points[i].y - points[i - 1].y)) + 1;
	return pixels;
}

void Polyline1000_Surface(benchmark::State& state)
{
	SCanvas canvas;
	const std::vector<C2DPoint> points = PolylinePoints();
	const auto operation = [&] {
		canvas.surface->DrawPolyline(points.data(), static_cast<int>(points.size()));
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, PolylineLength(points), operation);
}
BENCHMARK(Polyline1000_Surface);

void Polyline1000_Floor(benchmark::State& state)
{
	SCanvas canvas;
	const std::vector<C2DPoint> points = PolylinePoints();
	const auto operation = [&] {
		for (size_t i = 1; i < points.size(); ++i)
			Bresenham(canvas.Pixels(), kSide, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, 0xFFC86432u);
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, PolylineLength(points), operation);
}
BENCHMARK(Polyline1000_Floor);

// A curve as the curve painters draw it: short segments across the bitmap.
std::vector<C2DFloatPoint> CurvePoints()
{
	std::vector<C2DFloatPoint> points(1000);
	for (size_t i = 0; i < points.size(); ++i)
	{
		const float x = 2.0f + 250.0f * static_cast<float>(i) / 999.0f;
		points[i] = C2DFloatPoint(x, 128.0f + 100.0f * std::sin(x * 0.05f));
	}
	return points;
}

double CurveLength(const std::vector<C2DFloatPoint>& points)
{
	double pixels = 0;
	for (size_t i = 1; i < points.size(); ++i)
		pixels += std::max(std::fabs(points[i].x - points[i - 1].x), std::fabs(points[i].y - points[i - 1].y)) + 1;
	return pixels;
}

void PolylineF_Surface(benchmark::State& state)
{
	SCanvas canvas;
	const std::vector<C2DFloatPoint> points = CurvePoints();
	const auto operation = [&] {
		canvas.surface->DrawPolylineF(points.data(), static_cast<int>(points.size()));
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, CurveLength(points), operation);
}
BENCHMARK(PolylineF_Surface);

void PolylineF_Cairo(benchmark::State& state)
{
	SCanvas canvas;
	const std::vector<C2DFloatPoint> points = CurvePoints();
	cairo_surface_t* surface = cairo_image_surface_create_for_data(
	    static_cast<unsigned char*>(canvas.bitmap.GetBits()), CAIRO_FORMAT_ARGB32, kSide, kSide, kSide * 4);
	cairo_t* cr = cairo_create(surface);
	cairo_set_source_rgb(cr, 200 / 255.0, 100 / 255.0, 50 / 255.0);
	cairo_set_line_width(cr, 1.0);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
	const auto operation = [&] {
		// Each segment on its own, as the surface blends them.
		for (size_t i = 1; i < points.size(); ++i)
		{
			cairo_move_to(cr, points[i - 1].x + 0.5, points[i - 1].y + 0.5);
			cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
			cairo_stroke(cr);
		}
		cairo_surface_flush(surface);
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, CurveLength(points), operation);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
BENCHMARK(PolylineF_Cairo);

void PolylineF_CairoOnePath(benchmark::State& state)
{
	SCanvas canvas;
	const std::vector<C2DFloatPoint> points = CurvePoints();
	cairo_surface_t* surface = cairo_image_surface_create_for_data(
	    static_cast<unsigned char*>(canvas.bitmap.GetBits()), CAIRO_FORMAT_ARGB32, kSide, kSide, kSide * 4);
	cairo_t* cr = cairo_create(surface);
	cairo_set_source_rgb(cr, 200 / 255.0, 100 / 255.0, 50 / 255.0);
	cairo_set_line_width(cr, 1.0);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
	const auto operation = [&] {
		cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
		for (size_t i = 1; i < points.size(); ++i)
			cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
		cairo_stroke(cr);
		cairo_surface_flush(surface);
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, CurveLength(points), operation);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
BENCHMARK(PolylineF_CairoOnePath);

} // namespace

BENCHMARK_MAIN();
