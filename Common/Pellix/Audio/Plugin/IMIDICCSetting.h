// One parameter's MIDI control-change mapping: the channel and controller it listens to or sends
// on, whether it is active, the parameter range the controller's 0 to 127 covers and the response
// curve that shapes it.
#pragma once

#include "Pellix/Core/IEnable.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IMIDICCSetting : public virtual Core::IEnable
{
public:
	// 0 means any channel; 1 to 16 name a MIDI channel.
	virtual int GetChannel() const = 0;
	virtual void SetChannel(int channel) = 0;
	virtual int GetCC() const = 0;
	virtual void SetCC(int cc) = 0;
	// An EParamValueCurve kind held as an int.
	virtual int GetResponse() const = 0;
	virtual void SetResponse(int response) = 0;
	virtual float GetMin() const = 0;
	virtual void SetMin(float min) = 0;
	virtual float GetMax() const = 0;
	virtual void SetMax(float max) = 0;
	// Fired after any of the six values changed.
	virtual Core::IEventProvider& GetChangedEvent() const = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
