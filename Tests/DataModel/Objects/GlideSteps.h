// The values a glide from start to target gives at the given elapsed times, as a recorder writes them
// ("T2, T4"): the straight line in float, and the target itself from the duration on.
#pragma once

#include "Support/EventRecorder.h"

#include <initializer_list>
#include <string>

namespace PellixTest
{
inline std::string GlideSteps(const std::string& name, float start, float target, double duration,
                              std::initializer_list<int> elapsed)
{
	CEventRecorder expected;
	for (int ms : elapsed)
	{
		const double progress = ms / duration;
		expected.Record(name,
		                progress >= 1.0 ? target : static_cast<float>(progress) * (target - start) + start);
	}
	return expected.GetLog();
}
} // namespace PellixTest
