// Cost of routing one mouse move through a skin-sized light-widget tree: a 600 × 400 root with 10
// panels of 19 widgets (28 × 28) and one 8 × 100 meter, about 200 widgets. Each move goes from a widget
// of the first panel to one of the last panel or back, so it brings the hit search from the top of the
// stacking order, a leave and an enter. The floor is a flat loop over the 200 absolute rectangles that
// finds the topmost one under the point. Counters: allocations per move.

#include "Pellix/GUI/CLightWidgetRouter.h"
#include "Pellix/GUI/CWidgetRoot.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::GUI::ILightWidget;
using Pellix::GUI::LightWidgets::CGraphicsLightWidget;

const int kPanels = 10;
const int kWidgetsPerPanel = 19;
// Two points in host coordinates: the first widget of the first panel and the last of the last.
const C2DPoint kPoints[2] = {C2DPoint(20, 15), C2DPoint(496, 381)};

// Opaque, hit inside its own rectangle, draws nothing.
class CBoxPainter : public Pellix::Graphics::C2DGraphicsBase
{
public:
	explicit CBoxPainter(const C2DPoint& size) { SetSize(size); }
	void Draw(Pellix::Graphics::IDrawSurface&, const Pellix::Graphics::ISimple2DRegion*) const override {}
	bool HitTest(const C2DPoint& point) const override
	{
		const C2DPoint size = GetSize();
		return C2DRectangle(0, 0, size.x, size.y).Contains(point);
	}
	bool IsTransparent() const override { return false; }
};

// A native widget without a native view, which counts as shown.
class CHost : public Pellix::GUI::CWidgetRoot
{
public:
	void InvalidateRect(const C2DRectangle&) override {}
	void AdjustParentSize(const C2DPoint&) override {}
	bool IsTabStop() const override { return false; }
	void SetTabStop(bool) override {}
	void SetBufferingMode(int) override {}
	void SetAsyncRefresh(bool) override {}
	void DefaultProc(Pellix::GUI::INativeEvent&) override {}
	Pellix::System::ITimerProvider* GetTimerProvider() override { return nullptr; }
	Pellix::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
};

class CNativeEvent : public Pellix::GUI::INativeEvent
{
public:
	void CallSuper(void*) override {}
	void* GetReceiver() const override { return nullptr; }
	const char* GetSelector() const override { return "mouseMoved:"; }
	void* GetNSEvent() const override { return nullptr; }
	void* GetArguments() const override { return nullptr; }
};

class CMoveEvent : public Pellix::GUI::IMouseEvent
{
public:
	explicit CMoveEvent(const C2DPoint& position) : m_Position(position) {}
	Pellix::GUI::INativeEvent& GetNativeEvent() const override { return m_Native; }
	C2DPoint GetPosition() const override { return m_Position; }
	bool IsModifierDown(int) const override { return false; }
	bool IsButtonDown(int) const override { return false; }
	bool IsAnyButtonDown() const override { return false; }

private:
	C2DPoint m_Position;
	mutable CNativeEvent m_Native;
};

struct CTree
{
	CTree()
	{
		for (int p = 0; p < kPanels; ++p)
		{
			const C2DPoint panelAt(10 + (p % 5) * 118, 5 + (p / 5) * 200);
			ILightWidget* panel = Add(root, panelAt, C2DPoint(118, 195));
			for (int w = 0; w < kWidgetsPerPanel; ++w)
			{
				const C2DPoint at(4 + (w % 3) * 38, 4 + (w / 3) * 27);
				Add(*panel, at, C2DPoint(28, 28));
				rectangles.push_back(C2DRectangle(panelAt.x + at.x, panelAt.y + at.y, 28, 28));
			}
		}
		Add(root, C2DPoint(591, 150), C2DPoint(8, 100));
		rectangles.push_back(C2DRectangle(591, 150, 8, 100));
	}
	ILightWidget* Add(ILightWidget& parent, const C2DPoint& at, const C2DPoint& size)
	{
		ILightWidget* widget = new CGraphicsLightWidget(new CBoxPainter(size), true);
		widget->SetPosition(at);
		parent.AddChild(widget, true);
		return widget;
	}

	CHost host;
	CGraphicsLightWidget root{new CBoxPainter(C2DPoint(600, 400)), true};
	Pellix::GUI::CLightWidgetRouter router{host, &root};
	std::vector<C2DRectangle> rectangles;
};

void Report(benchmark::State& state, long long allocationsBefore)
{
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	state.counters["allocs_per_move"] =
	    static_cast<double>(allocations) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}

void MouseMoveAcrossTheTree(benchmark::State& state)
{
	CTree tree;
	Pellix::GUI::IMouseTarget& router = tree.router.GetMouseTarget();
	const CMoveEvent moves[2] = {CMoveEvent(kPoints[0]), CMoveEvent(kPoints[1])};
	router.OnMouseMove(moves[1]);
	// Each move must end on a leaf other than the one it left.
	ILightWidget* before = tree.router.GetMouseTarget().GetHoveredWidget();
	router.OnMouseMove(moves[0]);
	ILightWidget* after = tree.router.GetMouseTarget().GetHoveredWidget();
	if (before == nullptr || after == nullptr || before == after || before->GetParent() == &tree.root)
	{
		std::fprintf(stderr, "MouseMoveAcrossTheTree: the points do not hover two leaves\n");
		std::abort();
	}
	int which = 1;
	const long long allocationsBefore = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		router.OnMouseMove(moves[which]);
		which ^= 1;
		benchmark::ClobberMemory();
	}
	Report(state, allocationsBefore);
}
BENCHMARK(MouseMoveAcrossTheTree);

// The floor: the topmost of the 200 absolute rectangles that holds the point, at the same two points.
void FloorFlatRectangleSearch(benchmark::State& state)
{
	CTree tree;
	const std::vector<C2DRectangle>& rectangles = tree.rectangles;
	int which = 0;
	const long long allocationsBefore = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		const C2DPoint point = kPoints[which];
		which ^= 1;
		const C2DRectangle* found = nullptr;
		for (const C2DRectangle& rectangle : rectangles)
		{
			if (rectangle.Contains(point))
				found = &rectangle;
		}
		benchmark::DoNotOptimize(found);
	}
	Report(state, allocationsBefore);
}
BENCHMARK(FloorFlatRectangleSearch);

} // namespace

BENCHMARK_MAIN();
