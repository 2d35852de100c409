// A window of the windowing stand-in shown live through X11, for the manual check of the live view
// (Tools/run-live.sh): a 200 × 150 window titled "Pellix live view" whose view is blue until the left
// button goes down in it, then red; each press prints "click x y" (view coordinates, y upwards).
// Runs for the seconds given (10 by default) with PELLIX_LIVE_X11=1 and a display; fails without.
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/AppKit/X11/X11Presenter.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <cstdio>
#include <cstdlib>

namespace
{

bool s_Clicked = false;

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

void DrawRect(id, SEL, NSRect rect)
{
	id context = msg<id>(objc_getClass("NSGraphicsContext"), Sel("currentContext"));
	CGContextHandle port = msg<CGContextHandle>(context, Sel("graphicsPort"));
	CGContextSetRGBFillColor(port, s_Clicked ? 1.0 : 0.0, 0.0, s_Clicked ? 0.0 : 1.0, 1.0);
	CGContextFillRect(port, CGDRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
}

void MouseDown(id self, SEL, id event)
{
	const NSPoint inWindow = msg<NSPoint>(event, Sel("locationInWindow"));
	const NSPoint local =
	    msg<NSPoint>(self, Sel("convertPoint:fromView:"), inWindow, static_cast<id>(nullptr));
	std::printf("click %d %d\n", static_cast<int>(local.x), static_cast<int>(local.y));
	std::fflush(stdout);
	s_Clicked = true;
	msg<void>(self, Sel("setNeedsDisplay:"), YES);
}

Class ViewClass()
{
	Class cls = objc_allocateClassPair(objc_getClass("NSView"), "LiveView_ClickView", 0);
	class_addMethod(cls, Sel("drawRect:"), reinterpret_cast<IMP>(&DrawRect),
	                "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	class_addMethod(cls, Sel("mouseDown:"), reinterpret_cast<IMP>(&MouseDown), "v@:@");
	objc_registerClassPair(cls);
	return cls;
}

} // namespace

int main(int argc, char** argv)
{
	const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
	NSApplicationLoad();
	if (!StandIn::AppKit::X11::IsLive())
	{
		const char* problem = StandIn::AppKit::X11::GetLiveProblem();
		std::fprintf(stderr, "pellix-live-view: %s\n",
		             problem != nullptr ? problem : "needs PELLIX_LIVE_X11=1 and an X display");
		return 2;
	}
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
	                    Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 200, 150),
	                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	id title = CFStringCreateWithCString("Pellix live view");
	msg<void>(window, Sel("setTitle:"), title);
	CFRelease(title);
	id view = msg<id>(msg<id>(ViewClass(), Sel("alloc")), Sel("initWithFrame:"), NSMakeRect(0, 0, 200, 150));
	msg<void>(window, Sel("setContentView:"), view);
	CFRelease(view);
	msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	StandIn::AppKit::X11::RunLive(seconds);
	msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
	return 0;
}
