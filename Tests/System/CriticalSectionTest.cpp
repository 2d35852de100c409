/*
 * Tests that a critical section can be locked again by the thread that holds it and stays held
 * until every lock is undone. It also tests that a multithreaded event provider lets a listener
 * add a listener during a notification, while another thread adding one waits for the pass to end.
 * The timing rests on short sleeps, so the checks assume the other thread has reached its lock or
 * wait by then.
 */
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/CEvent.h"
#include "Pellix/System/CMTEventProvider.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Pellix;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;

TEST(CriticalSection, TheHolderLocksAgainAndOthersWaitUntilEveryLockIsUndone)
{
	System::CCriticalSection section;
	std::atomic<bool> acquired{false};
	section.Lock();
	section.Lock();
	std::thread other(
	    [&]
	    {
		    Core::CAutoLock lock(section);
		    acquired = true;
	    });
	// Gives the other thread time to block on the section, which is locked twice.
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	section.Unlock();
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_FALSE(acquired) << "one Unlock released a lock taken twice";
	section.Unlock();
	other.join();
	EXPECT_TRUE(acquired);
}

TEST(MTEventProvider, AListenerAddingAListenerDoesNotBlockAndTheNewOneRunsInTheSamePass)
{
	System::CMTEventProvider provider;
	CEventRecorder recorder;
	CFunctionCommand added([&] { recorder.Record("B"); });
	CFunctionCommand adder(
	    [&]
	    {
		    recorder.Record("A");
		    // The listener is added from inside the running pass on the notifying thread; the
		    // expected log shows it runs in that same pass.
		    provider.AddListener(&added);
	    });
	provider.AddListener(adder);
	provider.Notify();
	EXPECT_EQ(recorder.GetLog(), "A, B");
	Core::ICommand* pointer = &added;
	// The second Notify adds nothing to the log, which shows that both removals took effect.
	provider.RemoveListener(pointer, false);
	provider.RemoveListener(&adder);
	provider.Notify();
	EXPECT_EQ(recorder.GetLog(), "A, B");
}

TEST(MTEventProvider, AnotherThreadWaitsUntilTheRunningPassHasEnded)
{
	System::CMTEventProvider provider;
	CEventRecorder recorder;
	System::CEvent inside;
	CFunctionCommand slow(
	    [&]
	    {
		    inside.Set();
		    std::this_thread::sleep_for(std::chrono::milliseconds(30));
		    recorder.Record("pass ends");
	    });
	CFunctionCommand late([&] { recorder.Record("late listener"); });
	provider.AddListener(&slow);
	std::thread other(
	    [&]
	    {
		    // Waits until the slow listener is running, so the add below comes during the pass.
		    inside.Wait(-1);
		    provider.AddListener(&late);
		    recorder.Record("added");
	    });
	provider.Notify();
	other.join();
	EXPECT_EQ(recorder.GetLog(), "pass ends, added");
}
