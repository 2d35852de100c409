// A MIDI control change: channel (1 to 16 once received, 0 before), controller number and value.
// The plug-in keeps the last one received for the editor's Learn function.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IConstMIDICCMessage
{
public:
	virtual int GetChannel() const = 0;
	virtual int GetCC() const = 0;
	virtual int GetValue() const = 0;
	virtual Core::IEventProvider& GetChangedEvent() const = 0;
	virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public virtual IConstMIDICCMessage
{
public:
	virtual void SetChannel(int channel) = 0;
	virtual void SetCC(int cc) = 0;
	virtual void SetValue(int value) = 0;
	// Takes all three values of the other message, notifying once; only on a change unless forced.
	virtual void Set(const IConstMIDICCMessage& other, bool force) = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
