#include "StandIn/AppKit/NSControls.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;
namespace Menus = StandIn::AppKit::Testing::Menus;

// Falls back to "(nil)" when there is no title, so a sender without one still gives a printable
// log line.
std::string TitleOf(id object)
{
	id title = msg<id>(object, Sel("title"));
	return title != nullptr ? msg<const char*>(title, Sel("UTF8String")) : "(nil)";
}

// Logs "act <sender's title>" for every action it receives.
id Target()
{
	// Built once in a function-local static, because objc_allocateClassPair returns nil for a
	// class name that is already registered; every test shares this single instance.
	static const id s_Target = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "AppKitControlsTest_Target", 0);
		// The encoding "v@:@" declares act: as returning void and taking self, _cmd and the
		// sender.
		class_addMethod(cls, Sel("act:"), reinterpret_cast<IMP>(+[](id, SEL, id sender) {
			                CAppKitTest::Log().push_back("act " + TitleOf(sender));
		                }),
		                "v@:@");
		objc_registerClassPair(cls);
		return class_createInstance(cls, 0);
	}();
	return s_Target;
}

id NewString(const char* text)
{
	// The string comes from alloc/init, so the caller owns it and must release it, as NewButton
	// and the menu test do with CFRelease.
	return msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("initWithUTF8String:"), text);
}

class AppKitControls : public CAppKitTest
{
protected:
	// A button at (10, 10), 80 × 25 of the window's content, titled, whose action goes to the target.
	id NewButton(id window, const char* title, NSButtonType type)
	{
		id button = NewView(ContentView(window), NSMakeRect(10, 10, 80, 25), objc_getClass("NSButton"));
		msg<void>(button, Sel("setButtonType:"), type);
		id text = NewString(title);
		msg<void>(button, Sel("setTitle:"), text);
		CFRelease(text);
		msg<void>(button, Sel("setTarget:"), Target());
		msg<void>(button, Sel("setAction:"), Sel("act:"));
		return button;
	}

	// The one-second clock step separates successive presses in a loop, so they are not counted as
	// one multi-click.
	void Press(id window, NSPoint down, NSPoint up)
	{
		Testing::InjectMouse(window, NSLeftMouseDown, down);
		Testing::InjectMouse(window, NSLeftMouseUp, up);
		Testing::Clock::Advance(1.0);
	}
};

TEST_F(AppKitControls, AClickSetsTheStateAsTheTypeSaysBeforeTheActionGoesOut)
{
	struct SCase
	{
		const char* name;
		NSButtonType type;
		bool enabled;
		bool releasedInside;
		NSInteger state;
		Lines log;
	};
	// Momentary leaves the state Off, while push-on-push-off and the check box go to On; releasing
	// at (150, 80), outside the button, or pressing a disabled button changes nothing and sends no
	// action.
	const SCase cases[] = {
	    {"momentary", NSMomentaryLightButton, true, true, NSOffState, {"act b"}},
	    {"push on, push off", NSPushOnPushOffButton, true, true, NSOnState, {"act b"}},
	    {"check box", NSSwitchButton, true, true, NSOnState, {"act b"}},
	    {"released outside", NSSwitchButton, true, false, NSOffState, {}},
	    {"disabled", NSSwitchButton, false, true, NSOffState, {}},
	};
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		id button = NewButton(window, "b", c.type);
		msg<void>(button, Sel("setEnabled:"), c.enabled ? YES : NO);
		// The down at (20, 20) falls inside the button's x 10–90, y 10–35; the up at (30, 20) is
		// inside and (150, 80) is outside.
		Press(window, NSPoint{20, 20}, c.releasedInside ? NSPoint{30, 20} : NSPoint{150, 80});
		EXPECT_EQ(msg<NSInteger>(button, Sel("state")), c.state);
		EXPECT_EQ(TakeLog(), c.log);
		// Each case puts a new button at the same frame, so the previous one is removed to keep it
		// from being hit.
		msg<void>(button, Sel("removeFromSuperview"));
	}
}

TEST_F(AppKitControls, ReturnPressesTheDefaultButtonCell)
{
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	id button = NewButton(window, "ok", NSMomentaryLightButton);
	// Before a default button cell is set, Return must do nothing; the empty log checked next
	// shows that.
	Testing::InjectKey("\r", "\r", 0, true);
	EXPECT_EQ(TakeLog(), Lines{});
	msg<void>(window, Sel("setDefaultButtonCell:"), msg<id>(button, Sel("cell")));
	Testing::InjectKey("\r", "\r", 0, true);
	Testing::InjectKey("\r", "\r", NSCommandKeyMask, true);
	Testing::InjectKey("a", "a", 0, true);
	// Only the plain Return acts; the Command-modified Return and the "a" key add no line.
	EXPECT_EQ(TakeLog(), Lines{"act ok"});
}

// The top menu is "one" (0), a separator (1), disabled "off" (2) and "more" (3), which holds the
// submenu whose item 0 is "deep".
TEST_F(AppKitControls, AMenuSessionRunsOnlyAnEnabledLeafItemOfTheScriptedPath)
{
	id menu = msg<id>(msg<id>(objc_getClass("NSMenu"), Sel("alloc")), Sel("init"));
	id sub = msg<id>(msg<id>(objc_getClass("NSMenu"), Sel("alloc")), Sel("init"));
	// The same empty string serves as every item's key equivalent and as the pop-up cell's title,
	// and it is released at the end.
	id empty = NewString("");
	const auto add = [empty](id to, const char* title, bool enabled)
	{
		id text = NewString(title);
		id item = msg<id>(to, Sel("addItemWithTitle:action:keyEquivalent:"), text, Sel("act:"), empty);
		msg<void>(item, Sel("setTarget:"), Target());
		msg<void>(item, Sel("setEnabled:"), enabled ? YES : NO);
		CFRelease(text);
		return item;
	};
	add(menu, "one", true);
	msg<void>(menu, Sel("addItem:"), msg<id>(objc_getClass("NSMenuItem"), Sel("separatorItem")));
	add(menu, "off", false);
	msg<void>(menu, Sel("setSubmenu:forItem:"), sub, add(menu, "more", true));
	add(sub, "deep", true);
	CFRelease(sub);

	id cell = msg<id>(msg<id>(objc_getClass("NSPopUpButtonCell"), Sel("alloc")), Sel("initTextCell:pullsDown:"), empty,
	                  NO);
	msg<void>(cell, Sel("setMenu:"), menu);
	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	struct SCase
	{
		std::vector<int> path;
		Lines log;
		NSInteger selected;
	};
	// Only {0} and {3, 0} name enabled leaf items. A separator {1}, a disabled item {2}, an item
	// with a submenu {3}, a path past a leaf {0, 0} and indexes out of range {9} or {-1} are all
	// refused, and the selection stays at 0.
	const SCase cases[] = {
	    {{0}, {"act one"}, 0},  {{3, 0}, {"act deep"}, 0}, {{1}, {}, 0},    {{2}, {}, 0},
	    {{3}, {}, 0},           {{0, 0}, {}, 0},           {{9}, {}, 0},    {{-1}, {}, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(::testing::PrintToString(c.path));
		Menus::ChooseNext(c.path);
		msg<void>(cell, Sel("performClickWithFrame:inView:"), NSMakeRect(0, 0, 10, 10), ContentView(window));
		EXPECT_EQ(TakeLog(), c.log);
		// The last session record is expected to be refused exactly when no action ran.
		EXPECT_EQ(Menus::Log().back().m_Refused, c.log.empty());
		EXPECT_EQ(msg<NSInteger>(cell, Sel("indexOfSelectedItem")), c.selected);
	}

	// The hook sees the items before the answer is taken, and may give it.
	std::vector<std::string> seen;
	Menus::OnSession(
	    [&seen](const Menus::SRecord& record)
	    {
		    for (const Menus::SItem& item : record.m_Items)
			    seen.push_back(item.m_Separator ? "-" : item.m_Title + (item.m_Enabled ? "" : " (off)"));
		    Menus::ChooseNext({3, 0});
	    });
	msg<void>(cell, Sel("performClickWithFrame:inView:"), NSMakeRect(0, 0, 10, 10), ContentView(window));
	EXPECT_EQ(seen, (Lines{"one", "-", "off (off)", "more"}));
	EXPECT_EQ(TakeLog(), Lines{"act deep"});
	// The hook captures the local seen by reference, so it is cleared before this scope ends and
	// before any later session.
	Menus::OnSession(nullptr);
	CFRelease(cell);
	CFRelease(empty);
	CFRelease(menu);
}

} // namespace
