/*
 * COutputDataSync adds processed frames to m_Counter and is due once the counter reaches the
 * period, sample rate / refresh rate. The rates and period are relaxed atomics; the counter is a
 * plain int. COutputDataSyncMux forwards to the syncs of two filters. It asks each filter for its
 * sync on every call, and skips a filter that returns null.
 */
#include "Pellix/Audio/DSP/COutputDataSync.h"

#include "Pellix/Audio/DSP/IFilter.h"

#include <climits>

namespace Pellix
{
namespace Audio
{
namespace DSP
{

namespace
{

// rate / refresh truncated towards zero; 0 without a refresh rate. Bounded to int so that an
// absurd ratio from a host cannot overflow the conversion.
int ComputePeriod(double sampleRate, double refreshRate)
{
	if (refreshRate == 0.0)
		return 0;
	const double period = sampleRate / refreshRate;
	// Only NaN compares unequal to itself, for example from infinite / infinite.
	if (!(period == period))
		return 0;
	if (period >= static_cast<double>(INT_MAX))
		return INT_MAX;
	if (period <= static_cast<double>(INT_MIN))
		return INT_MIN;
	// Example: 44100 / 60 = 735 frames between updates.
	return static_cast<int>(period);
}

} // namespace

void COutputDataSync::SetRefreshRate(double rate)
{
	m_RefreshRate.store(rate, std::memory_order_relaxed);
	// A refresh rate of 0 gives period 0, so any non-negative counter is due.
	m_Period.store(ComputePeriod(m_SampleRate.load(std::memory_order_relaxed), rate),
	               std::memory_order_relaxed);
}

void COutputDataSync::AddSamples(int frames)
{
	// Saturates: a sync left unacknowledged for hours stays due rather than wrapping around.
	if (frames > 0 && m_Counter > INT_MAX - frames)
		m_Counter = INT_MAX;
	else
		m_Counter += frames;
}

void COutputDataSync::SetSampleRate(double rate)
{
	m_SampleRate.store(rate, std::memory_order_relaxed);
	const int period = ComputePeriod(rate, m_RefreshRate.load(std::memory_order_relaxed));
	m_Period.store(period, std::memory_order_relaxed);
	// Setting the counter to the period makes the next IsDue true.
	m_Counter = period;
}

bool COutputDataSyncMux::IsDue() const
{
	IOutputDataSync* first = m_First->GetOutputDataSync();
	IOutputDataSync* second = m_Second->GetOutputDataSync();
	// Due when either inner sync is due.
	return (first != nullptr && first->IsDue()) || (second != nullptr && second->IsDue());
}

void COutputDataSyncMux::Acknowledge()
{
	if (IOutputDataSync* first = m_First->GetOutputDataSync())
		first->Acknowledge();
	if (IOutputDataSync* second = m_Second->GetOutputDataSync())
		second->Acknowledge();
}

void COutputDataSyncMux::SetRefreshRate(double rate)
{
	if (IOutputDataSync* first = m_First->GetOutputDataSync())
		first->SetRefreshRate(rate);
	if (IOutputDataSync* second = m_Second->GetOutputDataSync())
		second->SetRefreshRate(rate);
}

double COutputDataSyncMux::GetRefreshRate() const
{
	double rate = 0.0;
	if (IOutputDataSync* first = m_First->GetOutputDataSync())
		rate = first->GetRefreshRate() > rate ? first->GetRefreshRate() : rate;
	if (IOutputDataSync* second = m_Second->GetOutputDataSync())
		rate = second->GetRefreshRate() > rate ? second->GetRefreshRate() : rate;
	return rate;
}

IOutputDataSync* COutputDataSyncMux::GetSync()
{
	if (m_First->GetOutputDataSync() != nullptr || m_Second->GetOutputDataSync() != nullptr)
		return this;
	return nullptr;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
