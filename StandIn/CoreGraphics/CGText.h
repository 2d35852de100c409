// The text position of a context: where the next line of text starts, in text space. It is the
// translation part of the context's text matrix.
#pragma once

#include "StandIn/CoreGraphics/CGContext.h"

// Logged as "SetTextPosition x y".
void CGContextSetTextPosition(CGContextHandle context, double x, double y);
// (0, 0) for null.
CGDPoint CGContextGetTextPosition(CGContextHandle context);
// Rotates user space by the angle in radians (counter-clockwise in the y-up device space), as text
// drawn at an angle needs. Logged as "RotateCTM angle".
void CGContextRotateCTM(CGContextHandle context, double angle);
