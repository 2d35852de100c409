// Runs blocks of a mono filter the way the plug-in core does (one input and one output stream), and
// builds the value vectors and variations the blocks carry.
#pragma once

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/IFilter.h"

#include <initializer_list>
#include <vector>

namespace PellixTest
{

// One block through filter.Process; returns the output samples.
inline std::vector<float> ProcessMono(Pellix::Audio::DSP::IFilter& filter, const std::vector<float>& input,
                                      Pellix::Audio::DSP::IParamsVariations* variations = nullptr)
{
	using namespace Pellix::Audio::DSP;
	std::vector<float> in(input);
	std::vector<float> out(input.size(), -12345.0f);
	const int frames = static_cast<int>(input.size());
	CAudioStream inStream(in.data(), 0, frames, 1);
	CAudioStream outStream(out.data(), 0, frames, 1);
	CAudioStreamToStreams inputs(&inStream, false);
	CAudioStreamToStreams outputs(&outStream, false);
	CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = frames;
	context.variations = variations;
	filter.Process(context);
	return out;
}

inline Pellix::Audio::DSP::CParamsValues MakeValues(std::initializer_list<float> values)
{
	const std::vector<float> copy(values);
	return Pellix::Audio::DSP::CParamsValues(static_cast<int>(copy.size()), copy.data());
}

// Value sets as rows: the start values, then the per-sample differences.
inline void SetVariations(Pellix::Audio::DSP::CDynamicParamsVariations& variations,
                          const std::vector<std::vector<float>>& sets)
{
	int count = 0;
	for (const auto& set : sets)
		count = static_cast<int>(set.size());
	variations.SetSize(static_cast<int>(sets.size()), true);
	variations.SetValuesCount(count, true);
	int k = 0;
	for (const auto& set : sets)
	{
		int j = 0;
		for (float value : set)
			variations.GetVariation(k).SetValue(j++, value);
		++k;
	}
}

} // namespace PellixTest
