/*
 * Keeps parameter values in atomics with at most one pending linear ramp each, and resolves ramps
 * over a render slice. SetRamp arms a ramp and BeginSlice records the slice length; EndSlice
 * stores each armed ramp's value at the slice end and disarms it. Input elements reset their owned
 * buffers, run the host callback and check the list it leaves. Output elements lend memory to
 * buffers the host left null.
 */
#include "StandIn/AudioUnit/AUElement.h"

#include <cmath>

namespace StandIn
{
namespace AudioUnit
{

void AUElement::UseIndexedParameters(uint32_t count)
{
	// The earlier arrays are freed here, so references to old values do not survive; a count of 0
	// leaves no parameters.
	m_Values.reset(new std::atomic<float>[count]);
	for (uint32_t i = 0; i < count; ++i)
		m_Values[i].store(0.0f);
	m_Ramps.reset(new SRamp[count]);
	m_ActiveRamps = 0;
	m_Count = count;
}

OSStatus AUElement::SetParameter(uint32_t id, float value)
{
	if (!HasParameter(id))
		return kStatusInvalidParameter;
	m_Values[id].store(value);
	return kStatusNoError;
}

OSStatus AUElement::GetParameter(uint32_t id, float& value) const
{
	if (!HasParameter(id))
		return kStatusInvalidParameter;
	value = m_Values[id].load();
	return kStatusNoError;
}

OSStatus AUElement::SetRamp(uint32_t id, int32_t startOffset, uint32_t durationFrames, float startValue,
                            float endValue)
{
	if (!HasParameter(id) || durationFrames == 0 || !std::isfinite(startValue) || !std::isfinite(endValue))
		return kStatusInvalidParameter;
	SRamp& ramp = m_Ramps[id];
	// Re-arming an already active ramp leaves the count unchanged, so it keeps matching the number
	// of armed entries.
	if (!ramp.m_Active)
		++m_ActiveRamps;
	ramp.m_Active = true;
	ramp.m_StartOffset = startOffset;
	ramp.m_Duration = durationFrames;
	ramp.m_StartValue = startValue;
	ramp.m_EndValue = endValue;
	return kStatusNoError;
}

float AUElement::RampValueAt(const SRamp& ramp, double frame) const
{
	// Before the ramp the start value holds, after it the end value.
	const double position = (frame - ramp.m_StartOffset) / static_cast<double>(ramp.m_Duration);
	// Example: offset -64 and duration 256 put frame 0 at position 0.25, so a ramp from 0 to 1
	// gives 0.25 there.
	if (position <= 0.0)
		return ramp.m_StartValue;
	if (position >= 1.0)
		return ramp.m_EndValue;
	return static_cast<float>(ramp.m_StartValue +
	                          (static_cast<double>(ramp.m_EndValue) - ramp.m_StartValue) * position);
}

void AUElement::GetRampedSliceStartEnd(const SRamp& ramp, float& start, float& end, float& delta) const
{
	start = RampValueAt(ramp, 0.0);
	end = RampValueAt(ramp, m_SliceFrames);
	// Only reached when HasRampsInSlice holds, so m_SliceFrames is non-zero. With the ramp above
	// and a 128-frame slice, end is 0.75 (position 0.75) and delta is 0.5 / 128.
	delta = static_cast<float>((static_cast<double>(end) - start) / m_SliceFrames);
}

void AUElement::BeginSlice(uint32_t frames)
{
	m_InSlice = true;
	m_SliceFrames = frames;
}

void AUElement::EndSlice()
{
	// The loop stops once no armed ramp is left. A ramp longer than the slice is not carried over:
	// its value at the slice end becomes the stored value.
	for (uint32_t id = 0; id < m_Count && m_ActiveRamps > 0; ++id)
	{
		SRamp& ramp = m_Ramps[id];
		if (!ramp.m_Active)
			continue;
		m_Values[id].store(RampValueAt(ramp, m_SliceFrames));
		ramp.m_Active = false;
		--m_ActiveRamps;
	}
	m_InSlice = false;
	m_SliceFrames = 0;
}

AUIOElement::AUIOElement()
{
	m_Format.m_SampleRate = 44100.0;
	m_Format.m_FormatId = kStreamFormatLinearPCM;
	m_Format.m_FormatFlags = kStreamFormatFlagFloat | kStreamFormatFlagNonInterleaved;
	m_Format.m_BytesPerPacket = 4;
	m_Format.m_FramesPerPacket = 1;
	m_Format.m_BytesPerFrame = 4;
	m_Format.m_ChannelsPerFrame = 2;
	m_Format.m_BitsPerChannel = 32;
	m_Format.m_Reserved = 0;
}

OSStatus AUIOElement::SetStreamFormat(const AudioStreamFormat& format)
{
	m_Format = format;
	return kStatusNoError;
}

uint32_t AUIOElement::GetNumberBuffers() const
{
	return IsInterleaved() ? 1 : m_Format.m_ChannelsPerFrame;
}

void AUIOElement::AllocateBuffer(uint32_t maxFrames)
{
	m_Buffer.AllocateForFormat(m_Format, maxFrames);
	m_Current = m_Buffer.Get();
}

void AUIOElement::DeallocateBuffer()
{
	// m_Current is cleared too, so GetBufferList must not be called until AllocateBuffer runs
	// again.
	m_Buffer = CAudioBufferListHolder();
	m_Current = nullptr;
}

OSStatus AUInputElement::PullInput(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t bus,
                                   uint32_t frames)
{
	if (!HasInputCallback())
		return kStatusNoInputConnection;
	if (m_Buffer.Get() == nullptr || frames > m_Buffer.GetFrames())
		return kStatusTooManyFrames;
	// The owned list is reset for this block's frames before the callback sees it, and m_Current
	// points at it so any pointers the callback redirects are what gets checked.
	m_Buffer.Reset(frames);
	m_Current = m_Buffer.Get();
	const OSStatus status =
	    m_Callback.m_Callback(m_Callback.m_UserData, &flags, &timeStamp, bus, frames, m_Current);
	if (status != kStatusNoError)
		return status;
	// The callback may have redirected the buffers; what it left must still describe this block.
	if (!BufferListMatchesFormat(*m_Current, GetStreamFormat(), frames, false))
		return kStatusBadArgument;
	return kStatusNoError;
}

bool BufferListMatchesFormat(const AudioBufferList& list, const AudioStreamFormat& format, uint32_t frames,
                             bool allowNullData)
{
	const bool interleaved = (format.m_FormatFlags & kStreamFormatFlagNonInterleaved) == 0;
	// Example: non-interleaved stereo needs two one-channel buffers, each of at least 2048 bytes
	// for 512 frames. Interleaved stereo needs one two-channel buffer of 4096 bytes.
	const uint32_t buffers = interleaved ? 1 : format.m_ChannelsPerFrame;
	const uint32_t channelsPerBuffer = interleaved ? format.m_ChannelsPerFrame : 1;
	if (list.m_NumberBuffers != buffers)
		return false;
	// Computed in 64 bits so that a huge frame count cannot wrap below a buffer's real size.
	const uint64_t needed = static_cast<uint64_t>(frames) * channelsPerBuffer * sizeof(float);
	for (uint32_t i = 0; i < buffers; ++i)
	{
		const AudioBuffer& buffer = list.m_Buffers[i];
		if (buffer.m_NumberChannels != channelsPerBuffer)
			return false;
		if (buffer.m_Data == nullptr)
		{
			if (!allowNullData)
				return false;
			continue;
		}
		if (buffer.m_DataByteSize < needed)
			return false;
	}
	return true;
}

} // namespace AudioUnit
} // namespace StandIn

namespace StandIn
{
namespace AudioUnit
{

void AUOutputElement::FillMissingBuffers(const AudioBufferList* inPlaceSource, uint32_t frames)
{
	if (m_Current == nullptr)
		return;
	AudioBufferList& list = *m_Current;
	bool sameLayout = inPlaceSource != nullptr && inPlaceSource->m_NumberBuffers == list.m_NumberBuffers;
	for (uint32_t i = 0; sameLayout && i < list.m_NumberBuffers; ++i)
		sameLayout = inPlaceSource->m_Buffers[i].m_NumberChannels == list.m_Buffers[i].m_NumberChannels;
	const AudioBufferList* own = m_Buffer.Get();
	// While a host list is current, the owned buffers are reset for this block's frames so that
	// their memory can stand in for host buffers left null.
	if (own != nullptr && own != m_Current)
		m_Buffer.Reset(frames);
	for (uint32_t i = 0; i < list.m_NumberBuffers; ++i)
	{
		AudioBuffer& buffer = list.m_Buffers[i];
		if (buffer.m_Data != nullptr)
			continue;
		const uint32_t bytes = frames * buffer.m_NumberChannels * static_cast<uint32_t>(sizeof(float));
		if (sameLayout)
			buffer.m_Data = inPlaceSource->m_Buffers[i].m_Data;
		else if (own != nullptr && i < own->m_NumberBuffers)
			buffer.m_Data = own->m_Buffers[i].m_Data;
		// A buffer that is still without memory gets size 0. Otherwise the size follows its own
		// channel count: 256 frames of 2 channels give 2048 bytes.
		buffer.m_DataByteSize = buffer.m_Data != nullptr ? bytes : 0;
	}
}

} // namespace AudioUnit
} // namespace StandIn
