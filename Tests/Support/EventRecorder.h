// Records listener calls as one text so that a test asserts the whole order of events at once:
// EXPECT_EQ(recorder.GetLog(), "S, V0.5, E").
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace PellixTest
{
class CEventRecorder
{
public:
	// Appends one entry; entries are joined with ", ". Safe to call from several threads.
	void Record(const std::string& entry);
	// Appends a name followed by a number in its shortest form ("V" and 0.5 give "V0.5").
	void Record(const std::string& name, double value);
	std::string GetLog() const;
	// Returns the log and empties it.
	std::string TakeLog();
	void Clear();
	int GetCount() const;
	// A callable that records the given entry each time it runs.
	std::function<void()> Recorder(const std::string& entry);

private:
	mutable std::mutex m_Lock;
	std::string m_Log;
	int m_Count = 0;
};
} // namespace PellixTest
