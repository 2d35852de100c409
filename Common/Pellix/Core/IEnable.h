// An enable switch with an event fired when it changes: widgets, menu items and parameter links
// that can be switched off implement it.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Core
{

class IConstEnable
{
public:
	virtual bool IsEnabled() const = 0;
	virtual IEventProvider& GetEnabledChangedEvent() const = 0;
	virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable
{
public:
	virtual void Enable(bool enable) = 0;
};

} // namespace Core
} // namespace Pellix
