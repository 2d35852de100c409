/*
 * Checks view geometry and bookkeeping: hit testing and point conversion through a mix of flipped
 * and unflipped views, subview order, the order in which hiding, frame changes and window moves
 * are reported, tool tip tags, and key view eligibility. The fixture builds a content view holding
 * A, which holds the flipped B, which holds C. All three are log views that append lines such as
 * "A: hide" to the shared log. The constructor empties the log, so each test sees only what its
 * own calls produce.
 */
#include "StandIn/AppKit/Testing.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using Lines = std::vector<std::string>;

class AppKitViews : public CAppKitTest
{
protected:
	// Content 100 × 100 (y up); A y-up at (10, 10, 50, 50); B flipped in A at (5, 5, 20, 20); C y-up in B
	// at (2, 3, 10, 10), which in B's y-down coordinates puts C's bottom edge at B's y 13.
	AppKitViews()
	    : m_Window(NewWindow(NSMakeRect(0, 0, 100, 100))),
	      m_A(NewLogView(ContentView(m_Window), NSMakeRect(10, 10, 50, 50), SLogViewOptions{"A"})),
	      m_B(NewLogView(m_A, NSMakeRect(5, 5, 20, 20), SLogViewOptions{"B", true})),
	      m_C(NewLogView(m_B, NSMakeRect(2, 3, 10, 10), SLogViewOptions{"C"}))
	{
		// Discards whatever building the three views logged.
		TakeLog();
	}

	id m_Window;
	id m_A;
	id m_B;
	id m_C;
};

TEST_F(AppKitViews, HitTestsAndConversionsFollowEachViewsDirection)
{
	// C's origin in window coordinates is (10 + 5 + 2, 10 + 5 + (20 − 13)) = (17, 22). So (17, 22)
	// hits C at (0, 0), (17, 21.9) misses C by 0.1 and hits B, and (20, 33) lies above C's top at
	// 32, which also hits B.
	const struct
	{
		NSPoint base;
		const char* hit;
		NSPoint inC;
	} cases[] = {{{17, 22}, "C", {0, 0}},    {{26.5, 31.5}, "C", {9.5, 9.5}}, {{20, 33}, "B", {3, 11}},
	             {{12, 20}, "A", {-5, -2}}, {{5, 5}, "content", {-12, -17}}, {{17, 21.9}, "B", {0, -0.1}}};
	const std::vector<std::pair<id, std::string>> names{
	    {m_A, "A"}, {m_B, "B"}, {m_C, "C"}, {ContentView(m_Window), "content"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.base.x) + "," + std::to_string(c.base.y));
		const id hit = msg<id>(ContentView(m_Window), Sel("hitTest:"), c.base);
		std::string name = "nil";
		for (const auto& entry : names)
			name = entry.first == hit ? entry.second : name;
		EXPECT_EQ(name, c.hit);
		// A nil view means window coordinates, so the conversion runs through all three levels,
		// including B's flip, and the next step converts back.
		const NSPoint inC = msg<NSPoint>(m_C, Sel("convertPoint:fromView:"), c.base, static_cast<id>(nullptr));
		EXPECT_NEAR(inC.x, c.inC.x, 1e-9);
		EXPECT_NEAR(inC.y, c.inC.y, 1e-9);
		const NSPoint back = msg<NSPoint>(m_C, Sel("convertPoint:toView:"), inC, static_cast<id>(nullptr));
		EXPECT_NEAR(back.x, c.base.x, 1e-9);
		EXPECT_NEAR(back.y, c.base.y, 1e-9);
	}
	// Between two views of the window, and for a hidden view, which nothing hits.
	const NSPoint inA = msg<NSPoint>(m_C, Sel("convertPoint:toView:"), NSMakePoint(0, 0), m_A);
	EXPECT_EQ(inA.x, 7);
	EXPECT_EQ(inA.y, 12);
	// With B hidden, the point that hit C now falls through to A.
	msg<void>(m_B, Sel("setHidden:"), YES);
	EXPECT_EQ(msg<id>(ContentView(m_Window), Sel("hitTest:"), NSMakePoint(17, 22)), m_A);
	const NSRect visible = msg<NSRect>(m_C, Sel("visibleRect"));
	EXPECT_EQ(visible.size.width, 0.0) << "a hidden ancestor hides it";
}

TEST_F(AppKitViews, SubviewsStackInTheOrderAskedAndTheLastOnTopTakesTheHit)
{
	id content = ContentView(m_Window);
	id front = NewLogView(content, NSMakeRect(0, 0, 30, 30), SLogViewOptions{"front"});
	id under = NewView(content, NSMakeRect(0, 0, 30, 30));
	// The extra reference covers the moment the view has no superview; it is dropped once the view
	// is placed again.
	CFRetain(under);
	msg<void>(under, Sel("removeFromSuperview"));
	// Below front and relative to it, so `under` sits just under front.
	msg<void>(content, Sel("addSubview:positioned:relativeTo:"), under, NSInteger{NSWindowBelow}, front);
	CFRelease(under);
	id bottom = NewView(content, NSMakeRect(0, 0, 5, 5));
	CFRetain(bottom);
	msg<void>(bottom, Sel("removeFromSuperview"));
	// Below with a nil relative view puts `bottom` beneath all the other subviews.
	msg<void>(content, Sel("addSubview:positioned:relativeTo:"), bottom, NSInteger{NSWindowBelow},
	          static_cast<id>(nullptr));
	CFRelease(bottom);
	id subviews = msg<id>(content, Sel("subviews"));
	ASSERT_EQ(msg<NSUInteger>(subviews, Sel("count")), 4u);
	// Index 0 is the back of the stack.
	const id expected[] = {bottom, m_A, under, front};
	for (NSUInteger i = 0; i < 4; ++i)
		EXPECT_EQ(msg<id>(subviews, Sel("objectAtIndex:"), i), expected[i]) << i;
	// Front, under and bottom all cover (2, 2); the last subview, front, takes the hit.
	EXPECT_EQ(msg<id>(content, Sel("hitTest:"), NSMakePoint(2, 2)), front);
	// A view never becomes a subview of its own descendant.
	msg<void>(m_C, Sel("addSubview:"), m_A);
	EXPECT_EQ(msg<id>(m_A, Sel("superview")), content);
}

TEST_F(AppKitViews, MovesHidingAndFrameChangesAreToldInOrder)
{
	Observe(NSViewFrameDidChangeNotification, m_C);
	id other = NewWindow(NSMakeRect(0, 0, 10, 10), NSTitledWindowMask, false);
	// Sets C's frame to the frame it already has.
	msg<void>(m_C, Sel("setFrame:"), NSMakeRect(2, 3, 10, 10));
	msg<void>(m_C, Sel("setFrameOrigin:"), NSPoint{1, 1});
	msg<void>(m_C, Sel("setPostsFrameChangedNotifications:"), NO);
	msg<void>(m_C, Sel("setFrameSize:"), NSSize{4, 4});
	// One note appears for the two calls above, none for the size change made while posting was
	// off, and none for turning posting back on.
	msg<void>(m_C, Sel("setPostsFrameChangedNotifications:"), YES);
	msg<void>(m_A, Sel("setHidden:"), YES);
	// C is already hidden through A, so this call adds no line, and unhiding still logs one line
	// per view.
	msg<void>(m_C, Sel("setHidden:"), YES);
	msg<void>(m_A, Sel("setHidden:"), NO);
	msg<void>(m_C, Sel("setHidden:"), NO);
	CFRetain(m_A);
	msg<void>(m_A, Sel("removeFromSuperview"));
	msg<void>(ContentView(other), Sel("addSubview:"), m_A);
	CFRelease(m_A);
	// Hiding and unhiding A report to A, then B, then C. The move to the other window logs A, B
	// and C twice.
	EXPECT_EQ(TakeLog(), (Lines{"note NSViewFrameDidChangeNotification", "A: hide", "B: hide", "C: hide", "A: unhide",
	                            "B: unhide", "C: unhide", "A: window", "B: window", "C: window", "A: window",
	                            "B: window", "C: window"}));
	EXPECT_EQ(msg<id>(m_C, Sel("window")), other);
}

TEST_F(AppKitViews, ToolTipRectanglesAreKeptUnderTagsUniqueInTheProcess)
{
	const NSToolTipTag first = msg<NSToolTipTag>(m_A, Sel("addToolTipRect:owner:userData:"), NSMakeRect(0, 0, 5, 5),
	                                             m_B, static_cast<void*>(nullptr));
	const NSToolTipTag second = msg<NSToolTipTag>(m_B, Sel("addToolTipRect:owner:userData:"), NSMakeRect(1, 1, 2, 2),
	                                              m_A, static_cast<void*>(this));
	const NSToolTipTag third = msg<NSToolTipTag>(m_A, Sel("addToolTipRect:owner:userData:"), NSMakeRect(0, 0, 9, 9),
	                                             m_C, static_cast<void*>(nullptr));
	EXPECT_NE(first, second);
	EXPECT_NE(second, third);
	EXPECT_NE(first, third);
	// The second tag belongs to B, so removing it from A changes neither view.
	msg<void>(m_A, Sel("removeToolTip:"), second) /* another view's tag: nothing */;
	msg<void>(m_A, Sel("removeToolTip:"), first);
	// Only the third rectangle remains on A, with its owner and size kept as given.
	const auto tips = StandIn::AppKit::Testing::GetToolTips(m_A);
	ASSERT_EQ(tips.size(), 1u);
	EXPECT_EQ(tips[0].m_Tag, third);
	EXPECT_EQ(tips[0].m_Owner, m_C);
	EXPECT_EQ(tips[0].m_Rect.size.width, 9);
	ASSERT_EQ(StandIn::AppKit::Testing::GetToolTips(m_B).size(), 1u);
	// The user data pointer comes back exactly as passed in.
	EXPECT_EQ(StandIn::AppKit::Testing::GetToolTips(m_B)[0].m_UserData, this);
}

TEST_F(AppKitViews, OnlyAShownViewThatTakesTheFirstResponderJoinsTheKeyViewLoop)
{
	SLogViewOptions taking{"taking"};
	taking.m_AcceptsFirstResponder = true;
	id view = NewLogView(m_B, NSMakeRect(0, 0, 5, 5), taking);
	EXPECT_EQ(msg<BOOL>(view, Sel("canBecomeKeyView")), YES);
	// C's options don't accept first responder, so C can't join the loop.
	EXPECT_EQ(msg<BOOL>(m_C, Sel("canBecomeKeyView")), NO);
	msg<void>(m_A, Sel("setHidden:"), YES);
	// A hidden ancestor takes the view out of the loop, though its own hidden flag is unset.
	EXPECT_EQ(msg<BOOL>(view, Sel("canBecomeKeyView")), NO);
}

} // namespace
