// The base of every concrete filter: holds the descriptions and the common state, turns silent
// input into a bounded tail of processing, and leaves the work to protected hooks (above all
// ProcessBlock).
#pragma once

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"

#include <cstdint>

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CBaseCoreDSPFilter : public virtual IFilter
{
public:
	typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
	    TParamInfos;
	typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>
	    TStringInfos;
	typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
	    TCurveInfos;
	typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo,
	                                          DataModel::Objects::IConstSurfaceInfo>
	    TSurfaceInfos;

	CBaseCoreDSPFilter();
	CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other);
	CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter& other);
	~CBaseCoreDSPFilter() override;

	void Initialize(double sampleRate, const bool& resetToDefaults) override;
	void ReleaseBuffers() override {}
	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParams() const override
	{
		return m_InputParams;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParams() override { return m_InputParams; }
	void SetInputParamsValues(const Containers::IConstValueVector<float>&) override {}
	int GetTailLength() const override { return m_TailLength; }
	int GetLatency() const override { return m_Latency; }
	void Process(const CProcessContext& context) override;
	bool ProcessSilence(const CProcessContext& context) override;
	// A silent block whose outputs nobody reads, once the tail has passed: what ProcessSilence does then,
	// except clearing the outputs. False, with nothing done, while the tail lasts; the caller then needs
	// ProcessSilence with real output streams.
	bool ProcessSilencePastTail(int frames, IParamsVariations* variations);
	// Counts a silent block without running it, for owners that know the block would change nothing
	// (a filter past its tail, or one at rest): what ProcessSilencePastTail counts, without its work.
	void CountSilentBlock(int frames)
	{
		if (frames > 0 && m_SilentSamples <= INT64_MAX - frames)
			m_SilentSamples += frames;
	}
	IOutputDataSync* GetOutputDataSync() override { return nullptr; }
	void UpdateOutputs() override;
	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() const override
	{
		return m_OutputParams;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() override { return m_OutputParams; }
	// The defaults below are empty and shared by every filter without such outputs.
	Containers::IValueVector<float>& GetOutputParamsValues() override;
	const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() const override
	{
		return m_OutputStrings;
	}
	Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() override
	{
		return m_OutputStrings;
	}
	Containers::IValueVector<const char*>& GetOutputStringsValues() override;
	const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurves() const override
	{
		return m_OutputCurves;
	}
	Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurves() override { return m_OutputCurves; }
	Containers::IValueVector<const Math::IFunction&>& GetOutputCurvesValues() override;
	Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() override;
	const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() const override
	{
		return m_OutputSurfaces;
	}
	Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() override
	{
		return m_OutputSurfaces;
	}
	Containers::IValueVector<const Math::IBinaryFunction&>& GetOutputSurfacesValues() override;
	Containers::IVector<Core::IDirty>& GetOutputSurfacesDirty() override;
	ILegacyPresets& GetLegacyPresets() override;

protected:
	// Called on every silent block past the tail, after the outputs are known to be silent.
	virtual void OnSilence(int frames);
	virtual void UpdateOutputParamsValues();
	virtual void UpdateOutputCurves();
	// m_SampleRate is already set; parameter values are applied only after this returns.
	virtual void OnInitialize(const bool& resetToDefaults);
	virtual void ResetState();
	virtual void PostProcess(const CProcessContext& context);
	// The block's work; variations may be null. Inputs of a silent block are silent streams.
	virtual void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                          Containers::IVector<IAudioStream>& outputs, int frames,
	                          IParamsVariations* variations);

	// Constructors of derived filters install their descriptions with these (copies are made).
	void SetInputParamsInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos);
	void SetOutputParamsInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos);
	void SetOutputCurvesInfos(const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& infos);

	double m_SampleRate;
	int m_TailLength;
	int m_Latency;
	TParamInfos m_InputParams;
	TParamInfos m_OutputParams;
	TStringInfos m_OutputStrings;
	TCurveInfos m_OutputCurves;
	TSurfaceInfos m_OutputSurfaces;
	// Samples of silent input processed since the last non-silent block.
	int64_t m_SilentSamples;

private:
	// The defaults handed over by Initialize, kept between calls: a filter re-initialised while the
	// host renders (a change of its processing rate) must not allocate.
	CDynamicParamsValues m_DefaultValues;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
