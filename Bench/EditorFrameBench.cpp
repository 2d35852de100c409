// Cost of drawing an editor, beside its floors:
//   - the tree: a 600 × 400 root over the widget tests' fake host, drawn on a software surface over a
//     32-bit bitmap, holding 8 film-strip knobs (40 × 40, 64 frames), 2 vertical sliders (20 × 200),
//     4 horizontal linear meters (120 × 16), 4 film-strip meters (40 × 30, 32 frames), a 400 × 200
//     anti-aliased curve graph over a curve grid (11 × 5 positions, one subdivision) with an X and a
//     Y ruler, and 10 parameter texts, in the test fonts;
//   - full frame: a knob's parameter given a new value (the knob's frame and its text change), then
//     the whole tree drawn; floor: the image, line and text draws of such a frame, recorded once
//     from the tree with their arguments and issued directly, with the same state changes;
//   - meter frame: a film-strip meter's parameter given a new value, then the tree drawn in the
//     rectangle the host was asked to repaint; floor: that redraw's own draws issued directly.
// Counters: "allocs/iter", heap allocations per iteration (the rulers format and measure their labels
// at every draw, and the surface's image and text draws allocate, in the floors too); "calls", the
// surface calls of one frame. Ratios to hold: the full frame at most 1.5 × its floor, the meter frame
// at most 3 ×. On a busy machine read them from interleaved repetitions:
//     EditorFrameBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIGrid.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CGUIRuler.h"
#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/CTextFormat.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Math/TFunction.h"

#include "DataModel/GUIWidgets/CourseTestSupport.h"
#include "Graphics/TestFonts.h"
#include "Support/AllocationCounter.h"
#include "Support/TestImages.h"
#include "Support/WidgetTree.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::Graphics::CColor;
using Pellix::Graphics::IDrawSurface;
namespace Widgets = Pellix::DataModel::GUIWidgets;

const C2DPoint kRoot(600, 400);
const int kKnobFrames = 64;
const int kMeterFrames = 32;

// Passes every call on to a surface and keeps the drawing calls and state changes, with copies of
// their arguments, so that a frame can be issued again without the widgets. Images, bitmaps and
// fonts are kept by reference: the tree holds them for as long as the recording is replayed.
class CReplaySurface : public virtual IDrawSurface
{
public:
	typedef std::vector<std::function<void(IDrawSurface&)>> Calls;

	CReplaySurface(IDrawSurface& target, Calls& calls) : m_Target(target), m_Calls(calls) {}

	CGContextHandle GetNativeContext() const override { return m_Target.GetNativeContext(); }
	void SetPenColor(const CColor& color) override
	{
		Keep([=](IDrawSurface& s) { s.SetPenColor(color); });
	}
	void SetPenStyle(int style) override
	{
		Keep([=](IDrawSurface& s) { s.SetPenStyle(style); });
	}
	void DrawLine(const C2DPoint& from, const C2DPoint& to) override
	{
		Keep([=](IDrawSurface& s) { s.DrawLine(from, to); });
	}
	void DrawPolyline(const C2DPoint* points, int count) override
	{
		std::vector<C2DPoint> copy(points, points + count);
		Keep([copy](IDrawSurface& s) { s.DrawPolyline(copy.data(), static_cast<int>(copy.size())); });
	}
	void DrawPoint(const C2DPoint& point) override
	{
		Keep([=](IDrawSurface& s) { s.DrawPoint(point); });
	}
	void DrawPoints(const C2DPoint* points, int count) override
	{
		std::vector<C2DPoint> copy(points, points + count);
		Keep([copy](IDrawSurface& s) { s.DrawPoints(copy.data(), static_cast<int>(copy.size())); });
	}
	void DrawRectangle(const C2DRectangle& rect) override
	{
		Keep([=](IDrawSurface& s) { s.DrawRectangle(rect); });
	}
	void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override
	{
		Keep([=](IDrawSurface& s) { s.DrawLineF(from, to); });
	}
	void DrawPolylineF(const C2DFloatPoint* points, int count) override
	{
		std::vector<C2DFloatPoint> copy(points, points + count);
		Keep([copy](IDrawSurface& s) { s.DrawPolylineF(copy.data(), static_cast<int>(copy.size())); });
	}
	void DrawPointF(const C2DFloatPoint& point) override
	{
		Keep([=](IDrawSurface& s) { s.DrawPointF(point); });
	}
	void DrawPointsF(const C2DFloatPoint* points, int count) override
	{
		std::vector<C2DFloatPoint> copy(points, points + count);
		Keep([copy](IDrawSurface& s) { s.DrawPointsF(copy.data(), static_cast<int>(copy.size())); });
	}
	void SetFillColor(const CColor& color) override
	{
		Keep([=](IDrawSurface& s) { s.SetFillColor(color); });
	}
	void FillRectangle(const C2DRectangle& rect) override
	{
		Keep([=](IDrawSurface& s) { s.FillRectangle(rect); });
	}
	void DrawImage(const Pellix::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
	               const C2DPoint& size) override
	{
		const Pellix::Graphics::IImage* kept = &image;
		Keep([=](IDrawSurface& s) { s.DrawImage(*kept, source, destination, size); });
	}
	void DrawImageWithAlpha(const Pellix::Graphics::IImage& image, const C2DPoint& source,
	                        const C2DPoint& destination, const C2DPoint& size, unsigned char alpha) override
	{
		const Pellix::Graphics::IImage* kept = &image;
		Keep([=](IDrawSurface& s) { s.DrawImageWithAlpha(*kept, source, destination, size, alpha); });
	}
	void DrawImageStretched(const Pellix::Graphics::IImage& image, const C2DRectangle& source,
	                        const C2DRectangle& destination) override
	{
		const Pellix::Graphics::IImage* kept = &image;
		Keep([=](IDrawSurface& s) { s.DrawImageStretched(*kept, source, destination); });
	}
	void DrawBitmap(const Pellix::Graphics::IBitmap& bitmap, const C2DPoint& source,
	                const C2DPoint& destination, const C2DPoint& size) override
	{
		const Pellix::Graphics::IBitmap* kept = &bitmap;
		Keep([=](IDrawSurface& s) { s.DrawBitmap(*kept, source, destination, size); });
	}
	void DrawBitmapWithAlpha(const Pellix::Graphics::IBitmap& bitmap, const C2DPoint& source,
	                         const C2DPoint& destination, const C2DPoint& size, unsigned char alpha) override
	{
		const Pellix::Graphics::IBitmap* kept = &bitmap;
		Keep([=](IDrawSurface& s) { s.DrawBitmapWithAlpha(*kept, source, destination, size, alpha); });
	}
	void DrawBitmapStretched(const Pellix::Graphics::IBitmap& bitmap, const C2DRectangle& source,
	                         const C2DRectangle& destination) override
	{
		const Pellix::Graphics::IBitmap* kept = &bitmap;
		Keep([=](IDrawSurface& s) { s.DrawBitmapStretched(*kept, source, destination); });
	}
	void DrawLayer(const Pellix::Graphics::ILayer& layer, const C2DPoint& position) override
	{
		const Pellix::Graphics::ILayer* kept = &layer;
		Keep([=](IDrawSurface& s) { s.DrawLayer(*kept, position); });
	}
	void DrawLayerWithAlpha(const Pellix::Graphics::ILayer& layer, const C2DPoint& position,
	                        unsigned char alpha) override
	{
		const Pellix::Graphics::ILayer* kept = &layer;
		Keep([=](IDrawSurface& s) { s.DrawLayerWithAlpha(*kept, position, alpha); });
	}
	void DrawLayerStretched(const Pellix::Graphics::ILayer& layer, const C2DRectangle& destination) override
	{
		const Pellix::Graphics::ILayer* kept = &layer;
		Keep([=](IDrawSurface& s) { s.DrawLayerStretched(*kept, destination); });
	}
	void DrawText(const char* text, const C2DPoint& position) override
	{
		const std::string copy(text != nullptr ? text : "");
		Keep([=](IDrawSurface& s) { s.DrawText(copy.c_str(), position); });
	}
	void DrawTextInBox(const char* text, const C2DRectangle& box,
	                   const Pellix::Graphics::CTextFormat& format) override
	{
		const std::string copy(text != nullptr ? text : "");
		Keep([=](IDrawSurface& s) { s.DrawTextInBox(copy.c_str(), box, format); });
	}
	void SetFont(const Pellix::Graphics::IFont& font) override
	{
		const Pellix::Graphics::IFont* kept = &font;
		Keep([=](IDrawSurface& s) { s.SetFont(*kept); });
	}
	void SetTransparentTextBackground(bool transparent) override
	{
		Keep([=](IDrawSurface& s) { s.SetTransparentTextBackground(transparent); });
	}
	C2DPoint GetTextExtent(const char* text) const override { return m_Target.GetTextExtent(text); }
	C2DPoint GetTextBoxExtent(const char* text, const Pellix::Graphics::CTextFormat& format,
	                          int width) const override
	{
		return m_Target.GetTextBoxExtent(text, format, width);
	}
	void TranslateOrigin(const C2DPoint& offset) override
	{
		Keep([=](IDrawSurface& s) { s.TranslateOrigin(offset); });
	}
	C2DPoint GetOrigin() const override { return m_Target.GetOrigin(); }
	C2DRectangle GetClipRectangle() const override { return m_Target.GetClipRectangle(); }
	void ClipToRectangle(const C2DRectangle& rect) override
	{
		Keep([=](IDrawSurface& s) { s.ClipToRectangle(rect); });
	}
	void SaveState() override
	{
		Keep([](IDrawSurface& s) { s.SaveState(); });
	}
	void RestoreState() override
	{
		Keep([](IDrawSurface& s) { s.RestoreState(); });
	}
	Pellix::Graphics::IBitmap* GetBitmap() override { return m_Target.GetBitmap(); }
	const Pellix::Graphics::IBitmap* GetConstBitmap() override { return m_Target.GetConstBitmap(); }

private:
	// Issued at once too, so that what the widgets ask of the surface stays true.
	void Keep(std::function<void(IDrawSurface&)> call)
	{
		call(m_Target);
		m_Calls.push_back(std::move(call));
	}

	IDrawSurface& m_Target;
	Calls& m_Calls;
};

struct SEditor
{
	SEditor()
	    : fonts(PellixTest::InstallTestFonts()), knobStrip(PellixTest::MakeOpaqueImage(40, 40 * kKnobFrames)),
	      meterStrip(PellixTest::MakeOpaqueImage(40, 30 * kMeterFrames)), tree(kRoot)
	{
		tree.host.SetLogging(false);
		for (int i = 0; i < 18; ++i)
		{
			params.emplace_back(new CCaptureParam);
			params.back()->GetParamInfo().SetMax(1.0f);
			params.back()->GetParamInfo().SetUnit("dB");
			params.back()->SetValue(0.5f);
		}
		curve.GetInfo().GetXAxisInfo().SetMax(6.2831853f);
		curve.GetInfo().GetYAxisInfo().SetMin(-1.2f);
		curve.GetInfo().GetYAxisInfo().SetMax(1.2f);
		curve.SetValue(*Pellix::Math::GetSinFunction());

		AddPlot();
		for (int i = 0; i < 8; ++i)
		{
			auto* knob = new Widgets::CGUIImageParamKnob(*params[i]);
			knob->GetGraphics()->SetImagesCount(kKnobFrames);
			for (int look = 0; look < 5; ++look)
				knob->GetGraphics()->SetImage(look, *knobStrip, nullptr);
			knob->GetGraphics()->FitSizeToImages();
			knobs.push_back(&tree.Add(knob, 10 + 70 * i, 260));
			tree.Add(new Widgets::CGUIParamTextWidget(*params[i]), 10 + 70 * i, 305);
		}
		for (int i = 0; i < 2; ++i)
		{
			auto* slider = new Widgets::CSkinLinearParamSlider(*params[8 + i]);
			sliderImages[i].SetUp(*slider->GetGraphics(), C2DPoint(20, 200), C2DPoint(20, 10));
			tree.Add(slider, 520 + 40 * i, 20);
			tree.Add(new Widgets::CGUIParamTextWidget(*params[8 + i]), 505 + 45 * i, 225);
		}
		for (int i = 0; i < 4; ++i)
		{
			auto* meter = new Widgets::CGUIImageParamLinearMeter(*params[10 + i]);
			meter->GetGraphics()->GetCourse().SetHorizontal(true);
			linearImages[i].SetUp(*meter->GetGraphics(), C2DPoint(120, 16), C2DPoint(6, 16));
			tree.Add(meter, 220 + 140 * (i / 2), 340 + 25 * (i % 2));
		}
		for (int i = 0; i < 4; ++i)
		{
			auto* meter = new Widgets::CGUIImageParamMeter(*params[14 + i]);
			meter->GetGraphics()->SetImagesCount(kMeterFrames);
			meter->GetGraphics()->SetImage(1, *meterStrip, nullptr);
			meter->GetGraphics()->SetImage(0, *meterStrip, nullptr);
			meter->GetGraphics()->FitSizeToImages();
			meters.push_back(&tree.Add(meter, 10 + 50 * i, 345));
		}
		surface.reset(target.CreateDrawSurface());
	}

	void AddPlot()
	{
		auto* grid = new Widgets::CGUICurveGridViewer(curve);
		grid->SetSize(C2DPoint(400, 200));
		grid->GetViewer().GetXAxisConfig().SetStepsCount(11);
		grid->GetViewer().GetYAxisConfig().SetStepsCount(5);
		grid->GetGraphics()->SetXSubdivCount(1);
		grid->GetGraphics()->SetYSubdivCount(1);
		grid->GetGraphics()->SetColor(CColor(90, 90, 90));
		grid->GetGraphics()->SetSubdivColor(CColor(50, 50, 50));
		grid->GetGraphics()->SetSubdivPenStyle(2);
		grid->GetGraphics()->SetOriginColor(CColor(160, 160, 160));
		tree.Add(grid, 90, 20);

		auto* graph = new Widgets::CGUICurveViewer(curve);
		graph->SetSize(C2DPoint(400, 200));
		graph->GetGraphics()->SetAntiAlias(true);
		graph->GetGraphics()->SetColor(CColor(240, 200, 40));
		tree.Add(graph, 90, 20);

		auto* x = new Widgets::CGUIXCurveRuler(curve);
		x->SetSize(C2DPoint(400, 20));
		x->GetViewer().GetXAxisConfig().SetStepsCount(11);
		tree.Add(x, 90, 222);

		auto* y = new Widgets::CGUIYCurveRuler(curve);
		y->SetSize(C2DPoint(50, 200));
		y->GetViewer().GetYAxisConfig().SetStepsCount(5);
		tree.Add(y, 38, 20);
	}

	// The whole tree in a region.
	void Draw(IDrawSurface& on, const C2DRectangle& area) const
	{
		const Pellix::Graphics::CSimple2DRegion region(area);
		tree.root->GetTreeGraphics()->Draw(on, &region);
	}

	bool fonts;
	std::unique_ptr<Pellix::Graphics::CSharedImage> knobStrip;
	std::unique_ptr<Pellix::Graphics::CSharedImage> meterStrip;
	PellixTest::TCourseImages<5> sliderImages[2];
	PellixTest::TCourseImages<2> linearImages[4];
	// The model objects outlive the widgets bound to them.
	std::vector<std::unique_ptr<CCaptureParam>> params;
	Pellix::DataModel::Objects::CCaptureCurve curve;
	PellixTest::CWidgetTree tree;
	std::vector<Widgets::CGUIImageParamKnob*> knobs;
	std::vector<Widgets::CGUIImageParamMeter*> meters;
	Pellix::Graphics::CDIBBitmap target{kRoot, 32};
	std::unique_ptr<IDrawSurface> surface;
};

// A value for each step, every one a different frame.
float Value(long step)
{
	return static_cast<float>(step % 31) / 30.0f;
}

void FullFrameAfterAParameterChange(benchmark::State& state)
{
	SEditor editor;
	const C2DRectangle all(0, 0, kRoot.x, kRoot.y);
	long step = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		++step;
		editor.params[static_cast<size_t>(step % 8)]->SetValue(Value(step));
		editor.Draw(*editor.surface, all);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FullFrameAfterAParameterChange);

// Replays the calls of one drawing of the editor, recorded once after the change.
void Replay(benchmark::State& state, const std::function<C2DRectangle(SEditor&)>& change)
{
	SEditor editor;
	CReplaySurface::Calls calls;
	{
		const C2DRectangle area = change(editor);
		CReplaySurface recorder(*editor.surface, calls);
		editor.Draw(recorder, area);
	}
	state.counters["calls"] = static_cast<double>(calls.size());
	IDrawSurface& surface = *editor.surface;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (const auto& call : calls)
			call(surface);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}

void FloorFullFrameDrawsIssuedDirectly(benchmark::State& state)
{
	Replay(state,
	       [](SEditor& editor)
	       {
		       editor.params[1]->SetValue(Value(1));
		       return C2DRectangle(0, 0, kRoot.x, kRoot.y);
	       });
}
BENCHMARK(FloorFullFrameDrawsIssuedDirectly);

void MeterFrameAfterAParameterChange(benchmark::State& state)
{
	SEditor editor;
	long step = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		++step;
		editor.params[14 + static_cast<size_t>(step % 4)]->SetValue(Value(step));
		editor.Draw(*editor.surface, editor.tree.host.GetLastInvalidated());
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(MeterFrameAfterAParameterChange);

void FloorMeterFrameDrawsIssuedDirectly(benchmark::State& state)
{
	Replay(state,
	       [](SEditor& editor)
	       {
		       editor.params[15]->SetValue(Value(1));
		       return editor.tree.host.GetLastInvalidated();
	       });
}
BENCHMARK(FloorMeterFrameDrawsIssuedDirectly);

} // namespace

BENCHMARK_MAIN();
