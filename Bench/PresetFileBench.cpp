// Preset files of the product opened through its component entry, each measure beside its floor:
//   - a preset loaded as the editor loads it after its dialog: the file checked, read and parsed, a
//     copy of the state kept, the preset applied and the undo point taken; floor: the host restoring
//     the same record from its saved state (checked, parsed, applied, undo point);
//   - a preset saved: the state written, the file made beside the target, synced and renamed onto it;
//     floor: the same text written over the file in place, without sync.
// Ratio to hold: the load at most 2 × its floor. The save is reported beside its floor: the sync is
// the price of never leaving a cut preset, and depends on the disk. On a busy machine read them from
// interleaved repetitions:
//     PresetFileBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "PellixExt/AUPlugin/CAUPlug.h"
#include "PellixExt/AUPlugin/CAUPlugEntry.h"
#include "StandIn/AudioUnit/AUHostCalls.h"

#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

using namespace Pellix;

// One instance for the whole run, with the product's whole state (every parameter, the MIDI and
// automation settings, the editor's record): the size of a factory preset.
struct SInstance
{
	SInstance()
	{
		// The instance's global settings go to a folder of the run's own, not the user's.
		const std::string home = PellixBench::WriteBenchFile("home", "");
		setenv("HOME", home.substr(0, home.rfind('/')).c_str(), 1);
		setenv("XDG_CONFIG_HOME", (home.substr(0, home.rfind('/')) + "/config").c_str(), 1);
		if (AudioUnitOpen(&CAUPlugEntry, &m_Unit) != kStatusNoError || m_Unit == nullptr)
			return;
		m_Plug = static_cast<PellixExt::AUPlugin::CAUPlug*>(GetComponentInstanceStorage(m_Unit));
		uint32_t size = sizeof m_Saved;
		if (AudioUnitGetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &m_Saved, &size) !=
		    kStatusNoError)
			m_Saved = nullptr;
		Serialization::CXmlDataObject document("Preset", 0);
		m_Plug->GetInternals().Serialize(document);
		char* text = nullptr;
		if (!document.SaveToText(text))
			std::abort();
		const std::unique_ptr<char[]> owner(text);
		m_Text = text;
		m_PresetPath = PellixBench::WriteBenchFile("factory.preset", m_Text);
	}

	~SInstance()
	{
		if (m_Saved != nullptr)
			CFRelease(m_Saved);
		if (m_Unit != nullptr)
			AudioUnitClose(m_Unit);
	}

	AUComponentInstance* m_Unit = nullptr;
	PellixExt::AUPlugin::CAUPlug* m_Plug = nullptr;
	CFDictionaryHandle m_Saved = nullptr;
	std::string m_Text;
	std::string m_PresetPath;
};

SInstance& Instance()
{
	static SInstance instance;
	return instance;
}

void ReportAllocations(benchmark::State& state, long long before)
{
	state.counters["allocs"] = static_cast<double>(PellixBench::GetAllocationCount() - before) /
	                           static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
	state.counters["bytes"] = static_cast<double>(Instance().m_Text.size());
}

void PresetLoad(benchmark::State& state)
{
	SInstance& instance = Instance();
	if (instance.m_Plug == nullptr)
	{
		state.SkipWithError("the plug-in does not open");
		return;
	}
	Audio::Plugin::CAudioPluginInternals& internals = instance.m_Plug->GetInternals();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		if (!Audio::Plugin::CAudioPluginSkinGUI::LoadPresetFromFile(internals, &internals.GetHistoryManager(),
		                                                            instance.m_PresetPath.c_str()))
		{
			state.SkipWithError("the preset was refused");
			break;
		}
	}
	ReportAllocations(state, before);
}

void HostRestoreFloor(benchmark::State& state)
{
	SInstance& instance = Instance();
	if (instance.m_Plug == nullptr || instance.m_Saved == nullptr)
	{
		state.SkipWithError("the plug-in does not open or save");
		return;
	}
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		if (AudioUnitSetProperty(instance.m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &instance.m_Saved,
		                         sizeof instance.m_Saved) != kStatusNoError)
		{
			state.SkipWithError("the state was refused");
			break;
		}
	}
	ReportAllocations(state, before);
}

void PresetSave(benchmark::State& state)
{
	SInstance& instance = Instance();
	if (instance.m_Plug == nullptr)
	{
		state.SkipWithError("the plug-in does not open");
		return;
	}
	const std::string path = instance.m_PresetPath + ".saved";
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		Serialization::CXmlDataObject document("Preset", 0);
		if (!instance.m_Plug->GetInternals().Serialize(document) || !document.SaveToFile(path.c_str()))
		{
			state.SkipWithError("the save failed");
			break;
		}
	}
	ReportAllocations(state, before);
}

// The same text as SaveToFile writes, written over the file in place.
void PlainSaveFloor(benchmark::State& state)
{
	SInstance& instance = Instance();
	if (instance.m_Plug == nullptr)
	{
		state.SkipWithError("the plug-in does not open");
		return;
	}
	const std::string path = instance.m_PresetPath + ".plain";
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		Serialization::CXmlDataObject document("Preset", 0);
		instance.m_Plug->GetInternals().Serialize(document);
		char* text = nullptr;
		if (!document.SaveToText(text))
		{
			state.SkipWithError("the text was not made");
			break;
		}
		const std::unique_ptr<char[]> owner(text);
		FILE* file = std::fopen(path.c_str(), "wb");
		const size_t length = std::strlen(text);
		bool ok = file != nullptr && std::fwrite(text, 1, length, file) == length;
		ok = (file == nullptr || std::fclose(file) == 0) && ok;
		if (!ok)
		{
			state.SkipWithError("the plain write failed");
			break;
		}
	}
	ReportAllocations(state, before);
}

BENCHMARK(PresetLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(HostRestoreFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(PresetSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainSaveFloor)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
