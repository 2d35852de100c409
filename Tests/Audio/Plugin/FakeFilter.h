// A filter for the plug-in core's tests: any number of input and output parameters, curves,
// surfaces, strings and audio streams, outputs and dirty flags the test sets by hand, built-in
// presets of any type, an optional output-data sync of its own, and a log of its behavioural calls.
#pragma once

#include "Pellix/Audio/DSP/CLegacyPresets.h"
#include "Pellix/Audio/DSP/COutputDataSync.h"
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
class CEventRecorder;

struct SFakePreset
{
	int type;
	// Null stays null.
	const char* name;
	std::vector<float> values;
};

struct SFakeFilterConfig
{
	int inputParams = 3;
	int outputParams = 2;
	int curves = 2;
	int surfaces = 1;
	int strings = 2;
	int inputStreams = 2;
	int outputStreams = 2;
	bool ownOutputSync = false;
	// Whether Initialize gives the own sync the sample rate, as a real filter does.
	bool syncFollowsInitialize = true;
	// GetLegacyPresets throws std::bad_alloc, as an allocation failing in the middle of a
	// construction would.
	bool presetsThrow = false;
	// Without presets given, one "Flat" of type 0 holding every parameter's default.
	bool defaultPresets = true;
	std::vector<SFakePreset> presets;
};

// Input parameter k ("P<k>") ranges from k to k + 10 with the default k + 1; output parameter j
// ("O<j>") from 0 to 1. Curve i and surface i start as constants of value i, string i as "S<i>".
// The log gets one entry per behavioural call ("Filter.Initialize 44100", "Filter.GetOutputDataSync",
// "Filter.GetLegacyPresets", "Filter.SetInputParamsValues", "~Filter" ...); the descriptive getters
// are not logged.
class CFakeFilter : public virtual Pellix::Audio::DSP::IFilter
{
public:
	explicit CFakeFilter(const SFakeFilterConfig& config = SFakeFilterConfig(),
	                     CEventRecorder* log = nullptr);
	CFakeFilter(const CFakeFilter&) = delete;
	CFakeFilter& operator=(const CFakeFilter&) = delete;
	~CFakeFilter() override;

	IFilter* Clone() const override;
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override { return m_Info; }
	void Initialize(double sampleRate, const bool& resetToDefaults) override;
	void ReleaseBuffers() override;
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
	int GetTailLength() const override { return 0; }
	int GetLatency() const override { return 0; }
	void Process(const Pellix::Audio::DSP::CProcessContext& context) override;
	bool ProcessSilence(const Pellix::Audio::DSP::CProcessContext& context) override;
	Pellix::Audio::DSP::IOutputDataSync* GetOutputDataSync() override;
	void UpdateOutputs() override;
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>&
	GetOutputParams() const override
	{
		return m_OutputInfos;
	}
	Pellix::Containers::IVector<Pellix::DataModel::Objects::IConstParamInfo>& GetOutputParams() override
	{
		return m_OutputInfos;
	}
	Pellix::Containers::IValueVector<float>& GetOutputParamsValues() override { return m_OutputValues; }
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstStringInfo>&
	GetOutputStrings() const override
	{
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
	Pellix::Audio::DSP::ILegacyPresets& GetLegacyPresets() override;

	// Test controls: a new value marks the curve or surface dirty; a string may become null.
	void SetCurve(int index, float value);
	void SetSurface(int index, float value);
	void SetString(int index, const char* text);
	bool IsCurveDirty(int index) const { return m_CurvesDirty[index].IsDirty(); }
	bool IsSurfaceDirty(int index) const { return m_SurfacesDirty[index].IsDirty(); }
	// Null without a sync of its own.
	Pellix::Audio::DSP::COutputDataSync* GetOwnSync() { return m_OwnSync.get(); }
	const SFakeFilterConfig& GetConfig() const { return m_Config; }
	// The values of the last SetInputParamsValues.
	const std::vector<float>& GetLastValues() const { return m_LastValues; }

private:
	// A text vector in which an entry may be null.
	class CStringValues : public virtual Pellix::Containers::IValueVector<const char*>
	{
	public:
		int GetCount() const override { return static_cast<int>(m_Texts.size()); }
		const char* GetValue(int index) const override
		{
			return m_IsNull[index] ? nullptr : m_Texts[index].c_str();
		}
		void SetValue(int index, const char* value) override
		{
			m_IsNull[index] = value == nullptr;
			m_Texts[index] = value != nullptr ? value : "";
		}
		void SetCount(int count)
		{
			m_Texts.assign(count, std::string());
			m_IsNull.assign(count, false);
		}

	private:
		std::vector<std::string> m_Texts;
		std::vector<bool> m_IsNull;
	};

	void Log(const std::string& entry) const;

	SFakeFilterConfig m_Config;
	CEventRecorder* m_Log;
	Pellix::DataModel::Objects::CProductInfo m_Info;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CParamInfo,
	                                          Pellix::DataModel::Objects::IConstParamInfo>
	    m_InputInfos;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CParamInfo,
	                                          Pellix::DataModel::Objects::IConstParamInfo>
	    m_OutputInfos;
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
	CStringValues m_StringValues;
	std::unique_ptr<Pellix::Audio::DSP::COutputDataSync> m_OwnSync;
	std::unique_ptr<Pellix::Audio::DSP::CLegacyPresets> m_Presets;
	std::vector<float> m_LastValues;
};
} // namespace PellixTest
