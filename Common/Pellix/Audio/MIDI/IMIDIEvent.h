// A MIDI event as the filter sees it: the raw message bytes and a tag the plug-in carries along.
#pragma once

#include "Pellix/Core/IBuffer.h"

namespace Pellix
{
namespace Audio
{
namespace MIDI
{

class IConstMIDIEvent : public virtual Core::IConstBuffer
{
public:
	virtual int GetTag() const = 0;
};

class IMIDIEvent : public virtual IConstMIDIEvent, public virtual Core::IBuffer
{
public:
	virtual void SetTag(int tag) = 0;
};

} // namespace MIDI
} // namespace Audio
} // namespace Pellix
