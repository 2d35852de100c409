/*
 * Implements the out-of-line geometry: rectangle intersection, mapping points and rectangles
 * through an affine transform, and inversion. Rectangles are standardized first, so a mirrored
 * rectangle with negative sides gives the same result as its positive form.
 */
#include "StandIn/CoreGraphics/CGGeometry.h"

#include <algorithm>
#include <cmath>

CGDRect CGDRectIntersection(const CGDRect& first, const CGDRect& second)
{
	const CGDRect a = CGDRectStandardize(first);
	const CGDRect b = CGDRectStandardize(second);
	const double left = std::max(a.x, b.x);
	const double top = std::max(a.y, b.y);
	const double right = std::min(a.x + a.width, b.x + b.width);
	const double bottom = std::min(a.y + a.height, b.y + b.height);
	// Written as !(>) so that NaN edges also give an empty result; no overlap keeps the corner
	// (left, top) with zero size, e.g. (0, 0, 2, 2) and (5, 5, 1, 1) give (5, 5, 0, 0).
	if (!(right > left) || !(bottom > top))
		return CGDRectMake(left, top, 0.0, 0.0);
	return CGDRectMake(left, top, right - left, bottom - top);
}

CGDPoint CGDTransformApply(const CGDTransform& t, const CGDPoint& p)
{
	CGDPoint r;
	r.x = t.a * p.x + t.c * p.y + t.tx;
	r.y = t.b * p.x + t.d * p.y + t.ty;
	return r;
}

CGDRect CGDTransformApplyToRect(const CGDTransform& t, const CGDRect& rect)
{
	const CGDRect s = CGDRectStandardize(rect);
	if (t.b == 0.0 && t.c == 0.0)
	{
		// Scale and translation only: the corners map to corners.
		return CGDRectStandardize(CGDRectMake(t.a * s.x + t.tx, t.d * s.y + t.ty, t.a * s.width, t.d * s.height));
	}
	// With rotation or shear any corner may become an extreme, so all four are mapped and their
	// bounding box is taken.
	const CGDPoint corners[4] = {{s.x, s.y}, {s.x + s.width, s.y}, {s.x, s.y + s.height},
	                             {s.x + s.width, s.y + s.height}};
	CGDPoint p = CGDTransformApply(t, corners[0]);
	double left = p.x, right = p.x, top = p.y, bottom = p.y;
	for (int i = 1; i < 4; ++i)
	{
		p = CGDTransformApply(t, corners[i]);
		left = std::min(left, p.x);
		right = std::max(right, p.x);
		top = std::min(top, p.y);
		bottom = std::max(bottom, p.y);
	}
	return CGDRectMake(left, top, right - left, bottom - top);
}

bool CGDTransformInvert(const CGDTransform& t, CGDTransform& inverse)
{
	inverse = CGDTransform();
	if (!CGDTransformIsFinite(t))
		return false;
	const double det = t.a * t.d - t.b * t.c;
	if (det == 0.0 || !std::isfinite(det))
		return false;
	// One division: drawing code asks for the inverse before every primitive.
	const double scale = 1.0 / det;
	CGDTransform r;
	r.a = t.d * scale;
	r.b = -t.b * scale;
	r.c = -t.c * scale;
	r.d = t.a * scale;
	r.tx = (t.c * t.ty - t.d * t.tx) * scale;
	r.ty = (t.b * t.tx - t.a * t.ty) * scale;
	// Dividing by a tiny but non-zero determinant can still overflow, so the result is checked
	// before it is handed out.
	if (!CGDTransformIsFinite(r))
		return false;
	inverse = r;
	return true;
}
