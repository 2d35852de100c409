// An owned, growable mono sample buffer: the scratch outputs of the bypass manager and the inner
// buffers of composite filters.
#pragma once

#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CDynamicAudioStream : public virtual IAudioStream
{
public:
	typedef Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> TSamples;

	CDynamicAudioStream() = default;
	CDynamicAudioStream(const CDynamicAudioStream& other) : m_Samples(other.m_Samples) {}
	CDynamicAudioStream& operator=(const CDynamicAudioStream& other);

	const float* GetData() const override { return m_Samples.GetData(); }
	float* GetData() override { return m_Samples.GetData(); }
	int GetLength() const override { return m_Samples.GetSize(); }
	int GetStride() const override { return 1; }

	// The owner sets the length here (SetSize with its allowShrink flag).
	TSamples& GetSamples() { return m_Samples; }
	const TSamples& GetSamples() const { return m_Samples; }

	// Makes the stream at least frames long without giving storage back; samples already held stay.
	void Grow(int frames)
	{
		if (frames > m_Samples.GetSize())
			m_Samples.SetSize(frames, false);
	}

private:
	TSamples m_Samples;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
