// The pre-parse pass of a skin (the pass that only collects the ids the skin refers to, so that the
// host makes only those objects) beside its floor, the bare parse of the same file by a parser with no
// handler registered:
//   - measured: the parser's handlers reset, the MODEL and GUI pre-parse markers registered, the file
//     parsed, every referenced id added to the skin model's exposure;
//   - floor: the parser's handlers reset and the file parsed, every element skipped.
// The skin: 300 elements, rows of knobs, meters and texts, each with an id and the id it binds to.
// The ratio should stay at 1.5 or below.

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
namespace SkinEngine = Pellix::SkinEngine;

const int kElements = 300;

// SKIN, then rows of nine widgets (three knobs, three meters, three texts): 1 + 30 rows + 269 widgets.
const std::string& SkinPath()
{
	static std::string path;
	if (path.empty())
	{
		std::string text = "<SKIN>\n";
		int count = 1;
		for (int row = 0; count < kElements; ++row)
		{
			text += "<ROW id='row" + std::to_string(row) + "' spacing='4'>\n";
			++count;
			for (int k = 0; k < 9 && count < kElements; ++k, ++count)
			{
				const std::string n = std::to_string(count);
				if (k % 3 == 0)
					text += "  <IMAGE_PARAM_KNOB id='knob" + n + "' param_id='dsp.input" + n +
					        "' image='knob.png' images_count='64'/>\n";
				else if (k % 3 == 1)
					text += "  <IMAGE_PARAM_METER id='meter" + n + "' param_id='dsp.output" + n +
					        "' image='meter.png' images_count='32'/>\n";
				else
					text += "  <TEXT id='label" + n + "' string_id='name" + n + "' text_color='#ffffff'/>\n";
			}
			text += "</ROW>\n";
		}
		text += "</SKIN>\n";
		path = PellixBench::WriteBenchFile("skin.xml", text);
	}
	return path;
}

void ReportCounters(benchmark::State& state, long long allocationsBefore)
{
	state.SetItemsProcessed(state.iterations() * kElements);
	PellixBench::CountAllocations(state, allocationsBefore);
}

// Floor: the same file read by the parser with only its reserved elements.
void BareParse(benchmark::State& state)
{
	const std::string& path = SkinPath();
	Pellix::CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinParser parser(&log);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		log.Clear();
		parser.ResetElementHandlers();
		parser.SetRootElementName("SKIN");
		if (!parser.Parse(path.c_str()))
			state.SkipWithError("the skin did not parse");
	}
	ReportCounters(state, before);
}
BENCHMARK(BareParse)->Unit(benchmark::kMicrosecond);

void PreParse(benchmark::State& state)
{
	const std::string& path = SkinPath();
	Pellix::CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinParser parser(&log);
	SkinEngine::CGUISkinData skinUI(nullptr, nullptr, &log);
	SkinEngine::CSkinUIElementsHandler handler(log, parser, skinUI,
	                                           Pellix::GUI::CResourcesManager::GetInstance(), nullptr);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		log.Clear();
		parser.ResetElementHandlers();
		parser.SetRootElementName("SKIN");
		handler.RegisterPreParseHandlers();
		if (!parser.Parse(path.c_str()))
			state.SkipWithError("the skin did not pre-parse");
	}
	ReportCounters(state, before);
	if (skinUI.GetSkinModel()->GetExposure()->GetFlags("dsp.input2") == 0)
		state.SkipWithError("the pre-parse marked nothing");
}
BENCHMARK(PreParse)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
