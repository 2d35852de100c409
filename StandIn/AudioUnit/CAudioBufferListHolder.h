// Owns the memory of a variable-length AudioBufferList, and optionally the samples behind it.
#pragma once

#include "StandIn/AudioUnit/AUTypes.h"

#include <memory>
#include <vector>

namespace StandIn
{
namespace AudioUnit
{

class CAudioBufferListHolder
{
public:
	CAudioBufferListHolder() = default;

	// A list of `numberBuffers` empty buffers (no data, 0 channels).
	void Allocate(uint32_t numberBuffers);
	// A list laid out for the format (one buffer per channel, or one interleaved buffer) with owned,
	// zeroed samples for `frames` frames.
	void AllocateForFormat(const AudioStreamFormat& format, uint32_t frames);
	// Points every buffer back at the owned samples with the size of `frames` frames (at most the
	// allocated frames); what a render callback may have redirected is undone.
	void Reset(uint32_t frames);

	AudioBufferList* Get() { return reinterpret_cast<AudioBufferList*>(m_List.get()); }
	const AudioBufferList* Get() const { return reinterpret_cast<const AudioBufferList*>(m_List.get()); }
	uint32_t GetFrames() const { return m_Frames; }

private:
	std::unique_ptr<std::max_align_t[]> m_List;
	std::vector<float> m_Samples;
	uint32_t m_Frames = 0;
	uint32_t m_BytesPerFrame = 0;
};

} // namespace AudioUnit
} // namespace StandIn
