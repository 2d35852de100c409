#include "Pellix/GUI/AlertFunctions.h"
#include "Platform/Pellix/GUI/COSXThreadInvoker.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/Foundation/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The test's thread is the GUI thread (the main thread). Waits are bounded by the system clock only:
// each ends as soon as what it waits for arrives.
namespace
{

namespace Testing = StandIn::AppKit::Testing;
using Pellix::GUI::COSXThreadInvoker;
using PellixTest::CFunctionCommand;

// The bound for waits, in milliseconds: 30 seconds, passed to WaitForPendingPerforms.
constexpr int kBoundMilliseconds = 30000;

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

TEST(GUIThreadHandOver, AnAlertFromAnotherThreadIsRecordedAtOnceAndShownOnTheGUIThread)
{
	NSApplicationLoad();
	Testing::Reset();
	Pellix::GUI::ClearRecordedAlerts();
	// Joining first means the worker's call has returned before the checks. The record must
	// already exist, yet nothing has run this thread's run loop to show it.
	std::thread([] { Pellix::GUI::ShowErrorMessage(nullptr, "Unknown element", "Skin Parsing Error"); }).join();
	ASSERT_EQ(Pellix::GUI::GetRecordedAlerts().size(), 1u);
	EXPECT_STREQ(Pellix::GUI::GetRecordedAlerts()[0].m_Title.GetString(), "Skin Parsing Error");
	EXPECT_TRUE(Testing::Alerts::Log().empty()) << "not shown until the GUI thread runs";
	// Serves the queued hand-over, which is what shows the alert.
	Testing::RunUntilIdle();
	const auto shown = Testing::Alerts::Log();
	ASSERT_EQ(shown.size(), 1u);
	// The third argument of ShowErrorMessage becomes the alert's message and the second its
	// informative text.
	EXPECT_EQ(shown[0].m_Style, NSCriticalAlertStyle);
	EXPECT_EQ(shown[0].m_Message, "Skin Parsing Error");
	EXPECT_EQ(shown[0].m_Informative, "Unknown element");
	Pellix::GUI::ClearRecordedAlerts();
	Testing::Reset();
}

TEST(GUIThreadHandOver, AWorkersCallWaitingForTheGUIThreadRunsInsideAModalSession)
{
	NSApplicationLoad();
	Testing::Reset();
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
	                    Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 10, 10),
	                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	// Targets this test's own NSThread, so calls from the worker come back here.
	COSXThreadInvoker invoker(msg<id>(objc_getClass("NSThread"), Sel("currentThread")));
	std::atomic<bool> ran{false};
	std::atomic<bool> handedOver{false};
	std::thread worker(
	    [&]
	    {
		    // Blocks the worker until the GUI thread has run the command. The command notes
		    // whether NSApp's modal window is the test window at the moment it runs.
		    handedOver = invoker.InvokeAndWait(
		        new CFunctionCommand([&] { ran = msg<id>(NSApp, Sel("modalWindow")) == window; }), true);
	    });
	// Runs inside the session. It waits until the worker's call is queued on this run loop, so
	// RunUntilIdle has something to serve, then ends the session.
	Testing::Modal::OnNext(
	    [&](id)
	    {
		    EXPECT_TRUE(StandIn::Foundation::Testing::WaitForPendingPerforms(CFRunLoopGetCurrent(), 1,
		                                                                      kBoundMilliseconds));
		    Testing::RunUntilIdle();
		    msg<void>(NSApp, Sel("stopModal"));
	    });
	EXPECT_EQ(msg<NSInteger>(NSApp, Sel("runModalForWindow:"), window), NSModalResponseStop);
	// By the time the session has ended, the call has run, so the worker's InvokeAndWait can
	// return and the join does not block for long.
	worker.join();
	EXPECT_TRUE(ran) << "it ran inside the session";
	EXPECT_TRUE(handedOver);
	msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
	Testing::Reset();
}

} // namespace
