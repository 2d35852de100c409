/*
 * Tests how native AppKit events are turned into framework events: key codes and characters,
 * modifier flags, mouse positions, wheel deltas, calls through to superclass handlers, and events
 * that have no native source. The fixture opens a 200 by 100 window holding two 100-wide capture
 * views, a y-up one on the left and a flipped one from x 100. Testing::Inject* delivers an event
 * to these views, and Capture stores it in the shared s_Captured. The Key, Flags and Mouse helpers
 * return that stored event. The fixture's destructor clears the stored event so that no test sees
 * an event from an earlier one.
 */
#include "Platform/Pellix/GUI/Private/COSXInputEvent.h"
#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"
#include "Platform/Pellix/GUI/Private/COSXWidgetEvent.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

using namespace Pellix::GUI::Private;
using Pellix::GUI::IEvent;
using PellixTest::CAppKitTest;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
namespace Testing = StandIn::AppKit::Testing;

// Views that keep the last event they got (retained), y-up or flipped.
id s_Captured = nullptr;

// Only the latest event is kept, and it is retained so it outlives its dispatch.
void Capture(id, SEL, id event)
{
	CFRelease(s_Captured);
	s_Captured = CFRetain(event);
}

Class CaptureClass(bool flipped)
{
	// The static array builds each class once per process, since a class name can be registered
	// only once. Array elements initialise in order, so the flipped class can look up the plain
	// one by name.
	static const Class s_Classes[2] = {[]
	                                   {
		                                   Class cls = objc_allocateClassPair(objc_getClass("NSView"),
		                                                                      "EventsTest_Capture", 0);
		                                   for (const char* name : {"mouseDown:", "rightMouseDown:", "mouseDragged:",
		                                                            "scrollWheel:", "keyDown:", "keyUp:",
		                                                            "flagsChanged:"})
			                                   class_addMethod(cls, Sel(name), reinterpret_cast<IMP>(&Capture), "v@:@");
		                                   objc_registerClassPair(cls);
		                                   return cls;
	                                   }(),
	                                   []
	                                   {
		                                   Class cls = objc_allocateClassPair(objc_getClass("EventsTest_Capture"),
		                                                                      "EventsTest_FlippedCapture", 0);
		                                   // Answering YES makes this subclass's coordinates run
		                                   // top-down.
		                                   class_addMethod(cls, Sel("isFlipped"),
		                                                   reinterpret_cast<IMP>(+[](id, SEL) -> BOOL { return YES; }),
		                                                   "c@:");
		                                   objc_registerClassPair(cls);
		                                   return cls;
	                                   }()};
	return s_Classes[flipped ? 1 : 0];
}

class NativeEvents : public CAppKitTest
{
protected:
	NativeEvents()
	    : m_Window(NewWindow(NSMakeRect(0, 0, 200, 100))),
	      m_View(NewView(ContentView(m_Window), NSMakeRect(0, 0, 100, 100), CaptureClass(false))),
	      m_Flipped(NewView(ContentView(m_Window), NSMakeRect(100, 0, 100, 100), CaptureClass(true)))
	{
		// Key and flag events go to the first responder, so they reach m_View.
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), m_View);
	}

	~NativeEvents() override
	{
		// s_Captured is shared by all tests, so each one starts with no captured event.
		CFRelease(s_Captured);
		s_Captured = nullptr;
	}

	// The chosen direction picks keyDown: or keyUp:, and the event the first responder captured is
	// returned.
	static id Key(const char* characters, const char* ignoringModifiers, NSUInteger flags = 0, bool down = true)
	{
		Testing::InjectKey(characters, ignoringModifiers, flags, down);
		return s_Captured;
	}

	static id Flags(NSUInteger flags)
	{
		Testing::InjectFlags(flags);
		return s_Captured;
	}

	// The point is in window coordinates, so x below 100 lands on m_View and x of 100 or more
	// lands on m_Flipped.
	id Mouse(NSEventType type, double x, double y, NSUInteger flags = 0)
	{
		Testing::InjectMouse(m_Window, type, NSMakePoint(x, y), flags);
		return s_Captured;
	}

	id m_Window;
	id m_View;
	id m_Flipped;
};

TEST_F(NativeEvents, KeysTranslateFromTheirCharactersWithoutModifiers)
{
	// Characters follow the characters string, not the ignoring-modifiers one: Shift+a gives 'A',
	// and the composed case expects the same character as the plain case with equal characters.
	// Strings of zero or two characters give code 15 and character -1.
	const struct
	{
		const char* name;
		const char* characters;
		const char* ignoringModifiers;
		NSUInteger flags;
		int code;
		int character;
	} cases[] = {{"a", "a", "a", 0, 0, 'a'},
	             {"Shift+a", "A", "a", NSShiftKeyMask, 0, 'A'},
	             {"U+00E9", "\xC3\xA9", "\xC3\xA9", 0, 0, -23},
	             {"U+0416", "\xD0\x96", "\xD0\x96", 0, 0, 0x16},
	             {"Return", "\r", "\r", 0, 1, 13},
	             {"Space", " ", " ", 0, 2, 32},
	             {"Escape", "\x1b", "\x1b", 0, 4, 27},
	             {"Up", "\xEF\x9C\x80", "\xEF\x9C\x80", 0, 7, 0},
	             {"Down", "\xEF\x9C\x81", "\xEF\x9C\x81", 0, 8, 1},
	             {"Left", "\xEF\x9C\x82", "\xEF\x9C\x82", 0, 9, 2},
	             {"Right", "\xEF\x9C\x83", "\xEF\x9C\x83", 0, 10, 3},
	             {"Page Up", "\xEF\x9C\xAC", "\xEF\x9C\xAC", 0, 11, 0x2C},
	             {"Page Down", "\xEF\x9C\xAD", "\xEF\x9C\xAD", 0, 12, 0x2D},
	             {"F1", "\xEF\x9C\x84", "\xEF\x9C\x84", 0, 0, 4},
	             {"Home", "\xEF\x9C\xA9", "\xEF\x9C\xA9", 0, 0, 0x29},
	             {"Menu", "\xEF\x9C\xB5", "\xEF\x9C\xB5", 0, 6, 0x35},
	             {"U+F737", "\xEF\x9C\xB7", "\xEF\x9C\xB7", 0, 15, 0x37},
	             {"U+F73E", "\xEF\x9C\xBE", "\xEF\x9C\xBE", 0, 0, 0x3E},
	             {"U+F747", "\xEF\x9D\x87", "\xEF\x9D\x87", 0, 15, 0x47},
	             {"two characters", "ab", "ab", 0, 15, -1},
	             {"none", "", "", 0, 15, -1},
	             {"a composed one", "\xC3\xA9", "e", NSAlternateKeyMask, 0, -23}};
	// Key-down and key-up must translate identically.
	for (bool down : {true, false})
	{
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + (down ? " down" : " up"));
			COSXNativeNSEvent native(m_View, Sel(down ? "keyDown:" : "keyUp:"),
			                         Key(c.characters, c.ignoringModifiers, c.flags, down));
			const COSXKeyEvent event(native);
			EXPECT_EQ(event.GetKeyCode(), c.code);
			EXPECT_EQ(event.GetCharacter(), static_cast<char>(c.character));
			// Modifier index 1 is shift, so only the Shift+a case reports it.
			EXPECT_EQ(event.IsModifierDown(1), c.flags == NSShiftKeyMask);
			// The repeat count is 1 for every case.
			EXPECT_EQ(event.GetRepeatCount(), 1);
		}
	}
}

TEST_F(NativeEvents, ModifierChangesGiveOptionOverShiftAndNothingForTheOthers)
{
	// The combined-flags case answers code 6 rather than the shift-only case's 5. Flags that are
	// neither option nor shift, and no flags at all, answer 15.
	const struct
	{
		NSUInteger flags;
		int code;
		bool option, shift, control;
	} cases[] = {{0xA0000, 6, true, true, false},
	             {0x20000, 5, false, true, false},
	             {0x40000, 15, false, false, true},
	             {0x100000, 15, false, false, false},
	             {0, 15, false, false, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.flags);
		id event = Flags(c.flags);
		EXPECT_EQ(TranslateKeyCode(event), c.code);
		EXPECT_EQ(IsModifierPressed(0, event), c.option);
		EXPECT_EQ(IsModifierPressed(1, event), c.shift);
		EXPECT_EQ(IsModifierPressed(2, event), c.control);
		// Indices outside 0..2 answer false.
		EXPECT_FALSE(IsModifierPressed(3, event));
		EXPECT_FALSE(IsModifierPressed(-1, event));
		COSXNativeNSEvent native(m_View, Sel("flagsChanged:"), event);
		// The key code is passed in separately; the event's own native event is only a placeholder
		// with no receiver.
		const COSXModifierKeyEvent modifier(native, c.code);
		EXPECT_EQ(modifier.GetKeyCode(), c.code);
		EXPECT_EQ(modifier.GetCharacter(), -1);
		EXPECT_EQ(modifier.IsModifierDown(1), c.shift);
		EXPECT_EQ(modifier.GetNativeEvent().GetReceiver(), nullptr) << "a placeholder";
	}
	// A null event answers code 15 and no modifiers.
	EXPECT_EQ(TranslateKeyCode(nullptr), 15);
	EXPECT_FALSE(IsModifierPressed(0, nullptr));
	// A mouse event is not a key event, so it also answers 15.
	EXPECT_EQ(TranslateKeyCode(Mouse(NSLeftMouseDown, 5, 5)), 15) << "not a key event";
}

TEST_F(NativeEvents, MousePositionsAreTopLeftPixelsOfTheReceivingView)
{
	// A click at the view point (10.6, 10.2) of each view.
	const struct
	{
		const char* name;
		double x;
		double y;
		const char* position;
	} cases[] = {{"y up, 100 high", 10.6, 10.2, "(10,88)"}, {"flipped", 110.6, 89.8, "(10,10)"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		id event = Mouse(NSRightMouseDown, c.x, c.y, NSControlKeyMask);
		// The receiver is chosen by x because the flipped view starts at window x 100.
		COSXNativeNSEvent native(c.x < 100 ? m_View : m_Flipped, Sel("rightMouseDown:"), event);
		const COSXMouseEvent mouse(native, false, true, false);
		const Pellix::Core::C2DPoint position = mouse.GetPosition();
		EXPECT_EQ("(" + std::to_string(position.x) + "," + std::to_string(position.y) + ")", c.position);
		EXPECT_TRUE(mouse.IsButtonDown(1));
		EXPECT_FALSE(mouse.IsButtonDown(0));
		EXPECT_FALSE(mouse.IsButtonDown(3));
		EXPECT_FALSE(mouse.IsButtonDown(-1));
		EXPECT_TRUE(mouse.IsAnyButtonDown());
		// Index 2 is control, matching the NSControlKeyMask passed with the click.
		EXPECT_TRUE(mouse.IsModifierDown(2));
		EXPECT_EQ(&mouse.GetNativeEvent(), static_cast<Pellix::GUI::INativeEvent*>(&native));
	}
	// An argument that is not an event: no position, no buttons.
	id text = CFStringCreateWithCString("not an event");
	COSXNativeNSEvent native(m_View, Sel("mouseDown:"), text);
	const COSXMouseEvent mouse(native, true, true, true);
	// An argument that is not an event gives a null NSEvent, so every query falls back to zero or
	// false.
	EXPECT_EQ(native.GetNSEvent(), nullptr);
	EXPECT_EQ(mouse.GetPosition().x, 0);
	EXPECT_FALSE(mouse.IsAnyButtonDown());
	CFRelease(text);
}

TEST_F(NativeEvents, WheelDeltasTruncateTowardZeroAndSaturate)
{
	const struct
	{
		double deltaY;
		int delta;
	} cases[] = {{2.7, 2}, {-0.5, 0}, {-1.9, -1}, {1e12, INT_MAX}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.deltaY);
		Testing::InjectScroll(m_Window, NSMakePoint(5, 5), c.deltaY, NSAlternateKeyMask);
		// The scroll event is read straight from s_Captured after injection.
		COSXNativeNSEvent native(m_View, Sel("scrollWheel:"), s_Captured);
		const COSXMouseWheelEvent wheel(native);
		EXPECT_EQ(wheel.GetDelta(), c.delta);
		// NSAlternateKeyMask is read as modifier index 0, option.
		EXPECT_TRUE(wheel.IsModifierDown(0));
	}
}

TEST_F(NativeEvents, CallSuperRunsTheSuperclassesImplementationWhenItHasOne)
{
	id parent = NewLogView(ContentView(m_Window), NSMakeRect(0, 0, 50, 50), SLogViewOptions{"parent"});
	id child = NewLogView(parent, NSMakeRect(0, 0, 20, 20), SLogViewOptions{"child"});
	id event = Mouse(NSLeftMouseDown, 60, 60);
	// Clears whatever was logged while injecting, so only the CallSuper calls below are checked.
	TakeLog();
	{
		// NSView's mouseDown: passes the event up the chain: the parent logs it, not the child.
		COSXNativeNSEvent native(child, Sel("mouseDown:"), event);
		// Only this call reaches a handler; the NSObject and null calls add nothing to the log.
		native.CallSuper(objc_getClass("NSView"));
		native.CallSuper(objc_getClass("NSObject"));
		native.CallSuper(nullptr);
		EXPECT_STREQ(native.GetSelector(), "mouseDown:");
		EXPECT_EQ(native.GetReceiver(), child);
		id text = CFStringCreateWithCString("not an event");
		COSXNativeNSEvent nothing(child, Sel("mouseDown:"), text);
		// A non-event argument and a null selector both log nothing.
		nothing.CallSuper(objc_getClass("NSView"));
		CFRelease(text);
		COSXNativeNSEvent unnamed(child, nullptr, event);
		unnamed.CallSuper(objc_getClass("NSView"));
		EXPECT_STREQ(unnamed.GetSelector(), "");
	}
	// Exactly one line shows that the event went up the view chain once.
	EXPECT_EQ(TakeLog(), std::vector<std::string>{"parent: down 1 @(60,60)"});

	// The super's hit-test result is kept both in GetResult and in the arguments struct.
	COSXNativeHitTestEvent hit(child, Sel("hitTest:"), NSMakePoint(5, 5));
	hit.CallSuper(objc_getClass("NSView"));
	EXPECT_EQ(hit.GetResult(), child);
	const auto* arguments = static_cast<const COSXNativeHitTestEvent::SArguments*>(hit.GetArguments());
	EXPECT_EQ(arguments->m_Point.x, 5);
	EXPECT_EQ(arguments->m_Result, child);

	COSXNativeBoolReturnEvent accepts(child, Sel("acceptsFirstResponder"));
	COSXNativeBoolReturnEvent becomes(child, Sel("becomeFirstResponder"));
	// CallSuper overwrites the answer set earlier with NSView's own NO.
	accepts.SetAnswer(YES);
	accepts.CallSuper(objc_getClass("NSView"));
	becomes.CallSuper(objc_getClass("NSView"));
	EXPECT_EQ(accepts.GetAnswer(), NO);
	EXPECT_EQ(becomes.GetAnswer(), YES);

	COSXNativeDrawEvent draw(child, Sel("drawRect:"), NSMakeRect(1, 2, 3, 4));
	draw.CallSuper(objc_getClass("NSView"));
	// The arguments carry the NSRect given to the draw event.
	EXPECT_EQ(static_cast<const NSRect*>(draw.GetArguments())->size.height, 4);
	EXPECT_EQ(TakeLog(), std::vector<std::string>{}) << "NSView's drawRect: draws nothing";

	COSXNativeBoolEvent disable(child, Sel("setEnabled:"), NO);
	// The enable event reads the boolean argument, here NO.
	EXPECT_FALSE(COSXEnableEvent(disable).IsEnabled());
	disable.CallSuper(objc_getClass("NSView")) /* NSView has no setEnabled: */;
}

TEST_F(NativeEvents, EventsOfTheFrameworkAnswerAPlaceholder)
{
	const COSXSizeEvent size(Pellix::Core::C2DPoint(3, 4));
	const COSXPositionEvent position(7.5, -2);
	const COSXOpenEvent open(Pellix::Core::C2DRectangle(1, 2, 3, 4));
	for (const IEvent* event : {static_cast<const IEvent*>(&size), static_cast<const IEvent*>(&position),
	                            static_cast<const IEvent*>(&open)})
	{
		// Events built by the framework have no receiver, no NSEvent and an empty selector.
		EXPECT_EQ(event->GetNativeEvent().GetReceiver(), nullptr);
		EXPECT_EQ(event->GetNativeEvent().GetNSEvent(), nullptr);
		EXPECT_STREQ(event->GetNativeEvent().GetSelector(), "");
	}
	EXPECT_EQ(size.GetSize().y, 4);
	// The position event answers x 0 from GetPosition while GetOrigin keeps the 7.5 it was given.
	EXPECT_EQ(position.GetPosition().x, 0);
	EXPECT_EQ(position.GetOrigin().x, 7.5);
	EXPECT_EQ(open.GetRect().width, 3);
}

} // namespace
