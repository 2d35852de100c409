// The posting action over a target changed on other threads (the editor's Undo and Redo over the undo
// history): what shows the action hears of a change on the invoker's thread only.

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/QueueInvoker.h"

#include "Pellix/DataModel/Objects/TActionWrapper.h"
#include "Pellix/System/CMTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using Pellix::DataModel::Objects::TConstAsyncActionWrapper;
using PellixTest::CEventRecorder;
using PellixTest::CQueueInvoker;

struct STarget
{
	void Run() { ++m_Runs; }
	bool IsOn() const { return m_On.load(); }
	Pellix::Core::IEventProvider& GetEvent() { return m_Event; }

	std::atomic<bool> m_On{true};
	int m_Runs = 0;
	Pellix::System::CMTEventProvider m_Event;
};

TEST(AsyncActionThreads, ATargetChangedOnAnotherThreadIsAnnouncedOnTheInvokersThread)
{
	CQueueInvoker invoker;
	STarget target;
	TConstAsyncActionWrapper<STarget> action(&invoker, &target, &STarget::Run, &STarget::IsOn, &STarget::GetEvent);
	const std::thread::id gui = std::this_thread::get_id();
	CEventRecorder events;
	PellixTest::CFunctionCommand listener(
	    [&] { events.Record(std::this_thread::get_id() == gui ? "gui" : "worker", action.IsEnabled()); });
	action.GetEnabledChangedEvent().AddListener(listener);

	// On the invoker's thread the listeners hear it at once.
	target.m_On.store(false);
	target.m_Event.Notify();
	EXPECT_EQ(events.TakeLog(), "gui0");

	std::thread([&] {
		target.m_On.store(true);
		target.m_Event.Notify();
	}).join();
	EXPECT_EQ(events.GetLog(), "");
	invoker.RunPending();
	EXPECT_EQ(events.TakeLog(), "gui1");

	action.Execute();
	invoker.RunPending();
	EXPECT_EQ(target.m_Runs, 1);

	// Retired with an announcement and a call still queued: neither runs, and it answers disabled.
	std::thread([&] { target.m_Event.Notify(); }).join();
	action.Execute();
	action.Retire();
	invoker.RunPending();
	EXPECT_EQ(events.GetLog(), "");
	EXPECT_EQ(target.m_Runs, 1);
	EXPECT_FALSE(action.IsEnabled());
	action.GetEnabledChangedEvent().RemoveListener(&listener);
}

} // namespace
