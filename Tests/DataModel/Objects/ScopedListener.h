// Attaches a recording listener to an event for the life of a test scope and removes it again, so
// an object under test never outlives a listener it still calls.
#pragma once

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include "Pellix/Core/IEventProvider.h"

#include <functional>
#include <string>
#include <utility>

namespace PellixTest
{
class CScopedListener
{
public:
	CScopedListener(Pellix::Core::IEventProvider& event, std::function<void()> function)
	    : m_Event(event), m_Command(std::move(function))
	{
		m_Event.AddListener(&m_Command);
	}
	CScopedListener(Pellix::Core::IEventProvider& event, CEventRecorder& recorder, const std::string& entry)
	    : CScopedListener(event, recorder.Recorder(entry))
	{
	}
	CScopedListener(const CScopedListener&) = delete;
	CScopedListener& operator=(const CScopedListener&) = delete;
	~CScopedListener() { m_Event.RemoveListener(&m_Command); }

private:
	Pellix::Core::IEventProvider& m_Event;
	CFunctionCommand m_Command;
};
} // namespace PellixTest
