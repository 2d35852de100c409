#include "StandIn/AppKit/Testing.h"
#include "StandIn/ObjC/ObjCRuntime.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using StandIn::AppKit::Testing::InjectFlags;
using StandIn::AppKit::Testing::InjectKey;
using StandIn::AppKit::Testing::InjectMouse;
using StandIn::AppKit::Testing::InjectScroll;
using Lines = std::vector<std::string>;

class AppKitEvents : public CAppKitTest
{
protected:
	AppKitEvents()
	    : m_Window(NewWindow(NSMakeRect(200, 300, 100, 100))),
	      m_Left(NewLogView(ContentView(m_Window), NSMakeRect(10, 10, 30, 30), SLogViewOptions{"A"})),
	      m_Right(NewLogView(ContentView(m_Window), NSMakeRect(50, 10, 30, 30), SLogViewOptions{"B"}))
	{
		// Clears the lines logged while building the views, so each test's log starts empty.
		TakeLog();
	}

	// x and y are in the window's coordinates.
	void Mouse(NSEventType type, double x, double y) { InjectMouse(m_Window, type, NSMakePoint(x, y)); }

	id m_Window;
	id m_Left;
	id m_Right;
};

TEST_F(AppKitEvents, TheViewThatTookTheDownKeepsTheDragsAndTheUpEvenOutsideIt)
{
	Mouse(NSLeftMouseDown, 20, 20);
	Mouse(NSLeftMouseDragged, 60, 20);
	Mouse(NSLeftMouseUp, 60, 20);
	// Without a down the view under the pointer takes them.
	Mouse(NSLeftMouseDragged, 60, 25);
	Mouse(NSLeftMouseUp, 60, 25);
	Mouse(NSRightMouseDown, 15, 15);
	Mouse(NSRightMouseUp, 55, 15);
	// The down at (20, 20) lands in A at (10, 10); the drag and up at (60, 20) lie over B but
	// still go to A as (50, 10). The later drag at (60, 25) without a down reaches B at (10, 15).
	// The right down at (15, 15) keeps the right up at (55, 15) on A as (45, 5).
	EXPECT_EQ(TakeLog(), (Lines{"A: down 1 @(10,10)", "A: drag @(50,10)", "A: up @(50,10)", "B: drag @(10,15)",
	                          "B: up @(10,15)", "A: rdown 1 @(5,5)", "A: rup @(45,5)"}));
	EXPECT_EQ(StandIn::AppKit::Testing::Cursors::Log(), Lines{}) << "no cursor was set";
}

TEST_F(AppKitEvents, TrackingAreasSeeEnteredMovedAndExitedAlsoDuringADragWhenTheyAskForIt)
{
	id area = msg<id>(msg<id>(objc_getClass("NSTrackingArea"), Sel("alloc")), Sel("initWithRect:options:owner:userInfo:"),
	                  NSMakeRect(0, 0, 1, 1), NSUInteger{0x643}, m_Left, static_cast<id>(nullptr));
	msg<void>(m_Left, Sel("addTrackingArea:"), area);
	CFRelease(area);
	// Entered, moved and exited only: another area that asks for nothing during drags, and one that is
	// active only in the key window.
	id quiet = msg<id>(msg<id>(objc_getClass("NSTrackingArea"), Sel("alloc")), Sel("initWithRect:options:owner:userInfo:"),
	                   NSMakeRect(0, 0, 30, 30), NSUInteger{NSTrackingMouseEnteredAndExited | NSTrackingActiveInKeyWindow},
	                   m_Right, static_cast<id>(nullptr));
	msg<void>(m_Right, Sel("addTrackingArea:"), quiet);
	CFRelease(quiet);

	Mouse(NSMouseMoved, 5, 5);
	Mouse(NSMouseMoved, 20, 20);
	Mouse(NSMouseMoved, 25, 30);
	Mouse(NSMouseMoved, 60, 20);
	// (5, 5) lies outside A and logs nothing. At (20, 20) A logs entered and then moved (10, 10),
	// and at (25, 30) it logs moved (15, 20). At (60, 20) A exits and B's area, which asks for
	// entering and exiting only, logs entered without moves.
	EXPECT_EQ(TakeLog(), (Lines{"A: entered", "A: moved @(10,10)", "A: moved @(15,20)", "A: exited", "B: entered"}));

	// The area in the visible rectangle follows the view's size; drags report entering and leaving
	// only, and the other area is not told.
	msg<void>(m_Left, Sel("setFrameSize:"), NSSize{40, 40});
	// After resizing, A spans 10–50, so a drag at (45, 45) enters it where the old 30-point size
	// would not, and (95, 95) leaves; the down at (90, 90) hits no log view.
	Mouse(NSLeftMouseDown, 90, 90);
	Mouse(NSLeftMouseDragged, 45, 45);
	Mouse(NSLeftMouseDragged, 95, 95);
	Mouse(NSLeftMouseUp, 95, 95);
	EXPECT_EQ(TakeLog(), (Lines{"A: entered", "A: exited"}));
}

TEST_F(AppKitEvents, SameButtonClicksWithinHalfASecondAndFourPointsCountUp)
{
	const struct
	{
		double after;
		double x;
		NSEventType down;
		NSInteger count;
	} clicks[] = {{0.0, 20, NSLeftMouseDown, 1},  {0.3, 20, NSLeftMouseDown, 2},  {0.5, 24, NSLeftMouseDown, 3},
	              {0.1, 29, NSLeftMouseDown, 1},  {0.6, 29, NSLeftMouseDown, 1},  {0.1, 29, NSRightMouseDown, 1},
	              {0.1, 29, NSRightMouseDown, 2}, {0.1, 29, NSLeftMouseDown, 1}};
	for (const auto& click : clicks)
	{
		m_Clock.Advance(click.after);
		Mouse(click.down, click.x, 20);
		Mouse(click.down == NSLeftMouseDown ? NSLeftMouseUp : NSRightMouseUp, click.x, 20);
		const Lines log = TakeLog();
		// Each click must yield just its down and up lines, and the down line carries the count.
		ASSERT_EQ(log.size(), 2u);
		SCOPED_TRACE(log[0]);
		EXPECT_NE(log[0].find(std::string("down ") + std::to_string(click.count) + " "), std::string::npos);
	}
}

TEST_F(AppKitEvents, KeysAreOfferedAsKeyEquivalentsThenWalkTheResponderChain)
{
	id inner = NewView(m_Left, NSMakeRect(0, 0, 10, 10));
	msg<BOOL>(m_Window, Sel("makeFirstResponder:"), inner);
	// inner is a plain view with no logging. The key is offered as a key equivalent to A and then
	// to B, then walks up from inner to its superview A as key and keyup; the flags change also
	// lands on A.
	InjectKey("a", "a", 0, true);
	InjectKey("a", "a", 0, false);
	InjectFlags(NSShiftKeyMask);
	EXPECT_EQ(TakeLog(), (Lines{"A: keyequiv a", "B: keyequiv a", "A: key a", "A: keyup a", "A: flags 0x20000"}));

	// A click makes a view that accepts it the first responder.
	id accepting = NewLogView(ContentView(m_Window), NSMakeRect(10, 50, 30, 30), SLogViewOptions{"C", false, true});
	Mouse(NSLeftMouseDown, 20, 60);
	Mouse(NSLeftMouseUp, 20, 60);
	TakeLog();
	EXPECT_EQ(msg<id>(m_Window, Sel("firstResponder")), accepting);
	InjectKey("\xC3\xA9", "e", NSAlternateKeyMask, true);
	// The key equivalent is offered to all three log views in turn, and the key itself then goes
	// to C, the new first responder.
	EXPECT_EQ(TakeLog(), (Lines{"A: keyequiv e", "B: keyequiv e", "C: keyequiv e", "C: key e"}));
}

TEST_F(AppKitEvents, TheWheelGoesToTheViewUnderThePointer)
{
	// A is first responder, yet the wheel at (60, 20) reaches B under the pointer, and the one at
	// (5, 5), over no log view, logs nothing.
	msg<BOOL>(m_Window, Sel("makeFirstResponder:"), m_Left);
	InjectScroll(m_Window, NSMakePoint(60, 20), 2.5);
	InjectScroll(m_Window, NSMakePoint(5, 5), 1.0);
	EXPECT_EQ(TakeLog(), (Lines{"B: wheel 2.50"}));
}

TEST_F(AppKitEvents, MouseEventsReachOnlyTheModalWindowWhileASessionRuns)
{
	id dialog = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask, false);
	NewLogView(ContentView(dialog), NSMakeRect(0, 0, 50, 50), SLogViewOptions{"D"});
	TakeLog();
	// The script runs once the session has started on dialog. The click on the main window is
	// dropped, while the dialog's down and up arrive.
	StandIn::AppKit::Testing::Modal::OnNext(
	    [this, dialog](id window)
	    {
		    EXPECT_EQ(window, dialog);
		    Mouse(NSLeftMouseDown, 20, 20);
		    InjectMouse(dialog, NSLeftMouseDown, NSMakePoint(10, 10));
		    InjectMouse(dialog, NSLeftMouseUp, NSMakePoint(10, 10));
		    msg<void>(NSApp, Sel("stopModal"));
		    // Ending takes effect once the script returns to the session.
		    EXPECT_EQ(msg<id>(NSApp, Sel("modalWindow")), dialog);
	    });
	// stopModal from inside the script ends the session with NSModalResponseStop, and afterwards
	// there is no modal window.
	EXPECT_EQ(msg<NSInteger>(NSApp, Sel("runModalForWindow:"), dialog), NSModalResponseStop);
	EXPECT_EQ(msg<id>(NSApp, Sel("modalWindow")), nullptr);
	EXPECT_EQ(TakeLog(), (Lines{"D: down 1 @(10,10)", "D: up @(10,10)"}));
	EXPECT_EQ(msg<id>(NSApp, Sel("keyWindow")), dialog) << "the session made its window key";
}

// A view whose key-down and mouse-down close its window: the window is released when closed, and the
// dispatch keeps it and the view until the event is delivered.
Class CloserClass()
{
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSView"), "EventsTest_Closer", 0);
		// One implementation serves both keyDown: and mouseDown:; its unused argument is the
		// event.
		IMP close = reinterpret_cast<IMP>(+[](id self, SEL, id) {
			msg<void>(msg<id>(self, Sel("window")), Sel("close"));
			// Still alive here: its superview and window went with the close.
			CAppKitTest::Log().push_back(msg<id>(self, Sel("superview")) != nullptr ? "in place" : "detached");
		});
		class_addMethod(cls, Sel("keyDown:"), close, "v@:@");
		class_addMethod(cls, Sel("mouseDown:"), close, "v@:@");
		objc_registerClassPair(cls);
		return cls;
	}();
	return s_Class;
}

TEST_F(AppKitEvents, AHandlerThatClosesItsOwnWindowOutlivesItsOwnMethod)
{
	// The live-window count taken before the loop lets each pass check that its closed window was
	// freed.
	const long windows = StandIn::ObjC::GetLiveInstanceCount(objc_getClass("NSWindow"));
	for (bool key : {true, false})
	{
		SCOPED_TRACE(key ? "key" : "mouse");
		id window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
		                    Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 50, 50),
		                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
		msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
		id closer = NewView(ContentView(window), NSMakeRect(0, 0, 50, 50), CloserClass());
		msg<BOOL>(window, Sel("makeFirstResponder:"), closer);
		// Escape goes to the first responder, closer, and a down at (10, 10) lands on closer,
		// which fills the content; either one closes the window.
		if (key)
			InjectKey("\x1b", "\x1b", 0, true);
		else
			InjectMouse(window, NSLeftMouseDown, NSMakePoint(10, 10));
		EXPECT_EQ(TakeLog(), Lines{"in place"});
		EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(objc_getClass("NSWindow")), windows) << "released when closed";
	}
	// After both windows close, the fixture's own window is expected to be key again.
	EXPECT_EQ(msg<id>(NSApp, Sel("keyWindow")), m_Window) << "the window behind became key again";
}

TEST_F(AppKitEvents, AWindowingCallOffTheGUIThreadAbortsWithItsSelector)
{
	// The threadsafe style re-runs the test binary for each death check, which suits statements
	// that start threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Each expected abort message begins with the offending selector, which is matched as part of
	// the message.
	EXPECT_DEATH(std::thread([this] { msg<void>(m_Left, Sel("setNeedsDisplay:"), YES); }).join(),
	             "setNeedsDisplay:: a windowing call made off the GUI thread");
	EXPECT_DEATH(std::thread([] { msg<id>(objc_getClass("NSCursor"), Sel("arrowCursor")); }).join(),
	             "arrowCursor: a windowing call");
}

} // namespace
