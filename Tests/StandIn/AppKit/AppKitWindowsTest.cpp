/*
 * Checks windows, the application's key window, modal sessions and alerts, and the logs that
 * record them. The fixture adds two helpers for the key window and an object's frame, and the
 * tests use the shared CAppKitTest window maker, observer and log. Modal sessions and alerts
 * follow scripts set beforehand: Testing::Modal::OnNext runs a callback inside the next session,
 * and Testing::Alerts::AnswerNext chooses the next alert's answer. Unscripted runs end with
 * default results. The session and alert logs are bounded. Readers keep a running count and pass
 * it to LogSince, which returns what came after that count and says how many records were dropped
 * before they could be read.
 */
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/ObjC/ObjCRuntime.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

class AppKitWindows : public CAppKitTest
{
protected:
	// NSApp's key window, the window that actions without a target start from.
	static id KeyWindow() { return msg<id>(NSApp, Sel("keyWindow")); }
	static NSRect Frame(id object) { return msg<NSRect>(object, Sel("frame")); }
};

TEST_F(AppKitWindows, ATitledWindowsFrameHoldsItsContentAndATitleBar)
{
	id window = NewWindow(NSMakeRect(100, 200, 300, 150), NSTitledWindowMask | NSClosableWindowMask);
	const NSRect frame = Frame(window);
	// The frame keeps the given origin, and the title bar adds its height on top of the 150-point
	// content.
	EXPECT_EQ(frame.origin.y, 200);
	EXPECT_EQ(frame.size.height, 150 + kNSTitleBarHeight);
	const NSRect content = msg<NSRect>(window, Sel("contentRectForFrameRect:"), frame);
	EXPECT_EQ(content.size.height, 150);
	// A borderless style has no title bar, so the content rect equals the frame rect.
	EXPECT_EQ(msg<NSRect>(objc_getClass("NSWindow"), Sel("contentRectForFrameRect:styleMask:"), frame,
	                      NSUInteger{NSBorderlessWindowMask})
	              .size.height,
	          frame.size.height);
	EXPECT_EQ(Frame(ContentView(window)).size.height, 150);
	EXPECT_NE(msg<id>(window, Sel("standardWindowButton:"), NSUInteger{NSWindowZoomButton}), nullptr);
	EXPECT_EQ(msg<id>(NewWindow(NSMakeRect(0, 0, 5, 5), NSBorderlessWindowMask, false), Sel("standardWindowButton:"),
	              NSUInteger{NSWindowCloseButton}),
	          nullptr);

	// Resizing keeps the origin, resizes the content view and says so; base and screen points differ
	// by the frame's origin.
	Observe(NSWindowDidResizeNotification, window);
	msg<void>(window, Sel("setContentSize:"), NSSize{320, 100});
	msg<void>(window, Sel("setFrameOrigin:"), NSPoint{10, 20});
	// The resize posts one note; moving the origin posts none.
	EXPECT_EQ(TakeLog(), Lines{"note NSWindowDidResizeNotification"});
	EXPECT_EQ(Frame(window).size.height, 100 + kNSTitleBarHeight);
	EXPECT_EQ(Frame(ContentView(window)).size.width, 320);
	const NSPoint screen = msg<NSPoint>(window, Sel("convertBaseToScreen:"), NSPoint{1, 2});
	// Base (1, 2) plus the frame origin (10, 20) gives screen (11, 22).
	EXPECT_EQ(screen.x, 11);
	EXPECT_EQ(screen.y, 22);
	msg<void>(window, Sel("center"));
	// Centering a frame 320 wide on a 1920-wide screen gives x = (1920 − 320) / 2 = 800.
	EXPECT_EQ(Frame(window).origin.x, (1920 - 320) / 2);
}

TEST_F(AppKitWindows, TheKeyWindowPassesToTheFrontmostWhenItGoesAndAClosedWindowIsReleased)
{
	// The baseline count of live windows, since windows from earlier tests may still exist.
	const long live = StandIn::ObjC::GetLiveInstanceCount(objc_getClass("NSWindow"));
	id back = NewWindow(NSMakeRect(0, 0, 50, 50));
	id front = NewWindow(NSMakeRect(0, 0, 50, 50));
	id floating = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask, false);
	msg<void>(floating, Sel("setLevel:"), NSInteger{NSFloatingWindowLevel});
	msg<void>(floating, Sel("orderFront:"), static_cast<id>(nullptr));
	msg<void>(back, Sel("orderFront:"), static_cast<id>(nullptr));
	// Ordering back to the front does not take key status from `front`.
	EXPECT_EQ(KeyWindow(), front);
	// A nil object observes the will-close note from any window.
	Observe(NSWindowWillCloseNotification, nullptr);
	msg<void>(front, Sel("addChildWindow:ordered:"), floating, NSInteger{NSWindowAbove});
	EXPECT_EQ(msg<id>(floating, Sel("parentWindow")), front);
	msg<void>(front, Sel("setReleasedWhenClosed:"), YES);
	// The test's own reference keeps `front` readable after the close drops the reference that
	// releasing-when-closed gives up.
	CFRetain(front);
	msg<void>(front, Sel("close"));
	EXPECT_EQ(TakeLog(), Lines{"note NSWindowWillCloseNotification"});
	EXPECT_EQ(CFGetRetainCount(front), 1) << "the close released the window";
	EXPECT_EQ(msg<id>(floating, Sel("parentWindow")), nullptr);
	// `back` was ordered front later, yet the floating window wins because it sits at a higher
	// level.
	EXPECT_EQ(KeyWindow(), floating) << "the frontmost visible window, at the higher level";
	msg<void>(front, Sel("close"));
	EXPECT_EQ(TakeLog(), Lines{}) << "a second close does nothing";
	// Taken out of m_Windows before the last reference goes, so nothing touches the freed window
	// later.
	m_Windows.erase(std::remove(m_Windows.begin(), m_Windows.end(), front), m_Windows.end());
	CFRelease(front);
	// Only `back` and `floating` remain beyond the baseline.
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(objc_getClass("NSWindow")), live + 2);
	msg<void>(floating, Sel("orderOut:"), static_cast<id>(nullptr));
	// Once the floating window is ordered out, `back` is the only visible window left.
	EXPECT_EQ(KeyWindow(), back);
}

TEST_F(AppKitWindows, ASessionNoScriptEndsAbortsOnceTheQueueIsIdleAndIsRecorded)
{
	id dialog = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask, false);
	id title = CFStringCreateWithCString("Settings");
	msg<void>(dialog, Sel("setTitle:"), title);
	CFRelease(title);
	// With no script, the session aborts by itself.
	EXPECT_EQ(msg<NSInteger>(NSApp, Sel("runModalForWindow:"), dialog), NSModalResponseAbort);

	// A script that ends it; a session inside it, ended by its own script; an alert inside that.
	Testing::Modal::OnNext(
	    [dialog](id)
	    {
		    // Sets the script for the session started on the next line, which aborts itself inside
		    // the outer script.
		    Testing::Modal::OnNext([](id) { msg<void>(NSApp, Sel("abortModal")); });
		    EXPECT_EQ(msg<NSInteger>(NSApp, Sel("runModalForWindow:"), dialog), NSModalResponseAbort);
		    id alert = msg<id>(msg<id>(objc_getClass("NSAlert"), Sel("alloc")), Sel("init"));
		    id message = CFStringCreateWithCString("Careful");
		    msg<void>(alert, Sel("setMessageText:"), message);
		    msg<void>(alert, Sel("setAlertStyle:"), NSUInteger{NSCriticalAlertStyle});
		    EXPECT_EQ(msg<NSInteger>(alert, Sel("runModal")), NSAlertFirstButtonReturn);
		    // Scripts only the following alert; the first alert above took the default
		    // first-button answer.
		    Testing::Alerts::AnswerNext(1001);
		    EXPECT_EQ(msg<NSInteger>(alert, Sel("runModal")), 1001);
		    CFRelease(message);
		    CFRelease(alert);
		    msg<void>(NSApp, Sel("stopModalWithCode:"), NSInteger{7});
	    });
	EXPECT_EQ(msg<NSInteger>(NSApp, Sel("runModalForWindow:"), dialog), 7);
	const auto sessions = Testing::Modal::Log();
	ASSERT_EQ(sessions.size(), 3u);
	const struct
	{
		NSInteger code;
		bool byDefault;
	} expected[] = {{NSModalResponseAbort, true}, {NSModalResponseAbort, false}, {7, false}};
	for (size_t i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(sessions[i].m_Title, "Settings");
		EXPECT_EQ(sessions[i].m_Code, expected[i].code);
		EXPECT_EQ(sessions[i].m_ByDefault, expected[i].byDefault);
	}
	const auto alerts = Testing::Alerts::Log();
	ASSERT_EQ(alerts.size(), 2u);
	EXPECT_EQ(alerts[0].m_Style, NSCriticalAlertStyle);
	EXPECT_EQ(alerts[0].m_Message, "Careful");
	// No informative text was set, so it records an empty string.
	EXPECT_EQ(alerts[0].m_Informative, "");
	EXPECT_TRUE(alerts[0].m_ByDefault);
	EXPECT_EQ(alerts[1].m_Answer, 1001);
	EXPECT_FALSE(alerts[1].m_ByDefault);
	// No session is left open once all of them have ended.
	EXPECT_EQ(msg<id>(NSApp, Sel("modalWindow")), nullptr);
}

// A long run of alerts and sessions: each log keeps the newest records, and a reader that keeps its
// count gets every record once, and hears how many left the log before it looked.
TEST_F(AppKitWindows, SessionLogsKeepTheNewestRecordsAndAReaderGetsEachOnce)
{
	const auto alert = [](int i)
	{
		id alert = msg<id>(msg<id>(objc_getClass("NSAlert"), Sel("alloc")), Sel("init"));
		id message = CFStringCreateWithCString(("A" + std::to_string(i)).c_str());
		msg<void>(alert, Sel("setMessageText:"), message);
		msg<NSInteger>(alert, Sel("runModal"));
		CFRelease(message);
		CFRelease(alert);
	};
	id dialog = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask, false);
	const auto session = [dialog](int i)
	{
		Testing::Modal::OnNext([i](id) { msg<void>(NSApp, Sel("stopModalWithCode:"), NSInteger{i}); });
		msg<NSInteger>(NSApp, Sel("runModalForWindow:"), dialog);
	};
	// Where the logs stand now, whatever ran before in this process.
	uint64_t alertsRead = 0, sessionsRead = 0, missed = 0;
	// Bringing both counts up to date makes the later reads start from this point.
	Testing::Alerts::LogSince(alertsRead, missed);
	Testing::Modal::LogSince(sessionsRead, missed);

	for (int i = 0; i < 100; ++i)
	{
		alert(i);
		session(i);
	}
	const auto alerts = Testing::Alerts::Log();
	const auto sessions = Testing::Modal::Log();
	// A log of 64 records after 100 runs starts at run 36.
	ASSERT_EQ(alerts.size(), Testing::kMaxLogRecords);
	ASSERT_EQ(sessions.size(), Testing::kMaxLogRecords);
	EXPECT_EQ(alerts.front().m_Message, "A36");
	EXPECT_EQ(alerts.back().m_Message, "A99");
	EXPECT_EQ(sessions.front().m_Code, 36);
	EXPECT_EQ(sessions.back().m_Code, 99);

	// The reader looked last before the 100: it gets the newest 64 and hears of the 36 dropped.
	auto newAlerts = Testing::Alerts::LogSince(alertsRead, missed);
	ASSERT_EQ(newAlerts.size(), Testing::kMaxLogRecords);
	EXPECT_EQ(newAlerts.front().m_Message, "A36");
	EXPECT_EQ(missed, 36u);
	auto newSessions = Testing::Modal::LogSince(sessionsRead, missed);
	ASSERT_EQ(newSessions.size(), Testing::kMaxLogRecords);
	EXPECT_EQ(newSessions.front().m_Code, 36);
	EXPECT_EQ(missed, 36u);

	// Read after each few, every record comes once, in order, and nothing is missed.
	std::vector<std::string> read;
	std::vector<NSInteger> codes;
	for (int i = 100; i < 250; ++i)
	{
		alert(i);
		session(i);
		// Reads come at most seven runs apart, far fewer than the 64 the logs hold, so no record
		// is dropped between them.
		if (i % 7 == 0 || i == 249)
		{
			for (const auto& record : Testing::Alerts::LogSince(alertsRead, missed))
				read.push_back(record.m_Message);
			EXPECT_EQ(missed, 0u);
			for (const auto& record : Testing::Modal::LogSince(sessionsRead, missed))
				codes.push_back(record.m_Code);
			EXPECT_EQ(missed, 0u);
		}
	}
	ASSERT_EQ(read.size(), 150u);
	ASSERT_EQ(codes.size(), 150u);
	for (int i = 0; i < 150; ++i)
	{
		EXPECT_EQ(read[i], "A" + std::to_string(100 + i));
		EXPECT_EQ(codes[i], 100 + i);
	}
	EXPECT_TRUE(Testing::Alerts::LogSince(alertsRead, missed).empty());

	// Clearing the logs between tests keeps a reader's count good: it gets only what comes after.
	Testing::Reset();
	alert(1000);
	newAlerts = Testing::Alerts::LogSince(alertsRead, missed);
	ASSERT_EQ(newAlerts.size(), 1u);
	EXPECT_EQ(newAlerts[0].m_Message, "A1000");
	EXPECT_EQ(missed, 0u);
}

TEST_F(AppKitWindows, ActionsWithoutATargetGoAlongTheKeyWindowsResponderChain)
{
	id window = NewWindow(NSMakeRect(0, 0, 50, 50));
	id view = NewLogView(ContentView(window), NSMakeRect(0, 0, 10, 10), SLogViewOptions{"V"});
	msg<BOOL>(window, Sel("makeFirstResponder:"), view);
	TakeLog();
	// The log view answers mouseEntered: (it ignores the argument, here the sender).
	EXPECT_EQ(msg<BOOL>(NSApp, Sel("sendAction:to:from:"), Sel("mouseEntered:"), static_cast<id>(nullptr), view), YES);
	// No responder on the chain answers the action, so the send returns NO and logs nothing.
	EXPECT_EQ(msg<BOOL>(NSApp, Sel("sendAction:to:from:"), Sel("noSuchAction:"), static_cast<id>(nullptr), view), NO);
	EXPECT_EQ(TakeLog(), Lines{"V: entered"});
}

TEST_F(AppKitWindows, TheCloseBoxClosesOnlyAWindowThatHasOne)
{
	Observe(NSWindowWillCloseNotification, nullptr);
	id plain = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
	// A window without a close box ignores performClose: and stays visible.
	msg<void>(plain, Sel("performClose:"), static_cast<id>(nullptr));
	EXPECT_EQ(msg<BOOL>(plain, Sel("isVisible")), YES);
	id closable = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask | NSClosableWindowMask);
	msg<void>(closable, Sel("performClose:"), static_cast<id>(nullptr));
	EXPECT_EQ(msg<BOOL>(closable, Sel("isVisible")), NO);
	EXPECT_EQ(TakeLog(), Lines{"note NSWindowWillCloseNotification"});

	msg<void>(plain, Sel("setAutorecalculatesKeyViewLoop:"), YES);
	msg<void>(plain, Sel("recalculateKeyViewLoop"));
	// Recalculating the loop leaves the automatic flag as it was set.
	EXPECT_EQ(msg<BOOL>(plain, Sel("autorecalculatesKeyViewLoop")), YES);
}

TEST_F(AppKitWindows, AParentWindowIsSetAndClearedLikeAChildWindowIsAddedAndRemoved)
{
	id parent = NewWindow(NSMakeRect(0, 0, 50, 50));
	id child = NewWindow(NSMakeRect(0, 0, 20, 20), NSTitledWindowMask, false);
	// Setting the parent adds the window to the parent's child windows; clearing it removes it
	// again.
	msg<void>(child, Sel("setParentWindow:"), parent);
	EXPECT_EQ(msg<id>(child, Sel("parentWindow")), parent);
	EXPECT_EQ(msg<NSUInteger>(msg<id>(parent, Sel("childWindows")), Sel("count")), 1u);
	msg<void>(child, Sel("setParentWindow:"), static_cast<id>(nullptr));
	EXPECT_EQ(msg<id>(child, Sel("parentWindow")), nullptr);
	EXPECT_EQ(msg<NSUInteger>(msg<id>(parent, Sel("childWindows")), Sel("count")), 0u);
}

} // namespace
