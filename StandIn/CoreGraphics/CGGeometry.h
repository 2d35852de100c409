// Double-precision geometry of the drawing stand-in: points, rectangles and affine transforms in the
// y-up convention of its device space.
#pragma once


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

CGDRect CGDRectMake(double x, double y, double width, double height);
// The same area with a non-negative width and height.
CGDRect CGDRectStandardize(const CGDRect& rect);
// Empty (zero width or height) when the two do not overlap.
CGDRect CGDRectIntersection(const CGDRect& first, const CGDRect& second);
bool CGDRectIsEmpty(const CGDRect& rect);
bool CGDRectIsFinite(const CGDRect& rect);

// first, then second.
CGDTransform CGDTransformConcat(const CGDTransform& first, const CGDTransform& second);
CGDPoint CGDTransformApply(const CGDTransform& transform, const CGDPoint& point);
// The bounding box of the transformed corners.
CGDRect CGDTransformApplyToRect(const CGDTransform& transform, const CGDRect& rect);
// False (and the identity) when the transform is not finite or cannot be inverted.
bool CGDTransformInvert(const CGDTransform& transform, CGDTransform& inverse);
bool CGDTransformIsFinite(const CGDTransform& transform);
