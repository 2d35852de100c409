/*
 * Meters the peak level of one or more channels and has no audio outputs. Each channel runs
 * through two followers. The peak follower has attack, hold and release, and also keeps a maximum
 * memory and a clip flag. The hold follower gives the held reading, which falls at a fixed number
 * of dB per second. SetInputParamsValues converts milliseconds to samples and acts on the reset
 * triggers. ProcessBlock runs each channel through a stepper that works on local copies of the
 * follower states and writes them back afterwards. UpdateOutputs turns the states into four
 * dB-clamped values per channel.
 */
#include "Pellix/Audio/DSP/Filters/CPeakMeter.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"

#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/Serialization/FormatIntToText.h"

#include <cmath>
#include <cstdint>
#include <memory>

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
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeReal;
using DataModel::Objects::kParamTypeTrigger;

typedef CoreUtilities::TCollection<CParamInfo, IConstParamInfo> TParamInfoCollection;

// A real input from 0 to max, shown without decimals; Hold Reset Speed uses it too, in dB/s.
CParamInfo MakeTimeInfo(const char* name, const char* unit, float max, float defaultValue)
{
	return CParamInfo(kParamTypeReal, name, unit, "", new CParamValueToText("%.0f", false, "{value}"), 0.0f,
	                  max, defaultValue);
}

const TParamInfoCollection& GetInputInfos()
{
	// SetInputParamsValues reads values by the kAttack to kMaxPeakReset indices, so this order and
	// those indices must stay together.
	static const CParamInfo s_Infos[CPeakMeter::kInputParamsCount] = {
	    MakeTimeInfo("Attack", "ms", 1000.0f, 0.0f),
	    MakeTimeInfo("Hold", "ms", 500.0f, 0.0f),
	    MakeTimeInfo("Release", "ms", 3000.0f, 400.0f),
	    MakeTimeInfo("Meter Hold", "ms", 3000.0f, 1500.0f),
	    MakeTimeInfo("Hold Reset Speed", "dB/s", 60.0f, 15.0f),
	    CParamInfo(kParamTypeTrigger, "Clip Reset", "", "Resets the Clip Memory when value changes", nullptr,
	               0.0f, 1.0f, 0.0f),
	    CParamInfo(kParamTypeTrigger, "Max Peak Reset", "", "Resets the Max Value Memory when value changes",
	               nullptr, 0.0f, 1.0f, 0.0f)};
	static const TParamInfoCollection s_Collection(CPeakMeter::kInputParamsCount, s_Infos);
	return s_Collection;
}

// The four descriptions of one channel's outputs for one set of dB limits.
struct COutputTemplates
{
	explicit COutputTemplates(const CPeakMeterSettings& settings)
	    : m_MindB(settings.m_MindB), m_MaxdB(settings.m_MaxdB),
	      m_PeakMaxCeilingdB(settings.m_PeakMaxCeilingdB)
	{
		m_Infos[CPeakMeter::kPeak] = MakeLevelInfo("Peak", m_MaxdB, m_MindB);
		m_Infos[CPeakMeter::kPeakHold] = MakeLevelInfo("Peak Hold", m_MaxdB, m_MindB);
		// The default is the negated floor (60 for a -60 dB floor), as the published descriptions have it.
		m_Infos[CPeakMeter::kPeakMax] = MakeLevelInfo("Peak Max", m_PeakMaxCeilingdB, -m_MindB);
		m_Infos[CPeakMeter::kClipped] = CParamInfo(kParamTypeBoolean, "Clipped", "", "",
		                                           new CEnumToText("No Clip;Clip", 0), 0.0f, 1.0f, 0.0f);
	}

	// Compares the three dB limits exactly; the channel count plays no part.
	bool Matches(const CPeakMeterSettings& settings) const
	{
		return m_MindB == settings.m_MindB && m_MaxdB == settings.m_MaxdB &&
		       m_PeakMaxCeilingdB == settings.m_PeakMaxCeilingdB;
	}

	// Every level output starts at the meter's floor and is shown signed with one decimal.
	CParamInfo MakeLevelInfo(const char* name, float max, float defaultValue) const
	{
		return CParamInfo(kParamTypeReal, name, "dB", "", new CParamValueToText("%+.1f", false, "{value}"),
		                  m_MindB, max, defaultValue);
	}

	float m_MindB;
	float m_MaxdB;
	float m_PeakMaxCeilingdB;
	CParamInfo m_Infos[CPeakMeter::kOutputsPerChannel];
};

// Built from the first meter's limits and shared by every meter with the same limits.
const COutputTemplates& GetSharedOutputTemplates(const CPeakMeterSettings& settings)
{
	// The static is built once, from the settings of the first call. Later calls return that same
	// object whatever settings they pass, which is why callers check Matches.
	static const COutputTemplates s_Templates(settings);
	return s_Templates;
}

// 20 log10(v) held at the floor; 0, negative and NaN read the floor. In double, then rounded to float.
float TodB(float value, float mindB)
{
	// Written as a negated comparison, so that NaN also reads as the floor.
	if (!(value > 0.0f))
		return mindB;
	const double dB = 20.0 * std::log10(static_cast<double>(value));
	return static_cast<float>(dB > mindB ? dB : static_cast<double>(mindB));
}

// max(min(d, hi), lo), written out so that no NaN can slip through a std::min/std::max.
float Clamp(float value, float lo, float hi)
{
	if (value > hi)
		value = hi;
	// A NaN fails both tests, and the negated test sends it to lo.
	if (!(value >= lo))
		value = lo;
	return value;
}

// int(samples) held within the int range; the sums of tail pieces are taken in 64 bits for the same reason.
int64_t TailSamples(int length, float factor)
{
	// A zero length gives no tail. Otherwise the tail is 0.05 * length * factor: a length of 1000
	// and a factor of 60 give 3000 samples.
	if (length == 0)
		return 0;
	return Algorithm::SampleCountToInt(static_cast<float>(length) * 0.05f * factor);
}

} // namespace

// A channel count below 2 gives a single channel. The process info has that many inputs and no
// outputs, and there are four output values per channel.
CPeakMeter::CPeakMeter(const CPeakMeterSettings& settings)
    : CBaseCoreDSPFilter(), m_InputCount(settings.m_ChannelCount > 1 ? settings.m_ChannelCount : 1),
      m_ProcessInfo(m_InputCount, 0), m_PeakFollower(m_InputCount),
      m_HoldFollower(m_InputCount), m_ClipResetState(false), m_MaxResetState(false),
      m_MindB(settings.m_MindB), m_MaxdB(settings.m_MaxdB), m_PeakMaxCeilingdB(settings.m_PeakMaxCeilingdB),
      m_OutputValues(kOutputsPerChannel * m_InputCount)
{
	SetInputParamsInfos(GetInputInfos());
	InstallOutputDescriptions(m_InputCount);
}

CPeakMeter::CPeakMeter(const CPeakMeter& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_InputCount(other.m_InputCount), m_ProcessInfo(other.m_ProcessInfo),
      m_PeakFollower(other.m_PeakFollower), m_HoldFollower(other.m_HoldFollower),
      m_ClipResetState(other.m_ClipResetState), m_MaxResetState(other.m_MaxResetState),
      m_MindB(other.m_MindB), m_MaxdB(other.m_MaxdB), m_PeakMaxCeilingdB(other.m_PeakMaxCeilingdB),
      m_OutputValues(other.m_OutputValues)
{
}

CPeakMeter::~CPeakMeter() {}

// A single channel takes the template names as they are. With several channels, each name gets the
// channel index in parentheses, counted from 0.
void CPeakMeter::InstallOutputDescriptions(int channelCount)
{
	const CPeakMeterSettings settings = {channelCount, m_MindB, m_MaxdB, m_PeakMaxCeilingdB};
	const COutputTemplates& shared = GetSharedOutputTemplates(settings);
	// A meter whose limits differ from the first meter's describes its own range, not the first one's.
	std::unique_ptr<COutputTemplates> own;
	// The own templates live only while this call runs; the descriptions are assigned into
	// m_OutputParams before it returns.
	if (!shared.Matches(settings))
		own.reset(new COutputTemplates(settings));
	const COutputTemplates& templates = own ? *own : shared;

	m_OutputParams.SetSize(kOutputsPerChannel * channelCount, true);
	if (channelCount < 2)
	{
		for (int t = 0; t < kOutputsPerChannel; ++t)
			m_OutputParams[t] = templates.m_Infos[t];
		return;
	}
	Core::CCharString number;
	Core::CCharString name;
	for (int c = 0; c < channelCount; ++c)
	{
		Core::CCharString suffix("(");
		Serialization::FormatIntToText(c, number, true);
		suffix.Append(number);
		suffix.Append(")");
		for (int t = 0; t < kOutputsPerChannel; ++t)
		{
			CParamInfo& info = m_OutputParams[kOutputsPerChannel * c + t];
			info = templates.m_Infos[t];
			name = templates.m_Infos[t].GetName();
			name.Append(suffix);
			info.SetName(name);
		}
	}
}

IFilter* CPeakMeter::Clone() const
{
	return new CPeakMeter(*this);
}

const DataModel::Objects::IConstProductInfo& CPeakMeter::GetInfo() const
{
	static const DataModel::Objects::CProductInfo s_Info("Peak Meter", "1.0", GetProductCopyright(),
	                                                     "Peak Level Meter");
	return s_Info;
}

void CPeakMeter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	// Written as a negated comparison, so that a NaN or zero sample rate also drops the set.
	const double rate = m_SampleRate;
	if (!(rate > 0.0))
		return;
	// Value sets of variations are not range-checked: a short one must not be read past its end.
	if (values.GetCount() < kInputParamsCount)
		return;

	// Milliseconds to samples: at 48000 Hz a 400 ms release is 19200 samples.
	const float releaseSamples = static_cast<float>(0.001 * rate * values.GetValue(kRelease));
	const double holdSamples = 0.001 * rate * values.GetValue(kHold);
	const float attackSamples = static_cast<float>(0.001 * rate * values.GetValue(kAttack));
	// The peak hold rounds; the meter hold below truncates.
	m_PeakFollower.SetHoldLength(Algorithm::SampleCountToInt(holdSamples + 0.5));
	m_PeakFollower.SetReleaseLength(releaseSamples);
	m_PeakFollower.SetAttackLength(attackSamples);

	// A fall of Speed dB per second: a factor 10^(-Speed / (20 R)) per sample.
	const float speed = static_cast<float>(values.GetValue(kHoldResetSpeed) / (20.0 * rate));
	m_HoldFollower.SetHoldLength(Algorithm::SampleCountToInt(0.001 * rate * values.GetValue(kMeterHold)));
	if (speed != 0.0f)
		m_HoldFollower.SetReleaseCoefficient(static_cast<float>(std::exp(Algorithm::GetMinusLn10() * speed)),
		                                     Algorithm::SampleCountToInt(1.0f / speed));
	else
		m_HoldFollower.SetReleaseCoefficient(1.0f, 0);
	m_HoldFollower.SetAttackCoefficient(0.0f);

	// Triggers act on every crossing of 0.5, upwards and downwards.
	const bool clipReset = values.GetValue(kClipReset) > 0.5f;
	// The stored state starts false, so a first set with the trigger above 0.5 clears at once. A
	// later drop below 0.5 clears again.
	if (clipReset != m_ClipResetState)
	{
		m_ClipResetState = clipReset;
		m_PeakFollower.ClearClipFlags();
	}
	const bool maxReset = values.GetValue(kMaxPeakReset) > 0.5f;
	if (maxReset != m_MaxResetState)
	{
		m_MaxResetState = maxReset;
		m_PeakFollower.ClearMemory();
	}
}

// The tail is the longer of the two followers' hold plus release tails. The peak tail scales with
// the dB range plus 10, the hold tail with the range. Both are capped at 10 seconds of samples
// (480000 at 48 kHz), and the sums are taken in 64 bits.
int CPeakMeter::GetTailLength() const
{
	const float range = m_MaxdB - m_MindB;
	const int64_t holdTail =
	    TailSamples(m_HoldFollower.GetReleaseLength(), std::fabs(range)) + m_HoldFollower.GetHoldLength();
	const int64_t peakTail = TailSamples(m_PeakFollower.GetReleaseLength(), std::fabs(range + 10.0f)) +
	                         m_PeakFollower.GetHoldLength();
	const int64_t longest = holdTail > peakTail ? holdTail : peakTail;
	const int64_t limit = Algorithm::SampleCountToInt(10.0 * m_SampleRate);
	return static_cast<int>(longest < limit ? longest : limit);
}

void CPeakMeter::UpdateOutputs()
{
	// The count of the process info's inputs, which the constructors set to m_InputCount.
	const int channels = m_ProcessInfo.GetInputs().GetCount();
	for (int c = 0; c < channels; ++c)
	{
		const int base = kOutputsPerChannel * c;
		// Peak and Peak Hold are clamped between the floor and the top of the range. Peak Max may
		// rise to its own ceiling. The clip flag is given as 0 or 1.
		m_OutputValues.SetValue(base + kPeak,
		                        Clamp(TodB(m_PeakFollower.GetEnvelope(c), m_MindB), m_MindB, m_MaxdB));
		m_OutputValues.SetValue(base + kPeakHold,
		                        Clamp(TodB(m_HoldFollower.GetEnvelope(c), m_MindB), m_MindB, m_MaxdB));
		m_OutputValues.SetValue(
		    base + kPeakMax, Clamp(TodB(m_PeakFollower.GetMemory(c), m_MindB), m_MindB, m_PeakMaxCeilingdB));
		m_OutputValues.SetValue(base + kClipped, m_PeakFollower.GetClipFlag(c) ? 1.0f : 0.0f);
	}
}

// Only the followers are reset. The trigger states and the last output values remain.
void CPeakMeter::ResetState()
{
	m_PeakFollower.Reset();
	m_HoldFollower.Reset();
}

void CPeakMeter::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
                              Containers::IVector<IAudioStream>&, int frames,
                              IParamsVariations* variations)
{
	// Too few inputs skip the block entirely, including its value set.
	if (inputs.GetCount() < m_InputCount)
		return;
	// Only the first set is taken, as plain values for the whole block, and any ramp sets are
	// ignored. It is applied before the data check, so a block with null data still takes its
	// values.
	if (variations != nullptr && variations->GetCount() >= 1)
		SetInputParamsValues(variations->GetVariation(0));

	for (int c = 0; c < m_InputCount; ++c)
	{
		// A single null channel stops the whole block before any channel is metered.
		if (inputs.GetAt(c).GetData() == nullptr)
			return;
	}

	// Channel by channel, with the followers' states in locals: the envelopes are loop-carried, and
	// the channels are independent of each other, so the order of the work does not change any value.
	for (int c = 0; c < m_InputCount; ++c)
	{
		const IAudioStream& stream = inputs.GetAt(c);
		const float* data = stream.GetData();
		const int stride = stream.GetStride();
		// The stepper holds copies of this channel's states. Nothing reaches the followers until
		// EndChannelStepper writes them back.
		CChannelStepper stepper = GetChannelStepper(c);
		for (int i = 0; i < frames; ++i)
			stepper.Step(data[i * stride]);
		EndChannelStepper(c, stepper);
	}
}

// Writes back the peak state, the maximum memory and the hold state of the given channel.
void CPeakMeter::EndChannelStepper(int channel, const CChannelStepper& stepper)
{
	m_PeakFollower.SetChannelState(channel, stepper.peak);
	m_PeakFollower.SetMemory(channel, stepper.memory);
	m_HoldFollower.SetChannelState(channel, stepper.hold);
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
