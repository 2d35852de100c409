// The skin window over the windowing stand-in, each measure beside its floor:
//   - a persistent value changed while a skin is loaded (the modified flag written and one state
//     change counted for the GUI thread, its one post run untimed every 4096 changes); floor: the same
//     SetValue on a bare parameter that nobody observes;
//   - the 300-element skin of the skin benchmarks unloaded and loaded again in the same window (the
//     images it uses stay cached); floor: its first load, a new window made and opened on it with
//     nothing cached (the window's destruction untimed).
// Ratios to hold: the change at most 3 × its floor, the reload at most 1.2 ×. On a busy machine read
// them from interleaved repetitions:
//     SkinWindowBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/CCustomWidget.h"
#include "Platform/Pellix/SkinEngine/CGUISkinWindow.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"
#include "Support/StandInHost.h"
#include "Support/GeneratedSkin.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace Pellix;
using SkinEngine::CGUISkinWindow;

const int kPumpEvery = 4096;

using PellixBench::Pump;
using SHost = PellixBench::SStandInHost;

void BareSetValue(benchmark::State& state)
{
	DataModel::Objects::CCaptureParam param;
	param.GetParamInfo().SetMin(0.0f);
	param.GetParamInfo().SetMax(1.0f);
	float value = 0.25f;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		value = value == 0.25f ? 0.75f : 0.25f;
		param.SetValue(value);
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(BareSetValue);

void PersistentChange(benchmark::State& state)
{
	SHost host;
	CGUISkinWindow window;
	window.SetShowReport(false);
	const std::string path = PellixBench::WriteBenchFile(
	    "knob.xml", "<SKIN width='40' height='30'><PARAM id='knob' min='0' max='1' persistent='true'/>"
	                "<EXPOSED_OBJECTS object_ids='knob'/></SKIN>");
	if (!window.OpenSkin(&host.host, path.c_str(), true))
	{
		state.SkipWithError("the skin did not load");
		return;
	}
	DataModel::ICaptureParam* knob = SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
	    window.GetSkinUI().GetSkinModel()->GetObjects(), "knob", false);
	float value = 0.25f;
	int count = 0;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		value = value == 0.25f ? 0.75f : 0.25f;
		knob->SetValue(value);
		if (++count == kPumpEvery)
		{
			state.PauseTiming();
			Pump();
			count = 0;
			state.ResumeTiming();
		}
	}
	PellixBench::CountAllocations(state, before);
	window.Destroy();
	Pump();
}
BENCHMARK(PersistentChange);

// Floor: the first load, in a new window with no image cached.
void FirstLoad(benchmark::State& state)
{
	SHost host;
	const std::string& path = PellixBench::GeneratedSkinPath();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		state.PauseTiming();
		GUI::CResourcesManager::GetInstance().PurgeUnused(true);
		state.ResumeTiming();
		std::unique_ptr<CGUISkinWindow> window(new CGUISkinWindow());
		window->SetShowReport(false);
		if (!window->OpenSkin(&host.host, path.c_str(), true))
			state.SkipWithError("the skin did not load");
		state.PauseTiming();
		window.reset();
		Pump();
		state.ResumeTiming();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FirstLoad)->Unit(benchmark::kMicrosecond);

void UnloadAndReload(benchmark::State& state)
{
	SHost host;
	const std::string& path = PellixBench::GeneratedSkinPath();
	CGUISkinWindow window;
	window.SetShowReport(false);
	if (!window.OpenSkin(&host.host, path.c_str(), true))
	{
		state.SkipWithError("the skin did not load");
		return;
	}
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		window.Destroy();
		if (!window.OpenSkin(&host.host, path.c_str(), true))
			state.SkipWithError("the skin did not load again");
	}
	PellixBench::CountAllocations(state, before);
	window.Destroy();
	Pump();
}
BENCHMARK(UnloadAndReload)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
