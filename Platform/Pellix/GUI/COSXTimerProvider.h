// Periodic timers on a run loop: one run-loop timer per registered command, firing on the run loop's
// thread. Native widgets and windows serve their timers through one, bound to the run loop of the
// thread that made them. The timers run in the default mode and in modal sessions (a dialog's meters
// and MIDI Learn keep going), not while the loop tracks a drag or a menu.
#pragma once

#include "Pellix/System/ITimerProvider.h"
#include "StandIn/Foundation/CFRunLoop.h"

#include <unordered_map>

namespace Pellix
{
namespace GUI
{

class COSXTimerProvider : public virtual System::ITimerProvider
{
public:
	// Without a run loop the provider does nothing.
	explicit COSXTimerProvider(CFRunLoopRef runLoop);
	COSXTimerProvider(const COSXTimerProvider&) = delete;
	COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;
	// Removes every timer; deletes no command.
	~COSXTimerProvider() override;

	// A command that has a timer gets a new one: the first fire is one full period after this call.
	void AddTimer(int periodMs, Core::ICommand* command) override;
	void RemoveTimer(Core::ICommand*& command, bool destroy) override;

private:
	static void OnTimer(CFRunLoopTimerRef timer, void* info);

	CFRunLoopRef m_RunLoop;
	std::unordered_map<Core::ICommand*, CFRunLoopTimerRef> m_Timers;
};

} // namespace GUI
} // namespace Pellix
