#include "PluginsFilters/CBandora.h"

#include "PluginsFilters/CBandoraLanes.h"

#include "Pellix/Audio/DSP/AudioStreamsFunctions.h"
#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CLegacyPresets.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Serialization/FormatIntToText.h"

#include <cstddef>
#include <cstdint>

namespace PluginsFilters
{

using Pellix::Audio::DSP::CBaseCoreDSPFilter;
using Pellix::Audio::DSP::CDynamicParamsValues;
using Pellix::Audio::DSP::CFilterBypassManagerBase;
using Pellix::Audio::DSP::CParamsValues;
using Pellix::Audio::DSP::CProcessContext;
using Pellix::Audio::DSP::IAudioStream;
using Pellix::Audio::DSP::IFilter;
using Pellix::Audio::DSP::IParamsVariations;
using Pellix::Audio::DSP::Filters::CBiquadFilter;
using Pellix::Audio::DSP::Filters::CBrickwallLimiter;
using Pellix::Audio::DSP::Filters::CFastCompressor;
using Pellix::Audio::DSP::Filters::CPeakMeter;
using Pellix::Containers::IConstValueVector;
using Pellix::Containers::IConstVector;
using Pellix::Containers::IVector;
using Pellix::DataModel::Objects::CCurveInfo;
using Pellix::DataModel::Objects::CEnumToText;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::DataModel::Objects::CParamValueToText;
using Pellix::DataModel::Objects::IConstCurveInfo;
using Pellix::DataModel::Objects::IConstParamInfo;
using Pellix::DataModel::Objects::kParamTypeBoolean;
using Pellix::DataModel::Objects::kParamTypeReal;
using Pellix::DataModel::Objects::kParamTypeTrigger;

namespace
{

typedef Pellix::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> TParamInfos;
typedef Pellix::CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> TCurveInfos;

// Fade time of every stage's bypass manager, and the oversampling switch's fade (-5 / rate per
// sample is 200 ms from 1 to 0).
const float kStageFadeMilliseconds = 60.0f;
const double kOversampleFadeRate = 5.0;
const int kCompressorUpdateShift = 4;
const unsigned int kOversamplerOrder = 3;

// A value set on the stack: the limiter and meter sets are built for every block that carries
// values, where an allocation is not allowed.
template <int N> class CFixedValues : public virtual IConstValueVector<float>
{
public:
	int GetCount() const override { return N; }
	float GetValue(int index) const override { return index >= 0 && index < N ? m_Values[index] : 0.0f; }
	float m_Values[N] = {};
};

// Sets handed in by owners need not check their indices (CDynamicParamsValues does not): a short set
// reads as zeros beyond its end instead of being read past it.
inline float Read(const IConstValueVector<float>& values, int index)
{
	return index < values.GetCount() ? values.GetValue(index) : 0.0f;
}

inline bool IsOn(const IConstValueVector<float>& values, int index)
{
	return CBandora::IsSwitchOn(index, Read(values, index));
}

// OnSilence is a protected hook of every filter; the channel forwards it to the filters it owns.
struct CSilenceForwarder : CBaseCoreDSPFilter
{
	static void Forward(CBaseCoreDSPFilter& filter, int frames)
	{
		(filter.*(&CSilenceForwarder::OnSilence))(frames);
	}
};

bool IsCompressorItem(int item)
{
	return item == 15 || (item >= 2 && item <= 12 && item % 2 == 0);
}

int CompressorOfItem(int item)
{
	return item == 15 ? 6 : item / 2 - 1;
}

bool IsPeakItem(int item)
{
	return item >= 3 && item <= 11 && item % 2 == 1;
}

// Whether a chain item runs for the given switches (the table of the chain).
bool IsItemActive(int item, const IConstValueVector<float>& values)
{
	const bool low = IsOn(values, CBandora::kLowActive);
	const bool lowCut = IsOn(values, CBandora::kLowCut);
	const bool high = IsOn(values, CBandora::kHighActive);
	const bool highCut = IsOn(values, CBandora::kHighCut);
	const bool nonLinear = Read(values, CBandora::kNonLinear) > 0.0f;
	switch (item)
	{
	case 0:
		return low && !lowCut;
	case 1:
		return low && lowCut;
	case 2:
		return low && nonLinear;
	case 13:
		return high && !highCut;
	case 14:
		return high && highCut;
	case 15:
		return high && nonLinear;
	default:
		break;
	}
	const int band = (item - 3) / 2;
	const bool bandOn = IsOn(values, CBandora::kBandActive + CBandora::kParamsPerBand * band);
	return IsPeakItem(item) ? bandOn : bandOn && nonLinear;
}

// One active chain item of a steady block, as plain values.
struct CChainStage
{
	bool m_IsCompressor;
	int m_Item;
	union
	{
		CBiquadFilter::CSection m_Biquad;
		CFastCompressor::CStepper m_Compressor;
	};
};

// Whether a block loop that reads sample i and then writes sample i sees what separate passes over the
// whole block would see: the buffers are the same or do not overlap.
bool IsSafeInPlace(const float* input, int inputStride, const float* output, int outputStride, int frames)
{
	if (input == output && inputStride == outputStride)
		return true;
	if (frames <= 0)
		return true;
	const float* inputEnd = input + static_cast<ptrdiff_t>(inputStride) * (frames - 1);
	const float* outputEnd = output + static_cast<ptrdiff_t>(outputStride) * (frames - 1);
	const uintptr_t inputLow = reinterpret_cast<uintptr_t>(inputStride >= 0 ? input : inputEnd);
	const uintptr_t inputHigh = reinterpret_cast<uintptr_t>(inputStride >= 0 ? inputEnd : input);
	const uintptr_t outputLow = reinterpret_cast<uintptr_t>(outputStride >= 0 ? output : outputEnd);
	const uintptr_t outputHigh = reinterpret_cast<uintptr_t>(outputStride >= 0 ? outputEnd : output);
	return inputHigh < outputLow || outputHigh < inputLow;
}

// The chain forms of a steady block. Each Step runs one sample through the active items in chain order.

// Any mix of items, told apart per item.
struct CMixedChain
{
	CChainStage* m_Stages;
	int m_Count;

	float Step(float x)
	{
		for (int k = 0; k < m_Count; ++k)
		{
			CChainStage& stage = m_Stages[k];
			x = stage.m_IsCompressor ? stage.m_Compressor.Step(x) : stage.m_Biquad.Step(x);
		}
		return x;
	}
};

// Biquads only ("Non Linear" at 0).
struct CBiquadChain
{
	CBiquadFilter::CSection* m_Sections;
	int m_Count;

	float Step(float x)
	{
		for (int k = 0; k < m_Count; ++k)
			x = m_Sections[k].Step(x);
		return x;
	}
};

// Every biquad followed by its compressor, the chain with "Non Linear" on.
struct CPairedChain
{
	struct CPair
	{
		CBiquadFilter::CSection m_Biquad;
		CFastCompressor::CStepper m_Compressor;
	};

	CPair* m_Pairs;
	int m_Count;

	float Step(float x)
	{
		for (int k = 0; k < m_Count; ++k)
		{
			CPair& pair = m_Pairs[k];
			x = pair.m_Biquad.Step(x);
			x = pair.m_Compressor.Step(x);
		}
		return x;
	}
};

// The stages of a steady block sample by sample: pre gain (kHead), the chain, then post gain, limiter
// (kLimiter) and meter (kTail). Every stage does per sample exactly what its own block loop does, so the
// output is bit-identical to one pass per stage; interleaving the stages lets their loop-carried
// recurrences (biquad feedback, envelope followers) overlap instead of running one after the other.
// Every step is inlined into the loop (flatten), so that the states of the gains, limiter and meter stay
// in registers and the sections' states are not reached through calls.
template <bool kHead, bool kTail, bool kLimiter, class TChain>
__attribute__((flatten)) void RunStages(const float* input, int inputStride, float* output, int outputStride, int frames, float preGain,
               TChain chain, float postGain, CBrickwallLimiter::CStepper& limiterState,
               CPeakMeter::CChannelStepper& meterState)
{
	CBrickwallLimiter::CStepper limiter = limiterState;
	CPeakMeter::CChannelStepper meter = meterState;
	for (int i = 0; i < frames; ++i)
	{
		float x = input[i * inputStride];
		if (kHead)
			x = x * preGain;
		x = chain.Step(x);
		if (kTail)
		{
			x = x * postGain;
			if (kLimiter)
				x = limiter.Step(x);
		}
		output[i * outputStride] = x;
		if (kTail)
			meter.Step(x);
	}
	limiterState = limiter;
	meterState = meter;
}

// The chain between the gains, the block in one pass from input to output.
struct CSteadyBlock
{
	const float* m_Input;
	int m_InputStride;
	float* m_Output;
	int m_OutputStride;
	int m_Frames;
	float m_PreGain;
	float m_PostGain;
	bool m_Limiting;
	CBrickwallLimiter::CStepper* m_Limiter;
	CPeakMeter::CChannelStepper* m_Meter;

	template <class TChain> void Run(TChain chain)
	{
		if (m_Limiting)
			RunStages<true, true, true>(m_Input, m_InputStride, m_Output, m_OutputStride, m_Frames, m_PreGain, chain,
			                            m_PostGain, *m_Limiter, *m_Meter);
		else
			RunStages<true, true, false>(m_Input, m_InputStride, m_Output, m_OutputStride, m_Frames, m_PreGain,
			                             chain, m_PostGain, *m_Limiter, *m_Meter);
	}
};

struct CNoChain
{
	float Step(float x) { return x; }
};

// Runs the block with the chain form that fits the active items; the stages hold the states afterwards.
void RunSteadyChain(CSteadyBlock& block, CChainStage* stages, int count)
{
	int compressors = 0;
	bool paired = count % 2 == 0;
	for (int k = 0; k < count; ++k)
	{
		if (stages[k].m_IsCompressor)
			++compressors;
		if (stages[k].m_IsCompressor != (k % 2 == 1))
			paired = false;
	}
	if (compressors == 0)
	{
		CBiquadFilter::CSection sections[CBandora::kChainItemCount];
		for (int k = 0; k < count; ++k)
			sections[k] = stages[k].m_Biquad;
		block.Run(CBiquadChain{sections, count});
		for (int k = 0; k < count; ++k)
			stages[k].m_Biquad = sections[k];
		return;
	}
	else if (paired)
	{
		CPairedChain::CPair pairs[CBandora::kChainItemCount / 2];
		const int pairCount = count / 2;
		for (int k = 0; k < pairCount; ++k)
		{
			pairs[k].m_Biquad = stages[2 * k].m_Biquad;
			pairs[k].m_Compressor = stages[2 * k + 1].m_Compressor;
		}
		block.Run(CPairedChain{pairs, pairCount});
		for (int k = 0; k < pairCount; ++k)
		{
			stages[2 * k].m_Biquad = pairs[k].m_Biquad;
			stages[2 * k + 1].m_Compressor = pairs[k].m_Compressor;
		}
		return;
	}
	block.Run(CMixedChain{stages, count});
}

const TParamInfos& GetOutputInfos()
{
	static const CParamInfo s_Infos[CBandora::kOutputParamsCount] = {
	    CParamInfo(kParamTypeReal, "Compression", "dB", "", nullptr, -60.0f, 0.0f, 0.0f),
	    CParamInfo(kParamTypeReal, "Peak", "dB", "", nullptr, -60.0f, 0.0f, -60.0f),
	    CParamInfo(kParamTypeBoolean, "Clip", "", "", nullptr, 0.0f, 1.0f, 0.0f)};
	static const TParamInfos s_Collection(CBandora::kOutputParamsCount, s_Infos);
	return s_Collection;
}

const TCurveInfos& GetCurveInfos()
{
	static const TCurveInfos s_Collection = []
	{
		using Pellix::Math::FunctionsLibrary::FromdB;
		const CParamInfo frequency(kParamTypeReal, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f, 20.0f);
		const CParamInfo gain(kParamTypeReal, "Gain", "", "", nullptr, FromdB(-40.0f), FromdB(40.0f),
		                      FromdB(0.0f));
		const CParamInfo gaindB(kParamTypeReal, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f);
		const CCurveInfo records[CBandora::kCurveCount] = {
		    CCurveInfo("Frequency Response (Gain)", "", frequency, gain, nullptr),
		    CCurveInfo("Frequency Response (Gain dB)", "", frequency, gaindB, nullptr),
		    CCurveInfo("Low Frequency Response", "", frequency, gaindB, nullptr),
		    CCurveInfo("High Frequency Response", "", frequency, gaindB, nullptr),
		    CCurveInfo("Mid 1 Frequency Response", "", frequency, gaindB, nullptr),
		    CCurveInfo("Mid 2 Frequency Response", "", frequency, gaindB, nullptr),
		    CCurveInfo("Mid 3 Frequency Response", "", frequency, gaindB, nullptr),
		    CCurveInfo("Mid 4 Frequency Response", "", frequency, gaindB, nullptr),
		    CCurveInfo("Mid 5 Frequency Response", "", frequency, gaindB, nullptr)};
		return TCurveInfos(CBandora::kCurveCount, records);
	}();
	return s_Collection;
}

CParamInfo Switch(const char* name, const char* labels)
{
	return CParamInfo(kParamTypeBoolean, name, "", "", new CEnumToText(labels, 0), 0.0f, 1.0f, 0.0f);
}

CParamInfo Real(const char* name, const char* unit, const char* format, float min, float max, float value)
{
	return CParamInfo(kParamTypeReal, name, unit, "", new CParamValueToText(format, false, "{value}"), min,
	                  max, value);
}

// "prefix" n "suffix", n in decimal.
Pellix::Core::CCharString BandName(const char* prefix, int band, const char* suffix)
{
	Pellix::Core::CCharString number;
	Pellix::Serialization::FormatIntToText(band, number, true);
	Pellix::Core::CCharString name(prefix);
	name.Append(number);
	name.Append(suffix);
	return name;
}

} // namespace

CBandora::CBandora()
    : CBaseCoreDSPFilter(), m_Chain(), m_LowShelf(), m_HighPass(), m_HighShelf(), m_LowPass(),
      m_PeakFilters(kBandCount), m_Compressors(kCompressorCount), m_PreGain(), m_PostGain(), m_Limiter(1),
      m_LimiterBypass(&m_ScratchStreams),
      m_Meter(Pellix::Audio::DSP::Filters::CPeakMeterSettings{1, -60.0f, 0.0f, 0.0f}), m_StageValues(0, 0),
      m_ItemValues(0), m_OversamplingBuffer(), m_ScratchStreams(), m_LowSwitched(true), m_HighSwitched(true),
      m_LowSection(&m_LowShelf), m_HighSection(&m_HighShelf), m_Oversampling(false), m_FadeIncrement(0.0f),
      m_FadeGain(1.0f), m_StoredSet(kInputParamsCount), m_Oversampler(6), m_OutputValues(kOutputParamsCount),
      m_CurvesValues(kCurveCount), m_ResponseProduct(0, 0), m_DBResponse(2, 0), m_LowResponse(1, 0),
      m_HighResponse(1, 0), m_Presets(nullptr), m_CurvesChanged(false), m_SettleSwitches(false), m_CurvesDirty(kCurveCount),
      m_ItemBiquads(), m_Cascade(), m_CascadeCount(0), m_ItemFilters(), m_RestingItems(0), m_RestClock(0), m_RestStart()
{
	SetOutputCurvesInfos(GetCurveInfos());
	SetOutputParamsInfos(GetOutputInfos());
	BuildChain();
}

CBandora::CBandora(const CBandora& other)
    : IFilter(), CBaseCoreDSPFilter(other), m_Chain(), m_LowShelf(other.m_LowShelf),
      m_HighPass(other.m_HighPass), m_HighShelf(other.m_HighShelf), m_LowPass(other.m_LowPass),
      m_PeakFilters(other.m_PeakFilters), m_Compressors(other.m_Compressors), m_PreGain(other.m_PreGain),
      m_PostGain(other.m_PostGain), m_Limiter(other.m_Limiter), m_LimiterBypass(&m_ScratchStreams),
      m_Meter(other.m_Meter), m_StageValues(0, 0), m_ItemValues(0), m_OversamplingBuffer(),
      m_ScratchStreams(), m_LowSwitched(true), m_HighSwitched(true),
      m_LowSection(other.m_LowSection == &other.m_HighPass ? static_cast<CBaseCoreDSPFilter*>(&m_HighPass)
                                                           : &m_LowShelf),
      m_HighSection(other.m_HighSection == &other.m_LowPass ? static_cast<CBaseCoreDSPFilter*>(&m_LowPass)
                                                            : &m_HighShelf),
      m_Oversampling(other.m_Oversampling), m_FadeIncrement(other.m_FadeIncrement),
      m_FadeGain(other.m_FadeGain), m_StoredSet(other.m_StoredSet), m_Oversampler(6),
      m_OutputValues(other.m_OutputValues), m_CurvesValues(kCurveCount), m_ResponseProduct(0, 0),
      m_DBResponse(2, 0), m_LowResponse(1, 0), m_HighResponse(1, 0), m_Presets(nullptr),
      m_CurvesChanged(other.m_CurvesChanged), m_SettleSwitches(false), m_CurvesDirty(other.m_CurvesDirty), m_ItemBiquads(),
      m_Cascade(), m_CascadeCount(0), m_ItemFilters(), m_RestingItems(0), m_RestClock(0), m_RestStart()
{
	BuildChain();
	// The switch states are part of the state a copy carries: without them every stage that is off
	// would fade out over its first 60 ms, and the copy would not process as the original does. With no
	// sample rate yet the switches take effect at once; Initialize then settles them.
	for (int i = 0; i < kChainItemCount; ++i)
		m_Chain[i].m_Bypass->SetBypass(!other.m_Chain[i].m_Bypass->IsActive());
	m_LimiterBypass.SetBypass(!other.m_LimiterBypass.IsActive());
}

CBandora::~CBandora()
{
	delete m_Presets;
	for (int i = 0; i < m_Chain.GetSize(); ++i)
		delete m_Chain[i].m_Bypass;
}

IFilter* CBandora::Clone() const
{
	return new CBandora(*this);
}

const Pellix::DataModel::Objects::IConstProductInfo& CBandora::GetInfo() const
{
	static const Pellix::DataModel::Objects::CProductInfo s_Info(
	    "Bandora", "3.0", Pellix::Audio::DSP::GetProductCopyright(), "Parametric Equalizer");
	return s_Info;
}

const Pellix::Audio::DSP::IProcessInfo& CBandora::GetProcessInfo() const
{
	static const Pellix::Audio::DSP::CProcessInfo s_Info(1, 1);
	return s_Info;
}

void CBandora::BuildChain()
{
	m_OversamplingBuffer.SetSize(1, true);

	m_Chain.SetSize(kChainItemCount, true);
	for (int i = 0; i < kChainItemCount; ++i)
		m_Chain[i].m_Bypass = new CFilterBypassManagerBase(&m_ScratchStreams);
	m_Chain[0].m_Filter = &m_LowShelf;
	m_Chain[1].m_Filter = &m_HighPass;
	for (int band = 0; band < kBandCount; ++band)
		m_Chain[3 + 2 * band].m_Filter = &m_PeakFilters[band];
	m_Chain[13].m_Filter = &m_HighShelf;
	m_Chain[14].m_Filter = &m_LowPass;
	for (int i = 0; i < kChainItemCount; ++i)
	{
		if (IsCompressorItem(i))
			m_Chain[i].m_Filter = &m_Compressors[CompressorOfItem(i)];
	}
	m_ItemBiquads[0] = &m_LowShelf;
	m_ItemBiquads[1] = &m_HighPass;
	for (int band = 0; band < kBandCount; ++band)
		m_ItemBiquads[3 + 2 * band] = &m_PeakFilters[band];
	m_ItemBiquads[13] = &m_HighShelf;
	m_ItemBiquads[14] = &m_LowPass;
	for (int i = 0; i < kChainItemCount; ++i)
		m_ItemFilters[i] = m_ItemBiquads[i] != nullptr ? static_cast<CBaseCoreDSPFilter*>(m_ItemBiquads[i])
		                                               : &m_Compressors[CompressorOfItem(i)];

	for (int i = 0; i < kCompressorCount; ++i)
		m_Compressors[i].SetUpdateShift(kCompressorUpdateShift);

	DefineParams();
	CreateLegacyPresets();
	WireCurves();
	m_Oversampler.LoadCoefficients(kOversamplerOrder, false);
}

void CBandora::DefineParams()
{
	m_InputParams.SetSize(kInputParamsCount, true);
	m_InputParams[kLimiter] = Switch("Limiter", "Off;On");
	m_InputParams[kOversample] = Switch("Oversample", "Off;On");
	m_InputParams[kNonLinear] = Real("Non Linear", "%", "%.0f", 0.0f, 100.0f, 0.0f);
	m_InputParams[kCompDist] = Real("Comp-Dist", "%", "%.0f", 0.0f, 100.0f, 30.0f);
	m_InputParams[kClipReset] =
	    CParamInfo(kParamTypeTrigger, "Clip Reset", "", "", nullptr, 0.0f, 1.0f, 0.0f);
	m_InputParams[kPre] = Real("Pre", "dB", "%+.1f", -40.0f, 40.0f, 0.0f);
	m_InputParams[kLowActive] = Switch("Low Active", "Off;On");
	m_InputParams[kLowFreq] = Real("Low Freq", "Hz", "%.0f", 20.0f, 10000.0f, 100.0f);
	m_InputParams[kLowGain] = Real("Low Gain", "dB", "%+.1f", -40.0f, 40.0f, 0.0f);
	m_InputParams[kLowCut] = Switch("Low Cut", "Shelf;Cut");
	m_InputParams[kHighActive] = Switch("High Active", "Off;On");
	m_InputParams[kHighFreq] = Real("High Freq", "Hz", "%.0f", 200.0f, 20000.0f, 7000.0f);
	m_InputParams[kHighGain] = Real("High Gain", "dB", "%+.1f", -40.0f, 40.0f, 0.0f);
	m_InputParams[kHighCut] = Switch("High Cut", "Shelf;Cut");
	float frequency = 200.0f;
	for (int band = 0; band < kBandCount; ++band)
	{
		const int first = kBandActive + kParamsPerBand * band;
		const int number = band + 1;
		m_InputParams[first] = Switch(BandName("Band ", number, " Active"), "Off;On");
		m_InputParams[first + 1] =
		    Real(BandName("Freq ", number, ""), "Hz", "%.0f", 20.0f, 20000.0f, frequency);
		m_InputParams[first + 2] = Real(BandName("Bandwidth ", number, ""), "Oct", "%.2f", 0.01f, 5.0f, 1.0f);
		m_InputParams[first + 3] = Real(BandName("Gain ", number, ""), "dB", "%+.1f", -40.0f, 40.0f, 0.0f);
		frequency *= 2.0f;
	}
	m_InputParams[kPost] = Real("Post", "dB", "%+.1f", -40.0f, 40.0f, 0.0f);
}

void CBandora::CreateLegacyPresets()
{
	delete m_Presets;
	m_Presets = nullptr;
	CParamsValues defaults(kInputParamsCount);
	for (int i = 0; i < kInputParamsCount; ++i)
		defaults.SetValue(i, m_InputParams[i].GetDefault());
	static const Pellix::Audio::DSP::CLegacyPreset s_Flat(0, defaults, "Flat", "");
	m_Presets = new Pellix::Audio::DSP::CLegacyPresets(1, &s_Flat);
}

void CBandora::WireCurves()
{
	m_DBResponse.SetFunction(0, &m_ResponseProduct);
	m_DBResponse.SetFunction(1, Pellix::Math::GetTodBFunction());
	m_LowResponse.SetFunction(0, &m_LowSection->GetOutputCurvesValues().GetValue(1));
	m_HighResponse.SetFunction(0, &m_HighSection->GetOutputCurvesValues().GetValue(1));
	m_CurvesValues.SetPointer(0, &m_ResponseProduct);
	m_CurvesValues.SetPointer(1, &m_DBResponse);
	m_CurvesValues.SetPointer(2, &m_LowResponse);
	m_CurvesValues.SetPointer(3, &m_HighResponse);
	for (int band = 0; band < kBandCount; ++band)
		m_CurvesValues.SetPointer(4 + band, &m_PeakFilters[band].GetOutputCurvesValues().GetValue(1));
}

int CBandora::GetTailLength() const
{
	const int meter = m_Meter.GetTailLength();
	const int limiter = m_Limiter.GetTailLength();
	return meter > limiter ? meter : limiter;
}

void CBandora::UpdateOutputs()
{
	m_Limiter.UpdateOutputs();
	m_OutputValues.SetValue(0, m_Limiter.GetOutputParamsValues().GetValue(0));
	m_Meter.UpdateOutputs();
	m_OutputValues.SetValue(
	    1, m_Meter.GetOutputParamsValues().GetValue(Pellix::Audio::DSP::Filters::CPeakMeter::kPeak));
	m_OutputValues.SetValue(
	    2, m_Meter.GetOutputParamsValues().GetValue(Pellix::Audio::DSP::Filters::CPeakMeter::kClipped));
	if (!m_CurvesChanged)
		return;
	m_CurvesChanged = false;
	m_PreGain.UpdateOutputs();
	m_PostGain.UpdateOutputs();

	static const int s_ResponseItems[] = {0, 1, 13, 14, 3, 5, 7, 9, 11};
	int active = 0;
	for (int item : s_ResponseItems)
	{
		if (m_Chain[item].m_Bypass->IsActive())
			++active;
	}
	m_LowSection->UpdateOutputs();
	m_HighSection->UpdateOutputs();
	for (int band = 0; band < kBandCount; ++band)
		m_PeakFilters[band].UpdateOutputs();

	Pellix::Core::IDirty& lowDirty = m_LowSection->GetOutputCurvesDirty().GetAt(1);
	if (lowDirty.IsDirty() || m_LowSwitched)
	{
		m_LowResponse.SetFunction(0, &m_LowSection->GetOutputCurvesValues().GetValue(1));
		m_CurvesDirty[2].SetDirty();
		lowDirty.Clear();
		m_LowSwitched = false;
	}
	Pellix::Core::IDirty& highDirty = m_HighSection->GetOutputCurvesDirty().GetAt(1);
	if (highDirty.IsDirty() || m_HighSwitched)
	{
		m_HighResponse.SetFunction(0, &m_HighSection->GetOutputCurvesValues().GetValue(1));
		m_CurvesDirty[3].SetDirty();
		highDirty.Clear();
		m_HighSwitched = false;
	}
	for (int band = 0; band < kBandCount; ++band)
	{
		Pellix::Core::IDirty& bandDirty = m_PeakFilters[band].GetOutputCurvesDirty().GetAt(1);
		if (bandDirty.IsDirty())
		{
			m_CurvesDirty[4 + band].SetDirty();
			bandDirty.Clear();
		}
	}
	m_CurvesDirty[1].SetDirty();
	m_CurvesDirty[0].SetDirty();

	m_ResponseProduct.SetCount(active + 2);
	m_ResponseProduct.SetFunction(0, &m_PreGain.GetOutputCurvesValues().GetValue(0));
	m_ResponseProduct.SetFunction(1, &m_PostGain.GetOutputCurvesValues().GetValue(0));
	int member = 2;
	if (m_Chain[0].m_Bypass->IsActive() || m_Chain[1].m_Bypass->IsActive())
		m_ResponseProduct.SetFunction(member++, &m_LowSection->GetOutputCurvesValues().GetValue(0));
	if (m_Chain[13].m_Bypass->IsActive() || m_Chain[14].m_Bypass->IsActive())
		m_ResponseProduct.SetFunction(member++, &m_HighSection->GetOutputCurvesValues().GetValue(0));
	for (int band = 0; band < kBandCount; ++band)
	{
		if (m_Chain[3 + 2 * band].m_Bypass->IsActive())
			m_ResponseProduct.SetFunction(member++, &m_PeakFilters[band].GetOutputCurvesValues().GetValue(0));
	}
}

void CBandora::ReleaseBuffers()
{
	for (int i = 0; i < m_Chain.GetSize(); ++i)
		m_Chain[i].m_Filter->ReleaseBuffers();
	m_OversamplingBuffer[0].GetSamples().SetSize(0, true);
}

void CBandora::OnSilence(int frames)
{
	CSilenceForwarder::Forward(m_PreGain, frames);
	CSilenceForwarder::Forward(m_PostGain, frames);
	CSilenceForwarder::Forward(*m_LowSection, frames);
	for (int band = 0; band < kBandCount; ++band)
		CSilenceForwarder::Forward(m_PeakFilters[band], frames);
	CSilenceForwarder::Forward(*m_HighSection, frames);
	for (int i = 0; i < kCompressorCount; ++i)
		CSilenceForwarder::Forward(m_Compressors[i], frames);
	CSilenceForwarder::Forward(m_Limiter, frames);
	CSilenceForwarder::Forward(m_Meter, frames);
	// The filters restart from rest here, and so must the oversampler: its histories still hold the
	// last of the chain's ringing, which would otherwise come out of the next block after silence.
	m_Oversampler.Clear();
}

void CBandora::OnInitialize(const bool& resetToDefaults)
{
	// Before the items restart their counts of silence.
	WakeRestingItems();
	const double rate = m_SampleRate;
	m_PreGain.Initialize(rate, resetToDefaults);
	const double chainRate = m_Oversampling ? 2.0 * rate : rate;
	for (int i = 0; i < m_Chain.GetSize(); ++i)
	{
		m_Chain[i].m_Bypass->SetSampleRate(chainRate);
		m_Chain[i].m_Bypass->SetFadeTime(kStageFadeMilliseconds);
		// Always with reset: every chain filter restarts from its defaults until the next set reaches it.
		m_Chain[i].m_Filter->Initialize(chainRate, true);
	}
	m_Limiter.Initialize(rate, resetToDefaults);
	m_LimiterBypass.SetSampleRate(rate);
	m_LimiterBypass.SetFadeTime(kStageFadeMilliseconds);
	m_Meter.Initialize(rate, true);
	m_PostGain.Initialize(rate, resetToDefaults);
	m_Oversampler.Clear();
}

void CBandora::Initialize(double sampleRate, const bool& resetToDefaults)
{
	CBaseCoreDSPFilter::Initialize(sampleRate, resetToDefaults);
	// Without this, every stage whose state differs from a new manager's would cross-fade for 60 ms
	// through filters sitting at their own defaults (a compressor at full scale, say), colouring the
	// first block of a fresh instance even with every setting neutral.
	SettleSwitches();
	m_SettleSwitches = true;
}

void CBandora::SettleSwitches()
{
	// A new sample rate ends a manager's fade at the state it is heading for.
	const double chainRate = m_Oversampling ? 2.0 * m_SampleRate : m_SampleRate;
	for (int i = 0; i < m_Chain.GetSize(); ++i)
		m_Chain[i].m_Bypass->SetSampleRate(chainRate);
	m_LimiterBypass.SetSampleRate(m_SampleRate);
}

void CBandora::ApplySwitches(const IConstValueVector<float>& values, bool smooth)
{
	m_CurvesChanged = true;
	WakeRestingItems();
	const bool want = IsOn(values, kOversample);
	if (!smooth)
	{
		if (m_Oversampling != want)
		{
			// The switch takes effect at once. The fade gain returns to 1 with it, so that a fade
			// interrupted here does not leave its level behind for the steady state or the next fade.
			m_FadeIncrement = 0.0f;
			m_FadeGain = 1.0f;
			m_Oversampling = want;
			OnInitialize(true);
		}
		else if (m_FadeIncrement < 0.0f)
		{
			// A set for the current mode withdraws a pending switch: fading back in keeps the level
			// continuous, where letting the fade-out run on would flip to a mode nobody asks for.
			m_FadeIncrement = -m_FadeIncrement;
		}
	}
	else if (m_FadeIncrement < 0.0f && m_Oversampling == want)
	{
		// The request was withdrawn during the fade-out: fade back in without switching.
		m_FadeIncrement = -m_FadeIncrement;
	}
	else if (m_FadeIncrement >= 0.0f && m_Oversampling != want)
	{
		m_FadeIncrement = static_cast<float>(-kOversampleFadeRate / m_SampleRate);
	}

	CFixedValues<2> limiterValues;
	limiterValues.m_Values[0] = 0.5f;
	limiterValues.m_Values[1] = 3.0f;
	m_Limiter.SetInputParamsValues(limiterValues);
	m_LimiterBypass.SetBypass(!IsOn(values, kLimiter));

	CFixedValues<Pellix::Audio::DSP::Filters::CPeakMeter::kInputParamsCount> meterValues;
	for (int i = 0; i < Pellix::Audio::DSP::Filters::CPeakMeter::kInputParamsCount; ++i)
		meterValues.m_Values[i] = m_Meter.GetInputParams().GetAt(i).GetDefault();
	meterValues.m_Values[Pellix::Audio::DSP::Filters::CPeakMeter::kClipReset] = Read(values, kClipReset);
	m_Meter.SetInputParamsValues(meterValues);

	for (int i = 0; i < m_Chain.GetSize(); ++i)
		m_Chain[i].m_Bypass->SetBypass(!IsItemActive(i, values));

	CBaseCoreDSPFilter* low =
	    IsOn(values, kLowCut) ? static_cast<CBaseCoreDSPFilter*>(&m_HighPass) : &m_LowShelf;
	CBaseCoreDSPFilter* high =
	    IsOn(values, kHighCut) ? static_cast<CBaseCoreDSPFilter*>(&m_LowPass) : &m_HighShelf;
	if (low != m_LowSection)
	{
		m_LowSection = low;
		m_LowSwitched = true;
	}
	if (high != m_HighSection)
	{
		m_HighSection = high;
		m_HighSwitched = true;
	}

	if (m_FadeIncrement < 0.0f)
	{
		for (int i = 0; i < kInputParamsCount; ++i)
			m_StoredSet.SetValue(i, Read(values, i));
	}
}

void CBandora::SetInputParamsValues(const IConstValueVector<float>& values)
{
	ApplySwitches(values, false);
	if (m_SettleSwitches)
		SettleSwitches();
	MapGain(kPre, values, m_ItemValues);
	m_PreGain.SetInputParamsValues(m_ItemValues);
	MapGain(kPost, values, m_ItemValues);
	m_PostGain.SetInputParamsValues(m_ItemValues);
	for (int i = 0; i < m_Chain.GetSize(); ++i)
	{
		UpdateChainItemParams(i, values, m_ItemValues, 0);
		m_Chain[i].m_Filter->SetInputParamsValues(m_ItemValues);
	}
}

void CBandora::MapGain(int input, const IConstValueVector<float>& source, CDynamicParamsValues& target)
{
	target.SetSize(1, false);
	target.SetValue(0, Read(source, input));
}

void CBandora::MapMeter(const IConstValueVector<float>& source, CDynamicParamsValues& target) const
{
	for (int i = 0; i < Pellix::Audio::DSP::Filters::CPeakMeter::kInputParamsCount; ++i)
		target.SetValue(i, m_Meter.GetInputParams().GetAt(i).GetDefault());
	target.SetValue(Pellix::Audio::DSP::Filters::CPeakMeter::kClipReset, Read(source, kClipReset));
}

void CBandora::UpdateChainItemParams(int item, const IConstValueVector<float>& source,
                                     CDynamicParamsValues& target, int set) const
{
	// Every mapping only grows the storage: the sets alternate between the stages' value counts on
	// every block, and giving storage back would allocate each time.
	switch (item)
	{
	case 0:
	case 13:
	{
		const int first = item == 0 ? kLowFreq : kHighFreq;
		target.SetSize(2, false);
		target.SetValue(0, Read(source, first));
		target.SetValue(1, Read(source, first + 1));
		return;
	}
	case 1:
	case 14:
		target.SetSize(1, false);
		target.SetValue(0, Read(source, item == 1 ? kLowFreq : kHighFreq));
		return;
	default:
		break;
	}
	if (IsPeakItem(item))
	{
		const int band = (item - 3) / 2;
		const int first = kBandFreq + kParamsPerBand * band;
		target.SetSize(m_PeakFilters[band].GetInputParams().GetCount(), false);
		target.SetValue(0, Read(source, first));
		target.SetValue(1, Read(source, first + 1));
		target.SetValue(2, Read(source, first + 2));
		return;
	}

	// The compressors, in single precision: "Non Linear" moves threshold, slope and knee width
	// linearly, so its increments map straight onto theirs; "Comp-Dist" sets the times per block.
	const float nonLinear = Read(source, kNonLinear) * 0.01f;
	target.SetSize(5, false);
	if (set == 0)
	{
		const float distance = Read(source, kCompDist) * 0.01f;
		float h = 1.0f - distance;
		h = h * h;
		h = h * h;
		target.SetValue(0, 0.25f * h);
		target.SetValue(1, 0.5f * h);
		target.SetValue(4, 5.0f * nonLinear);
		target.SetValue(2, 5.0f - 6.0f * nonLinear);
		target.SetValue(3, 0.5f - 0.4f * nonLinear);
	}
	else
	{
		target.SetValue(0, 0.0f);
		target.SetValue(1, 0.0f);
		target.SetValue(4, 5.0f * nonLinear);
		target.SetValue(2, -6.0f * nonLinear);
		target.SetValue(3, -0.4f * nonLinear);
	}
}

void CBandora::ProcessBlock(const IConstVector<IAudioStream>& inputs, IVector<IAudioStream>& outputs,
                            int frames, IParamsVariations* variations)
{
	m_SettleSwitches = false;
	const int sets = variations != nullptr ? variations->GetCount() : 0;
	if (sets == 0 && ProcessSteadyBlock(inputs, outputs, frames))
		return;
	// Stage by stage every item is driven through its manager again, so the counts of silence stay
	// those of the items' own blocks.
	WakeRestingItems();
	m_StageValues.SetSize(sets, false);
	if (sets > 0)
	{
		ApplySwitches(variations->GetVariation(0), true);
		for (int j = 0; j < sets; ++j)
			MapGain(kPre, variations->GetVariation(j), m_StageValues.GetVariation(j));
	}
	m_StageValues.TrimZeroVariations();
	CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = frames;
	context.variations = &m_StageValues;
	m_PreGain.Process(context);

	ProcessOversampleSwitch(outputs, frames, variations);

	m_StageValues.SetSize(sets, false);
	for (int j = 0; j < sets; ++j)
		MapGain(kPost, variations->GetVariation(j), m_StageValues.GetVariation(j));
	m_StageValues.TrimZeroVariations();
	context.inputs = &outputs;
	m_PostGain.Process(context);

	context.variations = nullptr;
	m_LimiterBypass.ProcessBlock(m_Limiter, context);

	if (sets > 0)
	{
		m_StageValues.SetSize(1, false);
		m_StageValues.SetValuesCount(Pellix::Audio::DSP::Filters::CPeakMeter::kInputParamsCount, false);
		MapMeter(variations->GetVariation(0), m_StageValues.GetVariation(0));
		m_Meter.SetInputParamsValues(m_StageValues.GetVariation(0));
	}
	m_Meter.ProcessBlock(outputs, outputs, frames, nullptr);
}

struct CBandora::CSteadyPlan
{
	CChainStage m_Stages[kChainItemCount];
	int m_Count;
	bool m_Limiting;
	// The bypassed limiter needs no block after the sample loop: past its tail, or at rest.
	bool m_LimiterSettled;
	CBrickwallLimiter::CStepper m_Limiter;
	CPeakMeter::CChannelStepper m_Meter;
	float m_PreGain;
	float m_PostGain;
};

bool CBandora::CanRunSteady(const float* input, int inputStride, const float* output, int outputStride,
                            int frames) const
{
	if (CBandoraLanes::GetPath() == CBandoraLanes::kPlain)
		return false;
	if (m_FadeIncrement != 0.0f || m_LimiterBypass.IsFading() || m_Chain.GetSize() != kChainItemCount)
		return false;
	// A resting item is off and settled until the next value set wakes it.
	for (uint32_t items = ~m_RestingItems & ((1u << kChainItemCount) - 1u); items != 0; items &= items - 1u)
	{
		if (m_Chain[__builtin_ctz(items)].m_Bypass->IsFading())
			return false;
	}
	if (input == nullptr || output == nullptr)
		return false;
	return IsSafeInPlace(input, inputStride, output, outputStride, frames);
}

void CBandora::BeginSteady(int frames, CSteadyPlan& plan)
{
	m_SettleSwitches = false;
	// From here on the block is the same as on the general path, stage by stage.
	m_StageValues.SetSize(0, false);
	IVector<IAudioStream>* chain = nullptr;
	int chainFrames = frames;
	if (m_Oversampling)
	{
		chainFrames = 2 * frames;
		m_OversamplingBuffer[0].GetSamples().SetSize(chainFrames, false);
		chain = &m_OversamplingBuffer;
	}

	// Items that are off still drive their filters with silence on the scratch streams; their copy of
	// the chain onto itself changes nothing, so they need not wait for the chain signal.
	CProcessContext context;
	context.inputs = chain;
	context.outputs = chain;
	context.frames = chainFrames;
	context.variations = &m_StageValues;
	plan.m_Count = 0;
	// What the skipped bypass managers would have grown the scratch streams to. Past the tail the silent
	// block leaves nothing in the scratch streams that anybody reads, but they still grow with the block,
	// so that a fade later allocates no more than it would have.
	int scratchFrames = m_RestingItems != 0 ? chainFrames : 0;
	// A resting item's state is already what silence past the tail leaves: the block only moves the
	// clock that its count of silence catches up with when it wakes.
	m_RestClock += chainFrames;
	for (uint32_t items = ~m_RestingItems & ((1u << kChainItemCount) - 1u); items != 0; items &= items - 1u)
	{
		const int i = __builtin_ctz(items);
		CFilterBypassManagerBase& bypass = *m_Chain[i].m_Bypass;
		const uint32_t bit = 1u << i;
		if (!bypass.IsActive())
		{
			// The block has no value sets to hand on.
			scratchFrames = chainFrames;
			if (m_ItemFilters[i]->ProcessSilencePastTail(chainFrames, nullptr))
			{
				m_RestingItems |= bit;
				m_RestStart[i] = m_RestClock;
				continue;
			}
			if (chain == nullptr)
			{
				// The host-rate chain runs on the output streams, which the caller has not handed over
				// yet; the item only reads silence, so the scratch streams stand in for them.
				m_ScratchStreams.SetSize(1, false);
				m_ScratchStreams[0].Grow(chainFrames);
				context.inputs = &m_ScratchStreams;
				context.outputs = &m_ScratchStreams;
			}
			bypass.ProcessBlock(*m_Chain[i].m_Filter, context);
			continue;
		}
		CChainStage& stage = plan.m_Stages[plan.m_Count++];
		stage.m_Item = i;
		stage.m_IsCompressor = m_ItemBiquads[i] == nullptr;
		if (stage.m_IsCompressor)
			stage.m_Compressor = m_Compressors[CompressorOfItem(i)].GetStepper();
		else
			stage.m_Biquad = m_ItemBiquads[i]->GetSection();
	}
	plan.m_Limiting = m_LimiterBypass.IsActive();
	plan.m_LimiterSettled = plan.m_Limiting;
	if (!plan.m_Limiting)
	{
		if (m_Limiter.IsAtRest())
		{
			// Silence leaves a limiter at rest as it is: a bypassed limiter is not driven through the two
			// seconds of its tail after a start.
			m_Limiter.CountSilentBlock(frames);
			plan.m_LimiterSettled = true;
		}
		else
		{
			plan.m_LimiterSettled = m_Limiter.ProcessSilencePastTail(frames, nullptr);
		}
		if (scratchFrames < frames)
			scratchFrames = frames;
	}
	if (scratchFrames > 0)
	{
		m_ScratchStreams.SetSize(1, false);
		m_ScratchStreams[0].Grow(scratchFrames);
	}
	// The limiter's state goes through the sample loop only while it limits.
	if (plan.m_Limiting)
		plan.m_Limiter = m_Limiter.GetStepper();
	else
		plan.m_Limiter = CBrickwallLimiter::CStepper();
	plan.m_Meter = m_Meter.GetChannelStepper(0);
	plan.m_PreGain = m_PreGain.GetGain();
	plan.m_PostGain = m_PostGain.GetGain();
}

void CBandora::WakeRestingItems()
{
	for (uint32_t items = m_RestingItems; items != 0; items &= items - 1u)
	{
		const int i = __builtin_ctz(items);
		for (int64_t skipped = m_RestClock - m_RestStart[i]; skipped > 0;)
		{
			const int frames = skipped > INT32_MAX ? INT32_MAX : static_cast<int>(skipped);
			m_ItemFilters[i]->CountSilentBlock(frames);
			skipped -= frames;
		}
	}
	m_RestingItems = 0;
}

void CBandora::EndSteady(CSteadyPlan& plan, IVector<IAudioStream>& outputs, int frames)
{
	m_PreGain.EndSteadyBlock();
	for (int k = 0; k < plan.m_Count; ++k)
	{
		const CChainStage& stage = plan.m_Stages[k];
		if (stage.m_IsCompressor)
			m_Compressors[CompressorOfItem(stage.m_Item)].EndStepper(stage.m_Compressor);
		else
			m_ItemBiquads[stage.m_Item]->EndSection(stage.m_Biquad);
	}
	m_PostGain.EndSteadyBlock();
	if (plan.m_Limiting)
	{
		m_Limiter.EndStepper(plan.m_Limiter);
	}
	else if (!plan.m_LimiterSettled)
	{
		CProcessContext context;
		context.inputs = &outputs;
		context.outputs = &outputs;
		context.frames = frames;
		context.variations = nullptr;
		m_LimiterBypass.ProcessBlock(m_Limiter, context);
	}
	m_Meter.EndChannelStepper(0, plan.m_Meter);
}

bool CBandora::ProcessSteadyBlock(const IConstVector<IAudioStream>& inputs, IVector<IAudioStream>& outputs,
                                  int frames)
{
	if (inputs.GetCount() < 1 || outputs.GetCount() < 1)
		return false;
	const IAudioStream& input = inputs.GetAt(0);
	IAudioStream& output = outputs.GetAt(0);
	const float* in = input.GetData();
	float* out = output.GetData();
	const int inStride = input.GetStride();
	const int outStride = output.GetStride();
	if (!CanRunSteady(in, inStride, out, outStride, frames))
		return false;

	CSteadyPlan plan;
	BeginSteady(frames, plan);
	CChainStage* stages = plan.m_Stages;
	const int count = plan.m_Count;
	CBrickwallLimiter::CStepper& limiter = plan.m_Limiter;
	CPeakMeter::CChannelStepper& meter = plan.m_Meter;
	const float preGain = plan.m_PreGain;
	const float postGain = plan.m_PostGain;
	if (!m_Oversampling)
	{
		CSteadyBlock block = {in, inStride, out, outStride, frames, preGain, postGain, plan.m_Limiting, &limiter, &meter};
		RunSteadyChain(block, stages, count);
	}
	else
	{
		// The chain runs at twice the rate between the gains, each part in one pass.
		const int chainFrames = 2 * frames;
		CMixedChain mixed = {stages, count};
		float* buffer = m_OversamplingBuffer[0].GetData();
		RunStages<true, false, false>(in, inStride, out, outStride, frames, preGain, CNoChain(), postGain, limiter,
		                              meter);
		m_Oversampler.Upsample(output, frames, buffer);
		RunStages<false, false, false>(buffer, 1, buffer, 1, chainFrames, preGain, mixed, postGain, limiter, meter);
		m_Oversampler.Downsample(buffer, frames, output);
		if (plan.m_Limiting)
			RunStages<false, true, true>(out, outStride, out, outStride, frames, preGain, CNoChain(), postGain,
			                             limiter, meter);
		else
			RunStages<false, true, false>(out, outStride, out, outStride, frames, preGain, CNoChain(), postGain,
			                              limiter, meter);
	}
	EndSteady(plan, outputs, frames);
	return true;
}

bool CBandora::ProcessSteadyPair(CBandora& first, CBandora& second, const IConstVector<IAudioStream>& inputs,
                                 IVector<IAudioStream>& outputs, int frames)
{
	const CBandoraLanes::EPath path = CBandoraLanes::GetPath();
	if (path < CBandoraLanes::kSSE2 || frames <= 0 || inputs.GetCount() < 2 || outputs.GetCount() < 2)
		return false;
	CBandora* channels[2] = {&first, &second};
	CBandoraLanes::CChannel lanes[2];
	for (int c = 0; c < 2; ++c)
	{
		const IAudioStream& input = inputs.GetAt(c);
		IAudioStream& output = outputs.GetAt(c);
		CBandoraLanes::CChannel& lane = lanes[c];
		lane.m_Input = input.GetData();
		lane.m_InputStride = input.GetStride();
		lane.m_Output = output.GetData();
		lane.m_OutputStride = output.GetStride();
		const CBandora& channel = *channels[c];
		if (!channel.CanRunSteady(lane.m_Input, lane.m_InputStride, lane.m_Output, lane.m_OutputStride, frames))
			return false;
		// The lanes run the chain at the host rate.
		if (channel.m_Oversampling)
			return false;
	}
	// One channel after the other reads the second input after the first output is written: the lanes
	// see the same only when no output overlaps another channel's stream.
	if (!IsSafeInPlace(lanes[1].m_Input, lanes[1].m_InputStride, lanes[0].m_Output, lanes[0].m_OutputStride, frames) ||
	    lanes[1].m_Input == lanes[0].m_Output ||
	    !IsSafeInPlace(lanes[0].m_Input, lanes[0].m_InputStride, lanes[1].m_Output, lanes[1].m_OutputStride, frames) ||
	    lanes[0].m_Input == lanes[1].m_Output ||
	    !IsSafeInPlace(lanes[0].m_Output, lanes[0].m_OutputStride, lanes[1].m_Output, lanes[1].m_OutputStride, frames) ||
	    lanes[0].m_Output == lanes[1].m_Output)
		return false;
	// Both chains must be the same number of biquads, either alone or each followed by its compressor.
	int count = -1;
	bool paired = false;
	for (int c = 0; c < 2; ++c)
	{
		int biquads = 0;
		int compressors = 0;
		// Whether every compressor follows a biquad directly and every biquad is followed by one.
		bool alternating = true;
		// Resting items are off.
		for (uint32_t items = ~channels[c]->m_RestingItems & ((1u << kChainItemCount) - 1u); items != 0;
		     items &= items - 1u)
		{
			const int i = __builtin_ctz(items);
			if (!channels[c]->m_Chain[i].m_Bypass->IsActive())
				continue;
			const bool compressor = channels[c]->m_ItemBiquads[i] == nullptr;
			if (compressor != (compressors < biquads))
				alternating = false;
			if (compressor)
				++compressors;
			else
				++biquads;
		}
		if (compressors != 0 && (!alternating || compressors != biquads))
			return false;
		if (count >= 0 && (biquads != count || paired != (compressors != 0)))
			return false;
		count = biquads;
		paired = compressors != 0;
	}
	if (count > CBandoraLanes::kMaxSections)
		return false;

	CSteadyPlan plans[2];
	CBiquadFilter::CSection sections[2][CBandoraLanes::kMaxSections];
	CFastCompressor::CStepper compressors[2][CBandoraLanes::kMaxSections];
	const int step = paired ? 2 : 1;
	for (int c = 0; c < 2; ++c)
	{
		CBandora& channel = *channels[c];
		// What Process does around the channel's own block.
		channel.m_SilentSamples = 0;
		channel.BeginSteady(frames, plans[c]);
		for (int k = 0; k < count; ++k)
		{
			sections[c][k] = plans[c].m_Stages[step * k].m_Biquad;
			if (paired)
				compressors[c][k] = plans[c].m_Stages[step * k + 1].m_Compressor;
		}
		lanes[c].m_PreGain = plans[c].m_PreGain;
		lanes[c].m_PostGain = plans[c].m_PostGain;
		lanes[c].m_Sections = sections[c];
		lanes[c].m_Compressors = paired ? compressors[c] : nullptr;
		lanes[c].m_Limiter = plans[c].m_Limiting ? &plans[c].m_Limiter : nullptr;
		lanes[c].m_Meter = &plans[c].m_Meter;
	}
	CBandoraLanes::Run(path, lanes, count, frames);
	for (int c = 0; c < 2; ++c)
	{
		for (int k = 0; k < count; ++k)
		{
			plans[c].m_Stages[step * k].m_Biquad = sections[c][k];
			if (paired)
				plans[c].m_Stages[step * k + 1].m_Compressor = compressors[c][k];
		}
		Pellix::Audio::DSP::CAudioStreamToStreams stream(&outputs.GetAt(c), false);
		channels[c]->EndSteady(plans[c], stream, frames);
	}
	return true;
}

void CBandora::ProcessOversampleSwitch(IVector<IAudioStream>& streams, int frames,
                                       IParamsVariations* variations)
{
	if (m_FadeIncrement == 0.0f)
	{
		ProcessChain(streams, frames, variations);
		return;
	}
	if (Pellix::Audio::DSP::FadeStreams(streams, streams, frames, m_FadeGain, m_FadeIncrement))
	{
		ProcessChain(streams, frames, variations);
		return;
	}
	if (m_FadeIncrement < 0.0f)
	{
		// Silence reached: the rest of this block is already processed in the new mode, from cleared
		// states and with the latest values seen during the fade-out.
		m_Oversampling = !m_Oversampling;
		m_FadeIncrement = -m_FadeIncrement;
		OnInitialize(true);
		SetInputParamsValues(m_StoredSet);
	}
	else
	{
		m_FadeIncrement = 0.0f;
	}
	ProcessChain(streams, frames, variations);
}

void CBandora::ProcessChain(IVector<IAudioStream>& streams, int frames, IParamsVariations* variations)
{
	const int sets = variations != nullptr ? variations->GetCount() : 0;
	IVector<IAudioStream>* chain = &streams;
	int chainFrames = frames;
	const bool oversampling =
	    m_Oversampling && streams.GetCount() > 0 && streams.GetAt(0).GetData() != nullptr;
	if (oversampling)
	{
		chainFrames = 2 * frames;
		Pellix::Audio::DSP::CDynamicAudioStream& buffer = m_OversamplingBuffer[0];
		buffer.GetSamples().SetSize(chainFrames, false);
		m_Oversampler.Upsample(streams.GetAt(0), frames, buffer.GetData());
		chain = &m_OversamplingBuffer;
	}

	CProcessContext context;
	context.inputs = chain;
	context.outputs = chain;
	context.frames = chainFrames;
	context.variations = &m_StageValues;
	// Runs of active biquads without ramps are processed together, sample by sample across the filters:
	// the same arithmetic in the same order per filter, so the output is bit-identical to one pass per
	// item. Items that are off and settled only drive their filter on the scratch streams and leave the
	// chain signal alone, so they do not break a run.
	const bool canGather =
	    chain->GetCount() > 0 && chain->GetAt(0).GetData() != nullptr && m_Chain.GetSize() == kChainItemCount;
	m_CascadeCount = 0;
	for (int i = 0; i < m_Chain.GetSize(); ++i)
	{
		m_StageValues.SetSize(sets, false);
		for (int j = 0; j < sets; ++j)
			UpdateChainItemParams(i, variations->GetVariation(j), m_StageValues.GetVariation(j), j);
		m_StageValues.TrimZeroVariations();
		if (m_Oversampling)
			m_StageValues.ConvertToDoubleRate();
		CFilterBypassManagerBase& bypass = *m_Chain[i].m_Bypass;
		const bool settled = !bypass.IsFading();
		if (canGather && settled && bypass.IsActive() && m_ItemBiquads[i] != nullptr &&
		    m_StageValues.GetCount() <= 1)
		{
			// What the filter's own block does first with a single set.
			if (m_StageValues.GetCount() == 1)
				m_ItemBiquads[i]->SetInputParamsValues(m_StageValues.GetVariation(0));
			m_Cascade[m_CascadeCount++] = m_ItemBiquads[i];
			continue;
		}
		if (!settled || bypass.IsActive())
			FlushCascade(*chain, chainFrames);
		bypass.ProcessBlock(*m_Chain[i].m_Filter, context);
	}
	FlushCascade(*chain, chainFrames);

	if (oversampling)
		m_Oversampler.Downsample(m_OversamplingBuffer[0].GetData(), frames, streams.GetAt(0));
}

void CBandora::FlushCascade(IVector<IAudioStream>& streams, int frames)
{
	if (m_CascadeCount == 0)
		return;
	IAudioStream& stream = streams.GetAt(0);
	float* data = stream.GetData();
	const int stride = stream.GetStride();
	CBiquadFilter::ProcessSeries(m_Cascade, m_CascadeCount, data, stride, data, stride, frames);
	m_CascadeCount = 0;
}

} // namespace PluginsFilters
