/*
 * Renders one effect block. It pulls input 0 through the host's callback, gives output 0's empty
 * buffers some memory (the input's own when processing in place) and passes both lists to
 * ProcessBufferLists, whose base copies each buffer across.
 */
#include "StandIn/AudioUnit/AUEffectBase.h"

#include <algorithm>
#include <cstring>

namespace StandIn
{
namespace AudioUnit
{

AUEffectBase::AUEffectBase(AUComponentInstance* instance, bool processesInPlace)
    : AUBase(instance, 1, 1), m_ProcessesInPlace(processesInPlace)
{
}

OSStatus AUEffectBase::Render(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t frames)
{
	AUInputElement* input = GetInput(0);
	AUOutputElement* output = GetOutput(0);
	if (input == nullptr || output == nullptr)
		return kStatusInvalidElement;
	const OSStatus status = input->PullInput(flags, timeStamp, 0, frames);
	if (status != kStatusNoError)
		return status;
	AudioBufferList& in = input->GetBufferList();
	// In place, an output buffer left null takes the input buffer's pointer, so the copy below
	// skips it because both pointers match.
	output->FillMissingBuffers(m_ProcessesInPlace ? &in : nullptr, frames);
	return ProcessBufferLists(flags, in, output->GetBufferList(), frames);
}

OSStatus AUEffectBase::ProcessBufferLists(AURenderFlags& /*flags*/, const AudioBufferList& input,
                                          AudioBufferList& output, uint32_t /*frames*/)
{
	// Buffers beyond the shorter list are left alone, and each copy is limited to the smaller of
	// the two byte sizes.
	const uint32_t count = std::min(input.m_NumberBuffers, output.m_NumberBuffers);
	for (uint32_t i = 0; i < count; ++i)
	{
		const AudioBuffer& from = input.m_Buffers[i];
		AudioBuffer& to = output.m_Buffers[i];
		if (from.m_Data == nullptr || to.m_Data == nullptr || from.m_Data == to.m_Data)
			continue;
		// Buffers may overlap when a host hands the same memory in and out.
		std::memmove(to.m_Data, from.m_Data, std::min(from.m_DataByteSize, to.m_DataByteSize));
	}
	return kStatusNoError;
}

} // namespace AudioUnit
} // namespace StandIn
