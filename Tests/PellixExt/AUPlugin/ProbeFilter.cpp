/*
 * Builds a test filter whose parameters and legacy presets come from an SProbeConfig, and which
 * logs every call the host adapter makes into it. The constructor describes the input and output
 * parameters first, then derives the presets from the input defaults it just set. Process and
 * ProcessSilence each append a snapshot made by Record to m_Blocks before writing their outputs.
 * SetInputParamsValues appends to m_Pushed. TakeBlocks and TakePushedValues hand these logs over
 * and leave them empty, so each read sees only what happened since the previous one.
 */
#include "ProbeFilter.h"

#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/Audio/MIDI/IMIDIEvent.h"

#include <algorithm>

namespace PellixTest
{
using namespace Pellix;
namespace DSP = Pellix::Audio::DSP;

CProbeFilter::CProbeFilter(const SProbeConfig& config)
    : m_Config(config), m_Info("Probe", "1", "", "A filter of the adapter's tests"),
      m_OutputValues(config.outputParams), m_ProcessInfo(config.inputStreams, config.outputStreams)
{
	// The collection is sized before the loop because the loop writes entries by index.
	m_InputInfos.SetSize(config.inputParams);
	for (int k = 0; k < config.inputParams; ++k)
	{
		std::string name = "P" + std::to_string(k);
		if (k == 0)
			name += config.longNameSuffix;
		// The trigger check comes after the suffix, so with triggerParam 0 the trigger is named
		// "P0" plus the suffix. A triggerParam outside 0 to inputParams-1 makes no parameter a
		// trigger.
		if (k == config.triggerParam)
			m_InputInfos[k] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeTrigger,
			                                                 name.c_str(), "", "", nullptr, 0.0f, 1.0f, 0.0f);
		else
			m_InputInfos[k] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeReal, name.c_str(),
			                                                 "", "", nullptr, 0.0f, 10.0f, 2.0f * k);
	}
	m_OutputInfos.SetSize(config.outputParams);
	for (int j = 0; j < config.outputParams; ++j)
	{
		const std::string name = "O" + std::to_string(j);
		m_OutputInfos[j] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeReal, name.c_str(),
		                                                  "", "", nullptr, 0.0f, 1.0f, 0.0f);
	}
	// The defaults are read back from the infos just built, so a trigger contributes its default
	// of 0.
	std::vector<float> defaults;
	for (int k = 0; k < config.inputParams; ++k)
		defaults.push_back(m_InputInfos[k].GetDefault());
	std::vector<DSP::CLegacyPreset> presets;
	// Clamping at 0 keeps a negative preset count from becoming a huge size_t in reserve.
	presets.reserve(static_cast<size_t>(std::max(config.presets, 0)));
	for (int n = 0; n < config.presets; ++n)
	{
		std::vector<float> inputs = defaults;
		// Preset 0 keeps the defaults. Preset n sets every input to n, so preset 2 with three
		// inputs gives {2, 2, 2}.
		if (n > 0)
			inputs.assign(defaults.size(), static_cast<float>(n));
		// With zero input parameters the values get a null pointer and a count of 0, not the
		// data() of an empty vector.
		const DSP::CParamsValues values(config.inputParams, inputs.empty() ? nullptr : inputs.data());
		// The temporary name string lives until the end of this full expression, so its c_str
		// stays valid while the preset is constructed.
		presets.emplace_back(0, values, n == 0 ? "Flat" : ("Preset " + std::to_string(n)).c_str(), "");
	}
	m_Presets.reset(new DSP::CLegacyPresets(static_cast<int>(presets.size()), presets.data()));
}

void CProbeFilter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	// Values are copied in order, so m_Pushed gets one entry per call, including empty ones.
	std::vector<float> copy;
	for (int i = 0; i < values.GetCount(); ++i)
		copy.push_back(values.GetValue(i));
	m_Pushed.push_back(copy);
}

SProbeBlock CProbeFilter::Record(const DSP::CProcessContext& context, bool silent) const
{
	SProbeBlock block;
	block.silent = silent;
	block.frames = context.frames;
	if (context.variations != nullptr)
	{
		for (int s = 0; s < context.variations->GetCount(); ++s)
		{
			const Containers::IConstValueVector<float>& set = context.variations->GetVariation(s);
			std::vector<float> values;
			// Only the first inputParams values of each set are kept, so a longer set is truncated
			// in the log.
			for (int i = 0; i < set.GetCount() && i < m_Config.inputParams; ++i)
				values.push_back(set.GetValue(i));
			block.sets.push_back(values);
		}
	}
	if (context.inputs != nullptr)
		for (int i = 0; i < context.inputs->GetCount(); ++i)
		{
			// Strides and data pointers are recorded, not samples. A test can compare addresses,
			// for example to see whether input and output share a buffer.
			block.inputStrides.push_back(context.inputs->GetAt(i).GetStride());
			block.inputData.push_back(context.inputs->GetAt(i).GetData());
		}
	if (context.outputs != nullptr)
		for (int i = 0; i < context.outputs->GetCount(); ++i)
		{
			block.outputStrides.push_back(context.outputs->GetAt(i).GetStride());
			block.outputData.push_back(context.outputs->GetAt(i).GetData());
		}
	if (context.events != nullptr)
	{
		// The iterator is owned by the unique_ptr and deleted when this block ends.
		std::unique_ptr<Containers::IConstIterator<Audio::MIDI::IConstMIDIEvent>> it(
		    context.events->CreateIterator());
		for (it->First(); !it->IsEnd(); it->Next())
		{
			const Audio::MIDI::IConstMIDIEvent& event = it->GetCurrent();
			// Each event is copied as GetSize raw bytes.
			block.events.emplace_back(event.GetData(), event.GetData() + event.GetSize());
		}
	}
	return block;
}

void CProbeFilter::Process(const DSP::CProcessContext& context)
{
	m_Blocks.push_back(Record(context, false));
	const int count = context.outputs->GetCount();
	for (int i = 0; i < count; ++i)
	{
		DSP::IAudioStream& out = context.outputs->GetAt(i);
		// An output stream with no matching input stream is filled with zeros. With 2 outputs and
		// 1 input, stream 1 is silent.
		const bool hasInput = context.inputs != nullptr && i < context.inputs->GetCount();
		const float* in = hasInput ? context.inputs->GetAt(i).GetData() : nullptr;
		const int inStride = hasInput ? context.inputs->GetAt(i).GetStride() : 0;
		float* data = out.GetData();
		const int stride = out.GetStride();
		for (int n = 0; n < context.frames; ++n)
			data[n * stride] = in != nullptr ? 2.0f * in[n * inStride] : 0.0f;
	}
}

bool CProbeFilter::ProcessSilence(const DSP::CProcessContext& context)
{
	m_Blocks.push_back(Record(context, true));
	if (context.outputs != nullptr)
		for (int i = 0; i < context.outputs->GetCount(); ++i)
		{
			DSP::IAudioStream& out = context.outputs->GetAt(i);
			float* data = out.GetData();
			for (int n = 0; n < context.frames; ++n)
				data[n * out.GetStride()] = 0.0f;
		}
	// The result is false in every case.
	return false;
}

std::vector<SProbeBlock> CProbeFilter::TakeBlocks()
{
	std::vector<SProbeBlock> blocks;
	// Swapping empties m_Blocks, so the next take returns only later blocks.
	blocks.swap(m_Blocks);
	return blocks;
}

std::vector<std::vector<float>> CProbeFilter::TakePushedValues()
{
	std::vector<std::vector<float>> pushed;
	pushed.swap(m_Pushed);
	return pushed;
}
} // namespace PellixTest
