/*
 * Each drawing call is logged to the context's recorder when it has one, then painted by its pixel
 * backing when it has one, so a context with only a recorder logs without painting.
 */
#include "StandIn/CoreGraphics/CGDrawing.h"

#include "StandIn/CoreGraphics/CGPixelBacking.h"

using StandIn::CoreGraphics::CCGCallRecorder;
using StandIn::CoreGraphics::CCGPixelBacking;

void CGContextStrokeLineSegments(CGContextHandle context, const CGDPoint* points, size_t count)
{
	// Null points are accepted only with a count of 0, which still logs an empty call.
	if (context == nullptr || (points == nullptr && count != 0))
		return;
	if (CCGCallRecorder* recorder = context->GetRecorder())
		recorder->AddPoints("StrokeLineSegments", points, count);
	if (CCGPixelBacking* backing = context->GetBacking())
		backing->StrokeSegments(context->GetState(), points, count);
}

void CGContextFillRect(CGContextHandle context, const CGDRect& rect)
{
	if (context == nullptr)
		return;
	if (CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("FillRect", {rect.x, rect.y, rect.width, rect.height});
	if (CCGPixelBacking* backing = context->GetBacking())
		backing->FillRect(context->GetState(), rect);
}
