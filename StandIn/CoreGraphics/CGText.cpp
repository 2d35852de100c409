/*
 * Keeps the text position in the translation of the context's text matrix and rotates the current
 * transform, logging each change to the context's recorder when one is attached.
 */
#include "StandIn/CoreGraphics/CGText.h"

#include <cmath>

void CGContextSetTextPosition(CGContextHandle context, double x, double y)
{
	if (context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("SetTextPosition", {x, y});
	// Only the translation changes; the scale and rotation parts of the text matrix stay as they
	// are.
	context->GetTextMatrix().tx = x;
	context->GetTextMatrix().ty = y;
}

CGDPoint CGContextGetTextPosition(CGContextHandle context)
{
	if (context == nullptr)
		return CGDPoint();
	return CGDPoint{context->GetTextMatrix().tx, context->GetTextMatrix().ty};
}

void CGContextRotateCTM(CGContextHandle context, double angle)
{
	if (context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("RotateCTM", {angle});
	CGDTransform rotation;
	// Maps (1, 0) to (cos, sin); combined with ctm so the rotation acts in user space.
	rotation.a = std::cos(angle);
	rotation.b = std::sin(angle);
	rotation.c = -rotation.b;
	rotation.d = rotation.a;
	StandIn::CoreGraphics::SCGState& state = context->GetState();
	state.ctm = CGDTransformConcat(rotation, state.ctm);
}
