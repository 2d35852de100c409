// A 900 × 700 stand-in window whose content view holds a host widget, for the benchmarks that open
// skin windows and editors; Pump runs what is due on the run loop.
#pragma once

#include "Platform/Pellix/GUI/CCustomWidget.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace PellixBench
{

struct SStandInHost
{
	SStandInHost()
	{
		NSApplicationLoad();
		window = msg<id>(msg<id>(objc_getClass("NSWindow"), sel_registerName("alloc")),
		                 sel_registerName("initWithContentRect:styleMask:backing:defer:"),
		                 NSMakeRect(0, 0, 900, 700), NSUInteger{NSTitledWindowMask},
		                 NSUInteger{NSBackingStoreBuffered}, NO);
		host.SetSize(Pellix::Core::C2DPoint(900, 700));
		host.CreateInView(ContentView());
	}
	~SStandInHost()
	{
		host.Destroy();
		CFRelease(window);
	}
	SStandInHost(const SStandInHost&) = delete;
	SStandInHost& operator=(const SStandInHost&) = delete;
	id ContentView() { return msg<id>(window, sel_registerName("contentView")); }

	id window;
	Pellix::GUI::CCustomWidget host;
};

inline void Pump()
{
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
}

} // namespace PellixBench
