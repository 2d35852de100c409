// Drives one equalizer channel through mono blocks, and builds the same stage sequence from stand-alone
// filters as the reference that the channel's output must match bit for bit.
#pragma once

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/Filters/CBrickwallLimiter.h"
#include "Pellix/Audio/DSP/Filters/CFastCompressor.h"
#include "Pellix/Audio/DSP/Filters/CGain.h"
#include "Pellix/Audio/DSP/Filters/CPassFilter.h"
#include "Pellix/Audio/DSP/Filters/CPeakFilter.h"
#include "Pellix/Audio/DSP/Filters/CShelfFilter.h"
#include "PluginsFilters/CBandora.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace BandoraTest
{

using Pellix::Audio::DSP::CParamsValues;
using PluginsFilters::CBandora;

// The channel's defaults (the "Flat" preset).
inline CParamsValues Defaults(const CBandora& channel)
{
	CParamsValues values(CBandora::kInputParamsCount);
	for (int i = 0; i < CBandora::kInputParamsCount; ++i)
		values.SetValue(i, channel.GetInputParams().GetAt(i).GetDefault());
	return values;
}

inline int Band(int band, int offset)
{
	return CBandora::kBandActive + CBandora::kParamsPerBand * band + offset;
}

// Deterministic noise in [-amplitude, amplitude].
inline std::vector<float> Noise(int count, float amplitude, uint32_t seed = 12345u)
{
	std::vector<float> samples(count);
	for (int i = 0; i < count; ++i)
	{
		seed = seed * 1664525u + 1013904223u;
		samples[i] = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
	}
	return samples;
}

// Runs any mono filter over a whole signal in blocks, with the given variations for each block.
inline void RunMono(Pellix::Audio::DSP::IFilter& filter, const float* input, float* output, int frames,
                    Pellix::Audio::DSP::IParamsVariations* variations)
{
	Pellix::Audio::DSP::CAudioStream in(const_cast<float*>(input), 0, frames, 1);
	Pellix::Audio::DSP::CAudioStream out(output, 0, frames, 1);
	Pellix::Audio::DSP::CAudioStreamToStreams inputs(&in, false);
	Pellix::Audio::DSP::CAudioStreamToStreams outputs(&out, false);
	Pellix::Audio::DSP::CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = frames;
	context.variations = variations;
	filter.Process(context);
}

// Initialise with the switches already settled: a set applied before the sample rate is known switches
// every stage at once, so processing starts without the 60 ms fades of the first set.
inline void Prepare(CBandora& channel, double rate, const CParamsValues& values)
{
	channel.SetInputParamsValues(values);
	channel.Initialize(rate, false);
	channel.SetInputParamsValues(values);
}

// The compressor values for "Non Linear" n and "Comp-Dist" p in percent; set 0 or increments.
inline std::vector<float> CompressorValues(float nonLinear, float distance, bool increments)
{
	const float n = nonLinear * 0.01f;
	if (increments)
		return {0.0f, 0.0f, -6.0f * n, -0.4f * n, 5.0f * n};
	float u = 1.0f - distance * 0.01f;
	u = u * u;
	u = u * u;
	return {0.25f * u, 0.5f * u, 5.0f - 6.0f * n, 0.5f - 0.4f * n, 5.0f * n};
}

// The stages a channel with settled switches runs, rebuilt from stand-alone filters: pre gain, the
// active chain items in chain order, post gain, then the limiter when it is on.
class CReferenceChain
{
public:
	CReferenceChain(double rate, const CParamsValues& values) : m_Rate(rate)
	{
		auto on = [&](int index) { return values.GetValue(index) > 0.5f; };
		const bool nonLinear = values.GetValue(CBandora::kNonLinear) > 0.0f;
		Add(new Pellix::Audio::DSP::Filters::CGain(), kPre);
		if (on(CBandora::kLowActive))
		{
			if (on(CBandora::kLowCut))
				Add(new Pellix::Audio::DSP::Filters::CHighPassFilter(), kLowCut);
			else
				Add(new Pellix::Audio::DSP::Filters::CLowShelfFilter(), kLowShelf);
			if (nonLinear)
				Add(new Pellix::Audio::DSP::Filters::CFastCompressor(), kCompressor);
		}
		for (int band = 0; band < CBandora::kBandCount; ++band)
		{
			if (!on(Band(band, 0)))
				continue;
			Add(new Pellix::Audio::DSP::Filters::CPeakFilter(), kPeak + band);
			if (nonLinear)
				Add(new Pellix::Audio::DSP::Filters::CFastCompressor(), kCompressor);
		}
		if (on(CBandora::kHighActive))
		{
			if (on(CBandora::kHighCut))
				Add(new Pellix::Audio::DSP::Filters::CLowPassFilter(), kHighCut);
			else
				Add(new Pellix::Audio::DSP::Filters::CHighShelfFilter(), kHighShelf);
			if (nonLinear)
				Add(new Pellix::Audio::DSP::Filters::CFastCompressor(), kCompressor);
		}
		Add(new Pellix::Audio::DSP::Filters::CGain(), kPost);
		if (values.GetValue(CBandora::kLimiter) >= 0.5f)
			Add(new Pellix::Audio::DSP::Filters::CBrickwallLimiter(1), kLimiterStage);
		for (CStage& stage : m_Stages)
		{
			stage.filter->Initialize(rate, true);
			if (auto* compressor =
			        dynamic_cast<Pellix::Audio::DSP::Filters::CFastCompressor*>(stage.filter.get()))
				compressor->SetUpdateShift(4);
			const std::vector<float> mapped = Map(stage.kind, values, false);
			CParamsValues set(static_cast<int>(mapped.size()), mapped.data());
			stage.filter->SetInputParamsValues(set);
		}
	}

	// One block; sets 0 and (optionally) 1 of the channel's values, as a producer would give them.
	void Process(const float* input, float* output, int frames, const CParamsValues* start,
	             const CParamsValues* increments)
	{
		const float* source = input;
		for (CStage& stage : m_Stages)
		{
			Pellix::Audio::DSP::CDynamicParamsVariations sets;
			if (start != nullptr && stage.kind != kLimiterStage)
			{
				AddSet(sets, Map(stage.kind, *start, false));
				if (increments != nullptr)
					AddSet(sets, Map(stage.kind, *increments, true));
				sets.TrimZeroVariations();
			}
			RunMono(*stage.filter, source, output, frames, start != nullptr ? &sets : nullptr);
			source = output;
		}
	}

private:
	enum
	{
		kPre,
		kPost,
		kLowShelf,
		kLowCut,
		kHighShelf,
		kHighCut,
		kCompressor,
		kLimiterStage,
		kPeak
	};

	struct CStage
	{
		std::unique_ptr<Pellix::Audio::DSP::IFilter> filter;
		int kind;
	};

	void Add(Pellix::Audio::DSP::IFilter* filter, int kind)
	{
		m_Stages.push_back(CStage{std::unique_ptr<Pellix::Audio::DSP::IFilter>(filter), kind});
	}

	static void AddSet(Pellix::Audio::DSP::CDynamicParamsVariations& sets, const std::vector<float>& values)
	{
		const int index = sets.GetCount();
		sets.SetSize(index + 1, false);
		Pellix::Audio::DSP::CDynamicParamsValues& set = sets.GetVariation(index);
		set.SetSize(static_cast<int>(values.size()), false);
		for (size_t i = 0; i < values.size(); ++i)
			set.SetValue(static_cast<int>(i), values[i]);
	}

	static std::vector<float> Map(int kind, const CParamsValues& v, bool increments)
	{
		switch (kind)
		{
		case kPre:
			return {v.GetValue(CBandora::kPre)};
		case kPost:
			return {v.GetValue(CBandora::kPost)};
		case kLowShelf:
			return {v.GetValue(CBandora::kLowFreq), v.GetValue(CBandora::kLowGain)};
		case kLowCut:
			return {v.GetValue(CBandora::kLowFreq)};
		case kHighShelf:
			return {v.GetValue(CBandora::kHighFreq), v.GetValue(CBandora::kHighGain)};
		case kHighCut:
			return {v.GetValue(CBandora::kHighFreq)};
		case kCompressor:
			return CompressorValues(v.GetValue(CBandora::kNonLinear), v.GetValue(CBandora::kCompDist),
			                        increments);
		case kLimiterStage:
			return {0.5f, 3.0f};
		default:
			break;
		}
		const int band = kind - kPeak;
		return {v.GetValue(Band(band, 1)), v.GetValue(Band(band, 2)), v.GetValue(Band(band, 3))};
	}

	double m_Rate;
	std::vector<CStage> m_Stages;
};

// A channel and its input and output signal, processed in blocks.
struct CChannelRun
{
	// Processes input[first, first + frames) into output, with optional variations.
	static void Block(CBandora& channel, const std::vector<float>& input, std::vector<float>& output,
	                  int first, int frames, Pellix::Audio::DSP::IParamsVariations* variations = nullptr)
	{
		RunMono(channel, input.data() + first, output.data() + first, frames, variations);
	}

	static void All(CBandora& channel, const std::vector<float>& input, std::vector<float>& output,
	                int blockSize, Pellix::Audio::DSP::IParamsVariations* variations = nullptr)
	{
		output.assign(input.size(), 0.0f);
		const int total = static_cast<int>(input.size());
		for (int first = 0; first < total; first += blockSize)
		{
			const int frames = first + blockSize <= total ? blockSize : total - first;
			Block(channel, input, output, first, frames, variations);
		}
	}
};

} // namespace BandoraTest
