// Two separate input and two output channels of one block, with the stream vectors and the block
// record a filter is handed: the audio of tests of stereo filters.
#pragma once

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CProcessContext.h"

#include <cstddef>
#include <vector>

namespace PellixTest
{

class CStereoBlock
{
public:
	explicit CStereoBlock(int frames) { SetFrames(frames); }
	CStereoBlock(const CStereoBlock&) = delete;
	CStereoBlock& operator=(const CStereoBlock&) = delete;

	// Inputs become 0, outputs a marker that no filter writes by chance.
	void SetFrames(int frames)
	{
		for (int c = 0; c < 2; ++c)
		{
			m_In[c].assign(static_cast<std::size_t>(frames), 0.0f);
			m_Out[c].assign(static_cast<std::size_t>(frames), -7.0f);
			m_InRecords[c].m_Data = m_In[c].data();
			m_InRecords[c].m_Length = frames;
			m_OutRecords[c].m_Data = m_Out[c].data();
			m_OutRecords[c].m_Length = frames;
		}
		m_Frames = frames;
	}

	Pellix::Audio::DSP::CProcessContext Context(Pellix::Audio::DSP::IParamsVariations* variations = nullptr)
	{
		Pellix::Audio::DSP::CProcessContext context;
		context.inputs = &m_Inputs;
		context.outputs = &m_Outputs;
		context.frames = m_Frames;
		context.variations = variations;
		return context;
	}

	std::vector<float> m_In[2];
	std::vector<float> m_Out[2];
	Pellix::Audio::DSP::CAudioStream m_InRecords[2];
	Pellix::Audio::DSP::CAudioStream m_OutRecords[2];
	Pellix::Audio::DSP::CAudioStreams m_Inputs{2, m_InRecords, false};
	Pellix::Audio::DSP::CAudioStreams m_Outputs{2, m_OutRecords, false};
	int m_Frames = 0;
};

} // namespace PellixTest
