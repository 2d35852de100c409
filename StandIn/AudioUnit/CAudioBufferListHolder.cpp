/*
 * Builds a variable-length audio buffer list in aligned raw storage and points its buffers at
 * owned float samples. Allocate sizes the list for a buffer count and drops any owned samples.
 * AllocateForFormat calls Allocate, then owns one zeroed float block split into equal per-buffer
 * regions. Reset, run last by AllocateForFormat and callable again later, restores each buffer's
 * data pointer and byte size from that block.
 */
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"

#include <algorithm>

namespace StandIn
{
namespace AudioUnit
{

void CAudioBufferListHolder::Allocate(uint32_t numberBuffers)
{
	const size_t bytes = AudioBufferListByteSize(numberBuffers);
	// Rounds the byte size up to whole max_align_t units; the trailing () zero-fills them.
	const size_t slots = (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
	m_List.reset(new std::max_align_t[slots]());
	Get()->m_NumberBuffers = numberBuffers;
	for (uint32_t i = 0; i < numberBuffers; ++i)
		Get()->m_Buffers[i] = AudioBuffer{0, 0, nullptr};
	m_Samples.clear();
	m_Frames = 0;
	m_BytesPerFrame = 0;
}

void CAudioBufferListHolder::AllocateForFormat(const AudioStreamFormat& format, uint32_t frames)
{
	const bool interleaved = (format.m_FormatFlags & kStreamFormatFlagNonInterleaved) == 0;
	const uint32_t channels = format.m_ChannelsPerFrame;
	const uint32_t buffers = interleaved ? 1 : channels;
	Allocate(buffers);
	const uint32_t channelsPerBuffer = interleaved ? channels : 1;
	m_Samples.assign(static_cast<size_t>(frames) * channels, 0.0f);
	m_Frames = frames;
	m_BytesPerFrame = channelsPerBuffer * static_cast<uint32_t>(sizeof(float));
	for (uint32_t i = 0; i < buffers; ++i)
		Get()->m_Buffers[i].m_NumberChannels = channelsPerBuffer;
	// m_Frames is already set here, so the clamp inside Reset does not cut the requested frames.
	Reset(frames);
}

void CAudioBufferListHolder::Reset(uint32_t frames)
{
	AudioBufferList* list = Get();
	if (list == nullptr)
		return;
	frames = std::min(frames, m_Frames);
	for (uint32_t i = 0; i < list->m_NumberBuffers; ++i)
	{
		AudioBuffer& buffer = list->m_Buffers[i];
		// Non-interleaved stereo at 512 frames gives bytesPerFrame 4, so buffer 1 starts at 512
		// floats; interleaved has one buffer at 0 sized frames*8.
		const size_t start = static_cast<size_t>(i) * m_Frames * (m_BytesPerFrame / sizeof(float));
		buffer.m_Data = m_Samples.empty() ? nullptr : m_Samples.data() + start;
		buffer.m_DataByteSize = frames * m_BytesPerFrame;
	}
}

} // namespace AudioUnit
} // namespace StandIn
