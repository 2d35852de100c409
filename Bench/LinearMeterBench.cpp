// Cost of a linear meter update, beside its floor:
//   - the meter: a horizontal course of 200 × 20 with margins of 10 and a thumb of 10 × 20, bound to
//     a parameter of its own, with a software surface over a 32-bit bitmap of its size;
//   - measured: the parameter given a new value (the viewer's position, the painter's
//     OnPositionChanged with its repaint request), then the meter drawn whole: the course's pieces cut
//     from the empty and the filled image at the position, the thumb over them;
//   - floor: the same pieces and the thumb drawn by direct unscaled image draws, their rectangles
//     worked out beforehand.
// Counters: "allocs/iter", heap allocations per iteration (the surface's image draws allocate, in
// both, and the meter adds none of its own); "update allocs", those of one update without drawing,
// made after the timed loop, which must be 0. The ratio should stay at 1.3 or below. On a busy machine
// read it from interleaved repetitions:
//     LinearMeterBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include "Support/AllocationCounter.h"
#include "Support/TestImages.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Pellix::DataModel::Objects::CCaptureParam;

const C2DPoint kCourse(200, 20);
const C2DPoint kThumb(10, 20);
const int kMargin = 10;
// Positions stepped through, so that every update moves the cut.
const int kSteps = 16;

float Value(long step)
{
	return static_cast<float>(step % kSteps) / (kSteps - 1);
}

struct SMeter
{
	SMeter()
	    : empty(PellixTest::MakeOpaqueImage(kCourse.x, kCourse.y)),
	      filled(PellixTest::MakeOpaqueImage(kCourse.x, kCourse.y)),
	      thumb(PellixTest::MakeOpaqueImage(kThumb.x, kThumb.y)), meter(param), target(kCourse, 32)
	{
		param.GetParamInfo().SetMax(1.0f);
		auto& painter = *meter.GetGraphics();
		painter.GetCourse().SetHorizontal(true);
		painter.GetCourse().SetMarginBefore(kMargin);
		painter.GetCourse().SetMarginAfter(kMargin);
		for (int entry = 0; entry < 2; ++entry)
		{
			painter.GetCourse().emptySet.SetNormalImage(entry, *empty, nullptr);
			painter.GetCourse().filledSet.SetNormalImage(entry, *filled, nullptr);
			painter.GetThumb().catalog.SetNormalImage(entry, *thumb, nullptr);
		}
		painter.GetCourse().FitSizeToImages();
		painter.GetThumb().FitSizeToImages();
		painter.SetSize(painter.GetPreferredSize());
		surface.reset(target.CreateDrawSurface());
	}

	// The parameter and the images outlive the meter.
	CCaptureParam param;
	std::unique_ptr<Pellix::Graphics::CSharedImage> empty;
	std::unique_ptr<Pellix::Graphics::CSharedImage> filled;
	std::unique_ptr<Pellix::Graphics::CSharedImage> thumb;
	CGUIImageParamLinearMeter meter;
	Pellix::Graphics::CDIBBitmap target;
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface;
};

void MeterUpdatedAndDrawn(benchmark::State& state)
{
	SMeter meter;
	long step = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		meter.param.SetValue(Value(++step));
		meter.meter.GetGraphics()->Draw(*meter.surface, nullptr);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);

	const long long updateBefore = PellixBench::GetAllocationCount();
	meter.param.SetValue(Value(++step));
	state.counters["update allocs"] =
	    benchmark::Counter(static_cast<double>(PellixBench::GetAllocationCount() - updateBefore));
}
BENCHMARK(MeterUpdatedAndDrawn);

// One position's draws: the margin before, the filled and the empty part of the course, the margin
// after, and the thumb.
struct SDraws
{
	const Pellix::Graphics::IImage* image[4];
	int x[4];
	int width[4];
	int thumbX;
};

void FloorDirectImageDraws(benchmark::State& state)
{
	SMeter meter;
	SDraws draws[kSteps];
	const int length = kCourse.x - 2 * kMargin;
	for (int i = 0; i < kSteps; ++i)
	{
		const float position = Value(i);
		const int fill = static_cast<int>(static_cast<double>(static_cast<float>(length) * position) + 0.5);
		SDraws& d = draws[i];
		d.image[0] = position != 0.0f ? meter.filled.get() : meter.empty.get();
		d.image[1] = meter.filled.get();
		d.image[2] = meter.empty.get();
		d.image[3] = position == 1.0f ? meter.filled.get() : meter.empty.get();
		d.x[0] = 0;
		d.width[0] = kMargin;
		d.x[1] = kMargin;
		d.width[1] = fill;
		d.x[2] = kMargin + fill;
		d.width[2] = length - fill;
		d.x[3] = kCourse.x - kMargin;
		d.width[3] = kMargin;
		const int travel = kCourse.x - 2 * kMargin - 1;
		d.thumbX = kMargin - (kThumb.x - 1) / 2 +
		           static_cast<int>(static_cast<double>(static_cast<float>(travel) * position) + 0.5);
	}
	Pellix::Graphics::IDrawSurface& surface = *meter.surface;
	long step = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		const SDraws& d = draws[++step % kSteps];
		for (int piece = 0; piece < 4; ++piece)
			if (d.width[piece] > 0)
				surface.DrawImage(*d.image[piece], C2DPoint(d.x[piece], 0), C2DPoint(d.x[piece], 0),
				                  C2DPoint(d.width[piece], kCourse.y));
		surface.DrawImage(*meter.thumb, C2DPoint(0, 0), C2DPoint(d.thumbX, 0), kThumb);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FloorDirectImageDraws);

} // namespace

BENCHMARK_MAIN();
