/*
 * Holds the helpers shared by the over-time curve and surface. GetCapacity turns a duration and a
 * period into an entry count. SetCapacityKeepingNewest copies the newest entries out before the
 * resize, which empties the history, then adds them back. SetTimeAxis sets the negative-seconds
 * time axis.
 */
#include "Pellix/DataModel/Objects/OverTimeHistory.h"

#include "Pellix/Math/SweptRing.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
namespace OverTimeHistory
{

unsigned int GetCapacity(int durationMs, int periodMs)
{
	if (durationMs <= 0)
		return 0;
	// The division is done in long long, and a period below 1 counts as 1. For example, 2000 ms /
	// 50 ms gives 40 entries, capped at kMaxCapacity.
	const long long entries = static_cast<long long>(durationMs) / (periodMs < 1 ? 1 : periodMs);
	return entries > static_cast<long long>(Math::SweptRing::kMaxCapacity)
	           ? Math::SweptRing::kMaxCapacity
	           : static_cast<unsigned int>(entries);
}

void SetCapacityKeepingNewest(Math::CSweptValues& history, unsigned int capacity)
{
	// The request is compared after rounding, because a request that rounds to the present
	// capacity must keep the entries untouched.
	const int size = static_cast<int>(Math::SweptRing::RoundCapacity(capacity));
	if (size == history.GetCapacity())
		return;
	// Keeps the smaller of the stored count and the new size.
	const int kept = history.GetPointsCount() < size ? history.GetPointsCount() : size;
	std::vector<float> times(static_cast<std::size_t>(kept));
	std::vector<float> values(static_cast<std::size_t>(kept));
	// Age 0 is read first, so the saved arrays run from newest to oldest.
	for (int age = 0; age < kept; ++age)
		history.GetEntry(age, times[static_cast<std::size_t>(age)], values[static_cast<std::size_t>(age)]);
	history.SetCapacity(capacity);
	// Adding back from the oldest kept entry leaves the newest one newest again.
	for (int age = kept - 1; age >= 0; --age)
		history.AddValue(times[static_cast<std::size_t>(age)], values[static_cast<std::size_t>(age)]);
}

void SetCapacityKeepingNewest(Math::CSweptCurvesFunction& history, unsigned int capacity)
{
	const int size = static_cast<int>(Math::SweptRing::RoundCapacity(capacity));
	if (size == history.GetCapacity())
		return;
	const int kept = history.GetPointsCount() < size ? history.GetPointsCount() : size;
	std::vector<float> times(static_cast<std::size_t>(kept));
	std::vector<std::unique_ptr<Math::IFunction>> curves(static_cast<std::size_t>(kept));
	for (int age = 0; age < kept; ++age)
	{
		// Each curve is cloned before SetCapacity because the function comes from the history,
		// which empties on resize.
		const Math::IFunction* curve = history.GetEntry(age, times[static_cast<std::size_t>(age)]);
		if (curve != nullptr)
			curves[static_cast<std::size_t>(age)].reset(curve->Clone());
	}
	history.SetCapacity(capacity);
	// Null curves were not saved and are not added back, so fewer than kept entries can return.
	for (int age = kept - 1; age >= 0; --age)
		if (curves[static_cast<std::size_t>(age)] != nullptr)
			history.AddCurve(times[static_cast<std::size_t>(age)], *curves[static_cast<std::size_t>(age)]);
}

void SetTimeAxis(IParamInfo& axis, int durationMs)
{
	axis.SetMax(0.0f);
	// For example, 5000 ms gives a minimum of -5.0 s. The value is worked out in double and then
	// narrowed to float.
	axis.SetMin(static_cast<float>(-static_cast<double>(durationMs) / 1000.0));
	axis.SetName("time");
	axis.SetDefault(0.0f);
	axis.SetUnit("s");
}

} // namespace OverTimeHistory
} // namespace Objects
} // namespace DataModel
} // namespace Pellix
