/*
 * Implements the state calls of drawing contexts. Each call ignores a null context, logs its
 * arguments as passed through the optional recorder, then changes the current SCGState at the top
 * of the save stack. The text matrix is a separate member, so saving and restoring leave it alone.
 * The clip is kept as a device-space rectangle that can only shrink, and reading it back maps it
 * through the inverse transform.
 */
#include "StandIn/CoreGraphics/CGContext.h"

#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <algorithm>
#include <cmath>

namespace StandIn
{
namespace CoreGraphics
{

CCGContext::CCGContext(int width, int height)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(ECGKind::Context)), m_Width(std::max(width, 0)),
      m_Height(std::max(height, 0))
{
	// The initial state is the bottom of the stack, which RestoreState never pops. Its clip covers
	// the whole device, for example 0, 0, 200, 100 for a 200 by 100 context.
	m_States.emplace_back();
	m_States.back().clip = CGDRectMake(0.0, 0.0, m_Width, m_Height);
}

CCGContext::~CCGContext() = default;

void CCGContext::SetPixels(const SCGBitmapLayout& layout, std::unique_ptr<CCGPixelBacking> backing)
{
	m_Layout = layout;
	m_Backing = std::move(backing);
}

void CCGContext::SetRecording(bool on)
{
	// Switching on creates a fresh recorder, so any lines not yet taken are discarded, even when
	// recording was already on.
	if (on)
		m_Recorder.reset(new CCGCallRecorder());
	else
		m_Recorder.reset();
}

} // namespace CoreGraphics
} // namespace StandIn

using StandIn::CoreGraphics::CCGCallRecorder;
using StandIn::CoreGraphics::CCGContext;
using StandIn::CoreGraphics::SCGState;

namespace
{

// Callers check for a null context first; this only checks whether recording is on.
void Record(CGContextHandle context, const char* name, std::initializer_list<double> numbers = {})
{
	if (CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add(name, numbers);
}

double Unit(double value)
{
	if (!(value > 0.0))
		return 0.0;
	return value < 1.0 ? value : 1.0;
}

void SetColor(double (&target)[4], double red, double green, double blue, double alpha)
{
	target[0] = Unit(red);
	target[1] = Unit(green);
	target[2] = Unit(blue);
	target[3] = Unit(alpha);
}

} // namespace

CGContextHandle CGRecordingContextCreate(int width, int height)
{
	return new CCGContext(width, height);
}

CGContextHandle CGAsContext(CFTypeHandle value)
{
	if (CFGetKind(value) != static_cast<uint32_t>(StandIn::CoreGraphics::ECGKind::Context))
		return nullptr;
	return static_cast<CGContextHandle>(value);
}

CGContextHandle CGContextRetain(CGContextHandle context)
{
	CFRetain(context);
	return context;
}

void CGContextRelease(CGContextHandle context)
{
	CFRelease(context);
}

void CGContextSetRecording(CGContextHandle context, bool on)
{
	if (context != nullptr)
		context->SetRecording(on);
}

std::string CGContextTakeRecording(CGContextHandle context)
{
	if (context == nullptr || context->GetRecorder() == nullptr)
		return std::string();
	return context->GetRecorder()->Take();
}

CGDTransform CGContextGetCTM(CGContextHandle context)
{
	return context != nullptr ? context->GetState().ctm : CGDTransform();
}

void CGContextSetTextMatrix(CGContextHandle context, const CGDTransform& matrix)
{
	if (context == nullptr)
		return;
	Record(context, "SetTextMatrix", {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
	context->GetTextMatrix() = matrix;
}

CGDTransform CGContextGetTextMatrix(CGContextHandle context)
{
	return context != nullptr ? context->GetTextMatrix() : CGDTransform();
}

void CGContextSetRGBStrokeColor(CGContextHandle context, double red, double green, double blue, double alpha)
{
	if (context == nullptr)
		return;
	// The log holds the arguments before clamping: a red of 2 is logged as 2 but stored as 1.
	Record(context, "SetRGBStrokeColor", {red, green, blue, alpha});
	SetColor(context->GetState().stroke, red, green, blue, alpha);
}

void CGContextSetRGBFillColor(CGContextHandle context, double red, double green, double blue, double alpha)
{
	if (context == nullptr)
		return;
	Record(context, "SetRGBFillColor", {red, green, blue, alpha});
	SetColor(context->GetState().fill, red, green, blue, alpha);
}

void CGContextSetAlpha(CGContextHandle context, double alpha)
{
	if (context == nullptr)
		return;
	Record(context, "SetAlpha", {alpha});
	context->GetState().alpha = Unit(alpha);
}

void CGContextSetShouldAntialias(CGContextHandle context, bool antialias)
{
	if (context == nullptr)
		return;
	Record(context, "SetShouldAntialias", {antialias ? 1.0 : 0.0});
	context->GetState().antialias = antialias;
}

void CGContextClipToRect(CGContextHandle context, const CGDRect& rect)
{
	if (context == nullptr)
		return;
	Record(context, "ClipToRect", {rect.x, rect.y, rect.width, rect.height});
	SCGState& state = context->GetState();
	// With a non-finite rectangle or transform, the clip is emptied instead of intersected.
	if (!CGDRectIsFinite(rect) || !CGDTransformIsFinite(state.ctm))
	{
		state.clip = CGDRectMake(0.0, 0.0, 0.0, 0.0);
		return;
	}
	// Example: with the transform translated by 10, 0 and a 100 by 100 clip, the rectangle 0, 0,
	// 50, 50 maps to 10, 0, 50, 50. The intersection becomes that box.
	const CGDRect device = CGDTransformApplyToRect(state.ctm, rect);
	state.clip = CGDRectIntersection(state.clip, device);
}

CGDRect CGContextGetClipBoundingBox(CGContextHandle context)
{
	if (context == nullptr)
		return CGDRect();
	const SCGState& state = context->GetState();
	CGDTransform inverse;
	// A transform scaled by 0 has no inverse, so the answer is empty even when the device clip is
	// not. Continuing the example above, the inverse maps 10, 0, 50, 50 back to 0, 0, 50, 50.
	if (CGDRectIsEmpty(state.clip) || !CGDTransformInvert(state.ctm, inverse))
		return CGDRect();
	const CGDRect box = CGDTransformApplyToRect(inverse, state.clip);
	return CGDRectIsFinite(box) ? box : CGDRect();
}
