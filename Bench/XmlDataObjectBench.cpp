// Save and load of a plug-in state through the XML store, beside the floor: TinyXML alone parsing
// and printing the same text. Saving to a file (temporary file, sync, rename) beside TinyXML writing
// the same document over the file in place.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/TVectorSerializer.h"

using namespace Pellix::Serialization;

namespace
{
typedef Pellix::Core::TDynamicVector<float, Pellix::Core::CStepGrowthStrategy,
                                     Pellix::Core::TEqualOperatorCopier<float>>
    TFloats;

// Length of the parameter vector; XmlStoreLoad reads its last element so the load cannot be
// optimized away.
const int kParameterCount = 66;

// A stand-in for a skin model's state: a few values of several kinds.
struct CBenchModel : public virtual ISerializable
{
	// Fixed values that Serialize writes and DeSerialize overwrites.
	int version = 2;
	float zoom = 1.25f;
	double position = 0.333333333333;
	bool docked = true;

	bool Serialize(IWriteDataStream& stream) const override
	{
		// Each write comes before && ok, so every key is written even after a failure, and the
		// result is false if any write failed.
		bool ok = stream.WriteInt("version", version);
		ok = stream.WriteFloat("zoom", zoom) && ok;
		ok = stream.WriteDouble("position", position) && ok;
		ok = stream.WriteBool("docked", docked) && ok;
		ok = stream.WriteString("skin", "default.xml") && ok;
		return ok;
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		bool ok = stream.ReadInt("version", version);
		ok = stream.ReadFloat("zoom", zoom) && ok;
		ok = stream.ReadDouble("position", position) && ok;
		ok = stream.ReadBool("docked", docked) && ok;
		// The skin string arrives in a buffer this code frees with delete[]; only the read's
		// success is used.
		char* skin = nullptr;
		ok = stream.ReadString("skin", skin) && ok;
		delete[] skin;
		return ok;
	}
};

// The plug-in state record: version, name, bypass, the 66 input parameters and a nested model.
struct CBenchPreset : public virtual ISerializable
{
	TFloats parameters;
	CBenchModel model;

	CBenchPreset()
	{
		// Element i is 0.013 i - 0.4: -0.4 at i = 0 and 0.445 at i = 65.
		parameters.SetSize(kParameterCount);
		for (int i = 0; i < kParameterCount; ++i)
			parameters[i] = 0.013f * static_cast<float>(i) - 0.4f;
	}

	bool Serialize(IWriteDataStream& stream) const override
	{
		// Version, name and bypass are constants; only the parameters and the nested model come
		// from the object.
		bool ok = stream.WriteInt("version", 2);
		ok = stream.WriteString("progName", "Default") && ok;
		ok = stream.WriteBool("bypass", false) && ok;
		ok = stream.WriteObject("inputParams", TVectorSerializer<TFloats>(parameters, "param")) && ok;
		ok = stream.WriteObject("model", model) && ok;
		return ok;
	}
	bool DeSerialize(const IReadDataStream& stream) override
	{
		// The constant fields are read into locals and dropped, while parameters and model are
		// read in place, so the load loop can reuse one preset.
		int version = 0;
		bool bypass = false;
		char* name = nullptr;
		bool ok = stream.ReadInt("version", version);
		ok = stream.ReadString("progName", name) && ok;
		delete[] name;
		ok = stream.ReadBool("bypass", bypass) && ok;
		TDynamicVectorDeSerializer<TFloats> reader(parameters, "param");
		ok = stream.ReadObject("inputParams", reader) && ok;
		ok = stream.ReadObject("model", model) && ok;
		return ok;
	}
};

// One serialized preset as text, the input of the load and TinyXML benchmarks. The returned string
// is built from text before owned frees the buffer.
std::string SavePreset()
{
	CXmlDataObject document("Preset", 0);
	CBenchPreset().Serialize(document);
	char* text = nullptr;
	document.SaveToText(text);
	const std::unique_ptr<char[]> owned(text);
	return text;
}

void XmlStoreSave(benchmark::State& state)
{
	const CBenchPreset preset;
	for (auto _ : state)
	{
		// A fresh document each time, so the timing covers building the tree, serializing into it
		// and printing it as text.
		CXmlDataObject document("Preset", 0);
		preset.Serialize(document);
		char* text = nullptr;
		document.SaveToText(text);
		benchmark::DoNotOptimize(text);
		delete[] text;
	}
}

void XmlStoreLoad(benchmark::State& state)
{
	// Made once outside the loop; each iteration parses it into a new document and deserializes
	// into the same preset.
	const std::string text = SavePreset();
	CBenchPreset preset;
	for (auto _ : state)
	{
		CXmlDataObject document("Preset", 0);
		const bool ok = document.LoadFromText(text.c_str(), text.size()) && preset.DeSerialize(document);
		if (!ok)
			state.SkipWithError("the preset did not load");
		benchmark::DoNotOptimize(preset.parameters[kParameterCount - 1]);
	}
}

// Floor: TinyXML parsing the same text into a document and printing it back, nothing else.
void TinyXmlParseAndPrint(benchmark::State& state)
{
	// The same text the store loads, so this pair differs only in the store's own work.
	const std::string text = SavePreset();
	for (auto _ : state)
	{
		TiXmlDocument document;
		document.Parse(text.c_str());
		std::ostringstream printed;
		printed << document;
		benchmark::DoNotOptimize(printed.str());
	}
}

void XmlStoreSaveAndLoad(benchmark::State& state)
{
	const CBenchPreset written;
	CBenchPreset read;
	for (auto _ : state)
	{
		// A full round trip per iteration: save to text, parse it into a second document,
		// deserialize into read.
		CXmlDataObject document("Preset", 0);
		written.Serialize(document);
		char* text = nullptr;
		document.SaveToText(text);
		const std::unique_ptr<char[]> owned(text);
		CXmlDataObject loaded("Preset", 0);
		if (!loaded.LoadFromText(text, 0) || !read.DeSerialize(loaded))
			state.SkipWithError("the preset did not load");
		benchmark::DoNotOptimize(read.parameters[0]);
	}
}

// One preset file in a folder of its own, removed at exit.
const std::string& PresetPath()
{
	// Static so the captureless exit lambda can reach it; it is set inside s_Path's initializer.
	static std::string s_Folder;
	static const std::string s_Path = []
	{
		const char* base = std::getenv("TMPDIR");
		std::string folder = std::string(base && *base ? base : "/tmp") + "/pellix-bench-XXXXXX";
		if (mkdtemp(&folder[0]) == nullptr)
			std::abort();
		s_Folder = folder;
		return folder + "/bench.preset";
	}();
	// Registered once, as a function-local static; at exit the file goes first, because rmdir
	// removes only an empty folder.
	static const bool s_RemovedAtExit = std::atexit(
	                                        []
	                                        {
		                                        std::remove(PresetPath().c_str());
		                                        rmdir(s_Folder.c_str());
	                                        }) == 0;
	(void)s_RemovedAtExit;
	return s_Path;
}

void XmlStoreSaveToFile(benchmark::State& state)
{
	// Built once; the loop times only writing the same tree to the one path.
	CXmlDataObject document("Preset", 0);
	CBenchPreset().Serialize(document);
	for (auto _ : state)
	{
		if (!document.SaveToFile(PresetPath().c_str()))
			state.SkipWithError("the preset was not saved");
	}
}

// Floor: TinyXML writing the same document over the file in place, with no sync.
void TinyXmlSaveFileInPlace(benchmark::State& state)
{
	TiXmlDocument document;
	// Parsed from the same text, so both file benchmarks write the same content to the same path.
	document.Parse(SavePreset().c_str());
	for (auto _ : state)
	{
		if (!document.SaveFile(PresetPath().c_str()))
			state.SkipWithError("the preset was not saved");
	}
}

} // namespace

// Benchmarks run in registration order, so the two file benchmarks come first.
BENCHMARK(TinyXmlSaveFileInPlace);
BENCHMARK(XmlStoreSaveToFile);
BENCHMARK(TinyXmlParseAndPrint);
BENCHMARK(XmlStoreSaveAndLoad);
BENCHMARK(XmlStoreSave);
BENCHMARK(XmlStoreLoad);

BENCHMARK_MAIN();
