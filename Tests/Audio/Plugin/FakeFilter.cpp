/*
 * A scriptable filter double for the plug-in core's tests: the constructor builds every parameter,
 * curve, surface, string and preset from an SFakeFilterConfig, and the getters hand those members
 * out by reference. Behavioural calls only write entries to the optional event recorder;
 * SetInputParamsValues also keeps the values it gets. SetCurve, SetSurface and SetString are
 * test-side controls that change outputs between the core's reads.
 */
#include "FakeFilter.h"

#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include "Support/EventRecorder.h"

#include <new>

namespace PellixTest
{
using namespace Pellix;
namespace DSP = Pellix::Audio::DSP;
using DataModel::Objects::CParamInfo;

CFakeFilter::CFakeFilter(const SFakeFilterConfig& config, CEventRecorder* log)
    : m_Config(config), m_Log(log), m_Info("Fake Filter", "1.0", "", "A filter of the tests"),
      m_OutputValues(config.outputParams), m_ProcessInfo(config.inputStreams, config.outputStreams)
{
	m_InputInfos.SetSize(config.inputParams);
	for (int k = 0; k < config.inputParams; ++k)
	{
		// Parameter 2, for example, is "P2" with minimum 2, maximum 12 and default 3.
		const std::string name = "P" + std::to_string(k);
		const float min = static_cast<float>(k);
		m_InputInfos[k] = CParamInfo(DataModel::Objects::kParamTypeReal, name.c_str(), "", "", nullptr, min,
		                             min + 10.0f, min + 1.0f);
	}
	m_OutputInfos.SetSize(config.outputParams);
	for (int j = 0; j < config.outputParams; ++j)
	{
		const std::string name = "O" + std::to_string(j);
		m_OutputInfos[j] =
		    CParamInfo(DataModel::Objects::kParamTypeReal, name.c_str(), "", "", nullptr, 0.0f, 1.0f, 0.0f);
	}

	m_CurveInfos.SetSize(config.curves);
	m_CurveValues.SetCount(config.curves);
	m_CurvesDirty.SetSize(config.curves);
	for (int i = 0; i < config.curves; ++i)
	{
		m_CurveInfos[i].SetName(("C" + std::to_string(i)).c_str());
		m_CurveValues.SetValue(i, Math::CConstantFunction(static_cast<float>(i)));
	}
	m_SurfaceInfos.SetSize(config.surfaces);
	m_SurfaceValues.SetCount(config.surfaces);
	m_SurfacesDirty.SetSize(config.surfaces);
	for (int i = 0; i < config.surfaces; ++i)
		m_SurfaceValues.SetValue(i, Math::CConstantBinaryFunction(static_cast<float>(i)));
	m_StringInfos.SetSize(config.strings);
	m_StringValues.SetCount(config.strings);
	for (int i = 0; i < config.strings; ++i)
		m_StringValues.SetValue(i, ("S" + std::to_string(i)).c_str());

	if (config.ownOutputSync)
		m_OwnSync.reset(new DSP::COutputDataSync());

	// A local copy, so that adding the default preset leaves m_Config as given and Clone rebuilds
	// the same way.
	std::vector<SFakePreset> presets = config.presets;
	if (presets.empty() && config.defaultPresets)
	{
		// Built only when no presets are given; it holds each input parameter's default, for
		// example {1, 2, 3} for three parameters.
		SFakePreset flat{0, "Flat", {}};
		for (int k = 0; k < config.inputParams; ++k)
			flat.values.push_back(m_InputInfos[k].GetDefault());
		presets.push_back(flat);
	}
	std::vector<DSP::CLegacyPreset> legacy;
	legacy.reserve(presets.size());
	for (const SFakePreset& preset : presets)
	{
		// An empty value list passes null instead of the data pointer of an empty vector.
		const DSP::CParamsValues values(static_cast<int>(preset.values.size()),
		                                preset.values.empty() ? nullptr : preset.values.data());
		legacy.emplace_back(preset.type, values, preset.name, "");
	}
	m_Presets.reset(
	    new DSP::CLegacyPresets(static_cast<int>(legacy.size()), legacy.empty() ? nullptr : legacy.data()));
}

CFakeFilter::~CFakeFilter()
{
	Log("~Filter");
}

void CFakeFilter::Log(const std::string& entry) const
{
	if (m_Log != nullptr)
		m_Log->Record(entry);
}

DSP::IFilter* CFakeFilter::Clone() const
{
	Log("Filter.Clone");
	// The clone is built from the config alone: curve, surface and string values, dirty flags and
	// last values start over. It shares the recorder, so its calls land in the same log.
	return new CFakeFilter(m_Config, m_Log);
}

void CFakeFilter::Initialize(double sampleRate, const bool& resetToDefaults)
{
	// The sample rate is appended to the entry, as in "Filter.Initialize 44100".
	if (m_Log != nullptr)
		m_Log->Record(resetToDefaults ? "Filter.Initialize reset " : "Filter.Initialize ", sampleRate);
	if (m_OwnSync && m_Config.syncFollowsInitialize)
		m_OwnSync->SetSampleRate(sampleRate);
}

void CFakeFilter::ReleaseBuffers()
{
	Log("Filter.ReleaseBuffers");
}

void CFakeFilter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	Log("Filter.SetInputParamsValues");
	// Replaced on each call, so GetLastValues holds only the most recent call's values.
	m_LastValues.clear();
	for (int i = 0; i < values.GetCount(); ++i)
		m_LastValues.push_back(values.GetValue(i));
}

void CFakeFilter::Process(const DSP::CProcessContext&)
{
	Log("Filter.Process");
}

bool CFakeFilter::ProcessSilence(const DSP::CProcessContext&)
{
	Log("Filter.ProcessSilence");
	// Always reports that silence was not handled.
	return false;
}

DSP::IOutputDataSync* CFakeFilter::GetOutputDataSync()
{
	Log("Filter.GetOutputDataSync");
	// Null unless the config asked for a sync of its own.
	return m_OwnSync.get();
}

void CFakeFilter::UpdateOutputs()
{
	Log("Filter.UpdateOutputs");
}

DSP::ILegacyPresets& CFakeFilter::GetLegacyPresets()
{
	Log("Filter.GetLegacyPresets");
	// Throws after the log entry, so a test can see that the call was made before it failed.
	if (m_Config.presetsThrow)
		throw std::bad_alloc();
	return *m_Presets;
}

void CFakeFilter::SetCurve(int index, float value)
{
	m_CurveValues.SetValue(index, Math::CConstantFunction(value));
	// Index is not checked; the flag stays set until the reader clears it.
	m_CurvesDirty[index].SetDirty();
}

void CFakeFilter::SetSurface(int index, float value)
{
	m_SurfaceValues.SetValue(index, Math::CConstantBinaryFunction(value));
	m_SurfacesDirty[index].SetDirty();
}

void CFakeFilter::SetString(int index, const char* text)
{
	// Strings have no dirty flag; a null text is kept as null, not as an empty string.
	m_StringValues.SetValue(index, text);
}

} // namespace PellixTest
