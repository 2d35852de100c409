// A PARAM_TEXT element's parameter changed, beside its floor:
//   - value change: the bound parameter set alternately to two values, so that the element's viewer
//     formats the text, its drawer measures it, resizes itself to it and invalidates;
//   - floor: the same two texts measured alternately by a text drawer alone (ComputeTextSize).
// The skin is read without a display through the skin test kit, in the test fonts. Ratio to hold: at
// most 2 ×.

#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "Graphics/TestFonts.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"
#include "Support/SkinUITrace.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

namespace GUIWidgets = Pellix::DataModel::GUIWidgets;

const float kValues[2] = {3.0f, -23.5f};

void ParamTextValueChange(benchmark::State& state)
{
	const std::string path = PellixBench::WriteBenchFile(
	    "text.xml", "<SKIN><PARAM id='gain' min='-24' max='24' default='3' unit='dB'/>"
	                "<ROW><PARAM_TEXT param_id='gain'/></ROW></SKIN>");
	PellixTest::CSkinUITrace trace;
	if (!trace.Load(path))
	{
		state.SkipWithError("the skin did not load");
		return;
	}
	Pellix::DataModel::ICaptureParam* param = Pellix::SkinEngine::FindDynamicObject<Pellix::DataModel::ICaptureParam>(
	    trace.Model().GetObjects(), "gain", false);
	const auto& entries = trace.Window().GetTracedSkinUI().GetEntries();
	auto* widget = entries.empty() ? nullptr : dynamic_cast<GUIWidgets::CGUIParamTextWidget*>(entries.back().light);
	if (param == nullptr || widget == nullptr)
	{
		state.SkipWithError("no parameter text");
		return;
	}
	const long long before = PellixBench::GetAllocationCount();
	int n = 0;
	for (auto _ : state)
	{
		param->SetValue(kValues[n]);
		n ^= 1;
		benchmark::DoNotOptimize(widget->GetGraphics()->GetSize());
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(ParamTextValueChange)->Unit(benchmark::kMicrosecond);

// Floor: the two texts the element shows, measured by a drawer in the same font.
void MeasureTextAlone(benchmark::State& state)
{
	if (!PellixTest::InstallTestFonts())
	{
		state.SkipWithError("no test fonts");
		return;
	}
	const char* texts[2] = {"3.00 dB", "-23.50 dB"};
	Pellix::Core::TValue<const char*> text(texts[0]);
	Pellix::Graphics::CTextDrawer drawer(text);
	// Measured once per text: by the call below alone.
	drawer.SetAutoWidthAndHeight(false);
	const long long before = PellixBench::GetAllocationCount();
	int n = 0;
	for (auto _ : state)
	{
		text.SetValue(texts[n]);
		n ^= 1;
		benchmark::DoNotOptimize(drawer.ComputeTextSize(0, nullptr));
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(MeasureTextAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
