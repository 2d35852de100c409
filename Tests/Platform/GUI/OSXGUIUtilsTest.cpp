/*
 * Checks the OSXGUIUtils geometry, view and window helpers against a 200 × 200 borderless window
 * on the fixture's 1920 × 1080 screen. The tests convert between Pellix's top-left integer
 * coordinates and Cocoa's y-up points in both plain and flipped views, show that handles which are
 * not live views change nothing, and size and move windows and views with their top edge kept.
 * They also cover hit testing, resizing that depends on what a runtime class provides,
 * reparenting, stacking order, enabling and keyboard focus, window properties, and the clamping of
 * huge or NaN values. Text prints points and rectangles so one comparison checks every field, and
 * Frame reads the raw Cocoa frame so results can be checked apart from the conversions under test.
 */
#include "Pellix/Core/CCharString.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using PellixTest::CAppKitTest;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
namespace Utils = Pellix::GUI::OSXGUIUtils;

// Formats a point as "(x,y)", so one EXPECT_EQ checks both coordinates and a failure prints them.
std::string Text(const C2DPoint& p)
{
	return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Formats a rectangle as "(x,y,width,height)" for the same reason.
std::string Text(const C2DRectangle& r)
{
	return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
	       std::to_string(r.height) + ")";
}

// Reads the y-up Cocoa frame directly, so the test's own checks do not go through the conversions
// they are testing.
NSRect Frame(id object)
{
	return msg<NSRect>(object, Sel("frame"));
}

// The fixture gives each test a fresh window at Cocoa (100, 100).
class OSXGUIUtils : public CAppKitTest
{
protected:
	// Content 200 × 200, y up, on a 1920 × 1080 screen.
	OSXGUIUtils() : m_Window(NewWindow(NSMakeRect(100, 100, 200, 200), NSBorderlessWindowMask)) {}

	// Read again on each call rather than stored.
	id Content() const { return ContentView(m_Window); }

	id m_Window;
};

// A point maps to y = max(height, 1) − 1 − y, and a rectangle to max(height, 1) − y − rectHeight.
// For a view 100 high, (5, 0) gives y 99, and (0, 0, 10, 20) gives 100 − 0 − 20 = 80. A height of
// 0 behaves like a height of 1, which gives 0 and −19. In a flipped view, y passes through
// unchanged.
TEST_F(OSXGUIUtils, PointsAndRectanglesFlipAgainstTheViewsHeight)
{
	const struct
	{
		const char* name;
		double height;
		bool flipped;
		NSPoint cocoaOfTopLeft5x0;
		double cocoaYOfRect0x0x10x20;
	} cases[] = {{"y up, 100 high", 100, false, {5, 99}, 80},
	             {"flipped", 100, true, {5, 0}, 0},
	             {"0 high", 0, false, {5, 0}, -19},
	             {"1 high", 1, false, {5, 0}, -19}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		id view = NewLogView(Content(), NSMakeRect(0, 0, 100, c.height), SLogViewOptions{"v", c.flipped});
		const NSPoint cocoa = Utils::FlipPointInView(view, C2DPoint(5, 0));
		EXPECT_EQ(cocoa.x, c.cocoaOfTopLeft5x0.x);
		EXPECT_EQ(cocoa.y, c.cocoaOfTopLeft5x0.y);
		EXPECT_EQ(Text(Utils::FlipPointFromView(view, cocoa)), "(5,0)");
		// Going the other way, y 3 gives 99 − 3 = 96 in the 100-high y-up view, stays 3 in the
		// flipped view, and gives 0 − 3 = −3 when the height is 0 or 1.
		EXPECT_EQ(Text(Utils::FlipPointFromView(view, NSMakePoint(5, 3))), c.height <= 1 ? "(5,-3)" : c.flipped ? "(5,3)" : "(5,96)");
		const NSRect rect = Utils::FlipRectInView(view, C2DRectangle(0, 0, 10, 20));
		EXPECT_EQ(rect.origin.y, c.cocoaYOfRect0x0x10x20);
		EXPECT_EQ(rect.size.height, 20);
		EXPECT_EQ(Text(Utils::FlipRectFromView(view, rect)), "(0,0,10,20)");
	}
	// A click between pixels lands on the pixel whose corner is above and left of it.
	id up = NewLogView(Content(), NSMakeRect(0, 0, 100, 100), SLogViewOptions{"up"});
	id down = NewLogView(Content(), NSMakeRect(0, 0, 100, 100), SLogViewOptions{"down", true});
	// 99 − 10.2 = 88.8, which truncates to 88. x 10.6 truncates to 10.
	EXPECT_EQ(Text(Utils::FlipPointFromView(up, NSMakePoint(10.6, 10.2))), "(10,88)");
	// The flipped view keeps y, so 10.2 becomes 10.
	EXPECT_EQ(Text(Utils::FlipPointFromView(down, NSMakePoint(10.6, 10.2))), "(10,10)");
	// Sizes round, positions truncate.
	EXPECT_EQ(Text(Utils::FlipRectFromView(down, NSMakeRect(1.9, -1.9, 9.5, 9.49))), "(1,-1,10,9)");
}

// Three kinds of handle are used: a pointer to a plain int, a view removed from its superview, and
// null.
TEST_F(OSXGUIUtils, HandlesThatAreNotLiveViewsOrWindowsChangeNothingAndAnswerZeros)
{
	int plain = 0;
	id gone = NewView(Content(), NSMakeRect(0, 0, 10, 10));
	// Removal drops the view's only owner, so the handle no longer names a live view.
	msg<void>(gone, Sel("removeFromSuperview"));
	for (void* handle : {static_cast<void*>(&plain), static_cast<void*>(gone), static_cast<void*>(nullptr)})
	{
		EXPECT_EQ(Utils::CastToView(handle), nullptr);
		EXPECT_EQ(Utils::CastToWindow(handle), nullptr);
		EXPECT_EQ(Utils::CastToEvent(handle), nullptr);
		EXPECT_EQ(Utils::CastToCursor(handle), nullptr);
		EXPECT_EQ(Text(Utils::GetViewSize(handle)), "(0,0)");
		// Visibility answers true for such handles, unlike the size queries, which answer zeros.
		EXPECT_TRUE(Utils::IsViewVisible(handle));
		EXPECT_EQ(Utils::GetWindowObject(handle), nullptr);
		EXPECT_EQ(Text(Utils::GetWindowClientRect(handle)), "(0,0,0,0)");
		// The setters below must neither write through the handle nor fail. The title stays "kept"
		// and the point stays (3, 4).
		Utils::SetViewSize(handle, C2DPoint(5, 5));
		Utils::CloseWindow(handle);
		Pellix::Core::CCharString title("kept");
		Utils::GetWindowTitle(handle, title);
		EXPECT_STREQ(title.GetString(), "kept");
		C2DPoint point(3, 4);
		Pellix::GUI::ConvertScreenToView(handle, point);
		EXPECT_EQ(Text(point), "(3,4)");
	}
	// The int still holds 0, so it was never written.
	EXPECT_EQ(plain, 0);
	EXPECT_EQ(Utils::CastToView(Content()), Content());
	// A window is not a view, even though its content view is.
	EXPECT_EQ(Utils::CastToView(m_Window), nullptr);
}

TEST_F(OSXGUIUtils, WindowsGrowDownwardsMoveDownwardsAndMapToTheScreenFromTheTopLeft)
{
	// The old top edge is Cocoa 100 + 200 − 1 = 299. Keeping that edge for a height of 250 gives
	// an origin y of 300 − 250 = 50.
	Utils::SetWindowSize(m_Window, C2DPoint(200, 250));
	EXPECT_EQ(Frame(m_Window).origin.y, 50) << "the top edge stayed at 299";
	EXPECT_EQ(Frame(m_Window).size.height, 250);
	// An offset of (10, 10) means right and down, so Cocoa x becomes 110 and y becomes 50 − 10 =
	// 40.
	Utils::OffsetWindow(m_Window, C2DPoint(10, 10));
	EXPECT_EQ(Frame(m_Window).origin.x, 110);
	EXPECT_EQ(Frame(m_Window).origin.y, 40);
	const C2DPoint origin = Utils::GetWindowClientOrigin(m_Window);
	EXPECT_EQ(Text(origin), "(110,790)") << "1080 - 40 - 250";
	// The top-left (0, 0) puts the window's bottom at Cocoa 1080 − 250 = 830. Setting the saved
	// origin again restores 40.
	Utils::SetWindowRect(m_Window, C2DPoint(0, 0));
	EXPECT_EQ(Frame(m_Window).origin.y, 1080 - 250);
	Utils::SetWindowRect(m_Window, origin);
	EXPECT_EQ(Frame(m_Window).origin.y, 40);

	// Cocoa y 250 − 30 − 40 = 180 puts the child's top-left at (20, 30) in the 250-high content.
	id child = NewView(Content(), NSMakeRect(20, 250 - 30 - 40, 40, 40));
	C2DPoint point(1, 2);
	Utils::ViewToScreen(child, point);
	EXPECT_EQ(Text(point), "(131,822)") << "window (20,30) + (1,2), window at (110,790)";
	Utils::ScreenToView(child, point);
	EXPECT_EQ(Text(point), "(1,2)");
	EXPECT_EQ(Text(Utils::GetViewScreenPosition(child)), "(130,820)");
	point = C2DPoint(131, 822);
	Pellix::GUI::ConvertScreenToView(child, point);
	EXPECT_EQ(Text(point), "(1,2)");

	// The titled window's frame is taller than its 100-high content by the title bar, so the
	// client size and the window size differ.
	id titled = NewWindow(NSMakeRect(0, 0, 300, 100), NSTitledWindowMask, false);
	EXPECT_EQ(Text(Utils::GetWindowClientSize(titled)), "(300,100)");
	EXPECT_EQ(Text(Utils::GetWindowSize(titled)), "(300,122)");
}

TEST_F(OSXGUIUtils, TheContentViewSitsAtTheOriginAndMovesOnlyWithItsWindow)
{
	// Setting or offsetting the content view's position does not move it, so its x stays 0.
	EXPECT_EQ(Text(Utils::GetViewPosition(Content())), "(0,0)");
	Utils::SetViewPosition(Content(), C2DPoint(5, 5));
	Utils::OffsetView(Content(), C2DPoint(0, 0));
	EXPECT_EQ(Frame(Content()).origin.x, 0);
	EXPECT_EQ(Utils::GetParentView(Content()), nullptr);
	EXPECT_EQ(Utils::GetViewWindow(Content()), m_Window);
	// Sizing the content view sizes the window, top edge kept.
	Utils::SetViewSize(Content(), C2DPoint(150, 220));
	// Keeping the top edge at 299 gives an origin y of 300 − 220 = 80.
	EXPECT_EQ(Frame(m_Window).size.width, 150);
	EXPECT_EQ(Frame(m_Window).origin.y, 80);
	EXPECT_EQ(Frame(Content()).size.height, 220);
}

TEST_F(OSXGUIUtils, ViewsMoveDownInEitherParentAndHitTestTheirOwnPoints)
{
	// Both parent orientations are tried, to show that positions and offsets come out top-left in
	// each.
	for (bool flipped : {false, true})
	{
		SCOPED_TRACE(flipped ? "flipped parent" : "y-up parent");
		id parent = NewLogView(Content(), NSMakeRect(0, 0, 200, 200), SLogViewOptions{"p", flipped});
		id view = NewView(parent, NSMakeRect(0, 0, 30, 30));
		Utils::SetViewPosition(view, C2DPoint(60, 60));
		EXPECT_EQ(Text(Utils::GetViewPosition(view)), "(60,60)");
		Utils::OffsetView(view, C2DPoint(5, 10));
		// (60, 60) offset by (5, 10) gives (65, 70).
		EXPECT_EQ(Text(Utils::GetViewPosition(view)), "(65,70)") << "right and down";
		// hitTest: gets the point in the superview's coordinates.
		EXPECT_TRUE(Utils::HitTestView(view, C2DPoint(10, 10)));
		// The view is 30 × 30. x 29 and y 0 are inside, x 30 is past the right edge, and y −1 is
		// above the top.
		EXPECT_TRUE(Utils::HitTestView(view, C2DPoint(29, 0)));
		EXPECT_FALSE(Utils::HitTestView(view, C2DPoint(30, 10)));
		EXPECT_FALSE(Utils::HitTestView(view, C2DPoint(10, -1)));
		// Removing the parent clears the content before the next loop pass.
		Utils::RemoveView(parent);
	}
}

// A view class that tells which of its framework links and resizing preferences it has.
Class SizedClass(const char* name, bool widget, bool answersShouldNotMove)
{
	// The class is not registered yet, so ivars and methods can still be added. The Objective-C
	// runtime accepts ivars only before objc_registerClassPair.
	Class cls = objc_allocateClassPair(objc_getClass("NSView"), name, 0);
	if (widget)
		Utils::AddPointerIvar(cls, "m_GUIWidgetBaseMember", "^v");
	if (answersShouldNotMove)
		Utils::AddMethod(cls, Sel("nrvExtShouldNotMoveWhileResize"),
		                 reinterpret_cast<IMP>(+[](id, SEL) -> BOOL { return NO; }));
	objc_registerClassPair(cls);
	return cls;
}

TEST_F(OSXGUIUtils, ResizingKeepsAForeignViewsSubviewsAtTheirDistanceFromItsTop)
{
	// Static, so each class name is allocated only once even if the test runs more than once. The
	// runtime refuses a second class with the same name.
	static const Class s_Foreign = SizedClass("UtilsTest_Foreign", false, false);
	static const Class s_Widget = SizedClass("UtilsTest_Widget", true, false);
	static const Class s_Anchored = SizedClass("UtilsTest_Anchored", true, true);
	const struct
	{
		const char* name;
		Class cls;
		double originY;
		double subviewY;
	} cases[] = {{"foreign", s_Foreign, 140, 30}, {"framework", s_Widget, 140, 0}, {"top kept", s_Anchored, 110, 0}};
	// Its address serves only as a widget pointer and is never used as an object.
	int widget = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// At the top-left (10, 10), 100 × 50.
		id view = NewView(Content(), NSMakeRect(10, 140, 100, 50), c.cls);
		Utils::SetWidgetObject(view, reinterpret_cast<Pellix::GUI::IWidget*>(&widget));
		id sub = NewView(view, NSMakeRect(0, 0, 10, 10));
		Utils::SetViewSize(view, C2DPoint(100, 80));
		EXPECT_EQ(Frame(view).origin.y, c.originY);
		EXPECT_EQ(Frame(view).size.height, 80);
		EXPECT_EQ(Frame(sub).origin.y, c.subviewY);
		// The reported size is 100 × 80 in every case.
		EXPECT_EQ(Text(Utils::GetViewSize(view)), "(100,80)");
		Utils::RemoveView(view);
	}
}

TEST_F(OSXGUIUtils, ReparentingKeepsTheTopLeftPositionAndStackingFollowsTheCalls)
{
	id first = NewLogView(Content(), NSMakeRect(0, 0, 100, 100), SLogViewOptions{"first"});
	id second = NewLogView(Content(), NSMakeRect(100, 0, 100, 150), SLogViewOptions{"second", true});
	id view = NewView(first, NSMakeRect(0, 0, 10, 10));
	// In first, which is 100 high and y up, the top-left (5, 6) is Cocoa y 100 − 6 − 10 = 84.
	Utils::SetViewPosition(view, C2DPoint(5, 6));
	const NSRect before = Frame(view);
	// Giving the view the parent it already has leaves its frame untouched.
	Utils::SetViewParent(view, first);
	EXPECT_TRUE(NSEqualRects(Frame(view), before));
	Utils::SetViewParent(view, second);
	EXPECT_EQ(Utils::GetParentView(view), second);
	EXPECT_EQ(Text(Utils::GetViewPosition(view)), "(5,6)");
	// The flipped parent takes y as it is, so the top-left 6 is Cocoa 6.
	EXPECT_EQ(Frame(view).origin.y, 6) << "in the flipped parent";
	// A parent that is no view (none, a window) leaves the view where it is: taken out of its superview
	// for nowhere, it would lose its only owner.
	for (id notAView : {static_cast<id>(nullptr), m_Window})
	{
		Utils::SetViewParent(view, notAView);
		EXPECT_EQ(Utils::GetParentView(view), second);
		EXPECT_EQ(Text(Utils::GetViewPosition(view)), "(5,6)");
	}

	// Subviews are listed back to front. After these three calls, first is placed above second, so
	// index 0 is second and index 1 is first.
	Utils::BringViewToFront(first);
	Utils::PlaceViewAbove(second, first);
	Utils::PlaceViewAbove(first, second);
	id subviews = msg<id>(Content(), Sel("subviews"));
	EXPECT_EQ(msg<id>(subviews, Sel("objectAtIndex:"), NSUInteger{0}), second);
	EXPECT_EQ(msg<id>(subviews, Sel("objectAtIndex:"), NSUInteger{1}), first);
	// A sibling under another superview (a first child's recorded predecessor) leaves the view in place.
	Utils::PlaceViewAbove(second, view);
	// Placing a view above itself leaves the order as it is.
	Utils::PlaceViewAbove(second, second);
	subviews = msg<id>(Content(), Sel("subviews"));
	EXPECT_EQ(msg<id>(subviews, Sel("objectAtIndex:"), NSUInteger{0}), second);

	// Hiding the parent makes the child report that it is not visible, even though the child
	// itself was never hidden.
	Utils::ShowView(second, false);
	EXPECT_FALSE(Utils::IsViewVisible(view)) << "its parent is hidden";
	Utils::ShowView(second, true);
	EXPECT_TRUE(Utils::IsViewVisible(view));
}

// Logs setEnabled: as "enabled 1" or "enabled 0".
Class EnablingClass()
{
	// Built once. The lambda allocates, adds the method and registers the class in that order.
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSView"), "UtilsTest_Enabling", 0);
		// The method records each call in the fixture log, so the test can see which views
		// received setEnabled:.
		Utils::AddBoolSetterMethod(cls, Sel("setEnabled:"), reinterpret_cast<IMP>(+[](id, SEL, BOOL on) {
			                           CAppKitTest::Log().push_back(on ? "enabled 1" : "enabled 0");
		                           }));
		objc_registerClassPair(cls);
		return cls;
	}();
	return s_Class;
}

TEST_F(OSXGUIUtils, EnablingReachesOnlyViewsThatAnswerSetEnabledAndFocusNeedsTheKeyWindow)
{
	// A plain NSView has no setEnabled:, so this call logs nothing. The log below holds only the
	// enabling view's two calls.
	Utils::EnableView(NewView(Content(), NSMakeRect(0, 0, 5, 5)), false);
	id enabling = NewView(Content(), NSMakeRect(0, 0, 5, 5), EnablingClass());
	Utils::EnableView(enabling, false);
	Utils::EnableView(enabling, true);
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"enabled 0", "enabled 1"}));

	id other = NewWindow(NSMakeRect(0, 0, 10, 10), NSTitledWindowMask, false);
	// Focus counts only while the view's window is key. It goes when another window becomes key
	// and comes back when m_Window is brought to the front.
	Utils::SetKeyboardFocus(enabling);
	EXPECT_TRUE(Utils::HasKeyboardFocus(enabling));
	Utils::MakeKeyWindow(other);
	EXPECT_FALSE(Utils::HasKeyboardFocus(enabling));
	EXPECT_TRUE(Utils::IsKeyWindow(other));
	Utils::BringWindowToFront(m_Window);
	EXPECT_TRUE(Utils::HasKeyboardFocus(enabling));
	Utils::ReleaseKeyboardFocus(enabling);
	EXPECT_FALSE(Utils::HasKeyboardFocus(enabling));
}

TEST_F(OSXGUIUtils, WindowPropertiesGoThroughTheirMessages)
{
	id child = NewWindow(NSMakeRect(0, 0, 10, 10), NSTitledWindowMask, false);
	// The child is attached through Cocoa directly, so GetParentWindow is tested on its own.
	msg<void>(m_Window, Sel("addChildWindow:ordered:"), child, NSInteger{NSWindowAbove});
	EXPECT_EQ(Utils::GetParentWindow(child), m_Window);
	Utils::ShowWindow(child, true);
	EXPECT_TRUE(Utils::IsWindowVisible(child));
	// The topmost window gets the screen-saver level and also becomes key.
	Utils::ShowWindowTopmost(child);
	EXPECT_EQ(msg<NSInteger>(child, Sel("level")), NSScreenSaverWindowLevel);
	EXPECT_TRUE(Utils::IsKeyWindow(child));
	Utils::SetWindowTitle(child, "Über");
	Pellix::Core::CCharString title;
	Utils::GetWindowTitle(child, title);
	EXPECT_STREQ(title.GetString(), "Über");
	// A null title sets an empty one.
	Utils::SetWindowTitle(child, nullptr);
	Utils::GetWindowTitle(child, title);
	EXPECT_STREQ(title.GetString(), "");
	EXPECT_TRUE(Utils::IsWindowOpaque(child));
	// An alpha below 1 makes the window count as not opaque.
	Utils::SetWindowAlpha(child, 0.5f);
	EXPECT_FALSE(Utils::IsWindowOpaque(child));
	int framework = 0;
	Utils::SetWindowObject(child, reinterpret_cast<Pellix::GUI::IWindow*>(&framework));
	EXPECT_EQ(Utils::GetWindowObject(child), nullptr) << "a plain window has no link";
	// Closing detaches the child from its parent and hides it, and m_Window becomes key again.
	Utils::CloseWindow(child);
	EXPECT_EQ(Utils::GetParentWindow(child), nullptr);
	EXPECT_FALSE(Utils::IsWindowVisible(child));
	EXPECT_TRUE(Utils::IsKeyWindow(m_Window));
}

TEST_F(OSXGUIUtils, HugeAndMissingNumbersSaturateInsteadOfOverflowing)
{
	// At 1e12 points the size no longer fits an int.
	id huge = NewView(Content(), NSMakeRect(0, 0, 1e12, 1e12));
	EXPECT_EQ(Text(Utils::GetViewSize(huge)), "(" + std::to_string(INT_MAX) + "," + std::to_string(INT_MAX) + ")");
	// The top-left y is 200 − 0 − 1e12 in Pellix terms, far below INT_MIN, so it is clamped to
	// INT_MIN.
	EXPECT_EQ(Utils::GetViewPosition(huge).y, INT_MIN);
	// A NaN coordinate becomes 0. (1e12 − 1) − (−1e300) exceeds the int range, so it becomes
	// INT_MAX.
	EXPECT_EQ(Text(Utils::FlipPointFromView(huge, NSMakePoint(NAN, -1e300))), "(0," + std::to_string(INT_MAX) + ")");
	// Values out of range clamp by sign, so the width of −1e20 gives INT_MIN and the height of
	// 1e20 gives INT_MAX. The NaN x gives 0.
	EXPECT_EQ(Text(Utils::FlipRectWithHeight(NAN, NSMakeRect(NAN, 1e20, -1e20, 1e20))),
	          "(0," + std::to_string(INT_MIN) + "," + std::to_string(INT_MIN) + "," + std::to_string(INT_MAX) + ")");
	// The widest possible rectangle is invalidated and then drawn, so the extreme values reach a
	// real display pass.
	Utils::InvalidateViewRect(huge, C2DRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
	msg<void>(m_Window, Sel("displayIfNeeded"));
	Utils::SetWindowSize(m_Window, C2DPoint(INT_MAX, INT_MAX));
	EXPECT_EQ(Text(Utils::GetWindowSize(m_Window)), "(" + std::to_string(INT_MAX) + "," + std::to_string(INT_MAX) + ")");
}

} // namespace
