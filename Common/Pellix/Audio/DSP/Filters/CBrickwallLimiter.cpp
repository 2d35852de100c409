/*
 * Implements the limiter's parameter handling and block loop. Decay time and knee width arrive as
 * a time and a dB value and are stored in register 0 as a release length in samples and a linear
 * knee factor. Recompute turns register 0 into the follower's release setting and the knee
 * threshold. During a block, registers 1 and 2 hold per-sample steps, additive for the release and
 * multiplicative for the knee, so register 0 follows a ramp and the curve is recomputed after
 * every sample. The sample loop works on a CStepper copy of the follower state, which is written
 * back at the end of the block.
 */
#include "Pellix/Audio/DSP/Filters/CBrickwallLimiter.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"

#include "Pellix/Audio/DSP/Algorithm/GainTodBTable.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/CoreUtilities/TCollection.h"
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
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::kParamTypeReal;
using Math::FunctionsLibrary::FromdB;

typedef CoreUtilities::TCollection<CParamInfo, IConstParamInfo> TParamInfoCollection;

// The number of values a set must hold to be read; shorter sets are skipped.
const int kValuesCount = 2;

const TParamInfoCollection& GetInputInfos()
{
	static const CParamInfo s_Infos[kValuesCount] = {
	    CParamInfo(kParamTypeReal, "Decay Time", "s", "", nullptr, 0.0f, 5.0f, 0.7f),
	    CParamInfo(kParamTypeReal, "Knee", "dB", "", nullptr, 0.0f, 30.0f, 0.0f)};
	static const TParamInfoCollection s_Collection(kValuesCount, s_Infos);
	return s_Collection;
}

const TParamInfoCollection& GetOutputInfos()
{
	static const CParamInfo s_Infos[1] = {
	    CParamInfo(kParamTypeReal, "Attenuation", "dB", "", nullptr, -60.0f, 0.0f, 0.0f)};
	static const TParamInfoCollection s_Collection(1, s_Infos);
	return s_Collection;
}

} // namespace

// A knee threshold of 1.0 makes the gain curve a hard clip at full scale until parameters arrive:
// 1.0 below an envelope of 1, 1 / envelope above it.
CBrickwallLimiter::CBrickwallLimiter(int)
    : CBaseCoreDSPFilter(), m_KneeThreshold(1.0f), m_Follower(1), m_Gain(1.0f), m_OutputValues(1)
{
	SetInputParamsInfos(GetInputInfos());
	SetOutputParamsInfos(GetOutputInfos());
}

CBrickwallLimiter::CBrickwallLimiter(const CBrickwallLimiter& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_KneeThreshold(other.m_KneeThreshold),
      m_Follower(other.m_Follower), m_Gain(other.m_Gain), m_OutputValues(other.m_OutputValues)
{
	for (int k = 0; k < 3; ++k)
		m_Registers[k] = other.m_Registers[k];
}

CBrickwallLimiter& CBrickwallLimiter::operator=(const CBrickwallLimiter& other)
{
	if (this != &other)
	{
		CBaseCoreDSPFilter::operator=(other);
		for (int k = 0; k < 3; ++k)
			m_Registers[k] = other.m_Registers[k];
		m_KneeThreshold = other.m_KneeThreshold;
		m_Follower = other.m_Follower;
		m_Gain = other.m_Gain;
		m_OutputValues = other.m_OutputValues;
	}
	return *this;
}

CBrickwallLimiter::~CBrickwallLimiter() {}

IFilter* CBrickwallLimiter::Clone() const
{
	return new CBrickwallLimiter(*this);
}

const DataModel::Objects::IConstProductInfo& CBrickwallLimiter::GetInfo() const
{
	static const DataModel::Objects::CProductInfo s_Info("Brickwall Limiter", "1", GetProductCopyright(),
	                                                     "");
	return s_Info;
}

// Hold 0 and attack coefficient 0 are set again on every recompute, so the attack stays
// instantaneous whatever the follower held before.
void CBrickwallLimiter::Recompute()
{
	float knee = m_Registers[0].knee;
	// Knee widths below 0 dB would put the knee above full scale and let the curve raise levels between
	// 2 - k and 1 up to 1.0; they act as no knee. NaN would switch the limiting off: it clips too.
	if (!(knee <= 1.0f))
		knee = 1.0f;
	// For a 6 dB width the factor is about 0.501: the curve is the identity up to 0.501, a
	// parabola up to 1.499, and 1.0 above that.
	m_KneeThreshold = knee;
	m_Follower.SetHoldLength(0);
	m_Follower.SetReleaseLength(m_Registers[0].release);
	m_Follower.SetAttackCoefficient(0.0f);
}

void CBrickwallLimiter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	// The release length is the decay time times the rate, so nothing can be converted before a
	// rate is known; at 48000 Hz, 0.7 s gives 33600 samples.
	if (m_SampleRate == 0.0)
		return;
	// Value vectors of variations are not range-checked: a short one must not be read past its end.
	if (values.GetCount() < kValuesCount)
		return;
	m_Registers[0].release = static_cast<float>(values.GetValue(0) * m_SampleRate);
	// The width is negated, so a wider knee gives a lower threshold.
	m_Registers[0].knee = FromdB(-values.GetValue(1));
	Recompute();
}

const IProcessInfo& CBrickwallLimiter::GetProcessInfo() const
{
	static const CProcessInfo s_Info(1, 1);
	return s_Info;
}

int CBrickwallLimiter::GetTailLength() const
{
	// Four release lengths; with the default decay at 48000 Hz that is about 4 * 33600 = 134400
	// samples.
	return Algorithm::SampleCountToInt(4.0f * m_Registers[0].release);
}

Containers::IValueVector<float>& CBrickwallLimiter::GetOutputParamsValues()
{
	return m_OutputValues;
}

void CBrickwallLimiter::UpdateOutputParamsValues()
{
	// Reports the gain applied to the last sample processed, converted to dB by table lookup.
	m_OutputValues.SetValue(0, Algorithm::GetGainTodBTable().Lookup(m_Gain));
}

void CBrickwallLimiter::ResetState()
{
	m_Follower.Reset();
	// 1.0 is what ComputeGain gives for a zero envelope with any knee threshold above 0, matching
	// the test in IsAtRest.
	m_Gain = 1.0f;
}

void CBrickwallLimiter::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
                                     Containers::IVector<IAudioStream>& outputs, int frames,
                                     IParamsVariations* variations)
{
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

	// At most three sets are used: the start values and two orders of per-sample steps.
	int sets = variations != nullptr ? variations->GetCount() : 0;
	if (sets > 3)
		sets = 3;
	for (int k = 1; k < sets; ++k)
	{
		const Containers::IConstValueVector<float>& values = variations->GetVariation(k);
		if (values.GetCount() < kValuesCount)
		{
			m_Registers[k] = CRegisters{0.0f, 1.0f}; // no change
			continue;
		}
		m_Registers[k].release = static_cast<float>(values.GetValue(0) * m_SampleRate);
		m_Registers[k].knee = FromdB(-values.GetValue(1));
	}
	if (sets >= 1)
		SetInputParamsValues(variations->GetVariation(0));

	// Follower state and knee live in locals: the output store could alias the members and force a store
	// and reload of the envelope at every sample.
	CStepper stepper = GetStepper();
	// Each sample is written before the registers advance, so sample 0 uses set 0 exactly and
	// sample i + 1 uses register 0 advanced i + 1 times. The inner loop runs from the highest
	// order down, so register 0 adds the already advanced register 1.
	for (int i = 0; i < frames; ++i)
	{
		*target = stepper.Step(*source);
		source += sourceStride;
		target += targetStride;

		if (sets >= 2)
		{
			for (int j = sets - 2; j >= 0; --j)
			{
				m_Registers[j].release += m_Registers[j + 1].release;
				m_Registers[j].knee *= m_Registers[j + 1].knee;
			}
			Recompute();
			// The stepper holds copies, so the new release coefficient and knee must be copied in
			// after every recompute.
			stepper.release = m_Follower.GetReleaseCoefficient();
			stepper.knee = m_KneeThreshold;
		}
	}
	// Unlike EndStepper, this write-back leaves m_SilentSamples alone.
	m_Follower.SetChannelState(0, stepper.state);
	m_Gain = stepper.gain;
}

void CBrickwallLimiter::EndStepper(const CStepper& stepper)
{
	m_Follower.SetChannelState(0, stepper.state);
	m_Gain = stepper.gain;
	m_SilentSamples = 0;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
