/*
 * Drives text fields, a default button, a scroll view, a tab view and tool tips with injected
 * keys, mouse events, wheel turns and a test clock, then checks what each control records. The
 * fixture gives each test one 300 × 200 window. Its fields are of a subclass of NSTextField, built
 * at run time, whose three editing hooks append the selector name and the current text to the
 * shared CAppKitTest log. TakeLog returns the log and empties it, so calling it before a step
 * discards the lines from earlier steps. Objects made with alloc, class_createInstance or
 * CFStringCreateWithCString are released by their test or by the fixture, after the target,
 * delegate or tool tip pointing at them is cleared.
 */
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/ObjC/ObjCRuntime.h"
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

// Prints the object's UTF-8 text, or "<nil>" when CFAsString gives no string for it, so a nil
// value shows up in a log line or a failed expectation instead of crashing the conversion.
std::string Text(id string)
{
	return CFAsString(string) != nullptr ? CFStringGetUTF8(CFAsString(string)) : "<nil>";
}

// Logs the editing notifications a field hears, and answers tool tips and tab selections.
Class LoggingClass()
{
	// The lambda runs on the first call only, so the class pair is allocated and registered once
	// per process and every later field shares it.
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSTextField"), "TestKit_LoggingTextField", 0);
		// One function body serves all three selectors; it tells them apart by the cmd argument,
		// and "v@:@" declares a void return, self, _cmd and one object argument.
		for (const char* name : {"textDidBeginEditing:", "textDidChange:", "textDidEndEditing:"})
			class_addMethod(cls, Sel(name),
			                reinterpret_cast<IMP>(+[](id self, SEL cmd, id) {
				                // The notification argument is ignored; the text logged is the
				                // field's value when the hook runs, so a begin hook that runs
				                // before a key is applied logs the old text.
				                CAppKitTest::Log().push_back(sel_getName(cmd) + (" " + Text(msg<id>(self, Sel("stringValue")))));
			                }),
			                "v@:@");
		objc_registerClassPair(cls);
		return cls;
	}();
	return s_Class;
}

// Each test gets a fresh window; fields made by NewField land in its content view at the same
// frame, so a test removes one field before it makes the next.
class AppKitTextFields : public CAppKitTest
{
protected:
	AppKitTextFields() : m_Window(NewWindow(NSMakeRect(0, 0, 300, 200))) {}
	// Balances the create-rule reference from each CFStringCreateWithCString call in NewString.
	~AppKitTextFields() override
	{
		for (id string : m_Strings)
			CFRelease(string);
	}

	// A string that lives as long as the test.
	id NewString(const char* text)
	{
		// The string is owned here until the fixture is destroyed, so a field or a static may
		// point at it for the rest of the test but not beyond.
		m_Strings.push_back(CFStringCreateWithCString(text));
		return m_Strings.back();
	}

	id NewField(const char* text)
	{
		// The field is of LoggingClass, so its editing notifications reach the log.
		id field = NewView(ContentView(m_Window), NSMakeRect(10, 10, 100, 22), LoggingClass());
		msg<void>(field, Sel("setStringValue:"), NewString(text));
		return field;
	}

	// The field is being edited and holds the text with the selection.
	static void ExpectEdited(id field, const std::string& text, NSRange expected)
	{
		// A non-null currentEditor means the field is being edited. The ASSERT returns from this
		// helper only, so the calling test goes on after a failure here.
		id editor = msg<id>(field, Sel("currentEditor"));
		ASSERT_NE(nullptr, editor);
		EXPECT_EQ(text, Text(msg<id>(field, Sel("stringValue"))));
		// The selection is counted in characters, not UTF-8 bytes.
		const NSRange selection = msg<NSRange>(editor, Sel("selectedRange"));
		EXPECT_EQ(expected.location, selection.location);
		EXPECT_EQ(expected.length, selection.length);
	}

	static void Key(const char* characters)
	{
		// Sends a press then a release with no modifier flags, giving the same string both as
		// characters and as the unmodified characters.
		Testing::InjectKey(characters, characters, 0, true);
		Testing::InjectKey(characters, characters, 0, false);
	}

	id m_Window;
	std::vector<id> m_Strings;
};

TEST_F(AppKitTextFields, TheFieldEditorEditsByKeysAndEndsOnReturnTabOrResigning)
{
	const char* kLeft = "\xef\x9c\x82";
	const char* kRight = "\xef\x9c\x83";
	// Each case starts from a new field holding "abc" with the caret after the "c", types its
	// keys, then checks the text and the selection as (location, length).
	struct SCase
	{
		const char* m_Name;
		std::vector<const char*> m_Keys;
		std::string m_Text;
		NSRange m_Selection;
	} cases[] = {
	    {"typed at the end", {"x", "y"}, "abcxy", {5, 0}},
	    {"backspace", {"\x7f", "\x7f"}, "a", {1, 0}},
	    {"left and insert", {kLeft, kLeft, "-"}, "a-bc", {2, 0}},
	    {"right stops at the end", {kRight, "!"}, "abc!", {4, 0}},
	    {"backspace at the start", {kLeft, kLeft, kLeft, kLeft, "\x7f"}, "abc", {0, 0}},
	    {"two bytes per character", {"\xc3\xa9", kLeft, "\x7f"}, "ab\xc3\xa9", {2, 0}},
	    {"function keys are not text", {"\xef\x9c\x80"}, "abc", {3, 0}},
	};
	// Example, "two bytes per character": typing the two-byte character gives four characters with
	// the caret at 4, the left key moves it to 3, and backspace deletes the "c", leaving "ab" plus
	// that character with the caret at 2.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		id field = NewField("abc");
		// Making the field first responder starts editing with the caret at the end, which is why
		// two typed keys end at location 5.
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), field);
		for (const char* key : c.m_Keys)
			Key(key);
		ExpectEdited(field, c.m_Text, c.m_Selection);
		// Resigning first responder ends the edit, which the next line checks through
		// currentEditor.
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), static_cast<id>(nullptr));
		EXPECT_EQ(nullptr, msg<id>(field, Sel("currentEditor")));
		msg<void>(field, Sel("removeFromSuperview"));
	}
	// Drops the lines logged by the cases above, so the check at the end sees only the Return and
	// Tab runs.
	TakeLog();
	for (const char* ending : {"\r", "\t"})
	{
		id field = NewField("v");
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), field);
		Key("w");
		// Only the press is sent, so the checks see the state after the key goes down and before
		// it comes up.
		Testing::InjectKey(ending, ending, 0, true);
		// The field stays first responder: the key going up reaches it.
		EXPECT_EQ(field, msg<id>(m_Window, Sel("firstResponder")));
		msg<void>(field, Sel("removeFromSuperview"));
	}
	// Each ending key yields one begin, change, end triple. The begin line still shows "v" because
	// the hook runs before the typed "w" is applied.
	EXPECT_EQ((Lines{"textDidBeginEditing: v", "textDidChange: vw", "textDidEndEditing: vw", "textDidBeginEditing: v",
	                 "textDidChange: vw", "textDidEndEditing: vw"}),
	          TakeLog());
}

TEST_F(AppKitTextFields, CommandASelectsTheWholeTextAndOtherKeyEquivalentsTypeNothing)
{
	struct SKey
	{
		const char* m_Characters;
		NSUInteger m_Flags;
	};
	struct SCase
	{
		const char* m_Name;
		std::vector<SKey> m_Keys;
		std::string m_Text;
		NSRange m_Selection;
	} cases[] = {
	    {"command-a", {{"a", NSCommandKeyMask}}, "abc", {0, 3}},
	    {"command-shift-a", {{"A", NSCommandKeyMask | NSShiftKeyMask}}, "abc", {0, 3}},
	    {"command-a, then typed over", {{"a", NSCommandKeyMask}, {"x", 0}}, "x", {1, 0}},
	    {"control-a", {{"a", NSControlKeyMask}}, "abc", {3, 0}},
	    {"command-alt-a", {{"a", NSCommandKeyMask | NSAlternateKeyMask}}, "abc", {3, 0}},
	    {"command-b", {{"b", NSCommandKeyMask}}, "abc", {3, 0}},
	};
	// Only command-a, with or without shift, selects all three characters, and a key typed next
	// replaces the selection: "x" with the caret at 1. Control-a, command-alt-a and command-b type
	// nothing and leave the caret at 3.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		id field = NewField("abc");
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), field);
		for (const SKey& key : c.m_Keys)
		{
			Testing::InjectKey(key.m_Characters, key.m_Characters, key.m_Flags, true);
			Testing::InjectKey(key.m_Characters, key.m_Characters, key.m_Flags, false);
		}
		ExpectEdited(field, c.m_Text, c.m_Selection);
		// Ends the edit and frees the window for the next case's field.
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), static_cast<id>(nullptr));
		msg<void>(field, Sel("removeFromSuperview"));
	}
}

TEST_F(AppKitTextFields, ReturnEndsTheEditBeforeItPressesTheDefaultButton)
{
	// A target class whose act: only logs "act", so the log shows the button's action relative to
	// the field's notifications.
	static const Class s_Target = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "TestKit_DefaultButtonTarget", 0);
		class_addMethod(cls, Sel("act:"), reinterpret_cast<IMP>(+[](id, SEL, id) { CAppKitTest::Log().push_back("act"); }),
		                "v@:@");
		objc_registerClassPair(cls);
		return cls;
	}();
	id target = class_createInstance(s_Target, 0);
	id button = NewView(ContentView(m_Window), NSMakeRect(10, 100, 80, 25), objc_getClass("NSButton"));
	msg<void>(button, Sel("setTarget:"), target);
	msg<void>(button, Sel("setAction:"), Sel("act:"));
	// The button's cell becomes the window's default button cell, the one that Return presses.
	msg<void>(m_Window, Sel("setDefaultButtonCell:"), msg<id>(button, Sel("cell")));
	id field = NewField("v");
	msg<BOOL>(m_Window, Sel("makeFirstResponder:"), field);
	Key("w");
	// Discards the begin and change lines from typing "w".
	TakeLog();
	// A single press of Return must first end the edit and then fire the button, giving exactly
	// that order in the log.
	Testing::InjectKey("\r", "\r", 0, true);
	EXPECT_EQ((Lines{"textDidEndEditing: vw", "act"}), TakeLog());
	// The button lets go of the target before the instance from class_createInstance is released.
	msg<void>(button, Sel("setTarget:"), static_cast<id>(nullptr));
	CFRelease(target);
}

TEST_F(AppKitTextFields, ScrollViewsShowScrollersForLargerDocumentsAndScrollByLines)
{
	// Vertical lines scroll by 7 points, so a wheel turn of n lines moves the clip view by 7 × n
	// points.
	id scroll = NewView(ContentView(m_Window), NSMakeRect(0, 0, 100, 100), objc_getClass("NSScrollView"));
	msg<void>(scroll, Sel("setHasVerticalScroller:"), YES);
	msg<void>(scroll, Sel("setHasHorizontalScroller:"), YES);
	msg<void>(scroll, Sel("setAutohidesScrollers:"), YES);
	msg<void>(scroll, Sel("setVerticalLineScroll:"), 7.0);
	// Made as a plain view in the content view, then handed to the scroll view as its document.
	id document = NewView(ContentView(m_Window), NSMakeRect(0, 0, 90, 300));
	msg<void>(scroll, Sel("setDocumentView:"), document);
	id vertical = msg<id>(scroll, Sel("verticalScroller"));
	id horizontal = msg<id>(scroll, Sel("horizontalScroller"));
	EXPECT_EQ(NO, msg<BOOL>(vertical, Sel("isHidden")));
	// The vertical scroller leaves 85 points: the document's 90 now need the other one too.
	EXPECT_EQ(NO, msg<BOOL>(horizontal, Sel("isHidden")));
	// An 80 × 80 document fits in the 100 × 100 scroll view, so autohiding hides both scrollers.
	msg<void>(document, Sel("setFrameSize:"), NSSize{80, 80});
	EXPECT_EQ(YES, msg<BOOL>(vertical, Sel("isHidden")));
	EXPECT_EQ(YES, msg<BOOL>(horizontal, Sel("isHidden")));
	// At 80 wide the document fits in the 85 points left beside the vertical scroller, so only
	// that scroller is needed and the clip view keeps its full height of 100.
	msg<void>(document, Sel("setFrameSize:"), NSSize{80, 300});
	id clip = msg<id>(scroll, Sel("contentView"));
	// In an unflipped clip view, an origin y of 0 shows the document's bottom edge.
	EXPECT_EQ(0.0, msg<NSRect>(clip, Sel("documentVisibleRect")).origin.y);
	// Three lines up in an unflipped clip view, then far beyond either end: the origin stays inside.
	const struct
	{
		double m_Lines;
		double m_Origin;
	} wheel[] = {{3.0, 21.0}, {1000.0, 200.0}, {-1000.0, 0.0}};
	for (const auto& turn : wheel)
	{
		Testing::InjectScroll(m_Window, NSMakePoint(50, 50), turn.m_Lines);
		EXPECT_EQ(turn.m_Origin, msg<NSRect>(clip, Sel("documentVisibleRect")).origin.y);
	}
}

TEST_F(AppKitTextFields, TabViewsTellTheirDelegateOfEverySelection)
{
	static const Class s_Delegate = []
	{
		// A delegate class that logs the index of each item the tab view reports as selected.
		Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "TestKit_TabDelegate", 0);
		class_addMethod(cls, Sel("tabView:didSelectTabViewItem:"),
		                reinterpret_cast<IMP>(+[](id, SEL, id tabView, id item) {
			                CAppKitTest::Log().push_back(
			                    "selected " + std::to_string(msg<NSInteger>(tabView, Sel("indexOfTabViewItem:"), item)));
		                }),
		                "v@:@@");
		objc_registerClassPair(cls);
		return cls;
	}();
	id delegate = class_createInstance(s_Delegate, 0);
	id tabs = NewView(ContentView(m_Window), NSMakeRect(0, 0, 200, 150), objc_getClass("NSTabView"));
	msg<void>(tabs, Sel("setDelegate:"), delegate);
	std::vector<id> items;
	for (int i = 0; i < 3; ++i)
	{
		// Items have a nil identifier, so the tab view finds them only by object, as
		// indexOfTabViewItem: does in the delegate.
		id item = msg<id>(msg<id>(objc_getClass("NSTabViewItem"), Sel("alloc")), Sel("initWithIdentifier:"),
		                  static_cast<id>(nullptr));
		id view = msg<id>(msg<id>(objc_getClass("NSView"), Sel("alloc")), Sel("initWithFrame:"), NSRect{});
		msg<void>(item, Sel("setView:"), view);
		// The create-rule reference is dropped at once; later lines reach the view only through
		// its item.
		CFRelease(view);
		msg<void>(tabs, Sel("addTabViewItem:"), item);
		items.push_back(item);
	}
	// Adding items selects none of them.
	EXPECT_EQ(nullptr, msg<id>(tabs, Sel("selectedTabViewItem")));
	msg<void>(tabs, Sel("selectTabViewItemAtIndex:"), NSInteger{1});
	// Selecting the already selected index again adds no second "selected 1" line to the log.
	msg<void>(tabs, Sel("selectTabViewItemAtIndex:"), NSInteger{1});
	// The selected item's view is placed inside the tab view.
	EXPECT_EQ(tabs, msg<id>(msg<id>(items[1], Sel("view")), Sel("superview")));
	const NSRect label = Testing::Tabs::LabelRect(tabs, 2);
	// A point one point inside item 2's label, converted to window coordinates (toView: nil) for
	// the injected click.
	const NSPoint at = msg<NSPoint>(tabs, Sel("convertPoint:toView:"),
	                                NSMakePoint(label.origin.x + 1, label.origin.y + 1), static_cast<id>(nullptr));
	// The click selects item 2 and takes item 1's view out of the tab view.
	Testing::InjectMouse(m_Window, NSLeftMouseDown, at);
	EXPECT_EQ(nullptr, msg<id>(msg<id>(items[1], Sel("view")), Sel("superview")));
	// The selected last item goes: the one before it takes over.
	msg<void>(tabs, Sel("removeTabViewItem:"), items[2]);
	// Index 5 is out of range with two items left; the log shows it selects nothing and tells the
	// delegate nothing.
	msg<void>(tabs, Sel("selectTabViewItemAtIndex:"), NSInteger{5});
	EXPECT_EQ((Lines{"selected 1", "selected 2", "selected 1"}), TakeLog());
	EXPECT_EQ(NSNotFound, msg<NSInteger>(tabs, Sel("indexOfTabViewItem:"), items[2]));
	// Balances each alloc/init reference; removing item 2 from the tab view did not release the
	// test's own reference.
	for (id item : items)
		CFRelease(item);
	// The tab view lets go of the delegate before it is released.
	msg<void>(tabs, Sel("setDelegate:"), static_cast<id>(nullptr));
	CFRelease(delegate);
}

TEST_F(AppKitTextFields, ToolTipsAreAskedOnceThePointerRestsAndNilShowsNothing)
{
	// Static so that the captureless lambda below, which must convert to a function pointer, can
	// read the answer the test sets.
	static id s_Answer = nullptr;
	static const Class s_Owner = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "TestKit_ToolTipOwner", 0);
		class_addMethod(cls, Sel("view:stringForToolTip:point:userData:"),
		                reinterpret_cast<IMP>(+[](id, SEL, id, NSToolTipTag, NSPoint point, void*) -> id {
			                CAppKitTest::Log().push_back("asked at " + std::to_string(static_cast<int>(point.x)) + "," +
			                                             std::to_string(static_cast<int>(point.y)));
			                return s_Answer;
		                }),
		                "@@:@q{CGPoint=dd}^v");
		objc_registerClassPair(cls);
		return cls;
	}();
	id owner = class_createInstance(s_Owner, 0);
	id view = NewView(ContentView(m_Window), NSMakeRect(20, 20, 100, 50));
	const NSToolTipTag first = msg<NSToolTipTag>(view, Sel("addToolTipRect:owner:userData:"),
	                                             NSMakeRect(0, 0, 50, 50), owner, static_cast<void*>(nullptr));
	const NSToolTipTag second = msg<NSToolTipTag>(view, Sel("addToolTipRect:owner:userData:"),
	                                              NSMakeRect(50, 0, 50, 50), NewString("fixed"),
	                                              static_cast<void*>(nullptr));
	EXPECT_NE(first, second);
	Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(30, 30));
	Testing::Clock::Advance(0.5);
	// A move before the second is over starts the wait again.
	Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(31, 30));
	Testing::Clock::Advance(0.6);
	// Only 0.6 seconds have passed since the last move, so nothing has been asked yet.
	EXPECT_EQ(Lines{}, TakeLog());
	Testing::Clock::Advance(0.4);
	// The point is in view coordinates: window point (31, 30) minus the view's origin (20, 20)
	// gives (11, 10). The nil answer shows no tip.
	EXPECT_EQ(Lines{"asked at 11,10"}, TakeLog());
	s_Answer = NewString("tip");
	Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(32, 30));
	Testing::Clock::Advance(1.0);
	// Window x 100 is view x 80, inside the right-hand rectangle from 50 to 100, so its fixed
	// string shows.
	Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(100, 30));
	Testing::Clock::Advance(1.0);
	// The static outlives the fixture, and the fixture releases the "tip" string, so the static is
	// cleared first.
	s_Answer = nullptr;
	// The nil answer earlier added nothing, so the shown tips are only the owner's "tip" and the
	// fixed string.
	EXPECT_EQ((Lines{"tip", "fixed"}), Testing::Tooltips::Shown());
	msg<void>(view, Sel("removeToolTip:"), first);
	msg<void>(view, Sel("removeToolTip:"), second);
	CFRelease(owner);
}

} // namespace
