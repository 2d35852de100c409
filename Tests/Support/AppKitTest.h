// Tests over the windowing stand-in: the manual run-loop clock, the stand-in's test state reset before
// and after each test, windows that go with the test, and a view class that logs what reaches it.
//
// The logging view ("TestKit_LogView" under NSView) appends one line per message to the test's log:
// "down 2 @(10,88)" for a mouse-down with click count 2 at that point of the view (Cocoa coordinates,
// truncated), "drag", "up", "rdown", "rup", "odown", "oup", "moved", "entered", "exited", "wheel",
// "key a", "keyup a", "flags 0x20000", "keyequiv a" (answered NO), "draw (x,y,w,h)", "window" (moved
// to a window or out of one), "hide", "unhide"; each line starts with the view's name and ": ". Its
// flippedness, first-responder acceptance and fill colour are set per view; a view with a fill colour
// fills the rectangle it is asked to draw. Observe() logs notifications as "note <name>".
#pragma once

#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/ManualRunLoopClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace PellixTest
{

inline SEL Sel(const char* name)
{
	return sel_registerName(name);
}

struct SLogViewOptions
{
	std::string m_Name;
	bool m_Flipped = false;
	bool m_AcceptsFirstResponder = false;
	// 0xRRGGBB; negative: the view draws nothing.
	long m_Fill = -1;
};

class CAppKitTest : public testing::Test
{
public:
	static std::vector<std::string>& Log()
	{
		static std::vector<std::string> log;
		return log;
	}

	static std::vector<std::string> TakeLog()
	{
		std::vector<std::string> log;
		log.swap(Log());
		return log;
	}

protected:
	CAppKitTest()
	{
		NSApplicationLoad();
		StandIn::AppKit::Testing::Reset();
		Log().clear();
	}

	~CAppKitTest() override
	{
		for (id window : m_Windows)
		{
			if (msg<BOOL>(window, Sel("isVisible")) != NO || msg<id>(NSApp, Sel("keyWindow")) == window)
				msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
			CFRelease(window);
		}
		if (m_Observing)
			msg<void>(msg<id>(objc_getClass("NSNotificationCenter"), Sel("defaultCenter")), Sel("removeObserver:"),
			          Observer());
		StandIn::AppKit::Testing::Reset();
		Options().clear();
	}

	// A window (not released when closed) that goes with the test, shown and key when asked.
	id NewWindow(const NSRect& content, NSUInteger style = NSTitledWindowMask, bool key = true,
	             Class cls = objc_getClass("NSWindow"))
	{
		id window = msg<id>(msg<id>(cls, Sel("alloc")), Sel("initWithContentRect:styleMask:backing:defer:"), content,
		                    style, NSUInteger{NSBackingStoreBuffered}, NO);
		msg<void>(window, Sel("setReleasedWhenClosed:"), NO);
		if (key)
			msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
		m_Windows.push_back(window);
		return window;
	}

	static id ContentView(id window) { return msg<id>(window, Sel("contentView")); }

	// A logging view in the superview (which holds it).
	static id NewLogView(id superview, const NSRect& frame, const SLogViewOptions& options)
	{
		id view = msg<id>(msg<id>(LogViewClass(), Sel("alloc")), Sel("initWithFrame:"), frame);
		Options()[view] = options;
		msg<void>(superview, Sel("addSubview:"), view);
		CFRelease(view);
		return view;
	}

	// A plain view in the superview (which holds it).
	static id NewView(id superview, const NSRect& frame, Class cls = objc_getClass("NSView"))
	{
		id view = msg<id>(msg<id>(cls, Sel("alloc")), Sel("initWithFrame:"), frame);
		msg<void>(superview, Sel("addSubview:"), view);
		CFRelease(view);
		return view;
	}

	// Logs every notification of the name about the object (nil: any) until the test ends.
	void Observe(id name, id object)
	{
		msg<void>(msg<id>(objc_getClass("NSNotificationCenter"), Sel("defaultCenter")),
		          Sel("addObserver:selector:name:object:"), Observer(), Sel("notify:"), name, object);
		m_Observing = true;
	}


	CManualRunLoopClock m_Clock;
	std::vector<id> m_Windows;

private:
	bool m_Observing = false;

	static void Notify(id, SEL, id notification)
	{
		Log().push_back(std::string("note ") +
		                msg<const char*>(msg<id>(notification, Sel("name")), Sel("UTF8String")));
	}

	static id Observer()
	{
		static const id s_Observer = []
		{
			Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "TestKit_Observer", 0);
			class_addMethod(cls, Sel("notify:"), reinterpret_cast<IMP>(&Notify), "v@:@");
			objc_registerClassPair(cls);
			return class_createInstance(cls, 0);
		}();
		return s_Observer;
	}

	static std::map<id, SLogViewOptions>& Options()
	{
		static std::map<id, SLogViewOptions> options;
		return options;
	}

	static const SLogViewOptions& OptionsOf(id view)
	{
		static const SLogViewOptions s_None;
		const auto found = Options().find(view);
		return found != Options().end() ? found->second : s_None;
	}

	static void Add(id view, const std::string& line) { Log().push_back(OptionsOf(view).m_Name + ": " + line); }

	static std::string At(id view, id event)
	{
		const NSPoint inWindow = msg<NSPoint>(event, Sel("locationInWindow"));
		const NSPoint local = msg<NSPoint>(view, Sel("convertPoint:fromView:"), inWindow, static_cast<id>(nullptr));
		return "@(" + std::to_string(static_cast<long>(std::trunc(local.x))) + "," +
		       std::to_string(static_cast<long>(std::trunc(local.y))) + ")";
	}

	static std::string Characters(id event)
	{
		id characters = msg<id>(event, Sel("charactersIgnoringModifiers"));
		return characters != nullptr ? msg<const char*>(characters, Sel("UTF8String")) : "(nil)";
	}

	static void OnDown(id self, SEL cmd, id event)
	{
		const std::string name = sel_getName(cmd);
		const std::string kind = name == "mouseDown:" ? "down" : name == "rightMouseDown:" ? "rdown" : "odown";
		Add(self, kind + " " + std::to_string(msg<NSInteger>(event, Sel("clickCount"))) + " " + At(self, event));
	}
	static void OnUp(id self, SEL cmd, id event)
	{
		const std::string name = sel_getName(cmd);
		Add(self, (name == "mouseUp:" ? "up " : name == "rightMouseUp:" ? "rup " : "oup ") + At(self, event));
	}
	static void OnDrag(id self, SEL, id event) { Add(self, "drag " + At(self, event)); }
	static void OnMoved(id self, SEL, id event) { Add(self, "moved " + At(self, event)); }
	static void OnEntered(id self, SEL, id) { Add(self, "entered"); }
	static void OnExited(id self, SEL, id) { Add(self, "exited"); }
	static void OnWheel(id self, SEL, id event)
	{
		Add(self, "wheel " + std::to_string(msg<double>(event, Sel("deltaY"))).substr(0, 4));
	}
	static void OnKey(id self, SEL cmd, id event)
	{
		Add(self, (std::string(sel_getName(cmd)) == "keyDown:" ? "key " : "keyup ") + Characters(event));
	}
	static void OnFlags(id self, SEL, id event)
	{
		char flags[32];
		std::snprintf(flags, sizeof flags, "flags 0x%lx",
		              static_cast<unsigned long>(msg<NSUInteger>(event, Sel("modifierFlags"))));
		Add(self, flags);
	}
	static BOOL OnKeyEquivalent(id self, SEL cmd, id event)
	{
		Add(self, "keyequiv " + Characters(event));
		const objc_super super{self, objc_getClass("NSView")};
		return msgSuper<BOOL>(&super, cmd, event);
	}
	static void OnWindow(id self, SEL) { Add(self, "window"); }
	static void OnHide(id self, SEL) { Add(self, "hide"); }
	static void OnUnhide(id self, SEL) { Add(self, "unhide"); }
	static BOOL IsFlipped(id self, SEL) { return OptionsOf(self).m_Flipped ? YES : NO; }
	static BOOL AcceptsFirstResponder(id self, SEL) { return OptionsOf(self).m_AcceptsFirstResponder ? YES : NO; }
	static void DrawRect(id self, SEL, NSRect rect)
	{
		Add(self, "draw (" + std::to_string(static_cast<long>(rect.origin.x)) + "," +
		              std::to_string(static_cast<long>(rect.origin.y)) + "," +
		              std::to_string(static_cast<long>(rect.size.width)) + "," +
		              std::to_string(static_cast<long>(rect.size.height)) + ")");
		const long fill = OptionsOf(self).m_Fill;
		if (fill < 0)
			return;
		id context = msg<id>(objc_getClass("NSGraphicsContext"), Sel("currentContext"));
		CGContextHandle port = msg<CGContextHandle>(context, Sel("graphicsPort"));
		CGContextSetRGBFillColor(port, ((fill >> 16) & 0xFF) / 255.0, ((fill >> 8) & 0xFF) / 255.0,
		                         (fill & 0xFF) / 255.0, 1.0);
		CGContextFillRect(port, CGDRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
	}
	static void Dealloc(id self, SEL cmd)
	{
		Options().erase(self);
		const objc_super super{self, objc_getClass("NSView")};
		msgSuper<void>(&super, cmd);
	}

	static Class LogViewClass()
	{
		static const Class s_Class = []
		{
			Class cls = objc_allocateClassPair(objc_getClass("NSView"), "TestKit_LogView", 0);
			const auto add = [cls](const char* name, IMP function, const char* types)
			{ class_addMethod(cls, Sel(name), function, types); };
			add("mouseDown:", reinterpret_cast<IMP>(&OnDown), "v@:@");
			add("rightMouseDown:", reinterpret_cast<IMP>(&OnDown), "v@:@");
			add("otherMouseDown:", reinterpret_cast<IMP>(&OnDown), "v@:@");
			add("mouseUp:", reinterpret_cast<IMP>(&OnUp), "v@:@");
			add("rightMouseUp:", reinterpret_cast<IMP>(&OnUp), "v@:@");
			add("otherMouseUp:", reinterpret_cast<IMP>(&OnUp), "v@:@");
			add("mouseDragged:", reinterpret_cast<IMP>(&OnDrag), "v@:@");
			add("mouseMoved:", reinterpret_cast<IMP>(&OnMoved), "v@:@");
			add("mouseEntered:", reinterpret_cast<IMP>(&OnEntered), "v@:@");
			add("mouseExited:", reinterpret_cast<IMP>(&OnExited), "v@:@");
			add("scrollWheel:", reinterpret_cast<IMP>(&OnWheel), "v@:@");
			add("keyDown:", reinterpret_cast<IMP>(&OnKey), "v@:@");
			add("keyUp:", reinterpret_cast<IMP>(&OnKey), "v@:@");
			add("flagsChanged:", reinterpret_cast<IMP>(&OnFlags), "v@:@");
			add("performKeyEquivalent:", reinterpret_cast<IMP>(&OnKeyEquivalent), "c@:@");
			add("viewDidMoveToWindow", reinterpret_cast<IMP>(&OnWindow), "v@:");
			add("viewDidHide", reinterpret_cast<IMP>(&OnHide), "v@:");
			add("viewDidUnhide", reinterpret_cast<IMP>(&OnUnhide), "v@:");
			add("isFlipped", reinterpret_cast<IMP>(&IsFlipped), "c@:");
			add("acceptsFirstResponder", reinterpret_cast<IMP>(&AcceptsFirstResponder), "c@:");
			add("drawRect:", reinterpret_cast<IMP>(&DrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
			add("dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
			objc_registerClassPair(cls);
			return cls;
		}();
		return s_Class;
	}
};

} // namespace PellixTest
