// Reading a 5,000-element skin with the skin parser (handlers registered for every element, a few
// variables substituted) beside its floor: the XML library's own SAX2 reader with an empty handler
// on the same file.
//
// Model files of one size (about 2.4 MB) read as the plug-in reads them (the pre-pass, then the full
// pass): an ordinary file, the floor, beside the shapes that once held the thread for minutes (ids
// built to share one classic string hash, wildcard patterns that every id must be tried against, one
// long list of unknown ids, unclosed nesting). And the objects dictionary filled with ordinary ids
// beside ids that share one classic string hash.

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/Runtime/CDynamicObjectsDictionary.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/CXMLLibrary.h"

#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"

#include <benchmark/benchmark.h>

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Pellix::SkinEngine::CSkinParser;

const int kElements = 5000;

const std::string& Folder()
{
	static std::string folder;
	if (folder.empty())
	{
		const char* base = std::getenv("TMPDIR");
		folder = std::string(base && *base ? base : "/tmp") + "/pellix-bench-XXXXXX";
		if (!mkdtemp(&folder[0]))
			std::abort();
	}
	return folder;
}

void WriteText(const std::string& path, const std::string& text)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		std::abort();
	std::fwrite(text.data(), 1, text.size(), file);
	std::fclose(file);
}

// SKIN, then rows of ten knobs: 1 + 454 rows + 4540 knobs, plus VARIABLE elements, 5,000 in all.
const std::string& SkinPath()
{
	static std::string path;
	if (path.empty())
	{
		path = Folder() + "/skin.xml";
		std::string text =
		    "<SKIN>\n<VARIABLE id='size' value='32'/>\n<VARIABLE id='color' value='#ff8000'/>\n";
		int count = 3;
		for (int row = 0; count < kElements; ++row)
		{
			text += "<ROW id='row" + std::to_string(row) + "' spacing='4' h_align='center'>\n";
			++count;
			for (int k = 0; k < 10 && count < kElements; ++k, ++count)
				text += "  <KNOB id='knob" + std::to_string(count) + "' param_id='dsp.input" +
				        std::to_string(k) +
				        "' image='knob.png' images_count='64' width='$size$' text_color='$color$'/>\n";
			text += "</ROW>\n";
		}
		text += "</SKIN>\n";
		WriteText(path, text);
	}
	return path;
}

// Call right after the timed loop.
void ReportCounters(benchmark::State& state, long long allocationsBefore)
{
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	state.SetItemsProcessed(state.iterations() * kElements);
	state.counters["allocs_per_element"] =
	    static_cast<double>(allocations) / static_cast<double>(state.iterations() * kElements);
}

class CNoOpBegin : public virtual CSkinParser::TBeginCommand
{
public:
	bool Execute(const Pellix::Containers::IConstNamedAttributes& attributes) override
	{
		benchmark::DoNotOptimize(attributes.GetValue("id"));
		return true;
	}
};

class CNoOpEnd : public virtual CSkinParser::TEndCommand
{
public:
	bool Execute() override { return true; }
};

// Floor: the XML library's reader with an empty handler.
void RawSAX2EmptyHandler(benchmark::State& state)
{
	Pellix::SkinEngine::CXMLLibrary::Initialize();
	const std::string& path = SkinPath();
	xercesc::DefaultHandler handler;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
		reader->setContentHandler(&handler);
		reader->setErrorHandler(&handler);
		reader->parse(path.c_str());
	}
	ReportCounters(state, before);
}
BENCHMARK(RawSAX2EmptyHandler)->Unit(benchmark::kMicrosecond);

void SkinParserParse(benchmark::State& state)
{
	Pellix::SkinEngine::CXMLLibrary::Initialize();
	const std::string& path = SkinPath();
	Pellix::CoreUtilities::CMemMessageLog log;
	CSkinParser parser(&log);
	parser.SetRootElementName("SKIN");
	for (const char* name : {"SKIN", "ROW", "KNOB"})
	{
		parser.RegisterElementBeginHandler(name, new CNoOpBegin);
		parser.RegisterElementEndHandler(name, new CNoOpEnd);
	}
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		if (!parser.Parse(path.c_str()))
			state.SkipWithError("the skin did not parse");
	}
	ReportCounters(state, before);
}
BENCHMARK(SkinParserParse)->Unit(benchmark::kMicrosecond);

// 32,768 ids of 30 characters each: plain ones, or concatenations of 15 blocks "aF" and "bA", which
// all share one classic string hash.
const int kModelIds = 32768;

std::vector<std::string> MakeIds(bool colliding)
{
	std::vector<std::string> ids;
	for (int i = 0; i < kModelIds; ++i)
	{
		std::string id;
		if (colliding)
		{
			for (int block = 0; block < 15; ++block)
				id += (i >> block) & 1 ? "aF" : "bA";
		}
		else
		{
			id = std::to_string(i);
			id = "p" + std::string(29 - id.size(), '0') + id;
		}
		ids.push_back(id);
	}
	return ids;
}

// Each parameter declared, then all of them in one exposed list (the model shows them to others).
std::string ExposedParamsModel(bool colliding)
{
	const std::vector<std::string> ids = MakeIds(colliding);
	std::string text = "<MODEL>\n";
	for (const std::string& id : ids)
		text += "<PARAM id='" + id + "'/>\n";
	text += "<EXPOSED_OBJECTS object_ids='";
	for (size_t i = 0; i < ids.size(); ++i)
		text += (i ? ";" : "") + ids[i];
	return text + "'/>\n</MODEL>\n";
}

// 4,096 patterns that begin with '*', so that every id is tried against all of them, then plain
// parameters up to the ordinary file's size.
std::string WildcardModel(size_t size)
{
	std::string text = "<MODEL>\n<EXPOSED_OBJECTS object_ids='";
	for (int i = 0; i < 4096; ++i)
		text += (i ? ";*q" : "*q") + std::to_string(i) + "z";
	text += "'/>\n";
	for (int i = 0; text.size() < size; ++i)
		text += "<PARAM id='p" + std::to_string(i) + "'/>\n";
	return text + "</MODEL>\n";
}

// One exposed list of ids that name nothing, as long as the ordinary file.
std::string LongListModel(size_t size)
{
	std::string text = "<MODEL>\n<EXPOSED_OBJECTS object_ids='u0";
	for (int i = 1; text.size() < size; ++i)
		text += ";u" + std::to_string(i);
	return text + "'/>\n</MODEL>\n";
}

// Elements opened and never closed, as many as the ordinary file's size holds.
std::string DeepModel(size_t size)
{
	std::string text = "<MODEL>";
	while (text.size() < size)
		text += "<a>";
	return text;
}

enum EModelShape
{
	kOrdinaryModel,
	kCollidingIdsModel,
	kWildcardModel,
	kLongListModel,
	kDeepModel,
	kModelShapes
};

const std::string& ModelPath(EModelShape shape)
{
	static std::string paths[kModelShapes];
	if (paths[shape].empty())
	{
		const std::string ordinary = ExposedParamsModel(false);
		const std::string texts[kModelShapes] = {ordinary, ExposedParamsModel(true),
		                                         WildcardModel(ordinary.size()),
		                                         LongListModel(ordinary.size()), DeepModel(ordinary.size())};
		for (int i = 0; i < kModelShapes; ++i)
		{
			paths[i] = Folder() + "/shape" + std::to_string(i) + ".model";
			WriteText(paths[i], texts[i]);
		}
	}
	return paths[shape];
}

// As the plug-in reads a model file: a fresh model, its pre-pass, then the full pass.
void LoadModel(benchmark::State& state, EModelShape shape)
{
	Pellix::SkinEngine::CXMLLibrary::Initialize();
	const std::string& path = ModelPath(shape);
	for (auto _ : state)
	{
		Pellix::CoreUtilities::CMemMessageLog log;
		Pellix::SkinEngine::CSkinModel model(nullptr, nullptr, &log);
		{
			Pellix::SkinEngine::CSkinParser parser(&log);
			Pellix::SkinEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr);
			benchmark::DoNotOptimize(factory.Parse(path.c_str(), true));
		}
		state.counters["messages"] = log.GetMessagesCount();
	}
}
BENCHMARK_CAPTURE(LoadModel, Ordinary, kOrdinaryModel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadModel, CollidingIds, kCollidingIdsModel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadModel, WildcardsTriedByEveryId, kWildcardModel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadModel, LongListOfUnknownIds, kLongListModel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadModel, UnclosedNesting, kDeepModel)->Unit(benchmark::kMillisecond);

// Registering the ids in an objects dictionary and finding each again.
void DictionaryAddAndFind(benchmark::State& state, bool colliding)
{
	const std::vector<std::string> ids = MakeIds(colliding);
	Pellix::Runtime::CDynamicObject object;
	for (auto _ : state)
	{
		Pellix::Runtime::CDynamicObjectsDictionary dictionary;
		for (const std::string& id : ids)
			dictionary.Add(id.c_str(), &object, 0);
		for (const std::string& id : ids)
			benchmark::DoNotOptimize(dictionary.Find(id.c_str()));
	}
	state.SetItemsProcessed(state.iterations() * kModelIds);
}
BENCHMARK_CAPTURE(DictionaryAddAndFind, OrdinaryIds, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DictionaryAddAndFind, CollidingIds, true)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
