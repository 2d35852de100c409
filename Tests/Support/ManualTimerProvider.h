// A timer provider whose time passes only when the test calls Advance: timer clients are tested
// deterministically, without threads or sleeps.
#pragma once

#include "Pellix/System/ITimerProvider.h"

#include <cstdint>
#include <vector>

namespace PellixTest
{
class CManualClock;

// Used on the test thread only. Clients run on that thread, inside Advance.
class CManualTimerProvider : public virtual Pellix::System::ITimerProvider
{
public:
	// When a clock is given, it is moved along with the provider, so that a client reading it sees
	// the time of its tick.
	explicit CManualTimerProvider(CManualClock* clock = nullptr);

	// A command that already has a timer gets the new period, counted from now; periods below 1 ms
	// count as 1 ms.
	void AddTimer(int periodMs, Pellix::Core::ICommand* command) override;
	void RemoveTimer(Pellix::Core::ICommand*& command, bool destroy) override;

	// Moves time forward and fires every timer that falls due on the way, in due-time order and,
	// for timers due at the same time, in registration order. A timer's next period starts at its
	// tick. Clients may add and remove timers (their own included) while they run.
	void Advance(int milliseconds);

	std::int64_t GetNow() const { return m_Now; }
	int GetTimerCount() const { return static_cast<int>(m_Timers.size()); }
	bool HasTimer(const Pellix::Core::ICommand* command) const;
	// -1 when the command has no timer.
	int GetPeriod(const Pellix::Core::ICommand* command) const;
	// How often AddTimer and RemoveTimer (for a registered command) were called.
	int GetAddCount() const { return m_AddCount; }
	int GetRemoveCount() const { return m_RemoveCount; }

private:
	struct STimer
	{
		Pellix::Core::ICommand* command;
		int period;
		std::int64_t due;
		std::uint64_t order;
	};

	STimer* Find(const Pellix::Core::ICommand* command);

	std::vector<STimer> m_Timers;
	std::int64_t m_Now = 0;
	std::uint64_t m_NextOrder = 0;
	CManualClock* m_Clock;
	// The clock's time when the provider's time was 0.
	std::uint64_t m_ClockOrigin;
	int m_AddCount = 0;
	int m_RemoveCount = 0;
};
} // namespace PellixTest
