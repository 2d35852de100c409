// The plug-in's editor over the windowing stand-in, each measure beside its floor:
//   - opening the editor on a skin of 60 widgets (images and invisible action buttons): the pre-parse
//     for the referenced ids, the plug-in's objects published and the skin window opened (its close
//     untimed); floor: the skin window opened on the same skin with nothing published (its
//     destruction untimed);
//   - the editor's state saved on a thread that is not the GUI thread, from the record the GUI thread
//     keeps; floor: the skin window's own record written on the GUI thread.
// Ratios to hold: the opening at most 1.3 × its floor, the save at most 1.2 ×. On a busy machine read
// them from interleaved repetitions:
//     EditorHostBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Serialization/CMemDataObject.h"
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

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using namespace Pellix;

const int kWidgets = 60;

using PellixBench::Pump;
using SHost = PellixBench::SStandInHost;

const std::string& SkinPath()
{
	static std::string path;
	if (!path.empty())
		return path;
	// The image beside the generated skin serves this one too.
	const std::string folder = PellixBench::GeneratedSkinPath().substr(0, PellixBench::GeneratedSkinPath().rfind('/'));
	std::string text = "<SKIN width='400' height='300'>\n<INVISIBLE_ACTION_BUTTON action='act' width='12' "
	                   "height='12'/>\n<PARAM id='knob' min='0' max='1' persistent='true'/>\n"
	                   "<EXPOSED_OBJECTS object_ids='knob'/>\n<COLUMN>\n";
	for (int n = 1; n < kWidgets; ++n)
		text += "  " + PellixBench::GeneratedSkinWidget(n == 1 ? 2 : n) + "\n";
	text += "</COLUMN>\n<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"'x'\"/>\n</SKIN>\n";
	path = folder + "/editor.xml";
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size())
		std::abort();
	std::fclose(file);
	return path;
}

// The editor with a preset skin of its own: no global settings are written at each opening.
void UseSkin(Audio::Plugin::CAudioPluginSkinGUI& editor, const std::string& path)
{
	Serialization::CMemDataObject record;
	record.WriteBool("useDefault", false);
	record.WriteString("skinFile", path.c_str());
	editor.DeSerialize(record);
}

void SkinWindowOpen(benchmark::State& state)
{
	SHost host;
	const std::string& path = SkinPath();
	SkinEngine::CGUISkinWindow window;
	window.SetShowReport(false);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		if (!window.OpenSkin(&host.host, path.c_str(), true))
		{
			state.SkipWithError("the skin did not load");
			break;
		}
		state.PauseTiming();
		window.Destroy();
		state.ResumeTiming();
	}
	PellixBench::CountAllocations(state, before);
	Pump();
}
BENCHMARK(SkinWindowOpen)->Unit(benchmark::kMicrosecond);

void EditorOpen(benchmark::State& state)
{
	SHost host;
	Audio::Plugin::CAudioPluginSkinGUI editor("/nonexistent");
	editor.GetSkinWindow().SetShowReport(false);
	UseSkin(editor, SkinPath());
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		editor.Open(host.ContentView());
		if (!editor.GetSkinWindow().IsLoaded())
		{
			state.SkipWithError("the skin did not load");
			break;
		}
		state.PauseTiming();
		editor.Close();
		state.ResumeTiming();
	}
	PellixBench::CountAllocations(state, before);
	Pump();
}
BENCHMARK(EditorOpen)->Unit(benchmark::kMicrosecond);

void SkinWindowSave(benchmark::State& state)
{
	SHost host;
	SkinEngine::CGUISkinWindow window;
	window.SetShowReport(false);
	if (!window.OpenSkin(&host.host, SkinPath().c_str(), true))
	{
		state.SkipWithError("the skin did not load");
		return;
	}
	for (auto _ : state)
	{
		Serialization::CMemDataObject record;
		benchmark::DoNotOptimize(window.Save(record));
	}
	window.Destroy();
	Pump();
}
BENCHMARK(SkinWindowSave);

void EditorSaveOffTheGUIThread(benchmark::State& state)
{
	SHost host;
	Audio::Plugin::CAudioPluginSkinGUI editor("/nonexistent");
	editor.GetSkinWindow().SetShowReport(false);
	UseSkin(editor, SkinPath());
	editor.Open(host.ContentView());
	if (!editor.GetSkinWindow().IsLoaded())
	{
		state.SkipWithError("the skin did not load");
		return;
	}
	// The measuring loop runs on a worker, as the plug-in core's saves do.
	std::thread worker([&] {
		for (auto _ : state)
		{
			Serialization::CMemDataObject record;
			benchmark::DoNotOptimize(editor.Serialize(record));
		}
	});
	worker.join();
	editor.Close();
	Pump();
}
BENCHMARK(EditorSaveOffTheGUIThread);

} // namespace

BENCHMARK_MAIN();
