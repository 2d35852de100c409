// An enable switch held by value: controls and actions that can be switched off keep one and
// forward their IEnable operations to it.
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
	// Notifies only on a change.
	void Enable(bool enable) override
	{
		if (enable == m_Enabled)
			return;
		m_Enabled = enable;
		m_EnabledChangedEvent.Notify();
	}

private:
	bool m_Enabled;
	mutable CEventProvider m_EnabledChangedEvent;
};

} // namespace Core
} // namespace Pellix
