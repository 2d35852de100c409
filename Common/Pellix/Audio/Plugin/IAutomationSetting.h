// Whether one output parameter of the plug-in is reported to the host as automation.
#pragma once

#include "Pellix/Core/IEnable.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IAutomationSetting : public virtual Core::IEnable
{
public:
	// Fired after the flag changed.
	virtual Core::IEventProvider& GetChangedEvent() const = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
