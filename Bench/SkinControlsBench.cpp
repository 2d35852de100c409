// Parameter controls of a skin, each beside its floor:
//   - load: the full pass of a skin of 100 film-strip knobs, each bound to a parameter of its own and
//     configured from its attributes (frames, viewer settings, fine ratio, published position and
//     state, five looks); floor: the same skin with an IMAGE of the same strip in place of every knob.
//     The pre-parse and the unload of the last skin are left out of the time. Ratio to hold: at most
//     2 ×.
//   - drag: one drag event on a bound knob of a loaded skin, one pixel up or down each time, so that
//     every event moves the position, the parameter and the frame (the painter invalidates); floor:
//     CCaptureParam::SetValue between the same two values, the bare edit the drag ends in.
// On a busy machine read the ratios from interleaved repetitions:
//     SkinControlsBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/GUI/IEvent.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "Graphics/ImageFileWriting.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"
#include "Support/GUIEvents.h"
#include "Support/SkinUITrace.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const int kKnobs = 100;
const int kFrames = 64;
const int kSide = 20;

// 100 parameters, then a grid of 10 rows of 10 widgets made by the function; the strip beside it.
template <class Widget> std::string SkinPath(const char* name, Widget widget)
{
	std::string text = "<SKIN>\n";
	for (int i = 0; i < kKnobs; ++i)
		text += "<PARAM id='p" + std::to_string(i) + "' min='0' max='10' default='5'/>\n";
	text += "<COLUMN>\n";
	for (int row = 0; row < 10; ++row)
	{
		text += "<ROW>\n";
		for (int k = 0; k < 10; ++k)
			text += "  " + widget(row * 10 + k) + "\n";
		text += "</ROW>\n";
	}
	text += "</COLUMN>\n</SKIN>\n";
	const std::string path = PellixBench::WriteBenchFile(name, text);
	if (!PellixTest::WriteRGBAPNG(path.substr(0, path.rfind('/') + 1) + "strip.png", kSide, kSide * kFrames,
	                              std::vector<std::uint8_t>(kSide * kSide * kFrames * 4, 255)))
		std::abort();
	return path;
}

const std::string& KnobsSkin()
{
	static const std::string path = SkinPath("knobs.xml", [](int i) {
		const std::string n = std::to_string(i);
		return "<IMAGE_PARAM_KNOB param_id='p" + n + "' image='strip.png' images_count='" +
		       std::to_string(kFrames) + "' fine_ratio='20' response_curve='log'/>";
	});
	return path;
}

const std::string& ImagesSkin()
{
	static const std::string path =
	    SkinPath("images.xml", [](int) { return std::string("<IMAGE image='strip.png'/>"); });
	return path;
}

void Load(benchmark::State& state, const std::string& path)
{
	PellixTest::CSkinUITrace trace;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		state.PauseTiming();
		trace.Unload();
		const bool preParsed = trace.Factory().PreParse(path.c_str());
		state.ResumeTiming();
		if (!preParsed || !trace.Load(path))
			state.SkipWithError(trace.Problems().c_str());
	}
	state.SetItemsProcessed(state.iterations() * kKnobs);
	PellixBench::CountAllocations(state, before);
}

// Floor: the strips as plain images.
void LoadImages(benchmark::State& state)
{
	Load(state, ImagesSkin());
}
BENCHMARK(LoadImages)->Unit(benchmark::kMicrosecond);

void LoadKnobs(benchmark::State& state)
{
	Load(state, KnobsSkin());
}
BENCHMARK(LoadKnobs)->Unit(benchmark::kMicrosecond);

// Floor: the parameter's value set between the two values the drag moves it between.
void FloorParamSetValue(benchmark::State& state)
{
	PellixTest::CSkinUITrace trace;
	if (!trace.Load(KnobsSkin()))
	{
		state.SkipWithError(trace.Problems().c_str());
		return;
	}
	Pellix::DataModel::ICaptureParam* param =
	    Pellix::SkinEngine::FindDynamicObject<Pellix::DataModel::ICaptureParam>(trace.Model().GetObjects(), "p50",
	                                                                           false);
	const float values[2] = {5.0f, 5.0f + 10.0f / (kFrames - 1)};
	int pixel = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		pixel ^= 1;
		param->SetValue(values[pixel]);
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FloorParamSetValue);

void DragBoundKnob(benchmark::State& state)
{
	PellixTest::CSkinUITrace trace;
	if (!trace.Load(KnobsSkin()))
	{
		state.SkipWithError(trace.Problems().c_str());
		return;
	}
	Pellix::GUI::ILightWidget* knob = nullptr;
	int seen = 0;
	for (const auto& entry : trace.Window().GetTracedSkinUI().GetEntries())
		if (entry.kind == "IMAGE_PARAM_KNOB" && seen++ == 50)
			knob = entry.light;
	if (knob == nullptr)
	{
		state.SkipWithError("no knob");
		return;
	}
	Pellix::GUI::IMouseTarget& mouse = *knob->GetMouseTarget();
	const unsigned left = 1u << Pellix::GUI::kButtonLeft;
	// 60 pixels for the whole range: one pixel is about one of the 64 positions; two pixels always
	// move to another one.
	mouse.OnLeftButtonDown(PellixTest::CTestMouseEvent(5, 100, left));
	const PellixTest::CTestMouseEvent events[2] = {PellixTest::CTestMouseEvent(5, 100, left),
	                                               PellixTest::CTestMouseEvent(5, 98, left)};
	int pixel = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		pixel ^= 1;
		mouse.OnMouseDrag(events[pixel]);
	}
	PellixBench::CountAllocations(state, before);
	mouse.OnLeftButtonUp(PellixTest::CTestMouseEvent(5, 100));
}
BENCHMARK(DragBoundKnob);

} // namespace

BENCHMARK_MAIN();
