// Output-data syncs: one that counts samples against sample rate / refresh rate, and the sync of a
// composite filter that forwards to the syncs of its two inner filters.
#pragma once

#include "Pellix/Audio/DSP/IOutputDataSync.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class IFilter;

// The counter belongs to the thread that processes; the rates and the period may be set on another
// (the global refresh rate changes on the GUI thread while blocks render), hence atomics.
class COutputDataSync : public virtual IOutputDataSync
{
public:
	COutputDataSync() = default;

	bool IsDue() const override { return m_Counter >= m_Period.load(std::memory_order_relaxed); }
	void Acknowledge() override { m_Counter = 0; }
	// The counter is left alone: one already past the new period is due at once.
	void SetRefreshRate(double rate) override;
	double GetRefreshRate() const override { return m_RefreshRate.load(std::memory_order_relaxed); }

	void AddSamples(int frames);
	// Due at once afterwards.
	void SetSampleRate(double rate);
	int GetPeriod() const { return m_Period.load(std::memory_order_relaxed); }

private:
	int m_Counter = 0;
	std::atomic<int> m_Period{0};
	std::atomic<double> m_RefreshRate{0.0};
	std::atomic<double> m_SampleRate{0.0};
};

class COutputDataSyncMux : public virtual IOutputDataSync
{
public:
	// Neither filter is owned.
	COutputDataSyncMux(IFilter* first, IFilter* second) : m_First(first), m_Second(second) {}

	bool IsDue() const override;
	void Acknowledge() override;
	void SetRefreshRate(double rate) override;
	double GetRefreshRate() const override;

	// This mux when at least one filter has a sync, else null.
	IOutputDataSync* GetSync();

private:
	IFilter* m_First;
	IFilter* m_Second;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
