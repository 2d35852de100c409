// Elements of a plug-in instance: the global element's parameters (values and ramps) and the stream
// formats and buffers of the input and output elements.
#pragma once

#include "StandIn/AudioUnit/AUTypes.h"
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"

#include <atomic>
#include <memory>

namespace StandIn
{
namespace AudioUnit
{

// Parameter values are atomics: any host thread may set them while the render thread reads. Ramps
// and the slice are render-thread state: hosts schedule ramps between render calls on that thread.
class AUElement
{
public:
	AUElement() = default;
	AUElement(const AUElement&) = delete;
	AUElement& operator=(const AUElement&) = delete;
	virtual ~AUElement() = default;

	// Parameters 0 .. count - 1, all 0, no ramps; any earlier parameters go.
	void UseIndexedParameters(uint32_t count);
	uint32_t GetNumberOfParameters() const { return m_Count; }
	bool HasParameter(uint32_t id) const { return id < m_Count; }

	// kStatusInvalidParameter for an unknown id. Setting a value leaves a scheduled ramp in place.
	OSStatus SetParameter(uint32_t id, float value);
	OSStatus GetParameter(uint32_t id, float& value) const;
	// 0 for an unknown id.
	float GetParameter(uint32_t id) const { return HasParameter(id) ? m_Values[id].load() : 0.0f; }

	// Schedules a ramp for the next slice. kStatusInvalidParameter for an unknown id, a duration of 0
	// or values that are not finite.
	OSStatus SetRamp(uint32_t id, int32_t startOffset, uint32_t durationFrames, float startValue,
	                 float endValue);
	// The parameter over the current slice: the value at its first frame, at its end and the change
	// per frame. Without a ramp (or outside a slice) start = end = the value and delta = 0.
	// kStatusInvalidParameter for an unknown id.
	OSStatus GetRampSliceStartEnd(uint32_t id, float& start, float& end, float& delta) const
	{
		if (!HasParameter(id))
			return kStatusInvalidParameter;
		// Inline, because a render asks this of every parameter and most slices carry no ramp.
		if (!HasRampsInSlice() || !m_Ramps[id].m_Active)
		{
			start = end = m_Values[id].load();
			delta = 0.0f;
			return kStatusNoError;
		}
		GetRampedSliceStartEnd(m_Ramps[id], start, end, delta);
		return kStatusNoError;
	}

	// Whether the current slice has a ramp for any parameter; without one every parameter's slice is
	// its value alone.
	bool HasRampsInSlice() const { return m_ActiveRamps > 0 && m_InSlice && m_SliceFrames > 0; }

	// The base brackets each rendered block with these; the end stores every ramp's end value and
	// drops the ramps.
	void BeginSlice(uint32_t frames);
	void EndSlice();

private:
	struct SRamp
	{
		bool m_Active = false;
		int32_t m_StartOffset = 0;
		uint32_t m_Duration = 0;
		float m_StartValue = 0.0f;
		float m_EndValue = 0.0f;
	};

	float RampValueAt(const SRamp& ramp, double frame) const;
	void GetRampedSliceStartEnd(const SRamp& ramp, float& start, float& end, float& delta) const;

	uint32_t m_Count = 0;
	std::unique_ptr<std::atomic<float>[]> m_Values;
	std::unique_ptr<SRamp[]> m_Ramps;
	// How many of the ramps are active, so that a slice without any skips them all.
	uint32_t m_ActiveRamps = 0;
	bool m_InSlice = false;
	uint32_t m_SliceFrames = 0;
};

// An element with a stream format and a buffer list for rendering.
class AUIOElement : public AUElement
{
public:
	// 44100 Hz, two channels, non-interleaved floats.
	AUIOElement();

	const AudioStreamFormat& GetStreamFormat() const { return m_Format; }
	// Stores the format as given; checking it is the base's job.
	virtual OSStatus SetStreamFormat(const AudioStreamFormat& format);
	uint32_t GetNumberChannels() const { return m_Format.m_ChannelsPerFrame; }
	bool IsInterleaved() const { return (m_Format.m_FormatFlags & kStreamFormatFlagNonInterleaved) == 0; }
	// Buffers per block: one per channel, or one when interleaved.
	uint32_t GetNumberBuffers() const;

	// Owned buffers for up to `maxFrames` frames in the current format; Deallocate frees them.
	void AllocateBuffer(uint32_t maxFrames);
	void DeallocateBuffer();
	uint32_t GetAllocatedFrames() const { return m_Buffer.GetFrames(); }

	// The element's buffer list for the current block.
	AudioBufferList& GetBufferList() { return *m_Current; }

protected:
	CAudioBufferListHolder m_Buffer;
	AudioBufferList* m_Current = nullptr;

private:
	AudioStreamFormat m_Format;
};

class AUInputElement : public AUIOElement
{
public:
	void SetInputCallback(const AUInputCallback& callback) { m_Callback = callback; }
	bool HasInputCallback() const { return m_Callback.m_Callback != nullptr; }

	// Points the owned buffers at `frames` frames and lets the host's callback fill them or redirect
	// them. The result list is checked: same buffers and channels, data present and large enough.
	// kStatusNoInputConnection without a callback; the callback's own failure is returned as is.
	OSStatus PullInput(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t bus, uint32_t frames);

private:
	AUInputCallback m_Callback{nullptr, nullptr};
};

class AUOutputElement : public AUIOElement
{
public:
	// The host's list for the current block (checked by the base); null goes back to the own buffers.
	void SetBufferList(AudioBufferList* list) { m_Current = list != nullptr ? list : m_Buffer.Get(); }
	// Gives every buffer of the current list without data memory for `frames` frames: the buffer of
	// the same index in `inPlaceSource` when that list has the same layout, otherwise the element's
	// own buffer (allocated at initialisation).
	void FillMissingBuffers(const AudioBufferList* inPlaceSource, uint32_t frames);
};

// Whether a list matches a format for `frames` frames: buffer and channel counts, and each buffer's
// byte size is at least what the frames need. Null data is allowed only when `allowNullData`.
bool BufferListMatchesFormat(const AudioBufferList& list, const AudioStreamFormat& format, uint32_t frames,
                             bool allowNullData);

} // namespace AudioUnit
} // namespace StandIn
