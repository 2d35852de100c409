/*
 * Implements the compressor's parameter handling and block loop. The five values of a set become
 * one register set. Attack and decay times are multiplied by the sample rate into lengths in
 * samples, threshold and knee width are converted with FromdB, and the slope is taken as given.
 * Register 0 holds the values in use, while registers 1 and 2 hold per-sample steps: additive for
 * the lengths and slope, multiplicative for threshold and knee. The follower and the curve are
 * refreshed from register 0 only every 2^shift samples, as set by SetUpdateShift. A CStepper copy
 * carries the follower state and curve through the loop and is stored back at the end.
 */
#include "Pellix/Audio/DSP/Filters/CFastCompressor.h"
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

// The number of values a set must hold to be read; shorter sets are rejected by ConvertValues.
const int kValuesCount = 5;

const TParamInfoCollection& GetInputInfos()
{
	static const CParamInfo s_Infos[kValuesCount] = {
	    CParamInfo(kParamTypeReal, "Attack Time", "ms", "", nullptr, 0.0f, 5000.0f, 100.0f),
	    CParamInfo(kParamTypeReal, "Decay Time", "ms", "", nullptr, 0.0f, 5000.0f, 700.0f),
	    CParamInfo(kParamTypeReal, "Threshold", "dB", "", nullptr, -60.0f, 0.0f, 0.0f),
	    // The slope above the knee, a plain factor: its name is what the editors have always shown.
	    CParamInfo(kParamTypeReal, "Knee", "dB", "", nullptr, 0.0f, 30.0f, 0.0f),
	    // The knee width in dB, set by the equalizer channel only.
	    CParamInfo(kParamTypeReal, "", "", "", nullptr, 0.0f, 0.0f, 0.0f)};
	static const TParamInfoCollection s_Collection(kValuesCount, s_Infos);
	return s_Collection;
}

const TParamInfoCollection& GetOutputInfos()
{
	static const CParamInfo s_Infos[1] = {
	    CParamInfo(kParamTypeReal, "Compression", "dB", "", nullptr, -60.0f, 0.0f, 0.0f)};
	static const TParamInfoCollection s_Collection(1, s_Infos);
	return s_Collection;
}

} // namespace

// The defaults give unit slope, no knee, a threshold of 1.0 and a recompute on every sample (shift
// 0) until parameters arrive.
CFastCompressor::CFastCompressor()
    : CBaseCoreDSPFilter(), m_Follower(1), m_Slope(1.0f), m_KneeHalfWidth(0.0f), m_Threshold(1.0f),
      m_Gain(1.0f), m_OutputValues(1), m_UpdateShift(0)
{
	SetInputParamsInfos(GetInputInfos());
	SetOutputParamsInfos(GetOutputInfos());
}

CFastCompressor::CFastCompressor(const CFastCompressor& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_Follower(other.m_Follower), m_Slope(other.m_Slope),
      m_KneeHalfWidth(other.m_KneeHalfWidth), m_Threshold(other.m_Threshold), m_Gain(other.m_Gain),
      m_OutputValues(other.m_OutputValues), m_UpdateShift(other.m_UpdateShift)
{
	for (int k = 0; k < 3; ++k)
		m_Registers[k] = other.m_Registers[k];
}

CFastCompressor& CFastCompressor::operator=(const CFastCompressor& other)
{
	if (this != &other)
	{
		CBaseCoreDSPFilter::operator=(other);
		for (int k = 0; k < 3; ++k)
			m_Registers[k] = other.m_Registers[k];
	}
	return *this;
}

CFastCompressor::~CFastCompressor() {}

IFilter* CFastCompressor::Clone() const
{
	return new CFastCompressor(*this);
}

const DataModel::Objects::IConstProductInfo& CFastCompressor::GetInfo() const
{
	static const DataModel::Objects::CProductInfo s_Info("Fast Compressor", "1", GetProductCopyright(), "");
	return s_Info;
}

// Fills one register set without touching the follower, so it serves both register 0 and the step
// registers. On false the registers are left as they were. For example, a threshold of -12 dB
// becomes FromdB(-12), about 0.251.
bool CFastCompressor::ConvertValues(const Containers::IConstValueVector<float>& values,
                                    CRegisters& registers) const
{
	// Value vectors of variations are not range-checked: a short one must not be read past its end.
	if (values.GetCount() < kValuesCount)
		return false;
	registers.attack = static_cast<float>(values.GetValue(0) * m_SampleRate);
	registers.release = static_cast<float>(values.GetValue(1) * m_SampleRate);
	registers.threshold = FromdB(values.GetValue(2));
	registers.slope = values.GetValue(3);
	registers.knee = FromdB(values.GetValue(4));
	return true;
}

void CFastCompressor::Recompute()
{
	m_Follower.SetHoldLength(0);
	m_Follower.SetReleaseLength(m_Registers[0].release);
	m_Follower.SetAttackLength(m_Registers[0].attack);
	m_Slope = m_Registers[0].slope;
	m_Threshold = m_Registers[0].threshold;
	// For a threshold of FromdB(-20) = 0.1 and a knee factor of FromdB(6), about 1.995, the half
	// width is 0.1 - 0.1 / 1.995, about 0.0499.
	const float kneeHalfWidth = m_Threshold - m_Threshold / m_Registers[0].knee;
	// A knee width below 0 dB would make K negative and, below about -6 dB, put T + K under 0 so that a
	// silent envelope divides by zero: such widths act as no knee. NaN fails the test too.
	m_KneeHalfWidth = kneeHalfWidth > 0.0f ? kneeHalfWidth : 0.0f;
}

void CFastCompressor::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	// The lengths are times multiplied by the rate, so sets are ignored until a rate is known.
	if (m_SampleRate == 0.0)
		return;
	if (!ConvertValues(values, m_Registers[0]))
		return;
	Recompute();
}

const IProcessInfo& CFastCompressor::GetProcessInfo() const
{
	static const CProcessInfo s_Info(1, 1);
	return s_Info;
}

Containers::IValueVector<float>& CFastCompressor::GetOutputParamsValues()
{
	return m_OutputValues;
}

void CFastCompressor::SetUpdateShift(int shift)
{
	// The interval 2^shift must stay an int mask.
	m_UpdateShift = shift < 0 ? 0 : (shift > 30 ? 30 : shift);
}

void CFastCompressor::UpdateOutputParamsValues()
{
	m_OutputValues.SetValue(0, Algorithm::GetGainTodBTable().Lookup(m_Gain));
}

// The follower's envelope is cleared and the reported gain returns to 1.0, no compression.
void CFastCompressor::ResetState()
{
	m_Follower.Reset();
	m_Gain = 1.0f;
}

void CFastCompressor::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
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
		if (!ConvertValues(variations->GetVariation(k), m_Registers[k]))
			m_Registers[k] = CRegisters{0.0f, 0.0f, 1.0f, 0.0f, 1.0f}; // no change
	}
	if (sets >= 1)
		SetInputParamsValues(variations->GetVariation(0));

	// A shift of 3 gives the mask 7, so the follower and curve are refreshed after samples 0, 8,
	// 16 and so on.
	const int updateMask = (1 << m_UpdateShift) - 1;
	// Follower state and curve live in locals: the output store could alias the members and force a
	// store and reload of the envelope at every sample.
	CStepper stepper = GetStepper();
	for (int i = 0; i < frames; ++i)
	{
		*target = stepper.Step(*source);
		source += sourceStride;
		target += targetStride;

		if (sets >= 2)
		{
			// Higher orders advance first, so register 0 adds the already advanced register 1; the
			// registers move on every sample, so a ramp reaches the same end values whatever the
			// interval.
			for (int j = sets - 2; j >= 0; --j)
			{
				CRegisters& current = m_Registers[j];
				const CRegisters& step = m_Registers[j + 1];
				current.attack += step.attack;
				current.release += step.release;
				current.threshold *= step.threshold;
				current.slope += step.slope;
				current.knee *= step.knee;
			}
			// Between refreshes the follower and curve lag register 0 by up to 2^shift - 1 steps;
			// the stepper's copies are updated right after each refresh.
			if ((i & updateMask) == 0)
			{
				Recompute();
				stepper.attack = m_Follower.GetAttackCoefficient();
				stepper.release = m_Follower.GetReleaseCoefficient();
				stepper.SetCurve(m_Threshold, m_KneeHalfWidth, m_Slope);
			}
		}
	}
	// Unlike EndStepper, this write-back leaves m_SilentSamples alone.
	m_Follower.SetChannelState(0, stepper.state);
	m_Gain = stepper.gain;
}

// Copies the follower's coefficients, hold length and curve together with the state, so Step needs
// no member access inside a block loop.
CFastCompressor::CStepper CFastCompressor::GetStepper() const
{
	CStepper stepper;
	stepper.state = m_Follower.GetChannelState(0);
	stepper.attack = m_Follower.GetAttackCoefficient();
	stepper.release = m_Follower.GetReleaseCoefficient();
	stepper.holdLength = m_Follower.GetHoldLength();
	stepper.SetCurve(m_Threshold, m_KneeHalfWidth, m_Slope);
	stepper.gain = m_Gain;
	return stepper;
}

// Stores the state from a block run with Step and clears the silent-sample count, as a processed
// block would.
void CFastCompressor::EndStepper(const CStepper& stepper)
{
	m_Follower.SetChannelState(0, stepper.state);
	m_Gain = stepper.gain;
	m_SilentSamples = 0;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
