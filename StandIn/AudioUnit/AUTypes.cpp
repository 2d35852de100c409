/*
 * Sizes buffer lists; the record itself already holds one buffer.
 */
#include "StandIn/AudioUnit/AUTypes.h"

size_t AudioBufferListByteSize(uint32_t numberBuffers)
{
	const size_t extra = numberBuffers > 1 ? numberBuffers - 1 : 0;
	return sizeof(AudioBufferList) + extra * sizeof(AudioBuffer);
}
