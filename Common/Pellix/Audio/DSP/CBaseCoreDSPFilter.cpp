/*
 * Supplies the shared behaviour of the filter base. Initialize sets the rate, runs OnInitialize,
 * optionally applies the parameters' defaults, then clears the silence count, resets state and
 * refreshes outputs. Process and ProcessSilence both hand the work to ProcessBlock followed by
 * PostProcess. The silent path feeds silent streams while the silence count is below the tail
 * length; past the tail it only applies the first variation, calls OnSilence and clears the
 * outputs. The output accessors return shared empty statics, and the remaining hooks do nothing
 * until derived filters override them.
 */
#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"

#include "Pellix/Audio/DSP/AudioStreamsFunctions.h"
#include "Pellix/Audio/DSP/CEmptyStream.h"
#include "Pellix/Audio/DSP/CLegacyPresets.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Containers/TPointersValueVector.h"
#include "Pellix/Containers/TValueVector.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CDirty.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

#include <cstdint>

namespace Pellix
{
namespace Audio
{
namespace DSP
{

namespace
{

// Replaces the target's contents with the source's entries, resizing first so every index written
// exists.
template <class Collection, class Source> void CopyInfos(Collection& target, const Source& source)
{
	const int count = source.GetCount();
	target.SetSize(count, true);
	for (int i = 0; i < count; ++i)
		target[i] = source.GetAt(i);
}

typedef CoreUtilities::TCollection<Core::CDirty, Core::IDirty> TDirtyFlags;

} // namespace

// The sample rate stays 0 until Initialize sets it.
CBaseCoreDSPFilter::CBaseCoreDSPFilter() : m_SampleRate(0.0), m_TailLength(0), m_Latency(0), m_SilentSamples(0) {}

// m_DefaultValues is left out: Initialize refills it before each use.
CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other)
    : IFilter(), m_SampleRate(other.m_SampleRate), m_TailLength(other.m_TailLength), m_Latency(other.m_Latency),
      m_InputParams(other.m_InputParams), m_OutputParams(other.m_OutputParams),
      m_OutputStrings(other.m_OutputStrings), m_OutputCurves(other.m_OutputCurves),
      m_OutputSurfaces(other.m_OutputSurfaces), m_SilentSamples(other.m_SilentSamples)
{
}

CBaseCoreDSPFilter& CBaseCoreDSPFilter::operator=(const CBaseCoreDSPFilter& other)
{
	if (this != &other)
	{
		m_SampleRate = other.m_SampleRate;
		m_TailLength = other.m_TailLength;
		m_Latency = other.m_Latency;
		m_SilentSamples = other.m_SilentSamples;
		m_InputParams = other.m_InputParams;
		m_OutputParams = other.m_OutputParams;
		m_OutputStrings = other.m_OutputStrings;
		m_OutputCurves = other.m_OutputCurves;
		m_OutputSurfaces = other.m_OutputSurfaces;
	}
	return *this;
}

CBaseCoreDSPFilter::~CBaseCoreDSPFilter() {}

void CBaseCoreDSPFilter::Initialize(double sampleRate, const bool& resetToDefaults)
{
	m_SampleRate = sampleRate;
	OnInitialize(resetToDefaults);
	// Defaults are read after OnInitialize and applied through SetInputParamsValues, which the
	// base leaves empty for derived filters to override.
	if (resetToDefaults)
	{
		const int count = m_InputParams.GetCount();
		m_DefaultValues.SetSize(count, false);
		for (int i = 0; i < count; ++i)
			m_DefaultValues.SetValue(i, m_InputParams[i].GetDefault());
		SetInputParamsValues(m_DefaultValues);
	}
	// The tail count restarts at zero, so after initialisation the next silent block runs through
	// ProcessBlock whenever the tail length is positive.
	m_SilentSamples = 0;
	ResetState();
	UpdateOutputs();
}

void CBaseCoreDSPFilter::Process(const CProcessContext& context)
{
	// Any non-silent block restarts the tail count, so the next silent input gets the whole tail
	// again.
	m_SilentSamples = 0;
	// Without inputs or outputs only PostProcess runs.
	if (context.inputs != nullptr && context.outputs != nullptr)
		ProcessBlock(*context.inputs, *context.outputs, context.frames, context.variations);
	PostProcess(context);
}

bool CBaseCoreDSPFilter::ProcessSilence(const CProcessContext& context)
{
	if (context.outputs == nullptr)
		return false;
	// Example: tail 1000 and blocks of 256: silent blocks starting at counts 0, 256, 512 and 768
	// run through ProcessBlock; the next starts at 1024 and takes the past-tail path.
	if (m_SilentSamples < GetTailLength())
	{
		// Counted before the work; a negative frame count adds nothing. No overflow guard is
		// needed here because the count is still below the int tail length.
		m_SilentSamples += context.frames > 0 ? context.frames : 0;
		// One silent stream per declared input stands in for the real input, and PostProcess also
		// sees these silent streams as the context's inputs.
		CEmptyStreams silence(GetProcessInfo().GetInputs().GetCount(), context.frames);
		ProcessBlock(silence, *context.outputs, context.frames, context.variations);
		CProcessContext silentContext = context;
		silentContext.inputs = &silence;
		PostProcess(silentContext);
		return true;
	}
	// Past the tail no block is processed, so only the first variation's values are applied,
	// keeping the parameters current.
	if (context.variations != nullptr && context.variations->GetCount() > 0)
		SetInputParamsValues(context.variations->GetVariation(0));
	OnSilence(context.frames);
	// Clears every output stream over its whole length, not only the block's frames.
	ClearStreams(*context.outputs);
	// The guarded addition stops growing before int64_t would overflow, leaving the count past any
	// tail.
	if (context.frames > 0 && m_SilentSamples <= INT64_MAX - context.frames)
		m_SilentSamples += context.frames;
	// False tells the caller that nothing was processed and the outputs hold silence.
	return false;
}

bool CBaseCoreDSPFilter::ProcessSilencePastTail(int frames, IParamsVariations* variations)
{
	// Unlike ProcessSilence, the count is not advanced while the tail lasts.
	if (m_SilentSamples < GetTailLength())
		return false;
	if (variations != nullptr && variations->GetCount() > 0)
		SetInputParamsValues(variations->GetVariation(0));
	OnSilence(frames);
	if (frames > 0 && m_SilentSamples <= INT64_MAX - frames)
		m_SilentSamples += frames;
	return true;
}

void CBaseCoreDSPFilter::UpdateOutputs()
{
	UpdateOutputParamsValues();
	UpdateOutputCurves();
}

// Function-local statics are built on first call, so filters that override these accessors never
// construct them.
Containers::IValueVector<float>& CBaseCoreDSPFilter::GetOutputParamsValues()
{
	static CParamsValues empty;
	return empty;
}

Containers::IValueVector<const char*>& CBaseCoreDSPFilter::GetOutputStringsValues()
{
	static Containers::TValueVector<const char*, Core::CCharString> empty;
	return empty;
}

Containers::IValueVector<const Math::IFunction&>& CBaseCoreDSPFilter::GetOutputCurvesValues()
{
	static Containers::TPointersValueVector<Math::IFunction> empty;
	return empty;
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputCurvesDirty()
{
	static TDirtyFlags empty;
	return empty;
}

Containers::IValueVector<const Math::IBinaryFunction&>& CBaseCoreDSPFilter::GetOutputSurfacesValues()
{
	static Containers::TPointersValueVector<Math::IBinaryFunction> empty;
	return empty;
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputSurfacesDirty()
{
	static TDirtyFlags empty;
	return empty;
}

ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets()
{
	static CLegacyPresets empty;
	return empty;
}

void CBaseCoreDSPFilter::OnSilence(int) {}

void CBaseCoreDSPFilter::UpdateOutputParamsValues() {}

void CBaseCoreDSPFilter::UpdateOutputCurves() {}

void CBaseCoreDSPFilter::OnInitialize(const bool&) {}

void CBaseCoreDSPFilter::ResetState() {}

void CBaseCoreDSPFilter::PostProcess(const CProcessContext&) {}

void CBaseCoreDSPFilter::ProcessBlock(const Containers::IConstVector<IAudioStream>&, Containers::IVector<IAudioStream>&,
                                      int, IParamsVariations*)
{
}

// Each call replaces the whole previous list of descriptions.
void CBaseCoreDSPFilter::SetInputParamsInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
{
	CopyInfos(m_InputParams, infos);
}

void CBaseCoreDSPFilter::SetOutputParamsInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
{
	CopyInfos(m_OutputParams, infos);
}

void CBaseCoreDSPFilter::SetOutputCurvesInfos(const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& infos)
{
	CopyInfos(m_OutputCurves, infos);
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
