/*
 * Applies a linear gain, converted from dB, to one mono stream. SetInputParamsValues sets only the
 * gain itself. Up to three value sets per block fill the gain and its per-sample factors of orders
 * 1 and 2, so a ramp advances by multiplication and traces a straight line in dB. The two
 * published curves are members of the filter. m_CurvesValues points at them, so every constructor
 * must call BuildCurves to aim those pointers at its own members. UpdateOutputCurves flags the
 * gain curve dirty only when the gain has changed.
 */
#include "Pellix/Audio/DSP/Filters/CGain.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"

#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

namespace
{
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::kParamTypeReal;
using Math::FunctionsLibrary::FromdB;

const CoreUtilities::TCollection<CParamInfo, IConstParamInfo>& GetInputInfos()
{
	// A single input, the gain in dB, ranging from -60 to +60 with a default of 0.
	static const CParamInfo s_Infos[1] = {CParamInfo(kParamTypeReal, "Gain", "dB", "",
	                                                 new CParamValueToText("%+.1f", false, "{value}"), -60.0f,
	                                                 60.0f, 0.0f, true)};
	static const CoreUtilities::TCollection<CParamInfo, IConstParamInfo> s_Collection(1, s_Infos);
	return s_Collection;
}

const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>& GetCurvesInfos()
{
	static const CParamInfo s_Frequency(kParamTypeReal, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f,
	                                    20.0f);
	// The gain axis is given in linear amplitude, so its limits are converted from dB (-40 to +40,
	// default 0 dB, which is 1).
	static const CParamInfo s_Gain(kParamTypeReal, "Gain", "dB", "", nullptr, FromdB(-40.0f), FromdB(40.0f),
	                               FromdB(0.0f));
	static const CParamInfo s_Phase(kParamTypeReal, "Phase", "", "", nullptr, 0.0f, 1.0f, 0.0f);
	static const CCurveInfo s_Infos[2] = {
	    CCurveInfo("Frequency Response (Gain)", "", s_Frequency, s_Gain, nullptr),
	    CCurveInfo("Frequency Response (Phase)", "", s_Frequency, s_Phase, nullptr)};
	static const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> s_Collection(2, s_Infos);
	return s_Collection;
}
} // namespace

CGain::CGain()
    : CBaseCoreDSPFilter(), m_Gain0(1.0f), m_Gain1(1.0f), m_Gain2(1.0f), m_GainCurve(0.0f),
      m_PhaseCurve(0.0f), m_CurvesValues(2), m_CurvesDirty(2)
{
	// The pointers must be set before the curves are published, so GetOutputCurvesValues never
	// hands out unset entries.
	BuildCurves();
	SetInputParamsInfos(GetInputInfos());
	SetOutputCurvesInfos(GetCurvesInfos());
}

// Curves and flags are not copied: the new object points its values vector at its own members, not
// at the other object's. m_Gain1 and m_Gain2 are copied too, so a copy continues a ramp the same
// way.
CGain::CGain(const CGain& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_Gain0(other.m_Gain0), m_Gain1(other.m_Gain1),
      m_Gain2(other.m_Gain2), m_GainCurve(0.0f), m_PhaseCurve(0.0f), m_CurvesValues(2), m_CurvesDirty(2)
{
	BuildCurves();
}

CGain::~CGain() {}

void CGain::BuildCurves()
{
	m_CurvesValues.SetPointer(0, &m_GainCurve);
	m_CurvesValues.SetPointer(1, &m_PhaseCurve);
	m_CurvesDirty[0].Clear();
	m_CurvesDirty[1].Clear();
}

IFilter* CGain::Clone() const
{
	return new CGain(*this);
}

const DataModel::Objects::IConstProductInfo& CGain::GetInfo() const
{
	static const DataModel::Objects::CProductInfo s_Info("Gain", "1", GetProductCopyright(), "");
	return s_Info;
}

void CGain::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	// Before the sample rate is known the value is dropped, and m_Gain0 keeps its last value (1
	// for a fresh filter).
	if (m_SampleRate == 0.0)
		return;
	if (values.GetCount() != 1)
		return;
	// Only order 0 is written here. The factors m_Gain1 and m_Gain2 change only through value sets
	// in ProcessBlock, and blocks with fewer than two sets ignore them.
	m_Gain0 = FromdB(values.GetValue(0));
}

const IProcessInfo& CGain::GetProcessInfo() const
{
	static const CProcessInfo s_Info(1, 1);
	return s_Info;
}

Containers::IValueVector<const Math::IFunction&>& CGain::GetOutputCurvesValues()
{
	return m_CurvesValues;
}

Containers::IVector<Core::IDirty>& CGain::GetOutputCurvesDirty()
{
	return m_CurvesDirty;
}

void CGain::UpdateOutputCurves()
{
	// Exact comparison: only a real change of the gain marks curve 0 dirty. The phase of a pure
	// gain is always 0, and its flag is never set.
	if (m_GainCurve.GetValue() != m_Gain0)
	{
		m_GainCurve.SetValue(m_Gain0);
		m_CurvesDirty[0].SetDirty();
	}
	m_PhaseCurve.SetValue(0.0f);
}

void CGain::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
                         Containers::IVector<IAudioStream>& outputs, int frames,
                         IParamsVariations* variations)
{
	// Missing streams or null data leave the block unprocessed and the gain state untouched.
	if (inputs.GetCount() < 1 || outputs.GetCount() < 1)
		return;
	const IAudioStream& input = inputs.GetAt(0);
	IAudioStream& output = outputs.GetAt(0);
	const float* source = input.GetData();
	float* target = output.GetData();
	if (source == nullptr || target == nullptr)
		return;
	const int sourceStride = input.GetStride();
	const int targetStride = output.GetStride();

	// Set k goes into register k through FromdB, so a per-sample step in dB becomes a per-sample
	// factor. A set with a count other than 1 leaves its register unchanged. Example: set 0 = 0 dB
	// and set 1 = 0.1 dB give a gain of 1, multiplied by about 1.0116 per sample, reaching 1 dB
	// after 10 samples.
	int sets = variations != nullptr ? variations->GetCount() : 0;
	if (sets > 3)
		sets = 3;
	float* registers[3] = {&m_Gain0, &m_Gain1, &m_Gain2};
	for (int k = 0; k < sets; ++k)
	{
		const Containers::IConstValueVector<float>& values = variations->GetVariation(k);
		if (values.GetCount() == 1)
			*registers[k] = FromdB(values.GetValue(0));
	}

	float gain0 = m_Gain0;
	float gain1 = m_Gain1;
	// The order-2 factor is constant within the block, so it is never written back.
	const float gain2 = m_Gain2;
	if (sets == 3)
	{
		// Each sample is written with the gain in force before the update. The first-order factor
		// is advanced first, so the gain picks up the already updated factor.
		for (int i = 0; i < frames; ++i)
		{
			*target = *source * gain0;
			gain1 *= gain2;
			gain0 *= gain1;
			source += sourceStride;
			target += targetStride;
		}
	}
	else if (sets == 2)
	{
		for (int i = 0; i < frames; ++i)
		{
			*target = *source * gain0;
			gain0 *= gain1;
			source += sourceStride;
			target += targetStride;
		}
	}
	else
	{
		// With zero or one set there is no ramp, and every sample gets the same gain.
		for (int i = 0; i < frames; ++i)
		{
			*target = *source * gain0;
			source += sourceStride;
			target += targetStride;
		}
	}
	// The advanced gain and factor persist, so the next block continues the ramp where this one
	// ended.
	m_Gain0 = gain0;
	m_Gain1 = gain1;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
