// Drawing calls of the stand-in: stroked line segments and filled rectangles, in user space through
// the context's transform and clip. Every call is logged when the context records; contexts without
// pixel memory only log.
#pragma once

#include "StandIn/CoreGraphics/CGContext.h"

#include <cstddef>

// Strokes the segments points[0]-points[1], points[2]-points[3], ... (an odd last point is ignored)
// in the stroke colour, one unit wide with flat ends: a segment of length 0 paints nothing. Segments
// with an end that is not finite are skipped.
void CGContextStrokeLineSegments(CGContextHandle context, const CGDPoint* points, size_t count);
// Fills the rectangle with the fill colour; a rectangle that is not finite fills nothing.
void CGContextFillRect(CGContextHandle context, const CGDRect& rect);
