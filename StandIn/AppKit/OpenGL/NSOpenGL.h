// OpenGL views of the windowing stand-in: pixel formats and contexts over OSMesa. A context renders
// off-screen into a buffer of its own, sized to the view it is attached to (1 × 1 without one), and
// flushBuffer copies that buffer into the view's area of its window's backing store, so that what a
// view draws with OpenGL shows in snapshots like anything else a view draws.
//
// Classes (through the object run time):
// - NSOpenGLPixelFormat: initWithAttributes: takes a list of NSOpenGLPixelFormatAttribute ending in 0;
//   nil when OpenGL is not available or more samples are asked for than the renderer has (see
//   OpenGL/Testing.h).
// - NSOpenGLContext: initWithFormat:shareContext: (no sharing: the second argument is ignored),
//   makeCurrentContext, +clearCurrentContext, +currentContext, setView:, view, update, flushBuffer,
//   clearDrawable. A context holds its view (one retain) until clearDrawable or its dealloc.
//
// OSMesa's current context is per thread; every message here is made on the GUI thread. OSMesa
// renders single-sampled whatever the format asked for.
#pragma once

#include <cstdint>

typedef uint32_t NSOpenGLPixelFormatAttribute;

// The attributes the platform code uses; those marked "value" are followed by a number.
enum : NSOpenGLPixelFormatAttribute
{
	NSOpenGLPFADoubleBuffer = 5,
	NSOpenGLPFAColorSize = 8,      // value
	NSOpenGLPFAAlphaSize = 11,     // value
	NSOpenGLPFADepthSize = 12,     // value
	NSOpenGLPFAStencilSize = 13,   // value
	NSOpenGLPFAAccumSize = 14,     // value
	NSOpenGLPFASampleBuffers = 55, // value
	NSOpenGLPFASamples = 56,       // value
	NSOpenGLPFANoRecovery = 72,
	NSOpenGLPFAAccelerated = 73
};

// The longest attribute list read, the terminating 0 included: a longer one is refused.
constexpr int kNSOpenGLMaxAttributes = 64;
// The largest side of a context's buffer (a view beyond it renders into that part).
constexpr int kNSOpenGLMaxBufferSide = 4096;
