// Cost of laying out a skin-sized tree: a column of 20 rows of 10 leaf cells, with margins, spacing,
// centring and one flex child per row. Relayout with nothing changed must allocate nothing and stay
// within 4x of the floor, a plain loop that hands the same 200 positions and sizes to the leaf cells.
// A change of the root's width moves every leaf. The same tree of real light widgets, shown over a fake
// host, measures that change with every widget's invalidations (the target: under 1 ms). Counters:
// allocations in the timed loop (must be 0 for Relayout), invalidations reaching the host per iteration.

#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Layout/CGroupLayoutCell.h"

#include "Support/AllocationCounter.h"
#include "Support/FakeHostWidget.h"
#include "Support/TestPainter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

namespace Layout = Pellix::Layout;
using Pellix::Core::C2DPoint;

const int kRows = 20;
const int kColumns = 10;
const int kRootWidths[2] = {600, 640};

// A leaf with a natural size, the rule of a widget's cell: a group with both fit flags off.
class CLeaf : public Layout::CGroupLayoutCell
{
public:
	CLeaf(int width, int height) : CGroupLayoutCell(width, height, 0, 0, 0, Layout::kLayoutRow)
	{
		SetFit(false);
	}
	using CLayoutCell::GetPosition;
};

struct CTree
{
	CTree()
	{
		root.SetFitWidth(false);
		root.SetFixedSize(C2DPoint(kRootWidths[0], 0));
		for (int r = 0; r < kRows; ++r)
		{
			// Rows narrower than the root, centred in it; the flex child takes each row's free space.
			auto* row = new Layout::CGroupLayoutCell(420, 0, 3, 2, 2, Layout::kLayoutRow);
			row->SetFitWidth(false);
			row->SetInternalHAlign(1);
			root.AddCell(row, Layout::CLayoutOptions(), 1);
			for (int c = 0; c < kColumns; ++c)
			{
				auto* leaf = new CLeaf(20 + c, 12 + (r + c) % 5);
				Layout::CLayoutOptions options;
				if (c == 3)
					options.SetFlex(1.0f);
				row->AddCell(leaf, options, 1);
				leaves.push_back(leaf);
			}
		}
		root.SetLayoutEnabled(true);
		root.PlaceAt(C2DPoint(8, 8));
	}

	Layout::CGroupLayoutCell root{0, 0, 4, 4, 2, Layout::kLayoutColumn};
	std::vector<CLeaf*> leaves;
};

void Report(benchmark::State& state, long long allocationsBefore)
{
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	state.counters["allocs"] = static_cast<double>(allocations);
	state.counters["ns_per_cell"] =
	    benchmark::Counter(static_cast<double>(state.iterations()) * kRows * kColumns * 1e-9,
	                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RelayoutUnchanged(benchmark::State& state)
{
	CTree tree;
	Layout::ILayoutCell& root = tree.root;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		root.Relayout();
		benchmark::ClobberMemory();
	}
	Report(state, before);
}
BENCHMARK(RelayoutUnchanged);

// The floor: the same 200 positions and sizes, precomputed, handed to the same leaf cells.
void FloorSetLeaves(benchmark::State& state)
{
	CTree tree;
	std::vector<Layout::ILayoutCell*> cells(tree.leaves.begin(), tree.leaves.end());
	std::vector<C2DPoint> positions;
	std::vector<C2DPoint> sizes;
	for (CLeaf* leaf : tree.leaves)
	{
		positions.push_back(leaf->GetPosition());
		sizes.push_back(leaf->GetSize());
	}
	const size_t count = cells.size();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (size_t i = 0; i < count; ++i)
		{
			cells[i]->SetSize(sizes[i]);
			cells[i]->ArrangeChildren(positions[i]);
		}
		benchmark::ClobberMemory();
	}
	Report(state, before);
}
BENCHMARK(FloorSetLeaves);

// A change of the root's width, alternating between two widths: every row is re-centred, so every
// leaf moves.
void RootWidthChange(benchmark::State& state)
{
	CTree tree;
	std::vector<C2DPoint> positions;
	for (CLeaf* leaf : tree.leaves)
		positions.push_back(leaf->GetPosition());
	tree.root.SetFixedSize(C2DPoint(kRootWidths[1], 0));
	for (size_t i = 0; i < positions.size(); ++i)
	{
		if (tree.leaves[i]->GetPosition() == positions[i])
		{
			std::fprintf(stderr, "RootWidthChange: leaf %zu did not move\n", i);
			std::abort();
		}
	}
	int which = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		tree.root.SetFixedSize(C2DPoint(kRootWidths[which], 0));
		which ^= 1;
		benchmark::ClobberMemory();
	}
	Report(state, before);
}
BENCHMARK(RootWidthChange);

// The tree over light widgets: the root cell is the cell of a root widget attached to the host, and
// every leaf is the cell of a child widget of the root with a painter of the leaf's size. Opaque
// painters make every invalidation subtract the siblings above; transparent ones do not.
class CCountingHost : public PellixTest::CFakeHostWidget
{
public:
	void InvalidateRect(const Pellix::Core::C2DRectangle&) override { ++invalidations; }
	long long invalidations = 0;
};

struct CWidgetTree
{
	typedef Pellix::GUI::LightWidgets::CGraphicsLightWidget CWidget;

	explicit CWidgetTree(bool opaque)
	{
		host.SetSize(C2DPoint(700, 600));
		rootWidget.AttachToHost(&host, nullptr);
		root.SetFitHeight(true);
		for (int r = 0; r < kRows; ++r)
		{
			auto* row = new Layout::CGroupLayoutCell(420, 0, 3, 2, 2, Layout::kLayoutRow);
			row->SetFitWidth(false);
			row->SetInternalHAlign(1);
			root.AddCell(row, Layout::CLayoutOptions(), 1);
			for (int c = 0; c < kColumns; ++c)
			{
				auto* widget = new CWidget(
				    new PellixTest::CTestPainter(C2DPoint(20 + c, 12 + (r + c) % 5), opaque), true);
				rootWidget.AddChild(widget, true);
				Layout::CLayoutOptions options;
				if (c == 3)
					options.SetFlex(1.0f);
				row->AddCell(new Pellix::GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutRow),
				             options, 1);
				widgets.push_back(widget);
			}
		}
		root.SetLayoutEnabled(true);
		root.PlaceAt(C2DPoint(8, 8));
	}

	CCountingHost host;
	CWidget rootWidget{new PellixTest::CTestPainter(C2DPoint(kRootWidths[0], 400), true), true};
	Pellix::GUI::CLightWidgetLayoutCell root{&rootWidget, 4, 4, 2, Layout::kLayoutColumn};
	std::vector<CWidget*> widgets;
};

void WidgetsRelayoutUnchanged(benchmark::State& state)
{
	CWidgetTree tree(false);
	Layout::ILayoutCell& root = tree.root;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		root.Relayout();
		benchmark::ClobberMemory();
	}
	Report(state, before);
}
BENCHMARK(WidgetsRelayoutUnchanged);

// Argument: 1 for opaque widgets.
void WidgetsRootWidthChange(benchmark::State& state)
{
	CWidgetTree tree(state.range(0) != 0);
	std::vector<C2DPoint> positions;
	for (auto* widget : tree.widgets)
		positions.push_back(widget->GetPosition());
	tree.root.SetFixedSize(C2DPoint(kRootWidths[1], 0));
	for (size_t i = 0; i < positions.size(); ++i)
	{
		if (tree.widgets[i]->GetPosition() == positions[i])
		{
			std::fprintf(stderr, "WidgetsRootWidthChange: widget %zu did not move\n", i);
			std::abort();
		}
	}
	int which = 0;
	const long long invalidationsBefore = tree.host.invalidations;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		tree.root.SetFixedSize(C2DPoint(kRootWidths[which], 0));
		which ^= 1;
		benchmark::ClobberMemory();
	}
	Report(state, before);
	state.counters["invalidations"] =
	    benchmark::Counter(static_cast<double>(tree.host.invalidations - invalidationsBefore),
	                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(WidgetsRootWidthChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
