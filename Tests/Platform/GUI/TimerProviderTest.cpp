/*
 * Drives the timer provider against a manual run-loop clock, so each log entry "name@ms" records
 * the clock time at which a command ran. The fixture's clock is declared before the provider, so
 * it is built first and destroyed last. Tests cover replacing a command's timer and one-shot zero
 * periods. They check that removal deletes the command and nulls the caller's pointer, and how
 * timers behave in tracking and modal modes. They also cover removal during a firing pass, and
 * show that destroying a provider leaves no timers and deletes no command.
 */
#include "Platform/Pellix/GUI/COSXTimerProvider.h"

#include "StandIn/AppKit/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include "Support/FunctionCommand.h"
#include "Support/ManualRunLoopClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::ICommand;
using Pellix::GUI::COSXTimerProvider;
using PellixTest::CFunctionCommand;
using PellixTest::CManualRunLoopClock;

class TimerProvider : public testing::Test
{
protected:
	// A command that logs its name and the time it ran, then runs the action.
	ICommand* Logging(const std::string& name, std::function<void()> action = nullptr,
	                  std::atomic<bool>* deleted = nullptr)
	{
		return new CFunctionCommand(
		    [this, name, action]
		    {
			    // Elapsed is read when the command runs, so the entry is the firing time, not the
			    // time the timer was added.
			    m_Log.push_back(name + "@" + std::to_string(CManualRunLoopClock::Elapsed()));
			    if (action)
				    action();
		    },
		    deleted);
	}

	static int32_t Run(CFRunLoopMode mode, int milliseconds)
	{
		// The run loop takes seconds, so 45 ms becomes 0.045. Passing false keeps the run going
		// for the whole span instead of returning after the first handled source.
		return CFRunLoopRunInMode(mode, milliseconds * 0.001, false);
	}

	CManualRunLoopClock m_Clock;
	COSXTimerProvider m_Provider{CFRunLoopGetCurrent()};
	std::vector<std::string> m_Log;
};

TEST_F(TimerProvider, AddingAgainReplacesTheTimerAndAZeroPeriodFiresOnce)
{
	ICommand* command = Logging("c");
	ICommand* once = Logging("once");
	// Adding the same command again replaces its 50 ms timer with a 20 ms one. Within 45 ms it
	// fires at 20 and 40, and never at 50.
	m_Provider.AddTimer(50, command);
	m_Provider.AddTimer(20, command);
	m_Provider.AddTimer(0, once);
	Run(kCFRunLoopDefaultMode, 45);
	EXPECT_EQ(m_Log, (std::vector<std::string>{"once@0", "c@20", "c@40"}));
	// Removal with true deletes the command and sets the passed pointer to null, which the check
	// below relies on.
	m_Provider.RemoveTimer(command, true);
	m_Provider.RemoveTimer(once, true);
	EXPECT_EQ(command, nullptr);
}

TEST_F(TimerProvider, RemovingACommandWithoutATimerStillDeletesIt)
{
	std::atomic<bool> deleted{false};
	ICommand* command = Logging("c", nullptr, &deleted);
	// Even without a timer, the command is deleted and the pointer cleared. A null pointer is
	// accepted too.
	m_Provider.RemoveTimer(command, true);
	EXPECT_TRUE(deleted);
	EXPECT_EQ(command, nullptr);
	ICommand* none = nullptr;
	m_Provider.RemoveTimer(none, true);

	// With no run loop, AddTimer schedules nothing, yet RemoveTimer still deletes the command.
	COSXTimerProvider detached(nullptr);
	ICommand* kept = Logging("kept", nullptr, &deleted);
	deleted = false;
	detached.AddTimer(10, kept);
	Run(kCFRunLoopDefaultMode, 30);
	EXPECT_TRUE(m_Log.empty()) << "a provider without a run loop does nothing";
	detached.RemoveTimer(kept, true);
	EXPECT_TRUE(deleted);
}

TEST_F(TimerProvider, TimersWaitWhileTheLoopTracksAndFireOnceWhenItReturnsThenKeepTheirGrid)
{
	ICommand* command = Logging("c");
	m_Provider.AddTimer(20, command);
	// The timer is not in the tracking mode, so nothing fires for that second. Back in the default
	// mode, the overdue timer fires once at 1000 rather than catching up on every missed period,
	// then again at 1020 and 1040.
	Run(kCFRunLoopEventTrackingMode, 1000);
	EXPECT_TRUE(m_Log.empty());
	Run(kCFRunLoopDefaultMode, 50);
	EXPECT_EQ(m_Log, (std::vector<std::string>{"c@1000", "c@1020", "c@1040"}));
	m_Provider.RemoveTimer(command, true);
}

TEST_F(TimerProvider, TimersKeepFiringInsideAModalSession)
{
	ICommand* command = Logging("meter");
	m_Provider.AddTimer(20, command);
	// Timers fire at 20, 40 and 60 in the modal panel mode. Nothing stops the run, so it ends by
	// timing out.
	EXPECT_EQ(Run(kCFRunLoopModalPanelMode, 65), kCFRunLoopRunTimedOut);
	EXPECT_EQ(m_Log, (std::vector<std::string>{"meter@20", "meter@40", "meter@60"}));
	m_Provider.RemoveTimer(command, true);
}

TEST_F(TimerProvider, TimersKeepTheirGridInsideAWindowsModalSession)
{
	namespace Testing = StandIn::AppKit::Testing;
	NSApplicationLoad();
	Testing::Reset();
	ICommand* command = Logging("meter");
	m_Provider.AddTimer(20, command);
	const SEL alloc = sel_registerName("alloc");
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), alloc),
	                    sel_registerName("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 10, 10),
	                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	// The clock goes 0 → 30 → 40 → 75, and the log gets exactly one entry at each of those times.
	Testing::Modal::OnNext(
	    [](id)
	    {
		    // Late by 10 ms, then on time, then late by a whole period: once each time, on the grid.
		    for (double step : {0.03, 0.01, 0.035})
			    Testing::Clock::Advance(step);
		    msg<void>(NSApp, sel_registerName("stopModal"));
	    });
	// The result is the stop response because the callback called stopModal.
	EXPECT_EQ(msg<NSInteger>(NSApp, sel_registerName("runModalForWindow:"), window), NSModalResponseStop);
	EXPECT_EQ(m_Log, (std::vector<std::string>{"meter@30", "meter@40", "meter@75"}));
	msg<void>(window, sel_registerName("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
	m_Provider.RemoveTimer(command, true);
	Testing::Reset();
}

TEST_F(TimerProvider, ARemovedTimerNeverFiresAndACalloutMayDeleteItsOwnCommand)
{
	// Deletes itself from its own Execute and touches nothing of itself afterwards.
	class CSelfRemover : public ICommand
	{
	public:
		CSelfRemover(COSXTimerProvider& provider, ICommand*& self, std::vector<std::string>& log,
		             bool& deleted)
		    : m_Provider(provider), m_Self(self), m_Log(log), m_Deleted(deleted)
		{
		}
		~CSelfRemover() override { m_Deleted = true; }
		// RemoveTimer deletes this very object and nulls the test's pointer through m_Self, so
		// nothing may follow it here.
		void Execute() override
		{
			m_Log.push_back("self@" + std::to_string(CManualRunLoopClock::Elapsed()));
			m_Provider.RemoveTimer(m_Self, true);
		}

	private:
		COSXTimerProvider& m_Provider;
		ICommand*& m_Self;
		std::vector<std::string>& m_Log;
		bool& m_Deleted;
	};

	std::atomic<bool> victimDeleted{false};
	bool selfDeleted = false;
	ICommand* victim = Logging("victim", nullptr, &victimDeleted);
	ICommand* remover = Logging("remover", [this, &victim] { m_Provider.RemoveTimer(victim, true); });
	ICommand* self = nullptr;
	// The object keeps a reference to the variable that holds it, so the variable must exist
	// before the object is made.
	self = new CSelfRemover(m_Provider, self, m_Log, selfDeleted);
	// All three are due at 10 in one pass; the remover was made before the victim.
	m_Provider.AddTimer(10, remover);
	// At 10 the remover runs first and removes the victim, so the victim never runs and is
	// deleted. The self-remover then removes itself, which leaves only the remover at 20.
	m_Provider.AddTimer(10, victim);
	m_Provider.AddTimer(10, self);
	Run(kCFRunLoopDefaultMode, 25);
	EXPECT_EQ(m_Log, (std::vector<std::string>{"remover@10", "self@10", "remover@20"}));
	EXPECT_TRUE(victimDeleted);
	EXPECT_TRUE(selfDeleted);
	EXPECT_EQ(self, nullptr);
	m_Provider.RemoveTimer(remover, true);
}

TEST(TimerProviderLifetime, ADestroyedProviderLeavesNoTimerAndDeletesNoCommand)
{
	CManualRunLoopClock clock;
	int fired = 0;
	std::atomic<bool> deleted{false};
	// The command lives on the stack, so the provider must not delete it; the deleted flag checks
	// that.
	CFunctionCommand command([&fired] { ++fired; }, &deleted);
	// The thread's run loop and its mode are made on first use: before the count, whichever test ran first.
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.0, true);
	// The count is taken after the priming run, so objects made on first use of the run loop are
	// not counted.
	const long live = StandIn::CoreFoundation::GetLiveObjectCount();
	{
		COSXTimerProvider provider(CFRunLoopGetCurrent());
		provider.AddTimer(10, &command);
	}
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.05, false);
	EXPECT_EQ(fired, 0);
	EXPECT_FALSE(deleted);
	// The timer the provider made is gone, and the live count is back where it was.
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live);
}

} // namespace
