// One mono channel of the equalizer: pre gain, an optional 2x oversampled chain of shelves or cuts,
// five peak bands and seven compressors, post gain, limiter and peak meter, every stage switched
// click-free. The stereo and mid/side equalizers run pairs of it.
#pragma once

#include "Pellix/Audio/DSP/Algorithm/Oversampler2x.h"
#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/CDynamicAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CFilterBypassManager.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/Filters/CBrickwallLimiter.h"
#include "Pellix/Audio/DSP/Filters/CFastCompressor.h"
#include "Pellix/Audio/DSP/Filters/CGain.h"
#include "Pellix/Audio/DSP/Filters/CPassFilter.h"
#include "Pellix/Audio/DSP/Filters/CPeakFilter.h"
#include "Pellix/Audio/DSP/Filters/CPeakMeter.h"
#include "Pellix/Audio/DSP/Filters/CShelfFilter.h"
#include "Pellix/Containers/TPointersValueVector.h"
#include "Pellix/Core/CDirty.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/Math/CFunctionsComposition.h"
#include "Pellix/Math/TFunctionsOperation.h"

#include <cstdint>

namespace PluginsFilters
{

class CBandora : public Pellix::Audio::DSP::CBaseCoreDSPFilter
{
public:
	// Input parameter indices; band n (from 0) has its four parameters at kBandActive + 4n.
	enum
	{
		kLimiter = 0,
		kOversample,
		kNonLinear,
		kCompDist,
		kClipReset,
		kPre,
		kLowActive,
		kLowFreq,
		kLowGain,
		kLowCut,
		kHighActive,
		kHighFreq,
		kHighGain,
		kHighCut,
		kBandActive,
		kBandFreq,
		kBandBandwidth,
		kBandGain,
		kPost = 34,
		kInputParamsCount = 35
	};
	enum
	{
		kParamsPerBand = 4,
		kBandCount = 5,
		kCompressorCount = 7,
		kChainItemCount = 16,
		kOutputParamsCount = 3,
		kCurveCount = 9
	};

	// The filter is one of the channel's members; the bypass manager is owned by the channel.
	struct FilterChainItem
	{
		Pellix::Audio::DSP::IFilter* m_Filter = nullptr;
		Pellix::Audio::DSP::CFilterBypassManagerBase* m_Bypass = nullptr;
	};

	// Whether input `index` (a switch) is played as on at `value`: above 0.5, "Limiter" alone from 0.5.
	static bool IsSwitchOn(int index, float value)
	{
		// Written so that a NaN "Limiter" is on, as the limiter's bypass has always taken it.
		return index == kLimiter ? !(value < 0.5f) : value > 0.5f;
	}

	CBandora();
	// Copies settings and filter states; the copy gets fresh bypass managers, so its owner
	// initialises it and applies a parameter set before processing with it.
	CBandora(const CBandora& other);
	CBandora& operator=(const CBandora&) = delete;
	~CBandora() override;

	IFilter* Clone() const override;
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override;
	// After initialising, the switch states of the defaults and of the next parameter set take effect
	// at once: there is no sound yet to cross-fade from.
	void Initialize(double sampleRate, const bool& resetToDefaults) override;
	void ReleaseBuffers() override;
	// A whole parameter set at once: an "Oversample" change takes effect at once, without a fade.
	void SetInputParamsValues(const Pellix::Containers::IConstValueVector<float>& values) override;
	const Pellix::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
	int GetTailLength() const override;
	void UpdateOutputs() override;
	Pellix::Containers::IValueVector<float>& GetOutputParamsValues() override { return m_OutputValues; }
	Pellix::Containers::IValueVector<const Pellix::Math::IFunction&>& GetOutputCurvesValues() override
	{
		return m_CurvesValues;
	}
	Pellix::Containers::IVector<Pellix::Core::IDirty>& GetOutputCurvesDirty() override
	{
		return m_CurvesDirty;
	}
	Pellix::Audio::DSP::ILegacyPresets& GetLegacyPresets() override { return *m_Presets; }

	// A block without value sets for a pair of channels (the two channels of a stereo or mid/side
	// equalizer): when both channels can run it in vector lanes together, they do, with every sample,
	// filter state and meter value as each channel's own block would give them; otherwise false, with
	// nothing done, and the caller processes the channels one by one. Streams 0 and 1 belong to first
	// and second.
	static bool ProcessSteadyPair(CBandora& first, CBandora& second,
	                              const Pellix::Containers::IConstVector<Pellix::Audio::DSP::IAudioStream>& inputs,
	                              Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& outputs, int frames);

	// State of the oversampling switch: the fade runs on the chain input at the host rate.
	bool IsOversampling() const { return m_Oversampling; }
	float GetFadeGain() const { return m_FadeGain; }
	float GetFadeIncrement() const { return m_FadeIncrement; }
	const Pellix::Audio::DSP::CFilterBypassManagerBase& GetChainBypass(int item) const
	{
		return *m_Chain[item].m_Bypass;
	}
	const Pellix::Audio::DSP::CFilterBypassManagerBase& GetLimiterBypass() const { return m_LimiterBypass; }
	// The filters themselves, whose states tell two channels apart that have processed the same.
	const Pellix::Audio::DSP::CBaseCoreDSPFilter& GetChainFilter(int item) const { return *m_ItemFilters[item]; }
	const Pellix::Audio::DSP::Filters::CBrickwallLimiter& GetLimiter() const { return m_Limiter; }
	const Pellix::Audio::DSP::Filters::CPeakMeter& GetMeter() const { return m_Meter; }
	const Pellix::Math::CFunctionsProduct& GetResponseProduct() const { return m_ResponseProduct; }

protected:
	void OnSilence(int frames) override;
	void OnInitialize(const bool& resetToDefaults) override;
	// Ends every running stage fade at its target state.
	void SettleSwitches();
	void ProcessBlock(const Pellix::Containers::IConstVector<Pellix::Audio::DSP::IAudioStream>& inputs,
	                  Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& outputs, int frames,
	                  Pellix::Audio::DSP::IParamsVariations* variations) override;

private:
	typedef Pellix::CoreUtilities::TDynamicCollection<Pellix::Audio::DSP::CDynamicAudioStream,
	                                                  Pellix::Audio::DSP::IAudioStream>
	    TStreams;
	typedef Pellix::Core::TDynamicVector<FilterChainItem, Pellix::Core::CStepGrowthStrategy,
	                                     Pellix::Core::TEqualOperatorCopier<FilterChainItem>>
	    TChain;

	void BuildChain();
	void DefineParams();
	void CreateLegacyPresets();
	void WireCurves();
	void ApplySwitches(const Pellix::Containers::IConstValueVector<float>& values, bool smooth);
	void UpdateChainItemParams(int item, const Pellix::Containers::IConstValueVector<float>& source,
	                           Pellix::Audio::DSP::CDynamicParamsValues& target, int set) const;
	// The pre and post gain take one value each, the given input.
	static void MapGain(int input, const Pellix::Containers::IConstValueVector<float>& source,
	                    Pellix::Audio::DSP::CDynamicParamsValues& target);
	void MapMeter(const Pellix::Containers::IConstValueVector<float>& source,
	              Pellix::Audio::DSP::CDynamicParamsValues& target) const;
	void ProcessOversampleSwitch(Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& streams,
	                             int frames, Pellix::Audio::DSP::IParamsVariations* variations);
	void ProcessChain(Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& streams, int frames,
	                  Pellix::Audio::DSP::IParamsVariations* variations);
	// The stages of a steady block, gathered before its sample loop and handed back after it.
	struct CSteadyPlan;

	// Whether a block without value sets can run in one pass with these streams; changes nothing.
	bool CanRunSteady(const float* input, int inputStride, const float* output, int outputStride,
	                  int frames) const;
	// Gives the resting items the silence they have skipped and ends their rest.
	void WakeRestingItems();
	// Drives the items that are off, gathers the active ones and the states of the limiter and meter.
	void BeginSteady(int frames, CSteadyPlan& plan);
	// Hands the states back after the sample loop; outputs holds the channel's finished block.
	void EndSteady(CSteadyPlan& plan, Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& outputs,
	               int frames);
	// A block without value sets in which no stage fades: every active stage runs in one pass, sample by
	// sample (or one pass at each rate while oversampling). False, with nothing done, when the block
	// does not qualify.
	bool ProcessSteadyBlock(const Pellix::Containers::IConstVector<Pellix::Audio::DSP::IAudioStream>& inputs,
	                        Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& outputs, int frames);
	// Runs the gathered biquads over the chain streams, then forgets them.
	void FlushCascade(Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& streams, int frames);

	TChain m_Chain;
	Pellix::Audio::DSP::Filters::CLowShelfFilter m_LowShelf;
	Pellix::Audio::DSP::Filters::CHighPassFilter m_HighPass;
	Pellix::Audio::DSP::Filters::CHighShelfFilter m_HighShelf;
	Pellix::Audio::DSP::Filters::CLowPassFilter m_LowPass;
	Pellix::Core::TDynamicVector<Pellix::Audio::DSP::Filters::CPeakFilter, Pellix::Core::CStepGrowthStrategy,
	                             Pellix::Core::TEqualOperatorCopier<Pellix::Audio::DSP::Filters::CPeakFilter>>
	    m_PeakFilters;
	Pellix::Core::TDynamicVector<
	    Pellix::Audio::DSP::Filters::CFastCompressor, Pellix::Core::CStepGrowthStrategy,
	    Pellix::Core::TEqualOperatorCopier<Pellix::Audio::DSP::Filters::CFastCompressor>>
	    m_Compressors;
	Pellix::Audio::DSP::Filters::CGain m_PreGain;
	Pellix::Audio::DSP::Filters::CGain m_PostGain;
	Pellix::Audio::DSP::Filters::CBrickwallLimiter m_Limiter;
	Pellix::Audio::DSP::CFilterBypassManagerBase m_LimiterBypass;
	Pellix::Audio::DSP::Filters::CPeakMeter m_Meter;
	Pellix::Audio::DSP::CDynamicParamsVariations m_StageValues;
	// The values handed to one filter by SetInputParamsValues, kept so that a set applied on the
	// render thread (the oversampling flip, silence past the tail) allocates nothing.
	Pellix::Audio::DSP::CDynamicParamsValues m_ItemValues;
	TStreams m_OversamplingBuffer;
	// Shared by the 17 bypass managers for their dry copies: safe because stages run one at a time.
	TStreams m_ScratchStreams;
	bool m_LowSwitched;
	bool m_HighSwitched;
	Pellix::Audio::DSP::CBaseCoreDSPFilter* m_LowSection;
	Pellix::Audio::DSP::CBaseCoreDSPFilter* m_HighSection;
	bool m_Oversampling;
	// Negative while the chain input fades out, positive while it fades back in, 0 when steady.
	float m_FadeIncrement;
	float m_FadeGain;
	// The latest set seen during a fade-out, applied once the mode has flipped.
	Pellix::Audio::DSP::CDynamicParamsValues m_StoredSet;
	Pellix::Audio::DSP::Algorithm::Oversampler2x m_Oversampler;
	Pellix::Audio::DSP::CParamsValues m_OutputValues;
	Pellix::Containers::TPointersValueVector<const Pellix::Math::IFunction> m_CurvesValues;
	Pellix::Math::CFunctionsProduct m_ResponseProduct;
	Pellix::Math::CFunctionsComposition m_DBResponse;
	Pellix::Math::CFunctionsComposition m_LowResponse;
	Pellix::Math::CFunctionsComposition m_HighResponse;
	Pellix::Audio::DSP::ILegacyPresets* m_Presets;
	bool m_CurvesChanged;
	// True from Initialize until the first processed block.
	bool m_SettleSwitches;
	Pellix::CoreUtilities::TDynamicCollection<Pellix::Core::CDirty, Pellix::Core::IDirty> m_CurvesDirty;
	// The chain items' filters that are biquads (null for the compressors).
	Pellix::Audio::DSP::Filters::CBiquadFilter* m_ItemBiquads[kChainItemCount];
	// Steady active biquads gathered while walking the chain, run together sample by sample.
	Pellix::Audio::DSP::Filters::CBiquadFilter* m_Cascade[kChainItemCount];
	int m_CascadeCount;
	// The chain items' filters.
	Pellix::Audio::DSP::CBaseCoreDSPFilter* m_ItemFilters[kChainItemCount];
	// Bit i: item i is off and past its tail with the present settings, so a steady block skips it. Every
	// value set wakes the items: a new setting may lengthen a tail.
	uint32_t m_RestingItems;
	// The frames of the steady blocks so far, and its value when each resting item went to rest: what the
	// item's count of silence lacks when it wakes.
	int64_t m_RestClock;
	int64_t m_RestStart[kChainItemCount];
};

} // namespace PluginsFilters
