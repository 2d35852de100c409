// An effect with one input and one output element: render pulls the input through the host's
// callback, prepares the output (in place when allowed) and hands both lists to ProcessBufferLists.
#pragma once

#include "StandIn/AudioUnit/AUBase.h"

namespace StandIn
{
namespace AudioUnit
{

class AUEffectBase : public AUBase
{
public:
	AUEffectBase(AUComponentInstance* instance, bool processesInPlace = true);

	// In place, output buffers without data of their own get the input buffers' memory.
	void SetProcessesInPlace(bool inPlace) { m_ProcessesInPlace = inPlace; }
	bool ProcessesInPlace() const { return m_ProcessesInPlace; }

	OSStatus Render(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t frames) override;
	// The base copies each input buffer to the output buffer of the same index where their sizes
	// allow; a plug-in overrides it with its processing.
	virtual OSStatus ProcessBufferLists(AURenderFlags& flags, const AudioBufferList& input,
	                                    AudioBufferList& output, uint32_t frames);

private:
	bool m_ProcessesInPlace;
};

} // namespace AudioUnit
} // namespace StandIn
