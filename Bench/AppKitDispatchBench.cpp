// The windowing stand-in's event delivery and drawing, each beside its floor:
//   - a mouse-down delivered through the application and the window to the bottom one of 200 sibling
//     views (the hit test asks every view above it first), against a flat loop testing the same 200
//     frames for the point;
//   - displayIfNeeded of one 20 × 20 marked rectangle in a 600 × 400 window whose opaque content view
//     fills what it is asked to draw, against filling that rectangle on the same context.
// Read the pairs as ratios: delivery ≤ 5× its floor, display ≤ 3× its floor.

#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "StandIn/Foundation/AutoreleasePool.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int kViews = 200;

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

void CountAllocations(benchmark::State& state, long long before)
{
	state.counters["allocs/item"] = benchmark::Counter(static_cast<double>(PellixBench::GetAllocationCount() - before) /
	                                                   static_cast<double>(state.iterations()));
}

id NewWindow()
{
	NSApplicationLoad();
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
	                    Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 600, 400),
	                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	return window;
}

void CloseWindow(id window)
{
	msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
}

// The frames of the 200 views: 30 × 20 cells of a 20 × 10 grid.
NSRect Cell(int index)
{
	return NSMakeRect((index % 20) * 30.0, (index / 20) * 20.0, 30.0, 20.0);
}

void Dispatch(benchmark::State& state)
{
	id window = NewWindow();
	id content = msg<id>(window, Sel("contentView"));
	for (int i = 0; i < kViews; ++i)
	{
		id view = msg<id>(msg<id>(objc_getClass("NSView"), Sel("alloc")), Sel("initWithFrame:"), Cell(i));
		msg<void>(content, Sel("addSubview:"), view);
		CFRelease(view);
	}
	// Inside the first view, which lies under all the others.
	id event = StandIn::AppKit::Testing::NewMouseEvent(window, NSLeftMouseDown, NSMakePoint(5, 5));
	const SEL sendEvent = Sel("sendEvent:");
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		msg<void>(NSApp, sendEvent, event);
		benchmark::ClobberMemory();
	}
	CountAllocations(state, before);
	CFRelease(event);
	CloseWindow(window);
}
BENCHMARK(Dispatch);

void DispatchFloor(benchmark::State& state)
{
	std::vector<NSRect> frames;
	for (int i = 0; i < kViews; ++i)
		frames.push_back(Cell(i));
	NSPoint point = NSMakePoint(5, 5);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(point);
		int hit = -1;
		for (int i = kViews; i-- > 0;)
		{
			if (NSPointInRect(point, frames[i]))
			{
				hit = i;
				break;
			}
		}
		benchmark::DoNotOptimize(hit);
	}
}
BENCHMARK(DispatchFloor);

// An opaque view that fills what it is asked to draw.
Class FillingClass()
{
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSView"), "AppKitDispatchBench_Fill", 0);
		class_addMethod(cls, Sel("isOpaque"), reinterpret_cast<IMP>(+[](id, SEL) -> BOOL { return YES; }), "c@:");
		class_addMethod(cls, Sel("drawRect:"), reinterpret_cast<IMP>(+[](id, SEL, NSRect rect) {
			                static const id s_Class = objc_getClass("NSGraphicsContext");
			                static const SEL s_Current = Sel("currentContext");
			                static const SEL s_Port = Sel("graphicsPort");
			                CGContextHandle port = msg<CGContextHandle>(msg<id>(s_Class, s_Current), s_Port);
			                CGContextSetRGBFillColor(port, 0.8, 0.2, 0.1, 1.0);
			                CGContextFillRect(port, CGDRectMake(rect.origin.x, rect.origin.y, rect.size.width,
			                                                    rect.size.height));
		                }),
		                "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
		objc_registerClassPair(cls);
		return cls;
	}();
	return s_Class;
}

void Display(benchmark::State& state)
{
	id window = NewWindow();
	id view = msg<id>(msg<id>(FillingClass(), Sel("alloc")), Sel("initWithFrame:"), NSMakeRect(0, 0, 600, 400));
	msg<void>(window, Sel("setContentView:"), view);
	CFRelease(view);
	msg<void>(window, Sel("displayIfNeeded"));
	const SEL mark = Sel("setNeedsDisplayInRect:");
	const SEL display = Sel("displayIfNeeded");
	const NSRect dirty = NSMakeRect(290, 190, 20, 20);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		msg<void>(view, mark, dirty);
		msg<void>(window, display);
	}
	CountAllocations(state, before);
	CloseWindow(window);
}
BENCHMARK(Display);

void DisplayFloor(benchmark::State& state)
{
	id window = NewWindow();
	msg<void>(window, Sel("displayIfNeeded"));
	CGContextHandle context =
	    msg<CGContextHandle>(msg<id>(window, Sel("graphicsContext")), Sel("graphicsPort"));
	for (auto _ : state)
	{
		CGContextSetRGBFillColor(context, 0.8, 0.2, 0.1, 1.0);
		CGContextFillRect(context, CGDRectMake(290, 190, 20, 20));
	}
	CloseWindow(window);
}
BENCHMARK(DisplayFloor);

} // namespace

BENCHMARK_MAIN();
