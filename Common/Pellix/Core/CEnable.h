// A plain enable switch: a flag set by its owner at construction and an event fired when Enable
// really changes it. Objects that can be switched on and off hold one as a member.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/IEnable.h"

namespace Pellix
{
namespace Core
{

class CEnable : public virtual IEnable
{
public:
	explicit CEnable(bool enabled = true) : m_Enabled(enabled) {}
	CEnable(const CEnable&) = delete;
	CEnable& operator=(const CEnable&) = delete;

	bool IsEnabled() const override { return m_Enabled; }
	IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	// Stores first, so listeners read the new state; an unchanged state notifies nothing.
	void Enable(bool enable) override;

private:
	bool m_Enabled;
	mutable CEventProvider m_EnabledChangedEvent;
};

} // namespace Core
} // namespace Pellix
