// Cost of one meter update in a light-widget tree, beside its floor:
//   - the tree: a root of 600 × (200 per row of five panels) with panels of 19 widgets (28 × 28) each
//     and one 8 × 100 meter, all colour fills, drawn on a 32-bit software surface;
//   - measured: a change of the meter's painter, the rectangle the host receives, and the tree drawn
//     with the region of that rectangle;
//   - floor: a flat loop over the widgets' absolute rectangles that draws each painter the rectangle
//     hits, clipped and translated;
//   - through the native host: the same change with the tree in its light-widget adapter as a
//     window's content view, and the windowing layer's display pass (the tree drawn into the adapter's
//     24-bit buffer, the meter's rectangle copied to the window): at most 3× the floor.
// The argument is the number of panels (10 gives about 200 widgets); the allocations per iteration
// should not grow with it.
//
// Building a wide tree, beside its floor:
//   - measured: N widgets (4 × 4 colour fills) made and added to one parent shown in its host, then
//     placed once on a grid of 64 columns and the whole tree drawn once;
//   - floor: the same N widgets made and pushed into a plain vector.
// The argument is N; the time per widget at 4,096 should be at most 1.5 times the time per widget at
// 1,024, for both.

#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include "Support/AllocationCounter.h"
#include "Support/FakeHostWidget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CColorDrawer;
using Pellix::GUI::LightWidgets::CGraphicsLightWidget;

// Keeps the last rectangle instead of a text log.
class CBenchHost : public PellixTest::CFakeHostWidget
{
public:
	void InvalidateRect(const C2DRectangle& rect) override { m_Last = rect; }
	C2DRectangle m_Last;
};

struct STree
{
	struct SPlaced
	{
		C2DRectangle rect;
		const CColorDrawer* painter;
	};

	explicit STree(int panels)
	{
		const int rows = (panels + 4) / 5;
		root.reset(Make(0, 0, 600, rows * 200, 10));
		root->AttachToHost(&host, nullptr);
		for (int p = 0; p < panels; ++p)
		{
			const C2DPoint panelAt(4 + (p % 5) * 120, 5 + (p / 5) * 200);
			CGraphicsLightWidget* panel = Add(*root, C2DPoint(0, 0), panelAt.x, panelAt.y, 116, 190, 20);
			for (int i = 0; i < 19; ++i)
				Add(*panel, panelAt, 4 + (i % 4) * 28, 4 + (i / 4) * 30, 28, 28,
				    static_cast<uint8_t>(30 + i));
			if (p == 0)
			{
				CGraphicsLightWidget* widget = Add(*panel, panelAt, 100, 80, 8, 100, 200);
				meter = dynamic_cast<CColorDrawer*>(widget->GetGraphics());
			}
		}
	}

	static CGraphicsLightWidget* Make(int x, int y, int width, int height, uint8_t grey)
	{
		CColorDrawer* drawer = new CColorDrawer(CColor(grey, grey, grey), true);
		drawer->SetSize(C2DPoint(width, height));
		CGraphicsLightWidget* widget = new CGraphicsLightWidget(drawer, true);
		widget->SetPosition(C2DPoint(x, y));
		return widget;
	}

	CGraphicsLightWidget* Add(CGraphicsLightWidget& parent, const C2DPoint& parentAt, int x, int y, int width,
	                          int height, uint8_t grey)
	{
		CGraphicsLightWidget* widget = Make(x, y, width, height, grey);
		parent.AddChild(widget, true);
		placed.push_back(SPlaced{C2DRectangle(parentAt.x + x, parentAt.y + y, width, height),
		                         dynamic_cast<const CColorDrawer*>(widget->GetGraphics())});
		return widget;
	}

	CBenchHost host;
	std::unique_ptr<CGraphicsLightWidget> root;
	std::vector<SPlaced> placed;
	CColorDrawer* meter = nullptr;
};

void MeterChangeThroughTree(benchmark::State& state)
{
	STree tree(static_cast<int>(state.range(0)));
	Pellix::Graphics::CDIBBitmap target(tree.root->GetSize(), 32);
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(target.CreateDrawSurface());
	state.counters["widgets"] = static_cast<double>(tree.placed.size() + 1);
	uint8_t level = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		tree.meter->SetColor(CColor(level, 255, 0));
		++level;
		const Pellix::Graphics::CSimple2DRegion region(tree.host.m_Last);
		tree.root->GetTreeGraphics()->Draw(*surface, &region);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(MeterChangeThroughTree)->Arg(10)->Arg(20);

void MeterChangeThroughAdapter(benchmark::State& state)
{
	NSApplicationLoad();
	STree tree(static_cast<int>(state.range(0)));
	const C2DPoint size = tree.root->GetSize();
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), sel_registerName("alloc")),
	                    sel_registerName("initWithContentRect:styleMask:backing:defer:"),
	                    NSMakeRect(0, 0, size.x, size.y), NSUInteger{NSTitledWindowMask},
	                    NSUInteger{NSBackingStoreBuffered}, NO);
	msg<void>(window, sel_registerName("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	{
		Pellix::GUI::CLightWidgetAdapter adapter(tree.root.get(), false);
		if (!adapter.CreateInView(msg<id>(window, sel_registerName("contentView"))))
		{
			state.SkipWithError("no adapter view");
			return;
		}
		id view = static_cast<id>(adapter.GetNativeHandle());
		msg<void>(window, sel_registerName("setContentView:"), view);
		const SEL display = sel_registerName("displayIfNeeded");
		msg<void>(view, display);
		state.counters["widgets"] = static_cast<double>(tree.placed.size() + 1);
		uint8_t level = 0;
		const long long before = PellixBench::GetAllocationCount();
		for (auto _ : state)
		{
			tree.meter->SetColor(CColor(level, 255, 0));
			++level;
			msg<void>(view, display);
		}
		PellixBench::CountAllocations(state, before);
	}
	msg<void>(window, sel_registerName("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
}
BENCHMARK(MeterChangeThroughAdapter)->Arg(10)->Arg(20);

void FloorFlatRectangles(benchmark::State& state)
{
	STree tree(static_cast<int>(state.range(0)));
	Pellix::Graphics::CDIBBitmap target(tree.root->GetSize(), 32);
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(target.CreateDrawSurface());
	tree.meter->SetColor(CColor(1, 255, 0));
	const C2DRectangle changed = tree.host.m_Last;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (const STree::SPlaced& placed : tree.placed)
		{
			const C2DRectangle hit = placed.rect.GetIntersection(changed);
			if (hit.width <= 0 || hit.height <= 0)
				continue;
			surface->SaveState();
			surface->ClipToRectangle(hit);
			surface->TranslateOrigin(C2DPoint(placed.rect.x, placed.rect.y));
			placed.painter->Draw(*surface, nullptr);
			surface->RestoreState();
		}
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FloorFlatRectangles)->Arg(10)->Arg(20);

const int kGridColumns = 64;

void WideTreeBuiltPlacedAndDrawn(benchmark::State& state)
{
	const int count = static_cast<int>(state.range(0));
	const int side = 4;
	const C2DPoint size(kGridColumns * side, (count + kGridColumns - 1) / kGridColumns * side);
	Pellix::Graphics::CDIBBitmap target(size, 32);
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(target.CreateDrawSurface());
	for (auto _ : state)
	{
		CBenchHost host;
		std::unique_ptr<CGraphicsLightWidget> root(STree::Make(0, 0, size.x, size.y, 10));
		root->AttachToHost(&host, nullptr);
		std::vector<CGraphicsLightWidget*> children;
		children.reserve(static_cast<size_t>(count));
		for (int i = 0; i < count; ++i)
		{
			CGraphicsLightWidget* child = STree::Make(0, 0, side, side, static_cast<uint8_t>(i));
			root->AddChild(child, true);
			children.push_back(child);
		}
		for (int i = 0; i < count; ++i)
			children[static_cast<size_t>(i)]->SetPosition(C2DPoint(i % kGridColumns * side, i / kGridColumns * side));
		root->GetTreeGraphics()->Draw(*surface, nullptr);
		benchmark::ClobberMemory();
		state.PauseTiming();
		root.reset();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(WideTreeBuiltPlacedAndDrawn)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void FloorWidgetsInVector(benchmark::State& state)
{
	const int count = static_cast<int>(state.range(0));
	for (auto _ : state)
	{
		std::vector<std::unique_ptr<CGraphicsLightWidget>> widgets;
		for (int i = 0; i < count; ++i)
			widgets.emplace_back(STree::Make(0, 0, 4, 4, static_cast<uint8_t>(i)));
		benchmark::DoNotOptimize(widgets.data());
		state.PauseTiming();
		widgets.clear();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FloorWidgetsInVector)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
