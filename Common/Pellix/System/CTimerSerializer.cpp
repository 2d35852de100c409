#include "Pellix/System/CTimerSerializer.h"

#include <cstddef>
#include <numeric>

namespace Pellix
{
namespace System
{

CTimerSerializer::CTimerSerializer(ITimerProvider* provider) : m_Provider(provider) {}

CTimerSerializer::~CTimerSerializer()
{
	// A tick must not reach a destroyed serializer.
	Unregister();
}

int CTimerSerializer::RoundPeriod(int periodMs)
{
	if (periodMs < 10)
		return 10;
	// Rounded up in 64 bits so that periods near the int limit do not wrap.
	const long long rounded = (static_cast<long long>(periodMs) + 9) / 10 * 10;
	return rounded > 2147483640LL ? 2147483640 : static_cast<int>(rounded);
}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command)
{
	if (command == nullptr)
		return;
	const int period = RoundPeriod(periodMs);
	m_Clients.push_back(SClient{command, 0, period, false});
	const int base = m_BasePeriod == -1 ? period : std::gcd(m_BasePeriod, period);
	if (base != m_BasePeriod)
	{
		m_BasePeriod = base;
		if (m_Enabled)
			Reregister();
	}
}

void CTimerSerializer::RemoveTimer(Core::ICommand*& command, bool destroy)
{
	bool found = false;
	for (auto it = m_Clients.begin(); it != m_Clients.end(); ++it)
	{
		if (it->removed || it->command != command)
			continue;
		found = true;
		if (m_PassDepth > 0)
			it->removed = true;
		else
			m_Clients.erase(it);
		break;
	}
	if (destroy)
	{
		delete command;
		command = nullptr;
	}
	if (!found)
		return;
	const int base = ComputeBasePeriod();
	if (base == -1)
	{
		Unregister();
		m_BasePeriod = -1;
	}
	else if (base != m_BasePeriod)
	{
		m_BasePeriod = base;
		if (m_Enabled)
			Reregister();
	}
}

void CTimerSerializer::Enable(bool enable)
{
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	if (enable && m_BasePeriod != -1)
		Register();
	else
		Unregister();
	m_EnabledChangedEvent.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider)
{
	Enable(false);
	m_Provider = provider;
	Enable(true);
}

void CTimerSerializer::ResetElapsedTimes()
{
	for (SClient& client : m_Clients)
		client.elapsed = 0;
}

void CTimerSerializer::Execute()
{
	const int base = m_BasePeriod;
	if (base == -1)
		return;
	++m_PassDepth;
	// Clients added during the pass start counting at the next tick; nothing is erased during a
	// pass, so the first clients at the start are still the first ones.
	std::size_t remaining = m_Clients.size();
	for (auto it = m_Clients.begin(); remaining > 0; ++it, --remaining)
	{
		SClient& client = *it;
		if (client.removed)
			continue;
		client.elapsed += base;
		if (client.elapsed >= client.period)
		{
			// No carry of the overshoot: the count restarts when the client fires.
			client.elapsed = 0;
			client.command->Execute();
		}
	}
	if (--m_PassDepth == 0)
		PurgeRemoved();
}

int CTimerSerializer::ComputeBasePeriod() const
{
	int base = -1;
	for (const SClient& client : m_Clients)
	{
		if (client.removed)
			continue;
		base = base == -1 ? client.period : std::gcd(base, client.period);
	}
	return base == -1 ? -1 : (base < 10 ? 10 : base);
}

void CTimerSerializer::Register()
{
	if (m_Provider == nullptr)
		return;
	m_Provider->AddTimer(m_BasePeriod, static_cast<Core::ICommand*>(this));
	m_Registered = true;
}

void CTimerSerializer::Unregister()
{
	if (!m_Registered || m_Provider == nullptr)
		return;
	Core::ICommand* tick = this;
	m_Provider->RemoveTimer(tick, false);
	m_Registered = false;
}

void CTimerSerializer::Reregister()
{
	// Removed and added again rather than added again only: some providers would then tick twice.
	Unregister();
	Register();
}

void CTimerSerializer::PurgeRemoved()
{
	m_Clients.remove_if([](const SClient& client) { return client.removed; });
}

} // namespace System
} // namespace Pellix
