// Cost of one drag event on a film-strip knob, beside its floor:
//   - the tree: one knob of 40 × 40 (strips of 64 frames) in a 200 × 100 root over the widget tests'
//     fake host, pressed at its centre;
//   - measured: one drag event through the tree's router to the knob, one pixel up or down each time,
//     so that every event moves the parameter one step (the control's new value, the viewer's
//     position, the frame chosen, the rectangle carried up the tree to the host);
//   - floor: CParamControl::SetPosition on a parameter of the same steps with one listener of its own,
//     the bare edit that the drag ends in.
// Counters: "allocs/iter", heap allocations per event, which must be 0 in both; "invalidations/iter",
// host rectangles per event (1). The ratio reads about 4. In a drag the arithmetic (the pixels moved
// divided into a position, that position's value, the value's position again, the frame) is one chain
// of dependent float operations that nothing else overlaps, while the floor's iterations overlap one
// another; the routing (the test event, the router's translation and the hit test of the knob's frame
// it makes while the knob is hovered) and the frame's rectangle carried up the tree add the rest.
// On a busy machine read it from interleaved repetitions:
//     KnobBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "Support/AllocationCounter.h"
#include "Support/TestImages.h"
#include "Support/WidgetTree.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::Controls::CParamControl;
using Pellix::DataModel::GUIWidgets::CGUIImageParamKnob;
using Pellix::DataModel::Objects::CCaptureParam;

const int kFrames = 64;
const int kSide = 40;
// The knob's centre in the host.
const int kX = 30;
const int kY = 50;

void DragEventsThroughTheTree(benchmark::State& state)
{
	CCaptureParam param;
	param.GetParamInfo().SetMax(1.0f);
	param.SetValue(0.5f);
	const std::unique_ptr<Pellix::Graphics::CSharedImage> strip(
	    PellixTest::MakeOpaqueImage(kSide, kSide * kFrames));
	{
		PellixTest::CWidgetTree tree;
		tree.host.SetLogging(false);
		CGUIImageParamKnob& knob = tree.Add(new CGUIImageParamKnob(param), kX - kSide / 2, kY - kSide / 2);
		knob.GetGraphics()->SetImagesCount(kFrames);
		for (int look = 0; look < 5; ++look)
			knob.GetGraphics()->SetImage(look, *strip, nullptr);
		knob.GetGraphics()->FitSizeToImages();
		tree.Press(kX, kY);
		const int invalidationsBefore = tree.host.GetInvalidateCount();
		int pixel = 0;
		const long long before = PellixBench::GetAllocationCount();
		for (auto _ : state)
		{
			pixel ^= 1;
			tree.Drag(kX, kY - pixel);
		}
		PellixBench::CountAllocations(state, before);
		state.counters["invalidations/iter"] =
		    benchmark::Counter(static_cast<double>(tree.host.GetInvalidateCount() - invalidationsBefore) /
		                       static_cast<double>(state.iterations()));
		tree.Release(kX, kY);
	}
}
BENCHMARK(DragEventsThroughTheTree);

void FloorControlSetPosition(benchmark::State& state)
{
	CCaptureParam param;
	param.GetParamInfo().SetMax(1.0f);
	param.SetValue(0.5f);
	CParamControl control(param);
	control.SetStepsCount(kFrames);
	struct SCounter
	{
		void Count() { ++changes; }
		long changes = 0;
	} counter;
	Pellix::Core::TCommand<SCounter> listener(&counter, &SCounter::Count);
	param.GetValueChangedEvent().AddListener(&listener);
	// The two positions the drag alternates between.
	const float positions[2] = {control.GetPosition(), control.GetPosition() + 1.0f / 60.0f};
	int pixel = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		pixel ^= 1;
		control.SetPosition(positions[pixel]);
	}
	PellixBench::CountAllocations(state, before);
	benchmark::DoNotOptimize(counter.changes);
	param.GetValueChangedEvent().RemoveListener(&listener);
}
BENCHMARK(FloorControlSetPosition);

} // namespace

BENCHMARK_MAIN();
