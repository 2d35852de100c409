// A native widget's drawing pass, beside its floor:
//   - measured: a 600 × 400 widget that is its window's content view, whose painter fills the
//     rectangle it is asked to draw; one 20 × 20 rectangle is invalidated and displayIfNeeded draws it
//     (the windowing layer's display pass, the view's drawRect:, the drawing surface over the window's
//     context, the region of the rectangles being drawn, the painter);
//   - floor: the same painter called directly with the region of that rectangle on a software surface
//     of a 600 × 400 bitmap.
// Read the pair as a ratio: the drawing pass should cost at most 2× its floor. The windowing layer's own
// display pass of a plain view (AppKitDispatchBench) takes most of what lies above the floor; on a busy
// machine compare the fastest of several repetitions.

#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Platform/Pellix/GUI/CWidget.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CColorDrawer;

const C2DRectangle kDirty(290, 190, 20, 20);

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

class CPaintedWidget : public Pellix::GUI::CWidget
{
public:
	explicit CPaintedWidget(Pellix::Graphics::I2DGraphics& painter) : m_Painter(&painter) {}
	bool CreateNative(Pellix::GUI::IWidget* parent) override { return CreateInWidget(parent); }
	Pellix::Graphics::I2DGraphics* GetGraphics() const override { return m_Painter; }

private:
	Pellix::Graphics::I2DGraphics* m_Painter;
};

void WidgetDraw(benchmark::State& state)
{
	NSApplicationLoad();
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
	                    Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 600, 400),
	                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	CColorDrawer painter(CColor(200, 40, 20), true);
	painter.SetSize(C2DPoint(600, 400));
	{
		CPaintedWidget widget(painter);
		widget.SetSize(C2DPoint(600, 400));
		if (!widget.CreateInView(msg<id>(window, Sel("contentView"))))
		{
			state.SkipWithError("no widget view");
			return;
		}
		// The widget fills the window, as an editor's root widget does.
		id view = static_cast<id>(widget.GetNativeHandle());
		msg<void>(window, Sel("setContentView:"), view);
		const SEL display = Sel("displayIfNeeded");
		msg<void>(view, display);
		const long long before = PellixBench::GetAllocationCount();
		for (auto _ : state)
		{
			widget.InvalidateRect(kDirty);
			msg<void>(view, display);
		}
		PellixBench::CountAllocations(state, before);
	}
	msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
}
BENCHMARK(WidgetDraw);

void WidgetDrawFloor(benchmark::State& state)
{
	CColorDrawer painter(CColor(200, 40, 20), true);
	painter.SetSize(C2DPoint(600, 400));
	Pellix::Graphics::CDIBBitmap bitmap(C2DPoint(600, 400), 32);
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
	const Pellix::Graphics::CSimple2DRegion region(kDirty);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		painter.Draw(*surface, &region);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(WidgetDrawFloor);

} // namespace

BENCHMARK_MAIN();
