#include "StandIn/CoreGraphics/CGGeometry.h"

#include <algorithm>
#include <cmath>

CGDRect CGDRectMake(double x, double y, double width, double height)
{
	CGDRect rect;
	rect.x = x;
	rect.y = y;
	rect.width = width;
	rect.height = height;
	return rect;
}

CGDRect CGDRectStandardize(const CGDRect& rect)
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

CGDRect CGDRectIntersection(const CGDRect& first, const CGDRect& second)
{
	const CGDRect a = CGDRectStandardize(first);
	const CGDRect b = CGDRectStandardize(second);
	const double left = std::max(a.x, b.x);
	const double top = std::max(a.y, b.y);
	const double right = std::min(a.x + a.width, b.x + b.width);
	const double bottom = std::min(a.y + a.height, b.y + b.height);
	if (!(right > left) || !(bottom > top))
		return CGDRectMake(left, top, 0.0, 0.0);
	return CGDRectMake(left, top, right - left, bottom - top);
}

bool CGDRectIsEmpty(const CGDRect& rect)
{
	return !(rect.width != 0.0 && rect.height != 0.0);
}

bool CGDRectIsFinite(const CGDRect& rect)
{
	return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
	       std::isfinite(rect.height);
}

CGDTransform CGDTransformConcat(const CGDTransform& t1, const CGDTransform& t2)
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

bool CGDTransformIsFinite(const CGDTransform& t)
{
	return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
	       std::isfinite(t.tx) && std::isfinite(t.ty);
}

bool CGDTransformInvert(const CGDTransform& t, CGDTransform& inverse)
{
	inverse = CGDTransform();
	if (!CGDTransformIsFinite(t))
		return false;
	const double det = t.a * t.d - t.b * t.c;
	if (det == 0.0 || !std::isfinite(det) || !std::isfinite(1.0 / det))
		return false;
	CGDTransform r;
	r.a = t.d / det;
	r.b = -t.b / det;
	r.c = -t.c / det;
	r.d = t.a / det;
	r.tx = (t.c * t.ty - t.d * t.tx) / det;
	r.ty = (t.b * t.tx - t.a * t.ty) / det;
	if (!CGDTransformIsFinite(r))
		return false;
	inverse = r;
	return true;
}
