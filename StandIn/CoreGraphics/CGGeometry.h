// Double-precision geometry of the drawing stand-in: points, rectangles and affine transforms in the
// y-up convention of its device space.
#pragma once

#include <cmath>

struct CGDPoint
{
	double x = 0.0;
	double y = 0.0;
};

// (x, y) is the corner nearest the origin; a negative width or height is the same area mirrored.
struct CGDRect
{
	double x = 0.0;
	double y = 0.0;
	double width = 0.0;
	double height = 0.0;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct CGDTransform
{
	double a = 1.0;
	double b = 0.0;
	double c = 0.0;
	double d = 1.0;
	double tx = 0.0;
	double ty = 0.0;
};

// The small helpers are inline: drawing code calls them around every primitive.
inline CGDRect CGDRectMake(double x, double y, double width, double height)
{
	CGDRect rect;
	rect.x = x;
	rect.y = y;
	rect.width = width;
	rect.height = height;
	return rect;
}

// The same area with a non-negative width and height.
inline CGDRect CGDRectStandardize(const CGDRect& rect)
{
	CGDRect result = rect;
	if (result.width < 0.0)
	{
		result.x += result.width;
		result.width = -result.width;
	}
	if (result.height < 0.0)
	{
		result.y += result.height;
		result.height = -result.height;
	}
	return result;
}

inline bool CGDRectIsEmpty(const CGDRect& rect)
{
	return !(rect.width != 0.0 && rect.height != 0.0);
}

inline bool CGDRectIsFinite(const CGDRect& rect)
{
	return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}

// Empty (zero width or height) when the two do not overlap.
CGDRect CGDRectIntersection(const CGDRect& first, const CGDRect& second);

// first, then second. Inline: every translate and scale of a context composes one, and with a constant
// first the compiler drops the products by 1.
inline CGDTransform CGDTransformConcat(const CGDTransform& t1, const CGDTransform& t2)
{
	CGDTransform r;
	r.a = t1.a * t2.a + t1.b * t2.c;
	r.b = t1.a * t2.b + t1.b * t2.d;
	r.c = t1.c * t2.a + t1.d * t2.c;
	r.d = t1.c * t2.b + t1.d * t2.d;
	r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
	r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
	return r;
}
CGDPoint CGDTransformApply(const CGDTransform& transform, const CGDPoint& point);
// The bounding box of the transformed corners.
CGDRect CGDTransformApplyToRect(const CGDTransform& transform, const CGDRect& rect);
// False (and the identity) when the transform is not finite or cannot be inverted.
bool CGDTransformInvert(const CGDTransform& transform, CGDTransform& inverse);
inline bool CGDTransformIsFinite(const CGDTransform& t)
{
	return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
	       std::isfinite(t.tx) && std::isfinite(t.ty);
}
