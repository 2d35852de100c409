// The ends of every input path: forwarding targets, the native defaults that hand events back to the
// platform, and the forwarding events target.

#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CMouseTarget.h"
#include "Pellix/GUI/CNativeMouseTarget.h"
#include "Pellix/GUI/CWidgetEventsTarget.h"

#include "Support/FakeWindowProc.h"
#include "Support/GUIEvents.h"
#include "Support/RecordingTargets.h"

#include <gtest/gtest.h>

namespace PellixTest
{
namespace
{

using namespace Pellix::GUI;

// Every mouse notification once, each event named after it.
void SendAllMouse(IMouseTarget& target)
{
	target.OnLeftButtonDown(CTestMouseEvent(1, 1, 1, 0, "LeftButtonDown"));
	target.OnLeftButtonUp(CTestMouseEvent(1, 2, 0, 0, "LeftButtonUp"));
	target.OnLeftClick(CTestMouseEvent(1, 3, 0, 0, "LeftClick"));
	target.OnLeftDoubleClick(CTestMouseEvent(1, 4, 0, 0, "LeftDoubleClick"));
	target.OnRightButtonDown(CTestMouseEvent(2, 1, 2, 0, "RightButtonDown"));
	target.OnRightButtonUp(CTestMouseEvent(2, 2, 0, 0, "RightButtonUp"));
	target.OnRightClick(CTestMouseEvent(2, 3, 0, 0, "RightClick"));
	target.OnRightDoubleClick(CTestMouseEvent(2, 4, 0, 0, "RightDoubleClick"));
	target.OnMouseEnter(CTestMouseEvent(3, 1, 0, 0, "MouseEnter"));
	target.OnMouseMove(CTestMouseEvent(3, 2, 0, 0, "MouseMove"));
	target.OnMouseHover(CTestMouseEvent(3, 3, 0, 0, "MouseHover"));
	target.OnMouseLeave(CTestEvent("MouseLeave"));
	target.OnMouseDrag(CTestMouseEvent(3, 4, 1, 0, "MouseDrag"));
	target.OnMouseWheel(CTestWheelEvent(5));
}

// accepted is optional and written only when non-null. The AcceptsKey query sits between OnKeyChar
// and OnFocusGained, so it lands at a fixed place in a recorder's log, as the expected strings
// below show.
void SendAllKeys(IKeyboardTarget& target, bool* accepted = nullptr)
{
	target.OnKeyDown(CTestKeyEvent(kKeyUp));
	target.OnKeyUp(CTestKeyEvent(kKeyDown));
	target.OnKeyChar(CTestKeyEvent(kKeyCharacter, 'a'));
	const bool accepts = target.AcceptsKey(CTestKeyEvent(kKeyEscape, 27));
	if (accepted != nullptr)
		*accepted = accepts;
	target.OnFocusGained(CTestEvent("FocusGained"));
	target.OnFocusLost(CTestEvent("FocusLost"));
}

// This is the whole log a CRecordingMouseTarget keeps after SendAllMouse, in send order. The first
// two numbers of each event reappear as the pair, MouseLeave has none, and the wheel shows only
// its delta. Any change to SendAllMouse must be mirrored here.
const char* const kAllMouse = "LeftButtonDown(1,1), LeftButtonUp(1,2), LeftClick(1,3), LeftDoubleClick(1,4), "
                              "RightButtonDown(2,1), RightButtonUp(2,2), RightClick(2,3), RightDoubleClick(2,4), "
                              "MouseEnter(3,1), MouseMove(3,2), MouseHover(3,3), MouseLeave, MouseDrag(3,4), "
                              "MouseWheel(5)";

// Notifications pass outer, then inner, then the recorder. An exact match with kAllMouse shows
// that neither forwarder drops, reorders or repeats a notification on the way.
TEST(InputTargets, TwoChainedForwardersDeliverEachNotificationOnce)
{
	CRecordingMouseTarget mouse;
	CMouseTarget inner(&mouse);
	CMouseTarget outer(&inner);
	SendAllMouse(outer);
	EXPECT_EQ(kAllMouse, mouse.TakeLog());

	CRecordingKeyboardTarget keys(true);
	CKeyboardTarget innerKeys(&keys);
	CKeyboardTarget outerKeys(&innerKeys);
	bool accepted = false;
	SendAllKeys(outerKeys, &accepted);
	EXPECT_TRUE(accepted);
	EXPECT_EQ("KeyDown(7), KeyUp(8), KeyChar(0), AcceptsKey(4), FocusGained, FocusLost", keys.TakeLog());
	// AcceptsKey is asked through both forwarders on every call rather than remembered. Flipping
	// the recorder's answer therefore flips what the outer forwarder returns.
	keys.SetAccepts(false);
	EXPECT_FALSE(outerKeys.AcceptsKey(CTestKeyEvent(kKeyReturn, 13)));
}

// Default-constructed forwarders have no inner target. Every notification must then be a no-op,
// and AcceptsKey must answer false, which is why accepted starts out true.
TEST(InputTargets, ForwardersWithoutInnerTargetDoNothingAndDeclineKeys)
{
	CMouseTarget mouse;
	SendAllMouse(mouse);
	CKeyboardTarget keys;
	bool accepted = true;
	SendAllKeys(keys, &accepted);
	EXPECT_FALSE(accepted);
}

TEST(InputTargets, AControlHandlingOnlyThePressPassesTheRestOn)
{
	// Only OnLeftButtonDown is overridden. Every other notification falls through to the
	// CMouseTarget base, which still forwards to the inner target given to the constructor.
	struct CPressControl : CMouseTarget
	{
		explicit CPressControl(IMouseTarget* inner) : CMouseTarget(inner) {}
		void OnLeftButtonDown(const IMouseEvent&) override { ++presses; }
		int presses = 0;
	};
	CRecordingMouseTarget inner;
	CPressControl control(&inner);
	control.OnLeftButtonDown(CTestMouseEvent(1, 1, 1));
	control.OnLeftButtonUp(CTestMouseEvent(4, 5));
	control.OnMouseWheel(CTestWheelEvent(-1));
	EXPECT_EQ(1, control.presses);
	// The press is consumed by the override and never reaches inner; only the release and the
	// wheel do.
	EXPECT_EQ("LeftButtonUp(4,5), MouseWheel(-1)", inner.TakeLog());
}

// The fake window procedure logs what the native target hands to the platform. RightClick,
// MouseEnter, MouseMove and MouseLeave are missing from the expected log, and the wheel arrives as
// "wheel".
TEST(InputTargets, NativeMouseTargetHandsAllButRightClickEnterMoveAndLeaveToThePlatform)
{
	CFakeWindowProc proc;
	CNativeMouseTarget target(proc);
	SendAllMouse(target);
	EXPECT_EQ("LeftButtonDown, LeftButtonUp, LeftClick, LeftDoubleClick, RightButtonDown, RightButtonUp, "
	          "RightDoubleClick, MouseHover, MouseDrag, wheel",
	          proc.GetLog());
}

// All three key notifications reach the platform as "key". The AcceptsKey query is not logged and
// returns false.
TEST(InputTargets, NativeKeyboardTargetDeclinesKeysAndHandsTheRestToThePlatform)
{
	CFakeWindowProc proc;
	CNativeKeyboardTarget target(proc);
	bool accepted = true;
	SendAllKeys(target, &accepted);
	EXPECT_FALSE(accepted);
	EXPECT_EQ("key, key, key, FocusGained, FocusLost", proc.GetLog());
}

// OnCreate returns true so that creation carries on. Of the reports, only OnWindowChanged is
// logged by the platform.
TEST(InputTargets, NativeEventsHandlerLetsCreationGoOnAndHandsOnlyAWindowChangeToThePlatform)
{
	CFakeWindowProc proc;
	CNativeWidgetEventsHandler handler(proc);
	handler.OnSize(CTestSizeEvent(1, 2));
	handler.OnMove(CTestPositionEvent(3, 4));
	handler.OnEnable(CTestEnableEvent(false));
	handler.OnUnused(CTestEvent());
	EXPECT_TRUE(handler.OnCreate(CTestCreateEvent()));
	handler.OnDestroy(CTestEvent("destroy"));
	handler.OnWindowChanged(CTestEvent("window"));
	EXPECT_EQ("window", proc.GetLog());
}

TEST(InputTargets, EventsTargetForwardsEveryReportAndTheCreationAnswer)
{
	struct CRecordingEventsTarget : IWidgetEventsTarget
	{
		// Each recorder method logs a value taken from its event: x of the size, y of the
		// position, and the enabled flag. A matching log therefore shows that the event's contents
		// arrive intact, not only the call.
		void OnSize(const ISizeEvent& e) override { log += "size" + std::to_string(e.GetSize().x) + " "; }
		void OnMove(const IPositionEvent& e) override { log += "move" + std::to_string(e.GetPosition().y) + " "; }
		void OnEnable(const IEnableEvent& e) override { log += e.IsEnabled() ? "on " : "off "; }
		void OnUnused(const IEvent&) override { log += "unused "; }
		bool OnCreate(const IWindowCreateEvent&) override
		{
			log += "create ";
			return answer;
		}
		void OnDestroy(const IEvent&) override { log += "destroy "; }
		void OnWindowChanged(const IEvent&) override { log += "window"; }
		std::string log;
		bool answer = false;
	} inner;
	// The target forwards to inner, held by reference.
	CWidgetEventsTarget target(inner);
	target.OnSize(CTestSizeEvent(7, 2));
	target.OnMove(CTestPositionEvent(3, 9));
	target.OnEnable(CTestEnableEvent(false));
	target.OnUnused(CTestEvent());
	// OnCreate returns inner's current answer, fetched anew on each call: first false, then true
	// after the flag changes.
	EXPECT_FALSE(target.OnCreate(CTestCreateEvent()));
	inner.answer = true;
	EXPECT_TRUE(target.OnCreate(CTestCreateEvent()));
	target.OnDestroy(CTestEvent());
	target.OnWindowChanged(CTestEvent());
	EXPECT_EQ("size7 move9 off unused create create destroy window", inner.log);
}

} // namespace
} // namespace PellixTest
