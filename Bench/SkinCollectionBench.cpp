// Items of a skin collection built after the load beside the same content written out:
//   - measured: a loaded skin whose COLLECTION of one ROW (four images and five bound knobs, ten
//     elements) goes from 0 to 32 items; the return to 0 is left out of the time;
//   - floor: the full pass of a skin with those 320 elements written out in a plain column (the
//     unload of the last skin and the pre-parse left out of the time).
// The ratio should stay at 1.5 or below.
//
// Many items, beside the same images written out:
//   - measured: a loaded skin whose COLLECTION of one IMAGE in a ROW goes from 0 to N items (built,
//     laid out once); the return to 0 is left out of the time;
//   - floor: the full pass of a skin with the N images written out in the ROW.
// The argument is N; the time per item at 4,096 should be at most 1.5 times the time per item at
// 1,024, for both.

#include "Pellix/DataModel/ICollection.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "Graphics/ImageFileWriting.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"
#include "Support/SkinUITrace.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const int kItems = 32;
const int kItemElements = 10;

std::string Item()
{
	std::string text = "<ROW spacing='2'>";
	for (int i = 0; i < 4; ++i)
		text += "<IMAGE image='img.png'/>";
	for (int i = 0; i < 5; ++i)
		text += "<IMAGE_PARAM_KNOB param_id='p' image='strip.png' images_count='4'/>";
	return text + "</ROW>\n";
}

std::string WriteSkin(const char* name, const std::string& content)
{
	const std::string path = PellixBench::WriteBenchFile(
	    name, "<SKIN><PARAM id='p' min='0' max='10'/><COLUMN>\n" + content + "</COLUMN></SKIN>\n");
	const std::string folder = path.substr(0, path.rfind('/') + 1);
	if (!PellixTest::WriteRGBAPNG(folder + "img.png", 10, 10, std::vector<std::uint8_t>(400, 255)) ||
	    !PellixTest::WriteRGBAPNG(folder + "strip.png", 16, 64, std::vector<std::uint8_t>(16 * 64 * 4, 255)))
		std::abort();
	return path;
}

void ReportCounters(benchmark::State& state, long long allocationsBefore)
{
	state.SetItemsProcessed(state.iterations() * kItems * kItemElements);
	PellixBench::CountAllocations(state, allocationsBefore);
}

// The full pass of the skin in each iteration (the unload of the last one and the pre-parse left out
// of the time).
void LoadEachIteration(benchmark::State& state, const std::string& path)
{
	PellixTest::CSkinUITrace trace;
	for (auto _ : state)
	{
		state.PauseTiming();
		trace.Unload();
		const bool preParsed = trace.Factory().PreParse(path.c_str());
		state.ResumeTiming();
		if (!preParsed || !trace.Load(path))
			state.SkipWithError(trace.Problems().c_str());
	}
}

// The collection "c" of the skin loaded in the trace; null, with the benchmark skipped, when there is
// none.
Pellix::DataModel::ICollection* LoadCollection(benchmark::State& state, PellixTest::CSkinUITrace& trace,
                                               const std::string& path)
{
	if (!trace.Factory().PreParse(path.c_str()) || !trace.Load(path))
	{
		state.SkipWithError(trace.Problems().c_str());
		return nullptr;
	}
	Pellix::DataModel::ICollection* collection =
	    Pellix::SkinEngine::FindDynamicObject<Pellix::DataModel::ICollection>(trace.Model().GetObjects(), "c", false);
	if (collection == nullptr)
		state.SkipWithError("no collection");
	return collection;
}

// Floor: the 320 elements in the skin itself.
void PlainSkin(benchmark::State& state)
{
	std::string content;
	for (int i = 0; i < kItems; ++i)
		content += Item();
	const std::string path = WriteSkin("plain.xml", content);
	const long long before = PellixBench::GetAllocationCount();
	LoadEachIteration(state, path);
	ReportCounters(state, before);
}
BENCHMARK(PlainSkin)->Unit(benchmark::kMicrosecond);

void CollectionItems(benchmark::State& state)
{
	const std::string path = WriteSkin("collection.xml", "<COLLECTION id='c' count='0'>" + Item() + "</COLLECTION>\n");
	PellixTest::CSkinUITrace trace;
	Pellix::DataModel::ICollection* collection = LoadCollection(state, trace, path);
	if (collection == nullptr)
		return;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		collection->SetCount(kItems);
		state.PauseTiming();
		if (collection->GetCount() != kItems)
			state.SkipWithError("the items were not built");
		collection->SetCount(0);
		state.ResumeTiming();
	}
	ReportCounters(state, before);
}
BENCHMARK(CollectionItems)->Unit(benchmark::kMicrosecond);

std::string WriteRowSkin(const char* name, const std::string& content)
{
	const std::string path = PellixBench::WriteBenchFile(name, "<SKIN><ROW>" + content + "</ROW></SKIN>\n");
	const std::string folder = path.substr(0, path.rfind('/') + 1);
	if (!PellixTest::WriteRGBAPNG(folder + "dot.png", 2, 2, std::vector<std::uint8_t>(16, 255)))
		std::abort();
	return path;
}

void FloorImagesWrittenOut(benchmark::State& state)
{
	const int count = static_cast<int>(state.range(0));
	std::string content;
	for (int i = 0; i < count; ++i)
		content += "<IMAGE image='dot.png'/>";
	LoadEachIteration(state, WriteRowSkin("row-plain.xml", content));
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FloorImagesWrittenOut)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void ManyCollectionItems(benchmark::State& state)
{
	const int count = static_cast<int>(state.range(0));
	const std::string path =
	    WriteRowSkin("row-collection.xml", "<COLLECTION id='c' count='0'><IMAGE image='dot.png'/></COLLECTION>");
	PellixTest::CSkinUITrace trace;
	Pellix::DataModel::ICollection* collection = LoadCollection(state, trace, path);
	if (collection == nullptr)
		return;
	long long allocations = 0;
	for (auto _ : state)
	{
		const long long before = PellixBench::GetAllocationCount();
		collection->SetCount(count);
		state.PauseTiming();
		allocations += PellixBench::GetAllocationCount() - before;
		if (collection->GetCount() != count)
			state.SkipWithError("the items were not built");
		collection->SetCount(0);
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * count);
	state.counters["allocs/item"] = static_cast<double>(allocations) / static_cast<double>(state.iterations() * count);
}
BENCHMARK(ManyCollectionItems)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
