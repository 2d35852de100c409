// A peak envelope follower that also remembers, per channel, the largest envelope seen since its
// memory was last cleared: the "Peak Max" reading of the peak meter.
#pragma once

#include "Pellix/Audio/DSP/Algorithm/TPeakEnvelopeFollower.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

template <class T> class TMemPeakEnvelopeFollower : public TPeakEnvelopeFollower<T>
{
public:
	explicit TMemPeakEnvelopeFollower(int channelCount)
	    : TPeakEnvelopeFollower<T>(channelCount), m_Memory(this->m_ChannelCount)
	{
		ClearMemory();
	}

	TMemPeakEnvelopeFollower(const TMemPeakEnvelopeFollower&) = default;
	TMemPeakEnvelopeFollower& operator=(const TMemPeakEnvelopeFollower&) = default;

	T GetMemory(int channel) const { return m_Memory[channel]; }
	// For block loops that keep the memory in a local.
	void SetMemory(int channel, T memory) { m_Memory[channel] = memory; }

	// The memory takes the channel's envelope when that is higher.
	void UpdateMemory(int channel)
	{
		const T envelope = this->m_Envelopes[channel];
		if (envelope > m_Memory[channel])
			m_Memory[channel] = envelope;
	}

	// Reset leaves the memory alone; only this clears it.
	void ClearMemory()
	{
		for (int c = 0; c < this->m_ChannelCount; ++c)
			m_Memory[c] = T(0);
	}

private:
	Core::TDynamicVector<T> m_Memory;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
