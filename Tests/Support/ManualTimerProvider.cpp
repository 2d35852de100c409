/*
 * Timers live in a vector, and only Advance fires them. Each round it picks the earliest due timer
 * (ties go by registration number), sets the provider's time to that timer's due time, re-arms it
 * and runs its command, until nothing falls due by the end. A clock, when given, follows each tick
 * at its reading from construction plus the provider's milliseconds.
 */
#include "Support/ManualTimerProvider.h"

#include "Support/ManualClock.h"

namespace PellixTest
{
CManualTimerProvider::CManualTimerProvider(CManualClock* clock)
    : m_Clock(clock), m_ClockOrigin(clock != nullptr ? clock->GetNanoseconds() : 0)
{
}

CManualTimerProvider::STimer* CManualTimerProvider::Find(const Pellix::Core::ICommand* command)
{
	for (STimer& timer : m_Timers)
		if (timer.command == command)
			return &timer;
	return nullptr;
}

bool CManualTimerProvider::HasTimer(const Pellix::Core::ICommand* command) const
{
	return GetPeriod(command) != -1;
}

int CManualTimerProvider::GetPeriod(const Pellix::Core::ICommand* command) const
{
	for (const STimer& timer : m_Timers)
		if (timer.command == command)
			return timer.period;
	return -1;
}

void CManualTimerProvider::AddTimer(int periodMs, Pellix::Core::ICommand* command)
{
	if (command == nullptr)
		return;
	++m_AddCount;
	// Example: AddTimer(0, c) at time 10 gives period 1, due at 11; a second AddTimer for c keeps
	// its registration number.
	const int period = periodMs < 1 ? 1 : periodMs;
	if (STimer* timer = Find(command))
	{
		timer->period = period;
		timer->due = m_Now + period;
		return;
	}
	m_Timers.push_back(STimer{command, period, m_Now + period, m_NextOrder++});
}

void CManualTimerProvider::RemoveTimer(Pellix::Core::ICommand*& command, bool destroy)
{
	for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it)
	{
		if (it->command == command)
		{
			++m_RemoveCount;
			m_Timers.erase(it);
			break;
		}
	}
	if (destroy)
	{
		delete command;
		command = nullptr;
	}
}

void CManualTimerProvider::Advance(int milliseconds)
{
	// A negative span counts as 0.
	const std::int64_t end = m_Now + (milliseconds > 0 ? milliseconds : 0);
	for (;;)
	{
		// Searched again after every tick: the client may have changed the timers.
		STimer* next = nullptr;
		for (STimer& timer : m_Timers)
			if (timer.due <= end && (next == nullptr || timer.due < next->due ||
			                         (timer.due == next->due && timer.order < next->order)))
				next = &timer;
		if (next == nullptr)
			break;
		STimer& timer = *next;
		m_Now = timer.due;
		if (m_Clock != nullptr)
			m_Clock->SetNanoseconds(static_cast<std::uint64_t>(m_Now) * 1000000ULL + m_ClockOrigin);
		// Re-armed before Execute, because the command may add or erase timers, which can move
		// this entry in the vector.
		timer.due = m_Now + timer.period;
		timer.command->Execute();
	}
	m_Now = end;
	if (m_Clock != nullptr)
		m_Clock->SetNanoseconds(static_cast<std::uint64_t>(m_Now) * 1000000ULL + m_ClockOrigin);
}
} // namespace PellixTest
