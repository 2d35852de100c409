/*
 * Collects entries into one text under a mutex: each Record adds ", " before every entry but the
 * first and counts it. TakeLog and Clear empty the text and reset the count together.
 */
#include "Support/EventRecorder.h"

#include <cstdio>

namespace PellixTest
{
void CEventRecorder::Record(const std::string& entry)
{
	std::lock_guard<std::mutex> guard(m_Lock);
	if (!m_Log.empty())
		m_Log += ", ";
	m_Log += entry;
	++m_Count;
}

void CEventRecorder::Record(const std::string& name, double value)
{
	char text[64];
	// "%.9g" prints 0.5 as "0.5" and 2.0 as "2".
	std::snprintf(text, sizeof(text), "%.9g", value);
	Record(name + text);
}

std::string CEventRecorder::GetLog() const
{
	std::lock_guard<std::mutex> guard(m_Lock);
	return m_Log;
}

std::string CEventRecorder::TakeLog()
{
	std::lock_guard<std::mutex> guard(m_Lock);
	std::string log;
	log.swap(m_Log);
	m_Count = 0;
	return log;
}

void CEventRecorder::Clear()
{
	TakeLog();
}

int CEventRecorder::GetCount() const
{
	std::lock_guard<std::mutex> guard(m_Lock);
	return m_Count;
}

std::function<void()> CEventRecorder::Recorder(const std::string& entry)
{
	// The callable captures this, so the recorder must outlive it.
	return [this, entry] { Record(entry); };
}
} // namespace PellixTest
