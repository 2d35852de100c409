// Reading a 5,000-element skin with the skin parser (handlers registered for every element, a few
// variables substituted) beside its floor: the XML library's own SAX2 reader with an empty handler
// on the same file.

#include "Pellix/CoreUtilities/CMemMessageLog.h"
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

namespace
{
using Pellix::SkinEngine::CSkinParser;

const int kElements = 5000;

// SKIN, then rows of ten knobs: 1 + 454 rows + 4540 knobs, plus VARIABLE elements, 5,000 in all.
const std::string& SkinPath()
{
	static std::string path;
	if (path.empty())
	{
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
		path = PellixBench::WriteBenchFile("skin.xml", text);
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
} // namespace

BENCHMARK_MAIN();
