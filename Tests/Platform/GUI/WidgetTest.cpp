/*
 * Drives a widget's native view through a real window by injecting AppKit events and checks what
 * reaches the widget's targets, its events and the views around it. The fixture builds a 200 × 100
 * window whose content holds a logging view "parent", and most tests place a CTestWidget "w" in it
 * through Place. Widget targets and log views write lines that TakeLog returns and clears, so each
 * test first calls TakeLog to drop the lines made during setup and then compares only what its own
 * steps add. Counters and loggers attached to widget events must be removed or outlive nothing
 * they capture.
 */
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/CWindowRoot.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/CWidgetAdapter.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/Foundation/Testing.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::GUI::CWidget;
using Pellix::GUI::CWidgetAdapter;
using Pellix::GUI::IWidget;
using PellixTest::CAppKitTest;
using PellixTest::CLoggingTargets;
using PellixTest::CTestPainter;
using PellixTest::CTestWidget;
using PellixTest::InWindow;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;
namespace Utils = Pellix::GUI::OSXGUIUtils;

// A painter that is see-through and answers hits only left of x = 50.
class CLeftHalfPainter : public CTestPainter
{
public:
	// Built non-opaque at 100 × 50, so the parts it does not claim in HitTest are meant to let the
	// pointer through.
	CLeftHalfPainter() : CTestPainter(C2DPoint(100, 50), false) {}
	// Only points with 0 <= x < 50 hit: (20, 10) does, (70, 10) does not.
	bool HitTest(const C2DPoint& point) const override { return point.x < 50 && point.x >= 0; }
};

// A 200 × 100 window whose content holds a logging view "parent" over all of it, and in it the
// widget "w" at (10, 10), 100 × 50.
class NativeWidget : public CAppKitTest
{
protected:
	// The parent log view covers the whole content view, so any event the widget hands on ends up
	// logged as "parent: ...".
	NativeWidget()
	    : m_Window(NewWindow(NSMakeRect(0, 0, 200, 100))),
	      m_Parent(NewLogView(ContentView(m_Window), NSMakeRect(0, 0, 200, 100), SLogViewOptions{"parent"}))
	{
		// Clears the lines the window and parent view logged while being built.
		TakeLog();
	}

	// Creates the widget at (10, 10), 100 × 50 in the parent view.
	static bool Place(CTestWidget& widget, id parent)
	{
		// Position and size are recorded before CreateIn, so the view is made with them.
		widget.SetPosition(C2DPoint(10, 10));
		widget.SetSize(C2DPoint(100, 50));
		return widget.CreateIn(parent);
	}

	// InWindow turns a point in the widget's top-left coordinates into the window point the
	// injected event carries.
	void Mouse(const IWidget& widget, NSEventType type, const C2DPoint& at)
	{
		Testing::InjectMouse(m_Window, type, InWindow(widget, at));
	}

	// Counts the notifications of an event.
	static std::unique_ptr<PellixTest::CFunctionCommand> Count(Pellix::Core::IEventProvider& event,
	                                                           int& count)
	{
		// The lambda captures count by reference, so the counter must outlive the returned
		// command, and the caller must keep the command alive for as long as the event can fire.
		std::unique_ptr<PellixTest::CFunctionCommand> command(
		    new PellixTest::CFunctionCommand([&count] { ++count; }));
		event.AddListener(command.get());
		return command;
	}

	id m_Window;
	id m_Parent;
};

TEST_F(NativeWidget, ClicksGiveTheirPressesReleasesAndClicksWhateverTheClickCount)
{
	CLoggingTargets targets;
	// kMouseTarget routes the widget's mouse handling to targets, which logs it with the "w: "
	// prefix.
	CTestWidget widget(&targets, PellixTest::kMouseTarget);
	ASSERT_TRUE(Place(widget, m_Parent));
	TakeLog();
	const struct
	{
		NSEventType type;
		Lines log;
	} steps[] = {{NSLeftMouseDown, {"w: LDown"}}, {NSLeftMouseUp, {"w: LUp", "w: LClick"}},
	             {NSLeftMouseDown, {}},           {NSLeftMouseUp, {"w: LUp", "w: LDouble"}},
	             {NSLeftMouseDown, {}},           {NSLeftMouseUp, {"w: LUp"}}};
	// SCOPED_TRACE tags any failing expectation with its step index, 0 to 5.
	int step = 0;
	for (const auto& s : steps)
	{
		SCOPED_TRACE(step++);
		// All six events land at (5, 5) in the widget: the first release logs LClick, the second
		// LDouble, the third only LUp, and the second and third presses log nothing.
		Mouse(widget, s.type, C2DPoint(5, 5));
		EXPECT_EQ(TakeLog(), s.log);
	}
	// A release whose press happened in another view.
	id up = Testing::NewMouseEvent(m_Window, NSLeftMouseUp, InWindow(widget, C2DPoint(5, 5)));
	// The release is sent straight to the view with no press before it in this view, and still
	// logs a plain LUp with no click.
	msg<void>(widget.View(), Sel("mouseUp:"), up);
	CFRelease(up);
	EXPECT_EQ(TakeLog(), (Lines{"w: LUp"}));
}

TEST_F(NativeWidget, TheRightButtonReadsDownOnlyAfterItsPress)
{
	CLoggingTargets targets;
	// With m_LogButtons set, each line also carries the digits the target logs for the buttons.
	targets.m_LogButtons = true;
	CTestWidget widget(&targets, PellixTest::kMouseTarget);
	ASSERT_TRUE(Place(widget, m_Parent));
	TakeLog();
	// The right press, drag and release go to the widget, which adds RClick after RUp; the other
	// button is not handled and reaches the parent view.
	Mouse(widget, NSRightMouseDown, C2DPoint(5, 5));
	Mouse(widget, NSRightMouseDragged, C2DPoint(6, 5));
	Mouse(widget, NSRightMouseUp, C2DPoint(6, 5));
	// The other button goes to AppKit, which hands it to the next responder.
	Mouse(widget, NSOtherMouseDown, C2DPoint(6, 5));
	EXPECT_EQ(TakeLog(), (Lines{"w: RDown 000", "w: Drag 010", "w: RUp 000", "w: RClick 000",
	                            "parent: odown 1 @(16,84)"}));
}

TEST_F(NativeWidget, KeysTheTargetRefusesAndModifierChangesAlsoReachAppKit)
{
	CLoggingTargets targets;
	CTestWidget widget(&targets, PellixTest::kKeyboardTarget);
	ASSERT_TRUE(Place(widget, m_Parent));
	// Gaining focus logs FocusGained once and HasFocus reads it back.
	widget.SetFocus(true);
	EXPECT_TRUE(widget.HasFocus());
	EXPECT_EQ(TakeLog(), (Lines{"w: FocusGained"}));

	// Pressing two modifiers at once gives the widget one KeyDown per modifier, and the flags
	// change still reaches the parent.
	Testing::InjectFlags(NSAlternateKeyMask | NSShiftKeyMask);
	EXPECT_EQ(TakeLog(), (Lines{"w: KeyDown(6)", "w: KeyDown(5)", "parent: flags 0xa0000"}));
	// Releasing one of the two gives a single KeyUp.
	Testing::InjectFlags(NSAlternateKeyMask);
	EXPECT_EQ(TakeLog(), (Lines{"w: KeyUp(5)", "parent: flags 0x80000"}));

	// A key first goes to the parent as a key equivalent, then to the widget as KeyDown.
	Testing::InjectKey("a", "a", 0, true);
	EXPECT_EQ(TakeLog(), (Lines{"parent: keyequiv a", "w: KeyDown(0)"}));
	// With m_AcceptsKeys false, the key down, the key up and the flags change all reach the parent
	// and the widget logs nothing.
	targets.m_AcceptsKeys = false;
	Testing::InjectKey("a", "a", 0, true);
	Testing::InjectKey("a", "a", 0, false);
	// The modifier changes are still followed, though not handed on.
	Testing::InjectFlags(0);
	EXPECT_EQ(TakeLog(),
	          (Lines{"parent: keyequiv a", "parent: key a", "parent: keyup a", "parent: flags 0x0"}));
	targets.m_AcceptsKeys = true;
	// Only one KeyDown is logged on accepting again: the modifiers released while keys were
	// refused were still tracked, so nothing stale is reported.
	Testing::InjectFlags(NSShiftKeyMask);
	EXPECT_EQ(TakeLog(), (Lines{"w: KeyDown(5)", "parent: flags 0x20000"}));

	widget.SetFocus(false);
	EXPECT_FALSE(widget.HasFocus());
	EXPECT_EQ(TakeLog(), (Lines{"w: FocusLost"}));
}

TEST_F(NativeWidget, PointerMovesOntoATransparentPartLeaveTheWidgetAndClicksThereReachTheViewBehind)
{
	CLoggingTargets targets;
	CLeftHalfPainter painter;
	// "behind" lies under the widget's whole frame: in the unflipped 100-high parent, top-left
	// (10, 10) with height 50 is y = 100 - 10 - 50 = 40.
	NewLogView(m_Parent, NSMakeRect(10, 40, 100, 50), SLogViewOptions{"behind"});
	CTestWidget widget(&targets, PellixTest::kMouseTarget, &painter);
	ASSERT_TRUE(Place(widget, m_Parent));
	int changes = 0;
	// counter is kept in scope so its listener stays attached for the whole test.
	const auto counter = Count(widget.GetMouseOverChangedEvent(), changes);
	TakeLog();

	// (10, 10) is a hit, so the pointer enters; (70, 10) is past x = 50, so it leaves, making two
	// changes.
	Mouse(widget, NSMouseMoved, C2DPoint(10, 10));
	EXPECT_TRUE(widget.IsMouseOver());
	Mouse(widget, NSMouseMoved, C2DPoint(70, 10));
	EXPECT_FALSE(widget.IsMouseOver());
	EXPECT_EQ(changes, 2);
	// The press at x = 70 goes to "behind", the one at x = 20 to the widget.
	Mouse(widget, NSLeftMouseDown, C2DPoint(70, 10));
	Mouse(widget, NSLeftMouseDown, C2DPoint(20, 10));
	EXPECT_EQ(TakeLog(), (Lines{"w: MouseEnter", "w: MouseMove", "w: MouseLeave", "behind: down 1 @(70,39)",
	                            "w: LDown"}));
}

TEST_F(NativeWidget, APointerOverAChildInFrontLeavesTheWidgetOnceAndIsIgnoredThere)
{
	CLoggingTargets targets;
	CTestWidget widget(&targets, PellixTest::kMouseTarget);
	ASSERT_TRUE(Place(widget, m_Parent));
	// The child view is added to the widget's own view, over its right part.
	NewLogView(widget.View(), NSMakeRect(50, 0, 50, 50), SLogViewOptions{"child"});
	int changes = 0;
	const auto counter = Count(widget.GetMouseOverChangedEvent(), changes);
	TakeLog();

	// Over the child, the mouse-over flag turns off with one change, and the moves there add no
	// MouseLeave and no more than one MouseMove to the log.
	Mouse(widget, NSMouseMoved, C2DPoint(10, 10));
	Mouse(widget, NSMouseMoved, C2DPoint(60, 10));
	EXPECT_FALSE(widget.IsMouseOver());
	Mouse(widget, NSMouseMoved, C2DPoint(70, 10));
	Mouse(widget, NSMouseMoved, C2DPoint(80, 20));
	EXPECT_EQ(TakeLog(), (Lines{"w: MouseEnter", "w: MouseMove", "w: MouseMove"}));
	EXPECT_EQ(changes, 2);
	// Back on the widget's own part the pointer enters again.
	Mouse(widget, NSMouseMoved, C2DPoint(20, 20));
	EXPECT_EQ(TakeLog(), (Lines{"w: MouseEnter", "w: MouseMove"}));
	// Leaving the view altogether.
	Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(150, 5));
	EXPECT_EQ(TakeLog(), (Lines{"w: MouseLeave"}));
	EXPECT_EQ(changes, 4);
}

TEST_F(NativeWidget, ThePointerTakesTheWidgetsCursor)
{
	CTestWidget widget;
	ASSERT_TRUE(Place(widget, m_Parent));
	// The hand cursor shows on the next pointer move; after SetCursor(nullptr) the next move shows
	// the arrow.
	Pellix::GUI::CCursor hand(Utils::CreateCursor(1));
	widget.SetCursor(&hand);
	Mouse(widget, NSMouseMoved, C2DPoint(10, 10));
	widget.SetCursor(nullptr);
	Mouse(widget, NSMouseMoved, C2DPoint(11, 10));
	EXPECT_EQ(Testing::Cursors::Log(), (Lines{"pointingHandCursor", "arrowCursor"}));
}

TEST_F(NativeWidget, AFrameChangeMovesAnUnflippedViewsSubviewsWithItsTopThenReportsSizeMoveAndEvents)
{
	// subviewY is the subview's expected y after the resize.
	const struct
	{
		const char* name;
		bool flipped;
		int fromHeight;
		int toHeight;
		double subviewY;
	} cases[] = {{"unflipped grows by 10", false, 50, 60, 30.0},
	             {"flipped grows by 10", true, 50, 60, 20.0},
	             {"unflipped 0 to 1", false, 0, 1, 20.0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CLoggingTargets targets;
		// kEventsTarget logs OnSize, OnMove and similar calls, and the last argument chooses a
		// flipped view.
		CTestWidget widget(&targets, PellixTest::kEventsTarget, nullptr, c.flipped);
		widget.SetPosition(C2DPoint(10, 10));
		widget.SetSize(C2DPoint(100, c.fromHeight));
		ASSERT_TRUE(widget.CreateIn(m_Parent));
		// The subview sits at y = 20 with height 10. Unflipped, growing from 50 to 60 keeps its
		// distance from the top (50 - 20 - 10 = 20), so y becomes 60 - 20 - 10 = 30; flipped, y
		// stays 20; from a height of zero it also stays 20.
		id sub = NewView(widget.View(), NSMakeRect(5, 20, 10, 10));
		TakeLog();
		const auto sizeEvent = PellixTest::LogEvent(widget.GetSizeChangedEvent(), "w: size event");
		PellixTest::CInputLogger input("w: ");
		widget.GetInputEventEvent().AddListener(&input);

		// After the resize the widget logs OnSize then OnMove, then the size event and the input
		// event fire, in that order.
		widget.SetSize(C2DPoint(100, c.toHeight));
		EXPECT_EQ(msg<NSRect>(sub, Sel("frame")).origin.y, c.subviewY);
		EXPECT_EQ(TakeLog(), (Lines{"w: OnSize(100," + std::to_string(c.toHeight) + ")", "w: OnMove",
		                            "w: size event", "w: input "}));
		// Both listeners are removed before they leave scope at the end of the loop body.
		widget.GetInputEventEvent().RemoveListener(&input);
		widget.GetSizeChangedEvent().RemoveListener(sizeEvent.get());
	}
}

TEST_F(NativeWidget, CreationCarriesTheRecordAndBuildsTheViewClassOnce)
{
	CTestWidget first;
	// Hidden, disabled and half opacity are recorded before creation and must reach the new view.
	first.SetVisible(false);
	first.Enable(false);
	first.SetOpacity(0.5f);
	ASSERT_TRUE(Place(first, m_Parent));
	const Class cls = object_getClass(first.View());
	Pellix::Core::CCharString prefix;
	Utils::FormatImagePrefix(prefix);
	EXPECT_EQ(std::string(class_getName(cls)), std::string(prefix.GetString()) + "CWidget_NSView");
	EXPECT_EQ(msg<BOOL>(first.View(), Sel("isHidden")), YES);
	EXPECT_EQ(msg<double>(first.View(), Sel("alphaValue")), 0.5);
	// GetViewPosition reads the native frame back in top-left coordinates.
	EXPECT_EQ(Utils::GetViewPosition(first.View()), C2DPoint(10, 10));
	EXPECT_EQ(first.GetSize(), C2DPoint(100, 50));
	// The parent widget is the adapter found for the parent view, as no CWidget owns that view.
	EXPECT_EQ(first.GetParentWidget(), CWidgetAdapter::AdaptNativeView(m_Parent));

	// A second widget with no recorded state reuses the same view class and allocates no new class
	// pair.
	const long classes = StandIn::ObjC::GetAllocatedClassPairCount();
	CTestWidget second;
	ASSERT_TRUE(second.CreateIn(m_Parent));
	EXPECT_EQ(object_getClass(second.View()), cls);
	EXPECT_EQ(StandIn::ObjC::GetAllocatedClassPairCount(), classes);
}

TEST_F(NativeWidget, ACreationThatCannotTakePlaceLeavesNoViewBehind)
{
	CTestWidget probe;
	// probe only provides the view class, so live instances of it can be counted.
	ASSERT_TRUE(probe.CreateIn(m_Parent));
	const Class cls = object_getClass(probe.View());
	const long views = StandIn::ObjC::GetLiveInstanceCount(cls);

	CLoggingTargets targets;
	CTestWidget widget(&targets, PellixTest::kEventsTarget);
	widget.SetPosition(C2DPoint(3, 4));
	// The window is refused as a parent view; the recorded position is kept and the live view
	// count is unchanged.
	EXPECT_FALSE(widget.CreateIn(m_Window)) << "a window is no parent view";
	EXPECT_FALSE(widget.IsCreated());
	EXPECT_EQ(widget.GetPosition(), C2DPoint(3, 4));
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(cls), views);
	// The new view took the recorded enabled state; it was never shown, so no creation is reported.
	EXPECT_EQ(TakeLog(), (Lines{"w: OnEnable(1)"}));

	// When the target refuses creation, the view goes through its create and destroy calls and is
	// removed again, leaving no handle and no extra view.
	targets.m_AcceptsCreate = false;
	EXPECT_FALSE(widget.CreateIn(m_Parent));
	EXPECT_EQ(widget.GetNativeHandle(), nullptr);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(cls), views);
	EXPECT_EQ(TakeLog(), (Lines{"w: OnEnable(1)", "w: OnWindowChanged", "w: OnCreate", "w: OnWindowChanged",
	                            "w: OnDestroy"}));

	// A graphics light widget that is not hosted anywhere, a null window root and an uncreated
	// window each refuse creation.
	Pellix::GUI::LightWidgets::CGraphicsLightWidget hostless(new CTestPainter(C2DPoint(5, 5), true), true);
	EXPECT_FALSE(widget.CreateInLightWidget(&hostless));
	Pellix::GUI::CWindowRoot* noWindow = nullptr;
	EXPECT_FALSE(widget.CreateInWindow(noWindow));
	PellixTest::CTestWindow uncreated;
	EXPECT_FALSE(widget.CreateInWindow(&uncreated)) << "a window without a content view";
}

TEST_F(NativeWidget, OpacityIsLimitedBeforeItReachesTheView)
{
	CTestWidget widget;
	ASSERT_TRUE(Place(widget, m_Parent));
	const struct
	{
		float set;
		double applied;
	} cases[] = {{0.25f, 0.25}, {1.5f, 1.0}, {-0.2f, 0.0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.set);
		widget.SetOpacity(c.set);
		EXPECT_EQ(msg<double>(widget.View(), Sel("alphaValue")), c.applied);
		EXPECT_EQ(widget.GetOpacity(), static_cast<float>(c.applied));
	}
}

TEST_F(NativeWidget, AnAsynchronousRefreshQueuesOneDisplayAtATime)
{
	CTestPainter painter(C2DPoint(100, 50), true);
	CTestWidget widget(nullptr, PellixTest::kNoTargets, &painter);
	ASSERT_TRUE(Place(widget, m_Parent));
	// Running the run loop and displaying the window first makes draws count only the refreshes
	// the test asks for.
	Testing::RunUntilIdle();
	msg<void>(m_Window, Sel("displayIfNeeded"));
	const int draws = painter.GetDrawCount();
	const CFRunLoopRef loop = CFRunLoopGetCurrent();
	// With asynchronous refresh, Invalidate and InvalidateRect together queue one perform on the
	// current run loop and draw nothing yet; running the loop draws once and leaves none pending.
	widget.SetAsyncRefresh(true);
	widget.Invalidate();
	widget.InvalidateRect(C2DRectangle(1, 1, 5, 5));
	EXPECT_EQ(StandIn::Foundation::Testing::GetPendingPerformCount(loop), 1);
	EXPECT_EQ(painter.GetDrawCount(), draws);
	Testing::RunUntilIdle();
	EXPECT_EQ(painter.GetDrawCount(), draws + 1);
	EXPECT_EQ(StandIn::Foundation::Testing::GetPendingPerformCount(loop), 0);
	widget.Invalidate();
	EXPECT_EQ(StandIn::Foundation::Testing::GetPendingPerformCount(loop), 1);
	// The view goes: the pending refresh with it.
	widget.Destroy();
	Testing::RunUntilIdle();
	EXPECT_EQ(painter.GetDrawCount(), draws + 1);
}

TEST_F(NativeWidget, ADestroyedViewThatLivesOnIsDetachedAndIgnoresEverything)
{
	CLoggingTargets targets;
	CTestWidget widget(&targets);
	ASSERT_TRUE(Place(widget, m_Parent));
	// The extra retain keeps the view alive after Destroy so messages can still be sent to it.
	id view = CFRetain(widget.View());
	const auto destroyed = PellixTest::LogEvent(widget.GetDestroyEvent(), "w: destroy event");
	TakeLog();

	widget.Destroy();
	EXPECT_FALSE(widget.IsCreated());
	// Destroy clears both widget links on the view, and the destroy event fires between
	// OnWindowChanged and OnDestroy.
	EXPECT_EQ(Utils::GetPointerIvar(view, "m_GUIWidgetBaseMember"), nullptr);
	EXPECT_EQ(Utils::GetPointerIvar(view, "m_GUIWidgetMember"), nullptr);
	EXPECT_EQ(TakeLog(), (Lines{"w: OnWindowChanged", "w: destroy event", "w: OnDestroy"}));
	id down = Testing::NewMouseEvent(m_Window, NSLeftMouseDown, NSMakePoint(20, 80));
	// With its links cleared the view ignores mouse and key messages: nothing is logged.
	msg<void>(view, Sel("mouseDown:"), down);
	msg<void>(view, Sel("keyDown:"), down);
	CFRelease(down);
	EXPECT_EQ(TakeLog(), Lines{});
	EXPECT_EQ(msg<BOOL>(view, Sel("canBecomeKeyView")), YES);
	// A second Destroy on the uncreated widget does nothing.
	widget.Destroy();
	EXPECT_EQ(TakeLog(), Lines{});
	widget.GetDestroyEvent().RemoveListener(destroyed.get());
	CFRelease(view);
}

// The views' messages must not reach a widget that is gone, whichever of its links they read.
TEST_F(NativeWidget, AViewThatOutlivesItsWidgetReachesNothing)
{
	CTestPainter painter(C2DPoint(100, 50), true);
	CLoggingTargets targets;
	id view = nullptr;
	{
		// The widget is destroyed at the end of this scope while its retained view lives on.
		CTestWidget widget(&targets, PellixTest::kAllTargets, &painter);
		ASSERT_TRUE(Place(widget, m_Parent));
		view = CFRetain(widget.View());
	}
	TakeLog();
	const int draws = painter.GetDrawCount();
	// Drawing, hit and move messages, and adding and removing the view, reach neither painter nor
	// targets; isOpaque reads NO although the painter was opaque.
	msg<void>(view, Sel("drawRect:"), NSMakeRect(0, 0, 10, 10));
	EXPECT_EQ(msg<BOOL>(view, Sel("isOpaque")), NO);
	id down = Testing::NewMouseEvent(m_Window, NSLeftMouseDown, NSMakePoint(20, 80));
	msg<void>(view, Sel("mouseDown:"), down);
	CFRelease(down);
	msg<void>(view, Sel("viewDidMoveToWindow"));
	msg<void>(m_Parent, Sel("addSubview:"), view);
	msg<void>(view, Sel("removeFromSuperview"));
	EXPECT_EQ(painter.GetDrawCount(), draws);
	EXPECT_EQ(TakeLog(), Lines{});
	CFRelease(view);
}

TEST_F(NativeWidget, TheResizeFlagOnlyTurnsOn)
{
	CTestWidget widget;
	ASSERT_TRUE(Place(widget, m_Parent));
	// Reads NO at first; a call to the setter, even with NO, leaves it reading YES.
	EXPECT_EQ(msg<BOOL>(widget.View(), Sel("nrvExtShouldNotMoveWhileResize")), NO);
	msg<void>(widget.View(), Sel("nrvExtSetShouldNotMoveWhileResize:"), NO);
	EXPECT_EQ(msg<BOOL>(widget.View(), Sel("nrvExtShouldNotMoveWhileResize")), YES);
}

TEST_F(NativeWidget, EnablingAndHidingTheViewUpdateTheRecordOnce)
{
	CLoggingTargets targets;
	CTestWidget widget(&targets, PellixTest::kEventsTarget);
	ASSERT_TRUE(Place(widget, m_Parent));
	int enabled = 0, visible = 0;
	const auto enableCounter = Count(widget.GetEnabledChangedEvent(), enabled);
	const auto visibleCounter = Count(widget.GetVisibilityChangedEvent(), visible);
	TakeLog();
	// Enabling the view directly updates the record: two enabled changes and two OnEnable lines.
	widget.Enable(false);
	msg<void>(widget.View(), Sel("setEnabled:"), YES);
	EXPECT_TRUE(widget.IsEnabled());
	EXPECT_EQ(enabled, 2);
	EXPECT_EQ(TakeLog(), (Lines{"w: OnEnable(0)", "w: OnEnable(1)"}));
	widget.SetVisible(false);
	// Unhiding the view directly makes the widget visible again.
	msg<void>(widget.View(), Sel("setHidden:"), NO);
	EXPECT_TRUE(widget.IsVisible());
	// A hidden ancestor hides the view without changing its own flag.
	msg<void>(m_Parent, Sel("setHidden:"), YES);
	EXPECT_TRUE(widget.IsVisible());
	EXPECT_FALSE(widget.IsShown());
	EXPECT_EQ(visible, 2);
}

TEST_F(NativeWidget, ChildrenComeBackAsTheirWidgetsAndForeignViewsAsTheirAdapters)
{
	CTestWidget parent;
	ASSERT_TRUE(Place(parent, m_Parent));
	CTestWidget child;
	ASSERT_TRUE(child.Create(&parent));
	// A plain view with no widget of its own is added after the child.
	id foreign = NewView(parent.View(), NSMakeRect(0, 0, 5, 5));

	// Children come in subview order: the child's widget, then the adapter for the foreign view,
	// whose parent widget is parent.
	std::unique_ptr<Pellix::Containers::IIterator<IWidget>> children(parent.CreateChildIterator());
	std::vector<IWidget*> found;
	for (children->First(); !children->IsEnd(); children->Next())
		found.push_back(&children->GetCurrent());
	ASSERT_EQ(found.size(), 2u);
	EXPECT_EQ(found[0], &child);
	EXPECT_EQ(found[1], CWidgetAdapter::FindAdapter(foreign));
	EXPECT_NE(found[1], nullptr);
	EXPECT_EQ(found[1]->GetNativeHandle(), foreign);
	EXPECT_EQ(found[1]->GetParentWidget(), &parent);

	// The iterator can also be walked backwards from Last.
	auto* twoWays = dynamic_cast<Pellix::Containers::I2WaysIterator<IWidget>*>(children.get());
	ASSERT_NE(twoWays, nullptr);
	twoWays->Last();
	EXPECT_EQ(&twoWays->GetCurrent(), found[1]);
	twoWays->Previous();
	EXPECT_EQ(&twoWays->GetCurrent(), &child);

	CTestWidget uncreated;
	// A widget with no view iterates over nothing from either end.
	std::unique_ptr<Pellix::Containers::IIterator<IWidget>> none(uncreated.CreateChildIterator());
	none->First();
	EXPECT_TRUE(none->IsEnd());
	dynamic_cast<Pellix::Containers::I2WaysIterator<IWidget>&>(*none).Last();
	EXPECT_TRUE(none->IsEnd());
}

} // namespace
