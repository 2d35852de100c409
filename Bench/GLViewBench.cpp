// An OpenGL view's frame, beside its floor:
//   - measured: a 600 × 400 OpenGL widget in its window; OnDraw makes its context current, paints
//     (a clear and one triangle), flushes the buffer into the window's backing store and clears the
//     context;
//   - floor: the same frame in a bare OSMesa context of that size, finished, plus a memcpy of its
//     pixels.
// Read the pair as a ratio: the view's frame should cost at most 1.5× its floor. The flush's
// conversion into the backing store's premultiplied pixels takes most of what lies above it.

#include "Platform/Pellix/GUI/OpenGL/COpenGLWidgetBase.h"
#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/GLTriangleFrame.h"
#include "Support/OSMesaContext.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;

constexpr int kWidth = 600;
constexpr int kHeight = 400;

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

class CTriangleWidget : public Pellix::GUI::OpenGL::COpenGLWidgetBase
{
public:
	void InitializeGL() override { PellixTest::SetUpTriangleFrame(GetSize().x, GetSize().y); }
	void Paint() override { PellixTest::PaintTriangleFrame(0.0f, 0.0f, 1.0f); }
};

// A plain widget over the window's content, as the OpenGL widget's parent.
class CPlainWidget : public Pellix::GUI::CWidget
{
public:
	bool CreateNative(Pellix::GUI::IWidget* parent) override { return CreateInWidget(parent); }
};

void GLViewFrame(benchmark::State& state)
{
	NSApplicationLoad();
	id window =
	    msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
	            Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, kWidth, kHeight),
	            NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	{
		CPlainWidget parent;
		parent.SetSize(C2DPoint(kWidth, kHeight));
		CTriangleWidget widget;
		widget.SetSize(C2DPoint(kWidth, kHeight));
		if (!parent.CreateInView(msg<id>(window, Sel("contentView"))) || !widget.Create(&parent) ||
		    widget.GetContext() == nullptr)
		{
			state.SkipWithError("no OpenGL view");
			return;
		}
		id view = static_cast<id>(widget.GetNativeHandle());
		// The first display attaches the context to the view.
		msg<void>(view, Sel("displayIfNeeded"));
		Pellix::GUI::Private::COSXNativeDrawEvent event(view, Sel("drawRect:"),
		                                                NSMakeRect(0, 0, kWidth, kHeight));
		widget.OnDraw(event);
		const long long before = PellixBench::GetAllocationCount();
		for (auto _ : state)
		{
			widget.OnDraw(event);
			benchmark::ClobberMemory();
		}
		PellixBench::CountAllocations(state, before);
	}
	msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
	CFRelease(window);
}
BENCHMARK(GLViewFrame);

void GLViewFrameFloor(benchmark::State& state)
{
	PellixTest::COSMesaContext context(kWidth, kHeight);
	std::vector<unsigned char> copy(static_cast<size_t>(kWidth) * kHeight * 4);
	GLint width = 0, height = 0, format = 0;
	void* pixels = nullptr;
	if (!context.MakeCurrent() ||
	    OSMesaGetColorBuffer(OSMesaGetCurrentContext(), &width, &height, &format, &pixels) != GL_TRUE ||
	    width != kWidth || height != kHeight)
	{
		state.SkipWithError("no OSMesa context");
		return;
	}
	PellixTest::SetUpTriangleFrame(kWidth, kHeight);
	PellixTest::PaintTriangleFrame(0.0f, 0.0f, 1.0f);
	glFinish();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		PellixTest::PaintTriangleFrame(0.0f, 0.0f, 1.0f);
		glFinish();
		std::memcpy(copy.data(), pixels, copy.size());
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
	PellixTest::COSMesaContext::ClearCurrent();
}
BENCHMARK(GLViewFrameFloor);

} // namespace

int main(int argc, char** argv)
{
	// The renderer draws on the calling thread, so that wall and CPU time agree. Set before the
	// renderer starts.
	setenv("LP_NUM_THREADS", "0", 0);
	// The renderer allocates and frees large blocks per frame: fixed thresholds give both sides of the
	// pair the same heap.
	mallopt(M_MMAP_THRESHOLD, 64 << 20);
	mallopt(M_TRIM_THRESHOLD, 256 << 20);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
