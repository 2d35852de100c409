// For tests on real threads: waits for a condition that another thread makes true, with a bound
// generous enough for a loaded machine, instead of sleeping for a guessed time.
#pragma once

#include <chrono>
#include <thread>

namespace PellixTest
{
typedef std::chrono::steady_clock CTestClock;

inline long long MillisecondsSince(CTestClock::time_point start)
{
	return std::chrono::duration_cast<std::chrono::milliseconds>(CTestClock::now() - start).count();
}

// Polls until the condition holds; false when it did not within the bound.
template <typename F> bool Eventually(F condition, int boundMs = 5000)
{
	const CTestClock::time_point start = CTestClock::now();
	while (!condition())
	{
		if (MillisecondsSince(start) > boundMs)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}
} // namespace PellixTest
