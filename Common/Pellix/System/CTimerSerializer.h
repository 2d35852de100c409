// Drives many timer clients from one timer of an underlying provider: periods are rounded up to
// multiples of 10 ms and the one timer ticks at their greatest common divisor. Every message loop owns
// one for the clients of its thread.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/System/ITimerProvider.h"

#include <list>

namespace Pellix
{
namespace System
{

// Takes no lock: it is used on the thread that runs its ticks, or while that thread does not tick it.
// Client commands may add and remove clients (themselves included) while they run.
class CTimerSerializer : private virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable
{
public:
	// The provider is not owned; it may be null until SetTimerProvider.
	explicit CTimerSerializer(ITimerProvider* provider);
	CTimerSerializer(const CTimerSerializer&) = delete;
	CTimerSerializer& operator=(const CTimerSerializer&) = delete;
	// Unregisters its tick from the provider, which must still exist; client commands are not deleted.
	~CTimerSerializer() override;

	// A command added twice becomes two clients. A null command is ignored.
	void AddTimer(int periodMs, Core::ICommand* command) override;
	// Removes only the first client with that command.
	void RemoveTimer(Core::ICommand*& command, bool destroy) override;

	// Disabling unregisters the tick but keeps the clients and their counts.
	void Enable(bool enable) override;
	bool IsEnabled() const override { return m_Enabled; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

	// Ends enabled whatever it was before.
	void SetTimerProvider(ITimerProvider* provider);
	// Restarts every client's count together.
	void ResetElapsedTimes();
	// The tick period in milliseconds, -1 without clients.
	int GetBasePeriod() const { return m_BasePeriod; }

	static int RoundPeriod(int periodMs);

private:
	struct SClient
	{
		Core::ICommand* command;
		int elapsed;
		int period;
		// Removed during a pass: skipped, and erased when the outermost pass ends.
		bool removed;
	};

	// The tick of the underlying provider.
	void Execute() override;

	int ComputeBasePeriod() const;
	void Register();
	void Unregister();
	void Reregister();
	void PurgeRemoved();

	std::list<SClient> m_Clients;
	int m_BasePeriod = -1;
	ITimerProvider* m_Provider;
	bool m_Enabled = true;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	bool m_Registered = false;
	int m_PassDepth = 0;
};

} // namespace System
} // namespace Pellix
