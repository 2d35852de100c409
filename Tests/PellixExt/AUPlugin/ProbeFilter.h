// A filter for the host adapter's tests that records what each block hands it (parameter value sets,
// stream records, silence, MIDI events) and doubles its input, with output values set by the test.
#pragma once

#include "Pellix/Audio/DSP/CLegacyPresets.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Containers/TPointersValueVector.h"
#include "Pellix/Core/CDirty.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{
// The settings a test picks for a probe. The filter keeps a copy, and Clone builds its new probe
// from that copy.
struct SProbeConfig
{
	// The default of 3 gives P0, P1 and P2.
	int inputParams = 3;
	// Also sets how many values m_OutputValues holds.
	int outputParams = 2;
	// Passed to CProcessInfo together with outputStreams.
	int inputStreams = 2;
	int outputStreams = 2;
	// GetTailLength and GetLatency return tail and latency unchanged.
	int tail = 0;
	int latency = 0;
	// Appended to the name of input parameter 0 ("P0").
	std::string longNameSuffix;
	// The input parameter that is a trigger (0 to 1, default 0); none when negative.
	int triggerParam = -1;
	// The legacy presets: "Flat" holds the defaults, each further "Preset <n>" sets every input to n.
	int presets = 1;
};

// What one block handed to the filter.
struct SProbeBlock
{
	// Record sets this to true for ProcessSilence blocks and false for Process blocks.
	bool silent = false;
	// Copied from the context's frames.
	int frames = 0;
	// One entry per value set: the values of the set.
	std::vector<std::vector<float>> sets;
	// One entry per input stream, in stream order, parallel to inputData.
	std::vector<int> inputStrides;
	// These are the addresses handed in, not copies of the samples.
	std::vector<const float*> inputData;
	// One entry per output stream, in stream order, parallel to outputData.
	std::vector<int> outputStrides;
	std::vector<const float*> outputData;
	// The raw bytes of each MIDI event, in the order the iterator yields them.
	std::vector<std::vector<unsigned char>> events;
};

// Input parameter k ("P<k>") ranges from 0 to 10 with the default 2k; output parameter j ("O<j>")
// from 0 to 1 with the default 0. Output stream i receives input stream i doubled.
class CProbeFilter : public virtual Pellix::Audio::DSP::IFilter
{
public:
	// The default config gives three inputs, two outputs, two streams each and one "Flat" preset.
	explicit CProbeFilter(const SProbeConfig& config = SProbeConfig());
	CProbeFilter(const CProbeFilter&) = delete;
	CProbeFilter& operator=(const CProbeFilter&) = delete;
	~CProbeFilter() override = default;

	// The clone is a fresh probe from the same config. Logs, sample rates, the update count and
	// values written by SetOutput are not carried over.
	IFilter* Clone() const override { return new CProbeFilter(m_Config); }
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override { return m_Info; }
	// Each Initialize call appends its rate. The flag argument is ignored.
	void Initialize(double sampleRate, const bool&) override { m_SampleRates.push_back(sampleRate); }
	void ReleaseBuffers() override {}
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>&
	GetInputParams() const override
	{
		return m_InputInfos;
	}
	Pellix::Containers::IVector<Pellix::DataModel::Objects::IConstParamInfo>& GetInputParams() override
	{
		return m_InputInfos;
	}
	void SetInputParamsValues(const Pellix::Containers::IConstValueVector<float>& values) override;
	const Pellix::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
	int GetTailLength() const override { return m_Config.tail; }
	int GetLatency() const override { return m_Config.latency; }
	void Process(const Pellix::Audio::DSP::CProcessContext& context) override;
	bool ProcessSilence(const Pellix::Audio::DSP::CProcessContext& context) override;
	Pellix::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return nullptr; }
	// Only counts the calls, which GetUpdateCount reports.
	void UpdateOutputs() override { ++m_UpdateCount; }
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>&
	GetOutputParams() const override
	{
		return m_OutputInfos;
	}
	Pellix::Containers::IVector<Pellix::DataModel::Objects::IConstParamInfo>& GetOutputParams() override
	{
		return m_OutputInfos;
	}
	// These are the values SetOutput writes, so the adapter reads what the test has set.
	Pellix::Containers::IValueVector<float>& GetOutputParamsValues() override { return m_OutputValues; }
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstStringInfo>&
	GetOutputStrings() const override
	{
		// This class never sizes the string, curve or surface collections.
		return m_StringInfos;
	}
	Pellix::Containers::IVector<Pellix::DataModel::Objects::IConstStringInfo>& GetOutputStrings() override
	{
		return m_StringInfos;
	}
	Pellix::Containers::IValueVector<const char*>& GetOutputStringsValues() override
	{
		return m_StringValues;
	}
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstCurveInfo>&
	GetOutputCurves() const override
	{
		return m_CurveInfos;
	}
	Pellix::Containers::IVector<Pellix::DataModel::Objects::IConstCurveInfo>& GetOutputCurves() override
	{
		return m_CurveInfos;
	}
	Pellix::Containers::IValueVector<const Pellix::Math::IFunction&>& GetOutputCurvesValues() override
	{
		return m_CurveValues;
	}
	Pellix::Containers::IVector<Pellix::Core::IDirty>& GetOutputCurvesDirty() override
	{
		return m_CurvesDirty;
	}
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstSurfaceInfo>&
	GetOutputSurfaces() const override
	{
		return m_SurfaceInfos;
	}
	Pellix::Containers::IVector<Pellix::DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() override
	{
		return m_SurfaceInfos;
	}
	Pellix::Containers::IValueVector<const Pellix::Math::IBinaryFunction&>& GetOutputSurfacesValues() override
	{
		return m_SurfaceValues;
	}
	Pellix::Containers::IVector<Pellix::Core::IDirty>& GetOutputSurfacesDirty() override
	{
		return m_SurfacesDirty;
	}
	// Dereferencing is valid because the constructor always sets m_Presets.
	Pellix::Audio::DSP::ILegacyPresets& GetLegacyPresets() override { return *m_Presets; }

	// The value is stored in m_OutputValues, where the adapter reads it through
	// GetOutputParamsValues.
	void SetOutput(int index, float value) { m_OutputValues.SetValue(index, value); }

	// Every block since the last TakeBlocks; every value vector handed over by SetInputParamsValues.
	std::vector<SProbeBlock> TakeBlocks();
	// Returns the values and clears them, like TakeBlocks.
	std::vector<std::vector<float>> TakePushedValues();
	// One entry per Initialize call, in call order.
	const std::vector<double>& GetSampleRates() const { return m_SampleRates; }
	int GetUpdateCount() const { return m_UpdateCount; }

private:
	// A string value vector with a count of 0: GetValue gives null for any index and SetValue
	// discards its value.
	class CNoStrings : public virtual Pellix::Containers::IValueVector<const char*>
	{
	public:
		int GetCount() const override { return 0; }
		const char* GetValue(int) const override { return nullptr; }
		void SetValue(int, const char*) override {}
	};

	// Const: it only builds a snapshot of the context, and Process and ProcessSilence do the
	// appending.
	SProbeBlock Record(const Pellix::Audio::DSP::CProcessContext& context, bool silent) const;

	// Kept for Clone and for the truncation in Record.
	SProbeConfig m_Config;
	Pellix::DataModel::Objects::CProductInfo m_Info;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CParamInfo,
	                                          Pellix::DataModel::Objects::IConstParamInfo>
	    m_InputInfos;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CParamInfo,
	                                          Pellix::DataModel::Objects::IConstParamInfo>
	    m_OutputInfos;
	// Sized to outputParams by the constructor.
	Pellix::Audio::DSP::CParamsValues m_OutputValues;
	Pellix::Audio::DSP::CProcessInfo m_ProcessInfo;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CCurveInfo,
	                                          Pellix::DataModel::Objects::IConstCurveInfo>
	    m_CurveInfos;
	Pellix::Containers::TPointersValueVector<Pellix::Math::IFunction> m_CurveValues;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::Core::CDirty, Pellix::Core::IDirty> m_CurvesDirty;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CSurfaceInfo,
	                                          Pellix::DataModel::Objects::IConstSurfaceInfo>
	    m_SurfaceInfos;
	Pellix::Containers::TPointersValueVector<Pellix::Math::IBinaryFunction> m_SurfaceValues;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::Core::CDirty, Pellix::Core::IDirty> m_SurfacesDirty;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CStringInfo,
	                                          Pellix::DataModel::Objects::IConstStringInfo>
	    m_StringInfos;
	CNoStrings m_StringValues;
	// Held by pointer because the presets can only be built at the end of the constructor, from
	// local vectors.
	std::unique_ptr<Pellix::Audio::DSP::CLegacyPresets> m_Presets;
	// Appended by Process and ProcessSilence, and emptied by TakeBlocks.
	std::vector<SProbeBlock> m_Blocks;
	// Appended by SetInputParamsValues, and emptied by TakePushedValues.
	std::vector<std::vector<float>> m_Pushed;
	std::vector<double> m_SampleRates;
	// Incremented by UpdateOutputs.
	int m_UpdateCount = 0;
};
} // namespace PellixTest
