/*
 * Keeps one repeating run-loop timer per command in a map and adds it to the run loop under each
 * mode that TimerModes lists. Adding a timer replaces any existing one for that command; removing
 * takes the timer out of every mode and releases it. OnTimer runs the command carried in the
 * timer's context.
 */
#include "Platform/Pellix/GUI/COSXTimerProvider.h"

#include "Pellix/Core/ICommand.h"

namespace Pellix
{
namespace GUI
{

namespace
{
// Not the event-tracking mode: a drag or an open menu holds the timers back.
const CFRunLoopMode* TimerModes()
{
	// The null entry ends the list, and every loop over the modes stops there.
	static const CFRunLoopMode s_Modes[] = {kCFRunLoopDefaultMode, kCFRunLoopModalPanelMode, nullptr};
	return s_Modes;
}
} // namespace

COSXTimerProvider::COSXTimerProvider(CFRunLoopRef runLoop) : m_RunLoop(runLoop)
{
	// Kept, so that a provider outliving its thread's run loop never points at a freed one.
	CFRetain(m_RunLoop);
}

COSXTimerProvider::~COSXTimerProvider()
{
	for (const auto& entry : m_Timers)
	{
		for (const CFRunLoopMode* mode = TimerModes(); *mode != nullptr; ++mode)
			CFRunLoopRemoveTimer(m_RunLoop, entry.second, *mode);
		CFRelease(entry.second);
	}
	m_Timers.clear();
	CFRelease(m_RunLoop);
}

void COSXTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
	if (m_RunLoop == nullptr || command == nullptr)
		return;
	// Drops any earlier timer for the same command without deleting the command.
	RemoveTimer(command, false);
	// For example, 250 ms gives a period of 0.25 s, and the first fire comes 0.25 s from now.
	const double period = periodMs * 0.001;
	// The context's info is the command itself, with no retain or release callbacks, so the timer
	// never owns it.
	CFRunLoopTimerContext context = {0, command, nullptr, nullptr};
	CFRunLoopTimerRef timer =
	    CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent() + period, period, 0, 0, &OnTimer, &context);
	if (timer == nullptr)
		return;
	for (const CFRunLoopMode* mode = TimerModes(); *mode != nullptr; ++mode)
		CFRunLoopAddTimer(m_RunLoop, timer, *mode);
	m_Timers[command] = timer;
}

void COSXTimerProvider::RemoveTimer(Core::ICommand*& command, bool destroy)
{
	if (m_RunLoop != nullptr)
	{
		const auto entry = m_Timers.find(command);
		if (entry != m_Timers.end())
		{
			CFRunLoopTimerRef timer = entry->second;
			m_Timers.erase(entry);
			for (const CFRunLoopMode* mode = TimerModes(); *mode != nullptr; ++mode)
				CFRunLoopRemoveTimer(m_RunLoop, timer, *mode);
			CFRelease(timer);
		}
	}
	if (destroy && command != nullptr)
	{
		delete command;
		command = nullptr;
	}
}

void COSXTimerProvider::OnTimer(CFRunLoopTimerRef, void* info)
{
	if (info != nullptr)
		static_cast<Core::ICommand*>(info)->Execute();
}

} // namespace GUI
} // namespace Pellix
