// Views of host sample buffers: one channel of a possibly interleaved buffer, a vector of such
// records handed to a filter for one block, and a single stream seen as a vector of one.
#pragma once

#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CAudioStream : public IAudioStream
{
public:
	CAudioStream() = default;
	CAudioStream(float* data, int channel, int length, int channels, bool owns = false)
	    : m_Data(data), m_Channel(channel), m_Length(length), m_Channels(channels), m_Owns(owns)
	{
	}
	// Owning a buffer makes a record unsafe to copy.
	CAudioStream(const CAudioStream&) = delete;
	CAudioStream& operator=(const CAudioStream&) = delete;
	~CAudioStream() override;

	const float* GetData() const override { return m_Data + m_Channel; }
	float* GetData() override { return m_Data + m_Channel; }
	// Frames: all interleaved samples divided by the channel count.
	int GetLength() const override { return m_Channels != 0 ? m_Length / m_Channels : m_Length; }
	int GetStride() const override { return m_Channels; }

	// Filled in place for every block by the code that wraps host buffers.
	float* m_Data = nullptr;
	int m_Channel = 0;
	int m_Length = 0;
	int m_Channels = 1;
	bool m_Owns = false;
};

// A vector over an array of stream records; the records are not range-checked.
class CAudioStreams : public Containers::IVector<IAudioStream>
{
public:
	CAudioStreams(int count, CAudioStream* streams, bool owns);
	CAudioStreams(const CAudioStreams&) = delete;
	CAudioStreams& operator=(const CAudioStreams&) = delete;
	~CAudioStreams() override;

	int GetCount() const override { return m_Count; }
	const IAudioStream& GetAt(int index) const override { return m_Streams[index]; }
	IAudioStream& GetAt(int index) override { return m_Streams[index]; }

private:
	CAudioStream* m_Streams;
	bool m_Owns;
	int m_Count;
};

// One stream as a vector of one: every index reaches the stream.
class CAudioStreamToStreams : public Containers::IVector<IAudioStream>
{
public:
	CAudioStreamToStreams(IAudioStream* stream, bool owns);
	CAudioStreamToStreams(const CAudioStreamToStreams&) = delete;
	CAudioStreamToStreams& operator=(const CAudioStreamToStreams&) = delete;
	~CAudioStreamToStreams() override;

	int GetCount() const override { return m_Count; }
	const IAudioStream& GetAt(int) const override { return *m_Stream; }
	IAudioStream& GetAt(int) override { return *m_Stream; }

private:
	IAudioStream* m_Stream;
	bool m_Owns;
	int m_Count;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
